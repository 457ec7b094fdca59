// Real computations through the C LAPACK interface and the core stand-in:
// the symmetric, Hermitian, band, tridiagonal and double complex drivers
// in both layouts, checked against plain results (residuals, known
// spectra, the same call in the other layout).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lapacke.h"
#include "rvn_service.h"

// The core stand-in's test control: the nth allocation from now fails.
extern "C" void rvn_standin_fail_allocation(int64_t nth);

namespace {

constexpr int kRow = LAPACK_ROW_MAJOR, kCol = LAPACK_COL_MAJOR;
using cplx = std::complex<double>;

// A symmetric indefinite 4 x 4 matrix, held full (both triangles).
const double kSym[16] = {4, 1, -2, 0.5, 1, -3, 0.25, 1, -2, 0.25, 2, -1, 0.5, 1, -1, -5};

double at(const double* a, int layout, int i, int j, int ld) { return layout == kRow ? a[i * ld + j] : a[i + j * ld]; }
double& at(double* a, int layout, int i, int j, int ld) { return layout == kRow ? a[i * ld + j] : a[i + j * ld]; }

// Bad input that the computing routines would trust, through both
// layouts and the real core: an empty matrix returns at once whatever its
// other count (a row-major copy of it holds nothing), a row-major leading
// dimension below n is refused before the core sees the transpose, row
// swaps with indices outside the matrix are refused and with a letter
// other than U and L write nothing, and a work array or copy too large to
// count is a failed allocation.
TEST(Compute, UntrustedArgumentsOfCopiesSetsAndSwaps) {
  const int64_t empty = int64_t{1} << 40;
  std::vector<double> a(64, 7.0), b(64, 7.0);
  std::vector<float> s(64, 7.0f);
  auto* const zb = reinterpret_cast<lapack_complex_double*>(b.data());
  const int64_t perm[4] = {1, 2, 3, 4};
  // Calls whose arrays are not there to examine: NaN checks off.
  auto unchecked = [](std::function<int64_t()> call) {
    return [call] {
      LAPACKE_set_nancheck(0);
      const int64_t status = call();
      LAPACKE_set_nancheck(1);
      return status;
    };
  };
  // n (n + 1) / 2 for n = 2^63 - 2 is beyond the range.
  const int64_t order = INT64_MAX - 1;
  struct Case { const char* what; std::function<int64_t()> call; int64_t status; };
  const std::vector<Case> cases = {
      {"slaset row-major m huge, n 0", [&] { return LAPACKE_slaset(kRow, 'A', empty, 0, 1.0f, 2.0f, s.data(), 1); }, 0},
      {"slaset column-major m 0, n huge", [&] { return LAPACKE_slaset(kCol, 'A', 0, empty, 1.0f, 2.0f, s.data(), 1); }, 0},
      {"dlacpy row-major m huge, n 0", [&] { return LAPACKE_dlacpy(kRow, 'A', empty, 0, a.data(), 1, b.data(), 1); }, 0},
      {"zlacp2 row-major m huge, n 0",
       [&] { return LAPACKE_zlacp2(kRow, 'A', empty, 0, a.data(), 1, zb, 1); }, 0},
      {"slag2d row-major m 0, n huge",
       [&] { return LAPACKE_slag2d(kRow, 0, empty, s.data(), empty, a.data(), empty); }, 0},
      {"dlag2s row-major m 0, n huge",
       [&] { return LAPACKE_dlag2s(kRow, 0, empty, a.data(), empty, s.data(), empty); }, 0},
      {"dlascl row-major m 0, n huge",
       [&] { return LAPACKE_dlascl(kRow, 'G', 0, 0, 1.0, 2.0, 0, empty, a.data(), empty); }, 0},
      {"dlapmr row-major m 0, n huge",
       [&] { return LAPACKE_dlapmr(kRow, 1, 0, empty, a.data(), empty, const_cast<int64_t*>(perm)); }, 0},
      {"dtfttp row-major n (n + 1) / 2 beyond the range",
       unchecked([&] { return LAPACKE_dtfttp(kRow, 'N', 'U', order, a.data(), b.data()); }), -1011},
      {"ztpttf_work row-major n (n + 1) / 2 beyond the range",
       [&] { return LAPACKE_ztpttf_work(kRow, 'N', 'L', order, zb, reinterpret_cast<lapack_complex_double*>(a.data())); },
       -1011},
      {"dlacpy_work column-major m 0, n huge",
       [&] { return LAPACKE_dlacpy_work(kCol, 'U', 0, empty, a.data(), 1, b.data(), 1); }, 0},
      {"dlaset row-major lda below n", [&] { return LAPACKE_dlaset(kRow, 'A', 2, 8, 1.0, 2.0, a.data(), 1); }, -8},
      {"dlacpy row-major ldb below n", [&] { return LAPACKE_dlacpy(kRow, 'A', 2, 8, a.data(), 8, b.data(), 1); }, -8},
      {"dsyswapr uplo B", [&] { return LAPACKE_dsyswapr(kCol, 'B', 4, a.data(), 4, 1, 2); }, 0},
      {"dsyswapr i1 = i2 = 0", [&] { return LAPACKE_dsyswapr(kCol, 'U', 4, a.data(), 4, 0, 0); }, -6},
      {"dsyswapr_work row-major i2 above n", [&] { return LAPACKE_dsyswapr_work(kRow, 'L', 4, a.data(), 4, 1, 9); }, -7},
      {"zheswapr_work i2 0", [&] { return LAPACKE_zheswapr_work(kCol, 'U', 4, zb, 4, 1, 0); }, -7},
      {"ssyswapr row-major i1 above n", [&] { return LAPACKE_ssyswapr(kRow, 'U', 4, s.data(), 4, 5, 1); }, -6},
      // The band's NaN check counts m + ku - j without wrapping.
      {"zgbequb m at the range's end, kl -2", [&] {
         double r[2], c[2], rowcnd, colcnd, amax;
         return LAPACKE_zgbequb(kCol, INT64_MAX, 2, -2, 1, zb, INT64_MAX - 1, r, c, &rowcnd, &colcnd, &amax);
       }, -4},
      // Negative sizes are refused before a loop over the other one.
      {"zlarcm m -2, n huge", unchecked([&] { return LAPACKE_zlarcm(kCol, -2, empty, a.data(), 1, zb, 1, zb, 1); }), -2},
      {"clacrm n -1", unchecked([&] {
         auto* cb = reinterpret_cast<lapack_complex_float*>(s.data());
         return LAPACKE_clacrm(kCol, 2, -1, cb, 2, s.data(), 1, cb, 2);
       }), -3},
      {"dlaswp row-major k1 0", [&] {
         const int64_t piv[4] = {2, 1, 2, 1};
         return LAPACKE_dlaswp(kRow, 4, a.data(), 4, 0, 2, piv + 1, 1);
       }, 0},
      // A query of z's columns answers in z whatever jobz: the row-major
      // middle level gives the core a copy of z for it.
      {"dstemr row-major jobz N, nzc -1", [&] {
         double z[1] = {7}, w[4];
         int64_t isuppz[8], m = 0, tryrac = 1;
         const int64_t status = LAPACKE_dstemr(kRow, 'N', 'A', 4, a.data(), b.data(), 0, 0, 0, 0, &m, w, z, 1, -1,
                                               isuppz, &tryrac);
         EXPECT_EQ(z[0], 0.0);  // the high level's query: no vectors wanted
         return status;
       }, 0},
      // A workspace whose size does not fit (2 n - 2 for n = 2^62 + 1)
      // is a failed allocation, never a short buffer the core runs on.
      {"dstev work 2 n - 2 above the range", unchecked([&] {
         const int64_t n = (int64_t{1} << 62) + 1;
         return LAPACKE_dstev(kCol, 'V', n, a.data(), b.data(), a.data() + 32, n);
       }), -1010},
  };
  // The core's own work arrays: a query sizes without allocating, and a
  // work array it cannot allocate is the memory status.
  std::vector<double> query(2, 0.0);
  const std::vector<Case> core_cases = {
      {"rvn_dgetrinp_work query n huge",
       [&] { return LAPACKE_rvn_dgetrinp_work(kCol, empty, a.data(), empty, query.data(), -1); }, 0},
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's allocator ends the program on such a size
      {"zgerfsx_work nrhs huge", unchecked([&] {
         const int64_t ipiv[2] = {1, 2};
         const double r[2] = {1, 1}, c[2] = {1, 1};
         double rcond = 0, berr = 0, en = 0, ec = 0, params = 0;
         return LAPACKE_zgerfsx_work(kCol, 'N', 'N', 2, empty, zb, 2, zb, 2, ipiv, r, c, zb, 2, zb, 2, &rcond, &berr,
                                     0, &en, &ec, 0, &params, zb, b.data());
       }), -1010},
#endif
  };
  for (const Case& k : core_cases) EXPECT_EQ(k.call(), k.status) << k.what;
  EXPECT_GE(query[0], static_cast<double>(empty));
  for (const Case& k : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(k.call(), k.status) << k.what;
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](double v) { return v == 7.0; })) << k.what;
    EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](double v) { return v == 7.0; })) << k.what;
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == 7.0f; })) << k.what;
  }
  // A sound row-major set still sets.
  EXPECT_EQ(LAPACKE_dlaset(kRow, 'A', 2, 3, 1.0, 2.0, a.data(), 3), 0);
  EXPECT_EQ(a[0], 2.0);
  EXPECT_EQ(a[1], 1.0);
  EXPECT_EQ(a[4], 2.0);
}

// Each allocation of a row-major expert driver fails in turn, in a child
// of its own: the call answers the work or the transposition memory
// status, releases every block it took and leaves the caller's arrays as
// they were (every block is taken before the core runs). The sweep ends
// at the first count the call no longer meets. A driver's call answers
// its status and whether the arrays it reads are as they were.
struct Sweep {
  const char* what;
  std::function<std::pair<rvn_int, bool>()> call;
  int points;  // the work arrays and transposed copies it takes
};

const Sweep kSweeps[] = {
    {"dgesvxx", [] {
       const int n = 3, nrhs = 2, nerr = 3;
       const std::vector<double> a0 = {4, 1, 0.5, 1, 3, -1, 0.5, -1, 5}, b0(n * nrhs, 1.0), x0(n * nrhs, 7.0);
       std::vector<double> a = a0, af(9, 0), r(n), c(n), b = b0, x = x0, berr(nrhs), norm(nrhs * nerr, 7.0),
                           comp(nrhs * nerr, 7.0), params(1, 0.0);
       std::vector<rvn_int> ipiv(n);
       char equed = 'N';
       double rcond = 0, rpvgrw = 0;
       const rvn_int status = LAPACKE_dgesvxx(kRow, 'E', 'N', n, nrhs, a.data(), n, af.data(), n, ipiv.data(), &equed,
                                              r.data(), c.data(), b.data(), nrhs, x.data(), nrhs, &rcond, &rpvgrw,
                                              berr.data(), nerr, norm.data(), comp.data(), 0, params.data());
       return std::make_pair(status, a == a0 && b == b0 && x == x0);
     }, 8},
    {"zposvxx", [] {
       const int n = 3, nrhs = 1, nerr = 3;
       const std::vector<cplx> a0 = {4, cplx(1, 1), 0, cplx(1, -1), 5, cplx(0, 2), 0, cplx(0, -2), 6},
                               b0(n * nrhs, 1.0), x0(n * nrhs, 7.0);
       std::vector<cplx> a = a0, af(9), b = b0, x = x0;
       std::vector<double> sc(n), berr(nrhs), norm(nrhs * nerr, 7.0), comp(nrhs * nerr, 7.0), params(1, 0.0);
       char equed = 'N';
       double rcond = 0, rpvgrw = 0;
       const auto z = [](std::vector<cplx>& v) { return reinterpret_cast<lapack_complex_double*>(v.data()); };
       const rvn_int status = LAPACKE_zposvxx(kRow, 'E', 'U', n, nrhs, z(a), n, z(af), n, &equed, sc.data(), z(b),
                                              nrhs, z(x), nrhs, &rcond, &rpvgrw, berr.data(), nerr, norm.data(),
                                              comp.data(), 0, params.data());
       return std::make_pair(status, a == a0 && b == b0 && x == x0);
     }, 6},
};

// Sizes at the ends of the API range are refused with their position,
// as a size of -1 in the same place is (no size formed from them wraps on
// the way: the sanitizer build holds the checks to that), and a call
// they leave valid computes: a one-element vector at stride INT64_MIN,
// an order-one matrix whose leading dimension is INT64_MAX.
TEST(Compute, ArgumentsAtTheEndsOfTheRange) {
  const int64_t lo = INT64_MIN, hi = INT64_MAX;
  std::vector<cplx> z(16, cplx(1, 2));
  auto* const za = reinterpret_cast<lapack_complex_double*>(z.data());
  std::vector<double> a(16, 1.0), w(4), v(16);
  int64_t found = 0, ifail[4] = {};
  // The triangular and Hessenberg scalings by the order the band view
  // subtracts one from; the band scaling by kl, which row-major storage
  // multiplies by lda; the eigenvectors by il, which iu - il + 1 columns
  // of a row-major z are tested against.
  auto zlascl = [=](int layout, char type, char size) {
    return [=](int64_t v) {
      return LAPACKE_zlascl(layout, type, 0, 0, 1, 2, size == 'm' ? v : 2, size == 'n' ? v : 2, za, 2);
    };
  };
  struct Case { const char* what; std::function<int64_t(int64_t)> call; };
  const std::vector<Case> cases = {
      {"zlascl L, m", zlascl(kCol, 'L', 'm')},
      {"zlascl U, n", zlascl(kCol, 'U', 'n')},
      {"zlascl H, n", zlascl(kCol, 'H', 'n')},
      {"zlascl L row-major, m", zlascl(kRow, 'L', 'm')},
      {"zlascl U row-major, n", zlascl(kRow, 'U', 'n')},
      {"zlascl H row-major, n", zlascl(kRow, 'H', 'n')},
      {"zlascl Z row-major, kl", [&](int64_t kl) { return LAPACKE_zlascl(kRow, 'Z', kl, 1, 1, 2, 2, 2, za, 4); }},
      {"dsyevx row-major, il",
       [&](int64_t il) {
         return LAPACKE_dsyevx(kRow, 'V', 'I', 'U', 2, a.data(), 2, 0, 0, il, 1, 0, &found, w.data(), v.data(), 2, ifail);
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(lo), c.call(-1)) << c.what << " INT64_MIN";

  const cplx before = z[0];
  EXPECT_EQ(LAPACKE_zlacgv(1, za, lo), 0);
  EXPECT_EQ(z[0], std::conj(before));
  const int64_t pivot = 1;
  EXPECT_EQ(LAPACKE_dlaswp(kRow, 2, a.data(), 2, 1, 1, &pivot, lo), 0);
  EXPECT_EQ(a[0], 1.0);
  z[0] = cplx(3, -1);
  EXPECT_EQ(LAPACKE_zlascl(kCol, 'U', 0, 0, 1, 2, 1, 1, za, hi), 0);
  EXPECT_EQ(z[0], cplx(6, -2));
}

TEST(Compute, EveryAllocationPointOfAnExpertDriverFailsSoundly) {
  for (const Sweep& d : kSweeps) {
    int points = 0;
    for (int nth = 1; nth <= 64; ++nth) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        int32_t blocks0 = 0, blocks1 = 0;
        RVN_Mem_Stat(&blocks0);
        std::fclose(stdout);  // the printed status is not read
        rvn_standin_fail_allocation(nth);
        const auto [status, untouched] = d.call();
        rvn_standin_fail_allocation(0);
        RVN_Mem_Stat(&blocks1);
        if (status == 0) _exit(10);  // no allocation left to fail
        if (status != -1010 && status != -1011) _exit(1);
        if (blocks1 != blocks0) _exit(2);
        _exit(untouched ? 0 : 3);
      }
      int how = 0;
      ASSERT_EQ(waitpid(child, &how, 0), child);
      ASSERT_TRUE(WIFEXITED(how)) << d.what << " allocation " << nth << " ended the program";
      if (WEXITSTATUS(how) == 10) break;
      EXPECT_EQ(WEXITSTATUS(how), 0) << d.what << " allocation " << nth
                                     << (WEXITSTATUS(how) == 1 ? ": not a memory status"
                                         : WEXITSTATUS(how) == 2 ? ": a block left"
                                                                 : ": an array written");
      ++points;
    }
    EXPECT_EQ(points, d.points) << d.what;
  }
}

// Solve drivers of every pivoting kind: |A x - b| small in either layout,
// and row-major solutions equal the column-major ones.
TEST(Compute, SymmetricIndefiniteSolveDrivers) {
  using driver = rvn_int (*)(int, char, rvn_int, rvn_int, double*, rvn_int, rvn_int*, double*, rvn_int);
  for (driver solve : {&LAPACKE_dsysv, &LAPACKE_dsysv_rook, &LAPACKE_dsysv_aa})
    for (char uplo : {'U', 'L'}) {
      std::vector<double> first;
      for (int layout : {kCol, kRow}) {
        const int n = 4, nrhs = 2, lda = 5, ldb = layout == kRow ? 3 : 5;
        std::vector<double> a(5 * 5, 99.0), b(5 * 3, 0.0);
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j) at(a.data(), layout, i, j, lda) = kSym[i * 4 + j];
        for (int i = 0; i < n; ++i)
          for (int r = 0; r < nrhs; ++r) at(b.data(), layout, i, r, ldb) = 1.0 + i - 2.0 * r;
        const std::vector<double> b0 = b;
        std::vector<rvn_int> ipiv(n);
        ASSERT_EQ(solve(layout, uplo, n, nrhs, a.data(), lda, ipiv.data(), b.data(), ldb), 0);
        std::vector<double> x;
        for (int r = 0; r < nrhs; ++r)
          for (int i = 0; i < n; ++i) {
            double s = 0;
            for (int j = 0; j < n; ++j) s += kSym[i * 4 + j] * at(b.data(), layout, j, r, ldb);
            EXPECT_NEAR(s, at(b0.data(), layout, i, r, ldb), 1e-12) << uplo << " " << layout;
            x.push_back(at(b.data(), layout, i, r, ldb));
          }
        if (first.empty()) first = x;
        else for (size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(x[k], first[k], 1e-12);
        // The padding of a row-major a is never written.
        if (layout == kRow) for (int i = 0; i < n; ++i) EXPECT_EQ(a[i * lda + 4], 99.0);
      }
    }
}

// Factor, solve with the factor, invert: A A^-1 = I in both layouts.
TEST(Compute, SymmetricFactorSolveInverse) {
  for (int layout : {kCol, kRow})
    for (char uplo : {'U', 'L'}) {
      const int n = 4;
      double a[16], b[4] = {1, 2, 3, 4}, rcond = 0;
      for (int k = 0; k < 16; ++k) a[k] = kSym[k];
      rvn_int ipiv[4];
      ASSERT_EQ(LAPACKE_dsytrf(layout, uplo, n, a, n, ipiv), 0);
      ASSERT_EQ(LAPACKE_dsytrs(layout, uplo, n, 1, a, n, ipiv, b, layout == kRow ? 1 : n), 0);
      for (int i = 0; i < n; ++i) {
        double s = 0;
        for (int j = 0; j < n; ++j) s += kSym[i * 4 + j] * b[j];
        EXPECT_NEAR(s, i + 1.0, 1e-12);
      }
      EXPECT_EQ(LAPACKE_dsycon(layout, uplo, n, a, n, ipiv, 10.0, &rcond), 0);
      EXPECT_GT(rcond, 0.0);
      ASSERT_EQ(LAPACKE_dsytri2(layout, uplo, n, a, n, ipiv), 0);
      // The inverse is in the uplo triangle; mirror it.
      double inv[16];
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const bool stored = (uplo == 'U') == (i <= j);
          inv[i * 4 + j] = stored ? at(a, layout, i, j, n) : at(a, layout, j, i, n);
        }
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          double s = 0;
          for (int k = 0; k < n; ++k) s += kSym[i * 4 + k] * inv[k * 4 + j];
          EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
        }
    }
}

// A Hermitian system in double complex elements: zhesv and zgesv agree.
TEST(Compute, HermitianAndGeneralComplexSolves) {
  const cplx h[9] = {{3, 0}, {1, 1}, {0, -2}, {1, -1}, {-2, 0}, {1, 0.5}, {0, 2}, {1, -0.5}, {4, 0}};
  for (int layout : {kCol, kRow}) {
    cplx a[9], g[9], b[3] = {{1, 0}, {0, 1}, {2, -1}}, c[3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) a[layout == kRow ? i * 3 + j : i + j * 3] = h[i * 3 + j];
    std::copy(a, a + 9, g);
    std::copy(b, b + 3, c);
    rvn_int ipiv[3];
    ASSERT_EQ(LAPACKE_zhesv(layout, 'L', 3, 1, reinterpret_cast<RVN_Complex16*>(a), 3, ipiv,
                            reinterpret_cast<RVN_Complex16*>(b), layout == kRow ? 1 : 3), 0);
    ASSERT_EQ(LAPACKE_zgesv(layout, 3, 1, reinterpret_cast<RVN_Complex16*>(g), 3, ipiv, reinterpret_cast<RVN_Complex16*>(c), layout == kRow ? 1 : 3), 0);
    for (int i = 0; i < 3; ++i) EXPECT_LT(std::abs(b[i] - c[i]), 1e-12);
    const cplx want[3] = {{1, 0}, {0, 1}, {2, -1}};
    for (int i = 0; i < 3; ++i) {
      cplx s = 0;
      for (int j = 0; j < 3; ++j) s += h[i * 3 + j] * b[j];
      EXPECT_LT(std::abs(s - want[i]), 1e-12);
    }
  }
}

// The double complex expert LU driver: with equilibration (rows scaled
// far apart) the solution solves the original system in either layout;
// the factorisation, scale factors and letter it returns, handed back
// with fact F, solve a second right-hand side to the same answer.
TEST(Compute, ComplexExpertLuDriverEquilibratesAndReusesItsFactor) {
  const cplx g[9] = {{4, 1}, {1, 0}, {0, 2}, {2e4, 0}, {-3e4, 1e4}, {1e4, 0}, {0, 1e-3}, {1e-3, 0}, {5e-3, 0}};
  const int n = 3, nrhs = 2;
  std::vector<cplx> first;
  for (int layout : {kCol, kRow}) {
    SCOPED_TRACE(layout);
    const int ld = 4;  // padded in both layouts
    auto el = [&](cplx* x, int i, int j) -> cplx& { return layout == kRow ? x[i * ld + j] : x[i + j * ld]; };
    cplx a[16], af[16], b[16], x[16], b2[16], x2[16];
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) el(a, i, j) = g[i * 3 + j];
    for (int i = 0; i < n; ++i)
      for (int r = 0; r < nrhs; ++r) el(b, i, r) = cplx(1.0 + i, r - 0.5 * i), el(b2, i, r) = el(b, i, r);
    rvn_int ipiv[3];
    char equed = 'N';
    double rs[3], cs[3], rcond = -1, ferr[2], berr[2], rpivot = -1;
    auto z = [](cplx* p) { return reinterpret_cast<RVN_Complex16*>(p); };
    ASSERT_EQ(LAPACKE_zgesvx(layout, 'E', 'N', n, nrhs, z(a), ld, z(af), ld, ipiv, &equed, rs, cs, z(b), ld, z(x), ld,
                             &rcond, ferr, berr, &rpivot),
              0);
    EXPECT_NE(equed, 'N') << "rows six orders apart are scaled";
    EXPECT_GT(rcond, 0);
    EXPECT_GT(rpivot, 0);
    for (int r = 0; r < nrhs; ++r) EXPECT_LT(berr[r], 1e-12);
    std::vector<cplx> got;
    for (int r = 0; r < nrhs; ++r)
      for (int i = 0; i < n; ++i) {
        cplx sum = 0;
        for (int j = 0; j < n; ++j) sum += g[i * 3 + j] * el(x, j, r);
        double row = 0, xmax = 0;
        for (int j = 0; j < n; ++j) row += std::abs(g[i * 3 + j]), xmax = std::max(xmax, std::abs(el(x, j, r)));
        EXPECT_LE(std::abs(sum - el(b2, i, r)), 1e-13 * row * xmax + 1e-14) << i << "," << r;
        got.push_back(el(x, i, r));
      }
    if (first.empty()) first = got;
    else for (size_t k = 0; k < got.size(); ++k) EXPECT_LT(std::abs(got[k] - first[k]), 1e-10 * std::abs(first[k]));
    // fact F: a as the driver left it (equilibrated), the same factor,
    // letter and scale factors; b scaled as the letter says, by the driver.
    char again = equed;
    double rcond2, ferr2[2], berr2[2], rpivot2;
    ASSERT_EQ(LAPACKE_zgesvx(layout, 'F', 'N', n, nrhs, z(a), ld, z(af), ld, ipiv, &again, rs, cs, z(b2), ld, z(x2), ld,
                             &rcond2, ferr2, berr2, &rpivot2),
              0);
    EXPECT_EQ(again, equed);
    for (int r = 0; r < nrhs; ++r)
      for (int i = 0; i < n; ++i) EXPECT_LT(std::abs(el(x2, i, r) - el(x, i, r)), 1e-10 * std::abs(el(x, i, r)));
  }
}

// The extra-precise drivers and refinement in either layout on a diagonal
// system 4, 5, 6: the solution 1 / d_i, refined from -7 where the factor is
// given, with trusted bounds of the working precision.
TEST(Compute, ExtraPreciseRoutinesSolveInEitherLayout) {
  for (int layout : {kCol, kRow}) {
    const int n = 3, nrhs = 1, ld = 3, ldb = layout == kRow ? 1 : 3;
    std::vector<double> a(9), af(9), b(3, 1), x(3, -7), s(3, 1), berr(1), norm(3), comp(3), params(1), r(3, 1);
    std::vector<cplx> za(9), zaf(9), zb(3, 1.0), zx(3, -7.0);
    for (int i = 0; i < n; ++i) a[i * 4] = 4 + i, za[i * 4] = 4.0 + i;
    af = a, zaf = za;
    std::vector<rvn_int> ipiv = {1, 2, 3};
    auto z = [](std::vector<cplx>& v) { return reinterpret_cast<RVN_Complex16*>(v.data()); };
    double rcond, rpvgrw;
    struct Case { const char* name; std::function<rvn_int(char&)> call; };
    const Case cases[] = {
        {"zgesvxx", [&](char& eq) {
           return LAPACKE_zgesvxx(layout, 'N', 'N', n, nrhs, z(za), ld, z(zaf), ld, ipiv.data(), &eq, r.data(),
                          s.data(), z(zb), ldb, z(zx), ldb, &rcond, &rpvgrw, berr.data(), 3, norm.data(),
                          comp.data(), 0, params.data());
         }},
        {"zgerfsx", [&](char&) {
           return LAPACKE_zgerfsx(layout, 'N', 'N', n, nrhs, z(za), ld, z(zaf), ld, ipiv.data(), r.data(),
                          s.data(), z(zb), ldb, z(zx), ldb, &rcond, berr.data(), 3, norm.data(), comp.data(), 0,
                          params.data());
         }},
        {"dsysvxx", [&](char& eq) {
           return LAPACKE_dsysvxx(layout, 'N', 'U', n, nrhs, a.data(), ld, af.data(), ld, ipiv.data(), &eq,
                          s.data(), b.data(), ldb, x.data(), ldb, &rcond, &rpvgrw, berr.data(), 3, norm.data(),
                          comp.data(), 0, params.data());
         }},
        {"zhesvxx", [&](char& eq) {
           return LAPACKE_zhesvxx(layout, 'N', 'L', n, nrhs, z(za), ld, z(zaf), ld, ipiv.data(), &eq, s.data(),
                          z(zb), ldb, z(zx), ldb, &rcond, &rpvgrw, berr.data(), 3, norm.data(), comp.data(), 0,
                          params.data());
         }},
        {"dsyrfsx", [&](char&) {
           return LAPACKE_dsyrfsx(layout, 'U', 'N', n, nrhs, a.data(), ld, af.data(), ld, ipiv.data(), s.data(),
                          b.data(), ldb, x.data(), ldb, &rcond, berr.data(), 3, norm.data(), comp.data(), 0,
                          params.data());
         }},
        {"zherfsx", [&](char&) {
           return LAPACKE_zherfsx(layout, 'L', 'N', n, nrhs, z(za), ld, z(zaf), ld, ipiv.data(), s.data(), z(zb),
                          ldb, z(zx), ldb, &rcond, berr.data(), 3, norm.data(), comp.data(), 0, params.data());
         }},
    };
    for (const Case& c : cases) {
      std::fill(x.begin(), x.end(), -7.0), std::fill(zx.begin(), zx.end(), -7.0);
      char equed = 'N';
      ASSERT_EQ(c.call(equed), 0) << c.name << " " << layout;
      const bool complex = c.name[0] == 'z';
      for (int i = 0; i < n; ++i) {
        const cplx got = complex ? zx[i] : cplx(x[i]);
        EXPECT_LT(std::abs(got - 1.0 / (4 + i)), 1e-15) << c.name << " " << layout << " " << i;
      }
      EXPECT_EQ(norm[0], 1.0) << c.name;
      EXPECT_LT(norm[1], 1e-14) << c.name;
      EXPECT_LT(comp[1], 1e-14) << c.name;
      EXPECT_LT(berr[0], 1e-15) << c.name;
      EXPECT_NEAR(rcond, 4.0 / 6.0, 1e-12) << c.name;
    }
  }
}

// The tridiagonal matrix 2, -1 of order n has eigenvalues
// 2 - 2 cos(k pi / (n + 1)); the dense, band and tridiagonal drivers see it.
double laplace_eig(int k, int n) { return 2 - 2 * std::cos(k * M_PI / (n + 1)); }

TEST(Compute, EigenvaluesOfOneMatrixInEveryStorage) {
  const int n = 5;
  for (int layout : {kCol, kRow}) {
    double a[25] = {0}, w[5];
    for (int i = 0; i < n; ++i) {
      a[i * 5 + i] = 2;
      if (i + 1 < n) a[i * 5 + i + 1] = a[(i + 1) * 5 + i] = -1;
    }
    double a2[25];
    std::copy(a, a + 25, a2);
    ASSERT_EQ(LAPACKE_dsyev(layout, 'V', 'U', n, a, n, w), 0);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(w[k], laplace_eig(k + 1, n), 1e-12);
    // Each column of a is an eigenvector: A v = w v.
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < n; ++i) {
        double s = 0;
        for (int j = 0; j < n; ++j) s += a2[i * 5 + j] * at(a, layout, j, k, n);
        EXPECT_NEAR(s, w[k] * at(a, layout, i, k, n), 1e-12);
      }
    std::copy(a2, a2 + 25, a);
    ASSERT_EQ(LAPACKE_dsyevd(layout, 'N', 'L', n, a, n, w), 0);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(w[k], laplace_eig(k + 1, n), 1e-12);
    // Band storage, one superdiagonal: kd + 1 rows of n, by columns
    // (ldab 2) or by rows (ldab n).
    double ab[10], z[25];
    const int ldab = layout == kCol ? 2 : n;
    for (int j = 0; j < n; ++j) {
      at(ab, layout, 0, j, ldab) = j > 0 ? -1 : 0;
      at(ab, layout, 1, j, ldab) = 2;
    }
    ASSERT_EQ(LAPACKE_dsbev(layout, 'V', 'U', n, 1, ab, ldab, w, z, n), 0);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(w[k], laplace_eig(k + 1, n), 1e-12);
    double d[5], e[4];
    for (int i = 0; i < n; ++i) d[i] = 2;
    for (int i = 0; i < n - 1; ++i) e[i] = -1;
    ASSERT_EQ(LAPACKE_dstev(layout, 'V', n, d, e, z, n), 0);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(d[k], laplace_eig(k + 1, n), 1e-12);
  }
}

// Selected eigenvalues by index: the row-major z receives the m columns
// computed and no more.
TEST(Compute, SelectedEigenvectorsFillOnlyTheirColumns) {
  const int n = 5;
  for (int layout : {kCol, kRow}) {
    double a[25] = {0}, w[5], z[25];
    for (int i = 0; i < n; ++i) {
      a[i * 5 + i] = 2;
      if (i + 1 < n) a[i * 5 + i + 1] = a[(i + 1) * 5 + i] = -1;
    }
    std::fill(z, z + 25, -7.0);
    rvn_int m = 0, isuppz[10];
    const int ldz = layout == kRow ? 2 : n;
    ASSERT_EQ(LAPACKE_dsyevr(layout, 'V', 'I', 'U', n, a, n, 0, 0, 2, 3, 0, &m, w, z, ldz, isuppz), 0);
    ASSERT_EQ(m, 2);
    EXPECT_NEAR(w[0], laplace_eig(2, n), 1e-12);
    EXPECT_NEAR(w[1], laplace_eig(3, n), 1e-12);
    for (int k = 0; k < 2; ++k) {
      double norm = 0;
      for (int i = 0; i < n; ++i) norm += at(z, layout, i, k, ldz) * at(z, layout, i, k, ldz);
      EXPECT_NEAR(norm, 1.0, 1e-12);
    }
    // Outside the n x m block nothing is written.
    for (int k = n * 2; k < 25; ++k) EXPECT_EQ(z[k], -7.0);
  }
}

// Least squares through the tall-skinny factorisation, both layouts: the
// normal equations hold for an overdetermined system.
TEST(Compute, TallSkinnyLeastSquares) {
  const int m = 6, n = 2;
  for (int layout : {kCol, kRow}) {
    double a[12], b[6];
    for (int i = 0; i < m; ++i) {
      at(a, layout, i, 0, layout == kRow ? n : m) = 1;
      at(a, layout, i, 1, layout == kRow ? n : m) = i;
      b[i] = 1 + 2 * i + (i % 2 ? 0.5 : -0.5);
    }
    ASSERT_EQ(LAPACKE_dgetsls(layout, 'N', m, n, 1, a, layout == kRow ? n : m, b, layout == kRow ? 1 : m), 0);
    // The line through 1 + 2 t plus the fit of the alternating +-0.5.
    EXPECT_NEAR(b[0], 1 - 3.0 / 14, 1e-12);
    EXPECT_NEAR(b[1], 2 + 3.0 / 35, 1e-12);
  }
}

// Packed storage: the same matrix packed by columns or by rows gives the
// same spectrum and solves.
TEST(Compute, PackedEigenvaluesAndSolve) {
  const int n = 5;
  for (int layout : {kCol, kRow}) {
    // Upper triangle packed: by columns (i <= j, column after column) or
    // by rows (row after row).
    double ap[15], ap2[15], z[25], w[5], b[5] = {1, 0, 0, 0, 1};
    int k = 0;
    for (int outer = 0; outer < n; ++outer)
      for (int inner = layout == kCol ? 0 : outer; layout == kCol ? inner <= outer : inner < n; ++inner) {
        const int i = layout == kCol ? inner : outer, j = layout == kCol ? outer : inner;
        ap[k++] = i == j ? 2 : (j == i + 1 ? -1 : 0);
      }
    std::copy(ap, ap + 15, ap2);
    ASSERT_EQ(LAPACKE_dspev(layout, 'V', 'U', n, ap, w, z, n), 0);
    for (int e = 0; e < n; ++e) EXPECT_NEAR(w[e], laplace_eig(e + 1, n), 1e-12);
    rvn_int ipiv[5];
    ASSERT_EQ(LAPACKE_dspsv(layout, 'U', n, 1, ap2, ipiv, b, layout == kRow ? 1 : n), 0);
    // The solution of the 2, -1 system with b = e1 + e5 is all ones.
    for (int i = 0; i < n; ++i) EXPECT_NEAR(b[i], 1.0, 1e-12);
  }
}

// Divide-and-conquer SVD of a 3 x 2 complex matrix: U S V^H rebuilds A in
// either layout, with u 3 x 2 and vt 2 x 2 for jobz S.
TEST(Compute, ComplexSingularValuesRebuildTheMatrix) {
  const cplx a0[6] = {{1, 1}, {2, 0}, {0, -1}, {3, 1}, {-1, 2}, {1, 0}};  // row-major 3 x 2
  std::vector<double> first;
  for (int layout : {kCol, kRow}) {
    const int m = 3, n = 2, lda = layout == kRow ? 2 : 3, ldu = layout == kRow ? 2 : 3, ldvt = 2;
    cplx a[6], u[6], vt[4];
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < n; ++j) a[layout == kRow ? i * lda + j : i + j * lda] = a0[i * 2 + j];
    double s[2];
    ASSERT_EQ(LAPACKE_zgesdd(layout, 'S', m, n, reinterpret_cast<RVN_Complex16*>(a), lda, s, reinterpret_cast<RVN_Complex16*>(u), ldu,
                             reinterpret_cast<RVN_Complex16*>(vt), ldvt), 0);
    auto el = [&](const cplx* x, int i, int j, int ld) { return layout == kRow ? x[i * ld + j] : x[i + j * ld]; };
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < n; ++j) {
        cplx sum = 0;
        for (int k = 0; k < n; ++k) sum += el(u, i, k, ldu) * s[k] * el(vt, k, j, ldvt);
        EXPECT_LT(std::abs(sum - a0[i * 2 + j]), 1e-12) << layout << " " << i << "," << j;
      }
    if (first.empty()) first = {s[0], s[1]};
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(s[k], first[k], 1e-12);
  }
}

// ------------------------------------------ double complex general drivers
RVN_Complex16* zp(cplx* x) { return reinterpret_cast<RVN_Complex16*>(x); }
// Element (i, j) of a complex matrix held in a layout with leading dimension ld.
cplx& zat(std::vector<cplx>& x, int layout, int i, int j, int ld) { return layout == kRow ? x[i * ld + j] : x[i + j * ld]; }
cplx zat(const std::vector<cplx>& x, int layout, int i, int j, int ld) { return layout == kRow ? x[i * ld + j] : x[i + j * ld]; }
// A fixed, well-conditioned m x n complex matrix (entry (i, j)).
cplx zentry(int i, int j) { return {std::cos(1.0 + 3 * i + 7 * j) + (i == j ? 3 : 0), std::sin(2.0 * i - j) / 2}; }
std::vector<cplx> zmatrix(int layout, int m, int n, int ld) {
  std::vector<cplx> a(static_cast<size_t>(ld) * (layout == kRow ? m : n), cplx(99, 99));
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) zat(a, layout, i, j, ld) = zentry(i, j);
  return a;
}

// QR-iteration SVD, jobu A and jobvt A, of a 5 x 3 matrix in both layouts
// with leading dimensions above the minimum: U S V^H rebuilds A, U and V
// are unitary, superb holds min(m, n) - 1 values, and both layouts give
// the same singular values. The other SVD drivers (selected values,
// one-sided Jacobi, preconditioned Jacobi) find the same values.
TEST(Compute, ComplexSvdDriversAgree) {
  const int m = 5, n = 3;
  std::vector<double> first;
  for (int layout : {kCol, kRow}) {
    const int lda = layout == kRow ? n + 1 : m + 1, ldu = m + 1, ldvt = n + 2;
    std::vector<cplx> a = zmatrix(layout, m, n, lda), u(static_cast<size_t>(ldu) * m), vt(static_cast<size_t>(ldvt) * n);
    double s[3], superb[3] = {-1, -1, -1};
    ASSERT_EQ(LAPACKE_zgesvd(layout, 'A', 'A', m, n, zp(a.data()), lda, s, zp(u.data()), ldu, zp(vt.data()), ldvt, superb), 0);
    EXPECT_EQ(superb[2], -1) << "min(m, n) - 1 values";
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < n; ++j) {
        cplx sum = 0;
        for (int k = 0; k < n; ++k) sum += zat(u, layout, i, k, ldu) * s[k] * zat(vt, layout, k, j, ldvt);
        EXPECT_LT(std::abs(sum - zentry(i, j)), 1e-12) << layout << " " << i << "," << j;
      }
    for (int p = 0; p < m; ++p)
      for (int q = 0; q < m; ++q) {
        cplx dot = 0;
        for (int i = 0; i < m; ++i) dot += std::conj(zat(u, layout, i, p, ldu)) * zat(u, layout, i, q, ldu);
        EXPECT_LT(std::abs(dot - (p == q ? 1.0 : 0.0)), 1e-12) << "U unitary";
      }
    if (first.empty()) first.assign(s, s + 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s[k], first[k], 1e-12) << layout;

    // Selected values: all of them.
    a = zmatrix(layout, m, n, lda);
    std::vector<cplx> ux(static_cast<size_t>(ldu) * m), vx(static_cast<size_t>(ldvt) * n);
    double sx[3];
    rvn_int ns = 0, isuperb[36];
    ASSERT_EQ(LAPACKE_zgesvdx(layout, 'V', 'V', 'A', m, n, zp(a.data()), lda, 0, 0, 0, 0, &ns, sx, zp(ux.data()), ldu,
                              zp(vx.data()), ldvt, isuperb), 0);
    ASSERT_EQ(ns, 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(sx[k], first[k], 1e-12) << "gesvdx " << layout;

    // One-sided Jacobi with V: A V = U S, the values sorted here.
    a = zmatrix(layout, m, n, lda);
    std::vector<cplx> v(static_cast<size_t>(n) * n);
    double sva[3], stat[6] = {0};
    ASSERT_EQ(LAPACKE_zgesvj(layout, 'G', 'U', 'V', m, n, zp(a.data()), lda, sva, 0, zp(v.data()), n, stat), 0);
    std::vector<double> sj(sva, sva + 3);
    for (double& x : sj) x *= stat[0];
    std::sort(sj.rbegin(), sj.rend());
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(sj[k], first[k], 1e-12) << "gesvj " << layout;

    // Preconditioned Jacobi: values scaled by stat[0] / stat[1].
    a = zmatrix(layout, m, n, lda);
    std::vector<cplx> uj(static_cast<size_t>(ldu) * m), vj(static_cast<size_t>(n) * n);
    double svj[3], jstat[7] = {0};
    rvn_int istat[4] = {0};
    ASSERT_EQ(LAPACKE_zgejsv(layout, 'C', 'U', 'V', 'R', 'N', 'N', m, n, zp(a.data()), lda, svj, zp(uj.data()),
                             layout == kRow ? n : ldu, zp(vj.data()), n, jstat, istat), 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(svj[k] * jstat[0] / jstat[1], first[k], 1e-12) << "gejsv " << layout;
  }
}

// Eigenvalues with positive real part first: A Z = Z T with T upper
// triangular and Z unitary in either layout; sdim counts the selected
// eigenvalues and they lead w. Without sorting sdim is 0.
rvn_int positive_real(const RVN_Complex16* w) { return w->real > 0; }
TEST(Compute, ComplexSchurFormSortsSelectedEigenvalues) {
  const int n = 4;
  // The eigenvalues of zmatrix(4 x 4) shifted by -3 fall on both sides.
  for (int layout : {kCol, kRow})
    for (char sort : {'N', 'S'}) {
      const int lda = n + 1, ldvs = n + 2;
      std::vector<cplx> a = zmatrix(layout, n, n, lda), vs(static_cast<size_t>(ldvs) * n), a0;
      for (int i = 0; i < n; ++i) zat(a, layout, i, i, lda) -= 3.0;
      a0 = a;
      std::vector<cplx> w(n);
      rvn_int sdim = -1;
      ASSERT_EQ(LAPACKE_zgees(layout, 'V', sort, positive_real, n, zp(a.data()), lda, &sdim, zp(w.data()),
                              zp(vs.data()), ldvs), 0);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          if (i > j) EXPECT_LT(std::abs(zat(a, layout, i, j, lda)), 1e-12) << "T upper triangular";
          cplx az = 0, zt = 0;
          for (int k = 0; k < n; ++k) {
            az += zat(a0, layout, i, k, lda) * zat(vs, layout, k, j, ldvs);
            zt += zat(vs, layout, i, k, ldvs) * zat(a, layout, k, j, lda);
          }
          EXPECT_LT(std::abs(az - zt), 1e-12) << layout << " " << sort << " " << i << "," << j;
        }
      for (int i = 0; i < n; ++i) EXPECT_LT(std::abs(w[i] - zat(a, layout, i, i, lda)), 1e-12);
      int positive = 0;
      for (const cplx& x : w) positive += x.real() > 0;
      ASSERT_GT(positive, 0);
      ASSERT_LT(positive, n);
      if (sort == 'N') {
        EXPECT_EQ(sdim, 0);
      } else {
        EXPECT_EQ(sdim, positive);
        for (int i = 0; i < n; ++i) EXPECT_EQ(w[i].real() > 0, i < sdim) << i;
      }
    }
}

// Divide-and-conquer least squares of an overdetermined 6 x 3 system
// with two right-hand sides: the residual is orthogonal to the columns of
// A (A^H (A x - b) = 0), rank 3, and both layouts give the same x.
TEST(Compute, ComplexLeastSquaresByDivideAndConquer) {
  const int m = 6, n = 3, nrhs = 2;
  std::vector<cplx> first;
  for (int layout : {kCol, kRow}) {
    const int lda = layout == kRow ? n : m, ldb = layout == kRow ? nrhs : m;
    std::vector<cplx> a = zmatrix(layout, m, n, lda), b(static_cast<size_t>(m) * nrhs);
    for (int i = 0; i < m; ++i)
      for (int r = 0; r < nrhs; ++r) zat(b, layout, i, r, ldb) = cplx(1.0 + i * r, i - 2.0 * r);
    const std::vector<cplx> b0 = b;
    double s[3];
    rvn_int rank = 0;
    ASSERT_EQ(LAPACKE_zgelsd(layout, m, n, nrhs, zp(a.data()), lda, zp(b.data()), ldb, s, -1.0, &rank), 0);
    EXPECT_EQ(rank, 3);
    EXPECT_GE(s[0], s[1]);
    EXPECT_GE(s[1], s[2]);
    std::vector<cplx> x;
    for (int r = 0; r < nrhs; ++r) {
      std::vector<cplx> res(m);
      for (int i = 0; i < m; ++i) {
        res[i] = -zat(b0, layout, i, r, ldb);
        for (int j = 0; j < n; ++j) res[i] += zentry(i, j) * zat(b, layout, j, r, ldb);
      }
      for (int j = 0; j < n; ++j) {
        cplx g = 0;
        for (int i = 0; i < m; ++i) g += std::conj(zentry(i, j)) * res[i];
        EXPECT_LT(std::abs(g), 1e-12) << layout << " column " << j;
        x.push_back(zat(b, layout, j, r, ldb));
      }
    }
    if (first.empty()) first = x;
    for (size_t k = 0; k < x.size(); ++k) EXPECT_LT(std::abs(x[k] - first[k]), 1e-12);
  }
}

// Divide-and-conquer least squares without right-hand sides (an empty
// B) is a valid call: it answers 0 with the singular values and the rank
// that the same A gives with one right-hand side, in both layouts, and B
// is not written. E is the element, P the interface's pointer to it.
template <class E, class P, class R, class F> void expect_gelsd_without_rhs(F gelsd, const char* what) {
  const int m = 3, n = 2;
  for (int layout : {kCol, kRow}) {
    const int lda = layout == kRow ? n : m, ldb = layout == kRow ? 1 : m;
    const std::vector<E> a0 = {E(4), E(1), E(-2), E(3), E(0.5), E(1)};
    std::vector<E> a1 = a0, a = a0, b1(3, E(0)), b(3, E(7));
    R s1[2] = {-1, -1}, s[2] = {-1, -1};
    rvn_int rank1 = -1, rank = -1;
    ASSERT_EQ(gelsd(layout, m, n, 1, reinterpret_cast<P*>(a1.data()), lda, reinterpret_cast<P*>(b1.data()), ldb, s1,
                    R(-1), &rank1), 0) << what;
    EXPECT_EQ(gelsd(layout, m, n, 0, reinterpret_cast<P*>(a.data()), lda, reinterpret_cast<P*>(b.data()), ldb, s, R(-1),
                    &rank), 0) << what << " " << layout;
    EXPECT_EQ(rank, rank1) << what << " " << layout;
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(s[k], s1[k], 1e-5 * s1[0]) << what << " " << layout;
    EXPECT_EQ(b, std::vector<E>(3, E(7))) << what << " " << layout;
  }
}

TEST(Compute, LeastSquaresByDivideAndConquerWithoutRightHandSides) {
  expect_gelsd_without_rhs<float, float, float>(&LAPACKE_sgelsd, "sgelsd");
  expect_gelsd_without_rhs<double, double, double>(&LAPACKE_dgelsd, "dgelsd");
  expect_gelsd_without_rhs<std::complex<float>, lapack_complex_float, float>(&LAPACKE_cgelsd, "cgelsd");
  expect_gelsd_without_rhs<cplx, lapack_complex_double, double>(&LAPACKE_zgelsd, "zgelsd");
  // The middle level with the workspace its query answers.
  for (int layout : {kCol, kRow}) {
    const int lda = layout == kRow ? 2 : 3, ldb = layout == kRow ? 1 : 3;
    double a[6] = {4, 1, -2, 3, 0.5, 1}, b[3] = {7, 7, 7}, s[2], q = 0;
    rvn_int rank = -1, iq = 0;
    ASSERT_EQ(LAPACKE_dgelsd_work(layout, 3, 2, 0, a, lda, b, ldb, s, -1.0, &rank, &q, -1, &iq), 0);
    std::vector<double> work(static_cast<size_t>(q));
    std::vector<rvn_int> iwork(static_cast<size_t>(std::max<rvn_int>(iq, 1)));
    EXPECT_EQ(LAPACKE_dgelsd_work(layout, 3, 2, 0, a, lda, b, ldb, s, -1.0, &rank, work.data(),
                                  static_cast<rvn_int>(q), iwork.data()), 0) << layout;
    EXPECT_EQ(rank, 2);
    EXPECT_GT(s[0], s[1]);
    EXPECT_EQ(b[0], 7.0);
    // A negative count stays a refused one: nothing is computed or written.
    EXPECT_EQ(LAPACKE_dgelsd_work(layout, 3, 2, -1, a, lda, b, ldb, s, -1.0, &rank, work.data(),
                                  static_cast<rvn_int>(q), iwork.data()), -4) << layout;
    EXPECT_EQ(b[0], 7.0);
  }
}

// The tall-skinny factorisations with t of the size their own query
// gives: R put back through the QR product rebuilds A (6 x 3, real), L
// put back through the LQ product rebuilds A (3 x 6, complex), in
// either layout.
TEST(Compute, TallSkinnyFactorisationsRebuildTheMatrix) {
  for (int layout : {kCol, kRow}) {
    const int m = 6, n = 3, lda = layout == kRow ? n : m;
    double a[18], a0[18], c[18], tq[5] = {0};
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < n; ++j) at(a, layout, i, j, lda) = at(a0, layout, i, j, lda) = zentry(i, j).real();
    ASSERT_EQ(LAPACKE_dgeqr(layout, m, n, a, lda, tq, -1), 0);
    const rvn_int tsize = static_cast<rvn_int>(tq[0]);
    ASSERT_GE(tsize, 5);
    std::vector<double> t(tsize);
    ASSERT_EQ(LAPACKE_dgeqr(layout, m, n, a, lda, t.data(), tsize), 0);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < n; ++j) at(c, layout, i, j, lda) = i <= j ? at(a, layout, i, j, lda) : 0.0;
    ASSERT_EQ(LAPACKE_dgemqr(layout, 'L', 'N', m, n, n, a, lda, t.data(), tsize, c, lda), 0);
    for (int k = 0; k < 18; ++k) EXPECT_NEAR(c[k], a0[k], 1e-12) << "QR, layout " << layout;
  }
  for (int layout : {kCol, kRow}) {
    const int m = 3, n = 6, lda = layout == kRow ? n : m;
    std::vector<cplx> a = zmatrix(layout, m, n, lda), c(a.size());
    const std::vector<cplx> a0 = a;
    cplx tq[5];
    ASSERT_EQ(LAPACKE_zgelq(layout, m, n, zp(a.data()), lda, zp(tq), -2), 0);
    const rvn_int tsize = static_cast<rvn_int>(tq[0].real());
    ASSERT_GE(tsize, 5);
    std::vector<cplx> t(tsize);
    ASSERT_EQ(LAPACKE_zgelq(layout, m, n, zp(a.data()), lda, zp(t.data()), tsize), 0);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < n; ++j) zat(c, layout, i, j, lda) = i >= j ? zat(a, layout, i, j, lda) : cplx(0);
    ASSERT_EQ(LAPACKE_zgemlq(layout, 'R', 'N', m, n, m, zp(a.data()), lda, zp(t.data()), tsize, zp(c.data()), lda), 0);
    for (size_t k = 0; k < c.size(); ++k) EXPECT_LT(std::abs(c[k] - a0[k]), 1e-12) << "LQ, layout " << layout;
  }
}

// A row-major square matrix that the routine reads and writes: the
// row-major call's outputs (A's factors, then its inverse, the pivots, B
// and info) are bit for bit those of the column-major call on the
// transposed input with the same leading dimension, for one tile and
// several with ragged edges, lda = n and above it, a singular matrix
// (info > 0, its zero column known) among them, and the array between
// the rows is left as it was. A core error, a leading dimension refused
// before the call and a copy that cannot be had leave A as the caller
// gave it.
template <class T> struct LuCalls;
template <> struct LuCalls<double> {
  static constexpr auto gesv = LAPACKE_dgesv, gesv_work = LAPACKE_dgesv_work;
  static constexpr auto getri = LAPACKE_dgetri;
  static double* p(double* v) { return v; }
  static double value(uint64_t k) { return static_cast<double>(k % 2001) / 1000.0 - 1.0; }
  static double fill() { return -777.25; }
};
template <> struct LuCalls<cplx> {
  static constexpr auto gesv = LAPACKE_zgesv, gesv_work = LAPACKE_zgesv_work;
  static constexpr auto getri = LAPACKE_zgetri;
  static lapack_complex_double* p(cplx* v) { return reinterpret_cast<lapack_complex_double*>(v); }
  static cplx value(uint64_t k) {
    return {static_cast<double>(k % 2001) / 1000.0 - 1.0, static_cast<double>(k / 2001 % 1999) / 999.0 - 1.0};
  }
  static cplx fill() { return {-777.25, 3.5}; }
};

template <class T> bool same_bits(const T& x, const T& y) { return std::memcmp(&x, &y, sizeof(T)) == 0; }

template <class T> void row_major_square_matches_column_major() {
  using L = LuCalls<T>;
  struct Case { rvn_int n, lda, nrhs; rvn_int zero_column; bool middle; };
  const Case cases[] = {
      {1, 1, 1, -1, false}, {5, 5, 2, -1, true},   {7, 10, 3, -1, false},  {32, 32, 1, -1, true},
      {33, 35, 2, -1, false}, {70, 75, 3, -1, true}, {6, 8, 2, 2, false},  {40, 41, 1, 35, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("n " + std::to_string(c.n) + " lda " + std::to_string(c.lda) + " zero column " +
                 std::to_string(c.zero_column));
    const rvn_int n = c.n, lda = c.lda, nrhs = c.nrhs, ldb = nrhs + 1;
    uint64_t seed = 0x9e3779b97f4a7c15ull * static_cast<uint64_t>(n + lda);
    auto next = [&] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull, seed >> 20; };
    std::vector<T> m(n * n);
    for (rvn_int i = 0; i < n; ++i)
      for (rvn_int j = 0; j < n; ++j) m[i * n + j] = j == c.zero_column ? T(0) : L::value(next());
    std::vector<T> ra(n * lda, L::fill()), ca(n * lda, L::fill()), rb(n * ldb, L::fill()), cb(n * nrhs);
    for (rvn_int i = 0; i < n; ++i) {
      for (rvn_int j = 0; j < n; ++j) ra[i * lda + j] = ca[i + j * lda] = m[i * n + j];
      for (rvn_int j = 0; j < nrhs; ++j) rb[i * ldb + j] = cb[i + j * n] = L::value(next());
    }
    std::vector<rvn_int> rp(n, -1), cp(n, -1);
    const rvn_int want = (c.middle ? L::gesv_work : L::gesv)(kCol, n, nrhs, L::p(ca.data()), lda, cp.data(),
                                                             L::p(cb.data()), n);
    EXPECT_EQ(want, c.zero_column + 1);
    EXPECT_EQ((c.middle ? L::gesv_work : L::gesv)(kRow, n, nrhs, L::p(ra.data()), lda, rp.data(), L::p(rb.data()), ldb),
              want);
    auto compare = [&](const char* what) {
      for (rvn_int i = 0; i < n; ++i)
        for (rvn_int k = 0; k < lda; ++k)
          if (k < n) ASSERT_TRUE(same_bits(ra[i * lda + k], ca[i + k * lda])) << what << " A at " << i << "," << k;
          else ASSERT_TRUE(same_bits(ra[i * lda + k], L::fill())) << what << " row " << i << " beyond the matrix";
      EXPECT_EQ(rp, cp) << what;
    };
    compare("factors");
    for (rvn_int i = 0; i < n; ++i)
      for (rvn_int j = 0; j < nrhs; ++j) ASSERT_TRUE(same_bits(rb[i * ldb + j], cb[i + j * n])) << "B at " << i << "," << j;
    // the inverse from the factors, its workspace sized by a query
    EXPECT_EQ(L::getri(kRow, n, L::p(ra.data()), lda, rp.data()), L::getri(kCol, n, L::p(ca.data()), lda, cp.data()));
    compare("inverse");

    // A as the caller gave it after each way of not computing
    std::vector<T> a0(n * lda, L::fill()), b0 = rb;
    for (rvn_int i = 0; i < n; ++i)
      for (rvn_int j = 0; j < n; ++j) a0[i * lda + j] = m[i * n + j];
    auto untouched = [&](const char* what, rvn_int status, const std::function<rvn_int(T*, T*)>& call) {
      std::vector<T> a = a0, b = b0;
      testing::internal::CaptureStdout();
      EXPECT_EQ(call(a.data(), b.data()), status) << what;
      testing::internal::GetCapturedStdout();
      for (size_t k = 0; k < a.size(); ++k) ASSERT_TRUE(same_bits(a[k], a0[k])) << what << " A at " << k;
      for (size_t k = 0; k < b.size(); ++k) ASSERT_TRUE(same_bits(b[k], b0[k])) << what << " B at " << k;
    };
    untouched("the core refuses nrhs -1", -3, [&](T* a, T* b) {
      return L::gesv_work(kRow, n, -1, L::p(a), lda, rp.data(), L::p(b), ldb);
    });
    untouched("ldb below nrhs", -8, [&](T* a, T* b) {
      return L::gesv(kRow, n, nrhs, L::p(a), lda, rp.data(), L::p(b), nrhs - 1);
    });
    untouched("the first copy not had", -1011, [&](T* a, T* b) {
      rvn_standin_fail_allocation(1);
      const rvn_int status = L::gesv_work(kRow, n, nrhs, L::p(a), lda, rp.data(), L::p(b), ldb);
      rvn_standin_fail_allocation(0);
      return status;
    });
  }
}

TEST(Compute, RowMajorSquareMatricesMatchTheColumnMajorCall) {
  row_major_square_matches_column_major<double>();
  row_major_square_matches_column_major<cplx>();
}


// Eigenvector and Schur vector blocks that the job letters do not ask for
// take a leading dimension of 1 in a row-major call, as the routines
// document (n only where the vectors are wanted): each call computes the
// eigenvalues of the column-major call on the same matrices bit for bit,
// and a leading dimension of 0 is refused with its position.
TEST(Compute, UnwantedVectorsTakeALeadingDimensionOfOne) {
  constexpr int n = 5;
  double a[n * n], b[n * n];
  for (int k = 0; k < n * n; ++k) a[k] = std::sin(1.0 + 3 * k), b[k] = (k % (n + 1) == 0 ? 4.0 : 0.0) + std::cos(2.0 * k);
  // The column-major copies of the row-major matrices.
  auto transposed = [](const double* m) {
    std::vector<double> t(n * n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) t[i + j * n] = m[i * n + j];
    return t;
  };
  // One driver's call on both layouts, each on its own copies: the
  // eigenvalues (first 3n values of w) of the two must agree.
  struct Case {
    const char* what;
    std::function<int64_t(int layout, double* a, double* b, double* w, double* v, int64_t ld1, int64_t ld2)> call;
    int64_t refused;  // the status of ld1 = 0
  };
  const std::vector<Case> cases = {
      {"dgeev N V", [](int l, double* a, double*, double* w, double* v, int64_t ld1, int64_t ld2) {
         return LAPACKE_dgeev(l, 'N', 'V', n, a, n, w, w + n, v, ld1, v + n * n, ld2);
       }, -10},
      {"dgeev V N", [](int l, double* a, double*, double* w, double* v, int64_t ld1, int64_t ld2) {
         return LAPACKE_dgeev(l, 'V', 'N', n, a, n, w, w + n, v, ld2, v + n * n, ld1);
       }, -12},
      {"zgeev N V", [](int l, double* a, double*, double* w, double* v, int64_t ld1, int64_t ld2) {
         // the real matrix as a complex one, its eigenvalues in w
         std::vector<cplx> za(a, a + n * n), zv(2 * n * n);
         const int64_t s = LAPACKE_zgeev(l, 'N', 'V', n, reinterpret_cast<lapack_complex_double*>(za.data()), n,
                                         reinterpret_cast<lapack_complex_double*>(w), reinterpret_cast<lapack_complex_double*>(zv.data()), ld1,
                                         reinterpret_cast<lapack_complex_double*>(zv.data() + n * n), ld2);
         (void)v;
         return s;
       }, -9},
      {"dgeevx V N", [](int l, double* a, double*, double* w, double* v, int64_t ld1, int64_t ld2) {
         int64_t ilo, ihi;
         double scale[n], abnrm, rce[n], rcv[n];
         return LAPACKE_dgeevx(l, 'B', 'V', 'N', 'N', n, a, n, w, w + n, v, ld2, v + n * n, ld1, &ilo, &ihi, scale, &abnrm,
                               rce, rcv);
       }, -14},
      {"dgees N", [](int l, double* a, double*, double* w, double* v, int64_t ld1, int64_t) {
         int64_t sdim;
         return LAPACKE_dgees(l, 'N', 'N', nullptr, n, a, n, &sdim, w, w + n, v, ld1);
       }, -12},
      {"dgges N N", [](int l, double* a, double* b, double* w, double* v, int64_t ld1, int64_t) {
         int64_t sdim;
         return LAPACKE_dgges(l, 'N', 'N', 'N', nullptr, n, a, n, b, n, &sdim, w, w + n, w + 2 * n, v, ld1, v + n * n, ld1);
       }, -16},
      {"dggesx V N", [](int l, double* a, double* b, double* w, double* v, int64_t ld1, int64_t ld2) {
         int64_t sdim;
         double rce[2], rcv[2];
         return LAPACKE_dggesx(l, 'V', 'N', 'N', nullptr, 'N', n, a, n, b, n, &sdim, w, w + n, w + 2 * n, v, ld2,
                               v + n * n, ld1, rce, rcv);
       }, -19},
      {"dggevx N V", [](int l, double* a, double* b, double* w, double* v, int64_t ld1, int64_t ld2) {
         int64_t ilo, ihi;
         double ls[n], rs[n], abnrm, bbnrm, rce[n], rcv[n];
         return LAPACKE_dggevx(l, 'B', 'N', 'V', 'N', n, a, n, b, n, w, w + n, w + 2 * n, v, ld1, v + n * n, ld2, &ilo,
                               &ihi, ls, rs, &abnrm, &bbnrm, rce, rcv);
       }, -15},
  };
  for (const Case& c : cases) {
    std::vector<double> ra(a, a + n * n), rb(b, b + n * n), ca = transposed(a), cb = transposed(b);
    std::vector<double> rw(4 * n, 0.0), cw(4 * n, 0.0), rv(2 * n * n), cv(2 * n * n);
    EXPECT_EQ(c.call(kCol, ca.data(), cb.data(), cw.data(), cv.data(), 1, n), 0) << c.what << " column-major";
    EXPECT_EQ(c.call(kRow, ra.data(), rb.data(), rw.data(), rv.data(), 1, n), 0) << c.what << " row-major";
    for (int k = 0; k < 3 * n; ++k) EXPECT_EQ(rw[k], cw[k]) << c.what << " eigenvalue part " << k;
    ra.assign(a, a + n * n);
    rb.assign(b, b + n * n);
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.call(kRow, ra.data(), rb.data(), rw.data(), rv.data(), 0, n), c.refused) << c.what << " ld 0";
    testing::internal::GetCapturedStdout();
  }
}

}  // namespace
