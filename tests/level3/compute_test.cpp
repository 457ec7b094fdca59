// Results of the symmetric, Hermitian and triangular Level 3 routines through
// the layer and the core stand-in, compared with plain loops on small random
// cases: every combination of option letters, leading dimensions larger than
// the rows (padding that must stay as it was), and the triangle that must
// not be read filled with NaN.

#include <complex>
// These two macros come before the project headers, so any declaration there that uses them sees
// std::complex types. The tests can then pass the storage of a Mat of std::complex to the c and z
// routines without a cast.
#define RVN_Complex8 std::complex<float>
#define RVN_Complex16 std::complex<double>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "adapters.hpp"
#include "reference.hpp"
#include "rvn/core/service.h"
#include "rvn_blas.h"
#include "standin/core/compact.hpp"

namespace {

using ref::Mat;

// Declared but not defined, so a test instantiated for a type without a specialization fails to
// compile instead of calling a wrong routine.
template <class T>
struct Fn;
// Pastes the type letter onto each routine name: L3_FNS(s) makes Fn<float>::trmm a constant
// pointer to strmm. The typed tests then reach the right precision through Fn<T> alone. A routine
// added here must exist for all four letters.
#define L3_FNS(p)                                       \
  static constexpr auto trmm = p##trmm;                 \
  static constexpr auto trsm = p##trsm;                 \
  static constexpr auto symm = p##symm;                 \
  static constexpr auto syrk = p##syrk;                 \
  static constexpr auto syr2k = p##syr2k;               \
  static constexpr auto trsm_batch = p##trsm_batch;     \
  static constexpr auto trsm_compact = p##trsm_compact; \
  static constexpr auto syrk_direct = p##syrk_direct;   \
  static constexpr auto trsm_direct = p##trsm_direct;
template <>
struct Fn<float> {
  L3_FNS(s)
};
template <>
struct Fn<double> {
  L3_FNS(d)
};
template <>
struct Fn<std::complex<float>> {
  // The Hermitian members exist only in the two complex specializations. Code that names them must
  // sit under if constexpr on ref::is_complex<T>, or the real instantiations do not compile.
  L3_FNS(c)
  static constexpr auto hemm = chemm;
  static constexpr auto herk = cherk;
  static constexpr auto her2k = cher2k;
};
template <>
struct Fn<std::complex<double>> {
  L3_FNS(z)
  static constexpr auto hemm = zhemm;
  static constexpr auto herk = zherk;
  static constexpr auto her2k = zher2k;
};

// The complex value has a nonzero imaginary part, so using alpha where its conjugate belongs, or
// the reverse, changes the result.
template <class T>
T alpha_value() {
  // This has to be if constexpr, because the two-argument form T(0.75, -0.5) is ill-formed when T
  // is float or double.
  if constexpr (ref::is_complex<T>)
    return T(0.75, -0.5);
  else
    return T(1.5);
}
template <class T>
T beta_value() {
  // Beta differs from alpha and from 0 and 1, so exchanging the two scalars or dropping the old C
  // shows in the result.
  if constexpr (ref::is_complex<T>)
    return T(-0.25, 0.5);
  else
    return T(0.5);
}

// The matrix comes in by value, so the caller's copy is untouched. The factor is applied to
// everything held in m.v, not just to the rows x cols elements.
template <class T>
Mat<T> scaled(T s, Mat<T> m) {
  for (auto& v : m.v) v *= s;
  return m;
}
template <class T>
Mat<T> sum(const Mat<T>& x, const Mat<T>& y) {
  // The result starts as a copy of x and so has the shape and leading dimension of x. Elements are
  // addressed by row and column, so y may have another leading dimension, but it must have at
  // least the rows and columns of x.
  Mat<T> r = x;
  for (rvn_int j = 0; j < x.cols; ++j)
    for (rvn_int i = 0; i < x.rows; ++i) r(i, j) = x(i, j) + y(i, j);
  return r;
}

// Only the uplo triangle of the n x n update takes the new values; the other
// triangle keeps the old C.
template <class T>
Mat<T> on_triangle(const Mat<T>& updated, const Mat<T>& old, char uplo) {
  // The diagonal counts as part of either triangle. With uplo 'U', element (1, 2) is taken from
  // updated and element (2, 1) stays old. Any letter but an upper-case 'U' selects the lower
  // triangle, so callers pass upper case.
  Mat<T> r = old;
  for (rvn_int j = 0; j < old.cols; ++j)
    for (rvn_int i = 0; i < old.rows; ++i)
      if (uplo == 'U' ? i <= j : i >= j) r(i, j) = updated(i, j);
  return r;
}

// A triangular matrix of the given order that solves well: a dominant
// diagonal, and NaN outside the triangle that may be read.
template <class T>
Mat<T> triangular(std::mt19937& g, rvn_int order, char uplo, char diag) {
  Mat<T> a = ref::random_mat<T>(g, order, order, 1);
  for (rvn_int i = 0; i < order; ++i) a(i, i) += T(3);
  // The last argument is true for a unit diagonal: with diag 'U' the routines take the diagonal as
  // ones and must not read what is stored there.
  ref::poison_outside(a, order, uplo, diag == 'U');
  return a;
}

template <class T>
class Level3Compute : public ::testing::Test {
 protected:
  // The seed is fixed and googletest builds a new fixture object for each test, so a test draws
  // the same matrices however many others ran before it, and a failure can be repeated.
  std::mt19937 gen{20240611};
};
using Types = ::testing::Types<float, double, std::complex<float>, std::complex<double>>;
TYPED_TEST_SUITE(Level3Compute, Types);

// The loops wrap these arrays in std::string because a range-for over the array itself would also
// visit the terminating zero character as an option letter.
constexpr char kSides[] = "LR", kUplos[] = "UL", kTrans[] = "NTC", kDiags[] = "NU";

// f(side, uplo, trans, diag) for every combination of the letters, traced.
template <class F>
void each_triangular_case(F&& f) {
  // Makes 2 * 2 * 3 * 2 = 24 calls of f. The letter 'C' is used for real types too, where the
  // conjugate transpose is the plain transpose.
  for (char side : std::string(kSides))
    for (char uplo : std::string(kUplos))
      for (char trans : std::string(kTrans))
        for (char diag : std::string(kDiags)) {
          // The extra parentheses keep the commas inside the braces from being read as separators
          // of macro arguments. The trace, such as "LUNN", lasts for one pass of the loop body and
          // so covers exactly one call of f.
          SCOPED_TRACE((std::string{side, uplo, trans, diag}));
          f(side, uplo, trans, diag);
        }
}

TYPED_TEST(Level3Compute, TriangularMultiplyAndSolveMatchPlainLoops) {
  using T = TypeParam;
  // The two sizes differ, so a mix-up of m and n, or of the left and right side, cannot go
  // unnoticed through a square shape.
  const rvn_int m = 4, n = 3;
  const T alpha = alpha_value<T>();
  each_triangular_case([&](char side, char uplo, char trans, char diag) {
    // The triangular matrix multiplies B from its side, so its order is the 4 rows of B for 'L'
    // and its 3 columns for 'R'.
    const rvn_int order = side == 'L' ? m : n;
    Mat<T> a = triangular<T>(this->gen, order, uplo, diag);
    const Mat<T> op = ref::triangular_op(a, order, uplo, trans, diag);
    const Mat<T> b0 = ref::random_mat<T>(this->gen, m, n);

    Mat<T> b = b0;
    // The routine overwrites B, which is why b0 is kept: it is both the input of the plain product
    // and the record of the padding.
    Fn<T>::trmm(&side, &uplo, &trans, &diag, &m, &n, &alpha, a.data(), &a.ld, b.data(), &b.ld);
    EXPECT_TRUE(ref::near(b, scaled(alpha, side == 'L' ? ref::product(op, b0) : ref::product(b0, op)), &b0));

    Mat<T> x = b0;
    Fn<T>::trsm(&side, &uplo, &trans, &diag, &m, &n, &alpha, a.data(), &a.ld, x.data(), &x.ld);
    // The solution is checked by multiplying it back, so no reference solver is needed: op(A) * X,
    // or X * op(A) on the right, must give alpha * B.
    const Mat<T> back = side == 'L' ? ref::product(op, x) : ref::product(x, op);
    EXPECT_TRUE(ref::near(back, scaled(alpha, b0)));
    // Both value arguments are x, so this check rests on the third one, b0, whose padding x must
    // still hold. The comparison above cannot show this, because back is a separate matrix.
    EXPECT_TRUE(ref::near(x, x, &b0)) << "padding of B";
  });
}

TYPED_TEST(Level3Compute, SymmetricAndHermitianProductsMatchPlainLoops) {
  using T = TypeParam;
  const rvn_int m = 3, n = 4;
  const T alpha = alpha_value<T>(), beta = beta_value<T>();
  for (bool hermitian : {false, true}) {
    // This skips the Hermitian pass for real types at run time. The if constexpr further down is
    // still needed, because the loop body is compiled for those types as well.
    if (hermitian && !ref::is_complex<T>) continue;
    for (char side : std::string(kSides))
      for (char uplo : std::string(kUplos)) {
        SCOPED_TRACE(std::string(hermitian ? "hemm " : "symm ") + side + uplo);
        const rvn_int order = side == 'L' ? m : n;
        Mat<T> a = ref::random_mat<T>(this->gen, order, order, 1);
        // The diagonal of a Hermitian matrix is real, and hemm takes the imaginary parts as zero
        // without reading them. Clearing them makes the full matrix s agree with what the routine
        // uses.
        if (hermitian)
          for (rvn_int i = 0; i < order; ++i) a(i, i) = T(std::real(a(i, i)));
        // The full matrix is built before the NaNs go in, so the expected product stays finite
        // while the routine is given the poisoned copy.
        const Mat<T> s = ref::full_symmetric(a, order, uplo, hermitian);
        ref::poison_outside(a, order, uplo, false);
        const Mat<T> b = ref::random_mat<T>(this->gen, m, n), c0 = ref::random_mat<T>(this->gen, m, n);
        Mat<T> c = c0;
        if constexpr (ref::is_complex<T>) {
          if (hermitian) {
            Fn<T>::hemm(&side, &uplo, &m, &n, &alpha, a.data(), &a.ld, b.data(), &b.ld, &beta, c.data(), &c.ld);
          } else {
            Fn<T>::symm(&side, &uplo, &m, &n, &alpha, a.data(), &a.ld, b.data(), &b.ld, &beta, c.data(), &c.ld);
          }
        } else {
          Fn<T>::symm(&side, &uplo, &m, &n, &alpha, a.data(), &a.ld, b.data(), &b.ld, &beta, c.data(), &c.ld);
        }
        // The order of the factors follows the side: s is 3 x 3 and stands before b for 'L', and
        // is 4 x 4 and stands after it for 'R'.
        const Mat<T> ab = side == 'L' ? ref::product(s, b) : ref::product(b, s);
        EXPECT_TRUE(ref::near(c, sum(scaled(alpha, ab), scaled(beta, c0)), &c0));
      }
  }
}

// The rank-k and rank-2k updates of one kind: symmetric (transpose) or
// Hermitian (conjugate transpose, real alpha and beta for rank k, real beta
// for rank 2k), each with the trans letters its routines accept.
template <class T>
void check_rank_updates(std::mt19937& g, bool hermitian) {
  using R = ref::real_t<T>;
  const rvn_int n = 4, k = 3;
  // For real types 'T' and 'C' mean the same and both are tried. For complex types syrk and syr2k
  // take 'T' but not 'C', and herk and her2k take 'C' but not 'T'.
  const std::string trans_letters = !ref::is_complex<T> ? "NTC" : hermitian ? "NC" : "NT";
  for (char uplo : std::string(kUplos))
    for (char trans : trans_letters) {
      SCOPED_TRACE(std::string(hermitian ? "hermitian " : "symmetric ") + uplo + trans);
      const bool notrans = trans == 'N';
      // A is stored as 4 x 3 for 'N' and as 3 x 4 otherwise, so that op(A) is n x k either way.
      const Mat<T> a = ref::random_mat<T>(g, notrans ? n : k, notrans ? k : n);
      const Mat<T> b = ref::random_mat<T>(g, notrans ? n : k, notrans ? k : n);
      Mat<T> c0 = ref::random_mat<T>(g, n, n);
      // The Hermitian updates treat the diagonal of C as real. An imaginary part left in c0 would
      // be scaled into want but not into the routine's result.
      if (hermitian)
        for (rvn_int i = 0; i < n; ++i) c0(i, i) = T(std::real(c0(i, i)));
      // op(X) is n x k: X itself, or its (conjugate) transpose.
      const Mat<T> opa = notrans ? a : ref::transpose(a, hermitian);
      const Mat<T> opb = notrans ? b : ref::transpose(b, hermitian);
      // These are the k x n partners of op(A) and op(B), conjugated in the Hermitian case, so each
      // product below is n x n.
      const Mat<T> at = ref::transpose(opa, hermitian), bt = ref::transpose(opb, hermitian);
      const T alpha = alpha_value<T>(), beta = beta_value<T>();
      // The Hermitian routines take these scalars through pointers to the real type, so they need
      // variables of type R. They are widened to T only for the plain loops.
      const R ralpha = R(1.25), rbeta = R(-0.75);

      Mat<T> c = c0;
      // Just one of the two branches below fills want, provided that hermitian is true only for a
      // complex T. With a real T and hermitian true neither would run, so callers must not combine
      // them.
      Mat<T> want;
      if constexpr (ref::is_complex<T>) {
        if (hermitian) {
          Fn<T>::herk(&uplo, &trans, &n, &k, &ralpha, a.data(), &a.ld, &rbeta, c.data(), &c.ld);
          want = sum(scaled(T(ralpha), ref::product(opa, at)), scaled(T(rbeta), c0));
        }
      }
      if (!hermitian) {
        Fn<T>::syrk(&uplo, &trans, &n, &k, &alpha, a.data(), &a.ld, &beta, c.data(), &c.ld);
        want = sum(scaled(alpha, ref::product(opa, at)), scaled(beta, c0));
      }
      EXPECT_TRUE(ref::near(c, on_triangle(want, c0, uplo), &c0)) << "rank k";

      // The rank-k call overwrote c, so the rank-2k call has to start again from c0.
      c = c0;
      if constexpr (ref::is_complex<T>) {
        if (hermitian) {
          Fn<T>::her2k(&uplo, &trans, &n, &k, &alpha, a.data(), &a.ld, b.data(), &b.ld, &rbeta, c.data(), &c.ld);
          // The second product takes the conjugate of alpha, which makes the sum of the two
          // products Hermitian. The symmetric form below uses alpha itself in both.
          want = sum(sum(scaled(alpha, ref::product(opa, bt)), scaled(ref::conj(alpha), ref::product(opb, at))),
                     scaled(T(rbeta), c0));
        }
      }
      if (!hermitian) {
        Fn<T>::syr2k(&uplo, &trans, &n, &k, &alpha, a.data(), &a.ld, b.data(), &b.ld, &beta, c.data(), &c.ld);
        want = sum(sum(scaled(alpha, ref::product(opa, bt)), scaled(alpha, ref::product(opb, at))), scaled(beta, c0));
      }
      EXPECT_TRUE(ref::near(c, on_triangle(want, c0, uplo), &c0)) << "rank 2k";
    }
}

TYPED_TEST(Level3Compute, RankUpdatesMatchPlainLoops) {
  check_rank_updates<TypeParam>(this->gen, false);
  // A plain if is enough here, since check_rank_updates compiles for real types too: it names the
  // Hermitian routines only under its own if constexpr.
  if (ref::is_complex<TypeParam>) check_rank_updates<TypeParam>(this->gen, true);
}

// Two groups of different shape and letters, with an empty group between:
// every problem ends as the single-problem solve leaves it.
TYPED_TEST(Level3Compute, BatchedSolveMatchesOneSolvePerProblem) {
  using T = TypeParam;
  // The last group uses lower-case letters, so the batched solve must accept both cases, group by
  // group.
  const char side[] = {'L', 'R', 'r'}, uplo[] = {'U', 'L', 'u'}, trans[] = {'N', 'T', 'C'}, diag[] = {'N', 'U', 'n'};
  // The sizes 2, 0 and 3 give five problems. The pointer arrays have no entry for the empty group,
  // so the third group starts at index 2.
  const rvn_int m[] = {3, 2, 1}, n[] = {2, 4, 1}, lda[] = {4, 6, 1}, ldb[] = {5, 3, 1}, size[] = {2, 0, 3};
  // The factor 9 belongs to the empty group. It would show up in a result only if the scalars and
  // the groups got out of step.
  const T alpha[] = {alpha_value<T>(), T(9), T(-1)};
  const rvn_int groups = 3;
  std::vector<Mat<T>> as, bs, want;
  for (rvn_int g = 0; g < groups; ++g)
    for (rvn_int p = 0; p < size[g]; ++p) {
      // The helpers compare with upper-case letters only, so the group's letters are raised for
      // them, while the routines get the letters as written.
      const char up = std::toupper(uplo[g]), dg = std::toupper(diag[g]);
      Mat<T> a = triangular<T>(this->gen, std::toupper(side[g]) == 'L' ? m[g] : n[g], up, dg);
      // The batched call needs exactly lda[g], but triangular chooses its own leading dimension,
      // so the matrix is copied into one of the right size. The NaNs are copied along, and the
      // rest of the storage holds 5.
      Mat<T> padded(a.rows, a.cols, lda[g], T(5));
      for (rvn_int j = 0; j < a.cols; ++j)
        for (rvn_int i = 0; i < a.rows; ++i) padded(i, j) = a(i, j);
      // The last argument is the number of extra rows: for the first group 5 - 3 = 2 rows of
      // padding below the 3 rows of B.
      Mat<T> b = ref::random_mat<T>(this->gen, m[g], n[g], ldb[g] - m[g]);
      Mat<T> x = b;
      Fn<T>::trsm(&side[g], &uplo[g], &trans[g], &diag[g], &m[g], &n[g], &alpha[g], padded.data(), &padded.ld, x.data(),
                  &x.ld);
      // The vector bs keeps the unsolved right-hand side for the batched call, while want keeps
      // the result of the single solve.
      as.push_back(padded), bs.push_back(b), want.push_back(x);
    }
  std::vector<const T*> a_ptr;
  std::vector<T*> b_ptr;
  // The addresses are taken only after the vectors have stopped growing, since a push_back that
  // reallocates could leave earlier pointers dangling.
  for (size_t p = 0; p < as.size(); ++p) a_ptr.push_back(as[p].data()), b_ptr.push_back(bs[p].data());
  // The batched solve works in place on bs, so the old contents, padding included, are saved
  // first.
  const std::vector<Mat<T>> before = bs;
  Fn<T>::trsm_batch(side, uplo, trans, diag, m, n, alpha, a_ptr.data(), lda, b_ptr.data(), ldb, &groups, size);
  for (size_t p = 0; p < bs.size(); ++p) {
    SCOPED_TRACE("problem " + std::to_string(p));
    EXPECT_TRUE(ref::near(bs[p], want[p], &before[p]));
  }
}

// nm = 5 matrices (a partly filled last pack in every format) in both
// layouts: each solution matches the single-problem solve of that matrix,
// and the padding lanes of the last pack are left alone.
TYPED_TEST(Level3Compute, CompactSolveMatchesOneSolvePerMatrix) {
  using T = TypeParam;
  const rvn_int m = 3, n = 2, nm = 5;
  const T alpha = alpha_value<T>(), sentinel = T(123);
  for (rvn_int format = 0; format <= 2; ++format)
    for (char layout : std::string("CR")) {
      SCOPED_TRACE("format " + std::to_string(format) + ", layout " + layout);
      each_triangular_case([&](char side, char uplo, char trans, char diag) {
        const rvn_int order = side == 'L' ? m : n, pack = rvn_standin::compact_pack<T>(format);
        // Rounds up to whole packs. With a pack of 4, for example, (5 + 3) / 4 = 2 packs make 8
        // lanes: five hold matrices and three are padding.
        const rvn_int packs = (nm + pack - 1) / pack;
        const bool row = layout == 'R';
        // In row layout the leading dimension of B spans its columns, not its rows: 2 + 1 = 3 for
        // 'R' against 3 + 1 = 4 for 'C'. A is square, so its leading dimension does not depend on
        // the layout.
        const rvn_int lda = order + 1, ldb = (row ? n : m) + 1;
        // Every element starts as the sentinel, so a lane or gap that is not filled below has a
        // known value. B takes m lines of length ldb in row layout and n in column layout.
        std::vector<T> ca(packs * pack * lda * order, sentinel), cb(packs * pack * ldb * (row ? m : n), sentinel);
        // The views turn matrix, row and column into a place in the compact storage, so the loops
        // below are the same for both layouts.
        const rvn_standin::CompactView<T> av(ca.data(), row, order, order, lda, pack);
        const rvn_standin::CompactView<T> bv(cb.data(), row, m, n, ldb, pack);
        std::vector<Mat<T>> want;
        for (rvn_int k = 0; k < nm; ++k) {
          Mat<T> a = triangular<T>(this->gen, order, uplo, diag);
          Mat<T> b = ref::random_mat<T>(this->gen, m, n);
          for (rvn_int j = 0; j < order; ++j)
            for (rvn_int i = 0; i < order; ++i) av.at(k, i, j) = a(i, j);
          for (rvn_int j = 0; j < n; ++j)
            for (rvn_int i = 0; i < m; ++i) bv.at(k, i, j) = b(i, j);
          // This solves b in place, so it must come after b has been copied into the compact
          // storage, or the compact call would get solutions as its input.
          Fn<T>::trsm(&side, &uplo, &trans, &diag, &m, &n, &alpha, a.data(), &a.ld, b.data(), &b.ld);
          want.push_back(b);
        }
        Fn<T>::trsm_compact(&layout, &side, &uplo, &trans, &diag, &m, &n, &alpha, ca.data(), &lda, cb.data(), &ldb,
                            &format, &nm);
        for (rvn_int k = 0; k < nm; ++k) {
          Mat<T> got(m, n, m);
          for (rvn_int j = 0; j < n; ++j)
            for (rvn_int i = 0; i < m; ++i) got(i, j) = bv.at(k, i, j);
          EXPECT_TRUE(ref::near(got, want[k])) << "matrix " << k;
        }
        // The lanes from nm to the end of the last pack belong to no matrix. Exact equality is
        // right because they must not be written at all, and a failed ASSERT_EQ leaves only this
        // lambda, so the other letter combinations still run.
        for (rvn_int k = nm; k < packs * pack; ++k)
          for (rvn_int j = 0; j < n; ++j)
            for (rvn_int i = 0; i < m; ++i) ASSERT_EQ(bv.at(k, i, j), sentinel) << "padding lane " << k;
      });
    }
}

// Both choices of the dispatchers compute what the routine computes.
TYPED_TEST(Level3Compute, DirectDispatchersComputeAsTheRoutines) {
  using T = TypeParam;
  const T alpha = alpha_value<T>(), beta = beta_value<T>();
  for (unsigned char flag : {0, 1}) {
    SCOPED_TRACE(int(flag));
    const rvn_int n = 5, k = 3;
    const char uplo = 'L', trans = 'N';
    const Mat<T> a = ref::random_mat<T>(this->gen, n, k), c0 = ref::random_mat<T>(this->gen, n, n);
    Mat<T> c = c0, want = c0;
    Fn<T>::syrk_direct(&uplo, &trans, &n, &k, &alpha, a.data(), &a.ld, &beta, c.data(), &c.ld, &flag);
    // The expected values come from the routine itself, which the tests above compare with plain
    // loops.
    Fn<T>::syrk(&uplo, &trans, &n, &k, &alpha, a.data(), &a.ld, &beta, want.data(), &want.ld);
    EXPECT_TRUE(ref::near(c, want, &c0));

    const rvn_int m = 4;
    // With the side 'R' the triangular matrix has order k, and k stands in the place of n in the
    // calls below: B is 4 x 3.
    const char side = 'R', tuplo = 'U', ttrans = 'C', diag = 'N';
    Mat<T> t = triangular<T>(this->gen, k, tuplo, diag);
    const Mat<T> b0 = ref::random_mat<T>(this->gen, m, k);
    Mat<T> b = b0, x = b0;
    Fn<T>::trsm_direct(&side, &tuplo, &ttrans, &diag, &m, &k, &alpha, t.data(), &t.ld, b.data(), &b.ld, &flag);
    Fn<T>::trsm(&side, &tuplo, &ttrans, &diag, &m, &k, &alpha, t.data(), &t.ld, x.data(), &x.ld);
    EXPECT_TRUE(ref::near(b, x, &b0));
  }
}

// The upper (lower) triangle packed by columns.
template <class T>
std::vector<T> packed(const Mat<T>& a, rvn_int order, char uplo) {
  std::vector<T> ap;
  // Column j gives rows 0 to j for 'U' and rows j to order - 1 for 'L', with no padding between
  // columns. For order 3, 'U' yields (0,0), (0,1), (1,1), (0,2), (1,2), (2,2), and 'L' yields
  // (0,0), (1,0), (2,0), (1,1), (2,1), (2,2).
  for (rvn_int j = 0; j < order; ++j)
    for (rvn_int i = uplo == 'U' ? 0 : j; i <= (uplo == 'U' ? j : order - 1); ++i) ap.push_back(a(i, j));
  return ap;
}

// Only the real types are specialized, so the packed tests cannot be instantiated for a complex
// type.
template <class T>
struct Packed;
template <>
struct Packed<float> {
  static constexpr auto ptrmm = sptrmm;
  static constexpr auto ptrmm32 = rvn_blas4vml_sptrmm;
  static constexpr auto trmm32 = rvn_blas4vml_strmm;
};
template <>
struct Packed<double> {
  static constexpr auto ptrmm = dptrmm;
  static constexpr auto ptrmm32 = rvn_blas4vml_dptrmm;
  static constexpr auto trmm32 = rvn_blas4vml_dtrmm;
};

// A fixture of its own lets this suite be registered with the real types only, while it still
// inherits the seeded generator.
template <class T>
class Level3PackedCompute : public Level3Compute<T> {};
using RealTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Level3PackedCompute, RealTypes);

// The packed multiply, and the 32-bit adapters of both multiplies, against
// the plain product.
TYPED_TEST(Level3PackedCompute, PackedMultiplyAndAdaptersMatchPlainLoops) {
  using T = TypeParam;
  const rvn_int m = 4, n = 3;
  const int32_t m32 = 4, n32 = 3;
  const T alpha = T(-1.25);
  each_triangular_case([&](char side, char uplo, char trans, char diag) {
    const rvn_int order = side == 'L' ? m : n;
    Mat<T> a = ref::random_mat<T>(this->gen, order, order, 1);
    // The packed copy is made before the poisoning, so for diag 'U' it still holds the random
    // diagonal. A multiply that read it instead of taking ones would miss the expected product.
    const std::vector<T> ap = packed(a, order, uplo);
    ref::poison_outside(a, order, uplo, diag == 'U');
    const Mat<T> op = ref::triangular_op(a, order, uplo, trans, diag);
    const Mat<T> b0 = ref::random_mat<T>(this->gen, m, n);
    const Mat<T> want = scaled(alpha, side == 'L' ? ref::product(op, b0) : ref::product(b0, op));
    const int32_t lda32 = static_cast<int32_t>(a.ld), ldb32 = static_cast<int32_t>(b0.ld);

    Mat<T> b = b0;
    Packed<T>::ptrmm(&side, &uplo, &trans, &diag, &m, &n, &alpha, ap.data(), b.data(), &b.ld);
    EXPECT_TRUE(ref::near(b, want, &b0)) << "packed";
    // Each multiply overwrites b, so it is restored before the next one; otherwise alpha and op(A)
    // would be applied twice.
    b = b0;
    Packed<T>::ptrmm32(&side, &uplo, &trans, &diag, &m32, &n32, &alpha, ap.data(), b.data(), &ldb32);
    EXPECT_TRUE(ref::near(b, want, &b0)) << "packed, 32-bit";
    b = b0;
    Packed<T>::trmm32(&side, &uplo, &trans, &diag, &m32, &n32, &alpha, a.data(), &lda32, b.data(), &ldb32);
    EXPECT_TRUE(ref::near(b, want, &b0)) << "full, 32-bit";
  });
}

// The core's own entries report what they cannot compute through the
// installed error adapter and leave the matrices alone.
struct Report {
  std::string name;
  rvn_int position = 0;
  int count = 0;
};
// The error handler has a fixed signature with no room for a context pointer, so its findings go
// through this global. Tests clear it before each call they check.
Report g_report;
}  // namespace

// Stands outside the unnamed namespace, since a name declared in there would have internal linkage
// and could not be found by other translation units.
extern "C" void xerbla(const char* name, const rvn_int* pos, int32_t len) {
  // The name is taken by its length, so it needs no terminating zero, and a trailing blank, as in
  // "SPTRMM ", is kept.
  g_report.name.assign(name, len);
  g_report.position = *pos;
  ++g_report.count;
}

namespace {

TEST(Level3CoreErrors, CompactSolveReportsWhatItCannotSolve) {
  // Installed before the first bad call, so that the core's reports arrive in g_report.
  rvn_serv_set_xerbla_interface(cdecl_xerbla);
  struct Case {
    const char* what;
    char layout, side;
    rvn_int m, lda, ldb, format, nm, position;
  };
  // Each case spoils one argument of a valid call, and position is its number counted from 1:
  // layout is 1, m is 6, nm is 14. The ldb case uses row layout, where ldb must be at least n: 1
  // is less than 2.
  const Case cases[] = {
      {"layout", 'X', 'L', 2, 2, 2, 0, 2, 1}, {"side", 'C', 'X', 2, 2, 2, 0, 2, 2},
      {"m", 'C', 'L', -1, 2, 2, 0, 2, 6},     {"lda", 'C', 'L', 2, 1, 2, 0, 2, 10},
      {"ldb", 'R', 'L', 2, 2, 1, 0, 2, 12},   {"format", 'C', 'L', 2, 2, 2, 3, 2, 13},
      {"nm", 'C', 'L', 2, 2, 2, 0, -1, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char uplo = 'U', trans = 'N', diag = 'N';
    const rvn_int n = 2;
    const double alpha = 1;
    std::vector<double> a(64, 1.0), b(64, 2.0);
    g_report = {};
    dtrsm_compact(&c.layout, &c.side, &uplo, &trans, &diag, &c.m, &n, &alpha, a.data(), &c.lda, b.data(), &c.ldb,
                  &c.format, &c.nm);
    EXPECT_EQ(g_report.count, 1);
    EXPECT_EQ(g_report.name, "DTRSM_COMPACT");
    EXPECT_EQ(g_report.position, c.position);
    // The whole buffer is compared exactly, since a rejected call must not even scale B by alpha.
    EXPECT_EQ(b, std::vector<double>(64, 2.0));
  }
}

TEST(Level3CoreErrors, PackedAdapterReachesTheCoresChecks) {
  rvn_serv_set_xerbla_interface(cdecl_xerbla);
  const int32_t m = 2, n = 2, ldb = 1;  // ldb < m
  const float alpha = 1, ap[3] = {1, 2, 3};
  float b[4] = {1, 2, 3, 4};
  g_report = {};
  rvn_blas4vml_sptrmm("L", "U", "N", "N", &m, &n, &alpha, ap, b, &ldb);
  EXPECT_EQ(g_report.count, 1);
  EXPECT_EQ(g_report.name, "SPTRMM ");
  // Positions follow the packed argument list, which has no lda: the letters are 1 to 4, m and n 5
  // and 6, alpha 7, ap 8, b 9 and ldb 10.
  EXPECT_EQ(g_report.position, 10);
  EXPECT_EQ(b[0], 1);
}

}  // namespace
