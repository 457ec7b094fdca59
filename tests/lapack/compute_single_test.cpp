// Results of the tridiagonal extensions and the single-precision routines
// the stand-in computes itself, through the layer, against plain
// references.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

#include "rvn_blas.h"
#include "rvn_lapack.h"
#include "rvn_standin.h"

namespace {
using cf = std::complex<float>;
}  // namespace

namespace {

// A diagonally dominant tridiagonal system of order n: the three diagonals
// and the dense matrix they make.
template <class T>
struct Tridiagonal {
  // dl and du hold n - 1 elements, d holds n, and dense holds n * n in column-major order with no
  // padding.
  std::vector<T> dl, d, du, dense;
};

// A real T takes one draw and a complex T takes two. The order in which the two constructor
// arguments are evaluated is unspecified, so no check may depend on which draw becomes the real
// part.
template <class T>
T entry(std::mt19937& gen) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  if constexpr (std::is_floating_point_v<T>) return static_cast<T>(u(gen));
  else return T(static_cast<typename T::value_type>(u(gen)), static_cast<typename T::value_type>(u(gen)));
}

// dl and du stay empty for n = 0 and n = 1, since the loop condition i + 1 < n fails at once.
template <class T>
Tridiagonal<T> tridiagonal(rvn_int n, unsigned seed) {
  // A fixed seed repeats the same system on each run, but the distribution's algorithm is left to
  // the standard library, so the checks have to hold for whatever values it yields.
  std::mt19937 gen(seed);
  Tridiagonal<T> t;
  for (rvn_int i = 0; i + 1 < n; ++i) t.dl.push_back(entry<T>(gen)), t.du.push_back(entry<T>(gen));
  // Adding 4 gives the dominance that elimination without pivoting relies on: the real part of
  // d[i] is at least 3, while the two off-diagonal neighbours in a row add up to at most 2 for
  // real and about 2.83 for complex elements.
  for (rvn_int i = 0; i < n; ++i) t.d.push_back(entry<T>(gen) + T(4));
  t.dense.assign(static_cast<size_t>(n * n), T(0));
  for (rvn_int i = 0; i < n; ++i) {
    // Element (r, c) sits at r + c * n. For n = 3, dl[0] lands at index 1 (row 1, column 0) and
    // du[0] at index 3 (row 0, column 1).
    t.dense[i + i * n] = t.d[i];
    if (i + 1 < n) t.dense[i + 1 + i * n] = t.dl[i], t.dense[i + (i + 1) * n] = t.du[i];
  }
  return t;
}

// The plain solve: Gaussian elimination with partial pivoting on the dense
// matrix, in double precision.
template <class T>
std::vector<std::complex<double>> dense_solve(std::vector<T> a, std::vector<T> b, rvn_int n, rvn_int nrhs,
                                              rvn_int ldb) {
  using C = std::complex<double>;
  // The arguments are copies, so the caller's matrix and right-hand sides survive. x is packed
  // with leading dimension n, unlike b, which is strided by ldb.
  std::vector<C> m(a.begin(), a.end()), x(static_cast<size_t>(n * nrhs));
  for (rvn_int c = 0; c < nrhs; ++c)
    for (rvn_int r = 0; r < n; ++r) x[r + c * n] = C(b[r + c * ldb]);
  for (rvn_int k = 0; k < n; ++k) {
    // The largest magnitude on or below the diagonal becomes the pivot; on a tie the upper row
    // stays, because the comparison is strict.
    rvn_int p = k;
    for (rvn_int r = k + 1; r < n; ++r)
      if (std::abs(m[r + k * n]) > std::abs(m[p + k * n])) p = r;
    for (rvn_int c = 0; c < n; ++c) std::swap(m[k + c * n], m[p + c * n]);
    // The right-hand sides must follow the row swap, or the equations would no longer match their
    // constants.
    for (rvn_int c = 0; c < nrhs; ++c) std::swap(x[k + c * n], x[p + c * n]);
    for (rvn_int r = k + 1; r < n; ++r) {
      // The factor is saved first because the next loop starts at c = k and overwrites m[r + k *
      // n], the element it comes from.
      const C f = m[r + k * n] / m[k + k * n];
      for (rvn_int c = k; c < n; ++c) m[r + c * n] -= f * m[k + c * n];
      for (rvn_int c = 0; c < nrhs; ++c) x[r + c * n] -= f * x[k + c * n];
    }
  }
  // Back substitution runs from the last row up, so each x[j] with j > r is already solved when
  // row r needs it. The r >= 0 test ends the loop only because rvn_int is signed.
  for (rvn_int c = 0; c < nrhs; ++c)
    for (rvn_int r = n - 1; r >= 0; --r) {
      C s = x[r + c * n];
      for (rvn_int j = r + 1; j < n; ++j) s -= m[r + j * n] * x[j + c * n];
      x[r + c * n] = s / m[r + r * n];
    }
  return x;
}

// Compares the first n rows of each column and skips the padding up to ldb. The tolerance is
// absolute, and a NaN fails too, since it is not less than tol.
template <class T>
void expect_solution(const std::vector<T>& b, const std::vector<std::complex<double>>& x, rvn_int n, rvn_int nrhs,
                     rvn_int ldb, double tol) {
  for (rvn_int c = 0; c < nrhs; ++c)
    for (rvn_int r = 0; r < n; ++r) EXPECT_LT(std::abs(std::complex<double>(b[r + c * ldb]) - x[r + c * n]), tol);
}

template <class T, class Trf, class Trsb>
void dttrfb_then_dttrsb(Trf trf, Trsb trsb, double tol) {
  for (rvn_int n : {1, 2, 7}) {
    SCOPED_TRACE(n);
    // ldb exceeds n by two, so a routine that stepped through b by n instead of ldb would give
    // wrong second and third columns.
    const rvn_int nrhs = 3, ldb = n + 2;
    Tridiagonal<T> t = tridiagonal<T>(n, 5 + static_cast<unsigned>(n));
    std::mt19937 gen(17);
    std::vector<T> b(static_cast<size_t>(ldb * nrhs));
    for (T& v : b) v = entry<T>(gen);
    // The reference has to be taken here: trsb later overwrites b with the solution.
    const auto x = dense_solve(t.dense, b, n, nrhs, ldb);
    // A value the checks do not accept, so a routine that never writes info fails the assertion.
    rvn_int info = -99;
    trf(&n, t.dl.data(), t.d.data(), t.du.data(), &info);
    ASSERT_EQ(info, 0);
    // Takes dl, d and du as trf left them, holding the factors and no longer the matrix.
    trsb("N", &n, &nrhs, t.dl.data(), t.d.data(), t.du.data(), b.data(), &ldb, &info);
    ASSERT_EQ(info, 0);
    expect_solution(b, x, n, nrhs, ldb, tol);
  }
}

template <class T, class Sv>
void dtsvb_solves(Sv sv, double tol) {
  for (rvn_int n : {0, 1, 3, 8}) {
    SCOPED_TRACE(n);
    const rvn_int nrhs = 2, ldb = n;
    Tridiagonal<T> t = tridiagonal<T>(n, 40 + static_cast<unsigned>(n));
    std::mt19937 gen(3);
    // The extra element keeps b non-empty for n = 0, where ldb * nrhs is 0.
    std::vector<T> b(static_cast<size_t>(ldb * nrhs) + 1);
    for (T& v : b) v = entry<T>(gen);
    const auto x = dense_solve(t.dense, b, n, nrhs, ldb);
    rvn_int info = -99;
    sv(&n, &nrhs, t.dl.data(), t.d.data(), t.du.data(), b.data(), &ldb, &info);
    ASSERT_EQ(info, 0);
    expect_solution(b, x, n, nrhs, ldb, tol);
  }
}

}  // namespace

// ?dttrfb leaves the factors that ?dttrsb solves with: LU without pivoting.
TEST(LapackCompute, DttrfbLeavesTheFactorsDttrsbSolvesWith) {
  dttrfb_then_dttrsb<float>(sdttrfb, sdttrsb, 1e-5);
  dttrfb_then_dttrsb<cf>(
      [](const rvn_int* n, cf* dl, cf* d, cf* du, rvn_int* info) {
        cdttrfb(n, reinterpret_cast<RVN_Complex8*>(dl), reinterpret_cast<RVN_Complex8*>(d),
                reinterpret_cast<RVN_Complex8*>(du), info);
      },
      [](const char* tr, const rvn_int* n, const rvn_int* nrhs, const cf* dl, const cf* d, const cf* du, cf* b,
         const rvn_int* ldb, rvn_int* info) {
        cdttrsb(tr, n, nrhs, reinterpret_cast<const RVN_Complex8*>(dl), reinterpret_cast<const RVN_Complex8*>(d),
                reinterpret_cast<const RVN_Complex8*>(du), reinterpret_cast<RVN_Complex8*>(b), ldb, info);
      },
      1e-5);
}

TEST(LapackCompute, DtsvbSolvesATridiagonalSystem) {
  using cd = std::complex<double>;
  dtsvb_solves<float>(sdtsvb, 1e-5);
  dtsvb_solves<double>(ddtsvb, 1e-12);
  dtsvb_solves<cf>(
      [](const rvn_int* n, const rvn_int* nrhs, cf* dl, cf* d, cf* du, cf* b, const rvn_int* ldb, rvn_int* info) {
        cdtsvb(n, nrhs, reinterpret_cast<RVN_Complex8*>(dl), reinterpret_cast<RVN_Complex8*>(d),
               reinterpret_cast<RVN_Complex8*>(du), reinterpret_cast<RVN_Complex8*>(b), ldb, info);
      },
      1e-5);
  dtsvb_solves<cd>(
      [](const rvn_int* n, const rvn_int* nrhs, cd* dl, cd* d, cd* du, cd* b, const rvn_int* ldb, rvn_int* info) {
        zdtsvb(n, nrhs, reinterpret_cast<RVN_Complex16*>(dl), reinterpret_cast<RVN_Complex16*>(d),
               reinterpret_cast<RVN_Complex16*>(du), reinterpret_cast<RVN_Complex16*>(b), ldb, info);
      },
      1e-12);
}

// A zero pivot stops the factorisation without pivoting where it stands.
TEST(LapackCompute, DttrfbReportsTheFirstZeroPivot) {
  // info is the 1-based position of the first zero pivot, or 0 when there is none.
  struct Case {
    std::vector<double> dl, d, du;
    rvn_int info;
  };
  // In the third row the pivots are 1, then 2 - 1 * 1 / 1 = 1, then 1 - 1 * 1 / 1 = 0, hence 3.
  const Case cases[] = {
      {{1, 1}, {0, 2, 2}, {1, 1}, 1},
      {{1, 1}, {1, 1, 2}, {1, 1}, 2},  // d[1] - dl[0] du[0] = 0
      {{1, 1}, {1, 2, 1}, {1, 1}, 3},  // the last pivot
      {{}, {5}, {}, 0},
  };
  for (const Case& c : cases) {
    // The factorisation overwrites its arrays, so it works on a copy and c still has the input for
    // the failure message.
    Case k = c;
    const rvn_int n = static_cast<rvn_int>(k.d.size());
    rvn_int info = -99;
    ddttrfb(&n, k.dl.data(), k.d.data(), k.du.data(), &info);
    EXPECT_EQ(info, c.info) << n << " " << c.d[0];
  }
}

// Routines of no archive that the stand-in computes itself.
TEST(LapackCompute, TheStandInsOwnHelpers) {
  const rvn_int n = 3, ncols = 3;
  // Pivot growth: the smallest ratio of max |A(:, j)| to max |U(1:j, j)|.
  const float a[9] = {1, -4, 2, 3, 0, 1, 0.5f, 0.5f, -6};
  // The 9s lie below the diagonal and must not count as U. Columns 1 and 3 give 4 / 2 and 6 / 3,
  // both 2, so column 2 decides.
  const float af[9] = {2, 9, 9, 8, 1, 9, 1, 1, 3};
  EXPECT_FLOAT_EQ(sla_gerpvgrw(&n, &ncols, a, &n, af, &n), 0.375f);  // column 2: 3 / 8
  // Row scaling and its inverse.
  const float d[3] = {2, 4, 0.5f};
  float x[6] = {1, 1, 1, 3, 3, 3};
  const rvn_int m = 3, two = 2;
  // The scale factors are powers of two, so multiplying and dividing back is exact and the vectors
  // can be compared for equality.
  slascl2(&m, &two, d, x, &m);
  EXPECT_EQ(std::vector<float>(x, x + 6), (std::vector<float>{2, 4, 0.5f, 6, 12, 1.5f}));
  slarscl2(&m, &two, d, x, &m);
  EXPECT_EQ(std::vector<float>(x, x + 6), (std::vector<float>{1, 1, 1, 3, 3, 3}));
  // |A| |x| for symmetric A from its upper triangle, plus beta |y|.
  const float sym[9] = {1, 99, 99, -2, 3, 99, 4, -5, 6};
  const float v[3] = {1, -1, 2}, alpha = 1, beta = 2;
  float y[3] = {-1, 0, 1};
  const rvn_int upper = 121, inc = 1;
  sla_syamv(&upper, &n, &alpha, sym, &n, v, &inc, &beta, y, &inc);
  // Each sum starts with beta |y|. Row 1 is 2 * 1 + 1 * 1 + 2 * 1 + 4 * 2 = 13; a 99 from the
  // lower triangle would show at once.
  const float want[3] = {2 + 1 + 2 + 8, 0 + 2 + 3 + 10, 2 + 4 + 5 + 12};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], want[i], 1e-5);
  // The older name of slarfgp.
  float alpha1 = 3, xs[2] = {4, 0}, tau = 0;
  const rvn_int three = 3;
  // The vector (3, 4, 0) has norm 5 and the result is kept non-negative, so tau = (5 - 3) / 5 =
  // 0.4. slarfg would give -5 and 1.6 instead.
  slarfp(&three, &alpha1, xs, &inc, &tau);
  EXPECT_NEAR(alpha1, 5.0f, 1e-6);
  EXPECT_NEAR(tau, 0.4f, 1e-6);
}

TEST(LapackCompute, MoreRoutinesTheStandInCannotCompute) {
  const rvn_int one = 1;
  EXPECT_EQ(rvn_ao_inquiry("A", "B", &one, &one, &one, &one), RVN_STANDIN_NOT_COMPUTED);
}


// The older name of ssyswapr: the same interchange of a row and column
// pair in the stored triangle.
TEST(LapackCompute, Ssyswapr1IsSsyswapr) {
  const rvn_int n = 4, i1 = 2, i2 = 4;
  for (const char* uplo : {"U", "L"}) {
    float a[16], b[16];
    for (int k = 0; k < 16; ++k) a[k] = b[k] = static_cast<float>(k * 3 % 7) - 2.5f;
    ssyswapr1(uplo, &n, a, &n, &i1, &i2);
    ssyswapr(uplo, &n, b, &n, &i1, &i2);
    // All 16 elements are compared, so the two routines must also agree on the triangle that uplo
    // does not select.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(a[k], b[k]) << uplo << k;
    // The diagonal elements of the pair trade places.
    EXPECT_EQ(a[1 + 1 * 4], static_cast<float>(15 * 3 % 7) - 2.5f) << uplo;
  }
}

// Scaling by zero multiplies, as the LAPACK routines expect of it: Inf and
// NaN become NaN, finite elements signed zeros; any other factor scales.
TEST(LapackCompute, ScalingByZeroMultiplies) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const rvn_int n = 4, inc = 1, two = 2;
  float s[4] = {inf, nan, 1, -2};
  const float szero = 0, stwo = 2;
  sscal(&n, &szero, s, &inc);
  EXPECT_TRUE(std::isnan(s[0]) && std::isnan(s[1]));
  EXPECT_EQ(s[2], 0.0f);
  // -2 * 0 is -0, which compares equal to +0, so only the sign bit can show it.
  EXPECT_TRUE(std::signbit(s[3]));
  double d[4] = {-HUGE_VAL, 3, 4, 5};
  const double dzero = 0;
  dscal(&two, &dzero, d, &two);  // elements 0 and 2 only
  EXPECT_TRUE(std::isnan(d[0]));
  EXPECT_EQ(d[1], 3.0);
  EXPECT_EQ(d[2], 0.0);
  float c[4] = {inf, 1, 2, 3};
  const float czero[2] = {0, 0};
  cscal(&two, reinterpret_cast<const RVN_Complex8*>(czero), reinterpret_cast<RVN_Complex8*>(c), &inc);
  // Both parts become NaN because each part of the complex product includes the term inf * 0.
  EXPECT_TRUE(std::isnan(c[0]) && std::isnan(c[1]));
  EXPECT_EQ(c[2], 0.0f);
  double z[4] = {1, HUGE_VAL, 2, 3};
  const double zzero[2] = {0, 0};
  zscal(&two, reinterpret_cast<const RVN_Complex16*>(zzero), reinterpret_cast<RVN_Complex16*>(z), &inc);
  EXPECT_TRUE(std::isnan(z[0]) && std::isnan(z[1]));
  float cs[4] = {nan, 1, 2, 3};
  csscal(&two, &szero, reinterpret_cast<RVN_Complex8*>(cs), &inc);
  EXPECT_TRUE(std::isnan(cs[0]));
  // A real factor scales the two parts separately, so the NaN in the real part does not spread to
  // the imaginary part as it would with cscal.
  EXPECT_EQ(cs[1], 0.0f);
  double zd[4] = {1, -HUGE_VAL, 2, 3};
  zdscal(&two, &dzero, reinterpret_cast<RVN_Complex16*>(zd), &inc);
  EXPECT_TRUE(std::isnan(zd[1]));
  EXPECT_EQ(zd[2], 0.0);
  // A nonzero factor scales, a non-positive increment leaves x alone.
  float v[2] = {inf, 1.5f};
  sscal(&two, &stwo, v, &inc);
  EXPECT_EQ(v[0], inf);
  EXPECT_EQ(v[1], 3.0f);
  const rvn_int zero_inc = 0;
  sscal(&two, &szero, v, &zero_inc);
  EXPECT_EQ(v[1], 3.0f);
}
