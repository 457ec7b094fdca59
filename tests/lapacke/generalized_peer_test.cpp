// The generalized-problem, reduction-factor and CS-decomposition routines
// computed for real through the stand-in and compared with the system's
// reference C LAPACK interface (loaded into a namespace of its own) on the
// same random input in both layouts: statuses, and every array written.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lapacke.h"

namespace {

// The open runs once, on the first call, and the static keeps its result, so a failed load is
// remembered as null rather than retried. LM_ID_NEWLM gives the library its own link namespace; in
// an ordinary load its LAPACKE_ names would be the same as ours and could resolve to each other,
// and the tests would compare a library with itself.
void* peer() {
  static void* h = dlmopen(LM_ID_NEWLM, "liblapacke64.so.3", RTLD_NOW | RTLD_LOCAL);
  return h;
}
// F is a function type, so F* is the pointer to call. dlsym yields null for a name the library
// lacks, and the call sites use the pointer directly, so a routine named here has to exist in the
// peer.
template <class F> F* peer_fn(const char* name) { return reinterpret_cast<F*>(dlsym(peer(), name)); }
// A pair with our function first and the peer's second, both typed from our header's declaration.
// Pairs of routines with equal signatures can then stand in one braced list and share a loop body.
#define BOTH(fn) std::pair<decltype(&fn), decltype(&fn)>{&fn, peer_fn<decltype(fn)>(#fn)}
// Inside a call lambda: our entry or the peer's of the same name.
#define PICK(fn) (ours ? &fn : peer_fn<decltype(fn)>(#fn))

// The seed is fixed, so a full run sees the same data each time. The generator is shared by the
// tests, however: adding a case, or running only some of the tests, shifts the numbers that later
// cases receive.
std::mt19937_64 rng(38201);
double uniform() { return std::uniform_real_distribution<double>(-1, 1)(rng); }

// The arrays of one call: every array of a case is a vector of doubles
// (or of single complex elements viewed as float pairs), filled the same
// way for both libraries.
struct arrays {
  // One outer vector per element type, and the index k counts within that type only: D(2) and C(2)
  // are unrelated arrays. Copying the struct copies the contents, which compare relies on to give
  // each library its own input.
  std::vector<std::vector<double>> d;
  std::vector<std::vector<RVN_Complex8>> c;
  std::vector<std::vector<float>> s;
  std::vector<std::vector<rvn_int>> i;
  double* D(size_t k) { return d[k].data(); }
  RVN_Complex8* C(size_t k) { return c[k].data(); }
  float* S(size_t k) { return s[k].data(); }
  rvn_int* I(size_t k) { return i[k].data(); }
};
// The length counts elements and is the same for each array, so it must cover the largest matrix
// of the case: a leading dimension of 7 with 7 columns takes 49 of the 64. The diagonal weight
// adds 4 to each ninth element of the double arrays, which is the diagonal when the leading
// dimension is 8, since i + 8i = 9i.
arrays random_arrays(size_t nd, size_t nc, size_t ns, size_t ni, size_t len, bool diagonal_weight) {
  arrays a;
  for (size_t k = 0; k < nd; ++k) {
    a.d.emplace_back(len);
    for (size_t j = 0; j < len; ++j) a.d[k][j] = uniform() + (diagonal_weight && j % 9 == 0 ? 4 : 0);
  }
  for (size_t k = 0; k < nc; ++k) {
    a.c.emplace_back(len);
    for (auto& v : a.c[k]) v = {static_cast<float>(uniform()), static_cast<float>(uniform())};
  }
  for (size_t k = 0; k < ns; ++k) {
    a.s.emplace_back(len);
    for (auto& v : a.s[k]) v = static_cast<float>(uniform());
  }
  // Integer arrays start at zero instead of random values, since some of them are read as
  // selection flags or positions; a test that needs other values sets them afterwards.
  for (size_t k = 0; k < ni; ++k) a.i.emplace_back(len, 0);
  return a;
}

// Runs the call on two copies of the same arrays, ours first, and
// compares the statuses and every array afterwards (relative tolerance).
void compare(const std::string& what, arrays a, const std::function<rvn_int(bool ours, arrays&)>& call,
             double tol = 1e-8) {
  // The arrays come in by value and are copied once more before the first call, so neither library
  // sees the other's output and the caller's set stays unchanged for the next comparison.
  arrays b = a;
  const rvn_int mine = call(true, a);
  const rvn_int theirs = call(false, b);
  // A fatal assertion here leaves only this helper; the calling test goes on with its next case.
  ASSERT_EQ(mine, theirs) << what;
  // A negative status reports a rejected argument or failed allocation, so there is no result to
  // compare. A positive one is a numerical outcome, and the arrays are still compared.
  if (mine < 0) return;
  // Two NaNs count as equal, which plain subtraction would refuse. The 1 + |y| makes the bound
  // absolute near zero and relative for large values: with 1e-8, a y of 0 allows 1e-8 and a y of
  // 1000 about 1e-5.
  auto close = [&](double x, double y) { return (std::isnan(x) && std::isnan(y)) || std::fabs(x - y) <= tol * (1 + std::fabs(y)); };
  // The loops cover the full length, including the padding between columns or rows and the tail
  // behind the matrix. Those elements start equal in both copies, so a stray write by one library
  // shows up as a difference.
  for (size_t k = 0; k < a.d.size(); ++k)
    for (size_t j = 0; j < a.d[k].size(); ++j)
      ASSERT_TRUE(close(a.d[k][j], b.d[k][j])) << what << ": real array " << k << " element " << j << " " << a.d[k][j] << " vs " << b.d[k][j];
  for (size_t k = 0; k < a.c.size(); ++k)
    for (size_t j = 0; j < a.c[k].size(); ++j)
      ASSERT_TRUE(close(a.c[k][j].real, b.c[k][j].real) && close(a.c[k][j].imag, b.c[k][j].imag))
          << what << ": complex array " << k << " element " << j;
  for (size_t k = 0; k < a.s.size(); ++k)
    for (size_t j = 0; j < a.s[k].size(); ++j)
      ASSERT_TRUE(close(a.s[k][j], b.s[k][j])) << what << ": float array " << k << " element " << j;
  for (size_t k = 0; k < a.i.size(); ++k) ASSERT_EQ(a.i[k], b.i[k]) << what << ": integer array " << k;
}

struct shape { int layout; rvn_int n; };
// 101 is row-major and 102 column-major. The order 0 entries exercise the empty problem, and order
// 1 the smallest real one.
const shape kShapes[] = {{102, 5}, {101, 5}, {101, 1}, {102, 0}, {101, 0}};
std::string label(const char* name, int layout, rvn_int n) {
  return std::string(name) + (layout == 101 ? " row-major" : " column-major") + " n=" + std::to_string(n);
}

// The eigenvalue is (ar + i ai) / b, so the sign of the product is the sign of its real part.
// Multiplying avoids a division, and an infinite eigenvalue, with b = 0, is simply not selected.
rvn_int select_positive(const double* ar, const double*, const double* b) { return *ar * *b > 0; }
// Only the numerator is looked at: the complex Schur form has real, non-negative b values, so
// these do not change the sign.
rvn_int select_cpositive(const RVN_Complex8* a, const RVN_Complex8*) { return a->real > 0; }

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body,
// ahead of the first peer_fn lookup.
#define SKIP_WITHOUT_PEER \
  if (!peer()) GTEST_SKIP() << "reference LAPACKE not installed"

TEST(GeneralizedPeer, EigenvalueAndSchurDrivers) {
  SKIP_WITHOUT_PEER;
  for (shape s : kShapes) {
    // A leading dimension of n + 2 leaves unused elements in each column or row, so code that
    // confuses it with n gives different results. For n = 5 it is 7.
    const rvn_int n = s.n, ld = std::max<rvn_int>(1, n + 2);
    // Both variants take the same arguments, so one lambda serves them. The label reads dggev for
    // either, and the same holds for the dgges and dgghrd loops.
    for (auto f : {BOTH(LAPACKE_dggev), BOTH(LAPACKE_dggev3)})
      compare(label("dggev", s.layout, n), random_arrays(7, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
        return (ours ? f.first : f.second)(s.layout, 'V', 'V', n, x.D(0), ld, x.D(1), ld, x.D(2), x.D(3), x.D(4),
                                           x.D(5), ld, x.D(6), ld);
      });
    for (auto f : {BOTH(LAPACKE_dgges), BOTH(LAPACKE_dgges3)})
      for (char sort : {'N', 'S'})
        compare(label("dgges", s.layout, n), random_arrays(7, 0, 0, 1, 64, false), [&](bool ours, arrays& x) {
          return (ours ? f.first : f.second)(s.layout, 'V', 'V', sort, select_positive, n, x.D(0), ld, x.D(1), ld,
                                             x.I(0), x.D(2), x.D(3), x.D(4), x.D(5), ld, x.D(6), ld);
        });
    // The letter decides which condition numbers are computed. D(11) and D(12) are passed each
    // time, so an output that was not asked for should keep its random fill in both copies.
    for (char sense : {'N', 'E', 'B'})
      compare(label("dggevx", s.layout, n), random_arrays(13, 0, 0, 2, 64, false), [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dggevx)(s.layout, 'B', 'V', 'V', sense, n, x.D(0), ld, x.D(1), ld, x.D(2),
                                                   x.D(3), x.D(4), x.D(5), ld, x.D(6), ld, x.I(0), x.I(1), x.D(7),
                                                   x.D(8), x.D(9), x.D(10), x.D(11), x.D(12));
      });
    // Single precision carries about seven digits, hence the 1e-3 here and in the other single
    // precision cases; the default 1e-8 would fail on rounding alone.
    compare(label("cggev", s.layout, n), random_arrays(0, 6, 0, 0, 64, false), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_cggev)(s.layout, 'N', 'V', n, x.C(0), ld, x.C(1), ld, x.C(2), x.C(3),
                                                 x.C(4), ld, x.C(5), ld);
    }, 1e-3);
    compare(label("cgges", s.layout, n), random_arrays(0, 6, 0, 1, 64, false), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_cgges)(s.layout, 'V', 'N', 'S', select_cpositive, n, x.C(0), ld, x.C(1),
                                                 ld, x.I(0), x.C(2), x.C(3), x.C(4), ld, x.C(5), ld);
    }, 1e-3);
  }
  // A NaN and a row-major leading dimension below n: the same statuses.
  arrays x = random_arrays(7, 0, 0, 0, 64, false);
  // Array 1 is B, and with leading dimension 4 element 3 is its last row in the first column. B is
  // the seventh argument counting the layout, which gives the -7.
  x.d[1][3] = NAN;
  EXPECT_EQ(LAPACKE_dggev(102, 'N', 'N', 4, x.D(0), 4, x.D(1), 4, x.D(2), x.D(3), x.D(4), x.D(5), 1, x.D(6), 1), -7);
  EXPECT_EQ(peer_fn<decltype(LAPACKE_dggev)>("LAPACKE_dggev")(102, 'N', 'N', 4, x.D(0), 4, x.D(1), 4, x.D(2), x.D(3), x.D(4), x.D(5), 1, x.D(6), 1), -7);
  // The leading dimension 3 is below n = 4 and is the sixth argument. It has to be refused before
  // the workspace query that the length -1 asks for, and B still holds its NaN, yet the answer is
  // -6.
  EXPECT_EQ(LAPACKE_dggev_work(101, 'N', 'N', 4, x.D(0), 3, x.D(1), 4, x.D(2), x.D(3), x.D(4), x.D(5), 1, x.D(6), 1,
                               x.D(0), -1), -6);
}

TEST(GeneralizedPeer, ReductionAndSchurFormRoutines) {
  SKIP_WITHOUT_PEER;
  for (shape s : kShapes) {
    const rvn_int n = s.n, ld = std::max<rvn_int>(1, n + 1);
    for (char job : {'N', 'P', 'B'})
      compare(label("dggbal", s.layout, n), random_arrays(4, 0, 0, 2, 64, false), [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dggbal)(s.layout, job, n, x.D(0), ld, x.D(1), ld, x.I(0), x.I(1), x.D(2),
                                                   x.D(3));
      });
    for (auto f : {BOTH(LAPACKE_dgghrd), BOTH(LAPACKE_dgghd3)})
      compare(label("dgghrd", s.layout, n), random_arrays(4, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
        return (ours ? f.first : f.second)(s.layout, 'I', 'I', n, 1, n, x.D(0), ld, x.D(1), ld, x.D(2), ld, x.D(3), ld);
      });
    // QZ on a Hessenberg-triangular pair formed by the reduction.
    arrays ht = random_arrays(7, 0, 0, 0, 64, false);
    // The QR step leaves R in the upper triangle of B. Its Q is not applied to A, so the pair
    // describes another problem than the random one, which is fine because only the form matters.
    // With N for both factors Q and Z are not referenced, and null can be passed.
    if (n > 0) {
      ASSERT_EQ(LAPACKE_dgeqrf(s.layout, n, n, ht.D(1), ld, ht.D(6)), 0);  // B upper triangular
      ASSERT_EQ(LAPACKE_dgghrd(s.layout, 'N', 'N', n, 1, n, ht.D(0), ld, ht.D(1), ld, nullptr, ld, nullptr, ld), 0);
    }
    // D(6) held the QR scalars during the preparation; here it is Z, which starts from the
    // identity, so the leftovers do no harm. For n = 0 the active range 1 to n is empty.
    compare(label("dhgeqz", s.layout, n), ht, [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dhgeqz)(s.layout, 'S', 'I', 'I', n, 1, n, x.D(0), ld, x.D(1), ld, x.D(2),
                                                 x.D(3), x.D(4), x.D(5), ld, x.D(6), ld);
    });
    compare(label("chgeqz", s.layout, n), random_arrays(0, 6, 0, 0, 64, false), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_chgeqz)(s.layout, 'E', 'N', 'N', n, 1, n, x.C(0), ld, x.C(1), ld, x.C(2),
                                                   x.C(3), x.C(4), ld, x.C(5), ld);
    }, 1e-3);
    // The Sylvester equation and block exchanges on upper triangular pairs.
    arrays tri = random_arrays(8, 0, 0, 2, 64, true);
    // Arrays 0, 1, 3 and 4 are the triangular coefficients; 2 and 5 are the right-hand sides and
    // stay full. The index i + j * ld reads i as the row in column-major but as the column in
    // row-major, so the test for "below the diagonal" flips with the layout.
    for (size_t k : {0, 1, 3, 4})
      for (rvn_int i = 0; i < ld; ++i)
        for (rvn_int j = 0; j < ld; ++j)
          if ((s.layout == 102 && i > j) || (s.layout == 101 && i < j)) tri.d[k][i + j * ld] = 0;
    compare(label("dtgsyl", s.layout, n), tri, [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dtgsyl)(s.layout, 'N', 0, n, n, x.D(0), ld, x.D(1), ld, x.D(2), ld, x.D(3),
                                                 ld, x.D(4), ld, x.D(5), ld, x.D(6), x.D(7));
    });
    // Positions are counted from 1: the block at 1 moves to the end, and max keeps the target at 1
    // when n is 0. The second triangular matrix is D(3) here, while D(5) and D(6) are random
    // matrices that take the updates.
    tri.i[0][0] = 1, tri.i[1][0] = std::max<rvn_int>(1, n);
    compare(label("dtgexc", s.layout, n), tri, [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dtgexc)(s.layout, 1, 1, n, x.D(0), ld, x.D(3), ld, x.D(5), ld, x.D(6), ld,
                                                 x.I(0), x.I(1));
    });
  }
}

// Eigenvectors, reordering and condition numbers of upper triangular
// pairs (a generalized Schur form in every precision).
TEST(GeneralizedPeer, SchurFormEigenvectorsReorderingConditions) {
  SKIP_WITHOUT_PEER;
  for (int layout : {102, 101}) {
    const rvn_int n = 5, ld = 7;
    // The length is 128 because ztgevc views double arrays as complex ones: 49 elements of two
    // doubles each take 98.
    arrays tri = random_arrays(12, 6, 4, 3, 128, true);
    for (rvn_int i = 0; i < ld; ++i)
      for (rvn_int j = 0; j < ld; ++j)
        if ((layout == 102 && i > j) || (layout == 101 && i < j)) {
          for (size_t k : {0, 1}) tri.d[k][i + j * ld] = 0;
          for (size_t k : {0, 1}) tri.c[k][i + j * ld] = {0, 0};
        }
    // The flags are 0 1 0 1 0, so the reordering routines select the second and fourth
    // eigenvalues. The eigenvector and condition routines are called with A, for all, and ignore
    // them.
    for (rvn_int k = 0; k < n; ++k) tri.i[0][k] = k % 2;
    compare(label("dtgevc", layout, n), tri, [&](bool ours, arrays& x) {
      // This count is local to the lambda and so is not compared; what is checked is the status
      // and the arrays. The same goes for the counts and the pl and pr values in the calls below.
      rvn_int m = 0;
      return PICK(LAPACKE_dtgevc)(layout, 'B', 'A', x.I(0), n, x.D(0), ld, x.D(1), ld, x.D(2), ld, x.D(3), ld, n, &m);
    });
    compare(label("ztgevc", layout, n), tri, [&](bool ours, arrays& x) {
      rvn_int m = 0;
      // The widening is done inside the call, on the copy each library was given, so both start
      // from identical values and the shared set keeps its doubles.
      auto* s = reinterpret_cast<RVN_Complex16*>(x.D(4));
      // The complex pair is the single complex one widened.
      for (int k = 0; k < 49; ++k) s[k] = {x.c[0][k].real, x.c[0][k].imag};
      auto* p = reinterpret_cast<RVN_Complex16*>(x.D(5));
      for (int k = 0; k < 49; ++k) p[k] = {x.c[1][k].real, x.c[1][k].imag};
      for (rvn_int k = 0; k < n; ++k) p[k + k * ld].imag = 0;  // P has a real diagonal
      return PICK(LAPACKE_ztgevc)(layout, 'R', 'A', x.I(0), n, s, ld, p, ld, reinterpret_cast<RVN_Complex16*>(x.D(6)),
                                  ld, reinterpret_cast<RVN_Complex16*>(x.D(7)), ld, n, &m);
    });
    compare(label("dtgsen", layout, n), tri, [&](bool ours, arrays& x) {
      rvn_int m = 0;
      double pl = 0, pr = 0;
      return PICK(LAPACKE_dtgsen)(layout, 1, 1, 1, x.I(0), n, x.D(0), ld, x.D(1), ld, x.D(8), x.D(9), x.D(10),
                                  x.D(2), ld, x.D(3), ld, &m, &pl, &pr, x.D(11));
    });
    compare(label("ctgsen", layout, n), tri, [&](bool ours, arrays& x) {
      rvn_int m = 0;
      float pl = 0, pr = 0;
      return PICK(LAPACKE_ctgsen)(layout, 1, 1, 0, x.I(0), n, x.C(0), ld, x.C(1), ld, x.C(2), x.C(3), x.C(4), ld,
                                  x.C(5), ld, &m, &pl, &pr, x.S(0));
    }, 1e-3);
    // Returns the call for one job letter. The letter is captured by value because it is a
    // parameter that is gone once the outer lambda returns; the layout and sizes are captured by
    // reference and outlive the calls.
    const auto tgsna = [&](char job) {
      return [&, job](bool ours, arrays& x) {
        rvn_int m = 0;
        float* a = x.S(0);
        for (int k = 0; k < 49; ++k) a[k] = static_cast<float>(x.d[0][k]);
        float* b = x.S(1);
        for (int k = 0; k < 49; ++k) b[k] = static_cast<float>(x.d[1][k]);
        // The condition numbers share arrays with the vectors: 5 columns or rows at leading
        // dimension 7 end before element 35, so offset 40 is clear of them. The vectors are
        // random, not true eigenvectors, which suffices for equal input.
        return PICK(LAPACKE_stgsna)(layout, job, 'A', x.I(0), n, a, ld, b, ld, x.S(2), ld, x.S(3), ld, x.S(2) + 40,
                                    x.S(3) + 40, n, &m);
      };
    };
    compare(label("stgsna", layout, n), tri, tgsna('B'), 1e-3);
    // Job E: the core still uses work, which ours takes; the peer hands
    // the core none and crashes, so ours is held to its job B values.
    arrays e = tri, bref = tri;
    // Passing true runs only our side. Job B computes the eigenvalue conditions as well as the
    // second set, so its values at offset 40 must match those of job E. Each run gets its own
    // copy, since the call writes into its arrays.
    ASSERT_EQ(tgsna('E')(true, e), 0);
    ASSERT_EQ(tgsna('B')(true, bref), 0);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(e.s[2][40 + k], bref.s[2][40 + k], 1e-4) << "eigenvalue condition " << k;
    // ijob 0: our iwork is taken although the letters do not ask for it
    // (the core writes its first element); the peer hands the core none.
    rvn_int m = 0;
    double pl = 0, pr = 0;
    // Only the status is checked. The call works on the shared arrays themselves, so it has to
    // stay the last use of them in this pass.
    EXPECT_EQ(LAPACKE_dtgsen(layout, 0, 0, 0, tri.I(0), n, tri.D(0), ld, tri.D(1), ld, tri.D(8), tri.D(9), tri.D(10),
                             tri.D(2), ld, tri.D(3), ld, &m, &pl, &pr, tri.D(11)),
              0);
  }
}

TEST(GeneralizedPeer, FactorisationsLeastSquaresAndSvd) {
  SKIP_WITHOUT_PEER;
  for (int layout : {102, 101}) {
    // The sizes differ so that swapped dimensions show up, and they meet the routines' conditions:
    // for dggglm 4 <= 6 <= 4 + 3, for dgglse 3 <= 4 <= 6 + 3. The leading dimension 8 is the one
    // for which the added weight falls on the diagonal.
    const rvn_int m = 6, n = 4, p = 3, ld = 8;
    // The argument order differs between these routines. Here the common row count n comes first,
    // making A 4 x 3 and B 4 x 6; dggrqf below shares the column count instead, with A 3 x 4 and B
    // 6 x 4.
    compare(label("dggqrf", layout, n), random_arrays(4, 0, 0, 0, 64, true), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dggqrf)(layout, n, p, m, x.D(0), ld, x.D(1), x.D(2), ld, x.D(3));
    });
    compare(label("dggrqf", layout, n), random_arrays(4, 0, 0, 0, 64, true), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dggrqf)(layout, p, m, n, x.D(0), ld, x.D(1), x.D(2), ld, x.D(3));
    });
    compare(label("dggglm", layout, n), random_arrays(5, 0, 0, 0, 64, true), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dggglm)(layout, m, n, p, x.D(0), ld, x.D(1), ld, x.D(2), x.D(3), x.D(4));
    });
    compare(label("dgglse", layout, n), random_arrays(5, 0, 0, 0, 64, true), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dgglse)(layout, m, n, p, x.D(0), ld, x.D(1), ld, x.D(2), x.D(3), x.D(4));
    });
    for (char jobu : {'U', 'N'})
      compare(label("dggsvd3", layout, n), random_arrays(7, 0, 0, 3, 64, true), [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dggsvd3)(layout, jobu, 'V', 'Q', m, n, p, x.I(0), x.I(1), x.D(0), ld,
                                                     x.D(1), ld, x.D(2), x.D(3), x.D(4), ld, x.D(5), ld, x.D(6), ld,
                                                     x.I(2));
      });
    // This routine takes m, p, n where dggsvd3 takes m, n, p. The two 1e-8 values are the
    // thresholds for deciding the ranks, far below the size of the random entries.
    compare(label("dggsvp3", layout, n), random_arrays(5, 0, 0, 2, 64, true), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dggsvp3)(layout, 'U', 'V', 'Q', m, p, n, x.D(0), ld, x.D(1), ld, 1e-8, 1e-8,
                                                   x.I(0), x.I(1), x.D(2), ld, x.D(3), ld, x.D(4), ld);
    });
    compare(label("cggsvd3", layout, n), random_arrays(0, 5, 2, 3, 64, true), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_cggsvd3)(layout, 'U', 'V', 'Q', m, n, p, x.I(0), x.I(1), x.C(0), ld,
                                                     x.C(1), ld, x.S(0), x.S(1), x.C(2), ld, x.C(3), ld, x.C(4), ld,
                                                     x.I(2));
    }, 1e-3);
    // Row-major U narrower than m, though not asked for: -17 from both.
    arrays x = random_arrays(7, 0, 0, 3, 64, true);
    // The leading dimension of U is the seventeenth argument counting the layout, and m - 1 = 5 is
    // one short of the 6 columns of U.
    EXPECT_EQ(LAPACKE_dggsvd3(101, 'N', 'N', 'N', m, n, p, x.I(0), x.I(1), x.D(0), ld, x.D(1), ld, x.D(2), x.D(3),
                              x.D(4), m - 1, x.D(5), ld, x.D(6), ld, x.I(2)), -17);
  }
}

TEST(GeneralizedPeer, ReductionFactorsAndCsDecomposition) {
  SKIP_WITHOUT_PEER;
  for (int layout : {102, 101}) {
    const rvn_int m = 5, n = 4, k = 3, ld = 7;
    for (char vect : {'Q', 'P'})
      compare(label("dorgbr", layout, n), random_arrays(2, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dorgbr)(layout, vect, vect == 'Q' ? m : n - 1, n, k, x.D(0), ld, x.D(1));
      });
    compare(label("dorghr", layout, n), random_arrays(2, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dorghr)(layout, n, 1, n, x.D(0), ld, x.D(1));
    });
    compare(label("dorgtr", layout, n), random_arrays(2, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dorgtr)(layout, 'L', n, x.D(0), ld, x.D(1));
    });
    for (char side : {'L', 'R'}) {
      compare(label("dormbr", layout, n), random_arrays(3, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dormbr)(layout, 'Q', side, 'T', m, n, k, x.D(0), ld, x.D(1), x.D(2), ld);
      });
      compare(label("dormtr", layout, n), random_arrays(3, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dormtr)(layout, side, 'U', 'N', m, n, x.D(0), ld, x.D(1), x.D(2), ld);
      });
      compare(label("dormrz", layout, n), random_arrays(3, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dormrz)(layout, side, 'N', m, n, k, 2, x.D(0), ld, x.D(1), x.D(2), ld);
      });
    }
    compare(label("dtpqrt", layout, n), random_arrays(3, 0, 0, 0, 64, true), [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dtpqrt)(layout, m, n, 2, 2, x.D(0), ld, x.D(1), ld, x.D(2), ld);
    });
    if (layout == 102) {
      compare(label("dtpmqrt", layout, n), random_arrays(4, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dtpmqrt)(layout, 'L', 'T', m, n, k, 1, 2, x.D(0), ld, x.D(1), ld, x.D(2),
                                                     ld, x.D(3), ld);
      });
    } else {
      // The peer's row-major product answers -2 (the side letter) here;
      // ours is held to its own column-major result on the same matrices.
      arrays col = random_arrays(4, 0, 0, 0, 64, false), row = col;
      // The shapes in argument order: reflectors 5 x 3, block factors 2 x 3 for block size 2, then
      // the two parts of the matrix being multiplied, 3 x 4 and 5 x 4.
      const rvn_int rows[] = {m, 2, k, m}, cols[] = {k, k, n, n};
      for (int a = 0; a < 4; ++a)
        for (rvn_int i = 0; i < rows[a]; ++i)
          for (rvn_int j = 0; j < cols[a]; ++j) row.d[a][i * ld + j] = col.d[a][i + j * ld];
      ASSERT_EQ(LAPACKE_dtpmqrt(102, 'L', 'T', m, n, k, 1, 2, col.D(0), ld, col.D(1), ld, col.D(2), ld, col.D(3), ld), 0);
      ASSERT_EQ(LAPACKE_dtpmqrt(101, 'L', 'T', m, n, k, 1, 2, row.D(0), ld, row.D(1), ld, row.D(2), ld, row.D(3), ld), 0);
      // Arrays 2 and 3 are the ones the product overwrites. Both results come from our own
      // library, which permits the much tighter 1e-12.
      for (int a : {2, 3})
        for (rvn_int i = 0; i < rows[a]; ++i)
          for (rvn_int j = 0; j < cols[a]; ++j)
            EXPECT_NEAR(row.d[a][i * ld + j], col.d[a][i + j * ld], 1e-12) << "tpmqrt array " << a;
    }
    for (char storev : {'C', 'R'}) {
      // The peer's left, forward, row-wise reflector addresses its
      // workspace with ldb in one product (it writes past the workspace
      // and its result depends on ldb); the LAPACK tests hold ours to a
      // result that does not. Column-major: compared for storev C.
      if (layout == 102 && storev == 'R') continue;
      if (layout == 102) {
        compare(label("dtprfb", layout, n), random_arrays(4, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
          return PICK(LAPACKE_dtprfb)(layout, 'L', 'N', 'F', storev, m, n, k, 1, x.D(0), ld, x.D(1), ld, x.D(2), ld,
                                      x.D(3), ld);
        });
        continue;
      }
      // Row-major: held to our column-major result on the same matrices
      // (the peer's row-major block reflector differs here).
      arrays col = random_arrays(4, 0, 0, 0, 64, false), row = col;
      // Stored by rows, the reflectors form a 3 x 5 matrix instead of 5 x 3; the other three
      // shapes do not depend on the storage letter.
      const rvn_int rows[] = {storev == 'C' ? m : k, k, k, m}, cols[] = {storev == 'C' ? k : m, k, n, n};
      for (int a = 0; a < 4; ++a)
        for (rvn_int i = 0; i < rows[a]; ++i)
          for (rvn_int j = 0; j < cols[a]; ++j) row.d[a][i * ld + j] = col.d[a][i + j * ld];
      ASSERT_EQ(LAPACKE_dtprfb(102, 'L', 'N', 'F', storev, m, n, k, 1, col.D(0), ld, col.D(1), ld, col.D(2), ld,
                               col.D(3), ld), 0);
      ASSERT_EQ(LAPACKE_dtprfb(101, 'L', 'N', 'F', storev, m, n, k, 1, row.D(0), ld, row.D(1), ld, row.D(2), ld,
                               row.D(3), ld), 0);
      for (int a : {2, 3})
        for (rvn_int i = 0; i < rows[a]; ++i)
          for (rvn_int j = 0; j < cols[a]; ++j)
            EXPECT_NEAR(row.d[a][i * ld + j], col.d[a][i + j * ld], 1e-12) << "tprfb " << storev << " array " << a;
    }
    for (char uplo : {'U', 'L'}) {
      // Packed triangles have no leading dimension: order 4 takes 10 elements and order 5 takes
      // 15. In the products below the order is m for side L and n for side R.
      compare(label("dopgtr", layout, n), random_arrays(3, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dopgtr)(layout, uplo, n, x.D(0), x.D(1), x.D(2), ld);
      });
      for (char side : {'L', 'R'}) {
        compare(label("dopmtr", layout, n), random_arrays(3, 0, 0, 0, 64, false), [&](bool ours, arrays& x) {
          return PICK(LAPACKE_dopmtr)(layout, side, uplo, 'T', m, n, x.D(0), x.D(1), x.D(2), ld);
        });
        compare(label("cupmtr", layout, n), random_arrays(0, 3, 0, 0, 64, false), [&](bool ours, arrays& x) {
          return PICK(LAPACKE_cupmtr)(layout, side, uplo, 'C', m, n, x.C(0), x.C(1), x.C(2), ld);
        }, 1e-3);
      }
    }
    // An orthogonal 6 x 6 matrix from a QR factorisation, split 3 | 3.
    arrays q = random_arrays(1, 0, 0, 0, 64, true);
    std::vector<double> tau(6);
    ASSERT_EQ(LAPACKE_dgeqrf(102, 6, 6, q.D(0), 6, tau.data()), 0);
    // With all 6 reflectors this forms the full Q of the QR step. The CS decomposition is defined
    // for a matrix with orthonormal columns, so random blocks would not do.
    ASSERT_EQ(LAPACKE_dorgbr(102, 'Q', 6, 6, 6, q.D(0), 6, tau.data()), 0);
    arrays blocks = random_arrays(13, 0, 0, 0, 64, false);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        // The block number is 0 or 1 for the upper half and 2 or 3 for the lower. Row 4, column 2
        // goes to block 2 at local row 1, column 2: index 7 in column-major and 5 in row-major.
        const int blk = (i >= 3) * 2 + (j >= 3), r = i % 3, c = j % 3;
        blocks.d[blk][layout == 102 ? r + c * 3 : r * 3 + c] = q.d[0][i + j * 6];
      }
    // Takes blocks 0 and 2, the left half of the orthogonal matrix, whose three columns are
    // orthonormal on their own.
    compare(label("dorcsd2by1", layout, 6), blocks, [&](bool ours, arrays& x) {
      return PICK(LAPACKE_dorcsd2by1)(layout, 'Y', 'Y', 'Y', 6, 3, 3, x.D(0), 3, x.D(2), 3, x.D(4), x.D(5),
                                               3, x.D(6), 3, x.D(7), 3);
    });
    for (char trans : {'N', 'T'}) {
      compare(label("dorcsd", layout, 6), blocks, [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dorcsd)(layout, 'Y', 'Y', 'Y', 'Y', trans, 'O', 6, 3, 3, x.D(0), 3, x.D(1),
                                                   3, x.D(2), 3, x.D(3), 3, x.D(4), x.D(5), 3, x.D(6), 3, x.D(7), 3,
                                                   x.D(8), 3);
      });
      // This is the reduction step alone: the four blocks are overwritten with reflector data, and
      // D(4) to D(9) receive the angles and scalar factors, so the intermediate form is compared
      // as well as the finished decomposition.
      compare(label("dorbdb", layout, 6), blocks, [&](bool ours, arrays& x) {
        return PICK(LAPACKE_dorbdb)(layout, trans, 'O', 6, 3, 3, x.D(0), 3, x.D(1), 3, x.D(2), 3,
                                                   x.D(3), 3, x.D(4), x.D(5), x.D(6), x.D(7), x.D(8), x.D(9));
      });
    }
  }
}

}  // namespace
