// A child of fork computes transforms of its own while another thread of
// the parent keeps planning: the child inherits no lock held by a thread it
// does not have.
#include <fftw3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <thread>
#include <vector>

#include "rvn_dfti.h"

namespace {

using cd = std::complex<double>;

// The largest difference between the forward transform of n points of x
// and a plain DFT of them, or -1 where a call failed.
double dfti_error(rvn_int n) {
  std::vector<cd> x(n), y(n);
  for (rvn_int i = 0; i < n; ++i) x[i] = cd(std::cos(0.3 * i), std::sin(0.7 * i + 1));
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  if (DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, n) != 0) return -1;
  const bool ok = DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE) == 0 && DftiCommitDescriptor(h) == 0 &&
                  DftiComputeForward(h, x.data(), y.data()) == 0;
  DftiFreeDescriptor(&h);
  if (!ok) return -1;
  double e = 0;
  for (rvn_int k = 0; k < n; ++k) {
    cd s = 0;
    for (rvn_int j = 0; j < n; ++j) s += x[j] * std::polar(1.0, -2 * M_PI * static_cast<double>(j * k % n) / n);
    e = std::max(e, std::abs(s - y[k]));
  }
  return e;
}

// The same through an FFTW plan made in the child.
double fftw_error(int n) {
  fftw_complex* in = fftw_alloc_complex(n);
  fftw_complex* out = fftw_alloc_complex(n);
  for (int i = 0; i < n; ++i) {
    in[i][0] = std::sin(0.5 * i);
    in[i][1] = 0.25 * i;
  }
  fftw_plan p = fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
  if (p == nullptr) return -1;
  fftw_execute(p);
  double e = 0;
  for (int k = 0; k < n; ++k) {
    cd s = 0;
    for (int j = 0; j < n; ++j) s += cd(in[j][0], in[j][1]) * std::polar(1.0, -2 * M_PI * (j * k % n) / n);
    e = std::max(e, std::abs(s - cd(out[k][0], out[k][1])));
  }
  fftw_destroy_plan(p);
  fftw_free(in);
  fftw_free(out);
  return e;
}

// A watchdog far beyond what a child's few small transforms take on the
// busiest machine: a child that has not ended by then waits for a lock
// nobody will release.
constexpr unsigned kWatchdogSeconds = 600;

TEST(Fork, AChildComputesWhileAnotherThreadPlans) {
  std::atomic<bool> stop{false};
  std::atomic<long> rounds{0};
  // Lengths planned for the first time in each round (a length planned
  // before is planned again from what FFTW remembers, much faster), with
  // DFTI commits and measured FFTW plans between them.
  std::thread planner([&] {
    for (long r = 0; !stop.load(); ++r) {
      const rvn_int n = 97 + 2 * r;
      DFTI_DESCRIPTOR_HANDLE h = nullptr;
      if (DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, n) == 0) {
        DftiCommitDescriptor(h);
        DftiFreeDescriptor(&h);
      }
      fftw_complex* buf = fftw_alloc_complex(static_cast<size_t>(n) + 1);
      fftw_plan p = fftw_plan_dft_1d(static_cast<int>(n) + 1, buf, buf, FFTW_FORWARD, FFTW_MEASURE);
      if (p) fftw_destroy_plan(p);
      fftw_free(buf);
      rounds.fetch_add(1);
    }
  });
  for (int child = 0; child < 10; ++child) {
    // The planner between rounds or inside one, as it happens.
    for (const long seen = rounds.load(); rounds.load() == seen;) std::this_thread::yield();
    usleep(200 * child);
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(kWatchdogSeconds);
      const double d = dfti_error(40 + child), f = fftw_error(50 + child);
      _exit(d >= 0 && d < 1e-9 && f >= 0 && f < 1e-9 ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
      ADD_FAILURE() << "child " << child << " was still waiting after " << kWatchdogSeconds << " s";
      break;  // the rest would wait as long
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "child " << child << ": status " << status << " (1: a transform failed or computed wrong values)";
    }
  }
  stop.store(true);
  planner.join();
}

}  // namespace
