// Results of the double complex and newer double-precision routines
// through the layer and the core stand-in, against plain references and
// the reference LAPACK's own routines.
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

std::vector<float> random_matrix(rvn_int rows, rvn_int cols, unsigned seed, float diagonal = 0.0f) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> a(static_cast<size_t>(rows * cols));
  for (auto& x : a) x = u(gen);
  for (rvn_int i = 0; i < rows && i < cols; ++i) a[i + i * rows] += diagonal;
  return a;
}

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

// The short kernels of the extra-precise family.
TEST(LapackCompute, ExtraPreciseFamilyKernels) {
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

// The left, forward, row-wise block reflector and the LQ product that
// applies it: the results do not depend on where B's columns start (ldb
// equal to the workspace's leading dimension or not), and the workspace of
// the documented size is all that is written, also when it ends right
// before an unmapped page.
TEST(LapackCompute, RowwiseBlockReflectorKeepsToItsWorkspace) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* mem = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  ASSERT_EQ(mprotect(static_cast<char*>(mem) + page, page, PROT_NONE), 0);
  double* page_end = reinterpret_cast<double*>(static_cast<char*>(mem) + page);
  const rvn_int m = 3, n = 4, k = 3, l = 1, ld = 3, wide = 9;
  std::vector<float> r = random_matrix(wide, 4 * wide, 5);
  const std::vector<double> seed(r.begin(), r.end());
  // B (m x n) packed at leading dimension ld, or spread at wide.
  auto spread = [&](const double* packed) {
    std::vector<double> b(static_cast<size_t>(wide * n), 99.0);
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < m; ++i) b[static_cast<size_t>(i + j * wide)] = packed[i + j * ld];
    return b;
  };
  for (const char* trans : {"N", "T"}) {
    // ?tprfb: workspace k x n with ldwork = k.
    std::vector<double> a1(seed.begin(), seed.begin() + ld * n), b1(seed.begin() + 40, seed.begin() + 40 + ld * n);
    std::vector<double> a2 = a1, b2 = spread(b1.data()), work(static_cast<size_t>(k * n));
    const double* v = seed.data() + 80;
    const double* t = seed.data() + 120;
    dtprfb("L", trans, "F", "R", &m, &n, &k, &l, v, &ld, t, &ld, a1.data(), &ld, b1.data(), &ld, work.data(), &k);
    dtprfb("L", trans, "F", "R", &m, &n, &k, &l, v, &ld, t, &ld, a2.data(), &ld, b2.data(), &wide, page_end - k * n,
           &k);
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < m; ++i) {
        EXPECT_NEAR(a2[static_cast<size_t>(i + j * ld)], a1[static_cast<size_t>(i + j * ld)], 1e-13) << trans;
        EXPECT_NEAR(b2[static_cast<size_t>(i + j * wide)], b1[static_cast<size_t>(i + j * ld)], 1e-13) << trans;
      }
    EXPECT_EQ(b2[static_cast<size_t>(m)], 99.0) << "rows of B past m are not B's";
    // ?tpmlqt from the left: workspace n x mb.
    const rvn_int mb = 2;
    std::vector<double> a3(seed.begin(), seed.begin() + ld * n), b3(seed.begin() + 40, seed.begin() + 40 + ld * n);
    std::vector<double> a4 = a3, b4 = spread(b3.data());
    rvn_int info = -1;
    dtpmlqt("L", trans, &m, &n, &k, &l, &mb, v, &ld, t, &mb, a3.data(), &ld, b3.data(), &ld, work.data(), &info);
    ASSERT_EQ(info, 0);
    dtpmlqt("L", trans, &m, &n, &k, &l, &mb, v, &ld, t, &mb, a4.data(), &ld, b4.data(), &wide, page_end - n * mb,
            &info);
    ASSERT_EQ(info, 0);
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < m; ++i) {
        EXPECT_NEAR(a4[static_cast<size_t>(i + j * ld)], a3[static_cast<size_t>(i + j * ld)], 1e-13) << trans;
        EXPECT_NEAR(b4[static_cast<size_t>(i + j * wide)], b3[static_cast<size_t>(i + j * ld)], 1e-13) << trans;
      }
  }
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
