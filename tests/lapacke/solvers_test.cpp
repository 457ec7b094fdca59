// Positive-definite, band and tridiagonal solvers of the C LAPACK
// interface computing for real through the core stand-in, in both
// layouts: each solution is checked by its residual against the dense
// matrix it was built from.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "lapacke.h"

extern "C" void rvn_lapack__dtrttf_(const char*, const char*, const rvn_int*, const double*, const rvn_int*, double*,
                                    rvn_int*);

namespace {

using cd = std::complex<double>;
constexpr int kRow = LAPACK_ROW_MAJOR, kCol = LAPACK_COL_MAJOR;
constexpr rvn_int N = 5, NRHS = 2;

// A dense n x n matrix, element (i, j) at i * n + j.
template <class T> struct dense {
  std::vector<T> v = std::vector<T>(N * N);
  T& operator()(rvn_int i, rvn_int j) { return v[i * N + j]; }
  T operator()(rvn_int i, rvn_int j) const { return v[i * N + j]; }
};

template <class T> T value(double re, double im) {
  if constexpr (std::is_same_v<T, cd>) return cd(re, im);
  else return re;
}

// A positive-definite matrix (Hermitian for complex) with half-bandwidth
// kd: strongly diagonal, complex off-diagonal elements.
template <class T> dense<T> spd(rvn_int kd) {
  dense<T> a;
  for (rvn_int i = 0; i < N; ++i)
    for (rvn_int j = 0; j < N; ++j) {
      if (std::abs(i - j) > kd) continue;
      if (i == j) a(i, j) = value<T>(10 + i, 0);
      else if (i < j) a(i, j) = value<T>(1.0 / (1 + i + j), 0.5 / (1 + j));
      else a(i, j) = value<T>(1.0 / (1 + i + j), -0.5 / (1 + i));
    }
  return a;
}
// A general band matrix with kl sub- and ku superdiagonals.
template <class T> dense<T> general(rvn_int kl, rvn_int ku) {
  dense<T> a;
  for (rvn_int i = 0; i < N; ++i)
    for (rvn_int j = 0; j < N; ++j)
      if (j - i <= ku && i - j <= kl) a(i, j) = value<T>(i == j ? 8 + i : 1.0 + 0.3 * i - 0.2 * j, 0.1 * (i - j));
  return a;
}

// B (n x nrhs) in the layout's storage, with leading dimension ld.
template <class T> std::vector<T> rhs(int layout, rvn_int ld) {
  std::vector<T> b(N * (NRHS + 3), T{});
  for (rvn_int i = 0; i < N; ++i)
    for (rvn_int j = 0; j < NRHS; ++j)
      b[layout == kCol ? i + j * ld : i * ld + j] = value<T>(1 + i - j, 0.5 * j);
  return b;
}
// max |A X - B| over the n x nrhs entries.
template <class T> double residual(const dense<T>& a, int layout, const std::vector<T>& x, rvn_int ldx,
                                   const std::vector<T>& b, rvn_int ldb) {
  double worst = 0;
  for (rvn_int i = 0; i < N; ++i)
    for (rvn_int j = 0; j < NRHS; ++j) {
      T s{};
      for (rvn_int k = 0; k < N; ++k) s += a(i, k) * x[layout == kCol ? k + j * ldx : k * ldx + j];
      worst = std::max(worst, std::abs(s - b[layout == kCol ? i + j * ldb : i * ldb + j]));
    }
  return worst;
}
// Full storage of a in the layout, leading dimension ld.
template <class T> std::vector<T> full(const dense<T>& a, int layout, rvn_int ld) {
  std::vector<T> s(N * ld);
  for (rvn_int i = 0; i < N; ++i)
    for (rvn_int j = 0; j < N; ++j) s[layout == kCol ? i + j * ld : i * ld + j] = a(i, j);
  return s;
}
// Band storage: band row t of column j holds row j + t - ku.
template <class T> std::vector<T> band(const dense<T>& a, int layout, rvn_int kl, rvn_int ku, rvn_int extra,
                                       rvn_int ld) {
  const rvn_int rows = kl + ku + 1 + extra;
  std::vector<T> s(std::max(rows, N) * ld);
  for (rvn_int j = 0; j < N; ++j)
    for (rvn_int t = 0; t < rows; ++t) {
      const rvn_int i = j + t - ku - extra;
      if (i < 0 || i >= N || i - j > kl || j - i > ku) continue;
      s[layout == kCol ? t + j * ld : t * ld + j] = a(i, j);
    }
  return s;
}
// Packed storage of the triangle, in the layout's order.
template <class T> std::vector<T> packed(const dense<T>& a, int layout, bool upper) {
  // Column-major: column by column; row-major: row by row.
  std::vector<T> out;
  if (layout == kCol && upper)
    for (rvn_int j = 0; j < N; ++j) for (rvn_int i = 0; i <= j; ++i) out.push_back(a(i, j));
  if (layout == kCol && !upper)
    for (rvn_int j = 0; j < N; ++j) for (rvn_int i = j; i < N; ++i) out.push_back(a(i, j));
  if (layout == kRow && upper)
    for (rvn_int i = 0; i < N; ++i) for (rvn_int j = i; j < N; ++j) out.push_back(a(i, j));
  if (layout == kRow && !upper)
    for (rvn_int i = 0; i < N; ++i) for (rvn_int j = 0; j <= i; ++j) out.push_back(a(i, j));
  return out;
}

template <class T> auto* ptr(std::vector<T>& v) {
  if constexpr (std::is_same_v<T, cd>) return reinterpret_cast<RVN_Complex16*>(v.data());
  else return v.data();
}

constexpr double kTol = 1e-10;
// The leading dimension of B and X in the layout, with a spare row or
// column.
#define LD (layout == kCol ? N + 1 : NRHS + 1)

TEST(Solvers, FullStorageCholeskyBothLayoutsAndTriangles) {
  for (int layout : {kCol, kRow})
    for (char uplo : {'U', 'L'}) {
      SCOPED_TRACE(std::to_string(layout) + uplo);
      const auto ad = spd<double>(N);
      auto a = full(ad, layout, N + 1);
      auto b = rhs<double>(layout, LD), b0 = b;
      ASSERT_EQ(LAPACKE_dposv(layout, uplo, N, NRHS, a.data(), N + 1, b.data(), LD), 0);
      EXPECT_LT(residual(ad, layout, b, LD, b0, LD), kTol);
      // Hermitian: the flipped path conjugates B and X on their way.
      const auto az = spd<cd>(N);
      auto z = full(az, layout, N);
      auto bz = rhs<cd>(layout, LD), bz0 = bz;
      ASSERT_EQ(LAPACKE_zpotrf(layout, uplo, N, ptr(z), N), 0);
      ASSERT_EQ(LAPACKE_zpotrs(layout, uplo, N, NRHS, ptr(z), N, ptr(bz), LD), 0);
      EXPECT_LT(residual(az, layout, bz, LD, bz0, LD), kTol);
      // The factor read in the caller's layout: A = U^H U or L L^H.
      double worst = 0;
      for (rvn_int i = 0; i < N; ++i)
        for (rvn_int j = 0; j < N; ++j) {
          cd s{};
          for (rvn_int k = 0; k < N; ++k) {
            auto at = [&](rvn_int r, rvn_int c) { return z[layout == kCol ? r + c * N : r * N + c]; };
            const cd f1 = uplo == 'U' ? (k <= i ? std::conj(at(k, i)) : 0.0) : (k <= i ? at(i, k) : 0.0);
            const cd f2 = uplo == 'U' ? (k <= j ? at(k, j) : 0.0) : (k <= j ? std::conj(at(j, k)) : 0.0);
            s += f1 * f2;
          }
          worst = std::max(worst, std::abs(s - az(i, j)));
        }
      EXPECT_LT(worst, kTol);
      // Expert driver with equilibration.
      auto ax = full(az, layout, N), afx = ax;
      auto bx = rhs<cd>(layout, LD), bx0 = bx, xx = bx;
      std::vector<double> s(N), ferr(NRHS), berr(NRHS);
      char equed = 'N';
      double rcond = 0;
      ASSERT_EQ(LAPACKE_zposvx(layout, 'E', uplo, N, NRHS, ptr(ax), N, ptr(afx), N, &equed, s.data(), ptr(bx), LD,
                               ptr(xx), LD, &rcond, ferr.data(), berr.data()),
                0);
      EXPECT_LT(residual(az, layout, xx, LD, bx0, LD), 1e-8);
      EXPECT_GT(rcond, 0);
    }
}

TEST(Solvers, PackedAndRfpCholesky) {
  for (int layout : {kCol, kRow})
    for (char uplo : {'U', 'L'}) {
      SCOPED_TRACE(std::to_string(layout) + uplo);
      const auto az = spd<cd>(N);
      auto ap = packed(az, layout, uplo == 'U');
      auto b = rhs<cd>(layout, LD), b0 = b;
      ASSERT_EQ(LAPACKE_zppsv(layout, uplo, N, NRHS, ptr(ap), ptr(b), LD), 0);
      EXPECT_LT(residual(az, layout, b, LD, b0, LD), kTol);
      // RFP: the column-major rectangle from the core's own conversion,
      // stored row by row for a row-major caller.
      const auto ad = spd<double>(N);
      auto colmajor = full(ad, kCol, N);
      std::vector<double> arf(N * (N + 1) / 2);
      const rvn_int n = N;
      rvn_int info = 0;
      rvn_lapack__dtrttf_("N", &uplo, &n, colmajor.data(), &n, arf.data(), &info);
      ASSERT_EQ(info, 0);
      if (layout == kRow) {  // N odd: n rows, (n + 1) / 2 columns
        const rvn_int rows = N, cols = (N + 1) / 2;
        std::vector<double> t(arf.size());
        for (rvn_int i = 0; i < rows; ++i)
          for (rvn_int j = 0; j < cols; ++j) t[i * cols + j] = arf[i + j * rows];
        arf = t;
      }
      auto bd = rhs<double>(layout, LD), bd0 = bd;
      ASSERT_EQ(LAPACKE_dpftrf(layout, 'N', uplo, N, arf.data()), 0);
      ASSERT_EQ(LAPACKE_dpftrs(layout, 'N', uplo, N, NRHS, arf.data(), bd.data(), LD), 0);
      EXPECT_LT(residual(ad, layout, bd, LD, bd0, LD), kTol);
    }
}

TEST(Solvers, PositiveDefiniteBand) {
  const rvn_int kd = 2;
  for (int layout : {kCol, kRow})
    for (char uplo : {'U', 'L'}) {
      SCOPED_TRACE(std::to_string(layout) + uplo);
      const auto az = spd<cd>(kd);
      const rvn_int ld = layout == kCol ? kd + 1 : N;
      auto ab = band(az, layout, uplo == 'L' ? kd : 0, uplo == 'U' ? kd : 0, 0, ld);
      auto b = rhs<cd>(layout, LD), b0 = b;
      ASSERT_EQ(LAPACKE_zpbsv(layout, uplo, N, kd, NRHS, ptr(ab), ld, ptr(b), LD), 0);
      EXPECT_LT(residual(az, layout, b, LD, b0, LD), kTol);
      // Expert driver, factor computed.
      const auto ad = spd<double>(kd);
      auto abd = band(ad, layout, uplo == 'L' ? kd : 0, uplo == 'U' ? kd : 0, 0, ld), afb = abd;
      auto bd = rhs<double>(layout, LD), bd0 = bd, x = bd;
      std::vector<double> s(N), ferr(NRHS), berr(NRHS);
      char equed = 'N';
      double rcond;
      ASSERT_EQ(LAPACKE_dpbsvx(layout, 'N', uplo, N, kd, NRHS, abd.data(), ld, afb.data(), ld, &equed, s.data(),
                               bd.data(), LD, x.data(), LD, &rcond, ferr.data(), berr.data()),
                0);
      EXPECT_LT(residual(ad, layout, x, LD, bd0, LD), kTol);
    }
}

TEST(Solvers, GeneralBand) {
  const rvn_int kl = 1, ku = 2;
  for (int layout : {kCol, kRow}) {
    SCOPED_TRACE(layout);
    const auto az = general<cd>(kl, ku);
    const rvn_int ld = layout == kCol ? 2 * kl + ku + 1 : N;
    auto ab = band(az, layout, kl, ku, kl, ld);
    std::vector<rvn_int> ipiv(N);
    auto b = rhs<cd>(layout, LD), b0 = b;
    ASSERT_EQ(LAPACKE_zgbsv(layout, N, kl, ku, NRHS, ptr(ab), ld, ipiv.data(), ptr(b), LD), 0);
    EXPECT_LT(residual(az, layout, b, LD, b0, LD), kTol);
    // Condition estimate from the factors, the same in both layouts.
    double rcond = 0;
    ASSERT_EQ(LAPACKE_zgbcon(layout, '1', N, kl, ku, ptr(ab), ld, ipiv.data(), 20.0, &rcond), 0);
    EXPECT_GT(rcond, 0);
    EXPECT_LE(rcond, 1);
    // Expert driver with equilibration; rpivot from the core.
    const auto ad = general<double>(kl, ku);
    const rvn_int lda = layout == kCol ? kl + ku + 1 : N;
    auto abd = band(ad, layout, kl, ku, 0, lda);
    std::vector<double> afb(std::max<rvn_int>(2 * kl + ku + 1, N) * ld), r(N), c(N), ferr(NRHS), berr(NRHS);
    auto bd = rhs<double>(layout, LD), bd0 = bd, x = bd;
    char equed = 'N';
    double rc = 0, rpivot = 0;
    ASSERT_EQ(LAPACKE_dgbsvx(layout, 'E', 'N', N, kl, ku, NRHS, abd.data(), lda, afb.data(), ld, ipiv.data(), &equed,
                             r.data(), c.data(), bd.data(), LD, x.data(), LD, &rc, ferr.data(), berr.data(), &rpivot),
              0);
    EXPECT_LT(residual(ad, layout, x, LD, bd0, LD), 1e-8);
    EXPECT_GT(rpivot, 0);
  }
}

TEST(Solvers, Tridiagonal) {
  for (int layout : {kCol, kRow}) {
    SCOPED_TRACE(layout);
    const auto ag = general<cd>(1, 1);
    std::vector<cd> dl(N - 1), d(N), du(N - 1);
    for (rvn_int i = 0; i < N; ++i) d[i] = ag(i, i);
    for (rvn_int i = 0; i + 1 < N; ++i) dl[i] = ag(i + 1, i), du[i] = ag(i, i + 1);
    auto b = rhs<cd>(layout, LD), b0 = b;
    ASSERT_EQ(LAPACKE_zgtsv(layout, N, NRHS, ptr(dl), ptr(d), ptr(du), ptr(b), LD), 0);
    EXPECT_LT(residual(ag, layout, b, LD, b0, LD), kTol);
    // Positive definite: real diagonal, complex off-diagonal.
    const auto ap = spd<cd>(1);
    std::vector<double> pd(N);
    std::vector<cd> pe(N - 1);
    for (rvn_int i = 0; i < N; ++i) pd[i] = ap(i, i).real();
    for (rvn_int i = 0; i + 1 < N; ++i) pe[i] = ap(i + 1, i);
    auto pb = rhs<cd>(layout, LD), pb0 = pb;
    ASSERT_EQ(LAPACKE_zpttrf(N, pd.data(), ptr(pe)), 0);
    ASSERT_EQ(LAPACKE_zpttrs(layout, 'L', N, NRHS, pd.data(), ptr(pe), ptr(pb), LD), 0);
    EXPECT_LT(residual(ap, layout, pb, LD, pb0, LD), kTol);
  }
}

// The extra-precise positive definite driver and the band refinement in
// both layouts: solutions by their residuals, refined from the ordinary
// band driver's factors, with trusted normwise bounds.
TEST(Solvers, ExtraPreciseDriversSolveInBothLayouts) {
  for (int layout : {kCol, kRow}) {
    SCOPED_TRACE(layout);
    const auto ad = spd<double>(N);
    auto a = full(ad, layout, N), af = a;
    auto b = rhs<double>(layout, LD), b0 = b, x = b;
    std::vector<double> s(N, 1), berr(NRHS), norm(NRHS * 3), comp(NRHS * 3), params(1);
    char equed = 'N';
    double rcond, rpvgrw;
    ASSERT_EQ(LAPACKE_dposvxx(layout, 'E', 'U', N, NRHS, a.data(), N, af.data(), N, &equed, s.data(), b.data(), LD,
                              x.data(), LD, &rcond, &rpvgrw, berr.data(), 3, norm.data(), comp.data(), 0,
                              params.data()),
              0);
    EXPECT_LT(residual(ad, layout, x, LD, b0, LD), kTol);
    EXPECT_GT(rcond, 0);
    for (rvn_int j = 0; j < NRHS; ++j) {
      EXPECT_EQ(norm[layout == kCol ? j : j * 3], 1.0);
      EXPECT_LT(norm[layout == kCol ? NRHS + j : j * 3 + 1], 1e-14);
    }

    const rvn_int kl = 1, ku = 2;
    const auto ag = general<double>(kl, ku);
    const rvn_int lda = layout == kCol ? kl + ku + 1 : N, ldf = layout == kCol ? 2 * kl + ku + 1 : N;
    auto ab = band(ag, layout, kl, ku, 0, lda);
    std::vector<double> afb(std::max<rvn_int>(2 * kl + ku + 1, N) * N), r(N), c(N), ferr(NRHS);
    std::vector<rvn_int> ipiv(N);
    auto gb = rhs<double>(layout, LD), gb0 = gb, gx = gb;
    char gequed = 'N';
    double rc = 0, rpivot = 0;
    ASSERT_EQ(LAPACKE_dgbsvx(layout, 'N', 'N', N, kl, ku, NRHS, ab.data(), lda, afb.data(), ldf, ipiv.data(), &gequed,
                             r.data(), c.data(), gb.data(), LD, gx.data(), LD, &rc, ferr.data(), berr.data(), &rpivot),
              0);
    ASSERT_EQ(LAPACKE_dgbrfsx(layout, 'N', 'N', N, kl, ku, NRHS, ab.data(), lda, afb.data(), ldf, ipiv.data(),
                              r.data(), c.data(), gb0.data(), LD, gx.data(), LD, &rcond, berr.data(), 3, norm.data(),
                              comp.data(), 0, params.data()),
              0);
    EXPECT_LT(residual(ag, layout, gx, LD, gb0, LD), kTol);
    for (rvn_int j = 0; j < NRHS; ++j) EXPECT_LT(berr[j], 1e-15);
  }
}

}  // namespace
