// Direct solver, DSS, the iterative solver and the preconditioner through
// the layer: residuals of the computed solutions against the dense
// matrices they came from, for every matrix kind; the solvers' error
// values where a call cannot succeed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <omp.h>
#include <unistd.h>

#include "rvn/core/service.h"
#include "rvn_service.h"
#include "rvn_solvers.h"

namespace {

using cd = std::complex<double>;

// A random sparse matrix (dense copy and one-based CSR of the stored part)
// of the given kind: unsymmetric, symmetric, Hermitian; the diagonal made
// dominant (positive when definite) so that it is well conditioned.
struct Sparse {
  int64_t n;
  std::vector<cd> dense;  // row-major, the whole matrix
  std::vector<int64_t> ia, ja;
  std::vector<cd> a;      // stored values
};

enum class Kind { Unsym, Sym, Herm };

// The one-based CSR of s.dense: every nonzero and the diagonal, of the
// upper triangle only when upper.
void store(Sparse& s, bool upper) {
  const int64_t n = s.n;
  s.ia.assign(1, 1);
  s.ja.clear();
  s.a.clear();
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = upper ? i : 0; j < n; ++j)
      if (s.dense[i * n + j] != cd(0) || i == j) {
        s.ja.push_back(j + 1);
        s.a.push_back(s.dense[i * n + j]);
      }
    s.ia.push_back(static_cast<int64_t>(s.ja.size()) + 1);
  }
}

Sparse make(int64_t n, Kind kind, bool complex, bool definite, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  Sparse s{n, std::vector<cd>(n * n), {}, {}, {}};
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j) {
      if (i != j && (gen() % 7) != 0) continue;
      if (kind != Kind::Unsym && j < i) continue;
      cd v(u(gen), complex ? u(gen) : 0.0);
      if (i == j) v = cd((definite ? 1.0 : (i % 2 ? -1.0 : 1.0)) * (n + 2.0), kind == Kind::Herm ? 0.0 : v.imag());
      s.dense[i * n + j] = v;
      if (kind == Kind::Sym) s.dense[j * n + i] = v;
      if (kind == Kind::Herm) s.dense[j * n + i] = std::conj(v);
    }
  store(s, kind != Kind::Unsym);
  return s;
}

// A real symmetric matrix (upper triangle stored) with a zero diagonal,
// of even order: strong 2 x 2 blocks [0 c; c 0] on the diagonal coupled
// by small entries. Its first pivot in any order is zero, so only a
// pivoting factorisation solves it.
Sparse zero_diagonal(int64_t n, unsigned seed) {
  Sparse s = make(n, Kind::Sym, false, true, seed);
  for (int64_t i = 0; i < n; ++i) {
    s.dense[i * n + i] = 0;
    const int64_t j = i ^ 1;
    s.dense[i * n + j] = n + 2.0;
  }
  store(s, true);
  return s;
}

// Relative residual of op(A) x = b, op 0 none, 1 transpose, 2 conjugate
// transpose, for nrhs columns of length n.
double residual(const Sparse& s, const std::vector<cd>& x, const std::vector<cd>& b, int64_t nrhs, int op = 0) {
  double worst = 0;
  const int64_t n = s.n;
  for (int64_t k = 0; k < nrhs; ++k) {
    double num = 0, den = 0;
    for (int64_t i = 0; i < n; ++i) {
      cd sum = 0;
      for (int64_t j = 0; j < n; ++j) {
        cd aij = op == 0 ? s.dense[i * n + j] : s.dense[j * n + i];
        if (op == 2) aij = std::conj(aij);
        sum += aij * x[k * n + i - i + j];
      }
      num += std::norm(sum - b[k * n + i]);
      den += std::norm(b[k * n + i]);
    }
    worst = std::max(worst, std::sqrt(num / den));
  }
  return worst;
}

template <class T>
std::vector<T> pack(const std::vector<cd>& v, bool complex) {
  std::vector<T> out;
  for (const cd& c : v) {
    out.push_back(static_cast<T>(c.real()));
    if (complex) out.push_back(static_cast<T>(c.imag()));
  }
  return out;
}
template <class T>
std::vector<cd> unpack(const std::vector<T>& v, bool complex) {
  std::vector<cd> out;
  for (size_t i = 0; i < v.size(); i += complex ? 2 : 1) out.emplace_back(v[i], complex ? v[i + 1] : 0.0);
  return out;
}

std::vector<cd> rhs(int64_t n, int64_t nrhs, bool complex, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<cd> b(n * nrhs);
  for (cd& v : b) v = cd(u(gen), complex ? u(gen) : 0.0);
  return b;
}

// det(A) of the dense matrix by Gaussian elimination with partial
// pivoting, as log10 |det| and the unit-modulus phase.
std::pair<double, cd> dense_det(const Sparse& s) {
  const int64_t n = s.n;
  std::vector<cd> a = s.dense;
  double lg = 0;
  cd phase = 1;
  for (int64_t k = 0; k < n; ++k) {
    int64_t p = k;
    for (int64_t i = k + 1; i < n; ++i)
      if (std::abs(a[i * n + k]) > std::abs(a[p * n + k])) p = i;
    if (p != k) {
      for (int64_t j = 0; j < n; ++j) std::swap(a[k * n + j], a[p * n + j]);
      phase = -phase;
    }
    const cd d = a[k * n + k];
    lg += std::log10(std::abs(d));
    phase *= d / std::abs(d);
    for (int64_t i = k + 1; i < n; ++i) {
      const cd l = a[i * n + k] / d;
      for (int64_t j = k; j < n; ++j) a[i * n + j] -= l * a[k * n + j];
    }
  }
  return {lg, phase};
}

// The determinant as mantissa * 10^exponent matches the dense one.
void expect_det(double exponent, cd mantissa, const Sparse& s) {
  const auto [lg, phase] = dense_det(s);
  EXPECT_GE(std::abs(mantissa), 1.0 - 1e-12);
  EXPECT_LT(std::abs(mantissa), 10.0);
  EXPECT_NEAR(exponent + std::log10(std::abs(mantissa)), lg, 1e-9);
  EXPECT_LT(std::abs(mantissa / std::abs(mantissa) - phase), 1e-9);
}

struct TypeCase {
  int64_t mtype;
  Kind kind;
  bool complex, definite;
};
const TypeCase kTypes[] = {
    {11, Kind::Unsym, false, false}, {1, Kind::Unsym, false, false}, {2, Kind::Sym, false, true},
    {-2, Kind::Sym, false, false},   {13, Kind::Unsym, true, false}, {3, Kind::Unsym, true, false},
    {4, Kind::Herm, true, true},     {-4, Kind::Herm, true, false},  {6, Kind::Sym, true, false},
};

// Every matrix type through the phases 11, 22, 33 and again 13, with
// three right-hand sides and every solve form, in double precision; then
// the single-precision letter groups.
TEST(DirectSolver, EveryMatrixTypeAndSolveForm) {
  for (const TypeCase& t : kTypes) {
    SCOPED_TRACE(t.mtype);
    const int64_t n = 40, nrhs = 3;
    Sparse s = make(n, t.kind, t.complex, t.definite, 7u + static_cast<unsigned>(t.mtype + 10));
    std::vector<double> a = pack<double>(s.a, t.complex);
    void* pt[64] = {};
    int64_t iparm[64] = {}, maxfct = 1, mnum = 1, msglvl = 0, error = 0, idum = 0;
    pardisoinit(pt, &t.mtype, iparm);
    for (int op = 0; op < (t.complex ? 3 : 2); ++op) {
      iparm[11] = op == 0 ? 0 : op == 1 ? 2 : 1;
      std::vector<cd> b = rhs(n, nrhs, t.complex, 3u + op);
      std::vector<double> bb = pack<double>(b, t.complex), xx(bb.size());
      int64_t phases[] = {11, 22, 33};
      for (int64_t phase : phases) {
        pardiso(pt, &maxfct, &mnum, &t.mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &idum, &nrhs, iparm,
                &msglvl, bb.data(), xx.data(), &error);
        ASSERT_EQ(error, 0) << "phase " << phase;
      }
      EXPECT_LT(residual(s, unpack(xx, t.complex), b, nrhs, op), 1e-10) << "op " << op;
      EXPECT_GT(iparm[17], 0);  // nonzeros in the factors
    }
    iparm[11] = 0;
    std::vector<cd> b = rhs(n, 1, t.complex, 99);
    std::vector<double> bb = pack<double>(b, t.complex), xx(bb.size());
    int64_t phase = 13, one = 1;
    pardiso_64(pt, &maxfct, &mnum, &t.mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &idum, &one, iparm,
               &msglvl, bb.data(), xx.data(), &error);
    ASSERT_EQ(error, 0);
    EXPECT_LT(residual(s, unpack(xx, t.complex), b, 1), 1e-10);
    phase = -1;
    PARDISO_(pt, &maxfct, &mnum, &t.mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &idum, &one, iparm,
             &msglvl, bb.data(), xx.data(), &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(pt[0], nullptr);

    // Single precision: values, right-hand side and solution as floats.
    std::vector<float> af = pack<float>(s.a, t.complex), bf = pack<float>(b, t.complex), xf(bf.size());
    void* ps[64] = {};
    phase = 13;
    auto* entry = t.complex ? &pardiso_sc : &pardiso_s;
    entry(ps, &maxfct, &mnum, &t.mtype, &phase, &n, af.data(), s.ia.data(), s.ja.data(), &idum, &one, iparm, &msglvl,
          bf.data(), xf.data(), &error);
    ASSERT_EQ(error, 0);
    std::vector<double> xd(xf.begin(), xf.end());
    EXPECT_LT(residual(s, unpack(xd, t.complex), b, 1), 1e-4);
    phase = -1;
    entry(ps, &maxfct, &mnum, &t.mtype, &phase, &n, af.data(), s.ia.data(), s.ja.data(), &idum, &one, iparm, &msglvl,
          bf.data(), xf.data(), &error);
  }
}

// New values on the stored pattern of s (the dense matrix with them), of
// the kind make gives, the diagonal dominant still.
void revalue(Sparse& s, Kind kind, bool complex, bool definite, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  const int64_t n = s.n;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = s.ia[i] - 1; k < s.ia[i + 1] - 1; ++k) {
      const int64_t j = s.ja[k] - 1;
      cd v(u(gen), complex ? u(gen) : 0.0);
      if (i == j) v = cd((definite ? 1.5 : (i % 2 ? -1.5 : 1.5)) * (n + 2.0), kind == Kind::Herm ? 0.0 : v.imag());
      s.a[k] = s.dense[i * n + j] = v;
      if (kind == Kind::Sym) s.dense[j * n + i] = v;
      if (kind == Kind::Herm) s.dense[j * n + i] = std::conj(v);
    }
}

// The arrays a caller hands over for s: as stored (one-based, rows
// ascending), each row in descending order with its first entry given
// twice in halves (summed), or zero-based.
enum class Layout { Sorted, UnsortedDuplicates, ZeroBased };
struct Given {
  std::vector<int64_t> ia, ja;
  std::vector<double> a;
};
Given given(const Sparse& s, Layout layout, bool complex) {
  Given g{{}, {}, {}};
  std::vector<cd> v;
  g.ia.push_back(1);
  for (int64_t i = 0; i < s.n; ++i) {
    const int64_t lo = s.ia[i] - 1, hi = s.ia[i + 1] - 1;
    for (int64_t q = lo; q < hi; ++q) {
      const int64_t k = layout == Layout::UnsortedDuplicates ? hi - 1 - (q - lo) : q;
      const bool split = layout == Layout::UnsortedDuplicates && q == lo;
      for (int twice = 0; twice < (split ? 2 : 1); ++twice) {
        g.ja.push_back(s.ja[k]);
        v.push_back(split ? s.a[k] * 0.5 : s.a[k]);
      }
    }
    g.ia.push_back(static_cast<int64_t>(g.ja.size()) + 1);
  }
  if (layout == Layout::ZeroBased) {
    for (auto& x : g.ia) --x;
    for (auto& x : g.ja) --x;
  }
  g.a = pack<double>(v, complex);
  return g;
}

// Phase 22 again with new values on the analysed pattern solves the new
// matrix, for every matrix type and for sorted, unsorted (with
// duplicates) and zero-based arrays; a second matrix number factors its
// own values beside it; a phase 22 on another pattern is refused and
// leaves the factorisation as it was; a phase 11 on a new pattern, with
// no values, replaces the analysis. Against the dense matrices each time. The real
// symmetric matrix with a zero diagonal factors by the pivoting LU
// first, then by L D L^T once its new values allow.
TEST(DirectSolver, RefactorisationOnTheAnalysedPattern) {
  struct Case {
    TypeCase t;
    bool zero_diag;
  };
  std::vector<Case> cases;
  for (const TypeCase& t : kTypes) cases.push_back({t, false});
  cases.push_back({{-2, Kind::Sym, false, false}, true});
  for (const Case& c : cases)
    for (Layout layout : {Layout::Sorted, Layout::UnsortedDuplicates, Layout::ZeroBased}) {
      const TypeCase& t = c.t;
      SCOPED_TRACE(testing::Message() << "mtype " << t.mtype << (c.zero_diag ? " zero diagonal" : "") << " layout "
                                      << static_cast<int>(layout));
      const int64_t n = 36, nrhs = 2;
      void* pt[64] = {};
      int64_t iparm[64], maxfct = 2, error = 0, idum = 0, zero = 0;
      pardisoinit(pt, &t.mtype, iparm);
      iparm[34] = layout == Layout::ZeroBased;
      // values false: no values handed over (the analysis needs none).
      auto call = [&](int64_t phase, int64_t mnum, const Sparse& s, Given& g, const std::vector<cd>* b = nullptr,
                      std::vector<cd>* x = nullptr, bool values = true) {
        std::vector<double> bb = b ? pack<double>(*b, t.complex) : std::vector<double>(),
                            xx(bb.size());
        pardiso(pt, &maxfct, &mnum, &t.mtype, &phase, &s.n, values ? g.a.data() : nullptr, g.ia.data(), g.ja.data(),
                &idum, &nrhs, iparm, &zero, b ? bb.data() : nullptr, b ? xx.data() : nullptr, &error);
        if (x) *x = unpack(xx, t.complex);
      };
      // The residual of the matrix number's solution against s.
      auto solved = [&](int64_t mnum, const Sparse& s, Given& g) {
        const std::vector<cd> b = rhs(s.n, nrhs, t.complex, 5u + static_cast<unsigned>(mnum));
        std::vector<cd> x;
        call(33, mnum, s, g, &b, &x);
        EXPECT_EQ(error, 0);
        return error == 0 ? residual(s, x, b, nrhs) : 1.0;
      };
      // Phases 11 (with or without the values) and 22 of matrix number
      // 1, then its residual.
      auto analysed_and_solved = [&](const Sparse& s, Given& g, bool values) {
        call(11, 1, s, g, nullptr, nullptr, values);
        if (error == 0) call(22, 1, s, g);
        EXPECT_EQ(error, 0);
        return error == 0 ? solved(1, s, g) : 1.0;
      };
      Sparse s1 = c.zero_diag ? zero_diagonal(n, 3) : make(n, t.kind, t.complex, t.definite, 3);
      Given g1 = given(s1, layout, t.complex);
      EXPECT_LT(analysed_and_solved(s1, g1, true), 1e-10);
      // new values on the same pattern, in arrays of their own
      Sparse s2 = s1;
      revalue(s2, t.kind, t.complex, t.definite || c.zero_diag, 4);
      Given g2 = given(s2, layout, t.complex);
      for (int again = 0; again < 2; ++again) {
        call(22, 1, s2, g2);
        ASSERT_EQ(error, 0);
        EXPECT_LT(solved(1, s2, g2), 1e-10);
      }
      call(22, 2, s1, g1);  // the first values as matrix number 2
      ASSERT_EQ(error, 0);
      EXPECT_LT(solved(2, s1, g1), 1e-10);
      EXPECT_LT(solved(1, s2, g2), 1e-10);
      // another pattern of the same order is not the one analysed
      Sparse other = make(n, t.kind, t.complex, t.definite, 8);
      Given go = given(other, layout, t.complex);
      call(22, 1, other, go);
      EXPECT_EQ(error, -1);
      EXPECT_LT(solved(1, s2, g2), 1e-10);
      // a new analysis of another order and pattern, given no values
      Sparse s3 = make(n + 5, t.kind, t.complex, t.definite, 9);
      Given g3 = given(s3, layout, t.complex);
      EXPECT_LT(analysed_and_solved(s3, g3, false), 1e-10);
      call(33, 2, s3, g3);  // matrix number 2 went with the old analysis
      EXPECT_EQ(error, -1);
      call(-1, 1, s3, g3);
      EXPECT_EQ(pt[0], nullptr);
    }
}

// Zero-based indices, the solution written over the right-hand side, and
// the fill-reducing order handed back.
// The separate forward, diagonal and backward solves one after the other
// give the solution; the inertia and the diagonal entry of the symmetric
// and Hermitian factorisations, against the dense matrix; an unsymmetric
// matrix gives its diagonals. Inertia -1: not known (a zero-diagonal
// matrix, whose pivots leave the diagonal); 0: not defined (complex
// symmetric), iparm left as it was.
TEST(DirectSolver, SeparateSolvePartsInertiaAndDiagonal) {
  struct Case {
    int64_t mtype;
    Kind kind;
    bool complex, definite;
    bool zero_diag;  // the zero_diagonal fixture
    int inertia;     // 1: the diagonal's signs (diagonally dominant), -1 unknown, 0 not defined
    bool ldl;        // the pivots are D of L D L^T: their product is det(A)
    bool unscaled;   // no scaling asked (iparm(11) = iparm(13) = 0): the LU's pivots multiply to +-det(A)
  } cases[] = {{2, Kind::Sym, false, true, false, 1, true, false},     {-2, Kind::Sym, false, false, false, 1, true, false},
               {4, Kind::Herm, true, true, false, 1, true, false},     {11, Kind::Unsym, false, false, false, 0, false, false},
               {11, Kind::Unsym, false, false, false, 0, false, true}, {13, Kind::Unsym, true, false, false, 0, false, true},
               {-4, Kind::Herm, true, false, false, 1, false, true},   {6, Kind::Sym, true, false, false, 0, false, false},
               {-2, Kind::Sym, false, false, true, -1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mtype " << c.mtype << (c.zero_diag ? " zero diagonal" : "")
                                    << (c.unscaled ? " unscaled" : ""));
    const int64_t n = c.zero_diag ? 40 : 41, nrhs = 2;
    Sparse s = c.zero_diag ? zero_diagonal(n, 5) : make(n, c.kind, c.complex, c.definite, 5);
    std::vector<double> a = pack<double>(s.a, c.complex);
    const int w = c.complex ? 2 : 1;
    void* pt[64] = {};
    int64_t iparm[64], maxfct = 1, mnum = 1, error = 0, idum = 0, zero = 0, phase = 12, one = 1;
    pardisoinit(pt, &c.mtype, iparm);
    if (c.unscaled) {
      iparm[10] = iparm[12] = 0;
      iparm[55] = 1;  // the diagonal and pivots kept for pardiso_getdiag
    }
    pardiso(pt, &maxfct, &mnum, &c.mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &idum, &nrhs, iparm,
            &zero, nullptr, nullptr, &error);
    ASSERT_EQ(error, 0);
    if (c.inertia == 1) {
      EXPECT_EQ(iparm[21], c.definite ? n : n - n / 2);  // diagonally dominant: the diagonal's signs
      EXPECT_EQ(iparm[22], c.definite ? 0 : n / 2);
    } else if (c.inertia == -1) {
      EXPECT_EQ(iparm[21], -1);
      EXPECT_EQ(iparm[22], -1);
    }
    const std::vector<cd> b = rhs(n, nrhs, c.complex, 3);
    // A x = b, A^H x = b (iparm(12) 1) and A^T x = b (2)
    for (int64_t t : {0, 1, 2}) {
      iparm[0] = 1;
      iparm[11] = t;
      std::vector<double> v = pack<double>(b, c.complex), out(v.size());
      const int64_t parts[] = {331, 332, 333};
      for (int64_t p : parts) {
        pardiso(pt, &maxfct, &mnum, &c.mtype, &p, &n, a.data(), s.ia.data(), s.ja.data(), &idum, &nrhs, iparm, &zero,
                v.data(), out.data(), &error);
        ASSERT_EQ(error, 0) << p;
        std::swap(v, out);
      }
      const int op = t == 2 ? 1 : t == 1 ? (c.complex ? 2 : 1) : 0;
      EXPECT_LT(residual(s, unpack(v, c.complex), b, nrhs, op), c.ldl ? 1e-12 : 1e-10) << t;
    }
    iparm[11] = 0;
    // the diagonals: da the matrix's, df the pivots; for L D L^T their
    // product is the determinant
    std::vector<double> df(w * n), da(w * n);
    EXPECT_EQ(pardiso_getdiag(pt, df.data(), da.data(), &mnum, &error), 0);
    EXPECT_EQ(error, 0);
    for (int64_t i = 0; i < n; ++i) EXPECT_EQ(da[w * i], s.dense[i * n + i].real());
    if (c.ldl) {
      double lg = 0, sign = 1;
      for (int64_t i = 0; i < n; ++i) {
        const double d = df[w * i];
        lg += std::log10(std::fabs(d));
        sign *= d < 0 ? -1 : 1;
      }
      const auto [want, phase] = dense_det(s);
      EXPECT_NEAR(lg, want, 1e-9);
      EXPECT_EQ(sign, phase.real() < 0 ? -1 : 1);
    }
    if (c.unscaled) {  // the pivots of A as given, not of its scaled rows: |prod df| = |det A|
      double lg = 0;
      for (int64_t i = 0; i < n; ++i) lg += std::log10(std::hypot(df[w * i], c.complex ? df[w * i + 1] : 0.0));
      EXPECT_NEAR(lg, dense_det(s).first, 1e-9);
    }
    std::vector<cd> zdf(n);
    std::vector<double> ddf(n);
    if (c.complex)
      EXPECT_EQ(pardiso_getdiag_d(pt, ddf.data(), ddf.data(), &mnum, &error), -1);  // a complex matrix
    else
      EXPECT_EQ(pardiso_getdiag_z(pt, zdf.data(), zdf.data(), &mnum, &error), -1);  // a real matrix
    int64_t two = 2;
    EXPECT_EQ(pardiso_getdiag(pt, df.data(), da.data(), &two, &error), -1);  // no such matrix
    phase = -1;
    pardiso(pt, &maxfct, &mnum, &c.mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &idum, &one, iparm, &zero,
            nullptr, nullptr, &error);
  }
}

// With the message level 1 a failed phase prints one line saying why,
// with the caller's indices; a successful one names its engine.
TEST(DirectSolver, MessagesSayWhy) {
  int64_t ia[] = {1, 3, 4}, ja[] = {1, 2, 2}, bad_col[] = {1, 5, 2}, down[] = {1, 3, 2}, lower[] = {1, 2, 1};
  double a[] = {4, 1, 3}, b[] = {1, 1}, x[2];
  struct Case {
    const char* what;
    int64_t mtype, phase;
    int64_t *ia, *ja;
    const char* says;
  } cases[] = {
      {"column outside", 11, 13, ia, bad_col, "row 1: column index ja(2) = 5 is outside 1..2"},
      {"pointers going down", 11, 13, down, ja, "row 2: ia(3) = 2 is below ia(2) = 3"},
      {"below the diagonal", 2, 13, ia, lower, "row 2: column 1 lies below the diagonal"},
      {"unknown phase", 11, 44, ia, ja, "phase 44 is not a phase of the solver"},
      {"no factorisation", 11, 33, ia, ja, "no analysis"},
      {"solved", 2, 13, ia, ja, "CHOLMOD supernodal Cholesky"},
      {"forward part of a complex symmetric matrix", 6, 331, ia, ja, "phase 331, n 2, UMFPACK multifrontal LU"},
  };
  // the complex symmetric one's values
  double az[] = {4, 1, 1, 0, 3, -1}, bz[] = {1, 0, 1, 0}, xz[4];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    void* pt[64] = {};
    int64_t iparm[64], one = 1, msglvl = 1, error = 0, idum = 0, n = 2, phase = c.phase;
    const bool cplx = c.mtype == 6;
    double *va = cplx ? az : a, *vb = cplx ? bz : b, *vx = cplx ? xz : x;
    pardisoinit(pt, &c.mtype, iparm);
    if (c.phase == 331) {  // factored first
      int64_t p12 = 12, quiet = 0;
      pardiso(pt, &one, &one, &c.mtype, &p12, &n, va, c.ia, c.ja, &idum, &one, iparm, &quiet, vb, vx, &error);
      ASSERT_EQ(error, 0);
    }
    testing::internal::CaptureStdout();
    pardiso(pt, &one, &one, &c.mtype, &phase, &n, va, c.ia, c.ja, &idum, &one, iparm, &msglvl, vb, vx, &error);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    phase = -1;
    pardiso(pt, &one, &one, &c.mtype, &phase, &n, va, c.ia, c.ja, &idum, &one, iparm, &one, vb, vx, &error);
  }
}

// The LU types' forward, diagonal and backward solves, also transposed
// (iparm(12) 2) and conjugate transposed (1), with several right-hand
// sides: the three in turn give phase 33's solution and a small residual
// against the dense matrix. The row scaling is applied at its step, so
// rows of very different sizes show a wrong order. The single precision
// entry goes the same way. The complex symmetric and Hermitian
// indefinite types, and a real symmetric one that needs pivoting (a zero
// diagonal), factor by LU too; their rows and columns are scaled alike,
// which keeps them symmetric.
TEST(DirectSolver, SeparateSolvePartsOfLU) {
  struct Case {
    int64_t mtype;
    bool complex;
    int64_t iparm12;
    int single;  // 1: the single precision entry
  } cases[] = {{11, false, 0, 0}, {11, false, 2, 0}, {1, false, 0, 0},  {13, true, 0, 0},  {13, true, 2, 0},
               {13, true, 1, 0},  {3, true, 1, 0},   {11, false, 0, 1}, {13, true, 1, 1},  {6, true, 0, 0},
               {6, true, 1, 0},   {6, true, 2, 0},   {-4, true, 0, 0},  {-4, true, 1, 0},  {-4, true, 2, 0},
               {-2, false, 0, 0}, {-2, false, 2, 0}, {6, true, 2, 1},   {-4, true, 1, 1},  {-2, false, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mtype " << c.mtype << " iparm(12) " << c.iparm12 << " single " << c.single);
    const bool sym = c.mtype == 6 || c.mtype == -4 || c.mtype == -2;
    const int64_t n = c.mtype == -2 ? 36 : 37, nrhs = 3;
    Sparse s = make(n, Kind::Unsym, c.complex, false, 11);
    if (c.mtype == 1 || c.mtype == 3) {  // structurally symmetric, stored as a full pattern
      s = make(n, Kind::Sym, c.complex, false, 11);
      for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < i; ++j) s.dense[i * n + j] *= 0.5;
      store(s, false);
    }
    if (c.mtype == 6) s = make(n, Kind::Sym, true, false, 11);
    if (c.mtype == -4) s = make(n, Kind::Herm, true, false, 11);
    if (c.mtype == -2) s = zero_diagonal(n, 11);
    // rows scaled apart, by up to 10^6 (and the columns alike when symmetric)
    for (int64_t i = 0; i < n; ++i) {
      const double f = std::pow(10.0, (i % 7) - 3);
      for (int64_t j = 0; j < n; ++j) {
        s.dense[i * n + j] *= sym ? std::sqrt(f) : f;
        if (sym) s.dense[j * n + i] *= std::sqrt(f);
      }
    }
    for (int64_t i = 0, k = 0; i < n; ++i)
      for (; k < s.ia[i + 1] - 1; ++k) s.a[k] = s.dense[i * n + s.ja[k] - 1];
    void* pt[64] = {};
    int64_t iparm[64], maxfct = 1, mnum = 1, error = 0, idum = 0, zero = 0, phase = 12, one = 1;
    pardisoinit(pt, &c.mtype, iparm);
    iparm[0] = 1;
    iparm[11] = c.iparm12;
    iparm[27] = c.single;
    std::vector<double> a = pack<double>(s.a, c.complex);
    std::vector<float> af = pack<float>(s.a, c.complex);
    void* va = c.single ? static_cast<void*>(af.data()) : static_cast<void*>(a.data());
    pardiso(pt, &maxfct, &mnum, &c.mtype, &phase, &n, va, s.ia.data(), s.ja.data(), &idum, &nrhs, iparm, &zero,
            nullptr, nullptr, &error);
    ASSERT_EQ(error, 0);
    const std::vector<cd> b = rhs(n, nrhs, c.complex, 9);
    auto run = [&](int64_t p, std::vector<cd>& v) {
      std::vector<double> vd = pack<double>(v, c.complex), od(vd.size());
      std::vector<float> vf = pack<float>(v, c.complex), of(vf.size());
      void* in = c.single ? static_cast<void*>(vf.data()) : static_cast<void*>(vd.data());
      void* out = c.single ? static_cast<void*>(of.data()) : static_cast<void*>(od.data());
      pardiso(pt, &maxfct, &mnum, &c.mtype, &p, &n, va, s.ia.data(), s.ja.data(), &idum, &nrhs, iparm, &zero, in,
              out, &error);
      v = c.single ? unpack(of, c.complex) : unpack(od, c.complex);
    };
    std::vector<cd> whole = b, parts = b;
    run(33, whole);
    ASSERT_EQ(error, 0);
    for (int64_t p : {331, 332, 333}) {
      run(p, parts);
      ASSERT_EQ(error, 0) << p;
    }
    const int op = c.iparm12 == 2 ? 1 : c.iparm12 == 1 ? (c.complex ? 2 : 1) : 0;
    // no refinement in the parts: the scaled rows' rounding, far below
    // what a step out of order gives (of order one)
    const double tol = c.single ? 1e-4 : 1e-12;
    EXPECT_LT(residual(s, parts, b, nrhs, op), c.single ? 5e-3 : 1e-10);
    double diff = 0, size = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
      diff = std::max(diff, std::abs(parts[i] - whole[i]));
      size = std::max(size, std::abs(whole[i]));
    }
    EXPECT_LT(diff, tol * size);
    phase = -1;
    pardiso(pt, &maxfct, &mnum, &c.mtype, &phase, &n, va, s.ia.data(), s.ja.data(), &idum, &one, iparm, &zero,
            nullptr, nullptr, &error);
  }
}

TEST(DirectSolver, ZeroBasedInPlaceAndOrder) {
  const int64_t n = 30, mtype = 11;
  Sparse s = make(n, Kind::Unsym, false, false, 5);
  std::vector<int64_t> ia0(s.ia), ja0(s.ja);
  for (auto& v : ia0) --v;
  for (auto& v : ja0) --v;
  std::vector<double> a = pack<double>(s.a, false);
  std::vector<cd> b = rhs(n, 1, false, 1);
  std::vector<double> bb = pack<double>(b, false), xx(n);
  void* pt[64] = {};
  int64_t iparm[64] = {}, one = 1, zero = 0, error = 0, phase = 13;
  std::vector<int64_t> perm(n, -7);
  pardisoinit(pt, &mtype, iparm);
  iparm[34] = 1;
  iparm[5] = 1;
  iparm[4] = 2;
  pardiso_d(pt, &one, &one, &mtype, &phase, &n, a.data(), ia0.data(), ja0.data(), perm.data(), &one, iparm, &zero,
            bb.data(), xx.data(), &error);
  ASSERT_EQ(error, 0);
  EXPECT_LT(residual(s, unpack(bb, false), b, 1), 1e-10);
  std::vector<int64_t> sorted(perm);
  std::sort(sorted.begin(), sorted.end());
  for (int64_t i = 0; i < n; ++i) EXPECT_EQ(sorted[i], i);  // a permutation, zero-based
  phase = -1;
  pardiso_d(pt, &one, &one, &mtype, &phase, &n, a.data(), ia0.data(), ja0.data(), perm.data(), &one, iparm, &zero,
            bb.data(), xx.data(), &error);
}

// Calls that cannot succeed: the error value, never a success.
TEST(DirectSolver, ErrorValues) {
  const int64_t n = 3;
  int64_t ia[] = {1, 2, 3, 4}, ja[] = {1, 2, 3}, bad_ja[] = {1, 5, 3}, lower_ja[] = {1, 1, 3};
  double a[] = {1, 2, 3}, b[3] = {1, 1, 1}, x[3];
  struct Case {
    const char* what;
    int64_t mtype, phase;
    const int64_t* ja;
    int64_t want;
  } cases[] = {
      {"unknown matrix type", 5, 13, ja, -1},
      {"solve before any factorisation", 11, 33, ja, -1},
      {"column out of range", 11, 13, bad_ja, -1},
      {"symmetric type with an entry below the diagonal", -2, 13, lower_ja, -1},
      {"unknown phase", 11, 44, ja, -1},
  };
  for (const Case& c : cases) {
    void* pt[64] = {};
    int64_t iparm[64] = {}, one = 1, zero = 0, error = 0, idum = 0;
    pardisoinit(pt, &c.mtype, iparm);
    pardiso(pt, &one, &one, &c.mtype, &c.phase, &n, a, ia, c.ja, &idum, &one, iparm, &zero, b, x, &error);
    EXPECT_EQ(error, c.want) << c.what;
    int64_t release = -1;
    pardiso(pt, &one, &one, &c.mtype, &release, &n, a, ia, c.ja, &idum, &one, iparm, &zero, b, x, &error);
  }
  // A singular matrix: the zero-pivot error.
  double sing[] = {1, 0, 3};
  void* pt[64] = {};
  int64_t iparm[64] = {}, one = 1, zero = 0, error = 0, idum = 0, mtype = 11, phase = 13;
  pardisoinit(pt, &mtype, iparm);
  pardiso(pt, &one, &one, &mtype, &phase, &n, sing, ia, ja, &idum, &one, iparm, &zero, b, x, &error);
  EXPECT_EQ(error, -4);
  phase = -1;
  pardiso(pt, &one, &one, &mtype, &phase, &n, sing, ia, ja, &idum, &one, iparm, &zero, b, x, &error);
  // Forms this core does not compute.
  phase = 13;
  pardiso_d_2d(pt, &one, &one, &mtype, &phase, &n, a, ia, ja, &idum, &one, iparm, &zero, b, x, &error);
  EXPECT_EQ(error, -5);
}

// DSS option values, by the header's names.
constexpr int64_t kSym = RVN_DSS_SYMMETRIC, kSymStruct = RVN_DSS_SYMMETRIC_STRUCTURE, kNonSym = RVN_DSS_NON_SYMMETRIC,
                  kSymComplex = RVN_DSS_SYMMETRIC_COMPLEX, kNonSymComplex = RVN_DSS_NON_SYMMETRIC_COMPLEX,
                  kAutoOrder = RVN_DSS_AUTO_ORDER, kIndefinite = RVN_DSS_INDEFINITE,
                  kPositiveDefinite = RVN_DSS_POSITIVE_DEFINITE, kHermitianPD = RVN_DSS_HERMITIAN_POSITIVE_DEFINITE,
                  kHermitianIndefinite = RVN_DSS_HERMITIAN_INDEFINITE, kTransposeSolve = RVN_DSS_TRANSPOSE_SOLVE;
// The values the header names are the ones the solvers were written to
// (their published numbers).
static_assert(RVN_DSS_SYMMETRIC == 536870976 && RVN_DSS_NON_SYMMETRIC_COMPLEX == 536871296 &&
              RVN_DSS_AUTO_ORDER == 268435520 && RVN_DSS_GET_ORDER == 268435712 &&
              RVN_DSS_HERMITIAN_INDEFINITE == 134217984 && RVN_DSS_CONJUGATE_SOLVE == 524288);
static_assert(RVN_TR_SUCCESS == 1501 && RVN_TR_INVALID_OPTION == 1502 && RVN_TR_OUT_OF_MEMORY == 1503);
static_assert(RVN_PARDISO_NOT_ENOUGH_MEMORY == -2 && RVN_PARDISO_INTERRUPTED == -13 &&
              RVN_PARDISO_PHASE_BACKWARD == 333 && RVN_PARDISO_COMPLEX_UNSYMMETRIC == 13);

TEST(Dss, EveryStructureRealAndComplex) {
  struct Case {
    int64_t structure, factor;
    Kind kind;
    bool complex, definite;
    int64_t solve_opt;
    int op;
    bool zero_diag;  // the zero_diagonal fixture: pivots off the diagonal, no inertia known
  } cases[] = {
      {kSym, kPositiveDefinite, Kind::Sym, false, true, 0, 0, false},
      {kSym, kIndefinite, Kind::Sym, false, false, 0, 0, false},
      {kSym, kIndefinite, Kind::Sym, false, false, 0, 0, true},
      {kSymStruct, 0, Kind::Unsym, false, false, 0, 0, false},
      {kNonSym, 0, Kind::Unsym, false, false, kTransposeSolve, 1, false},
      {kSymComplex, kIndefinite, Kind::Sym, true, false, 0, 0, false},
      {kSymComplex, kHermitianPD, Kind::Herm, true, true, 0, 0, false},
      {kSymComplex, kHermitianIndefinite, Kind::Herm, true, false, 0, 0, false},
      {kNonSymComplex, 0, Kind::Unsym, true, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.structure + c.factor << (c.zero_diag ? " zero diagonal" : ""));
    const int64_t n = c.zero_diag ? 24 : 25, nrhs = 2;
    Sparse s = c.zero_diag ? zero_diagonal(n, 11) : make(n, c.kind, c.complex, c.definite, 11);
    std::vector<double> a = pack<double>(s.a, c.complex);
    void* h = nullptr;
    int64_t zero = 0, nnz = static_cast<int64_t>(s.ja.size());
    ASSERT_EQ(dss_create(&h, &zero), 0);
    ASSERT_EQ(dss_define_structure(&h, &c.structure, s.ia.data(), &n, &n, s.ja.data(), &nnz), 0);
    ASSERT_EQ(dss_reorder(&h, &kAutoOrder, nullptr), 0);
    int64_t fopt = c.factor;
    ASSERT_EQ(c.complex ? dss_factor_complex(&h, &fopt, a.data()) : dss_factor_real(&h, &fopt, a.data()), 0);
    std::vector<cd> b = rhs(n, nrhs, c.complex, 2);
    std::vector<double> bb = pack<double>(b, c.complex), xx(bb.size());
    int64_t sopt = c.solve_opt;
    ASSERT_EQ(c.complex ? dss_solve_complex(&h, &sopt, bb.data(), &nrhs, xx.data())
                        : DSS_SOLVE_REAL(&h, &sopt, bb.data(), &nrhs, xx.data()),
              0);
    EXPECT_LT(residual(s, unpack(xx, c.complex), b, nrhs, c.op), 1e-10);
    double stats[3] = {-1, -1, -1};
    EXPECT_EQ(dss_statistics(&h, &zero, "ReorderTime,FactorTime,SolveTime", stats), 0);
    for (double v : stats) EXPECT_GE(v, 0);
    // the determinant from the factorisation, of every kind
    ASSERT_EQ(dss_statistics(&h, &zero, "Determinant", stats), 0);
    expect_det(stats[0], cd(stats[1], c.complex ? stats[2] : 0.0), s);
    // the inertia of the real symmetric and Hermitian ones; a complex
    // symmetric matrix has none, and pivots off the diagonal leave it
    // unknown: a failure
    const bool defined = c.kind == Kind::Herm || (c.kind == Kind::Sym && !c.complex);
    if (!defined || c.zero_diag) {
      EXPECT_EQ(dss_statistics(&h, &zero, "Inertia", stats), -3);
    } else {
      ASSERT_EQ(dss_statistics(&h, &zero, "Inertia", stats), 0);
      // diagonally dominant: the signs of the diagonal
      EXPECT_EQ(stats[0], c.definite ? n : n - n / 2);
      EXPECT_EQ(stats[1], c.definite ? 0 : n / 2);
      EXPECT_EQ(stats[2], 0);
    }
    EXPECT_EQ(dss_statistics(&h, &zero, "Nonsense", stats), -19);
    EXPECT_EQ(dss_delete(&h, &zero), 0);
    EXPECT_EQ(h, nullptr);
  }
}

TEST(Dss, StructureAndStateErrors) {
  int64_t ia[] = {1, 2, 4}, ja[] = {1, 1, 2}, bad_ia[] = {1, 3, 2}, n = 2, three = 3, two = 2, zero = 0;
  void* h = nullptr;
  ASSERT_EQ(dss_create(&h, &zero), 0);
  double v[3] = {1, 2, 3}, x[2], b[2] = {1, 1};
  int64_t one = 1;
  EXPECT_EQ(dss_factor_real(&h, &zero, v), -9);  // no structure yet
  EXPECT_EQ(dss_define_structure(&h, &kNonSym, ia, &n, &three, ja, &three), -8);
  EXPECT_EQ(dss_define_structure(&h, &kNonSym, bad_ia, &n, &n, ja, &three), -4);
  EXPECT_EQ(dss_define_structure(&h, &kNonSym, ia, &n, &n, ja, &two), -7);
  EXPECT_EQ(dss_define_structure(&h, &kSym, ia, &n, &n, ja, &three), -5);  // below the diagonal
  EXPECT_EQ(dss_solve_real(&h, &zero, b, &one, x), -9);
  EXPECT_EQ(dss_delete(&h, &zero), 0);
}

// CG in reverse communication on a 2-D Laplacian, plain and with the ILU0
// factors as preconditioner, against the known solution.
void laplacian(int64_t m, std::vector<int64_t>& ia, std::vector<int64_t>& ja, std::vector<double>& a) {
  ia.assign(1, 1);
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j) {
      auto put = [&](int64_t r, int64_t c, double v) {
        if (r >= 0 && r < m && c >= 0 && c < m) {
          ja.push_back(r * m + c + 1);
          a.push_back(v);
        }
      };
      put(i - 1, j, -1);
      put(i, j - 1, -1);
      put(i, j, 4);
      put(i, j + 1, -1);
      put(i + 1, j, -1);
      ia.push_back(static_cast<int64_t>(ja.size()) + 1);
    }
}
void csr_mv(const std::vector<int64_t>& ia, const std::vector<int64_t>& ja, const std::vector<double>& a,
            const double* x, double* y) {
  for (size_t i = 0; i + 1 < ia.size(); ++i) {
    double s = 0;
    for (int64_t k = ia[i] - 1; k < ia[i + 1] - 1; ++k) s += a[k] * x[ja[k] - 1];
    y[i] = s;
  }
}
// Solves L U z = r with the ILU0 factors.
void ilu_solve(const std::vector<int64_t>& ia, const std::vector<int64_t>& ja, const std::vector<double>& f,
               const double* r, double* z) {
  const int64_t n = static_cast<int64_t>(ia.size()) - 1;
  for (int64_t i = 0; i < n; ++i) {
    double s = r[i];
    for (int64_t k = ia[i] - 1; k < ia[i + 1] - 1 && ja[k] - 1 < i; ++k) s -= f[k] * z[ja[k] - 1];
    z[i] = s;
  }
  for (int64_t i = n - 1; i >= 0; --i) {
    double s = z[i], d = 0;
    for (int64_t k = ia[i] - 1; k < ia[i + 1] - 1; ++k) {
      if (ja[k] - 1 > i) s -= f[k] * z[ja[k] - 1];
      if (ja[k] - 1 == i) d = f[k];
    }
    z[i] = s / d;
  }
}

double max_diff(const std::vector<double>& x, const std::vector<double>& y) {
  double d = 0;
  for (size_t i = 0; i < x.size(); ++i) d = std::max(d, std::fabs(x[i] - y[i]));
  return d;
}

TEST(Iterative, ConjugateGradientsWithAndWithoutIlu0) {
  const int64_t m = 12, n = m * m;
  std::vector<int64_t> ia, ja;
  std::vector<double> a;
  laplacian(m, ia, ja, a);
  std::vector<double> want(n), b(n);
  for (int64_t i = 0; i < n; ++i) want[i] = std::sin(0.3 * i);
  csr_mv(ia, ja, a, want.data(), b.data());
  std::vector<double> ilu(a.size());
  int64_t ipar_ilu[128] = {}, ierr = 1;
  double dpar_ilu[128] = {};
  dcsrilu0(&n, a.data(), ia.data(), ja.data(), ilu.data(), ipar_ilu, dpar_ilu, &ierr);
  ASSERT_EQ(ierr, 0);
  for (int precondition = 0; precondition < 2; ++precondition) {
    SCOPED_TRACE(precondition);
    std::vector<double> x(n, 0.0), tmp(4 * n);
    int64_t ipar[128], rci = -99, iters = 0;
    double dpar[128];
    dcg_init(&n, x.data(), b.data(), &rci, ipar, dpar, tmp.data());
    ASSERT_EQ(rci, 0);
    ipar[4] = 500;
    ipar[8] = 1;  // the solver tests the residual
    ipar[9] = 0;
    ipar[10] = precondition;
    dpar[0] = 1e-20;
    DCG_CHECK(&n, x.data(), b.data(), &rci, ipar, dpar, tmp.data());
    ASSERT_EQ(rci, 0);
    int requests = 0;
    for (;;) {
      dcg_(&n, x.data(), b.data(), &rci, ipar, dpar, tmp.data());
      ++requests;
      ASSERT_LT(requests, 5000);
      if (rci == 1) csr_mv(ia, ja, a, tmp.data(), tmp.data() + n);
      else if (rci == 3) ilu_solve(ia, ja, ilu, tmp.data() + 2 * n, tmp.data() + 3 * n);
      else break;
    }
    ASSERT_EQ(rci, 0);
    dcg_get(&n, x.data(), b.data(), &rci, ipar, dpar, tmp.data(), &iters);
    EXPECT_GT(iters, 0);
    EXPECT_LT(max_diff(x, want), 1e-8);
  }
}

// The ILU0 factors of a tridiagonal matrix are its exact LU factors; a
// missing diagonal and unsorted columns are refused.
TEST(Iterative, Ilu0FactorsAndErrors) {
  const int64_t n = 6;
  std::vector<int64_t> ia{1}, ja;
  std::vector<double> a;
  for (int64_t i = 0; i < n; ++i) {
    if (i > 0) { ja.push_back(i); a.push_back(-1.0 - 0.1 * i); }
    ja.push_back(i + 1); a.push_back(3.0 + i);
    if (i + 1 < n) { ja.push_back(i + 2); a.push_back(-0.5); }
    ia.push_back(static_cast<int64_t>(ja.size()) + 1);
  }
  std::vector<double> f(a.size());
  int64_t ipar[128] = {}, ierr = 1;
  double dpar[128] = {};
  dcsrilu0(&n, a.data(), ia.data(), ja.data(), f.data(), ipar, dpar, &ierr);
  ASSERT_EQ(ierr, 0);
  // Multiply L U back and compare with A on its structure.
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = ia[i] - 1; k < ia[i + 1] - 1; ++k) {
      int64_t j = ja[k] - 1;
      double s = 0;
      for (int64_t p = 0; p <= std::min(i, j); ++p) {
        double l = p == i ? 1.0 : 0.0, u = 0.0;
        for (int64_t q = ia[i] - 1; q < ia[i + 1] - 1; ++q)
          if (ja[q] - 1 == p && p < i) l = f[q];
        for (int64_t q = ia[p] - 1; q < ia[p + 1] - 1; ++q)
          if (ja[q] - 1 == j && j >= p) u = f[q];
        s += l * u;
      }
      EXPECT_NEAR(s, a[k], 1e-12) << i << "," << j;
    }
  int64_t ja_nodiag[] = {2, 1}, ia2[] = {1, 2, 3}, two = 2, ja_unsorted[] = {2, 1, 2};
  int64_t ia3[] = {1, 3, 4};
  double v[3] = {1, 1, 1}, out[3];
  dcsrilu0(&two, v, ia2, ja_nodiag, out, ipar, dpar, &ierr);
  EXPECT_EQ(ierr, -101);
  dcsrilu0(&two, v, ia3, ja_unsorted, out, ipar, dpar, &ierr);
  EXPECT_EQ(ierr, -106);
}

// FGMRES with restarts on an unsymmetric convection-diffusion matrix,
// plain and preconditioned by the threshold ILU, driven to convergence;
// CG on several right-hand sides.
TEST(Iterative, FgmresWithAndWithoutIlut) {
  const int64_t m = 10, n = m * m;
  std::vector<int64_t> ia, ja;
  std::vector<double> a;
  laplacian(m, ia, ja, a);
  for (size_t i = 0; i + 1 < ia.size(); ++i)
    for (int64_t k = ia[i] - 1; k < ia[i + 1] - 1; ++k)
      if (ja[k] - 1 == static_cast<int64_t>(i) + 1) a[k] += 0.7;  // convection
  std::vector<double> want(n), b(n);
  for (int64_t i = 0; i < n; ++i) want[i] = std::cos(0.2 * i);
  csr_mv(ia, ja, a, want.data(), b.data());
  const int64_t maxfil = 3;
  double tol = 1e-4;
  std::vector<double> f((2 * maxfil + 1) * n);
  std::vector<int64_t> fi(n + 1), fj((2 * maxfil + 1) * n);
  int64_t ipar_ilu[128] = {}, ierr = 1;
  double dpar_ilu[128] = {};
  dcsrilut(&n, a.data(), ia.data(), ja.data(), f.data(), fi.data(), fj.data(), &tol, &maxfil, ipar_ilu, dpar_ilu, &ierr);
  ASSERT_EQ(ierr, 0);
  for (int precondition = 0; precondition < 2; ++precondition) {
    SCOPED_TRACE(precondition);
    std::vector<double> x(n, 0.0);
    int64_t ipar[128], rci = -99, iters = 0;
    double dpar[128];
    dfgmres_init(&n, x.data(), b.data(), &rci, ipar, dpar, nullptr);
    ASSERT_EQ(rci, 0);
    ipar[14] = 20;  // restart length
    ipar[4] = 2000;
    ipar[8] = 1;
    ipar[9] = 0;
    ipar[10] = precondition;
    dpar[0] = 1e-12;
    const int64_t mr = ipar[14];
    std::vector<double> tmp((2 * mr + 1) * n + mr * (mr + 9) / 2 + 1);
    dfgmres_check(&n, x.data(), b.data(), &rci, ipar, dpar, tmp.data());
    ASSERT_EQ(rci, 0);
    int requests = 0;
    for (;;) {
      DFGMRES(&n, x.data(), b.data(), &rci, ipar, dpar, tmp.data());
      ASSERT_LT(++requests, 20000);
      if (rci == 1) csr_mv(ia, ja, a, &tmp[ipar[21] - 1], &tmp[ipar[22] - 1]);
      else if (rci == 3) ilu_solve(fi, fj, f, &tmp[ipar[21] - 1], &tmp[ipar[22] - 1]);
      else break;
    }
    ASSERT_EQ(rci, 0);
    ipar[12] = 0;
    dfgmres_get_(&n, x.data(), b.data(), &rci, ipar, dpar, tmp.data(), &iters);
    EXPECT_GT(iters, 0);
    EXPECT_LT(max_diff(x, want), 1e-8);
  }
}

TEST(Iterative, ConjugateGradientsSeveralRightHandSides) {
  const int64_t m = 8, n = m * m, nrhs = 3, method = 1;
  std::vector<int64_t> ia, ja;
  std::vector<double> a;
  laplacian(m, ia, ja, a);
  std::vector<double> want(n * nrhs), b(n * nrhs), x(n * nrhs, 0.0), tmp(n * (3 + nrhs));
  for (int64_t i = 0; i < n * nrhs; ++i) want[i] = std::sin(0.1 * i + 1);
  for (int64_t k = 0; k < nrhs; ++k) csr_mv(ia, ja, a, &want[k * n], &b[k * n]);
  std::vector<int64_t> ipar(128 + 2 * nrhs);
  std::vector<double> dpar(128 + 2 * nrhs);
  int64_t rci = -99, iters[nrhs] = {};
  dcgmrhs_init(&n, x.data(), &nrhs, b.data(), &method, &rci, ipar.data(), dpar.data(), tmp.data());
  ASSERT_EQ(rci, 0);
  ipar[4] = 500;
  ipar[8] = 1;
  ipar[9] = 0;
  dpar[0] = 1e-24;
  for (int guard = 0;; ++guard) {
    ASSERT_LT(guard, 10000);
    dcgmrhs(&n, x.data(), &nrhs, b.data(), &rci, ipar.data(), dpar.data(), tmp.data());
    if (rci == 1) csr_mv(ia, ja, a, tmp.data(), tmp.data() + n);
    else break;
  }
  ASSERT_EQ(rci, 0);
  dcgmrhs_get(&n, x.data(), &nrhs, b.data(), &rci, ipar.data(), dpar.data(), tmp.data(), iters);
  for (int64_t k = 0; k < nrhs; ++k) EXPECT_GT(iters[k], 0);
  for (int64_t i = 0; i < n * nrhs; ++i) EXPECT_NEAR(x[i], want[i], 1e-8) << i;
}

// Trust-region least squares: an exponential model fitted to exact data
// (the residual vanishes), in both precisions through the reverse
// communication loop with Jacobians from the Jacobian entries; with bounds
// that hold the answer off the unconstrained minimum.
void model(const int64_t* m, const int64_t* n, double* x, double* f) {
  for (int64_t i = 0; i < *m; ++i) {
    double t = 0.25 * i;
    f[i] = x[0] * std::exp(x[1] * t) - 2.0 * std::exp(-0.5 * t);
  }
}
void model_f(const int64_t* m, const int64_t* n, float* x, float* f) {
  for (int64_t i = 0; i < *m; ++i) {
    float t = 0.25f * i;
    f[i] = x[0] * std::exp(x[1] * t) - 2.0f * std::exp(-0.5f * t);
  }
}
void shifted(const int64_t* m, const int64_t* n, double* x, double* f, void* data) {
  const double* c = static_cast<const double*>(data);
  for (int64_t i = 0; i < *m; ++i) f[i] = x[i % *n] - c[i % *n];
}

TEST(TrustRegion, ExactFitDoubleAndSingle) {
  const int64_t n = 2, m = 8, iter1 = 200, iter2 = 100;
  {
    double x[2] = {1.0, 0.0}, eps[6] = {1e-12, 1e-12, 1e-12, 1e-12, 1e-12, 1e-12}, rs = 1.0;
    std::vector<double> fvec(m), fjac(m * n);
    void* h = nullptr;
    ASSERT_EQ(dtrnlsp_init(&h, &n, &m, x, eps, &iter1, &iter2, &rs), RVN_TR_SUCCESS);
    int64_t info[6] = {-1, -1, -1, -1, -1, -1};
    ASSERT_EQ(dtrnlsp_check(&h, &n, &m, fjac.data(), fvec.data(), eps, info), RVN_TR_SUCCESS);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(info[k], 0);
    int64_t rci = 0;
    double jeps = 1e-6;
    for (int guard = 0;; ++guard) {
      ASSERT_LT(guard, 10000);
      ASSERT_EQ(DTRNLSP_SOLVE(&h, fvec.data(), fjac.data(), &rci), RVN_TR_SUCCESS);
      if (rci == 1) model(&m, &n, x, fvec.data());
      else if (rci == 2) ASSERT_EQ(djacobi(reinterpret_cast<void*>(&model), &n, &m, fjac.data(), x, &jeps), RVN_TR_SUCCESS);
      else if (rci < 0) break;
    }
    int64_t iter = 0, st = 0;
    double r1 = 0, r2 = 1;
    dtrnlsp_get(&h, &iter, &st, &r1, &r2);
    EXPECT_GT(iter, 0);
    EXPECT_GE(st, 2);
    EXPECT_LT(r2, 1e-6);
    EXPECT_GT(r1, r2);
    EXPECT_NEAR(x[0], 2.0, 1e-6);
    EXPECT_NEAR(x[1], -0.5, 1e-6);
    EXPECT_EQ(dtrnlsp_delete(&h), RVN_TR_SUCCESS);
    EXPECT_EQ(h, nullptr);
  }
  {
    float x[2] = {1.0f, 0.0f}, eps[6] = {1e-6f, 1e-6f, 1e-6f, 1e-6f, 1e-6f, 1e-6f}, rs = 1.0f, jeps = 1e-3f;
    std::vector<float> fvec(m), fjac(m * n), f1(m), f2(m);
    void *h = nullptr, *jh = nullptr;
    ASSERT_EQ(strnlsp_init(&h, &n, &m, x, eps, &iter1, &iter2, &rs), RVN_TR_SUCCESS);
    int64_t rci = 0;
    for (int guard = 0;; ++guard) {
      ASSERT_LT(guard, 10000);
      strnlsp_solve(&h, fvec.data(), fjac.data(), &rci);
      if (rci == 1) model_f(&m, &n, x, fvec.data());
      else if (rci == 2) {
        // The Jacobian in reverse communication too.
        ASSERT_EQ(sjacobi_init(&jh, &n, &m, x, fjac.data(), &jeps), RVN_TR_SUCCESS);
        int64_t jr = 0;
        do {
          sjacobi_solve(&jh, f1.data(), f2.data(), &jr);
          if (jr == 1) model_f(&m, &n, x, f1.data());
          if (jr == 2) model_f(&m, &n, x, f2.data());
        } while (jr != 0);
        sjacobi_delete(&jh);
      } else if (rci < 0) break;
    }
    EXPECT_NEAR(x[0], 2.0f, 1e-3);
    EXPECT_NEAR(x[1], -0.5f, 1e-3);
    strnlsp_delete(&h);
  }
}

TEST(TrustRegion, BoundsHoldTheAnswer) {
  const int64_t n = 3, m = 6, iter1 = 200, iter2 = 100;
  double c[3] = {5.0, -3.0, 0.5}, lw[3] = {-1, -1, -1}, up[3] = {1, 1, 1};
  double x[3] = {0, 0, 0}, eps[6] = {1e-10, 1e-10, 1e-10, 1e-10, 1e-10, 1e-10}, rs = 10.0, jeps = 1e-7;
  std::vector<double> fvec(m), fjac(m * n);
  void* h = nullptr;
  ASSERT_EQ(dtrnlspbc_init(&h, &n, &m, x, lw, up, eps, &iter1, &iter2, &rs), RVN_TR_SUCCESS);
  int64_t info[6];
  ASSERT_EQ(dtrnlspbc_check(&h, &n, &m, fjac.data(), fvec.data(), lw, up, eps, info), RVN_TR_SUCCESS);
  for (int64_t v : info) EXPECT_EQ(v, 0);
  int64_t rci = 0;
  for (int guard = 0;; ++guard) {
    ASSERT_LT(guard, 10000);
    dtrnlspbc_solve(&h, fvec.data(), fjac.data(), &rci);
    if (rci == 1) shifted(&m, &n, x, fvec.data(), c);
    else if (rci == 2) djacobix(reinterpret_cast<void*>(&shifted), &n, &m, fjac.data(), x, &jeps, c);
    else if (rci < 0) break;
  }
  EXPECT_NEAR(x[0], 1.0, 1e-8);
  EXPECT_NEAR(x[1], -1.0, 1e-8);
  EXPECT_NEAR(x[2], 0.5, 1e-6);
  dtrnlspbc_delete(&h);
  // Refused set-ups: a bad precision, crossed bounds.
  double bad_eps[6] = {0, 1e-10, 1e-10, 1e-10, 1e-10, 1e-10}, crossed[3] = {2, 2, 2};
  EXPECT_EQ(dtrnlsp_init(&h, &n, &m, x, bad_eps, &iter1, &iter2, &rs), RVN_TR_INVALID_OPTION);
  EXPECT_EQ(dtrnlspbc_init(&h, &n, &m, x, crossed, up, eps, &iter1, &iter2, &rs), RVN_TR_INVALID_OPTION);
}

// Two Rosenbrock valleys tied by a fifth residual, started where both
// bounds of the second valley are active and its first step runs into
// them: the bounded minimum keeps x2 = 0.9 and x3 = 0.5 (their projected
// gradients point out of the box), and minimises (1 - x0)^2 +
// 0.25 (x0 - 0.4)^2 on x1 = x0^2, so x0 = 2.2 / 2.5 = 0.88 and
// |F|^2 = 0.12^2 + 3.1^2 + 0.1^2 + 0.24^2 = 9.692.
void valleys(const int64_t*, const int64_t*, double* x, double* f) {
  f[0] = 10 * (x[1] - x[0] * x[0]);
  f[1] = 1 - x[0];
  f[2] = 10 * (x[3] - x[2] * x[2]);
  f[3] = 1 - x[2];
  f[4] = 0.5 * (x[0] + x[2] - 1.3);
}

TEST(TrustRegion, StepsThatMeetABoundGoOn) {
  const int64_t n = 4, m = 5, iter1 = 1000, iter2 = 100;
  // The first valley's bounds: near enough (1.5, 3) that its first step
  // runs into one, or out of the way (10).
  for (double wide : {1.5, 3.0, 10.0}) {
    SCOPED_TRACE(wide);
    double lw[4] = {-wide, -wide, 0.9, 0}, up[4] = {wide, wide, 2, 0.5};
    double x[4] = {-1.2, 1, 0.9, 0.5}, eps[6] = {1e-10, 1e-10, 1e-10, 1e-10, 1e-10, 1e-10}, rs = 0, jeps = 1e-8;
    std::vector<double> fvec(m), fjac(m * n);
    void* h = nullptr;
    ASSERT_EQ(dtrnlspbc_init(&h, &n, &m, x, lw, up, eps, &iter1, &iter2, &rs), RVN_TR_SUCCESS);
    int64_t rci = 0;
    for (int guard = 0;; ++guard) {
      ASSERT_LT(guard, 100000);
      dtrnlspbc_solve(&h, fvec.data(), fjac.data(), &rci);
      if (rci == 1) valleys(&m, &n, x, fvec.data());
      else if (rci == 2) djacobi(reinterpret_cast<void*>(&valleys), &n, &m, fjac.data(), x, &jeps);
      else if (rci < 0) break;
    }
    int64_t iter = 0, st = 0;
    double r1 = 0, r2 = 0;
    dtrnlspbc_get(&h, &iter, &st, &r1, &r2);
    EXPECT_GT(iter, 0);
    EXPECT_NEAR(r2, std::sqrt(9.692), 1e-7) << "stop " << st;
    EXPECT_NEAR(x[0], 0.88, 1e-6);
    EXPECT_NEAR(x[1], 0.7744, 1e-6);
    EXPECT_EQ(x[2], 0.9);
    EXPECT_EQ(x[3], 0.5);
    dtrnlspbc_delete(&h);
  }
}

// Eigensolvers on the 1-D Laplacian (eigenvalues 2 - 2 cos(k pi/(n+1))),
// and its Hermitian twin with -i off the diagonal (the same eigenvalues):
// the full, band and sparse drivers, standard and generalized (B = 2 I
// halves them), both precisions, and the reverse-communication driver
// with the test answering its requests.
std::vector<double> laplacian_eigs_in(int64_t n, double lo, double hi, double scale = 1) {
  std::vector<double> v;
  for (int64_t k = 1; k <= n; ++k) {
    double l = (2 - 2 * std::cos(k * M_PI / (n + 1))) * scale;
    if (l >= lo && l <= hi) v.push_back(l);
  }
  return v;
}

TEST(Eigensolver, RealDriversFullBandSparse) {
  const int64_t n = 40, m0 = 16;
  const double emin = 0.5, emax = 1.5;
  std::vector<double> full(n * n, 0.0), band_u(2 * n, 0.0), bfull(n * n, 0.0), bband(n, 2.0);
  std::vector<int64_t> ia{1}, ja;
  std::vector<double> a;
  for (int64_t i = 0; i < n; ++i) {
    full[i * n + i] = 2;
    bfull[i * n + i] = 2;
    if (i + 1 < n) full[(i + 1) * n + i] = full[i * n + i + 1] = -1;
    band_u[i * 2 + 1] = 2;          // the diagonal, row kla of the band
    if (i > 0) band_u[i * 2] = -1;  // the super-diagonal
    ja.push_back(i + 1);
    a.push_back(2);
    if (i + 1 < n) { ja.push_back(i + 2); a.push_back(-1); }
    ia.push_back(static_cast<int64_t>(ja.size()) + 1);
  }
  std::vector<int64_t> bia{1}, bja;
  for (int64_t i = 0; i < n; ++i) { bja.push_back(i + 1); bia.push_back(i + 2); }
  std::vector<double> want = laplacian_eigs_in(n, emin, emax), want_gv = laplacian_eigs_in(n, emin, emax, 0.5);
  int64_t fpm[128];
  feastinit(fpm);
  const int64_t one = 1, lda = n, ldb = n, two = 2;
  for (int driver = 0; driver < 6; ++driver) {
    SCOPED_TRACE(driver);
    std::vector<double> e(m0), x(n * m0), res(m0);
    double eps = -1;
    int64_t loop = -1, m = -1, info = -99;
    const bool gv = driver % 2 == 1;
    switch (driver) {
      case 0: dfeast_syev("U", &n, full.data(), &lda, fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(), &info); break;
      case 1: dfeast_sygv("F", &n, full.data(), &lda, bfull.data(), &ldb, fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(), &info); break;
      case 2: DFEAST_SBEV("U", &n, &one, band_u.data(), &two, fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(), &info); break;
      case 3: { int64_t zero = 0; dfeast_sbgv("U", &n, &one, band_u.data(), &two, &zero, bband.data(), &one, fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(), &info); break; }
      case 4: dfeast_scsrev_("U", &n, a.data(), ia.data(), ja.data(), fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(), &info); break;
      case 5: {
        std::vector<double> bv(n, 2.0);
        dfeast_scsrgv("U", &n, a.data(), ia.data(), ja.data(), bv.data(), bia.data(), bja.data(), fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(), &info);
        break;
      }
    }
    const std::vector<double>& w = gv ? want_gv : want;
    ASSERT_EQ(info, 0);
    ASSERT_EQ(m, static_cast<int64_t>(w.size()));
    std::vector<double> got(e.begin(), e.begin() + m);
    std::sort(got.begin(), got.end());
    for (int64_t k = 0; k < m; ++k) EXPECT_NEAR(got[k], w[k], 1e-9);
    for (int64_t k = 0; k < m; ++k) EXPECT_LT(res[k], 1e-8);
    // The vectors: A x = lambda B x.
    for (int64_t k = 0; k < m; ++k) {
      double worst = 0;
      for (int64_t i = 0; i < n; ++i) {
        double ax = 2 * x[k * n + i] - (i > 0 ? x[k * n + i - 1] : 0) - (i + 1 < n ? x[k * n + i + 1] : 0);
        worst = std::max(worst, std::fabs(ax - e[k] * (gv ? 2 : 1) * x[k * n + i]));
      }
      EXPECT_LT(worst, 1e-7) << k;
    }
  }
  // Single precision, full storage.
  std::vector<float> ff(full.begin(), full.end()), e(m0), x(n * m0), res(m0);
  float eps, lo = 0.5f, hi = 1.5f;
  int64_t loop, m, info;
  sfeast_syev("L", &n, ff.data(), &lda, fpm, &eps, &loop, &lo, &hi, &m0, e.data(), x.data(), &m, res.data(), &info);
  ASSERT_EQ(info, 0);
  ASSERT_EQ(m, static_cast<int64_t>(want.size()));
  std::sort(e.begin(), e.begin() + m);
  for (int64_t k = 0; k < m; ++k) EXPECT_NEAR(e[k], want[k], 1e-4);
}

// An anisotropic Laplacian on a 5 x 6 grid, L5 (x) I + 50 I (x) L6 with
// Lk the order-k second difference: its eigenvalues are (2 - 2 cos(i pi /
// 6)) + 50 (2 - 2 cos(j pi / 7)), spread from 0.27 to 194, nine of them in
// [5, 41]. The sparse driver, from the upper triangle and from the whole
// matrix, is as accurate as the dense one.
TEST(Eigensolver, SparseDriverAsAccurateAsTheDenseOne) {
  const int64_t nx = 5, ny = 6, n = nx * ny, m0 = 16, lda = n;
  const double emin = 5, emax = 41;
  std::vector<double> full(n * n, 0.0), want;
  for (int64_t j = 0; j < ny; ++j)
    for (int64_t i = 0; i < nx; ++i) {
      const int64_t p = j * nx + i;
      full[p * n + p] = 2 + 100;
      if (i + 1 < nx) full[p * n + p + 1] = full[(p + 1) * n + p] = -1;
      if (j + 1 < ny) full[p * n + p + nx] = full[(p + nx) * n + p] = -50;
    }
  for (int64_t i = 1; i <= nx; ++i)
    for (int64_t j = 1; j <= ny; ++j) {
      const double l = (2 - 2 * std::cos(i * M_PI / (nx + 1))) + 50 * (2 - 2 * std::cos(j * M_PI / (ny + 1)));
      if (l > emin && l < emax) want.push_back(l);
    }
  std::sort(want.begin(), want.end());
  ASSERT_EQ(want.size(), 9u);
  int64_t fpm[128];
  feastinit(fpm);
  for (const char* uplo : {"U", "F", "dense"}) {
    SCOPED_TRACE(uplo);
    std::vector<int64_t> ia{1}, ja;
    std::vector<double> a;
    for (int64_t r = 0; r < n; ++r) {
      for (int64_t c = *uplo == 'U' ? r : 0; c < n; ++c)
        if (full[r * n + c] != 0) {
          ja.push_back(c + 1);
          a.push_back(full[r * n + c]);
        }
      ia.push_back(static_cast<int64_t>(ja.size()) + 1);
    }
    std::vector<double> e(m0), x(n * m0), res(m0);
    double eps = -1;
    int64_t loop = -1, m = -1, info = -99;
    if (*uplo == 'd')
      dfeast_syev("U", &n, full.data(), &lda, fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(), &info);
    else
      dfeast_scsrev(uplo, &n, a.data(), ia.data(), ja.data(), fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(), &info);
    ASSERT_EQ(info, 0);
    ASSERT_EQ(m, 9);
    EXPECT_LT(eps, 1e-14);
    std::vector<double> got(e.begin(), e.begin() + m);
    std::sort(got.begin(), got.end());
    for (int64_t k = 0; k < m; ++k) EXPECT_NEAR(got[k], want[k], 1e-12 * want[k]);
    for (int64_t k = 0; k < m; ++k) {
      double num = 0, den = 0;
      for (int64_t r = 0; r < n; ++r) {
        double ax = 0;
        for (int64_t c = 0; c < n; ++c) ax += full[r * n + c] * x[k * n + c];
        num += (ax - e[k] * x[k * n + r]) * (ax - e[k] * x[k * n + r]);
        den += x[k * n + r] * x[k * n + r];
      }
      EXPECT_LT(std::sqrt(num / den) / e[k], 1e-14) << k;
    }
  }
}

TEST(Eigensolver, HermitianDriversAndReverseCommunication) {
  const int64_t n = 30, m0 = 14, lda = n;
  const double emin = 0.3, emax = 1.7;
  std::vector<RVN_Complex16> full(n * n, {0, 0});
  std::vector<int64_t> ia{1}, ja;
  std::vector<RVN_Complex16> a;
  for (int64_t i = 0; i < n; ++i) {
    full[i * n + i] = {2, 0};
    if (i + 1 < n) {
      full[(i + 1) * n + i] = {0, -1};  // A(i, i+1) = -i
      full[i * n + i + 1] = {0, 1};
    }
    ja.push_back(i + 1);
    a.push_back({2, 0});
    if (i + 1 < n) { ja.push_back(i + 2); a.push_back({0, -1}); }
    ia.push_back(static_cast<int64_t>(ja.size()) + 1);
  }
  std::vector<double> want = laplacian_eigs_in(n, emin, emax);
  int64_t fpm[128];
  feastinit(fpm);
  for (int driver = 0; driver < 2; ++driver) {
    SCOPED_TRACE(driver);
    std::vector<double> e(m0), res(m0);
    std::vector<RVN_Complex16> x(n * m0);
    double eps;
    int64_t loop, m, info;
    if (driver == 0) zfeast_heev("F", &n, full.data(), &lda, fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(), &info);
    else ZFEAST_HCSREV("U", &n, a.data(), ia.data(), ja.data(), fpm, &eps, &loop, &emin, &emax, &m0, e.data(), x.data(), &m, res.data(), &info);
    ASSERT_EQ(info, 0);
    ASSERT_EQ(m, static_cast<int64_t>(want.size()));
    std::sort(e.begin(), e.begin() + m);
    for (int64_t k = 0; k < m; ++k) EXPECT_NEAR(e[k], want[k], 1e-9);
  }
  // The reverse-communication driver, its requests answered here with
  // dense complex Gaussian elimination.
  std::vector<cd> A(n * n);
  for (int64_t k = 0; k < n * n; ++k) A[k] = cd(full[k].real, full[k].imag);
  std::vector<RVN_Complex16> work(n * m0), workc(n * m0), aq(m0 * m0), sq(m0 * m0), q(n * m0);
  std::vector<double> lambda(m0), res(m0);
  RVN_Complex16 ze{0, 0};
  std::vector<cd> lu;
  std::vector<int64_t> piv(n);
  double eps;
  int64_t ijob = -1, loop, m, info;
  for (int guard = 0;; ++guard) {
    ASSERT_LT(guard, 100000);
    zfeast_hrci(&ijob, &n, &ze, work.data(), workc.data(), aq.data(), sq.data(), fpm, &eps, &loop, &emin, &emax, &m0,
                lambda.data(), q.data(), &m, res.data(), &info);
    if (ijob == 0) break;
    if (ijob == 10) {  // LU of ze I - A with partial pivoting
      lu.assign(n * n, 0.0);
      for (int64_t k = 0; k < n * n; ++k) lu[k] = -A[k];
      for (int64_t i = 0; i < n; ++i) lu[i * n + i] += cd(ze.real, ze.imag);
      for (int64_t c = 0; c < n; ++c) {
        int64_t p = c;
        for (int64_t r = c; r < n; ++r) if (std::abs(lu[c * n + r]) > std::abs(lu[c * n + p])) p = r;
        piv[c] = p;
        for (int64_t k = 0; k < n; ++k) std::swap(lu[k * n + c], lu[k * n + p]);
        for (int64_t r = c + 1; r < n; ++r) {
          lu[c * n + r] /= lu[c * n + c];
          for (int64_t k = c + 1; k < n; ++k) lu[k * n + r] -= lu[c * n + r] * lu[k * n + c];
        }
      }
    } else if (ijob == 11) {
      for (int64_t j = 0; j < m0; ++j) {
        std::vector<cd> y(n);
        for (int64_t i = 0; i < n; ++i) y[i] = cd(workc[j * n + i].real, workc[j * n + i].imag);
        for (int64_t c = 0; c < n; ++c) std::swap(y[c], y[piv[c]]);
        for (int64_t r = 0; r < n; ++r) for (int64_t c = 0; c < r; ++c) y[r] -= lu[c * n + r] * y[c];
        for (int64_t r = n - 1; r >= 0; --r) {
          for (int64_t c = r + 1; c < n; ++c) y[r] -= lu[c * n + r] * y[c];
          y[r] /= lu[r * n + r];
        }
        for (int64_t i = 0; i < n; ++i) workc[j * n + i] = {y[i].real(), y[i].imag()};
      }
    } else if (ijob == 30 || ijob == 40) {
      for (int64_t j = fpm[23] - 1; j < fpm[23] - 1 + fpm[24]; ++j)
        for (int64_t i = 0; i < n; ++i) {
          cd s = 0;
          for (int64_t k = 0; k < n; ++k)
            s += (ijob == 30 ? A[k * n + i] : cd(i == k ? 1 : 0)) * cd(q[j * n + k].real, q[j * n + k].imag);
          work[j * n + i] = {s.real(), s.imag()};
        }
    } else {
      FAIL() << "request " << ijob;
    }
  }
  ASSERT_EQ(info, 0);
  ASSERT_EQ(m, static_cast<int64_t>(want.size()));
  EXPECT_GT(loop, 0);
  std::sort(lambda.begin(), lambda.begin() + m);
  for (int64_t k = 0; k < m; ++k) EXPECT_NEAR(lambda[k], want[k], 1e-9);
}

TEST(Eigensolver, InfoValues) {
  const int64_t n = 4, lda = 4;
  double a[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4};
  int64_t fpm[128];
  feastinit(fpm);
  struct Case {
    const char* what;
    double emin, emax;
    int64_t m0, want;
  } cases[] = {
      {"an empty interval", 2, 1, 2, 200},
      {"a subspace larger than the matrix", 0, 5, 5, 201},
      {"a subspace too small", 0, 5, 2, 3},
      {"no eigenvalue inside", 10, 11, 2, 1},
      {"all found", 1.5, 3.5, 3, 0},
  };
  for (const Case& c : cases) {
    double e[8], x[32], res[8], eps;
    int64_t loop, m = -1, info = -99;
    dfeast_syev("U", &n, a, &lda, fpm, &eps, &loop, &c.emin, &c.emax, &c.m0, e, x, &m, res, &info);
    EXPECT_EQ(info, c.want) << c.what;
  }
  double b[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double e[8], x[32], res[8], eps, lo = 0, hi = 5;
  int64_t loop, m, info, m0 = 4, ldb = 4;
  dfeast_sygv("U", &n, a, &lda, b, &ldb, fpm, &eps, &loop, &lo, &hi, &m0, e, x, &m, res, &info);
  EXPECT_EQ(info, -4);  // B not positive definite
}

// A pivot routine set through the public setter survives the adapter
// that every direct-solver call installs, and the chain's end calls it.
int g_pivot_calls = 0;
extern "C" int my_pivot(const double* aii, double* bii, const double* eps) {
  ++g_pivot_calls;
  *bii = 42.0;
  return 7;
}
TEST(DirectSolver, PivotRoutineKeptApartFromTheAdapter) {
  rvn_set_pardiso_pivot(&my_pivot);
  void* pt[64] = {};
  int64_t mtype = 11, iparm[64] = {};
  pardisoinit(pt, &mtype, iparm);
  int64_t ia[] = {1, 2}, ja[] = {1}, n = 1, one = 1, zero = 0, phase = 13, error = 0;
  double a[] = {2}, b[] = {4}, x[1];
  pardiso(pt, &one, &one, &mtype, &phase, &n, a, ia, ja, &zero, &one, iparm, &zero, b, x, &error);
  ASSERT_EQ(error, 0);
  EXPECT_DOUBLE_EQ(x[0], 2.0);
  double aii = 1e-30, bii = 0, eps = 1e-8;
  EXPECT_EQ(cdecl_pardiso_pivot(&aii, &bii, &eps), 7);
  EXPECT_EQ(g_pivot_calls, 1);
  EXPECT_EQ(bii, 42.0);
  rvn_set_pardiso_pivot(nullptr);
  EXPECT_EQ(cdecl_pardiso_pivot(&aii, &bii, &eps), 0);  // the default again
  EXPECT_EQ(bii, eps);
  phase = -1;
  pardiso(pt, &one, &one, &mtype, &phase, &n, a, ia, ja, &zero, &one, iparm, &zero, b, x, &error);
}

// A factored handle kept in a directory, released, taken back and used
// to solve; the file removed; a missing one is an error.
TEST(DirectSolver, HandleStoreRestoreDelete) {
  char dir[] = "/tmp/rvn_solvers_handleXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const int64_t n = 20, mtype = 13;
  Sparse s = make(n, Kind::Unsym, true, false, 3);
  std::vector<double> a = pack<double>(s.a, true);
  void* pt[64] = {};
  int64_t iparm[64], one = 1, zero = 0, error = 0, phase = 12;
  pardisoinit(pt, &mtype, iparm);
  pardiso(pt, &one, &one, &mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &zero, &one, iparm, &zero, nullptr,
          nullptr, &error);
  ASSERT_EQ(error, 0);
  pardiso_handle_store(pt, dir, &error);
  ASSERT_EQ(error, 0);
  phase = -1;
  pardiso(pt, &one, &one, &mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &zero, &one, iparm, &zero, nullptr,
          nullptr, &error);
  ASSERT_EQ(pt[0], nullptr);
  PARDISO_HANDLE_RESTORE_64_(pt, dir, &error);
  ASSERT_EQ(error, 0);
  ASSERT_NE(pt[0], nullptr);
  std::vector<cd> b = rhs(n, 1, true, 8);
  std::vector<double> bb = pack<double>(b, true), xx(bb.size());
  phase = 33;
  pardiso(pt, &one, &one, &mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &zero, &one, iparm, &zero, bb.data(),
          xx.data(), &error);
  ASSERT_EQ(error, 0);
  EXPECT_LT(residual(s, unpack(xx, true), b, 1), 1e-10);
  phase = -1;
  pardiso(pt, &one, &one, &mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &zero, &one, iparm, &zero, nullptr,
          nullptr, &error);
  pardiso_handle_delete(dir, &error);
  EXPECT_EQ(error, 0);
  pardiso_handle_delete(dir, &error);
  EXPECT_EQ(error, -10);
  pardiso_handle_restore(pt, dir, &error);
  EXPECT_EQ(error, -10);
  rmdir(dir);
}

// Entries this core does not compute answer their error value.
TEST(DirectSolver, NotComputedAnswersTheErrorValue) {
  void* pt[64] = {};
  int64_t error = 0, one = 1, iparm[64] = {}, ia[2] = {1, 2}, ja[1] = {1};
  double v[2] = {0, 0}, w[2] = {0, 0};
  pardiso_export(pt, v, ia, ja, &one, iparm, &error);
  EXPECT_EQ(error, -5);
  error = 0;
  EXPECT_EQ(pardiso_getdiag_d(pt, v, w, &one, &error), -1);  // nothing factored
  EXPECT_EQ(error, -1);
  error = 0;
  int64_t mtype = 11, phase = 13;
  int32_t comm = 0;
  cluster_sparse_solver_d_2d(pt, &one, &one, &mtype, &phase, &one, v, ia, ja, &one, &one, iparm, &one, v, w, &comm,
                             &error);
  EXPECT_EQ(error, -5);
}

// The threads of this process.
int64_t process_threads() {
  int64_t n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

// The positive-definite factorisation's OpenMP regions run on the calling
// thread: no worker thread is started beside the BLAS threads (on one BLAS
// thread, none at all), the caller's own OpenMP limit is as it was, and
// the solution is the system's. Also from a thread other than the first.
TEST(DirectSolver, PositiveDefiniteFactorisationStartsNoOpenMPWorkers) {
  const int32_t threads_were = RVN_Get_Max_Threads();
  RVN_Set_Num_Threads(1);
  std::vector<int64_t> fia, fja, ia{1}, ja;
  std::vector<double> fa, a;
  const int64_t m = 120, n = m * m;
  laplacian(m, fia, fja, fa);
  for (int64_t r = 0; r < n; ++r) {  // the upper triangle
    for (int64_t k = fia[r] - 1; k < fia[r + 1] - 1; ++k)
      if (fja[k] - 1 >= r) {
        ja.push_back(fja[k]);
        a.push_back(fa[k]);
      }
    ia.push_back(static_cast<int64_t>(ja.size()) + 1);
  }
  std::vector<double> want(n), b(n), x(n);
  for (int64_t r = 0; r < n; ++r) want[r] = std::sin(0.01 * static_cast<double>(r));
  csr_mv(fia, fja, fa, want.data(), b.data());
  auto solve = [&] {
    omp_set_max_active_levels(3);
    const int64_t before = process_threads();
    void* pt[64] = {};
    int64_t iparm[64] = {}, mtype = 2, one = 1, zero = 0, error = 0, phase = 13;
    pardisoinit(pt, &mtype, iparm);
    pardiso(pt, &one, &one, &mtype, &phase, &n, a.data(), ia.data(), ja.data(), &zero, &one, iparm, &zero, b.data(),
            x.data(), &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(process_threads(), before);
    EXPECT_EQ(omp_get_max_active_levels(), 3);
    EXPECT_LT(max_diff(x, want), 1e-9);
    phase = -1;
    pardiso(pt, &one, &one, &mtype, &phase, &n, a.data(), ia.data(), ja.data(), &zero, &one, iparm, &zero, b.data(),
            x.data(), &error);
  };
  solve();
  std::thread(solve).join();
  RVN_Set_Num_Threads(threads_were);
}

// The environment strings, the checker and the string conversion.
TEST(Auxiliary, EnvironmentCheckerAndStrings) {
  void* pt[64] = {};
  int64_t option = 1, bad_option = 9;
  EXPECT_EQ(pardiso_setenv(pt, &option, "/tmp/ooc"), 0);
  char got[64] = {};
  EXPECT_EQ(pardiso_getenv(pt, &option, got), 0);
  EXPECT_STREQ(got, "/tmp/ooc");
  EXPECT_EQ(pardiso_setenv_f(pt, &option, "/tmp/f    ", 10), 0);
  char padded[12];
  EXPECT_EQ(pardiso_getenv_f(pt, &option, padded, 12), 0);
  EXPECT_EQ(std::string(padded, 12), "/tmp/f      ");
  EXPECT_EQ(pardiso_getenv(pt, &bad_option, got), -1);

  int64_t ia[] = {1, 3, 4, 6}, ja[] = {1, 3, 2, 2, 3};
  rvn_sparse_checker h;
  sparse_matrix_checker_init(&h);
  h.n = 3;
  h.csr_ia = ia;
  h.csr_ja = ja;
  EXPECT_EQ(sparse_matrix_checker(&h), RVN_CHECKER_SUCCESS);
  h.matrix_structure = RVN_CHECKER_UPPER;
  EXPECT_EQ(sparse_matrix_checker(&h), RVN_CHECKER_NONTRIANGULAR);
  EXPECT_EQ(h.check_result[0], 3);  // the row, as the caller counts
  h.matrix_structure = RVN_CHECKER_GENERAL;
  int64_t unsorted[] = {3, 1, 2, 2, 3}, out_of_range[] = {1, 4, 2, 2, 3}, bad_ia[] = {1, 3, 2, 6};
  h.csr_ja = unsorted;
  EXPECT_EQ(sparse_matrix_checker(&h), RVN_CHECKER_NONORDERED);
  h.csr_ja = out_of_range;
  EXPECT_EQ(sparse_matrix_checker(&h), RVN_CHECKER_OUT_OF_RANGE);
  h.csr_ja = ja;
  h.csr_ia = bad_ia;
  EXPECT_EQ(sparse_matrix_checker(&h), RVN_CHECKER_NON_MONOTONIC);

  // The destination's length is its size: the copy is cut to fit with its
  // terminator, and the byte after it is never written.
  char dest[9];
  dest[8] = 'Z';
  int64_t room = 8;
  rvn_cvt_to_null_terminated_str(dest, &room, "abc   ", 6);
  EXPECT_STREQ(dest, "abc");
  rvn_cvt_to_null_terminated_str(dest, &room, "abcdefghij", 10);
  EXPECT_STREQ(dest, "abcdefg");
  EXPECT_EQ(dest[8], 'Z');
}

// The factorisation reports its progress through the progress chain; a
// routine that asks it to stop ends it with the interruption error.
std::vector<std::string> g_stages;
int g_stop_at = -1;
extern "C" int my_progress(const int64_t* thread, const int64_t* step, const char* stage, int32_t len) {
  g_stages.push_back(std::string(stage, len) + ":" + std::to_string(*step));
  return *step == g_stop_at ? 1 : 0;
}
TEST(DirectSolver, ProgressReportsAndInterruption) {
  rvn_set_progress(&my_progress);
  const int64_t n = 10, mtype = 11;
  Sparse s = make(n, Kind::Unsym, false, false, 4);
  std::vector<double> a = pack<double>(s.a, false), b(n, 1.0), x(n);
  for (int stop : {-1, 0, 100}) {
    SCOPED_TRACE(stop);
    g_stages.clear();
    g_stop_at = stop;
    void* pt[64] = {};
    int64_t iparm[64], one = 1, zero = 0, error = 0, phase = 13;
    pardisoinit(pt, &mtype, iparm);
    pardiso(pt, &one, &one, &mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &zero, &one, iparm, &zero,
            b.data(), x.data(), &error);
    EXPECT_EQ(error, stop < 0 ? 0 : -13);
    std::vector<std::string> want{"Factorization:0"};
    if (stop != 0) want.push_back("Factorization:100");
    EXPECT_EQ(g_stages, want);
    phase = -1;
    pardiso(pt, &one, &one, &mtype, &phase, &n, a.data(), s.ia.data(), s.ja.data(), &zero, &one, iparm, &zero,
            b.data(), x.data(), &error);
  }
  rvn_set_progress(nullptr);
}

}  // namespace
