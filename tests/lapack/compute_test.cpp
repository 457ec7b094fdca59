// Results through the layer and the core stand-in: the library's own
// extensions against plain reference code, and a few published routines
// end to end.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstring>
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

using zc = std::complex<double>;
RVN_Complex16* zp(zc* p) { return reinterpret_cast<RVN_Complex16*>(p); }

using iparam2stage_fn = rvn_int (*)(const rvn_int*, const char*, const char*, const rvn_int*, const rvn_int*,
                                    const rvn_int*, const rvn_int*, size_t, size_t);

// The plain reference LAPACK's own iparam2stage, as an oracle.
iparam2stage_fn reference_iparam2stage() {
  static void* lib = dlopen("/usr/lib/x86_64-linux-gnu/lapack64/liblapack64.so.3", RTLD_NOW | RTLD_LOCAL);
  return lib ? reinterpret_cast<iparam2stage_fn>(dlsym(lib, "iparam2stage_")) : nullptr;
}

}  // namespace

// NAME and OPTS reach the core with the caller's lengths: every parameter
// of the two-stage routines matches the reference for the whole name, and
// a name cut to its first letter answers for no routine at all.
TEST(LapackCompute, Iparam2stageReadsTheWholeName) {
  iparam2stage_fn ref = reference_iparam2stage();
  ASSERT_NE(ref, nullptr);
  struct Case {
    const char* name;
    const char* opts;
    rvn_int n, nb, ib, nx;
  };
  const Case cases[] = {
      {"ZHETRD_2STAGE", "VNU", 100, 16, 16, 1},  {"DSYTRD_2STAGE", "NNL", 57, 32, 16, -1},
      {"ZHETRD_HE2HB", "N", 40, 16, 16, -1},     {"DSYTRD_SB2ST", "V", 40, 32, 16, 3},
      {"DGEBRD_2STAGE", "N", 33, 32, 16, -1},    {"zhetrd_hb2st", "v", 25, 16, 8, -1},
      {"XHETRD_2STAGE", "N", 10, 16, 16, -1},
  };
  for (const Case& c : cases) {
    for (rvn_int ispec = 16; ispec <= 22; ++ispec) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(ispec));
      const int32_t name_len = static_cast<int32_t>(std::strlen(c.name));
      const int32_t opts_len = static_cast<int32_t>(std::strlen(c.opts));
      const rvn_int want = ref(&ispec, c.name, c.opts, &c.n, &c.nb, &c.ib, &c.nx, name_len, opts_len);
      EXPECT_EQ(iparam2stage(&ispec, c.name, c.opts, &c.n, &c.nb, &c.ib, &c.nx, name_len, opts_len), want);
    }
  }
  // The workspace of ZHETRD_2STAGE is large; read through one letter the
  // name names no reduction and the answer is the minimum, 1.
  const rvn_int ispec = 20, n = 100, nb = 16, ib = 16, nx = -1;
  EXPECT_GT(iparam2stage(&ispec, "ZHETRD_2STAGE", "N", &n, &nb, &ib, &nx, 13, 1), 1000);
  EXPECT_EQ(iparam2stage(&ispec, "ZHETRD_2STAGE", "N", &n, &nb, &ib, &nx, 1, 1), 1);
}

// Complex function values arrive in the caller's element.
TEST(LapackCompute, ComplexResultsThroughTheFirstArgument) {
  zc x(1.0, 2.0), y(3.0, 4.0), q(-1.0, -1.0);
  zladiv(zp(&q), zp(&x), zp(&y));
  EXPECT_NEAR(q.real(), 0.44, 1e-15);
  EXPECT_NEAR(q.imag(), 0.08, 1e-15);
  // zlarnd with distribution 4 (uniform on the unit disc) advances the seed.
  rvn_int seed[4] = {1, 2, 3, 5};
  const rvn_int idist = 4;
  zc r(9.0, 9.0);
  zlarnd(zp(&r), &idist, seed);
  EXPECT_LE(std::abs(r), 1.0);
  EXPECT_NE(seed[0] * 1000000 + seed[1] * 10000 + seed[2] * 100 + seed[3], 1020305);
}

// LU without pivoting and the inverse from it: A times the inverse is the
// identity; a workspace query answers with a usable size.
TEST(LapackCompute, DoubleLuWithoutPivotingAndItsInverse) {
  const rvn_int n = 5, lda = 6;
  std::vector<double> a0(static_cast<size_t>(lda * n));
  std::vector<float> r = random_matrix(n, n, 11, 6.0f);
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i) a0[i + j * lda] = r[i + j * n];
  std::vector<double> a = a0;
  rvn_int info = -1;
  rvn_dgetrfnp(&n, &n, a.data(), &lda, &info);
  ASSERT_EQ(info, 0);
  double query = 0;
  const rvn_int minus1 = -1;
  rvn_dgetrinp(&n, a.data(), &lda, &query, &minus1, &info);
  ASSERT_EQ(info, 0);
  ASSERT_GE(query, static_cast<double>(n));
  const rvn_int lwork = static_cast<rvn_int>(query);
  std::vector<double> work(static_cast<size_t>(lwork));
  rvn_dgetrinp(&n, a.data(), &lda, work.data(), &lwork, &info);
  ASSERT_EQ(info, 0);
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      double s = 0;
      for (rvn_int k = 0; k < n; ++k) s += a0[i + k * lda] * a[k + j * lda];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
    }
  // Complex: a diagonal matrix factors to itself and inverts elementwise.
  zc z[4] = {{2, 0}, {0, 0}, {0, 0}, {0, 4}};
  const rvn_int two = 2;
  rvn_zgetrfnp(&two, &two, zp(z), &two, &info);
  ASSERT_EQ(info, 0);
  zc zwork[4];
  const rvn_int four = 4;
  rvn_zgetrinp(&two, zp(z), &two, zp(zwork), &four, &info);
  ASSERT_EQ(info, 0);
  EXPECT_NEAR(std::abs(z[0] - zc(0.5, 0)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(z[3] - zc(0, -0.25)), 0.0, 1e-15);
  // Bad arguments are reported with their positions.
  const rvn_int bad = -1;
  rvn_dgetrfnp(&n, &bad, a.data(), &lda, &info);
  EXPECT_EQ(info, -2);
  const rvn_int one = 1;
  rvn_dgetrinp(&n, a.data(), &lda, work.data(), &one, &info);
  EXPECT_EQ(info, -5);
}

// The short kernels of the extra-precise family compute; the rest answer
// -1000 in INFO and NaN as a function value.
TEST(LapackCompute, ExtraPreciseFamilyComputesItsKernelsOrFailsVisibly) {
  // Pivot growth: the least of 1 and the column maxima of |A| over those
  // of U's column (|re| + |im|; the strictly lower part is not U's).
  zc a[4] = {{4, 0}, {1, 1}, {0, 2}, {3, 0}};
  zc u[4] = {{8, 0}, {9, 9}, {1, 1}, {0.5, 0}};
  const rvn_int two = 2;
  EXPECT_DOUBLE_EQ(zla_gerpvgrw(&two, &two, zp(a), &two, zp(u), &two), 0.5);
  u[0] = zc(2, 0);
  EXPECT_DOUBLE_EQ(zla_gerpvgrw(&two, &two, zp(a), &two, zp(u), &two), 1.0);
  // Backward error: max (safe + |res|) / ayb over rows with ayb nonzero.
  zc res[2] = {{1, 1}, {3, 0}};
  double ayb[2] = {4.0, 0.0}, berr = -1;
  const rvn_int one = 1;
  zla_lin_berr(&two, &two, &one, zp(res), ayb, &berr);
  EXPECT_NEAR(berr, 0.5, 1e-15);
  // Row scaling and its inverse.
  zc x[2] = {{1, 2}, {3, 4}};
  double d[2] = {2.0, 0.5};
  zlascl2(&two, &one, d, zp(x), &two);
  EXPECT_EQ(x[0], zc(2, 4));
  EXPECT_EQ(x[1], zc(1.5, 2));
  zlarscl2(&two, &one, d, zp(x), &two);
  EXPECT_EQ(x[0], zc(1, 2));
  EXPECT_EQ(x[1], zc(3, 4));

  rvn_int info = 0;
  double rwork[4];
  zc work[8];
  rvn_int ipiv[2] = {1, 2};
  const double c[2] = {1, 1};
  const rvn_int capply = 0;
  EXPECT_TRUE(std::isnan(
      zla_gercond_c("N", &two, zp(a), &two, zp(u), &two, ipiv, c, &capply, &info, zp(work), rwork)));
  EXPECT_EQ(info, RVN_STANDIN_NOT_COMPUTED);
  info = 0;
  zc b[2] = {}, xs[2] = {};
  double rcond = 0, berr2 = 0, s[2] = {1, 1}, errn[3], errc[3], params[3] = {};
  const rvn_int nparams = 0, nerrbnds = 1;
  zherfsx("U", "N", &two, &one, zp(a), &two, zp(u), &two, ipiv, s, zp(b), &two, zp(xs), &two, &rcond, &berr2,
          &nerrbnds, errn, errc, &nparams, params, zp(work), rwork, &info);
  EXPECT_EQ(info, RVN_STANDIN_NOT_COMPUTED);
}

// ztrsyl takes rows of A as vectors with the leading dimension as stride;
// its dot products read those rows exactly, also when A ends right before
// an unmapped page.
TEST(LapackCompute, TriangularSylvesterReadsNothingPastItsMatrix) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* mem = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  ASSERT_EQ(mprotect(static_cast<char*>(mem) + page, page, PROT_NONE), 0);
  const rvn_int m = 2, n = 1, lda = 2, ldb = 1, ldc = 2, isgn = 1;
  // A upper triangular 2-by-2, its last element the last of the page.
  zc* a = reinterpret_cast<zc*>(static_cast<char*>(mem) + page) - 4;
  a[0] = zc(2, 0);
  a[1] = zc(0, 0);
  a[2] = zc(1, 1);
  a[3] = zc(3, 0);
  zc b(1, 0);
  zc c[2] = {zc(1, 0), zc(2, 0)};
  double scale = 0;
  rvn_int info = -1;
  ztrsyl("N", "N", &isgn, &m, &n, zp(a), &lda, zp(&b), &ldb, zp(c), &ldc, &scale, &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(scale, 1.0);
  // A X + X B = C with B = 1: (A + I) X = C.
  const zc x1 = c[1], x0 = c[0];
  EXPECT_NEAR(std::abs(zc(4, 0) * x1 - zc(2, 0)), 0.0, 1e-14);
  EXPECT_NEAR(std::abs(zc(3, 0) * x0 + zc(1, 1) * x1 - zc(1, 0)), 0.0, 1e-14);
  munmap(mem, 2 * page);
}

// y := alpha |op(A)| |x| + beta |y| with |z| = |re z| + |im z|; a nonzero
// result carries a safe-minimum nudge, hence the tolerance.
TEST(LapackCompute, AbsoluteMatrixVectorProductsOfTheRefinementFamily) {
  const rvn_int two = 2, one = 1, no_trans = 111, trans = 112, upper = 121, lower = 122;
  const double alpha = 1.0, beta = 2.0, zero = 0.0;
  zc a[4] = {{1, 1}, {0, 0}, {-2, 0}, {0, 3}};  // |A| = [2 2; 0 3]
  zc x[2] = {{1, 0}, {0, -1}};                   // |x| = [1 1]
  double y[2] = {-1.0, 0.0};
  zla_geamv(&no_trans, &two, &two, &alpha, zp(a), &two, zp(x), &one, &beta, y, &one);
  EXPECT_NEAR(y[0], 2.0 + 4.0, 1e-300);
  EXPECT_NEAR(y[1], 3.0, 1e-300);
  double yt[2] = {5.0, 5.0};
  zla_geamv(&trans, &two, &two, &alpha, zp(a), &two, zp(x), &one, &zero, yt, &one);
  EXPECT_NEAR(yt[0], 2.0, 1e-300);
  EXPECT_NEAR(yt[1], 5.0, 1e-300);
  // The same matrix in band storage, one super- and no subdiagonal.
  zc ab[4] = {{0, 0}, {1, 1}, {-2, 0}, {0, 3}};
  const rvn_int kl = 0, ku = 1;
  double yb[2] = {0.0, 0.0};
  zla_gbamv(&no_trans, &two, &two, &kl, &ku, &alpha, zp(ab), &two, zp(x), &one, &zero, yb, &one);
  EXPECT_NEAR(yb[0], 4.0, 1e-300);
  EXPECT_NEAR(yb[1], 3.0, 1e-300);
  // Hermitian and symmetric: |A| from either stored triangle.
  zc h[4] = {{2, 0}, {1, -1}, {1, 1}, {4, 0}};  // |A| = [2 2; 2 4]
  for (rvn_int uplo : {upper, lower}) {
    double yh[2] = {7.0, 7.0}, ys[2] = {7.0, 7.0};
    zla_heamv(&uplo, &two, &alpha, zp(h), &two, zp(x), &one, &zero, yh, &one);
    zla_syamv(&uplo, &two, &alpha, zp(h), &two, zp(x), &one, &zero, ys, &one);
    EXPECT_NEAR(yh[0], 4.0, 1e-300);
    EXPECT_NEAR(yh[1], 6.0, 1e-300);
    EXPECT_EQ(ys[0], yh[0]);
    EXPECT_EQ(ys[1], yh[1]);
  }
  // A bad operation code leaves y alone.
  const rvn_int bad = 7;
  double yk[2] = {1.5, 2.5};
  zla_geamv(&bad, &two, &two, &alpha, zp(a), &two, zp(x), &one, &beta, yk, &one);
  EXPECT_EQ(yk[0], 1.5);
  EXPECT_EQ(yk[1], 2.5);
}
