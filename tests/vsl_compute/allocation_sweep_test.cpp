// Allocation failure at every allocation point of a statistics driver
// (missing values by EM and multiple imputation) and a data-fitting driver
// (a task, a spline, interpolation, integration): each point fails in a
// child process of its own, where the driver must answer its family's
// memory status (or finish, where the point lies past what it allocates)
// with every block it obtained released.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "rvn_df.h"
#include "rvn_vsl.h"

namespace {

// The program's allocator: counts the requests and the live blocks, and
// refuses the request g_fail_at (1 = the next one; 0: none).
std::atomic<long> g_requests{0}, g_live{0}, g_fail_at{0};

void* allocate(std::size_t n) {
  const long k = g_requests.fetch_add(1) + 1;
  const long fail = g_fail_at.load();
  if (fail > 0 && k == fail) return nullptr;
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p != nullptr) g_live.fetch_add(1);
  return p;
}
void release(void* p) {
  if (p == nullptr) return;
  g_live.fetch_sub(1);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace {

// Missing values in 60 observations of two variables, every third second
// coordinate missing; the status of the whole run (task to deletion).
int32_t statistics_driver() {
  constexpr rvn_int kN = 60, kCopies = 2, kMissing = kN / 3;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  static double x[2 * kN], sim[kCopies * kMissing], est[(1 + kCopies) * 5];
  for (rvn_int j = 0; j < kN; ++j) {
    x[2 * j] = std::sin(0.7 * static_cast<double>(j));
    x[2 * j + 1] = j % 3 == 0 ? nan : 0.5 * x[2 * j] + std::cos(1.3 * static_cast<double>(j));
  }
  rvn_int p = 2, n = kN, storage = VSL_SS_MATRIX_STORAGE_COLS, np = VSL_SS_MI_PARAMS_N, zero = 0;
  rvn_int nsim = kCopies * kMissing, nest = (1 + kCopies) * 5;
  const double params[6] = {200, 5, 1e-10, kCopies, nan, 777};
  void* task = nullptr;
  int32_t st = vsldSSNewTask(&task, &p, &n, &storage, x, nullptr, nullptr);
  if (st != 0) return st;
  st = vsldSSEditMissingValues(task, &np, params, &zero, nullptr, &zero, nullptr, &nsim, sim, &nest, est);
  if (st == 0) st = vsldSSCompute(task, VSL_SS_MISSING_VALS, VSL_SS_METHOD_MI);
  vslSSDeleteTask(&task);
  return st;
}

// A natural spline under not-a-knot ends through nine points of a uniform
// partition, its values, derivatives and integrals.
int32_t fitting_driver() {
  constexpr rvn_int kNx = 9;
  static double y[kNx], coeff[4 * (kNx - 1)], r[3 * 4], integral[2];
  const double ends[2] = {0, 2}, sites[4] = {0.1, 0.9, 1.5, 2.2}, l[2] = {0, 0.5}, rr[2] = {2, 1.7};
  const rvn_int dorder[3] = {1, 1, 1};
  for (rvn_int k = 0; k < kNx; ++k) y[k] = std::exp(-0.25 * static_cast<double>(k));
  void* task = nullptr;
  int32_t st = dfdNewTask1D(&task, kNx, ends, DF_UNIFORM_PARTITION, 1, y, DF_NO_HINT);
  if (st != 0) return st;
  st = dfdEditPPSpline1D(task, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_NOT_A_KNOT, nullptr, DF_NO_IC, nullptr, coeff,
                         DF_NO_HINT);
  if (st == 0) st = dfdConstruct1D(task, DF_PP_STD, DF_METHOD_STD);
  if (st == 0)
    st = dfdInterpolate1D(task, DF_INTERP, DF_METHOD_PP, 4, sites, DF_NO_HINT, 3, dorder, nullptr, r, DF_NO_HINT,
                          nullptr);
  if (st == 0)
    st = dfdIntegrate1D(task, DF_METHOD_PP, 2, l, DF_NO_HINT, rr, DF_NO_HINT, nullptr, nullptr, integral,
                        DF_NO_HINT);
  dfDeleteTask(&task);
  return st;
}

// Runs the driver with request k failing in a child; "" or what went wrong.
std::string fail_in_child(int32_t (*driver)(), long k, int32_t memory_status, long& requests) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    const long live = g_live.load(), before = g_requests.load();
    g_fail_at.store(k > 0 ? before + k : 0);
    const int32_t st = driver();
    g_fail_at.store(0);
    const long made = g_requests.load() - before, leaked = g_live.load() - live;
    const long out[3] = {st, made, leaked};
    const bool written = write(pipefd[1], out, sizeof out) == static_cast<ssize_t>(sizeof out);
    _exit(written ? 0 : 3);
  }
  close(pipefd[1]);
  long in[3] = {0, 0, 0};
  const bool got = read(pipefd[0], in, sizeof in) == static_cast<ssize_t>(sizeof in);
  close(pipefd[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (!got || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0)
    return "the child ended without an answer (" +
           std::string(WIFSIGNALED(wstatus) ? "signal " + std::to_string(WTERMSIG(wstatus)) : "exit") + ")";
  requests = in[1];
  std::string bad;
  const bool failed_inside = k > 0 && k <= in[1];
  if (failed_inside && in[0] != memory_status && in[0] != 0)
    bad += "status " + std::to_string(in[0]) + " where " + std::to_string(memory_status) + " is due; ";
  if (!failed_inside && in[0] != 0) bad += "status " + std::to_string(in[0]) + " without a failure; ";
  if (in[2] != 0) bad += std::to_string(in[2]) + " blocks left behind; ";
  return bad;
}

void sweep(int32_t (*driver)(), int32_t memory_status) {
  // The first call loads the kernel library and finds the kernels: it runs
  // once here, so that every child starts from the state a program has
  // after its first call.
  ASSERT_EQ(driver(), 0);
  long requests = 0;
  ASSERT_EQ(fail_in_child(driver, 0, memory_status, requests), "");
  ASSERT_GT(requests, 0);
  testing::Test::RecordProperty("allocations", static_cast<int>(requests));
  for (long k = 1; k <= requests; ++k) {
    long made = 0;
    EXPECT_EQ(fail_in_child(driver, k, memory_status, made), "") << "allocation " << k << " of " << requests;
  }
}

TEST(AllocationSweep, MissingValues) { sweep(statistics_driver, VSL_SS_ERROR_ALLOCATION_FAILURE); }
TEST(AllocationSweep, SplineConstructionAndEvaluation) { sweep(fitting_driver, DF_ERROR_MEM_FAILURE); }

}  // namespace
