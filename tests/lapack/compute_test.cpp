// Results through the layer and the core stand-in: the library's own
// extensions against plain reference code, and a few published routines
// end to end.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <string>
#include <complex>
#include <limits>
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

// The legacy machine-parameter routines describe IEEE single precision.
TEST(LapackCompute, MachineParametersDescribeSinglePrecision) {
  rvn_int beta = 0, t = 0, rnd = 0, ieee = 0, emin = 0, emax = 0;
  float eps = 0, rmin = 0, rmax = 0;
  slamc1(&beta, &t, &rnd, &ieee);
  EXPECT_EQ(beta, std::numeric_limits<float>::radix);
  EXPECT_EQ(t, std::numeric_limits<float>::digits);
  EXPECT_EQ(rnd, 1);
  EXPECT_EQ(ieee, 1);
  slamc2(&beta, &t, &rnd, &eps, &emin, &rmin, &emax, &rmax);
  EXPECT_EQ(eps, std::numeric_limits<float>::epsilon() / 2);
  EXPECT_EQ(emin, std::numeric_limits<float>::min_exponent);
  EXPECT_EQ(rmin, std::numeric_limits<float>::min());
  EXPECT_EQ(emax, std::numeric_limits<float>::max_exponent);
  EXPECT_EQ(rmax, std::numeric_limits<float>::max());
  // Halving 1 stays exact down to the smallest subnormal, 2^-149.
  const float one = 1.0f;
  const rvn_int two = 2;
  slamc4(&emin, &one, &two);
  EXPECT_EQ(emin, std::ilogb(std::numeric_limits<float>::denorm_min()) + 1);
  const rvn_int p = 24, e = -125;
  rmax = 0;
  slamc5(&two, &p, &e, &ieee, &emax, &rmax);
  EXPECT_EQ(emax, 128);
  EXPECT_EQ(rmax, std::numeric_limits<float>::max());
  // The same as slamch reports.
  EXPECT_EQ(slamch("E"), eps);
  EXPECT_EQ(slamch("O"), rmax);
}

// The utilities that read strings see them whole, through the layer and
// the stand-in: a block size for the routine named, the comparison of
// the characters counted, the character of a transpose code.
TEST(LapackCompute, UtilitiesReadTheirStringsWhole) {
  const rvn_int one = 1, n = 200, none = -1;
  EXPECT_GT(ilaenv(&one, "DGETRF", " ", &n, &none, &none, &none, 6, 1), 1);
  // Only the first character of the name: no routine, the default 1.
  EXPECT_EQ(ilaenv(&one, "DGETRF", " ", &n, &none, &none, &none, 1, 1), 1);
  const rvn_int two = 2, three = 3;
  EXPECT_NE(lsamen(&two, "ABC", "abd", 3, 3), 0);
  EXPECT_EQ(lsamen(&three, "ABC", "abd", 3, 3), 0);
  // A string shorter than N never matches.
  EXPECT_EQ(lsamen(&three, "AB", "abd", 2, 3), 0);
  struct Case {
    rvn_int code;
    char letter;
  };
  for (const Case& c : {Case{111, 'N'}, Case{112, 'T'}, Case{113, 'C'}}) {
    char out[1] = {'?'};
    chla_transtype(out, 1, &c.code);
    EXPECT_EQ(out[0], c.letter) << c.code;
  }
}

// The double-precision forms of the stand-in's own extensions.
TEST(LapackCompute, DoubleFormsOfTheExtensionsCompute) {
  const rvn_int n = 3, nrhs = 1, ldb = 3;
  // A = L U with L unit lower bidiagonal (dl) and U upper bidiagonal (d, du).
  const double dl[2] = {0.5, -0.25}, d[3] = {4, 5, 3}, du[2] = {1, -1};
  const double x[3] = {1, -2, 3};
  double b[3];
  for (rvn_int r = 0; r < n; ++r) {
    const double ux = d[r] * x[r] + (r + 1 < n ? du[r] * x[r + 1] : 0.0);
    const double prev = r > 0 ? d[r - 1] * x[r - 1] + du[r - 1] * x[r] : 0.0;
    b[r] = ux + (r > 0 ? dl[r - 1] * prev : 0.0);
  }
  rvn_int info = -99;
  ddttrsb("N", &n, &nrhs, dl, d, du, b, &ldb, &info);
  ASSERT_EQ(info, 0);
  for (rvn_int r = 0; r < n; ++r) EXPECT_NEAR(b[r], x[r], 1e-12);

  std::complex<double> zdl[2] = {{0.5, 1}, {-0.25, 0}}, zd[3] = {{4, 1}, {5, 0}, {3, -1}}, zdu[2] = {{1, 0}, {-1, 1}};
  std::complex<double> zx[3] = {{1, 1}, {-2, 0}, {3, -1}}, zb[3];
  for (rvn_int r = 0; r < n; ++r) {
    const std::complex<double> ux = zd[r] * zx[r] + (r + 1 < n ? zdu[r] * zx[r + 1] : 0.0);
    const std::complex<double> prev = r > 0 ? zd[r - 1] * zx[r - 1] + zdu[r - 1] * zx[r] : 0.0;
    zb[r] = ux + (r > 0 ? zdl[r - 1] * prev : 0.0);
  }
  auto z = [](std::complex<double>* p) { return reinterpret_cast<RVN_Complex16*>(p); };
  zdttrsb("N", &n, &nrhs, z(zdl), z(zd), z(zdu), z(zb), &ldb, &info);
  ASSERT_EQ(info, 0);
  for (rvn_int r = 0; r < n; ++r) EXPECT_NEAR(std::abs(zb[r] - zx[r]), 0.0, 1e-12);

  // LU without pivoting of a 2-by-2: L = [1 0; 0.5 1], U = [4 2; 0 2].
  double a[4] = {4, 2, 2, 3};
  const rvn_int two = 2;
  rvn_dgetrfnpi(&two, &two, &two, a, &two, &info);
  ASSERT_EQ(info, 0);
  EXPECT_EQ(a[0], 4);
  EXPECT_EQ(a[1], 0.5);
  EXPECT_EQ(a[2], 2);
  EXPECT_EQ(a[3], 2);
}

// For a routine it does not compute the stand-in says so.
TEST(LapackCompute, UncomputedExtensionsFailVisibly) {
  double a[16] = {};
  const rvn_int one = 1;
  EXPECT_EQ(rvn_dspffrt2(a, &one, &one, a, a), RVN_STANDIN_NOT_COMPUTED);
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

// Arguments the computing routines use without a test of their own: the
// core refuses them with a report under the routine's name (and minus the
// position in INFO where there is one) and writes nothing; empty matrices
// and sizes come back at once. Each row: the call on a sentinel-filled
// array, the INFO it leaves (kNoInfo: none), the name reported ("" for
// none).
TEST(LapackCompute, ArgumentsTheRoutinesTrustAreRefusedOrReturnAtOnce) {
  constexpr rvn_int kNoInfo = 99;
  const rvn_int huge = INT64_MAX, big = rvn_int{1} << 62, empty = rvn_int{1} << 40;
  const rvn_int zero = 0, one = 1, two = 2, four = 4, eight = 8, minus = -1, nb0 = 0;
  std::vector<double> a(64, 7.0);
  std::vector<RVN_Complex16> z(64, RVN_Complex16{7.0, 7.0});
  std::vector<rvn_int> ipiv(8, 5);
  double r[8], c[8], rc = 0, cc = 0, am = 0, d1 = 1, d2 = 2;
  rvn_int info = kNoInfo;
  struct Case {
    const char* what;
    std::function<void()> call;
    rvn_int info;
    const char* reported;
  };
  const std::vector<Case> cases = {
      // Band bounds that do not fit: no ldab meets them.
      {"dgbsv kl huge", [&] { dgbsv(&four, &huge, &one, &one, a.data(), &eight, ipiv.data(), a.data(), &four, &info); },
       -6, "DGBSV"},
      {"sgbsv_ kl huge", [&] {
         sgbsv_(&four, &huge, &zero, &one, reinterpret_cast<float*>(a.data()), &eight, ipiv.data(),
                reinterpret_cast<float*>(a.data()), &four, &info);
       }, -6, "SGBSV"},
      {"dgbsv n < 0 first", [&] { dgbsv(&minus, &huge, &one, &one, a.data(), &eight, ipiv.data(), a.data(), &four, &info); },
       -1, "DGBSV"},
      {"dgbtrf kl + ku", [&] { dgbtrf(&four, &four, &big, &big, a.data(), &eight, ipiv.data(), &info); }, -6, "DGBTRF"},
      {"zgbtrf kl", [&] { zgbtrf(&four, &four, &huge, &zero, z.data(), &eight, ipiv.data(), &info); }, -6, "ZGBTRF"},
      {"dgbtrs ku", [&] {
         dgbtrs("N", &four, &one, &huge, &one, a.data(), &eight, ipiv.data(), a.data(), &four, &info);
       }, -7, "DGBTRS"},
      {"dgbtrs trans first", [&] {
         dgbtrs("X", &four, &one, &huge, &one, a.data(), &eight, ipiv.data(), a.data(), &four, &info);
       }, -1, "DGBTRS"},
      {"dgbcon kl", [&] {
         dgbcon("1", &four, &huge, &one, a.data(), &eight, ipiv.data(), &d1, &rc, r, ipiv.data(), &info);
       }, -6, "DGBCON"},
      {"dgbequ kl + ku", [&] { dgbequ(&four, &four, &huge, &one, a.data(), &eight, r, c, &rc, &cc, &am, &info); },
       -6, "DGBEQU"},
      {"dgbrfs factors only", [&] {
         const rvn_int half = huge / 2;
         dgbrfs("N", &four, &half, &one, &one, a.data(), &eight, a.data(), &eight, ipiv.data(), a.data(), &four,
                a.data(), &four, r, c, a.data(), ipiv.data(), &info);
       }, -7, "DGBRFS"},
      {"dpbtrf kd huge", [&] { dpbtrf("U", &four, &huge, a.data(), &eight, &info); }, -5, "DPBTRF"},
      {"zpbsv kd huge", [&] { zpbsv("L", &four, &huge, &one, z.data(), &eight, z.data(), &four, &info); }, -6, "ZPBSV"},
      {"dpbsv nrhs first", [&] { dpbsv("L", &four, &huge, &minus, a.data(), &eight, a.data(), &four, &info); },
       -4, "DPBSV"},
      {"dtbtrs kd huge", [&] {
         dtbtrs("U", "N", "N", &four, &huge, &one, a.data(), &eight, a.data(), &four, &info);
       }, -8, "DTBTRS"},
      {"dsbev kd huge", [&] { dsbev("N", "U", &four, &huge, a.data(), &eight, r, a.data(), &four, c, &info); },
       -6, "DSBEV"},
      {"zhbtrd kd huge", [&] {
         zhbtrd("N", "U", &four, &huge, z.data(), &eight, r, c, z.data(), &four, z.data(), &info);
       }, -6, "ZHBTRD"},
      {"dsbgv ka huge", [&] {
         dsbgv("N", "U", &four, &huge, &one, a.data(), &eight, a.data(), &four, r, a.data(), &four, c, &info);
       }, -7, "DSBGV"},
      {"dsbev_2stage kd huge", [&] {
         dsbev_2stage("N", "U", &four, &huge, a.data(), &eight, r, a.data(), &four, c, &eight, &info);
       }, -6, "DSBEV_2STAGE"},
      {"ssbevd_2stage kd huge (the renamed reference copy)", [&] {
         float* f = reinterpret_cast<float*>(a.data());
         ssbevd_2stage("N", "L", &four, &huge, f, &eight, f + 40, f + 48, &four, f + 56, &four, ipiv.data(), &one,
                       &info);
       }, -6, "SSBEVD_2STAGE"},
      {"zhbevx_2stage kd huge", [&] {
         zhbevx_2stage("N", "A", "U", &four, &huge, z.data(), &eight, z.data(), &four, &d1, &d2, &one, &two, &d1,
                       ipiv.data(), r, z.data(), &four, z.data(), &eight, c, ipiv.data(), ipiv.data(), &info);
       }, -7, "ZHBEVX_2STAGE"},
      {"dsbev_2stage jobz V first", [&] {
         dsbev_2stage("V", "U", &four, &huge, a.data(), &eight, r, a.data(), &four, c, &eight, &info);
       }, -1, "DSBEV_2STAGE"},
      {"dsbgv kb above ka", [&] {
         dsbgv("N", "U", &four, &one, &huge, a.data(), &eight, a.data(), &four, r, a.data(), &four, c, &info);
       }, -5, "DSBGV"},
      // Row swaps: the triangle letter and both indices.
      {"dsyswapr uplo B", [&] { dsyswapr("B", &four, a.data(), &four, &one, &two); }, kNoInfo, "DSYSWAPR"},
      {"dsyswapr i1 = i2 = 0", [&] { dsyswapr("U", &four, a.data(), &four, &zero, &zero); }, kNoInfo, "DSYSWAPR"},
      {"zheswapr i2 above n", [&] { zheswapr("L", &four, z.data(), &four, &one, &eight); }, kNoInfo, "ZHESWAPR"},
      {"zsyswapr lda short", [&] { zsyswapr("L", &four, z.data(), &two, &one, &two); }, kNoInfo, "ZSYSWAPR"},
      {"dsyswapr1 i1 above n", [&] { dsyswapr1("U", &four, a.data(), &four, &eight, &one); }, kNoInfo, "DSYSWAPR1"},
      {"zheswapr1 i1 = 0", [&] { zheswapr1("U", &four, z.data(), &four, &zero, &one); }, kNoInfo, "ZHESWAPR1"},
      {"ssyswapr1 i2 above n", [&] {
         ssyswapr1("U", &four, reinterpret_cast<float*>(a.data()), &four, &one, &eight);
       }, kNoInfo, "SSYSWAPR1"},
      // Blocked inverses: block sizes below 1.
      {"dsytri2x nb 0", [&] { dsytri2x("U", &four, a.data(), &four, ipiv.data(), a.data() + 32, &nb0, &info); },
       -7, "DSYTRI2X"},
      {"zhetri2x nb -1", [&] { zhetri2x("L", &four, z.data(), &four, ipiv.data(), z.data() + 32, &minus, &info); },
       -7, "ZHETRI2X"},
      {"dsytri2x uplo first", [&] { dsytri2x("X", &four, a.data(), &four, ipiv.data(), a.data() + 32, &nb0, &info); },
       -1, "DSYTRI2X"},
      // Quick returns.
      {"dgeqrt3 n 0", [&] { dgeqrt3(&four, &zero, a.data(), &four, a.data() + 32, &one, &info); }, 0, ""},
      {"zgeqrt3 n 0", [&] { zgeqrt3(&zero, &zero, z.data(), &one, z.data() + 32, &one, &info); }, 0, ""},
      {"dlaset m 0, n huge", [&] { dlaset("A", &zero, &empty, &d1, &d2, a.data(), &one); }, kNoInfo, ""},
      {"dlacpy m huge, n 0", [&] { dlacpy("A", &empty, &zero, a.data(), &one, a.data() + 32, &one); }, kNoInfo, ""},
      {"zlacp2 m 0, n huge", [&] { zlacp2("A", &zero, &huge, a.data(), &one, z.data(), &one); }, kNoInfo, ""},
      {"slag2d m 0, n huge", [&] {
         slag2d(&zero, &huge, reinterpret_cast<float*>(z.data()), &one, a.data(), &one, &info);
       }, 0, ""},
      {"zlacgv incx 0, n huge and even", [&] { zlacgv(&huge, z.data(), &zero); }, kNoInfo, ""},
      {"zlapmt m -1", [&] { zlapmt(&one, &minus, &four, z.data(), &one, ipiv.data()); }, kNoInfo, ""},
      {"slarfx m 0", [&] {
         float* f = reinterpret_cast<float*>(a.data());
         slarfx("L", &zero, &four, f, f + 8, f + 16, &one, f + 40);
       }, kNoInfo, ""},
      {"dlaswp incx 0, k2 huge", [&] { dlaswp(&four, a.data(), &four, &one, &huge, ipiv.data(), &zero); }, kNoInfo, ""},
      // Arguments the routines take without a test of their own.
      {"dlaswp k1 0", [&] { dlaswp(&four, a.data(), &four, &zero, &two, ipiv.data(), &one); }, kNoInfo, "DLASWP"},
      {"dlarft direct X", [&] {
         dlarft("X", "C", &four, &two, a.data(), &four, r, a.data() + 32, &two);
       }, kNoInfo, "DLARFT"},
      {"dlarft storev X", [&] {
         dlarft("F", "X", &four, &two, a.data(), &four, r, a.data() + 32, &two);
       }, kNoInfo, "DLARFT"},
      // A tall-skinny factor shorter than its header.
      {"dgemqr tsize 2", [&] {
         dgemqr("L", "N", &four, &two, &one, a.data(), &four, a.data() + 32, &two, a.data() + 40, &four, c, &eight,
                &info);
       }, -9, "DGEMQR"},
      {"dgemqr side first", [&] {
         dgemqr("X", "N", &four, &two, &one, a.data(), &four, a.data() + 32, &two, a.data() + 40, &four, c, &eight,
                &info);
       }, -1, "DGEMQR"},
      // Orders and counts too large to hold: a query sizes without
      // allocating; a call that cannot hold its arrays answers the
      // stand-in's memory status, which the C interface makes its own.
      {"rvn_dgetrinp query, n = 2^40", [&] {
         double size = 0;
         rvn_dgetrinp(&empty, a.data(), &empty, &size, &minus, &info);
         EXPECT_GE(size, static_cast<double>(empty));
       }, 0, ""},
      {"rvn_dgetrinp n = 2^63 - 1: pivots no vector can count", [&] {
         rvn_dgetrinp(&huge, a.data(), &huge, r, &huge, &info);
       }, RVN_STANDIN_NO_MEMORY, ""},
      {"rvn_sgetrinp n = 2^63 - 1: the memory status, not a bad workspace size", [&] {
         rvn_sgetrinp(&huge, reinterpret_cast<float*>(a.data()), &huge, reinterpret_cast<float*>(r), &huge, &info);
       }, RVN_STANDIN_NO_MEMORY, ""},
      {"rvn_cgetrinp n = 2^63 - 1", [&] {
         rvn_cgetrinp(&huge, reinterpret_cast<RVN_Complex8*>(z.data()), &huge, reinterpret_cast<RVN_Complex8*>(r),
                      &huge, &info);
       }, RVN_STANDIN_NO_MEMORY, ""},
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's allocator ends the program on such a size
      {"zgerfsx nrhs = 2^40", [&] {
         const rvn_int nparams = 0, three = 3;
         zgerfsx("N", "N", &one, &empty, z.data(), &one, z.data(), &one, ipiv.data(), r, c, z.data(), &one,
                 z.data() + 8, &one, &rc, r, &three, r, c, &nparams, nullptr, z.data() + 16, r, &info);
       }, RVN_STANDIN_NO_MEMORY, ""},
      {"ssysvxx factored, n = 2^40: the pivot growth's column maxima", [&] {
         const rvn_int nparams = 0, three = 3, past = empty + 1;
         float* f = reinterpret_cast<float*>(a.data());
         char equed = 'N';
         float rcond = 0, growth = 0;
         ssysvxx("F", "U", &empty, &one, f, &past, f, &empty, ipiv.data(), &equed, f, f, &empty, f, &empty, &rcond,
                 &growth, f, &three, f, f, &nparams, nullptr, f, ipiv.data(), &info);
       }, RVN_STANDIN_NO_MEMORY, ""},
#endif
      // An empty system with a count of right-hand sides no loop can walk.
      {"sgetsls no rows or columns, nrhs huge", [&] {
         float* f = reinterpret_cast<float*>(a.data());
         const rvn_int lwork = 8;
         float work[8];
         sgetsls("N", &zero, &zero, &huge, f, &one, f, &one, work, &lwork, &info);
       }, 0, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::fill(a.begin(), a.end(), 7.0);
    std::fill(z.begin(), z.end(), RVN_Complex16{7.0, 7.0});
    info = kNoInfo;
    testing::internal::CaptureStdout();
    k.call();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(info, k.info);
    if (*k.reported) EXPECT_NE(out.find("entry to " + std::string(k.reported) + "."), std::string::npos) << out;
    else EXPECT_EQ(out, "");
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], 7.0) << i;
    for (size_t i = 0; i < z.size(); ++i) ASSERT_EQ(z[i].real, 7.0) << i;
  }
  // The indices and letter still swap when they are sound.
  for (int i = 0; i < 16; ++i) a[i] = i;
  dsyswapr("L", &four, a.data(), &four, &one, &four);
  EXPECT_EQ(a[0], 15);
  EXPECT_EQ(a[15], 0);
}

// The complex products of a triangle with its conjugate transpose, and
// the inverses from Cholesky factors built on them: U U^H and L^H L
// against plain sums (orders across the block size, the other triangle
// untouched), A A^-1 = I, and the last column of an upper triangle
// ending where an inaccessible page begins.
template <class T> std::vector<T> triangle_product(char uplo, rvn_int n, const std::vector<T>& a, rvn_int lda) {
  std::vector<T> r = a;
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      if (uplo == 'U' ? i > j : i < j) continue;
      T s{};
      for (rvn_int k = 0; k < n; ++k)
        s += uplo == 'U' ? (k >= j ? a[i + k * lda] * std::conj(a[j + k * lda]) : T{})
                         : (k >= i ? std::conj(a[k + i * lda]) * a[k + j * lda] : T{});
      r[i + j * lda] = s;
    }
  return r;
}

TEST(LapackCompute, ComplexTriangleProductsAndInversesFromCholeskyFactors) {
  using zc = std::complex<double>;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (rvn_int n : {1, 3, 64, 65, 130})
    for (char uplo : {'U', 'L'}) {
      SCOPED_TRACE(std::to_string(n) + uplo);
      const rvn_int lda = n + 2;
      std::vector<zc> a(static_cast<size_t>(lda * n));
      // Off the diagonal small enough that the factor is well conditioned.
      for (auto& x : a) x = zc(u(gen), u(gen)) / static_cast<double>(n);
      for (rvn_int i = 0; i < n; ++i) a[i + i * lda] = zc(2.0 + u(gen), 0.0);
      const std::vector<zc> want = triangle_product(uplo, n, a, lda);
      std::vector<zc> got = a;
      rvn_int info = 9;
      zlauum(&uplo, &n, reinterpret_cast<RVN_Complex16*>(got.data()), &lda, &info);
      ASSERT_EQ(info, 0);
      for (size_t k = 0; k < a.size(); ++k) ASSERT_LT(std::abs(got[k] - want[k]), 1e-12 * n) << k;
      std::vector<std::complex<float>> f(a.begin(), a.end()), fwant(want.begin(), want.end());
      clauum(&uplo, &n, reinterpret_cast<RVN_Complex8*>(f.data()), &lda, &info);
      ASSERT_EQ(info, 0);
      for (size_t k = 0; k < a.size(); ++k) ASSERT_LT(std::abs(f[k] - fwant[k]), 1e-4f * n) << k;
      // The factor's matrix U^H U (or L L^H) times the inverse zpotri forms.
      std::vector<zc> full(static_cast<size_t>(n * n)), inv = a;
      for (rvn_int i = 0; i < n; ++i)
        for (rvn_int j = 0; j < n; ++j) {
          zc s{};
          for (rvn_int k = 0; k < n; ++k) {
            // U^H U from U(k, i), or L L^H from L(i, k).
            const zc fi = uplo == 'U' ? (k <= i ? a[k + i * lda] : zc{}) : (k <= i ? a[i + k * lda] : zc{});
            const zc fj = uplo == 'U' ? (k <= j ? a[k + j * lda] : zc{}) : (k <= j ? a[j + k * lda] : zc{});
            s += uplo == 'U' ? std::conj(fi) * fj : fi * std::conj(fj);
          }
          full[i + j * n] = s;
        }
      zpotri(&uplo, &n, reinterpret_cast<RVN_Complex16*>(inv.data()), &lda, &info);
      ASSERT_EQ(info, 0);
      auto x = [&](rvn_int i, rvn_int j) {
        const bool stored = uplo == 'U' ? i <= j : i >= j;
        return stored ? inv[i + j * lda] : std::conj(inv[j + i * lda]);
      };
      double worst = 0;
      for (rvn_int i = 0; i < n; ++i)
        for (rvn_int j = 0; j < n; ++j) {
          zc s{};
          for (rvn_int k = 0; k < n; ++k) s += full[i + k * n] * x(k, j);
          worst = std::max(worst, std::abs(s - zc(i == j ? 1.0 : 0.0)));
        }
      EXPECT_LT(worst, 1e-9);
    }
  // n = 3 in a 3 x 3 array that ends at an inaccessible page.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  auto* base = static_cast<unsigned char*>(
      mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(base, MAP_FAILED);
  ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
  auto* cell = reinterpret_cast<RVN_Complex16*>(base + page - 9 * sizeof(RVN_Complex16));
  const rvn_int three = 3;
  for (int which = 0; which < 3; ++which) {
    for (int k = 0; k < 9; ++k) cell[k] = RVN_Complex16{k % 4 == 0 ? 2.0 : 0.25, 0.0};
    rvn_int info = 9;
    if (which == 0) zlauum("U", &three, cell, &three, &info);
    if (which == 1) zpotri("U", &three, cell, &three, &info);
    if (which == 2) zpftri("N", "U", &three, cell + 3, &info);  // 6 elements of RFP storage
    if (which < 2) EXPECT_EQ(info, 0) << which;
    else EXPECT_GE(info, 0);
  }
  munmap(base, 2 * page);
}

// ------------------------------------------------------- compact layout
// nm matrices interleaved in packs: element (i, j) of matrix p lies at
// lane p % P of pack p / P, the packs' elements in column (layout 102) or
// row (layout 101) order; P is 4, 8 or 16 elements for the formats 181 to
// 183 in single precision, 2, 4 or 8 in double, real or complex.
template <class T>
struct Compact {
  int32_t layout, format;
  rvn_int rows, cols, ld, nm;
  std::vector<T> data;
  static constexpr bool single = std::is_same_v<T, float> || std::is_same_v<T, cf>;
  rvn_int pack() const { return rvn_int{single ? 4 : 2} << (format - 181); }
  Compact(int32_t layout_, int32_t format_, rvn_int rows_, rvn_int cols_, rvn_int nm_)
      : layout(layout_), format(format_), rows(rows_), cols(cols_), ld(layout_ == 102 ? rows_ : cols_), nm(nm_),
        data(static_cast<size_t>(ld * (layout_ == 102 ? cols_ : rows_) * pack() * ((nm_ + pack() - 1) / pack()))) {}
  T& at(rvn_int p, rvn_int i, rvn_int j) {
    const rvn_int off = layout == 102 ? i + j * ld : j + i * ld;
    return data[static_cast<size_t>((p / pack()) * ld * (layout == 102 ? cols : rows) * pack() + off * pack() + p % pack())];
  }
  float* raw() { return reinterpret_cast<float*>(data.data()); }
  RVN_Complex8* cx() { return reinterpret_cast<RVN_Complex8*>(data.data()); }
  double* draw() { return reinterpret_cast<double*>(data.data()); }
  RVN_Complex16* zx() { return reinterpret_cast<RVN_Complex16*>(data.data()); }
  // Matrix p alone, column-major with leading dimension rows.
  std::vector<T> matrix(rvn_int p) {
    std::vector<T> m(static_cast<size_t>(rows * cols));
    for (rvn_int j = 0; j < cols; ++j)
      for (rvn_int i = 0; i < rows; ++i) m[i + j * rows] = at(p, i, j);
    return m;
  }
};

template <class T>
T random_element(std::mt19937& gen) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  if constexpr (std::is_floating_point_v<T>) return u(gen);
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
  if constexpr (std::is_floating_point_v<T>) return v;
  else return std::conj(v);
}

// nm Hermitian positive definite matrices B^H B, B diagonally dominant.
template <class T>
Compact<T> positive_definite(int32_t layout, int32_t format, rvn_int n, rvn_int nm, unsigned seed) {
  Compact<T> b(layout, format, n, n, nm), c(layout, format, n, n, nm);
  fill_dominant(b, seed);
  for (rvn_int p = 0; p < nm; ++p)
    for (rvn_int i = 0; i < n; ++i)
      for (rvn_int j = 0; j < n; ++j) {
        T s(0);
        for (rvn_int k = 0; k < n; ++k) s += conj_of(b.at(p, k, i)) * b.at(p, k, j);
        c.at(p, i, j) = s;
      }
  return c;
}

// Cholesky of Hermitian positive definite matrices: U^H U or L L^H gives A back.
template <class T>
void compact_cholesky(int32_t layout, int32_t uplo) {
  const rvn_int n = 4, nm = 6;
  const int32_t format = 181;
  Compact<T> c = positive_definite<T>(layout, format, n, nm, 23);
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

// Double real and double complex: each matrix of a batch against the
// unpacked routine on that matrix alone (LU without pivoting, its inverse,
// Cholesky, QR), in both layouts and a batch that ends in a partial pack.
template <class T>
void compact_double_matches_unpacked(int32_t layout, int32_t format) {
  using Z = RVN_Complex16;
  constexpr bool real = std::is_same_v<T, double>;
  auto p = [](std::vector<T>& v) {
    if constexpr (real) return v.data();
    else return reinterpret_cast<Z*>(v.data());
  };
  auto close = [](const std::vector<T>& got, const std::vector<T>& want, const char* what, rvn_int mat) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_LT(std::abs(got[k] - want[k]), 1e-12) << what << " " << mat << ":" << k;
  };
  const rvn_int n = 4, m = 6, nm = 5;
  std::vector<T> work(64);
  const rvn_int lwork = 64;
  // LU without pivoting and the inverse from it.
  Compact<T> lu(layout, format, n, n, nm);
  fill_dominant(lu, 41);
  const Compact<T> lu0 = lu;
  rvn_int info = -99;
  if constexpr (real) rvn_dgetrfnp_compact(layout, n, n, lu.draw(), lu.ld, &info, format, nm);
  else rvn_zgetrfnp_compact(layout, n, n, lu.zx(), lu.ld, &info, format, nm);
  ASSERT_EQ(info, 0);
  const Compact<T> factored = lu;
  if constexpr (real) rvn_dgetrinp_compact(layout, n, lu.draw(), lu.ld, work.data(), lwork, &info, format, nm);
  else rvn_zgetrinp_compact(layout, n, lu.zx(), lu.ld, p(work), lwork, &info, format, nm);
  ASSERT_EQ(info, 0);
  for (rvn_int mat = 0; mat < nm; ++mat) {
    std::vector<T> a = Compact<T>(lu0).matrix(mat);
    if constexpr (real) rvn_dgetrfnp(&n, &n, p(a), &n, &info);
    else rvn_zgetrfnp(&n, &n, p(a), &n, &info);
    ASSERT_EQ(info, 0);
    close(Compact<T>(factored).matrix(mat), a, "getrfnp", mat);
    if constexpr (real) rvn_dgetrinp(&n, p(a), &n, p(work), &lwork, &info);
    else rvn_zgetrinp(&n, p(a), &n, p(work), &lwork, &info);
    ASSERT_EQ(info, 0);
    close(lu.matrix(mat), a, "getrinp", mat);
  }
  // Cholesky of B^H B, each triangle.
  for (int32_t uplo : {121, 122}) {
    Compact<T> c = positive_definite<T>(layout, format, n, nm, 43);
    const Compact<T> c0 = c;
    if constexpr (real) rvn_dpotrf_compact(layout, uplo, n, c.draw(), c.ld, &info, format, nm);
    else rvn_zpotrf_compact(layout, uplo, n, c.zx(), c.ld, &info, format, nm);
    ASSERT_EQ(info, 0);
    const char* letter = uplo == 121 ? "U" : "L";
    for (rvn_int mat = 0; mat < nm; ++mat) {
      std::vector<T> a = Compact<T>(c0).matrix(mat), got = c.matrix(mat);
      if constexpr (real) dpotrf(letter, &n, p(a), &n, &info);
      else zpotrf(letter, &n, p(a), &n, &info);
      ASSERT_EQ(info, 0);
      // Only the factor's triangle is defined.
      for (rvn_int j = 0; j < n; ++j)
        for (rvn_int i = 0; i < n; ++i)
          if (uplo == 121 ? i > j : i < j) a[i + j * n] = got[i + j * n];
      close(got, a, letter, mat);
    }
  }
  // QR of tall matrices; TAU in the compact layout of a column.
  Compact<T> q(layout, format, m, n, nm), tau(102, format, n, 1, nm);
  fill_dominant(q, 47);
  const Compact<T> q0 = q;
  if constexpr (real) rvn_dgeqrf_compact(layout, m, n, q.draw(), q.ld, tau.draw(), work.data(), lwork, &info, format, nm);
  else rvn_zgeqrf_compact(layout, m, n, q.zx(), q.ld, tau.zx(), p(work), lwork, &info, format, nm);
  ASSERT_EQ(info, 0);
  for (rvn_int mat = 0; mat < nm; ++mat) {
    std::vector<T> a = Compact<T>(q0).matrix(mat), t(static_cast<size_t>(n));
    if constexpr (real) dgeqrf(&m, &n, p(a), &m, p(t), p(work), &lwork, &info);
    else zgeqrf(&m, &n, p(a), &m, p(t), p(work), &lwork, &info);
    ASSERT_EQ(info, 0);
    close(q.matrix(mat), a, "geqrf", mat);
    close(tau.matrix(mat), t, "tau", mat);
  }
}

TEST(LapackCompute, CompactDoubleRoutinesMatchTheUnpackedRoutineOnEachMatrix) {
  using cd = std::complex<double>;
  for (int32_t layout : {101, 102})
    for (int32_t format : {181, 183}) {
      SCOPED_TRACE(testing::Message() << layout << "/" << format);
      compact_double_matches_unpacked<double>(layout, format);
      compact_double_matches_unpacked<cd>(layout, format);
    }
  // The failing matrix of a batch, the others still factored; a bad format.
  Compact<double> c(102, 181, 2, 2, 3);
  for (rvn_int mat = 0; mat < 3; ++mat) c.at(mat, 0, 0) = 2, c.at(mat, 1, 1) = 3, c.at(mat, 1, 0) = 4;
  c.at(1, 0, 0) = 0;
  rvn_int info = 0;
  rvn_dgetrfnp_compact(102, 2, 2, c.draw(), 2, &info, 181, 3);
  EXPECT_EQ(info, 1);
  EXPECT_EQ(c.at(2, 1, 0), 2.0);
  rvn_zpotrf_compact(102, 121, 2, c.zx(), 2, &info, 184, 1);
  EXPECT_EQ(info, -7);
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

// The legacy machine-parameter routines agree with the machine-parameter
// function on every value they share.
TEST(LapackCompute, LegacyMachineParametersAgreeWithDlamch) {
  rvn_int beta = 0, t = 0, rnd = -1, ieee = -1, emin = 0, emax = 0;
  double eps = 0, rmin = 0, rmax = 0;
  dlamc2(&beta, &t, &rnd, &eps, &emin, &rmin, &emax, &rmax);
  rvn_int beta1 = 0, t1 = 0, rnd1 = -1;
  dlamc1(&beta1, &t1, &rnd1, &ieee);
  rvn_int emin4 = 0;
  const double one = 1.0;
  dlamc4(&emin4, &one, &beta);
  rvn_int emax5 = 0;
  double rmax5 = 0;
  dlamc5(&beta, &t, &emin, &ieee, &emax5, &rmax5);
  const double a = 0.25, b = 0.5;
  struct Case {
    const char* letter;
    double value;
  } cases[] = {{"B", double(beta)}, {"N", double(t)},   {"R", double(rnd)},   {"E", eps},
               {"M", double(emin)}, {"U", rmin},        {"L", double(emax)},  {"O", rmax},
               {"B", double(beta1)}, {"N", double(t1)}, {"R", double(rnd1)},  {"M", double(emin4)},
               {"L", double(emax5)}, {"O", rmax5}};
  for (const Case& c : cases) EXPECT_EQ(c.value, dlamch(c.letter)) << c.letter;
  EXPECT_EQ(ieee, 1);
  EXPECT_EQ(dlamc3(&a, &b), 0.75);
}

// LU without pivoting and the inverse from its factors: A times the
// inverse is the identity; a workspace query answers at least N.
TEST(LapackCompute, GetrinpInvertsFromTheFactorsOfGetrfnp) {
  const rvn_int n = 4, lda = 5;
  std::vector<float> r = random_matrix(n, n, 11, 6.0f), a0(static_cast<size_t>(lda * n));
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i) a0[i + j * lda] = r[i + j * n];
  std::vector<float> a = a0;
  rvn_int info = -99;
  rvn_sgetrfnp(&n, &n, a.data(), &lda, &info);
  ASSERT_EQ(info, 0);
  float query = 0;
  const rvn_int minus1 = -1;
  rvn_sgetrinp(&n, a.data(), &lda, &query, &minus1, &info);
  ASSERT_EQ(info, 0);
  EXPECT_GE(query, float(n));
  std::vector<float> work(static_cast<size_t>(query));
  const rvn_int lwork = static_cast<rvn_int>(query);
  rvn_sgetrinp(&n, a.data(), &lda, work.data(), &lwork, &info);
  ASSERT_EQ(info, 0);
  for (rvn_int i = 0; i < n; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      double s = 0;
      for (rvn_int k = 0; k < n; ++k) s += double(a0[i + k * lda]) * a[k + j * lda];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-5) << i << "," << j;
    }
  // Bad arguments carry their own positions.
  const rvn_int neg = -1, small = 0;
  rvn_sgetrfnp(&n, &n, a.data(), &small, &info);
  EXPECT_EQ(info, -4);
  rvn_sgetrinp(&neg, a.data(), &lda, work.data(), &lwork, &info);
  EXPECT_EQ(info, -1);
}

// Diagonal row scaling and its inverse; adding into a doubled-single pair
// keeps the exact sum in the pair.
TEST(LapackCompute, RowScalingsAndDoubledSingleSums) {
  const rvn_int m = 3, n = 2, ldx = 4;
  const double d[3] = {2.0, -4.0, 0.5};
  double x[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  const double x0[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  dlascl2(&m, &n, d, x, &ldx);
  EXPECT_EQ(x[1], -8.0);
  EXPECT_EQ(x[6], 3.0);
  EXPECT_EQ(x[3], 0.0);  // outside the m rows
  dlarscl2(&m, &n, d, x, &ldx);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(x[i], x0[i]) << i;

  const rvn_int two = 2;
  double hi[2] = {1.0, 1e16}, lo[2] = {0.0, 0.0};
  const double w[2] = {1e-17, 1.0};
  dla_wwaddw(&two, hi, lo, w);
  EXPECT_EQ(hi[0], 1.0);
  EXPECT_EQ(lo[0], 1e-17);
  EXPECT_EQ(hi[1] + lo[1], 1e16 + 1.0);
  EXPECT_EQ(hi[1] - 1e16 + lo[1], 1.0);
}

// The companion row swap does what the published one does; a routine the
// stand-in cannot compute answers INFO = -1000.
TEST(LapackCompute, CompanionSwapAndUnavailableRoutines) {
  const rvn_int n = 3, lda = 3, i1 = 1, i2 = 3;
  double a[9], b[9];
  for (int i = 0; i < 9; ++i) a[i] = b[i] = i + 1;
  dsyswapr("U", &n, a, &lda, &i1, &i2);
  dsyswapr1("U", &n, b, &lda, &i1, &i2);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], b[i]) << i;

  const rvn_int k = 1;
  double dd[2] = {}, z[2] = {}, vf[2] = {}, vl[2] = {}, difl[2] = {}, difr[2] = {}, ds[2] = {}, wk[8] = {};
  rvn_int info = 0;
  dlasd9(&k, &k, &k, dd, z, vf, vl, difl, difr, ds, wk, &info);
  EXPECT_EQ(info, -1000);
}

}  // namespace

namespace {

// y := alpha |op(A)| |x| + beta |y| in general, band and symmetric storage
// against plain loops; a row whose terms are all zero stays exactly zero.
TEST(LapackCompute, AbsoluteValueProductsAgreeWithPlainLoops) {
  const rvn_int m = 4, n = 3, lda = 5;
  double a[lda * n];
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < lda; ++i) a[i + j * lda] = (i + 1) * (j % 2 ? -1.0 : 1.0) + 0.5 * j;
  for (rvn_int j = 0; j < n; ++j) a[3 + j * lda] = 0.0;  // row 4 is zero
  const double x[8] = {1.0, -99.0, -2.0, -99.0, 0.5, -99.0, 3.0, -99.0};  // increment 2
  const double alpha = 2.0, beta = -0.5;
  struct Case {
    rvn_int trans, incx, incy;
  } cases[] = {{111, 2, 1}, {112, 2, 1}, {113, -2, -1}, {111, -2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trans * 100 + c.incx);
    const bool plain = c.trans == 111;
    const rvn_int leny = plain ? m : n, lenx = plain ? n : m;
    double y[4] = {1.0, -2.0, 0.0, 0.0};
    double want[4];
    for (rvn_int i = 0; i < leny; ++i) {
      const rvn_int iy = c.incy > 0 ? i : leny - 1 - i;
      double t = beta * std::fabs(y[iy]);
      for (rvn_int j = 0; j < lenx; ++j) {
        const rvn_int jx = c.incx > 0 ? 2 * j : 2 * (lenx - 1 - j);
        t += alpha * std::fabs(plain ? a[i + j * lda] : a[j + i * lda]) * std::fabs(x[jx]);
      }
      want[iy] = t;
    }
    dla_geamv(&c.trans, &m, &n, &alpha, a, &lda, x, &c.incx, &beta, y, &c.incy);
    for (rvn_int i = 0; i < leny; ++i) EXPECT_DOUBLE_EQ(y[i], want[i]) << i;
    if (plain) {
      EXPECT_EQ(y[3], 0.0);  // zero row, y zero: symbolically zero
    }
  }

  // The band product equals the general one on the band's full matrix.
  const rvn_int kl = 1, ku = 1, ldab = 3, nb = 4;
  double full[16] = {}, ab[ldab * nb] = {};
  for (rvn_int j = 0; j < nb; ++j)
    for (rvn_int i = 0; i < nb; ++i)
      if (i - j <= kl && j - i <= ku) {
        full[i + j * nb] = 1.0 + i - 2.0 * j;
        ab[ku + i - j + j * ldab] = full[i + j * nb];
      }
  const double xb[4] = {1.0, -1.0, 2.0, 0.25};
  const rvn_int one = 1;
  for (rvn_int t : {111, 112}) {
    double y1[4] = {0.5, 0, -1, 2}, y2[4] = {0.5, 0, -1, 2};
    dla_gbamv(&t, &nb, &nb, &kl, &ku, &alpha, ab, &ldab, xb, &one, &beta, y1, &one);
    dla_geamv(&t, &nb, &nb, &alpha, full, &nb, xb, &one, &beta, y2, &one);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(y1[i], y2[i]) << t << " " << i;
  }
  // The symmetric product reads one triangle as the whole matrix.
  double sym[16], tri[16];
  for (rvn_int j = 0; j < nb; ++j)
    for (rvn_int i = 0; i < nb; ++i) {
      sym[i + j * nb] = 1.0 + i + j - (i == j ? 5.0 : 0.0);
      tri[i + j * nb] = i <= j ? sym[i + j * nb] : 1e9;  // the lower part is never read
    }
  const rvn_int upper = 121, notrans = 111;
  double y1[4] = {1, 1, 1, 1}, y2[4] = {1, 1, 1, 1};
  dla_syamv(&upper, &nb, &alpha, tri, &nb, xb, &one, &beta, y1, &one);
  dla_geamv(&notrans, &nb, &nb, &alpha, sym, &nb, xb, &one, &beta, y2, &one);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(y1[i], y2[i]) << i;
}

TEST(LapackCompute, BackwardErrorAndPivotGrowth) {
  const rvn_int n = 3, nz = 2, nrhs = 2;
  const double res[6] = {1.0, -4.0, 0.5, 0.0, 2.0, -3.0};
  const double ayb[6] = {2.0, 8.0, 0.0, 1.0, 0.5, 6.0};  // a zero denominator is skipped
  double berr[2] = {-1, -1};
  dla_lin_berr(&n, &nz, &nrhs, res, ayb, berr);
  EXPECT_DOUBLE_EQ(berr[0], 0.5);
  EXPECT_DOUBLE_EQ(berr[1], 4.0);

  // Growth: column 1 max |A| 4 over max |U| 2; column 2 3 over 6.
  const double a[4] = {4.0, -1.0, 3.0, 0.5}, af[4] = {2.0, 99.0, -6.0, 1.0};
  const rvn_int two = 2, one = 1;
  EXPECT_DOUBLE_EQ(dla_gerpvgrw(&two, &two, a, &two, af, &two), 0.5);
  EXPECT_DOUBLE_EQ(dla_gerpvgrw(&two, &one, a, &two, af, &two), 1.0);  // never above 1
}

}  // namespace

// ------------------------------------------------------- edge extents
// Calls at the edges of their sizes read and write only the arrays their
// arguments describe: each array of exactly its documented extent ends
// where an inaccessible page begins (an array of no elements is the page
// itself), C of ?larfx starts right after one. Each row makes its calls
// and checks what they compute.
TEST(LapackCompute, EdgeSizesKeepToTheArraysTheyDescribe) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  constexpr int kCells = 8;
  // Cell k: readable page 2k + 1 between inaccessible pages 2k and 2k + 2.
  auto* base = static_cast<unsigned char*>(
      mmap(nullptr, (2 * kCells + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(base, MAP_FAILED);
  for (int k = 0; k <= kCells; ++k) ASSERT_EQ(mprotect(base + 2 * k * page, page, PROT_NONE), 0);
  auto tail = [&](int k, size_t bytes) { return base + (2 * k + 2) * page - bytes; };
  auto head = [&](int k) { return base + (2 * k + 1) * page; };
  auto at_end = [&](int k, std::initializer_list<double> v) {
    double* p = reinterpret_cast<double*>(tail(k, v.size() * sizeof(double)));
    std::copy(v.begin(), v.end(), p);
    return p;
  };
  const rvn_int zero = 0, one = 1, two = 2, three = 3, four = 4, six = 6;
  rvn_int info = 99;
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"dgtsv, no right-hand sides, n = 2: the factors, b untouched", [&] {
         double *dl = at_end(0, {1}), *d = at_end(1, {4, 3}), *du = at_end(2, {2});
         auto* b = reinterpret_cast<double*>(tail(3, 0));
         dgtsv(&two, &zero, dl, d, du, b, &two, &info);
         EXPECT_EQ(info, 0);
         EXPECT_DOUBLE_EQ(d[0], 4);
         EXPECT_DOUBLE_EQ(d[1], 3 - 0.25 * 2);
       }},
      {"sgtsv, no right-hand sides, n = 1", [&] {
         auto* d = reinterpret_cast<float*>(tail(1, sizeof(float)));
         *d = 2;
         sgtsv(&one, &zero, reinterpret_cast<float*>(tail(0, 0)), d, reinterpret_cast<float*>(tail(2, 0)),
               reinterpret_cast<float*>(tail(3, 0)), &one, &info);
         EXPECT_EQ(info, 0);
       }},
      {"sgelss and zgelss, no right-hand sides: the singular values", [&] {
         auto* a = reinterpret_cast<float*>(tail(0, 6 * sizeof(float)));
         const float a0[6] = {3, 0, 0, 0, 2, 0};
         std::copy(a0, a0 + 6, a);
         auto* s = reinterpret_cast<float*>(tail(1, 2 * sizeof(float)));
         const float rcond = -1;
         rvn_int rank = 0, query = -1;
         float size = 0;
         sgelss(&three, &two, &zero, a, &three, reinterpret_cast<float*>(tail(3, 0)), &three, s, &rcond, &rank,
                &size, &query, &info);
         ASSERT_EQ(info, 0);
         const rvn_int lwork = static_cast<rvn_int>(size);
         auto* work = reinterpret_cast<float*>(tail(2, static_cast<size_t>(lwork) * sizeof(float)));
         sgelss(&three, &two, &zero, a, &three, reinterpret_cast<float*>(tail(3, 0)), &three, s, &rcond, &rank,
                work, &lwork, &info);
         EXPECT_EQ(info, 0);
         EXPECT_EQ(rank, 2);
         EXPECT_FLOAT_EQ(s[0], 3);
         EXPECT_FLOAT_EQ(s[1], 2);
         auto* za = reinterpret_cast<RVN_Complex16*>(tail(0, 6 * sizeof(RVN_Complex16)));
         for (int k = 0; k < 6; ++k) za[k] = RVN_Complex16{a0[k], 0};
         double* ds = at_end(1, {0, 0});
         double* rwork = at_end(4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // 5 min(m, n)
         const double drcond = -1;
         RVN_Complex16 zsize{};
         zgelss(&three, &two, &zero, za, &three, reinterpret_cast<RVN_Complex16*>(tail(3, 0)), &three, ds, &drcond,
                &rank, &zsize, &query, rwork, &info);
         ASSERT_EQ(info, 0);
         const rvn_int zlwork = static_cast<rvn_int>(zsize.real);
         auto* zwork = reinterpret_cast<RVN_Complex16*>(tail(2, static_cast<size_t>(zlwork) * sizeof(RVN_Complex16)));
         zgelss(&three, &two, &zero, za, &three, reinterpret_cast<RVN_Complex16*>(tail(3, 0)), &three, ds, &drcond,
                &rank, zwork, &zlwork, rwork, &info);
         EXPECT_EQ(info, 0);
         EXPECT_DOUBLE_EQ(ds[0], 3);
         EXPECT_DOUBLE_EQ(ds[1], 2);
       }},
      {"dpbstf, a band wider than the matrix: the factor split at n", [&] {
         double* ab = at_end(0, {0, 0, 0, 0, 9, 0});  // n = 1, kd = 4, ldab = 6
         const rvn_int kd = 4;
         dpbstf("U", &one, &kd, ab, &six, &info);
         EXPECT_EQ(info, 0);
         EXPECT_DOUBLE_EQ(ab[4], 3);
         ab = at_end(0, {9, 0, 0, 0, 0, 0});
         dpbstf("L", &one, &kd, ab, &six, &info);
         EXPECT_EQ(info, 0);
         EXPECT_DOUBLE_EQ(ab[0], 3);
         // n = 2, kd = 3: A = [4 2; 2 5] = U^T U, U = [2 1; 0 2].
         ab = at_end(0, {0, 0, 0, 4, 0, 0, 2, 5});
         dpbstf("U", &two, &three, ab, &four, &info);
         EXPECT_EQ(info, 0);
         EXPECT_DOUBLE_EQ(ab[3], 2);
         EXPECT_DOUBLE_EQ(ab[6], 1);
         EXPECT_DOUBLE_EQ(ab[7], 2);
         auto* cab = reinterpret_cast<RVN_Complex8*>(tail(1, 5 * sizeof(RVN_Complex8)));
         for (int k = 0; k < 5; ++k) cab[k] = RVN_Complex8{k == 0 ? 16.0f : 0.0f, 0};
         cpbstf("L", &one, &kd, cab, &four, &info);  // kd = 4 needs ldab 5: refused first
         EXPECT_EQ(info, -5);
         const rvn_int five = 5;
         cpbstf("L", &one, &kd, cab, &five, &info);
         EXPECT_EQ(info, 0);
         EXPECT_FLOAT_EQ(cab[0].real, 4);
       }},
      {"dlarfx and slarfx, side R, no columns: C unread", [&] {
         const double v = 1, tau = 1;
         dlarfx("R", &two, &zero, &v, &tau, reinterpret_cast<double*>(head(0)), &two, reinterpret_cast<double*>(head(1)));
         const float vs = 1, taus = 1;
         slarfx("R", &two, &zero, &vs, &taus, reinterpret_cast<float*>(head(0)), &two, reinterpret_cast<float*>(head(1)));
       }},
      {"zlaswp at strides 2 and -1: the pivots the stride reaches", [&] {
         auto* a = reinterpret_cast<RVN_Complex16*>(tail(0, 6 * sizeof(RVN_Complex16)));  // 3 by 2
         for (int k = 0; k < 6; ++k) a[k] = RVN_Complex16{double(k), 0};
         auto* ipiv = reinterpret_cast<rvn_int*>(tail(1, 3 * sizeof(rvn_int)));
         ipiv[0] = 2, ipiv[1] = 77, ipiv[2] = 3;  // row 1 with 2, then row 2 with 3
         zlaswp(&two, a, &three, &one, &two, ipiv, &two);
         const double want[6] = {1, 2, 0, 4, 5, 3};
         for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(a[k].real, want[k]) << k;
         auto* back = reinterpret_cast<rvn_int*>(tail(1, 2 * sizeof(rvn_int)));
         back[0] = 2, back[1] = 3;  // row 2 with 3 first: each row keeps its pivot, read from the far end
         const rvn_int minus = -1;
         zlaswp(&two, a, &three, &one, &two, back, &minus);
         for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(a[k].real, double(k)) << k;
       }},
      {"dsbevx_2stage: the workspace its query answers is enough", [&] {
         // n = 4, kd = 1: the tridiagonal 2, -1 band.
         double* ab = at_end(0, {0, 2, -1, 2, -1, 2, -1, 2});
         const double vl = 0, vu = 0, abstol = 1e-3;
         rvn_int m = 0, query = -1;
         double size = 0;
         auto* iwork = reinterpret_cast<rvn_int*>(tail(4, 20 * sizeof(rvn_int)));
         auto* ifail = reinterpret_cast<rvn_int*>(tail(5, 4 * sizeof(rvn_int)));
         double* w = at_end(1, {0, 0, 0, 0});
         dsbevx_2stage("N", "A", "U", &four, &one, ab, &two, reinterpret_cast<double*>(tail(6, 0)), &one, &vl, &vu,
                       &one, &four, &abstol, &m, w, reinterpret_cast<double*>(tail(7, 0)), &one, &size, &query,
                       iwork, ifail, &info);
         ASSERT_EQ(info, 0);
         const rvn_int lwork = static_cast<rvn_int>(size);
         auto* work = reinterpret_cast<double*>(tail(2, static_cast<size_t>(lwork) * sizeof(double)));
         dsbevx_2stage("N", "A", "U", &four, &one, ab, &two, reinterpret_cast<double*>(tail(6, 0)), &one, &vl, &vu,
                       &one, &four, &abstol, &m, w, reinterpret_cast<double*>(tail(7, 0)), &one, work, &lwork, iwork,
                       ifail, &info);
         EXPECT_EQ(info, 0);
         EXPECT_EQ(m, 4);
         EXPECT_NEAR(w[0], 2 - 2 * std::cos(M_PI / 5), 1e-3);
       }},
      {"dsbgv, zhbgv and dsbgst, bands of B two and more beyond the order: the pair's eigenvalues", [&] {
         // A = [4 1; 1 3], B = [2 1; 1 2] in bands of ka = kb = 4 (ldab 5),
         // upper and lower: det(A - w B) = 3 w^2 - 12 w + 11.
         const double w0 = 2 - std::sqrt(3.0) / 3, w1 = 2 + std::sqrt(3.0) / 3;
         const rvn_int n = 2, k = 4, ld = 5;
         for (const char* uplo : {"U", "L"}) {
           const bool up = *uplo == 'U';
           auto band = [&](int cell, double d0, double off, double d1) {
             double* p = at_end(cell, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
             p[up ? 4 : 0] = d0, p[up ? 9 : 5] = d1, p[up ? 8 : 1] = off;
             return p;
           };
           double *ab = band(0, 4, 1, 3), *bb = band(1, 2, 1, 2);
           double* w = at_end(2, {0, 0});
           double* work = at_end(3, {0, 0, 0, 0, 0, 0});
           dsbgv("N", uplo, &n, &k, &k, ab, &ld, bb, &ld, w, reinterpret_cast<double*>(tail(4, 0)), &one, work, &info);
           EXPECT_EQ(info, 0) << uplo;
           EXPECT_NEAR(w[0], w0, 1e-14) << uplo;
           EXPECT_NEAR(w[1], w1, 1e-14) << uplo;
           // The reduction alone, B factored as a band of order 2 first.
           ab = band(0, 4, 1, 3), bb = band(1, 2, 1, 2);
           dpbstf(uplo, &n, &k, bb, &ld, &info);
           ASSERT_EQ(info, 0);
           dsbgst("N", uplo, &n, &k, &k, ab, &ld, bb, &ld, reinterpret_cast<double*>(tail(4, 0)), &one, work, &info);
           EXPECT_EQ(info, 0) << uplo;
           const double c00 = ab[up ? 4 : 0], c11 = ab[up ? 9 : 5], c01 = ab[up ? 8 : 1];
           const double mid = (c00 + c11) / 2, rad = std::sqrt((c00 - c11) * (c00 - c11) / 4 + c01 * c01);
           EXPECT_NEAR(mid - rad, w0, 1e-14) << uplo;
           EXPECT_NEAR(mid + rad, w1, 1e-14) << uplo;
           auto* zab = reinterpret_cast<RVN_Complex16*>(tail(0, 10 * sizeof(RVN_Complex16)));
           auto* zbb = reinterpret_cast<RVN_Complex16*>(tail(1, 10 * sizeof(RVN_Complex16)));
           for (int i = 0; i < 10; ++i) zab[i] = zbb[i] = RVN_Complex16{0, 0};
           zab[up ? 4 : 0].real = 4, zab[up ? 9 : 5].real = 3, zab[up ? 8 : 1].real = 1;
           zbb[up ? 4 : 0].real = 2, zbb[up ? 9 : 5].real = 2, zbb[up ? 8 : 1].real = 1;
           auto* zwork = reinterpret_cast<RVN_Complex16*>(tail(3, 2 * sizeof(RVN_Complex16)));
           double* rwork = at_end(5, {0, 0, 0, 0, 0, 0});
           zhbgv("N", uplo, &n, &k, &k, zab, &ld, zbb, &ld, w, reinterpret_cast<RVN_Complex16*>(tail(4, 0)), &one,
                 zwork, rwork, &info);
           EXPECT_EQ(info, 0) << uplo;
           EXPECT_NEAR(w[0], w0, 1e-14) << uplo;
           EXPECT_NEAR(w[1], w1, 1e-14) << uplo;
         }
       }},
      {"dsbgvd of order 1 on the one element of work its documentation asks for", [&] {
         double *ab = at_end(0, {6}), *bb = at_end(1, {2}), *w = at_end(2, {0}), *z = at_end(3, {0});
         double* work = at_end(4, {0});
         auto* iwork = reinterpret_cast<rvn_int*>(tail(5, sizeof(rvn_int)));
         dsbgvd("V", "U", &one, &zero, &zero, ab, &one, bb, &one, w, z, &one, work, &one, iwork, &one, &info);
         EXPECT_EQ(info, 0);
         EXPECT_DOUBLE_EQ(w[0], 3);
         EXPECT_NEAR(std::fabs(z[0]), 1 / std::sqrt(2.0), 1e-15);  // z^T B z = 1
       }},
      {"zgelq2 of two rows: the reflectors' products within A", [&] {
         auto* a = reinterpret_cast<RVN_Complex16*>(tail(0, 8 * sizeof(RVN_Complex16)));  // 2 by 4, lda 2
         for (int k = 0; k < 8; ++k) a[k] = RVN_Complex16{1.0 + k % 3, 0.5 * k};
         auto* tau = reinterpret_cast<RVN_Complex16*>(tail(1, 2 * sizeof(RVN_Complex16)));
         auto* work = reinterpret_cast<RVN_Complex16*>(tail(2, 2 * sizeof(RVN_Complex16)));
         zgelq2(&two, &four, a, &two, tau, work, &info);
         EXPECT_EQ(info, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    info = 99;
    c.run();
  }
  munmap(base, (2 * kCells + 1) * page);
}
