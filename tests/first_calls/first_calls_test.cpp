// First calls from many threads at once, in a fresh process: every name
// variant resolves its cached mode address, the vector functions load the
// kernel library and resolve their tables, the hooks are installed, all
// at the same moment, and large blocks are allocated, released, kept and
// given back by every thread. Run in the thread-sanitizer build as well, where a
// data race on any of these paths fails the program.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "rvn_blas.h"
#include "rvn_cblas.h"
#include "rvn_lapack.h"
#include "rvn_service.h"
#include "rvn_vml.h"

// Other name variants of the same routines, each with a cache of its own.
extern "C" {
double DDOT(const rvn_int*, const double*, const rvn_int*, const double*, const rvn_int*);
void dgemv_(const char*, const rvn_int*, const rvn_int*, const double*, const double*, const rvn_int*, const double*,
            const rvn_int*, const double*, double*, const rvn_int*);
void sgetrf_(const rvn_int*, const rvn_int*, float*, const rvn_int*, rvn_int*, rvn_int*);
}

namespace {

void work(int seed) {
  const rvn_int n = 4, one = 1;
  double x[4] = {1, 2, 3, static_cast<double>(seed)}, y[4] = {1, 1, 1, 1};
  EXPECT_EQ(ddot(&n, x, &one, y, &one), 6.0 + seed);
  EXPECT_EQ(DDOT(&n, x, &one, y, &one), 6.0 + seed);
  double a[16] = {}, z[4] = {};
  for (int i = 0; i < 4; ++i) a[5 * i] = 2.0;
  const double alpha = 1, beta = 0;
  dgemv_("N", &n, &n, &alpha, a, &n, x, &one, &beta, z, &one);
  EXPECT_EQ(z[3], 2.0 * seed);
  cblas_dgemv(CblasRowMajor, CblasNoTrans, 4, 4, 1.0, a, 4, x, 1, 0.0, z, 1);
  EXPECT_EQ(z[0], 2.0);
  float f[4] = {4, 0, 0, 4};
  rvn_int ipiv[2], info = -1;
  const rvn_int two = 2;
  sgetrf_(&two, &two, f, &two, ipiv, &info);
  EXPECT_EQ(info, 0);
  double e[4];
  vdExp(4, x, e);
  EXPECT_NEAR(e[0], std::exp(1.0), 1e-15);
  vsSqrt(1, f, f);
  EXPECT_EQ(f[0], 2.0f);
  // Large blocks through the pools: this thread's, the shared one, and
  // the free-buffers services of one thread and of all.
  for (int i = 0; i < 3; ++i) {
    auto* big = static_cast<double*>(RVN_malloc(uint64_t{2} << 20, 128));
    ASSERT_NE(big, nullptr);
    big[0] = seed, big[(uint64_t{2} << 20) / sizeof(double) - 1] = i;
    RVN_free(big);
  }
  if (seed % 3 == 1) RVN_Thread_Free_Buffers();
  if (seed % 3 == 2) RVN_Free_Buffers();
}

TEST(FirstCalls, FromManyThreadsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        constexpr int kThreads = 8;
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
          threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            work(t);
          });
        for (std::thread& t : threads) t.join();
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
