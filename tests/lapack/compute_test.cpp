// Results through the layer and the core stand-in: the library's own
// extensions against plain reference code, and a few published routines
// end to end.

#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <vector>

#include "rvn_lapack.h"
#include "rvn_standin.h"

namespace {

using cf = std::complex<float>;

std::vector<float> random_matrix(rvn_int rows, rvn_int cols, unsigned seed, float diagonal = 0.0f) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> a(static_cast<size_t>(rows * cols));
  for (auto& x : a) x = u(gen);
  for (rvn_int i = 0; i < rows && i < cols; ++i) a[i + i * rows] += diagonal;
  return a;
}

// LU without pivoting of the first nfact columns: the eliminated block
// holds L (unit diagonal) and U, and the trailing block is the Schur
// complement A22 - A21 A11^-1 A12, so that L * [U12; S] reproduces A.
TEST(LapackCompute, GetrfnpiFactorsTheLeadingColumnsAndLeavesTheSchurComplement) {
  for (rvn_int nfact : {0, 2, 4}) {
    SCOPED_TRACE(nfact);
    const rvn_int m = 5, n = 4, lda = 6;
    std::vector<float> a0(static_cast<size_t>(lda * n));
    std::vector<float> r = random_matrix(m, n, 7, 4.0f);
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < m; ++i) a0[i + j * lda] = r[i + j * m];
    std::vector<float> a = a0;
    rvn_int info = -99;
    rvn_sgetrfnpi(&m, &n, &nfact, a.data(), &lda, &info);
    ASSERT_EQ(info, 0);
    // Rebuild: L is m-by-nfact unit lower, the rest of A is U's rows over S.
    for (rvn_int i = 0; i < m; ++i) {
      for (rvn_int j = 0; j < n; ++j) {
        double s = 0;
        for (rvn_int k = 0; k < nfact && k <= i; ++k) {
          const double l = k == i ? 1.0 : a[i + k * lda];
          if (k <= j) s += l * a[k + j * lda];
        }
        if (i >= nfact && j >= nfact) s += a[i + j * lda];  // the Schur complement block
        EXPECT_NEAR(s, a0[i + j * lda], 1e-5) << i << "," << j;
      }
    }
  }
}

TEST(LapackCompute, GetrfnpiReportsAZeroPivotAndBadArguments) {
  const rvn_int m = 2, n = 2, lda = 2, nfact = 2, three = 3;
  float a[4] = {0, 1, 1, 1};
  rvn_int info = 0;
  rvn_sgetrfnpi(&m, &n, &nfact, a, &lda, &info);
  EXPECT_EQ(info, 1);
  rvn_sgetrfnpi(&m, &n, &three, a, &lda, &info);
  EXPECT_EQ(info, -3);
  cf c[4] = {{2, 1}, {1, 0}, {1, -1}, {3, 0}};
  rvn_cgetrfnpi(&m, &n, &nfact, reinterpret_cast<RVN_Complex8*>(c), &lda, &info);
  EXPECT_EQ(info, 0);
  EXPECT_LT(std::abs(c[1] - cf(1, 0) / cf(2, 1)), 1e-6f);
}

// Packing a block into a triangle and unpacking it again, against the
// packed index computed here.
TEST(LapackCompute, TppackAndTpunpackMoveABlockOfTheTriangle) {
  const rvn_int n = 5, i = 2, j = 3, rows = 3, cols = 2;
  for (const char* uplo : {"U", "L"}) {
    for (const char* trans : {"N", "T"}) {
      SCOPED_TRACE(std::string(uplo) + trans);
      const bool plain = trans[0] == 'N';
      const rvn_int lda = plain ? rows : cols;
      std::vector<float> full(static_cast<size_t>(lda * (plain ? cols : rows)));
      for (size_t k = 0; k < full.size(); ++k) full[k] = 1.0f + static_cast<float>(k);
      std::vector<float> ap(static_cast<size_t>(n * (n + 1) / 2), -1.0f);
      rvn_int info = -99;
      rvn_stppack(uplo, trans, &n, ap.data(), &i, &j, &rows, &cols, full.data(), &lda, &info);
      ASSERT_EQ(info, 0);
      for (rvn_int c = 0; c < cols; ++c) {
        for (rvn_int r = 0; r < rows; ++r) {
          const rvn_int gi = i - 1 + r, gj = j - 1 + c;
          const bool stored = uplo[0] == 'U' ? gi <= gj : gi >= gj;
          if (!stored) continue;
          const rvn_int k = uplo[0] == 'U' ? gi + gj * (gj + 1) / 2 : gi + gj * (2 * n - gj - 1) / 2;
          EXPECT_EQ(ap[k], plain ? full[r + c * lda] : full[c + r * lda]) << r << "," << c;
        }
      }
      std::vector<float> back(full.size(), 0.0f);
      rvn_stpunpack(uplo, trans, &n, ap.data(), &i, &j, &rows, &cols, back.data(), &lda, &info);
      ASSERT_EQ(info, 0);
      for (rvn_int c = 0; c < cols; ++c) {
        for (rvn_int r = 0; r < rows; ++r) {
          const rvn_int gi = i - 1 + r, gj = j - 1 + c;
          const bool stored = uplo[0] == 'U' ? gi <= gj : gi >= gj;
          const float want = stored ? (plain ? full[r + c * lda] : full[c + r * lda]) : 0.0f;
          EXPECT_EQ(plain ? back[r + c * lda] : back[c + r * lda], want);
        }
      }
    }
  }
  rvn_int info = 0, bad = 5;
  float ap[15], a[6];
  rvn_stppack("U", "N", &n, ap, &i, &j, &bad, &cols, a, &rows, &info);
  EXPECT_EQ(info, -7);
  rvn_ctppack("X", "N", &n, reinterpret_cast<RVN_Complex8*>(ap), &i, &j, &rows, &cols,
              reinterpret_cast<RVN_Complex8*>(a), &rows, &info);
  EXPECT_EQ(info, -1);
}

// The solve with tridiagonal factors A = L U against the product A x.
TEST(LapackCompute, DttrsbSolvesWithTheTridiagonalFactors) {
  const rvn_int n = 6, nrhs = 2, ldb = 7;
  std::vector<float> dl = {0.5f, -0.25f, 0.125f, 0.3f, -0.2f};
  std::vector<float> d = {4, 5, 3, 6, 4, 5};
  std::vector<float> du = {1, -1, 2, 0.5f, 1};
  auto apply = [&](bool transposed, const float* x, float* y) {
    // A = L U: L has ones on the diagonal and dl below, U has d and du.
    std::vector<float> a(static_cast<size_t>(n * n), 0.0f);
    for (rvn_int r = 0; r < n; ++r)
      for (rvn_int c = 0; c < n; ++c) {
        double s = 0;
        for (rvn_int k = 0; k < n; ++k) {
          const double l = k == r ? 1.0 : (k == r - 1 ? dl[k] : 0.0);
          const double u = k == c ? d[k] : (c == k + 1 ? du[k] : 0.0);
          s += l * u;
        }
        a[r + c * n] = static_cast<float>(s);
      }
    for (rvn_int r = 0; r < n; ++r) {
      double s = 0;
      for (rvn_int c = 0; c < n; ++c) s += (transposed ? a[c + r * n] : a[r + c * n]) * x[c];
      y[r] = static_cast<float>(s);
    }
  };
  for (const char* trans : {"N", "T"}) {
    SCOPED_TRACE(trans);
    std::vector<float> x = random_matrix(ldb, nrhs, 3);
    std::vector<float> b(x.size());
    for (rvn_int col = 0; col < nrhs; ++col) apply(trans[0] == 'T', &x[col * ldb], &b[col * ldb]);
    rvn_int info = -99;
    sdttrsb(trans, &n, &nrhs, dl.data(), d.data(), du.data(), b.data(), &ldb, &info);
    ASSERT_EQ(info, 0);
    for (rvn_int col = 0; col < nrhs; ++col)
      for (rvn_int r = 0; r < n; ++r) EXPECT_NEAR(b[r + col * ldb], x[r + col * ldb], 1e-5);
  }
  rvn_int info = 0, zero = 0;
  float b[1];
  sdttrsb("N", &n, &nrhs, dl.data(), d.data(), du.data(), b, &zero, &info);
  EXPECT_EQ(info, -8);
}

// What the stand-in cannot compute it says so instead of a silent success.
TEST(LapackCompute, UncomputedRoutinesAnswerWithAVisibleFailure) {
  float a[4] = {};
  const rvn_int one = 1;
  EXPECT_EQ(rvn_sspffrt2(a, &one, &one, a, a), RVN_STANDIN_NOT_COMPUTED);
  EXPECT_EQ(rvn_cspffrtx(reinterpret_cast<RVN_Complex8*>(a), &one, &one, reinterpret_cast<RVN_Complex8*>(a),
                         reinterpret_cast<RVN_Complex8*>(a)),
            RVN_STANDIN_NOT_COMPUTED);
  rvn_int last = 0;
  slasr3("L", "V", "F", &one, &one, &one, a, &one, a, &one, a, &one, &last);
  EXPECT_EQ(last, RVN_STANDIN_NOT_COMPUTED);
}

// Published routines through the layer and OpenBLAS: LU and solve of a
// band system, Cholesky, QR with its Q applied, and a norm.
TEST(LapackCompute, PublishedRoutinesComputeThroughTheStandIn) {
  const rvn_int n = 4, one = 1;
  std::vector<float> a = random_matrix(n, n, 11, 3.0f);
  std::vector<float> lu = a;
  std::vector<rvn_int> ipiv(n);
  rvn_int info = -1;
  sgetrf(&n, &n, lu.data(), &n, ipiv.data(), &info);
  ASSERT_EQ(info, 0);
  // slaswp with the pivots applied to A equals L U.
  std::vector<float> pa = a;
  const rvn_int k1 = 1, k2 = n;
  slaswp(&n, pa.data(), &n, &k1, &k2, ipiv.data(), &one);
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      double s = 0;
      for (rvn_int k = 0; k <= std::min(i, j); ++k) s += (k == i ? 1.0 : lu[i + k * n]) * lu[k + j * n];
      EXPECT_NEAR(s, pa[i + j * n], 1e-5);
    }

  // A symmetric positive definite system in packed storage.
  std::vector<float> spd(static_cast<size_t>(n * n));
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      double s = 0;
      for (rvn_int k = 0; k < n; ++k) s += a[k + i * n] * a[k + j * n];
      spd[i + j * n] = static_cast<float>(s);
    }
  std::vector<float> ap, x = {1, -2, 3, 0.5f}, b(n);
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i <= j; ++i) ap.push_back(spd[i + j * n]);
  for (rvn_int i = 0; i < n; ++i) {
    double s = 0;
    for (rvn_int j = 0; j < n; ++j) s += spd[i + j * n] * x[j];
    b[i] = static_cast<float>(s);
  }
  spptrf("U", &n, ap.data(), &info);
  ASSERT_EQ(info, 0);
  spptrs("U", &n, &one, ap.data(), b.data(), &n, &info);
  ASSERT_EQ(info, 0);
  for (rvn_int i = 0; i < n; ++i) EXPECT_NEAR(b[i], x[i], 1e-3);

  // QR: Q^T A is R, whose strictly lower part vanishes.
  std::vector<float> qr = a, tau(n), work(64), c = a;
  const rvn_int lwork = 64;
  sgeqrf(&n, &n, qr.data(), &n, tau.data(), work.data(), &lwork, &info);
  ASSERT_EQ(info, 0);
  sormqr("L", "T", &n, &n, &n, qr.data(), &n, tau.data(), c.data(), &n, work.data(), &lwork, &info);
  ASSERT_EQ(info, 0);
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i) EXPECT_NEAR(c[i + j * n], i > j ? 0.0f : qr[i + j * n], 1e-4);

  float maxabs = 0;
  for (float v : a) maxabs = std::max(maxabs, std::abs(v));
  EXPECT_EQ(slange("M", &n, &n, a.data(), &n, work.data()), maxabs);
  EXPECT_EQ(ilaslr(&n, &n, a.data(), &n), n);
}

// A bad argument that only the core checks reaches the replaceable xerbla
// through the adapter the wrapper installed; INFO holds the core's value.
TEST(LapackCompute, CoreArgumentErrorsReachTheInstalledAdapter) {
  const rvn_int n = 3, bad = -1;
  float ab[9];
  rvn_int ipiv[3], info = 0;
  testing::internal::CaptureStdout();
  sgbtrf(&n, &n, &bad, &n, ab, &n, ipiv, &info);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(info, -3);
  EXPECT_NE(out.find("SGBTRF"), std::string::npos) << out;
}

// ------------------------------------------------------- compact layout
// nm matrices interleaved in packs: element (i, j) of matrix p lies at
// lane p % P of pack p / P, the packs' elements in column (layout 102) or
// row (layout 101) order; P is 4, 8 or 16 elements for the formats 181 to
// 183 in single precision, real or complex.
template <class T>
struct Compact {
  int32_t layout, format;
  rvn_int rows, cols, ld, nm;
  std::vector<T> data;
  rvn_int pack() const { return rvn_int{4} << (format - 181); }
  Compact(int32_t layout_, int32_t format_, rvn_int rows_, rvn_int cols_, rvn_int nm_)
      : layout(layout_), format(format_), rows(rows_), cols(cols_), ld(layout_ == 102 ? rows_ : cols_), nm(nm_),
        data(static_cast<size_t>(ld * (layout_ == 102 ? cols_ : rows_) * pack() * ((nm_ + pack() - 1) / pack()))) {}
  T& at(rvn_int p, rvn_int i, rvn_int j) {
    const rvn_int off = layout == 102 ? i + j * ld : j + i * ld;
    return data[static_cast<size_t>((p / pack()) * ld * (layout == 102 ? cols : rows) * pack() + off * pack() + p % pack())];
  }
  float* raw() { return reinterpret_cast<float*>(data.data()); }
  RVN_Complex8* cx() { return reinterpret_cast<RVN_Complex8*>(data.data()); }
};

template <class T>
T random_element(std::mt19937& gen) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  if constexpr (std::is_same_v<T, float>) return u(gen);
  else return T(u(gen), u(gen));
}

template <class T>
float conj_abs(T a, T b) { return std::abs(a - b); }

template <class T>
void fill_dominant(Compact<T>& c, unsigned seed) {
  std::mt19937 gen(seed);
  for (rvn_int p = 0; p < c.nm; ++p)
    for (rvn_int j = 0; j < c.cols; ++j)
      for (rvn_int i = 0; i < c.rows; ++i) c.at(p, i, j) = random_element<T>(gen) + (i == j ? T(5) : T(0));
}

// LU without pivoting, then the inverse from those factors, for nm matrices
// that fill one pack and part of the next.
template <class T>
void compact_lu_and_inverse(int32_t layout, int32_t format) {
  const rvn_int n = 4, nm = 5;
  Compact<T> c(layout, format, n, n, nm);
  fill_dominant(c, 17);
  const Compact<T> a0 = c;
  rvn_int info = -99;
  if constexpr (std::is_same_v<T, float>) rvn_sgetrfnp_compact(layout, n, n, c.raw(), c.ld, &info, format, nm);
  else rvn_cgetrfnp_compact(layout, n, n, c.cx(), c.ld, &info, format, nm);
  ASSERT_EQ(info, 0);
  Compact<T> orig = a0;
  for (rvn_int p = 0; p < nm; ++p)
    for (rvn_int i = 0; i < n; ++i)
      for (rvn_int j = 0; j < n; ++j) {
        T s(0);
        for (rvn_int k = 0; k <= std::min(i, j); ++k) s += (k == i ? T(1) : c.at(p, i, k)) * c.at(p, k, j);
        EXPECT_LT(conj_abs(s, orig.at(p, i, j)), 1e-5f) << p << ":" << i << "," << j;
      }
  float work[4];
  if constexpr (std::is_same_v<T, float>) rvn_sgetrinp_compact(layout, n, c.raw(), c.ld, work, 4, &info, format, nm);
  else rvn_cgetrinp_compact(layout, n, c.cx(), c.ld, reinterpret_cast<RVN_Complex8*>(work), 2, &info, format, nm);
  ASSERT_EQ(info, 0);
  for (rvn_int p = 0; p < nm; ++p)
    for (rvn_int i = 0; i < n; ++i)
      for (rvn_int j = 0; j < n; ++j) {
        T s(0);
        for (rvn_int k = 0; k < n; ++k) s += orig.at(p, i, k) * c.at(p, k, j);
        EXPECT_LT(conj_abs(s, i == j ? T(1) : T(0)), 1e-5f) << p << ":" << i << "," << j;
      }
}

TEST(LapackCompute, CompactLuWithoutPivotingAndItsInverse) {
  compact_lu_and_inverse<float>(102, 181);
  compact_lu_and_inverse<float>(101, 183);
  compact_lu_and_inverse<cf>(102, 182);
  compact_lu_and_inverse<cf>(101, 181);
}

template <class T>
T conj_of(T v) {
  if constexpr (std::is_same_v<T, float>) return v;
  else return std::conj(v);
}

// Cholesky of Hermitian positive definite matrices: U^H U or L L^H gives A back.
template <class T>
void compact_cholesky(int32_t layout, int32_t uplo) {
  const rvn_int n = 4, nm = 6;
  const int32_t format = 181;
  Compact<T> b(layout, format, n, n, nm), c(layout, format, n, n, nm);
  fill_dominant(b, 23);
  for (rvn_int p = 0; p < nm; ++p)
    for (rvn_int i = 0; i < n; ++i)
      for (rvn_int j = 0; j < n; ++j) {
        T s(0);
        for (rvn_int k = 0; k < n; ++k) s += conj_of(b.at(p, k, i)) * b.at(p, k, j);
        c.at(p, i, j) = s;
      }
  const Compact<T> a = c;
  rvn_int info = -99;
  if constexpr (std::is_same_v<T, float>) rvn_spotrf_compact(layout, uplo, n, c.raw(), c.ld, &info, format, nm);
  else rvn_cpotrf_compact(layout, uplo, n, c.cx(), c.ld, &info, format, nm);
  ASSERT_EQ(info, 0);
  Compact<T> want = a;
  for (rvn_int p = 0; p < nm; ++p)
    for (rvn_int i = 0; i < n; ++i)
      for (rvn_int j = i; j < n; ++j) {
        T s(0);
        for (rvn_int k = 0; k <= i; ++k) {
          // The factor's triangle only: upper U(k, i), lower L(i, k).
          const T f1 = uplo == 121 ? conj_of(c.at(p, k, i)) : c.at(p, i, k);
          const T f2 = uplo == 121 ? c.at(p, k, j) : conj_of(c.at(p, j, k));
          s += f1 * f2;
        }
        EXPECT_LT(conj_abs(s, want.at(p, i, j)), 1e-3f) << p << ":" << i << "," << j;
      }
}

TEST(LapackCompute, CompactCholesky) {
  compact_cholesky<float>(102, 121);
  compact_cholesky<float>(101, 122);
  compact_cholesky<cf>(102, 122);
  compact_cholesky<cf>(101, 121);
  // A matrix that is not positive definite: its order of failure in INFO.
  Compact<float> c(102, 181, 2, 2, 1);
  c.at(0, 0, 0) = 1, c.at(0, 1, 0) = 2, c.at(0, 0, 1) = 2, c.at(0, 1, 1) = 1;
  rvn_int info = 0;
  rvn_spotrf_compact(102, 122, 2, c.raw(), 2, &info, 181, 1);
  EXPECT_EQ(info, 2);
}

// QR of every matrix against the published sgeqrf / cgeqrf on the same
// matrix, through the layer.
template <class T>
void compact_qr(int32_t layout) {
  const rvn_int m = 5, n = 3, nm = 5, mn = 3;
  const int32_t format = 182;
  Compact<T> c(layout, format, m, n, nm);
  fill_dominant(c, 29);
  const Compact<T> a0 = c;
  Compact<T> tau(102, format, mn, 1, nm);
  float work[8];
  rvn_int info = -99;
  if constexpr (std::is_same_v<T, float>)
    rvn_sgeqrf_compact(layout, m, n, c.raw(), c.ld, tau.raw(), work, 8, &info, format, nm);
  else
    rvn_cgeqrf_compact(layout, m, n, c.cx(), c.ld, tau.cx(), reinterpret_cast<RVN_Complex8*>(work), 4, &info, format,
                       nm);
  ASSERT_EQ(info, 0);
  for (rvn_int p = 0; p < nm; ++p) {
    Compact<T> orig = a0;
    std::vector<T> a(static_cast<size_t>(m * n)), t(mn), w(64);
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < m; ++i) a[i + j * m] = orig.at(p, i, j);
    const rvn_int lwork = 64;
    if constexpr (std::is_same_v<T, float>) sgeqrf(&m, &n, a.data(), &m, t.data(), w.data(), &lwork, &info);
    else
      cgeqrf(&m, &n, reinterpret_cast<RVN_Complex8*>(a.data()), &m, reinterpret_cast<RVN_Complex8*>(t.data()),
             reinterpret_cast<RVN_Complex8*>(w.data()), &lwork, &info);
    ASSERT_EQ(info, 0);
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < m; ++i) EXPECT_LT(conj_abs(c.at(p, i, j), a[i + j * m]), 1e-4f) << p << ":" << i << "," << j;
    for (rvn_int k = 0; k < mn; ++k) EXPECT_LT(conj_abs(tau.at(p, k, 0), t[k]), 1e-4f) << p << ":" << k;
  }
}

TEST(LapackCompute, CompactQrMatchesThePublishedFactorisation) {
  compact_qr<float>(102);
  compact_qr<float>(101);
  compact_qr<cf>(102);
  compact_qr<cf>(101);
}

TEST(LapackCompute, CompactRoutinesCheckTheirArguments) {
  float a[16] = {}, w[1];
  rvn_int info = 0;
  rvn_sgetrfnp_compact(100, 2, 2, a, 2, &info, 181, 1);
  EXPECT_EQ(info, -1);
  rvn_sgetrfnp_compact(102, 2, 2, a, 1, &info, 181, 1);
  EXPECT_EQ(info, -5);
  rvn_cpotrf_compact(102, 120, 2, reinterpret_cast<RVN_Complex8*>(a), 2, &info, 181, 1);
  EXPECT_EQ(info, -2);
  rvn_spotrf_compact(102, 121, 2, a, 2, &info, 184, 1);
  EXPECT_EQ(info, -7);
  rvn_sgeqrf_compact(102, 2, 2, a, 2, a, w, 0, &info, 181, 1);
  EXPECT_EQ(info, -8);
  rvn_sgetrinp_compact(102, 2, a, 2, w, -1, &info, 181, -1);
  EXPECT_EQ(info, -9);
}

}  // namespace

namespace {

// A diagonally dominant tridiagonal system of order n: the three diagonals
// and the dense matrix they make.
template <class T>
struct Tridiagonal {
  std::vector<T> dl, d, du, dense;
};

template <class T>
T entry(std::mt19937& gen) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  if constexpr (std::is_floating_point_v<T>) return static_cast<T>(u(gen));
  else return T(static_cast<typename T::value_type>(u(gen)), static_cast<typename T::value_type>(u(gen)));
}

template <class T>
Tridiagonal<T> tridiagonal(rvn_int n, unsigned seed) {
  std::mt19937 gen(seed);
  Tridiagonal<T> t;
  for (rvn_int i = 0; i + 1 < n; ++i) t.dl.push_back(entry<T>(gen)), t.du.push_back(entry<T>(gen));
  for (rvn_int i = 0; i < n; ++i) t.d.push_back(entry<T>(gen) + T(4));
  t.dense.assign(static_cast<size_t>(n * n), T(0));
  for (rvn_int i = 0; i < n; ++i) {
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
  std::vector<C> m(a.begin(), a.end()), x(static_cast<size_t>(n * nrhs));
  for (rvn_int c = 0; c < nrhs; ++c)
    for (rvn_int r = 0; r < n; ++r) x[r + c * n] = C(b[r + c * ldb]);
  for (rvn_int k = 0; k < n; ++k) {
    rvn_int p = k;
    for (rvn_int r = k + 1; r < n; ++r)
      if (std::abs(m[r + k * n]) > std::abs(m[p + k * n])) p = r;
    for (rvn_int c = 0; c < n; ++c) std::swap(m[k + c * n], m[p + c * n]);
    for (rvn_int c = 0; c < nrhs; ++c) std::swap(x[k + c * n], x[p + c * n]);
    for (rvn_int r = k + 1; r < n; ++r) {
      const C f = m[r + k * n] / m[k + k * n];
      for (rvn_int c = k; c < n; ++c) m[r + c * n] -= f * m[k + c * n];
      for (rvn_int c = 0; c < nrhs; ++c) x[r + c * n] -= f * x[k + c * n];
    }
  }
  for (rvn_int c = 0; c < nrhs; ++c)
    for (rvn_int r = n - 1; r >= 0; --r) {
      C s = x[r + c * n];
      for (rvn_int j = r + 1; j < n; ++j) s -= m[r + j * n] * x[j + c * n];
      x[r + c * n] = s / m[r + r * n];
    }
  return x;
}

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
    const rvn_int nrhs = 3, ldb = n + 2;
    Tridiagonal<T> t = tridiagonal<T>(n, 5 + static_cast<unsigned>(n));
    std::mt19937 gen(17);
    std::vector<T> b(static_cast<size_t>(ldb * nrhs));
    for (T& v : b) v = entry<T>(gen);
    const auto x = dense_solve(t.dense, b, n, nrhs, ldb);
    rvn_int info = -99;
    trf(&n, t.dl.data(), t.d.data(), t.du.data(), &info);
    ASSERT_EQ(info, 0);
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
  struct Case {
    std::vector<double> dl, d, du;
    rvn_int info;
  };
  const Case cases[] = {
      {{1, 1}, {0, 2, 2}, {1, 1}, 1},
      {{1, 1}, {1, 1, 2}, {1, 1}, 2},  // d[1] - dl[0] du[0] = 0
      {{1, 1}, {1, 2, 1}, {1, 1}, 3},  // the last pivot
      {{}, {5}, {}, 0},
  };
  for (const Case& c : cases) {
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
  const float af[9] = {2, 9, 9, 8, 1, 9, 1, 1, 3};
  EXPECT_FLOAT_EQ(sla_gerpvgrw(&n, &ncols, a, &n, af, &n), 0.375f);  // column 2: 3 / 8
  // Row scaling and its inverse.
  const float d[3] = {2, 4, 0.5f};
  float x[6] = {1, 1, 1, 3, 3, 3};
  const rvn_int m = 3, two = 2;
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
  const float want[3] = {2 + 1 + 2 + 8, 0 + 2 + 3 + 10, 2 + 4 + 5 + 12};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], want[i], 1e-5);
  // The older name of slarfgp.
  float alpha1 = 3, xs[2] = {4, 0}, tau = 0;
  const rvn_int three = 3;
  slarfp(&three, &alpha1, xs, &inc, &tau);
  EXPECT_NEAR(alpha1, 5.0f, 1e-6);
  EXPECT_NEAR(tau, 0.4f, 1e-6);
}

TEST(LapackCompute, MoreRoutinesTheStandInCannotCompute) {
  rvn_int info = 0;
  const rvn_int one = 1;
  float f[4] = {};
  const rvn_int two = 2;
  ssyrdb("N", "U", &two, &one, f, &two, f, f, f, f, &one, f, &one, &info);
  EXPECT_EQ(info, RVN_STANDIN_NOT_COMPUTED);
  EXPECT_EQ(rvn_ao_inquiry("A", "B", &one, &one, &one, &one), RVN_STANDIN_NOT_COMPUTED);
}
