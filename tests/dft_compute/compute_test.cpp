// Fourier and trigonometric transforms through the layer, computed by the
// stand-in core: DFTI descriptors against a plain DFT, FFTW3 plans (C and
// legacy Fortran entries) against Debian's FFTW loaded with dlmopen into a
// namespace of its own, and the distributed-memory entries over functions
// of the test's own.
#include <dlfcn.h>
#include <fftw3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <complex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rvn_dfti.h"
#include "rvn_service.h"
#include "rvn_standin.h"
#include "tests/support/processor_time.hpp"

// The legacy Fortran entries as a Fortran caller reaches them.
extern "C" {
using I = const rvn_int*;
void dfftw_plan_dft_(int64_t*, I, I, void*, void*, I, I);
void dfftw_plan_dft_2d_(int64_t*, I, I, void*, void*, I, I);
void dfftw_execute_(const int64_t*);
void dfftw_destroy_plan_(const int64_t*);
void sfftw_plan_dft_r2c_2d_(int64_t*, I, I, void*, void*, I);
void sfftw_plan_dft_c2r_2d_(int64_t*, I, I, void*, void*, I);
void sfftw_execute_(const int64_t*);
void sfftw_destroy_plan_(const int64_t*);
void dfftw_init_threads_(rvn_int*);
void dfftw_plan_with_nthreads_(I);
void dfftw_cleanup_threads_();
// Other names of the distributed-memory entries.
int64_t dfticreatedescriptordmn_internal_(const void*, void*, I, I, I, I);
int64_t DFTICREATEDESCRIPTORDM(void*, void*, int, int, rvn_int, ...);
int64_t dftigetvaluedm_internal(DFTI_DESCRIPTOR_HANDLE const*, I, void*);
}

namespace {

using cd = std::complex<double>;

// A plain multi-dimensional DFT of dense row-major data.
std::vector<cd> naive(const std::vector<cd>& x, const std::vector<rvn_int>& n, int sign) {
  size_t total = 1;
  for (rvn_int v : n) total *= static_cast<size_t>(v);
  std::vector<cd> y(total);
  std::vector<rvn_int> i(n.size()), k(n.size());
  for (size_t out = 0; out < total; ++out) {
    size_t t = out;
    for (size_t d = n.size(); d-- > 0;) k[d] = static_cast<rvn_int>(t % n[d]), t /= n[d];
    cd s = 0;
    for (size_t in = 0; in < total; ++in) {
      size_t u = in;
      double phase = 0;
      for (size_t d = n.size(); d-- > 0;) {
        i[d] = static_cast<rvn_int>(u % n[d]);
        u /= n[d];
        phase += static_cast<double>(i[d] * k[d] % n[d]) / static_cast<double>(n[d]);
      }
      s += x[in] * std::polar(1.0, sign * 2 * M_PI * phase);
    }
    y[out] = s;
  }
  return y;
}

std::vector<cd> random_data(size_t count, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<cd> v(count);
  for (cd& c : v) c = cd(u(g), u(g));
  return v;
}

double tolerance(bool single, size_t total) {
  return (single ? 2e-5 : 1e-11) * (1 + std::log2(static_cast<double>(total))) * std::sqrt(static_cast<double>(total));
}

// Complex transforms of every rank, both precisions, both placements and
// directions, with a scale.
TEST(Dfti, ComplexAgainstPlainDft) {
  const std::vector<std::vector<rvn_int>> shapes = {{16}, {5}, {4, 6}, {3, 4, 5}, {2, 3, 2, 2}, {2, 2, 2, 2, 2, 2, 2}};
  for (bool single : {false, true}) {
    for (const auto& n : shapes) {
      for (bool in_place : {true, false}) {
        size_t total = 1;
        for (rvn_int v : n) total *= v;
        const std::vector<cd> x = random_data(total, 7);
        DFTI_DESCRIPTOR_HANDLE h = nullptr;
        const rvn_int rank = static_cast<rvn_int>(n.size());
        rvn_int st = rank == 1 ? DftiCreateDescriptor(&h, single ? DFTI_SINGLE : DFTI_DOUBLE, DFTI_COMPLEX, 1, n[0])
                               : DftiCreateDescriptor(&h, single ? DFTI_SINGLE : DFTI_DOUBLE, DFTI_COMPLEX, rank, n.data());
        ASSERT_EQ(st, 0);
        if (!in_place) ASSERT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
        ASSERT_EQ(DftiSetValue(h, DFTI_BACKWARD_SCALE, 0.5), 0);
        ASSERT_EQ(DftiCommitDescriptor(h), 0);
        for (int sign : {-1, 1}) {
          std::vector<cd> ref = naive(x, n, sign);
          if (sign == 1) for (cd& c : ref) c *= 0.5;
          std::vector<cd> got(total);
          if (single) {
            std::vector<std::complex<float>> a(x.begin(), x.end()), b(total);
            if (in_place) st = sign < 0 ? DftiComputeForward(h, a.data()) : DftiComputeBackward(h, a.data());
            else st = sign < 0 ? DftiComputeForward(h, a.data(), b.data()) : DftiComputeBackward(h, a.data(), b.data());
            const auto& r = in_place ? a : b;
            for (size_t i = 0; i < total; ++i) got[i] = cd(r[i].real(), r[i].imag());
          } else {
            std::vector<cd> a = x, b(total);
            if (in_place) st = sign < 0 ? DftiComputeForward(h, a.data()) : DftiComputeBackward(h, a.data());
            else st = sign < 0 ? DftiComputeForward(h, a.data(), b.data()) : DftiComputeBackward(h, a.data(), b.data());
            got = in_place ? a : b;
          }
          ASSERT_EQ(st, 0);
          double err = 0;
          for (size_t i = 0; i < total; ++i) err = std::max(err, std::abs(got[i] - ref[i]));
          EXPECT_LT(err, tolerance(single, total)) << "rank " << rank << " single " << single << " sign " << sign;
        }
        DftiFreeDescriptor(&h);
      }
    }
  }
}

// Descriptors and plans made, run and released from several threads at
// once, the convolution tasks' transforms among them.
TEST(Dfti, ConcurrentPlanningAndExecution) {
  std::vector<int> ok(6, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([t, &ok] {
      bool good = true;
      for (int round = 0; round < 20; ++round) {
        const rvn_int n = 8 + (t + round) % 5;
        std::vector<cd> x = random_data(static_cast<size_t>(n), static_cast<unsigned>(t * 100 + round)), y(n);
        const std::vector<cd> ref = naive(x, {n}, -1);
        if (t % 2 == 0) {
          DFTI_DESCRIPTOR_HANDLE h = nullptr;
          good = good && DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, n) == 0 && DftiCommitDescriptor(h) == 0 &&
                 DftiComputeForward(h, x.data()) == 0;
          DftiFreeDescriptor(&h);
          y = x;
        } else {
          fftw_plan p = fftw_plan_dft_1d(static_cast<int>(n), reinterpret_cast<fftw_complex*>(x.data()),
                                         reinterpret_cast<fftw_complex*>(y.data()), FFTW_FORWARD, FFTW_ESTIMATE);
          fftw_execute(p);
          fftw_destroy_plan(p);
        }
        for (rvn_int k = 0; k < n; ++k) good = good && std::abs(y[k] - ref[k]) < 1e-12;
      }
      ok[t] = good;
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 6; ++t) EXPECT_TRUE(ok[t]) << t;
}

// A committed descriptor of one of the storages below, with what each
// direction reads and gives: forward takes in to out, backward (scaled by
// 1/n) out to in. Values are doubles as the descriptor stores them.
struct DirectionCase {
  const char* what;
  enum Kind { INTERLEAVED, SPLIT, REAL, CCS } kind;
  std::vector<rvn_int> n;
  bool in_place;
  rvn_int threads = 1;  // the descriptor's thread limit
  rvn_int howmany = 1;  // transforms of interleaved values, one after another
};

struct Directions {
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  std::vector<double> in, out;  // forward input and its plain DFT
  Directions() = default;
  Directions(const Directions&) = delete;
  ~Directions() { if (h) DftiFreeDescriptor(&h); }
};

void make_directions(const DirectionCase& c, Directions* w) {
  size_t total = 1;
  for (rvn_int v : c.n) total *= static_cast<size_t>(v);
  const bool real = c.kind == DirectionCase::REAL || c.kind == DirectionCase::CCS;
  std::vector<cd> x = random_data(total * static_cast<size_t>(c.howmany), 29);
  if (real) for (cd& v : x) v = v.real();
  std::vector<cd> y;
  for (size_t b = 0; b < x.size(); b += total) {
    const std::vector<cd> one = naive(std::vector<cd>(x.begin() + b, x.begin() + b + total), c.n, -1);
    y.insert(y.end(), one.begin(), one.end());
  }
  const rvn_int rank = static_cast<rvn_int>(c.n.size());
  const auto domain = real ? DFTI_REAL : DFTI_COMPLEX;
  ASSERT_EQ(rank == 1 ? DftiCreateDescriptor(&w->h, DFTI_DOUBLE, domain, 1, c.n[0])
                      : DftiCreateDescriptor(&w->h, DFTI_DOUBLE, domain, rank, c.n.data()),
            0);
  if (!c.in_place) ASSERT_EQ(DftiSetValue(w->h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
  ASSERT_EQ(DftiSetValue(w->h, DFTI_BACKWARD_SCALE, 1.0 / static_cast<double>(total)), 0);
  if (c.threads > 1) ASSERT_EQ(DftiSetValue(w->h, DFTI_THREAD_LIMIT, c.threads), 0);
  if (c.howmany > 1) {
    ASSERT_EQ(DftiSetValue(w->h, DFTI_NUMBER_OF_TRANSFORMS, c.howmany), 0);
    ASSERT_EQ(DftiSetValue(w->h, DFTI_INPUT_DISTANCE, static_cast<rvn_int>(total)), 0);
    ASSERT_EQ(DftiSetValue(w->h, DFTI_OUTPUT_DISTANCE, static_cast<rvn_int>(total)), 0);
  }
  w->in.clear();
  w->out.clear();
  switch (c.kind) {
    case DirectionCase::INTERLEAVED:
      for (size_t i = 0; i < x.size(); ++i) w->in.insert(w->in.end(), {x[i].real(), x[i].imag()});
      for (size_t i = 0; i < y.size(); ++i) w->out.insert(w->out.end(), {y[i].real(), y[i].imag()});
      break;
    case DirectionCase::SPLIT:
      ASSERT_EQ(DftiSetValue(w->h, DFTI_COMPLEX_STORAGE, DFTI_REAL_REAL), 0);
      w->in.resize(2 * total);
      w->out.resize(2 * total);
      for (size_t i = 0; i < total; ++i) {
        w->in[i] = x[i].real(), w->in[total + i] = x[i].imag();
        w->out[i] = y[i].real(), w->out[total + i] = y[i].imag();
      }
      break;
    case DirectionCase::REAL:  // 1-D, conjugate-even values n / 2 + 1
      ASSERT_EQ(DftiSetValue(w->h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
      for (size_t i = 0; i < total; ++i) w->in.push_back(x[i].real());
      for (size_t i = 0; i <= total / 2; ++i) w->out.insert(w->out.end(), {y[i].real(), y[i].imag()});
      break;
    case DirectionCase::CCS:  // 1-D, even n: R0, 0, R1, I1, ..., R(n/2), 0
      ASSERT_EQ(DftiSetValue(w->h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_REAL), 0);
      ASSERT_EQ(DftiSetValue(w->h, DFTI_PACKED_FORMAT, DFTI_CCS_FORMAT), 0);
      for (size_t i = 0; i < total; ++i) w->in.push_back(x[i].real());
      for (size_t i = 0; i <= total / 2; ++i) w->out.insert(w->out.end(), {y[i].real(), y[i].imag()});
      break;
  }
  ASSERT_EQ(DftiCommitDescriptor(w->h), 0);
}

// One direction's computation on copies of its input; the largest
// difference from what it should give, or -1 for a failing status.
double compute_direction(const DirectionCase& c, DFTI_DESCRIPTOR_HANDLE h, const Directions& w, bool forward) {
  const std::vector<double>& from = forward ? w.in : w.out;
  const std::vector<double>& want = forward ? w.out : w.in;
  std::vector<double> a = from, b(want.size() + from.size());
  if (c.in_place) a.resize(std::max(from.size(), want.size()));
  auto call = [&](auto... p) { return forward ? DftiComputeForward(h, p...) : DftiComputeBackward(h, p...); };
  rvn_int st;
  if (c.kind == DirectionCase::SPLIT) {
    const size_t half = from.size() / 2;
    st = c.in_place ? call(a.data(), a.data() + half) : call(a.data(), a.data() + half, b.data(), b.data() + half);
  } else {
    st = c.in_place ? call(a.data()) : call(a.data(), b.data());
  }
  if (st != 0) return -1;
  const std::vector<double>& got = c.in_place ? a : b;
  double err = 0;
  for (size_t i = 0; i < want.size(); ++i) err = std::max(err, std::abs(got[i] - want[i]));
  return err;
}

const std::vector<DirectionCase>& direction_cases() {
  static const std::vector<DirectionCase> cases = {
      {"complex in place", DirectionCase::INTERLEAVED, {16}, true},
      {"complex 2-D out of place", DirectionCase::INTERLEAVED, {4, 6}, false},
      {"complex prime out of place", DirectionCase::INTERLEAVED, {13}, false},
      {"split in place", DirectionCase::SPLIT, {10}, true},
      {"split 2-D out of place", DirectionCase::SPLIT, {3, 4}, false},
      {"real out of place", DirectionCase::REAL, {12}, false},
      {"CCS out of place", DirectionCase::CCS, {8}, false},
      // Threaded plans whose jobs allocate as they compute (batches of a
      // prime length FFTW has no fixed code for), on the core's loop driver.
      {"batch of a prime length on 2 threads", DirectionCase::INTERLEAVED, {67}, false, 2, 8},
      {"batch of a prime length on 4 threads", DirectionCase::INTERLEAVED, {67}, false, 4, 4},
  };
  return cases;
}

// Each direction plans when it first computes: a descriptor that computes
// one way only, or backward first, gives the same values as one that
// computes both ways, and so does a copy made after the commit computing
// the direction its source never computed, after the source is freed.
TEST(Dfti, EachDirectionComputesOnItsOwn) {
  for (const DirectionCase& c : direction_cases()) {
    const double tol = tolerance(false, c.kind == DirectionCase::SPLIT ? 144 : 64);
    for (bool forward_first : {true, false}) {
      Directions w;
      make_directions(c, &w);
      const double first = compute_direction(c, w.h, w, forward_first);
      EXPECT_GE(first, 0) << c.what;
      EXPECT_LT(first, tol) << c.what << (forward_first ? " forward only" : " backward only");
      DFTI_DESCRIPTOR_HANDLE copy = nullptr;
      ASSERT_EQ(DftiCopyDescriptor(w.h, &copy), 0) << c.what;
      DftiFreeDescriptor(&w.h);
      const double other = compute_direction(c, copy, w, !forward_first);
      EXPECT_GE(other, 0) << c.what;
      EXPECT_LT(other, tol) << c.what << " the copy's other direction";
      const double again = compute_direction(c, copy, w, forward_first);
      EXPECT_GE(again, 0) << c.what;
      EXPECT_LT(again, tol) << c.what << " the copy's first direction";
      DftiFreeDescriptor(&copy);
    }
  }
}

// Eight threads computing on one descriptor just committed, half of them
// forward first and half backward first, so that both directions are
// planned while other calls wait to compute with them; every result
// against the plain DFT.
TEST(Dfti, EightThreadsComputeOnOneFreshDescriptor) {
  for (const DirectionCase& c : direction_cases()) {
    const double tol = tolerance(false, c.kind == DirectionCase::SPLIT ? 144 : 64);
    for (int round = 0; round < 4; ++round) {
      Directions w;
      make_directions(c, &w);
      std::vector<double> worst(8, 0);
      std::atomic<int> waiting{8};
      std::vector<std::thread> threads;
      for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
          waiting.fetch_sub(1);
          while (waiting.load() > 0) {
          }
          for (int k = 0; k < 6; ++k) {
            const double e = compute_direction(c, w.h, w, (t + k) % 2 == 0);
            worst[t] = e < 0 || worst[t] < 0 ? -1 : std::max(worst[t], e);
          }
        });
      }
      for (auto& th : threads) th.join();
      for (int t = 0; t < 8; ++t) {
        EXPECT_GE(worst[t], 0) << c.what << " thread " << t;
        EXPECT_LT(worst[t], tol) << c.what << " thread " << t;
      }
    }
  }
}

// The nth allocation after a commit failing, in a child process, in the
// first computation of one direction (the one that plans it): 0 when that
// computation answered DFTI_MEMORY_ERROR and, done again, computed right
// values; 1 when nothing failed; 2 otherwise.
int first_compute_with_failure(const DirectionCase& c, bool forward, int64_t nth) {
  Directions w;
  make_directions(c, &w);
  if (testing::Test::HasFatalFailure()) return 2;
  rvn_standin_fail_allocation(nth);
  double e = compute_direction(c, w.h, w, forward);
  const bool failed = e < 0;
  rvn_standin_fail_allocation(0);
  if (failed) e = compute_direction(c, w.h, w, forward);
  if (e < 0 || e >= tolerance(false, 144)) return 2;
  if (failed && compute_direction(c, w.h, w, !forward) < 0) return 2;
  return failed ? 0 : 1;
}

TEST(Dfti, PlanningFailureAtFirstComputeAnswersMemoryError) {
  for (const DirectionCase& c : direction_cases()) {
    for (bool forward : {true, false}) {
      int failures = 0;
      int64_t nth = 1;
      for (; nth <= 1000; ++nth) {
        const pid_t pid = fork();
        if (pid == 0) {
          rvt::limit_processor_time(20);
          _exit(first_compute_with_failure(c, forward, nth));
        }
        ASSERT_GT(pid, 0);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << c.what << ": allocation " << nth << " ended the process";
        ASSERT_NE(WEXITSTATUS(status), 2) << c.what << (forward ? " forward" : " backward") << ": allocation " << nth;
        if (WEXITSTATUS(status) == 1) break;
        ++failures;
      }
      EXPECT_GT(failures, 1) << c.what;  // the planning's own allocations were reached
      EXPECT_LE(nth, 1000) << c.what;
    }
  }
}

// Real transforms: forward into conjugate-even values, backward to real.
TEST(Dfti, RealForwardAndBackward) {
  for (bool single : {false, true}) {
    for (const std::vector<rvn_int>& n : std::vector<std::vector<rvn_int>>{{12}, {7}, {4, 6}, {3, 4, 5}, {2, 3, 2, 2, 2, 2, 5}}) {
      size_t total = 1;
      for (rvn_int v : n) total *= v;
      const rvn_int h1 = n.back() / 2 + 1;
      const size_t ctotal = total / n.back() * h1;
      std::vector<cd> x = random_data(total, 3);
      for (cd& c : x) c = c.real();
      const std::vector<cd> ref = naive(x, n, -1);
      DFTI_DESCRIPTOR_HANDLE h = nullptr;
      const rvn_int rank = static_cast<rvn_int>(n.size());
      ASSERT_EQ(rank == 1 ? DftiCreateDescriptor(&h, single ? DFTI_SINGLE : DFTI_DOUBLE, DFTI_REAL, 1, n[0])
                          : DftiCreateDescriptor(&h, single ? DFTI_SINGLE : DFTI_DOUBLE, DFTI_REAL, rank, n.data()),
                0);
      ASSERT_EQ(DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
      // Row-major strides: the real side dense, the complex side h1 long.
      std::vector<rvn_int> rs(rank + 1), cs(rank + 1);
      rs[0] = cs[0] = 0;
      rvn_int r = 1, c = 1;
      for (rvn_int d = rank; d >= 1; --d) {
        rs[d] = r, cs[d] = c;
        r *= n[d - 1];
        c *= d == rank ? h1 : n[d - 1];
      }
      ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, rs.data()), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_STRIDES, cs.data()), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_BACKWARD_SCALE, 1.0 / static_cast<double>(total)), 0);
      ASSERT_EQ(DftiCommitDescriptor(h), 0);
      double err = 0, back = 0;
      if (single) {
        std::vector<float> a(total), again(total);
        for (size_t i = 0; i < total; ++i) a[i] = static_cast<float>(x[i].real());
        std::vector<std::complex<float>> b(ctotal);
        ASSERT_EQ(DftiComputeForward(h, a.data(), b.data()), 0);
        for (size_t i = 0; i < ctotal; ++i) {
          const size_t row = i / h1, col = i % h1;
          err = std::max(err, std::abs(cd(b[i].real(), b[i].imag()) - ref[row * n.back() + col]));
        }
        ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, cs.data()), 0);
        ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_STRIDES, rs.data()), 0);
        ASSERT_EQ(DftiCommitDescriptor(h), 0);
        ASSERT_EQ(DftiComputeBackward(h, b.data(), again.data()), 0);
        for (size_t i = 0; i < total; ++i) back = std::max(back, static_cast<double>(std::abs(again[i] - a[i])));
      } else {
        std::vector<double> a(total), again(total);
        for (size_t i = 0; i < total; ++i) a[i] = x[i].real();
        std::vector<cd> b(ctotal);
        ASSERT_EQ(DftiComputeForward(h, a.data(), b.data()), 0);
        for (size_t i = 0; i < ctotal; ++i) err = std::max(err, std::abs(b[i] - ref[i / h1 * n.back() + i % h1]));
        ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, cs.data()), 0);
        ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_STRIDES, rs.data()), 0);
        ASSERT_EQ(DftiCommitDescriptor(h), 0);
        ASSERT_EQ(DftiComputeBackward(h, b.data(), again.data()), 0);
        for (size_t i = 0; i < total; ++i) back = std::max(back, static_cast<double>(std::abs(again[i] - a[i])));
      }
      EXPECT_LT(err, tolerance(single, total));
      EXPECT_LT(back, tolerance(single, total));
      DftiFreeDescriptor(&h);
    }
  }
}

// The strides of a real 2-D transform as an r2c plan gives them: the real
// rows dense (padded to 2 h in place), the complex rows h = n1 / 2 + 1
// long. Only the forward direction can use them: written backward, real
// rows of n1 values through the complex row stride h would overlap. The
// descriptor commits, computes forward, and refuses backward, before and
// after a forward computation, as its copy does.
TEST(Dfti, RealLayoutUsableForwardOnly) {
  for (bool in_place : {false, true}) {
    for (rvn_int n1 : {6, 7}) {
      const rvn_int n0 = 5, h = n1 / 2 + 1;
      const std::string what = std::string(in_place ? "in place" : "out of place") + " n1 = " + std::to_string(n1);
      const std::vector<rvn_int> n = {n0, n1};
      std::vector<cd> x = random_data(static_cast<size_t>(n0 * n1), 11);
      for (cd& c : x) c = c.real();
      const std::vector<cd> ref = naive(x, n, -1);
      const rvn_int real_row = in_place ? 2 * h : n1;
      const rvn_int rs[] = {0, real_row, 1}, cs[] = {0, h, 1};
      DFTI_DESCRIPTOR_HANDLE h0 = nullptr;
      ASSERT_EQ(DftiCreateDescriptor(&h0, DFTI_DOUBLE, DFTI_REAL, 2, n.data()), 0);
      ASSERT_EQ(DftiSetValue(h0, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
      if (!in_place) ASSERT_EQ(DftiSetValue(h0, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
      ASSERT_EQ(DftiSetValue(h0, DFTI_INPUT_STRIDES, rs), 0);
      ASSERT_EQ(DftiSetValue(h0, DFTI_OUTPUT_STRIDES, cs), 0);
      ASSERT_EQ(DftiCommitDescriptor(h0), 0) << what;
      DFTI_DESCRIPTOR_HANDLE h1 = nullptr;
      ASSERT_EQ(DftiCopyDescriptor(h0, &h1), 0) << what;
      for (DFTI_DESCRIPTOR_HANDLE d : {h0, h1}) {
        std::vector<double> a(static_cast<size_t>(n0 * real_row));
        std::vector<cd> b(static_cast<size_t>(n0 * h));
        auto backward = [&] { return in_place ? DftiComputeBackward(d, a.data()) : DftiComputeBackward(d, b.data(), a.data()); };
        EXPECT_EQ(backward(), DFTI_INCONSISTENT_CONFIGURATION) << what;
        for (rvn_int i = 0; i < n0; ++i)
          for (rvn_int j = 0; j < n1; ++j) a[static_cast<size_t>(i * real_row + j)] = x[static_cast<size_t>(i * n1 + j)].real();
        ASSERT_EQ(in_place ? DftiComputeForward(d, a.data()) : DftiComputeForward(d, a.data(), b.data()), 0) << what;
        const cd* z = in_place ? reinterpret_cast<const cd*>(a.data()) : b.data();
        double err = 0;
        for (rvn_int i = 0; i < n0; ++i)
          for (rvn_int k = 0; k < h; ++k) err = std::max(err, std::abs(z[i * h + k] - ref[static_cast<size_t>(i * n1 + k)]));
        EXPECT_LT(err, tolerance(false, static_cast<size_t>(n0 * n1))) << what;
        EXPECT_EQ(backward(), DFTI_INCONSISTENT_CONFIGURATION) << what;
      }
      DftiFreeDescriptor(&h0);
      DftiFreeDescriptor(&h1);
    }
  }
}

// A real in-place transform with the default layout: rows padded to
// 2 (n / 2 + 1) reals, conjugate-even values in place.
TEST(Dfti, RealInPlaceDefaults) {
  for (bool single : {false, true}) {
    const rvn_int n[] = {3, 6};
    std::vector<cd> x = random_data(18, 8);
    for (cd& c : x) c = c.real();
    const std::vector<cd> ref = naive(x, {3, 6}, -1);
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    ASSERT_EQ(DftiCreateDescriptor(&h, single ? DFTI_SINGLE : DFTI_DOUBLE, DFTI_REAL, 2, n), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
    ASSERT_EQ(DftiCommitDescriptor(h), 0);
    std::vector<double> d(3 * 8);
    std::vector<float> f(3 * 8);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 6; ++c) d[r * 8 + c] = x[r * 6 + c].real(), f[r * 8 + c] = static_cast<float>(x[r * 6 + c].real());
    ASSERT_EQ(single ? DftiComputeForward(h, f.data()) : DftiComputeForward(h, d.data()), 0);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k) {
        const cd got = single ? cd(f[r * 8 + 2 * k], f[r * 8 + 2 * k + 1]) : cd(d[r * 8 + 2 * k], d[r * 8 + 2 * k + 1]);
        EXPECT_LT(std::abs(got - ref[r * 6 + k]), single ? 1e-4 : 1e-12) << r << " " << k;
      }
    DftiFreeDescriptor(&h);
  }
}

// Batches with strides and distances, split storage, and the Fortran
// convention (lengths in the core's order).
TEST(Dfti, BatchesStridesSplitAndFortran) {
  const rvn_int n = 6, howmany = 3;
  std::vector<cd> x = random_data(n * howmany * 2, 11);  // every other element used
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, n), 0);
  const rvn_int is[] = {1, 2}, os[] = {0, 1};
  ASSERT_EQ(DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, howmany), 0);
  ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_DISTANCE, 2 * n), 0);
  ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_DISTANCE, n), 0);
  ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, is), 0);
  ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_STRIDES, os), 0);
  ASSERT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
  ASSERT_EQ(DftiCommitDescriptor(h), 0);
  std::vector<cd> out(n * howmany);
  ASSERT_EQ(DftiComputeForward(h, x.data(), out.data()), 0);
  for (rvn_int t = 0; t < howmany; ++t) {
    std::vector<cd> one(n);
    for (rvn_int i = 0; i < n; ++i) one[i] = x[1 + t * 2 * n + 2 * i];
    const std::vector<cd> ref = naive(one, {n}, -1);
    for (rvn_int k = 0; k < n; ++k) EXPECT_LT(std::abs(out[t * n + k] - ref[k]), 1e-12);
  }
  // A copy of the committed descriptor is committed with the same settings.
  DFTI_DESCRIPTOR_HANDLE copy = nullptr;
  ASSERT_EQ(DftiCopyDescriptor(h, &copy), 0);
  DftiFreeDescriptor(&h);
  std::vector<cd> again(n * howmany);
  ASSERT_EQ(DftiComputeForward(copy, x.data(), again.data()), 0);
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i], out[i]);
  h = copy;
  DftiFreeDescriptor(&h);
  // Split storage: real and imaginary parts in separate arrays.
  const std::vector<cd> y = random_data(8, 5);
  const std::vector<cd> ref = naive(y, {8}, -1);
  std::vector<double> re(8), im(8), ro(8), io(8);
  for (int i = 0; i < 8; ++i) re[i] = y[i].real(), im[i] = y[i].imag();
  ASSERT_EQ(DftiCreateDescriptor_d_1d(&h, DFTI_COMPLEX, rvn_int{8}), 0);
  ASSERT_EQ(DftiSetValue(h, DFTI_COMPLEX_STORAGE, DFTI_REAL_REAL), 0);
  ASSERT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
  ASSERT_EQ(DftiCommitDescriptor(h), 0);
  ASSERT_EQ(DftiComputeForward(h, re.data(), im.data(), ro.data(), io.data()), 0);
  for (int k = 0; k < 8; ++k) EXPECT_LT(std::abs(cd(ro[k], io[k]) - ref[k]), 1e-12);
  auto fh = reinterpret_cast<rvn_dfti_node**>(&h);
  EXPECT_EQ(DFTI_COMPUTE_BACKWARD_DDDD(fh, ro.data(), io.data(), re.data(), im.data()), 0u);
  for (int k = 0; k < 8; ++k) EXPECT_LT(std::abs(cd(re[k], im[k]) / 8.0 - y[k]), 1e-12);
  DftiFreeDescriptor(&h);
  // Fortran convention: lengths {4, 6} fastest first are the row-major 6 x 4 array.
  const rvn_int p = DFTI_DOUBLE, c = DFTI_COMPLEX, two = 2, lengths[] = {4, 6};
  ASSERT_EQ(DFTI_CREATE_DESCRIPTOR_HIGHD(fh, &p, &c, &two, lengths), 0u);
  ASSERT_EQ(dfti_commit_descriptor_external_(fh), 0u);
  std::vector<cd> z = random_data(24, 9), zref = naive(z, {6, 4}, -1);
  ASSERT_EQ(dfti_compute_forward_z(fh, z.data()), 0u);
  for (int i = 0; i < 24; ++i) EXPECT_LT(std::abs(z[i] - zref[i]), 1e-12);
  DFTI_FREE_DESCRIPTOR_EXTERNAL(fh);
  // A scrambled order: the forward transform's values and the way back.
  {
    const std::vector<cd> v = random_data(16, 3), vref = naive(v, {16}, -1);
    std::vector<cd> w = v;
    ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, rvn_int{16}), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_ORDERING, DFTI_BACKWARD_SCRAMBLED), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_BACKWARD_SCALE, 1.0 / 16), 0);
    ASSERT_EQ(DftiCommitDescriptor(h), 0);
    ASSERT_EQ(DftiComputeForward(h, w.data()), 0);
    for (int k = 0; k < 16; ++k) EXPECT_LT(std::abs(w[k] - vref[k]), 1e-12);
    ASSERT_EQ(DftiComputeBackward(h, w.data()), 0);
    for (int k = 0; k < 16; ++k) EXPECT_LT(std::abs(w[k] - v[k]), 1e-12);
    DftiFreeDescriptor(&h);
  }
  // What the stand-in does not compute answers with a status.
  const rvn_int three_d[] = {4, 4, 4};
  ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_REAL, 3, three_d), 0);
  ASSERT_EQ(DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_REAL), 0);
  ASSERT_EQ(DftiSetValue(h, DFTI_PACKED_FORMAT, DFTI_CCE_FORMAT), 0);
  EXPECT_EQ(DftiCommitDescriptor(h), DFTI_UNIMPLEMENTED);
  DftiFreeDescriptor(&h);
}

// Split storage on arrays wherever the caller has them: each call's parts
// at another distance (more distances than a descriptor keeps plans for),
// the imaginary parts after or before the real ones, from several threads
// at once; forward and scaled backward against a plain DFT, nothing
// outside the values written.
template <class R>
void split_at_any_placing() {
  const std::vector<std::pair<std::vector<rvn_int>, rvn_int>> cases = {
      {{1}, 1}, {{18}, 1}, {{22}, 1}, {{64}, 1}, {{100}, 1}, {{128}, 1}, {{4, 6}, 1}, {{3, 2, 5}, 2}};
  const bool single = sizeof(R) == 4;
  for (const auto& [n, howmany] : cases) {
    const rvn_int rank = static_cast<rvn_int>(n.size());
    size_t total = 1;
    for (rvn_int v : n) total *= static_cast<size_t>(v);
    const size_t values = total * static_cast<size_t>(howmany);
    for (bool in_place : {true, false}) {
      DFTI_DESCRIPTOR_HANDLE h = nullptr;
      const DFTI_CONFIG_VALUE prec = single ? DFTI_SINGLE : DFTI_DOUBLE;
      ASSERT_EQ(rank == 1 ? DftiCreateDescriptor(&h, prec, DFTI_COMPLEX, 1, n[0])
                          : DftiCreateDescriptor(&h, prec, DFTI_COMPLEX, rank, n.data()),
                0);
      ASSERT_EQ(DftiSetValue(h, DFTI_COMPLEX_STORAGE, DFTI_REAL_REAL), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, howmany), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_DISTANCE, static_cast<rvn_int>(total)), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_DISTANCE, static_cast<rvn_int>(total)), 0);
      if (!in_place) ASSERT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_BACKWARD_SCALE, 1.0 / static_cast<double>(total)), 0);
      ASSERT_EQ(DftiCommitDescriptor(h), 0);
      std::vector<int> failures(4, 0);
      std::vector<std::thread> threads;
      for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
          for (int round = 0; round < 6; ++round) {
            const std::vector<cd> x = random_data(values, static_cast<unsigned>(10 * t + round));
            // One buffer per side: the parts a round-dependent distance
            // apart, the imaginary parts first in odd rounds.
            const size_t gap = static_cast<size_t>(7 * (4 * round + t) + 1), span = values + gap;
            constexpr R kUntouched = static_cast<R>(-777.0);
            std::vector<R> in(2 * span + 2, kUntouched), out(2 * span + 2, kUntouched);
            const size_t re = round % 2 ? span + 1 : 1, im = round % 2 ? 1 : span + 1;
            for (size_t i = 0; i < values; ++i) {
              in[re + i] = static_cast<R>(x[i].real());
              in[im + i] = static_cast<R>(x[i].imag());
            }
            const std::vector<R> kept = in;
            std::vector<R>& res = in_place ? in : out;
            const rvn_int st = in_place ? DftiComputeForward(h, in.data() + re, in.data() + im)
                                        : DftiComputeForward(h, in.data() + re, in.data() + im, out.data() + re, out.data() + im);
            bool good = st == 0;
            for (rvn_int b = 0; b < howmany && good; ++b) {
              const std::vector<cd> one(x.begin() + b * total, x.begin() + (b + 1) * total);
              const std::vector<cd> ref = naive(one, n, -1);
              for (size_t i = 0; i < total; ++i) {
                const size_t k = b * total + i;
                good = good && std::abs(cd(res[re + k], res[im + k]) - ref[i]) < tolerance(single, total);
              }
            }
            if (!in_place) good = good && in == kept;
            // And back, scaled, to the values the round began with.
            const rvn_int back = in_place ? DftiComputeBackward(h, in.data() + re, in.data() + im)
                                          : DftiComputeBackward(h, out.data() + re, out.data() + im, in.data() + re, in.data() + im);
            good = good && back == 0;
            for (size_t i = 0; i < values; ++i) good = good && std::abs(cd(in[re + i], in[im + i]) - x[i]) < tolerance(single, total);
            for (const std::vector<R>* v : {&in, &out}) {
              for (size_t i = 0; i < v->size(); ++i) {
                const bool held = (i >= re && i < re + values) || (i >= im && i < im + values);
                good = good && (held || (*v)[i] == kUntouched);
              }
            }
            failures[t] += !good;
          }
        });
      }
      for (auto& th : threads) th.join();
      for (int t = 0; t < 4; ++t)
        EXPECT_EQ(failures[t], 0) << "rank " << rank << " n0 " << n[0] << (in_place ? " in place" : " out of place")
                                  << " thread " << t;
      DftiFreeDescriptor(&h);
    }
  }
}

TEST(Dfti, DoubleSplitStorageAtAnyPlacing) { split_at_any_placing<double>(); }
TEST(Dfti, SingleSplitStorageAtAnyPlacing) { split_at_any_placing<float>(); }

// A descriptor's whole life with the nth allocation from the creation on
// failing (the core's control counts FFTW's blocks too), in a child
// process: 0 when a step answered DFTI_MEMORY_ERROR and, done again, then
// succeeded, with right values at the end; 1 when nothing failed (n is
// beyond the allocations); 2 for any other status or a wrong value.
struct LifeCase {
  const char* what;
  DFTI_CONFIG_VALUE precision, domain;
  std::vector<rvn_int> n;
  rvn_int howmany;
  bool in_place, split;
};

// A descriptor's life with the nth allocation failing: 0 where a step
// answered the memory status and computed when done again, 1 where no
// allocation failed, 2 for a wrong status or value. With set_up, a first
// descriptor of the case's precision is made and freed before, so that
// FFTW's own tables of that precision (made by the core's first planning
// in it) are there and the sweep counts the life alone.
int life_with_failure(const LifeCase& c, int64_t nth, bool set_up = true) {
  if (set_up) {
    DFTI_DESCRIPTOR_HANDLE first = nullptr;
    if (DftiCreateDescriptor(&first, c.precision, DFTI_COMPLEX, 1, rvn_int{8}) != 0) return 2;
    DftiFreeDescriptor(&first);
  }
  const bool single = c.precision == DFTI_SINGLE;
  size_t total = 1;
  for (rvn_int v : c.n) total *= static_cast<size_t>(v);
  const size_t values = total * static_cast<size_t>(c.howmany);
  const bool real = c.domain == DFTI_REAL;
  const size_t half = real ? total / c.n.back() * (c.n.back() / 2 + 1) : total;  // complex values of one transform
  std::vector<cd> x = random_data(values, 13);
  if (real) for (cd& v : x) v = v.real();
  // Every value in double storage as far as the transform reads it: a
  // buffer of doubles or floats, interleaved, split or real.
  const size_t width = real ? 2 * half * c.howmany + 2 * values : 2 * values;
  std::vector<double> dd(2 * width, 0);
  std::vector<float> ff(2 * width, 0);
  auto put = [&](size_t i, double v) { single ? (void)(ff[i] = static_cast<float>(v)) : (void)(dd[i] = v); };
  auto get = [&](size_t i) { return single ? static_cast<double>(ff[i]) : dd[i]; };
  void* base = single ? static_cast<void*>(ff.data()) : static_cast<void*>(dd.data());
  auto at = [&](size_t i) { return single ? static_cast<void*>(ff.data() + i) : static_cast<void*>(dd.data() + i); };
  for (size_t i = 0; i < values; ++i) {
    if (real) put(i, x[i].real());
    else if (c.split) put(i, x[i].real()), put(values + i, x[i].imag());
    else put(2 * i, x[i].real()), put(2 * i + 1, x[i].imag());
  }
  rvn_standin_fail_allocation(nth);
  bool failed = false;
  // A step that answers the memory status is done again, once.
  auto step = [&](auto f) {
    rvn_int st = f();
    if (st == DFTI_MEMORY_ERROR) failed = true, st = f();
    return st == 0;
  };
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  const rvn_int rank = static_cast<rvn_int>(c.n.size());
  bool ok = step([&] {
    return rank == 1 ? DftiCreateDescriptor(&h, c.precision, c.domain, 1, c.n[0])
                     : DftiCreateDescriptor(&h, c.precision, c.domain, rank, c.n.data());
  });
  if (!ok) return 2;
  const size_t out = width;  // the output's first element, out of place
  ok = ok && DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, c.howmany) == 0;
  if (real) {
    ok = ok && DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX) == 0;
    ok = ok && DftiSetValue(h, DFTI_INPUT_DISTANCE, static_cast<rvn_int>(total)) == 0;
    ok = ok && DftiSetValue(h, DFTI_OUTPUT_DISTANCE, static_cast<rvn_int>(half)) == 0;
  } else {
    ok = ok && DftiSetValue(h, DFTI_INPUT_DISTANCE, static_cast<rvn_int>(total)) == 0;
    ok = ok && DftiSetValue(h, DFTI_OUTPUT_DISTANCE, static_cast<rvn_int>(total)) == 0;
  }
  if (c.split) ok = ok && DftiSetValue(h, DFTI_COMPLEX_STORAGE, DFTI_REAL_REAL) == 0;
  if (!c.in_place) ok = ok && DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE) == 0;
  ok = ok && DftiSetValue(h, DFTI_BACKWARD_SCALE, 1.0 / static_cast<double>(total)) == 0;
  ok = ok && step([&] { return DftiCommitDescriptor(h); });
  ok = ok && step([&] {
    if (c.split) return c.in_place ? DftiComputeForward(h, at(0), at(values))
                                   : DftiComputeForward(h, at(0), at(values), at(out), at(out + values));
    return c.in_place ? DftiComputeForward(h, base) : DftiComputeForward(h, base, at(out));
  });
  // The forward values against a plain DFT of each transform.
  for (rvn_int b = 0; ok && b < c.howmany; ++b) {
    const std::vector<cd> one(x.begin() + b * total, x.begin() + (b + 1) * total);
    const std::vector<cd> ref = naive(one, c.n, -1);
    const size_t o = c.in_place ? 0 : out;
    const size_t cols = real ? static_cast<size_t>(c.n.back() / 2 + 1) : static_cast<size_t>(c.n.back());
    for (size_t i = 0; i < (real ? half : total); ++i) {
      const size_t k = static_cast<size_t>(b) * (real ? half : total) + i;
      const cd got = c.split ? cd(get(o + k), get(o + values + k)) : cd(get(o + 2 * k), get(o + 2 * k + 1));
      const size_t full = i / cols * static_cast<size_t>(c.n.back()) + i % cols;
      ok = ok && std::abs(got - ref[full]) < tolerance(single, total);
    }
  }
  if (!real || !c.in_place) {
    ok = ok && step([&] {
      if (c.split) return c.in_place ? DftiComputeBackward(h, at(0), at(values))
                                     : DftiComputeBackward(h, at(out), at(out + values), at(0), at(values));
      return c.in_place ? DftiComputeBackward(h, base) : DftiComputeBackward(h, at(out), base);
    });
    for (size_t i = 0; ok && i < values; ++i) {
      const cd got = real ? cd(get(i), 0) : c.split ? cd(get(i), get(values + i)) : cd(get(2 * i), get(2 * i + 1));
      ok = std::abs(got - x[i]) < tolerance(single, total);
    }
  }
  ok = step([&] { return DftiFreeDescriptor(&h); }) && ok;
  rvn_standin_fail_allocation(0);
  return !ok ? 2 : failed ? 0 : 1;
}

// Every allocation of a descriptor's life failing in turn: each answers
// DFTI_MEMORY_ERROR and the step done again computes, where FFTW would end
// the process. Plans of every kind the descriptors make: interleaved,
// split and real, batches, a prime length (FFTW allocates while it
// computes those) and both precisions.
TEST(Dfti, EveryAllocationFailureAnswersMemoryError) {
  const std::vector<LifeCase> cases = {
      {"complex prime in place", DFTI_DOUBLE, DFTI_COMPLEX, {67}, 1, true, false},
      {"complex 2-D batch single", DFTI_SINGLE, DFTI_COMPLEX, {6, 10}, 2, false, false},
      {"split out of place", DFTI_DOUBLE, DFTI_COMPLEX, {12}, 1, false, true},
      {"split prime in place single", DFTI_SINGLE, DFTI_COMPLEX, {7}, 2, true, true},
      {"real out of place", DFTI_DOUBLE, DFTI_REAL, {30}, 1, false, false},
  };
  for (const LifeCase& c : cases) {
    int failures = 0;
    int64_t nth = 1;
    for (; nth <= 2000; ++nth) {
      const pid_t pid = fork();
      if (pid == 0) {
        rvt::limit_processor_time(20);  // a planning that never ends; a planner lock left held hangs the child
        _exit(life_with_failure(c, nth));
      }
      int status = 0;
      ASSERT_GT(pid, 0);
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << c.what << ": allocation " << nth << " ended the process with signal "
                                     << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      ASSERT_NE(WEXITSTATUS(status), 2) << c.what << ": allocation " << nth << " gave a wrong status or value";
      if (WEXITSTATUS(status) == 1) break;
      ++failures;
    }
    EXPECT_GT(failures, 3) << c.what;  // the sweep reached FFTW's allocations
    EXPECT_LE(nth, 2000) << c.what << ": more allocations than the sweep tries";
  }
}

// The core makes FFTW's threads and planner tables of a precision at its
// first planning in that precision: an allocation failing there answers
// DFTI_MEMORY_ERROR, and the descriptor made again plans and computes with
// every solver (a planner left half made would lack some). Run in a
// process of its own, as ctest runs each test, so that no earlier
// descriptor made the tables; a sample of the setup's allocations, from
// the first. The single precision's setup, failing after a double
// descriptor has planned, leaves that descriptor computing what it did.
int double_kept_across(const LifeCase& c, int64_t nth) {
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  std::vector<cd> x = random_data(48, 5), first = x, again = x;
  if (DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, rvn_int{48}) != 0 || DftiCommitDescriptor(h) != 0 ||
      DftiComputeForward(h, first.data()) != 0)
    return 2;
  const int life = life_with_failure(c, nth, false);
  if (DftiComputeForward(h, again.data()) != 0 || again != first) return 2;
  DftiFreeDescriptor(&h);
  return life;
}

TEST(Dfti, FailedFirstPlanningSetupIsMadeAgain) {
  const LifeCase first = {"first descriptor", DFTI_DOUBLE, DFTI_COMPLEX, {67}, 1, true, false};
  const LifeCase single = {"first single descriptor", DFTI_SINGLE, DFTI_COMPLEX, {67}, 1, true, false};
  for (bool after_double : {false, true}) {
    for (int64_t nth : {1, 2, 4, 9, 40, 150, 600, 1200, 2400}) {
      const pid_t pid = fork();
      if (pid == 0) {
        rvt::limit_processor_time(20);  // a setup that never ends; a planner lock left held hangs the child
        _exit(after_double ? double_kept_across(single, nth) : life_with_failure(first, nth, false));
      }
      int status = 0;
      ASSERT_GT(pid, 0);
      waitpid(pid, &status, 0);
      const char* what = after_double ? single.what : first.what;
      ASSERT_TRUE(WIFEXITED(status)) << what << ": allocation " << nth << " ended the process with signal "
                                     << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      EXPECT_NE(WEXITSTATUS(status), 2) << what << ": allocation " << nth << " gave a wrong status or value";
      // The single setup is made by the single descriptor, not by the double one before.
      if (after_double && nth <= 600) EXPECT_EQ(WEXITSTATUS(status), 0) << what << ": allocation " << nth << " did not fail";
    }
  }
}

// A transform computed once, then three times more on the same arrays
// with the next allocation failing, each followed by a computation
// without one. Exit code 0 when each failing computation answered
// DFTI_MEMORY_ERROR (the execution allocates), 1 when each computed; 2
// for anything else: a mix, another status, or values that are not the
// first computation's bit for bit.
struct LaterCase {
  const char* what;
  bool single;
  bool real;
  rvn_int n;
  bool in_place;
  bool allocates;  // FFTW allocates while it computes these (prime lengths)
};

template <class R>
int later_computes_with_failure(const LaterCase& c) {
  const size_t n = static_cast<size_t>(c.n), half = c.real ? n / 2 + 1 : n;
  std::vector<R> x(c.real ? (c.in_place ? 2 * half : n) : 2 * n), a, b(2 * half);
  std::mt19937 g(29);
  std::uniform_real_distribution<R> u(-1, 1);
  for (R& v : x) v = u(g);
  a = x;
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  if (DftiCreateDescriptor(&h, c.single ? DFTI_SINGLE : DFTI_DOUBLE, c.real ? DFTI_REAL : DFTI_COMPLEX, 1, c.n) != 0)
    return 2;
  if (c.real && DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX) != 0) return 2;
  if (!c.in_place && DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE) != 0) return 2;
  if (DftiCommitDescriptor(h) != 0) return 2;
  auto forward = [&] {
    a = x;
    return c.in_place ? DftiComputeForward(h, a.data()) : DftiComputeForward(h, a.data(), b.data());
  };
  const std::vector<R>& result = c.in_place ? a : b;
  if (forward() != 0) return 2;
  const std::vector<R> first = result;
  int memory = 0, computed = 0;
  for (int k = 0; k < 3; ++k) {
    rvn_standin_fail_allocation(1);
    const rvn_int st = forward();
    rvn_standin_fail_allocation(0);
    if (st == DFTI_MEMORY_ERROR) ++memory;
    else if (st == 0 && result == first) ++computed;
    else return 2;
    if (forward() != 0 || result != first) return 2;
  }
  if (DftiFreeDescriptor(&h) != 0) return 2;
  return memory == 3 ? 0 : computed == 3 ? 1 : 2;
}

// Executions after a direction's first: an allocation failing inside one
// answers DFTI_MEMORY_ERROR however many computations came before (FFTW
// would end the process), and the next computation gives the same values.
TEST(Dfti, LaterAllocationFailureAnswersMemoryError) {
  const std::vector<LaterCase> cases = {
      {"complex prime in place", false, false, 67, true, true},
      {"complex prime out of place single", true, false, 67, false, true},
      {"real prime out of place", false, true, 67, false, true},
      {"complex 256 out of place", false, false, 256, false, false},
      {"real 256 in place single", true, true, 256, true, false},
  };
  for (const LaterCase& c : cases) {
    const pid_t pid = fork();
    if (pid == 0) {
      rvt::limit_processor_time(20);
      _exit(c.single ? later_computes_with_failure<float>(c) : later_computes_with_failure<double>(c));
    }
    int status = 0;
    ASSERT_GT(pid, 0);
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": ended the process with signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_NE(WEXITSTATUS(status), 2) << c.what << ": a wrong status or value";
    if (c.allocates) EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << ": no allocation failed in the execution";
  }
}

// Sizes and layouts whose offsets do not fit answer a status at commit
// instead of reaching FFTW.
TEST(Dfti, OversizedLayoutsAnswerStatuses) {
  constexpr rvn_int kHuge = rvn_int{1} << 62;
  struct Case {
    const char* what;
    int32_t domain;
    rvn_int n;
    rvn_int stride, offset;  // input strides (offset, stride), unset when stride is 0
    rvn_int howmany, distance;
    int64_t status;
  } cases[] = {
      {"length 2^62 complex", DFTI_COMPLEX, kHuge, 0, 0, 1, 0, DFTI_MEMORY_ERROR},
      {"length 2^62 real", DFTI_REAL, kHuge, 0, 0, 1, 0, DFTI_MEMORY_ERROR},
      // 2^50 values: more bytes than any machine here has, refused before
      // any planning (which waits for the first computation).
      {"length 2^50 complex", DFTI_COMPLEX, rvn_int{1} << 50, 0, 0, 1, 0, DFTI_MEMORY_ERROR},
      {"stride INT64_MIN", DFTI_COMPLEX, 8, INT64_MIN, 0, 1, 0, DFTI_INCONSISTENT_CONFIGURATION},
      {"stride 2^62", DFTI_COMPLEX, 8, kHuge, 0, 1, 0, DFTI_INCONSISTENT_CONFIGURATION},
      {"offset INT64_MIN", DFTI_COMPLEX, 8, 1, INT64_MIN, 1, 0, DFTI_INCONSISTENT_CONFIGURATION},
      {"2^62 transforms at distance 8", DFTI_COMPLEX, 8, 0, 0, kHuge, 8, DFTI_INCONSISTENT_CONFIGURATION},
      {"2^62 real transforms at distance 8", DFTI_REAL, 8, 0, 0, kHuge, 8, DFTI_INCONSISTENT_CONFIGURATION},
      {"negative stride that fits", DFTI_COMPLEX, 8, -1, 7, 1, 0, 0},
      {"transforms overlapping in place", DFTI_COMPLEX, 8, 1, 0, 3, 1, DFTI_INCONSISTENT_CONFIGURATION},
      {"two transforms at distance 0", DFTI_COMPLEX, 8, 0, 0, 2, 0, DFTI_INCONSISTENT_CONFIGURATION},
      // Offsets 0 2 4 6, 3 5 7 9, 6 8 10 12: no stride a multiple of another,
      // the offset 6 twice.
      {"interleaved transforms meeting at 6", DFTI_COMPLEX, 4, 2, 0, 3, 3, DFTI_INCONSISTENT_CONFIGURATION},
  };
  for (const Case& c : cases) {
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, static_cast<DFTI_CONFIG_VALUE>(c.domain), 1, c.n), 0) << c.what;
    if (c.stride != 0) {
      const rvn_int strides[] = {c.offset, c.stride};
      ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, strides), 0) << c.what;
    }
    if (c.howmany != 1) {
      ASSERT_EQ(DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, c.howmany), 0) << c.what;
      ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_DISTANCE, c.distance), 0) << c.what;
      ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_DISTANCE, c.distance), 0) << c.what;
    }
    EXPECT_EQ(DftiCommitDescriptor(h), c.status) << c.what;
    DftiFreeDescriptor(&h);
  }
  // Values that share elements in place (this one once crashed FFTW's planner).
  {
    const rvn_int lengths[] = {2, 9}, strides[] = {4, -3, 1};
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 2, lengths), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, strides), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, rvn_int{3}), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_DISTANCE, rvn_int{1}), 0);
    EXPECT_EQ(DftiCommitDescriptor(h), DFTI_INCONSISTENT_CONFIGURATION);
    DftiFreeDescriptor(&h);
  }
  // Interleaved strides that share no element: not nested, settled
  // exactly; the transform there and back returns the values it was given.
  // Strides 3 and 2 (offsets 0 2 4 and 3 5 7); strides 2, 3 and 6 over 3,
  // 2 and 2 values, 6 a multiple of 2 and of 3 by no less than their
  // counts (0 2 4 3 5 7 and 6 more).
  struct Interleaved {
    std::vector<rvn_int> lengths, strides;
    size_t extent;
  } interleaved[] = {{{2, 3}, {0, 3, 2}, 8}, {{2, 2, 3}, {0, 6, 3, 2}, 14}};
  for (const Interleaved& c : interleaved) {
    const rvn_int rank = static_cast<rvn_int>(c.lengths.size());
    rvn_int total = 1;
    for (rvn_int v : c.lengths) total *= v;
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, rank, c.lengths.data()), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, c.strides.data()), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_STRIDES, c.strides.data()), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_BACKWARD_SCALE, 1.0 / static_cast<double>(total)), 0);
    ASSERT_EQ(DftiCommitDescriptor(h), 0) << rank;
    std::vector<std::complex<double>> x(c.extent), y;
    for (size_t k = 0; k < x.size(); ++k) x[k] = {1.0 + static_cast<double>(k), 0.5 * static_cast<double>(k % 3)};
    y = x;
    ASSERT_EQ(DftiComputeForward(h, y.data()), 0);
    ASSERT_EQ(DftiComputeBackward(h, y.data()), 0);
    for (size_t k = 0; k < x.size(); ++k) EXPECT_LT(std::abs(y[k] - x[k]), 1e-13) << rank << " " << k;
    DftiFreeDescriptor(&h);
  }
  // Two lengths of 2^32 overflow the count of values.
  const rvn_int square[] = {rvn_int{1} << 32, rvn_int{1} << 32};
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 2, square), 0);
  EXPECT_EQ(DftiCommitDescriptor(h), DFTI_MEMORY_ERROR);
  DftiFreeDescriptor(&h);
}

// Packed conjugate-even values of real one-dimensional transforms: where
// each part of each value goes, for even and odd lengths, and the way
// back.
// The packed form of the conjugate-even values z[0 .. n/2] of a real
// sequence of length n.
std::vector<double> pack1(int format, const std::vector<cd>& z, rvn_int n) {
  std::vector<double> v;
  if (format == DFTI_CCS_FORMAT) {
    for (rvn_int k = 0; k <= n / 2; ++k) v.push_back(z[k].real()), v.push_back(z[k].imag());
    return v;
  }
  if (format == DFTI_PERM_FORMAT && n % 2 == 0) {
    v = {z[0].real(), z[n / 2].real()};
    for (rvn_int k = 1; k < n / 2; ++k) v.push_back(z[k].real()), v.push_back(z[k].imag());
    return v;
  }
  v.push_back(z[0].real());
  for (rvn_int k = 1; k <= (n - 1) / 2; ++k) v.push_back(z[k].real()), v.push_back(z[k].imag());
  if (n % 2 == 0) v.push_back(z[n / 2].real());
  return v;
}

// One and two dimensions (n fastest, m slowest; m = 1 is one dimension):
// where each part of each value goes, for even and odd lengths, and the
// way back. In two dimensions each row is the row's one-dimensional
// packed form, except the columns of k0 = 0 and k0 = n/2 (even n), which
// hold those columns' values packed along the rows (a CCS imaginary
// column is zero).
TEST(Dfti, PackedFormats) {
  struct Shape {
    rvn_int m, n;
  };
  for (const Shape sh : {Shape{1, 8}, Shape{1, 7}, Shape{6, 8}, Shape{5, 7}, Shape{4, 5}, Shape{7, 6}}) {
    const rvn_int m = sh.m, n = sh.n, total = m * n;
    std::vector<cd> x = random_data(total, 4);
    for (cd& c : x) c = c.real();
    const std::vector<cd> ref = m == 1 ? naive(x, {n}, -1) : naive(x, {m, n}, -1);
    for (int format : {DFTI_CCS_FORMAT, DFTI_PACK_FORMAT, DFTI_PERM_FORMAT}) {
      const bool ccs = format == DFTI_CCS_FORMAT;
      const rvn_int cols = ccs ? 2 * (n / 2 + 1) : n, rows = m == 1 ? 1 : ccs ? 2 * (m / 2 + 1) : m;
      std::vector<double> expect(cols * rows, 0.0);
      for (rvn_int k1 = 0; k1 < m; ++k1) {
        const std::vector<cd> row(ref.begin() + k1 * n, ref.begin() + (k1 + 1) * n);
        const std::vector<double> p = pack1(format, row, n);
        std::copy(p.begin(), p.end(), expect.begin() + k1 * cols);
      }
      if (m > 1) {
        // The columns packed along the rows: k0 = 0 and, for even n, n/2.
        std::vector<std::pair<rvn_int, rvn_int>> packed_columns = {{0, 0}};
        if (n % 2 == 0) packed_columns.push_back({n / 2, ccs ? n : format == DFTI_PACK_FORMAT ? n - 1 : 1});
        for (auto [k0, col] : packed_columns) {
          std::vector<cd> column(m);
          for (rvn_int k1 = 0; k1 < m; ++k1) column[k1] = ref[k1 * n + k0];
          const std::vector<double> p = pack1(format, column, m);
          for (rvn_int r = 0; r < rows; ++r) {
            expect[r * cols + col] = p[r];
            if (ccs) expect[r * cols + col + 1] = 0;
          }
        }
      }
      DFTI_DESCRIPTOR_HANDLE h = nullptr;
      const rvn_int lengths[] = {m, n};
      ASSERT_EQ(m == 1 ? DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_REAL, 1, n)
                       : DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_REAL, 2, lengths),
                0);
      ASSERT_EQ(DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_REAL), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_PACKED_FORMAT, format), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_BACKWARD_SCALE, 1.0 / static_cast<double>(total)), 0);
      ASSERT_EQ(DftiCommitDescriptor(h), 0) << format << " " << m << " x " << n;
      std::vector<double> in(total), packed(expect.size(), -7.0), back(total);
      for (rvn_int i = 0; i < total; ++i) in[i] = x[i].real();
      ASSERT_EQ(DftiComputeForward(h, in.data(), packed.data()), 0);
      for (size_t i = 0; i < packed.size(); ++i)
        EXPECT_NEAR(packed[i], expect[i], 1e-12) << format << " " << m << " x " << n << " at " << i;
      ASSERT_EQ(DftiComputeBackward(h, packed.data(), back.data()), 0);
      for (rvn_int i = 0; i < total; ++i) EXPECT_NEAR(back[i], in[i], 1e-12) << format << " " << m << " x " << n;
      DftiFreeDescriptor(&h);
    }
  }
}

// Three dimensions (n0 fastest): a value whose fastest index is not a
// real column sits where the one-dimensional format puts it, the slower
// indices unchanged; the planes k0 = 0 and k0 = n0/2 hold the
// two-dimensional packed forms of those planes, which are the
// two-dimensional transforms of the data summed along the fastest
// dimension (with signs (-1)^i0 for n0/2). Both ways, with strides and a
// batch of two.
TEST(Dfti, PackedFormatsOfThreeDimensions) {
  struct Shape {
    rvn_int n2, n1, n0;
  };
  for (const Shape sh : {Shape{4, 6, 8}, Shape{3, 5, 7}, Shape{2, 3, 6}, Shape{5, 4, 5}}) {
    const rvn_int n0 = sh.n0, n1 = sh.n1, n2 = sh.n2, total = n0 * n1 * n2;
    std::vector<cd> x = random_data(total, 9);
    for (cd& c : x) c = c.real();
    const std::vector<cd> ref = naive(x, {n2, n1, n0}, -1);
    for (int format : {DFTI_CCS_FORMAT, DFTI_PACK_FORMAT, DFTI_PERM_FORMAT}) {
      const bool ccs = format == DFTI_CCS_FORMAT;
      auto plen = [&](rvn_int n) { return ccs ? 2 * (n / 2 + 1) : n; };
      const rvn_int e0 = plen(n0), e1 = plen(n1), e2 = plen(n2);
      // The packed side padded: one spare element per row, a spare row per plane.
      const rvn_int s0 = 1, s1 = e0 + 1, s2 = s1 * (e1 + 1), dist = s2 * e2 + 3;
      auto make = [&](rvn_int rank, const rvn_int* lengths, bool strided) {
        DFTI_DESCRIPTOR_HANDLE h = nullptr;
        EXPECT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_REAL, rank, lengths), 0);
        EXPECT_EQ(DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_REAL), 0);
        EXPECT_EQ(DftiSetValue(h, DFTI_PACKED_FORMAT, format), 0);
        EXPECT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
        if (strided) {
          const rvn_int packed_strides[] = {0, s2, s1, s0};
          EXPECT_EQ(DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, rvn_int{2}), 0);
          EXPECT_EQ(DftiSetValue(h, DFTI_OUTPUT_STRIDES, packed_strides), 0);
          EXPECT_EQ(DftiSetValue(h, DFTI_INPUT_DISTANCE, total), 0);
          EXPECT_EQ(DftiSetValue(h, DFTI_OUTPUT_DISTANCE, dist), 0);
          EXPECT_EQ(DftiSetValue(h, DFTI_BACKWARD_SCALE, 1.0 / static_cast<double>(total)), 0);
        }
        EXPECT_EQ(DftiCommitDescriptor(h), 0) << format << " " << n2 << " x " << n1 << " x " << n0;
        return h;
      };
      const rvn_int lengths[] = {n2, n1, n0};
      DFTI_DESCRIPTOR_HANDLE h = make(3, lengths, true);
      std::vector<double> in(2 * total), packed(2 * dist, -7.0), back(2 * total, 0.0);
      for (rvn_int i = 0; i < total; ++i) in[i] = x[i].real(), in[total + i] = -2 * x[i].real();
      ASSERT_EQ(DftiComputeForward(h, in.data(), packed.data()), 0);
      auto at = [&](rvn_int b, rvn_int c2, rvn_int c1, rvn_int c0) { return packed[b * dist + c2 * s2 + c1 * s1 + c0 * s0]; };
      // Values off the real columns.
      for (rvn_int k0 = 1; k0 < (n0 + 1) / 2; ++k0) {
        const rvn_int re = ccs ? 2 * k0 : format == DFTI_PERM_FORMAT && n0 % 2 == 0 ? 2 * k0 : 2 * k0 - 1;
        for (rvn_int k2 = 0; k2 < n2; ++k2)
          for (rvn_int k1 = 0; k1 < n1; ++k1) {
            const cd z = ref[(k2 * n1 + k1) * n0 + k0];
            EXPECT_NEAR(at(0, k2, k1, re), z.real(), 1e-11);
            EXPECT_NEAR(at(0, k2, k1, re + 1), z.imag(), 1e-11);
            EXPECT_NEAR(at(1, k2, k1, re + 1), -2 * z.imag(), 1e-11);
          }
      }
      // The real-column planes against the two-dimensional packed forms.
      const rvn_int plane[] = {n2, n1};
      DFTI_DESCRIPTOR_HANDLE h2 = make(2, plane, false);
      std::vector<rvn_int> columns = {0};
      if (n0 % 2 == 0) columns.push_back(n0 / 2);
      for (rvn_int k0 : columns) {
        std::vector<double> summed(n1 * n2, 0.0), flat(e1 * e2, -7.0);
        for (rvn_int i = 0; i < total; ++i) summed[i / n0] += (k0 && (i % n0) % 2 ? -1 : 1) * x[i].real();
        ASSERT_EQ(DftiComputeForward(h2, summed.data(), flat.data()), 0);
        const rvn_int col = k0 == 0 ? 0 : ccs ? n0 : format == DFTI_PACK_FORMAT ? n0 - 1 : 1;
        for (rvn_int c2 = 0; c2 < e2; ++c2)
          for (rvn_int c1 = 0; c1 < e1; ++c1) {
            EXPECT_NEAR(at(0, c2, c1, col), flat[c2 * e1 + c1], 1e-11) << format << " k0 " << k0 << " at " << c2 << "," << c1;
            if (ccs) EXPECT_EQ(at(0, c2, c1, col + 1), 0.0);
          }
      }
      DftiFreeDescriptor(&h2);
      // The padding stays; the way back restores both transforms.
      EXPECT_EQ(packed[e0], -7.0);
      EXPECT_EQ(packed[dist - 1], -7.0);
      // Strides describe the array each computation reads or writes.
      const rvn_int packed_strides[] = {0, s2, s1, s0}, real_strides[] = {0, n1 * n0, n0, 1};
      ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, packed_strides), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_STRIDES, real_strides), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_DISTANCE, dist), 0);
      ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_DISTANCE, total), 0);
      ASSERT_EQ(DftiCommitDescriptor(h), 0);
      ASSERT_EQ(DftiComputeBackward(h, packed.data(), back.data()), 0);
      for (rvn_int i = 0; i < 2 * total; ++i) EXPECT_NEAR(back[i], in[i], 1e-12) << format << " at " << i;
      DftiFreeDescriptor(&h);
    }
  }
}

// Debian's FFTW, loaded into a namespace of its own.
struct Peer {
  void* lib = nullptr;
  void* libf = nullptr;
  template <class F>
  F get(void* l, const char* name) {
    return reinterpret_cast<F>(dlsym(l, name));
  }
  Peer() {
    lib = dlmopen(LM_ID_NEWLM, "libfftw3.so.3", RTLD_NOW | RTLD_LOCAL);
    libf = dlmopen(LM_ID_NEWLM, "libfftw3f.so.3", RTLD_NOW | RTLD_LOCAL);
  }
};
Peer& peer() {
  static Peer p;
  return p;
}

template <class R>
struct Api;
template <>
struct Api<double> {
  using C = fftw_complex;
  using plan = fftw_plan;
  static void* lib() { return peer().lib; }
  static constexpr const char* prefix = "fftw_";
  static constexpr auto dft = &fftw_plan_dft;
  static constexpr auto r2c = &fftw_plan_dft_r2c;
  static constexpr auto c2r = &fftw_plan_dft_c2r;
  static constexpr auto r2r = &fftw_plan_r2r_1d;
  static constexpr auto split = &fftw_plan_guru64_split_dft;
  static constexpr auto split32 = &fftw_plan_guru_split_dft;
  static constexpr auto exec = &fftw_execute;
  static constexpr auto destroy = &fftw_destroy_plan;
};
template <>
struct Api<float> {
  using C = fftwf_complex;
  using plan = fftwf_plan;
  static void* lib() { return peer().libf; }
  static constexpr const char* prefix = "fftwf_";
  static constexpr auto dft = &fftwf_plan_dft;
  static constexpr auto r2c = &fftwf_plan_dft_r2c;
  static constexpr auto c2r = &fftwf_plan_dft_c2r;
  static constexpr auto r2r = &fftwf_plan_r2r_1d;
  static constexpr auto split = &fftwf_plan_guru64_split_dft;
  static constexpr auto split32 = &fftwf_plan_guru_split_dft;
  static constexpr auto exec = &fftwf_execute;
  static constexpr auto destroy = &fftwf_destroy_plan;
};

template <class F>
F peer_entry(void* lib, const char* prefix, const char* name) {
  return reinterpret_cast<F>(dlsym(lib, (std::string(prefix) + name).c_str()));
}

// The peer's execute and destroy entries of a precision.
template <class R>
struct PeerRun {
  using Plan = typename Api<R>::plan;
  void (*exec)(Plan) = peer_entry<void (*)(Plan)>(Api<R>::lib(), Api<R>::prefix, "execute");
  void (*destroy)(Plan) = peer_entry<void (*)(Plan)>(Api<R>::lib(), Api<R>::prefix, "destroy_plan");
};

template <class R>
double max_diff(const std::vector<R>& a, const std::vector<R>& b) {
  double m = 0;
  for (size_t i = 0; i < a.size(); ++i) m = std::max(m, static_cast<double>(std::abs(a[i] - b[i])));
  return m;
}

template <class R>
void compare_with_peer() {
  using A = Api<R>;
  using C = typename A::C;
  ASSERT_NE(A::lib(), nullptr);
  auto p_dft = peer_entry<typename A::plan (*)(int, const int*, C*, C*, int, unsigned)>(A::lib(), A::prefix, "plan_dft");
  auto p_r2c = peer_entry<typename A::plan (*)(int, const int*, R*, C*, unsigned)>(A::lib(), A::prefix, "plan_dft_r2c");
  auto p_c2r = peer_entry<typename A::plan (*)(int, const int*, C*, R*, unsigned)>(A::lib(), A::prefix, "plan_dft_c2r");
  auto p_r2r = peer_entry<typename A::plan (*)(int, R*, R*, int, unsigned)>(A::lib(), A::prefix, "plan_r2r_1d");
  const auto [p_exec, p_destroy] = PeerRun<R>();
  const double tol = sizeof(R) == 4 ? 1e-4 : 1e-11;
  std::mt19937 g(1);
  std::uniform_real_distribution<R> u(-1, 1);
  for (const std::vector<int>& n : std::vector<std::vector<int>>{{64}, {1000}, {12, 10}, {4, 6, 8}, {8, 1}, {4, 4, 1}, {1}}) {
    const int rank = static_cast<int>(n.size());
    size_t total = 1;
    for (int v : n) total *= v;
    for (int sign : {FFTW_FORWARD, FFTW_BACKWARD}) {
      std::vector<R> in(2 * total), mine(2 * total), theirs(2 * total);
      for (R& v : in) v = u(g);
      std::vector<R> a = in, b = in;
      auto q = A::dft(rank, n.data(), reinterpret_cast<C*>(a.data()), reinterpret_cast<C*>(mine.data()), sign, FFTW_ESTIMATE);
      auto pq = p_dft(rank, n.data(), reinterpret_cast<C*>(b.data()), reinterpret_cast<C*>(theirs.data()), sign, FFTW_ESTIMATE);
      A::exec(q);
      p_exec(pq);
      EXPECT_LT(max_diff(mine, theirs), tol * std::log2(2.0 * total)) << "complex rank " << rank;
      A::destroy(q);
      p_destroy(pq);
    }
    // r2c in place, then c2r in place, padded rows.
    const int h = n.back() / 2 + 1;
    const size_t padded = total / n.back() * 2 * h;
    std::vector<R> mine(padded), theirs(padded);
    for (size_t i = 0; i < padded; ++i) mine[i] = theirs[i] = u(g);
    auto q = A::r2c(rank, n.data(), mine.data(), reinterpret_cast<C*>(mine.data()), FFTW_ESTIMATE);
    auto pq = p_r2c(rank, n.data(), theirs.data(), reinterpret_cast<C*>(theirs.data()), FFTW_ESTIMATE);
    ASSERT_NE(q, nullptr);
    A::exec(q);
    p_exec(pq);
    EXPECT_LT(max_diff(mine, theirs), tol * std::log2(2.0 * total)) << "r2c rank " << rank;
    A::destroy(q);
    p_destroy(pq);
    q = A::c2r(rank, n.data(), reinterpret_cast<C*>(mine.data()), mine.data(), FFTW_ESTIMATE);
    pq = p_c2r(rank, n.data(), reinterpret_cast<C*>(theirs.data()), theirs.data(), FFTW_ESTIMATE);
    A::exec(q);
    p_exec(pq);
    for (size_t i = 0; i < padded; ++i) {
      if (static_cast<int>(i % (2 * h)) >= n.back()) mine[i] = theirs[i] = 0;  // padding is unspecified
    }
    EXPECT_LT(max_diff(mine, theirs), tol * total) << "c2r rank " << rank;
    A::destroy(q);
    p_destroy(pq);
    // c2r out of place leaves its input as it was.
    std::vector<R> spectrum(total / n.back() * 2 * h), out(total), peer_out(total);
    for (size_t i = 0; i < spectrum.size(); ++i) spectrum[i] = u(g);
    const std::vector<R> kept = spectrum;
    std::vector<R> peer_in = spectrum;
    q = A::c2r(rank, n.data(), reinterpret_cast<C*>(spectrum.data()), out.data(), FFTW_ESTIMATE);
    pq = p_c2r(rank, n.data(), reinterpret_cast<C*>(peer_in.data()), peer_out.data(), FFTW_ESTIMATE | FFTW_PRESERVE_INPUT * (rank == 1));
    ASSERT_NE(q, nullptr);
    A::exec(q);
    p_exec(pq);
    EXPECT_EQ(spectrum, kept) << "c2r out of place, rank " << rank;
    EXPECT_LT(max_diff(out, peer_out), tol * total) << "c2r out of place, rank " << rank;
    A::destroy(q);
    p_destroy(pq);
  }
  // Every real-to-real kind of the table, in and out of place.
  for (int kind : {3, 4, 5, 6, 7, 8, 9, 10}) {
    for (int n : {8, 5}) {
      std::vector<R> in(n), mine(n), theirs(n), pin(n);
      for (R& v : in) v = u(g);
      pin = in;
      auto q = A::r2r(n, in.data(), mine.data(), static_cast<decltype(FFTW_R2HC)>(kind), FFTW_ESTIMATE);
      ASSERT_NE(q, nullptr) << kind;
      auto pq = p_r2r(n, pin.data(), theirs.data(), kind, FFTW_ESTIMATE);
      A::exec(q);
      p_exec(pq);
      EXPECT_LT(max_diff(mine, theirs), tol * n) << "kind " << kind << " n " << n;
      A::exec(q);  // a second execution gives the same
      EXPECT_LT(max_diff(mine, theirs), tol * n) << "kind " << kind << " again";
      std::vector<R> same = in;
      auto qi = A::r2r(n, same.data(), same.data(), static_cast<decltype(FFTW_R2HC)>(kind), FFTW_ESTIMATE);
      A::exec(qi);
      EXPECT_LT(max_diff(same, theirs), tol * n) << "kind " << kind << " in place";
      A::destroy(q);
      A::destroy(qi);
      p_destroy(pq);
    }
  }
  for (int kind : {0, 1, 2, 11}) {
    R x[8];
    EXPECT_EQ(A::r2r(8, x, x, static_cast<decltype(FFTW_R2HC)>(kind), FFTW_ESTIMATE), nullptr);
  }
  // A kind outside the enumeration, as a caller's integer array holds it.
  const int32_t minus_one[1] = {-1};
  const int eight[1] = {8};
  R x[8];
  if constexpr (sizeof(R) == 8) {
    EXPECT_EQ(fftw_plan_r2r(1, eight, x, x, reinterpret_cast<const fftw_r2r_kind*>(minus_one), FFTW_ESTIMATE), nullptr);
  } else {
    EXPECT_EQ(fftwf_plan_r2r(1, eight, x, x, reinterpret_cast<const fftwf_r2r_kind*>(minus_one), FFTW_ESTIMATE), nullptr);
  }
}

TEST(Fftw3, DoubleAgainstDebianFftw) { compare_with_peer<double>(); }
TEST(Fftw3, SingleAgainstDebianFftw) { compare_with_peer<float>(); }

// Where a split transform's imaginary parts sit against its real parts.
enum class Parts { kAfter, kBefore, kInterleaved };

// One split-array problem: sizes (slowest first), batch count (0: no
// batch dimension), stride of the fastest dimension in elements.
struct SplitCase {
  std::vector<int> n;
  int howmany;
  int stride;
};

// The two parts of a split problem in one buffer, with the buffer's other
// elements holding a value no transform writes.
template <class R>
struct SplitArrays {
  static constexpr R kUntouched = static_cast<R>(-12345.0);
  static constexpr ptrdiff_t kMargin = 16;
  std::vector<R> buffer;
  ptrdiff_t re = 0, im = 0;             // first element of each part
  std::vector<ptrdiff_t> offsets;       // of the values, from the first
  SplitArrays(const std::vector<ptrdiff_t>& at, ptrdiff_t reach, Parts parts) : offsets(at) {
    buffer.assign(static_cast<size_t>(2 * kMargin + 2 * reach + 8), kUntouched);
    re = kMargin, im = kMargin + reach + 5;
    if (parts == Parts::kBefore) std::swap(re, im);
    if (parts == Parts::kInterleaved) im = re + 1;
  }
  R* ri() { return buffer.data() + re; }
  R* ii() { return buffer.data() + im; }
  // Every value a part holds is set, the rest stays as it was.
  void fill(std::mt19937& g) {
    std::uniform_real_distribution<R> u(-1, 1);
    for (ptrdiff_t o : offsets) buffer[re + o] = u(g), buffer[im + o] = u(g);
  }
  // Whether the elements that hold no value are as they were.
  bool untouched_outside() const {
    std::vector<char> held(buffer.size(), 0);
    for (ptrdiff_t o : offsets) held[re + o] = held[im + o] = 1;
    for (size_t i = 0; i < buffer.size(); ++i) if (!held[i] && buffer[i] != kUntouched) return false;
    return true;
  }
  // The values of both parts in order.
  std::vector<R> values() const {
    std::vector<R> v;
    for (ptrdiff_t o : offsets) v.push_back(buffer[re + o]), v.push_back(buffer[im + o]);
    return v;
  }
};

// Split-array transforms of the guru and guru64 planners against Debian's
// FFTW: every size to 64 and some primes, every rank to 7 with and without
// a batch, in and out of place, the imaginary parts after, before or
// between the real ones; nothing else in the buffers is written, and an
// out-of-place input stays as it was.
template <class R>
void split_with_peer() {
  using A = Api<R>;
  using Plan = typename A::plan;
  ASSERT_NE(A::lib(), nullptr);
  auto p_split = peer_entry<Plan (*)(int, const fftw_iodim64*, int, const fftw_iodim64*, R*, R*, R*, R*, unsigned)>(
      A::lib(), A::prefix, "plan_guru64_split_dft");
  const auto [p_exec, p_destroy] = PeerRun<R>();
  ASSERT_NE(p_split, nullptr);
  std::vector<SplitCase> cases;
  for (int n = 1; n <= 64; ++n) cases.push_back({{n}, 0, 1});
  for (int n : {67, 101, 127, 257, 1009}) cases.push_back({{n}, 0, 1});
  const std::vector<SplitCase> shapes = {
      {{16}, 0, 3},       {{1}, 3, 1},       {{18}, 4, 1},         {{22}, 2, 2},         {{1, 1}, 0, 1},
      {{3, 5}, 0, 1},     {{8, 6}, 2, 1},    {{4, 3, 5}, 0, 2},    {{2, 3, 4}, 3, 1},    {{2, 3, 2, 2}, 0, 1},
      {{3, 1, 2, 1, 2}, 2, 1},               {{2, 2, 2, 2, 2, 2}, 0, 1},                 {{2, 2, 2, 1, 2, 2, 3}, 0, 1},
      {{2, 2, 2, 2, 2, 2, 2}, 2, 1}};
  cases.insert(cases.end(), shapes.begin(), shapes.end());
  const double tol = sizeof(R) == 4 ? 2e-6 : 4e-15;
  std::mt19937 g(5);
  int index = 0;
  for (const SplitCase& c : cases) {
    const int rank = static_cast<int>(c.n.size());
    for (Parts parts : {Parts::kAfter, Parts::kBefore, Parts::kInterleaved}) {
      for (bool in_place : {true, false}) {
        ++index;
        // Row-major strides in elements of a part, doubled where the parts
        // interleave; batches a few elements apart.
        const ptrdiff_t step = parts == Parts::kInterleaved ? 2 : 1;
        std::vector<fftw_iodim64> dims(static_cast<size_t>(rank));
        ptrdiff_t s = step * c.stride, total = 1;
        for (int k = rank - 1; k >= 0; --k) {
          dims[k] = {c.n[k], s, s};
          s *= c.n[k];
          total *= c.n[k];
        }
        const fftw_iodim64 batch = {std::max(c.howmany, 1), s + 3 * step, s + 3 * step};
        std::vector<ptrdiff_t> at;
        for (ptrdiff_t t = 0; t < batch.n; ++t) {
          for (ptrdiff_t v = 0; v < total; ++v) {
            ptrdiff_t o = t * batch.is, rest = v;
            for (int k = rank - 1; k >= 0; --k) o += (rest % c.n[k]) * dims[k].is, rest /= c.n[k];
            at.push_back(o);
          }
        }
        const ptrdiff_t reach = batch.n * batch.is;
        SplitArrays<R> mine_in(at, reach, parts), theirs_in(at, reach, parts);
        // Out of place, the output's parts sit another way than the input's.
        const Parts out_parts = parts == Parts::kAfter ? Parts::kBefore : Parts::kAfter;
        SplitArrays<R> mine_out(at, reach, out_parts), theirs_out(at, reach, out_parts);
        std::mt19937 g2 = g;
        mine_in.fill(g);
        theirs_in.fill(g2);
        const std::vector<R> kept = mine_in.buffer;
        SplitArrays<R>& mine = in_place ? mine_in : mine_out;
        SplitArrays<R>& theirs = in_place ? theirs_in : theirs_out;
        const int hr = c.howmany > 0 ? 1 : 0;
        Plan q;
        if (index % 2 == 0) {
          q = Api<R>::split(rank, dims.data(), hr, &batch, mine_in.ri(), mine_in.ii(), mine.ri(), mine.ii(), FFTW_ESTIMATE);
        } else {
          std::vector<fftw_iodim> narrow(dims.size());
          for (size_t k = 0; k < dims.size(); ++k)
            narrow[k] = {static_cast<int>(dims[k].n), static_cast<int>(dims[k].is), static_cast<int>(dims[k].os)};
          const fftw_iodim b32 = {static_cast<int>(batch.n), static_cast<int>(batch.is), static_cast<int>(batch.os)};
          q = Api<R>::split32(rank, narrow.data(), hr, &b32, mine_in.ri(), mine_in.ii(), mine.ri(), mine.ii(), FFTW_ESTIMATE);
        }
        Plan pq = p_split(rank, dims.data(), hr, &batch, theirs_in.ri(), theirs_in.ii(), theirs.ri(), theirs.ii(),
                          FFTW_ESTIMATE);
        std::ostringstream what;
        what << "split n";
        for (int v : c.n) what << " " << v;
        what << " batch " << c.howmany << " stride " << c.stride << " parts " << static_cast<int>(parts)
             << (in_place ? " in place" : " out of place");
        ASSERT_NE(q, nullptr) << what.str();
        ASSERT_NE(pq, nullptr) << what.str();
        A::exec(q);
        p_exec(pq);
        EXPECT_LT(max_diff(mine.values(), theirs.values()), tol * (1 + std::log2(static_cast<double>(total)))) << what.str();
        EXPECT_TRUE(mine.untouched_outside()) << what.str();
        if (!in_place) EXPECT_EQ(mine_in.buffer, kept) << what.str();
        A::destroy(q);
        p_destroy(pq);
      }
    }
  }
}

TEST(Fftw3, DoubleSplitAgainstDebianFftw) { split_with_peer<double>(); }
TEST(Fftw3, SingleSplitAgainstDebianFftw) { split_with_peer<float>(); }

// fftw_execute_dft on arrays misaligned for the plan (8 bytes off FFTW's
// alignment) with the nth allocation of the call failing, nth from 1 on
// while one fails: each failing execution takes the exit path once (the
// handler returns), and the next one, with nothing failing, computes the
// transform. The first misaligned execution makes the plan for such
// arrays: its failure is not kept either. 0 when every execution did so
// and some failed, 1 when none failed, 2 otherwise.
int misaligned_with_failure(int n, bool in_place) {
  static int exits;
  exits = 0;
  RVN_Set_Exit_Handler([](int32_t) { ++exits; });
  const size_t count = static_cast<size_t>(n);
  fftw_complex* a = fftw_alloc_complex(count);
  fftw_complex* b = fftw_alloc_complex(count);
  fftw_plan p = fftw_plan_dft_1d(n, a, in_place ? a : b, FFTW_FORWARD, FFTW_ESTIMATE);
  if (p == nullptr) return 2;
  std::vector<double> block(4 * count + 16);
  const uintptr_t at = (reinterpret_cast<uintptr_t>(block.data()) + 63) / 64 * 64 + 8;
  auto* in = reinterpret_cast<fftw_complex*>(at);
  auto* out = in_place ? in : in + count;
  const std::vector<cd> x = random_data(count, 3);
  const std::vector<cd> ref = naive(x, {n}, -1);
  auto execute = [&](int64_t nth) {
    for (size_t i = 0; i < count; ++i) in[i][0] = x[i].real(), in[i][1] = x[i].imag();
    const int before = exits;
    rvn_standin_fail_allocation(nth);
    fftw_execute_dft(p, in, out);
    rvn_standin_fail_allocation(0);
    return exits - before;
  };
  auto right = [&] {
    for (size_t i = 0; i < count; ++i)
      if (std::abs(cd(out[i][0], out[i][1]) - ref[i]) > tolerance(false, count)) return false;
    return true;
  };
  int failures = 0;
  for (int64_t nth = 1; nth <= 400; ++nth) {
    const int taken = execute(nth);
    if (taken > 1 || execute(0) != 0 || !right()) return 2;
    if (taken == 0) break;
    ++failures;
  }
  fftw_destroy_plan(p);
  fftw_free(a);
  fftw_free(b);
  return failures > 0 ? 0 : 1;
}

TEST(Fftw3, MisalignedExecutionAfterAFailedAllocationComputes) {
  const struct {
    int n;
    bool in_place;
  } cases[] = {{1024, false}, {4096, false}, {67, true}, {97, false}};
  for (const auto& c : cases) {
    const pid_t pid = fork();
    if (pid == 0) {
      rvt::limit_processor_time(20);
      _exit(misaligned_with_failure(c.n, c.in_place));
    }
    int status = 0;
    ASSERT_GT(pid, 0);
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "n " << c.n << ": ended the process with signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "n " << c.n << (c.in_place ? " in place" : "")
                                      << (WEXITSTATUS(status) == 1 ? ": no allocation failed" : ": a failure was kept or a value is wrong");
  }
}

TEST(Fftw3, LegacyFortranEntriesReverseTheDimensions) {
  // A Fortran nx x ny array (nx fastest) is the C ny x nx array.
  const rvn_int nx = 4, ny = 6, sign = FFTW_FORWARD, flags = FFTW_ESTIMATE;
  std::vector<cd> x = random_data(nx * ny, 2), out(nx * ny);
  int64_t plan = -1;
  dfftw_plan_dft_2d_(&plan, &nx, &ny, x.data(), out.data(), &sign, &flags);
  ASSERT_NE(plan, 0);
  dfftw_execute_(&plan);
  const std::vector<cd> ref = naive(x, {ny, nx}, -1);
  for (size_t i = 0; i < ref.size(); ++i) EXPECT_LT(std::abs(out[i] - ref[i]), 1e-12);
  dfftw_destroy_plan_(&plan);
  const rvn_int big = 8;
  plan = -1;
  dfftw_plan_dft_(&plan, &big, &nx, x.data(), out.data(), &sign, &flags);
  EXPECT_EQ(plan, 0);
  // A rank whose low 32 bits would be 2 is refused, not narrowed.
  const rvn_int wrapped = -(rvn_int{1} << 32) + 2;
  plan = -1;
  dfftw_plan_dft_(&plan, &wrapped, &nx, x.data(), out.data(), &sign, &flags);
  EXPECT_EQ(plan, 0);
  // r2c out of place in single precision, then back.
  std::vector<float> r(nx * ny), again(nx * ny);
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<float>(x[i].real());
  std::vector<std::complex<float>> c((nx / 2 + 1) * ny);
  int64_t fwd = 0, bwd = 0;
  sfftw_plan_dft_r2c_2d_(&fwd, &nx, &ny, r.data(), c.data(), &flags);
  sfftw_plan_dft_c2r_2d_(&bwd, &nx, &ny, c.data(), again.data(), &flags);
  ASSERT_NE(fwd, 0);
  ASSERT_NE(bwd, 0);
  sfftw_execute_(&fwd);
  sfftw_execute_(&bwd);
  for (size_t i = 0; i < r.size(); ++i) EXPECT_NEAR(again[i] / (nx * ny), r[i], 1e-5);
  sfftw_destroy_plan_(&fwd);
  sfftw_destroy_plan_(&bwd);
  rvn_int result = 0;
  dfftw_init_threads_(&result);
  EXPECT_EQ(result, 1);
  const rvn_int threads = (rvn_int{1} << 32) + 3;
  dfftw_plan_with_nthreads_(&threads);
  EXPECT_EQ(fftw3_rvn.nthreads, 3);
  dfftw_cleanup_threads_();
  EXPECT_EQ(fftw3_rvn.nthreads, 1);
}

// The legacy planners that take sizes, each reached by name in both
// precisions with everything else valid: the 2-D and 3-D planners (sizes
// nx, ny, nz) store 0 into the plan variable and read no further when a
// size address is null; the 1-D planners hand n's address on, and the
// rank, guru and advanced planners take a size list, which the planner
// they end in tests, leaving the plan variable as it was.
struct LegacyArgs {
  rvn_int sizes[3] = {4, 4, 4};
  rvn_int rank = 2, zero = 0, one = 1, unit = 1, dist = 64;
  rvn_int strides[2] = {1, 4}, embed[2] = {4, 4};
  rvn_int sign = FFTW_FORWARD, flags = FFTW_ESTIMATE, kinds[3] = {FFTW_REDFT10, FFTW_REDFT10, FFTW_REDFT10};
  std::vector<double> buffers[4] = {std::vector<double>(512), std::vector<double>(512), std::vector<double>(512),
                                    std::vector<double>(512)};
  void* a() { return buffers[0].data(); }
  void* b() { return buffers[1].data(); }
  void* c() { return buffers[2].data(); }
  void* d() { return buffers[3].data(); }
};

// An entry of parameters A after the plan variable, called; a guru entry
// with batch rank 0 and an advanced one with one batch, before the rest.
using V = void*;
template <class... A>
void call(void* entry, int64_t* p, A... a) {
  reinterpret_cast<void (*)(int64_t*, A...)>(entry)(p, a...);
}
template <class... A>
void guru(void* entry, int64_t* p, I n, LegacyArgs& g, A... rest) {
  call<I, I, I, I, I, I, I, I, A...>(entry, p, &g.rank, n, g.strides, g.strides, &g.zero, nullptr, nullptr, nullptr,
                                     rest...);
}
template <class... A>
void many(void* entry, int64_t* p, I n, LegacyArgs& g, A... rest) {
  call<I, I, I, V, I, I, I, V, I, I, I, A...>(entry, p, &g.rank, n, &g.one, g.a(), g.embed, &g.unit, &g.dist, g.b(),
                                              g.embed, &g.unit, &g.dist, rest...);
}

struct LegacyPlanner {
  const char* names[2];  // dfftw_<name>_ and sfftw_<name>_; an r2c planner and its c2r twin
  int sizes;             // size addresses to make null one at a time
  bool zeroed;           // a null one leaves 0 (else the variable untouched)
  bool planned;          // valid sizes give a plan (else the C planner's null)
  // The call: n holds its size addresses (nx, ny, nz; n of a 1-D planner;
  // the size list of the others).
  void (*plan)(void* entry, int64_t* p, const I* n, LegacyArgs& g);
};

const LegacyPlanner kLegacyPlanners[] = {
    {"plan_dft_1d", nullptr, 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, V, V, I, I>(e, p, n[0], g.a(), g.b(), &g.sign, &g.flags);
     }},
    {"plan_dft_2d", nullptr, 2, true, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, I, V, V, I, I>(e, p, n[0], n[1], g.a(), g.b(), &g.sign, &g.flags);
     }},
    {"plan_dft_3d", nullptr, 3, true, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, I, I, V, V, I, I>(e, p, n[0], n[1], n[2], g.a(), g.b(), &g.sign, &g.flags);
     }},
    {"plan_dft_r2c_1d", "plan_dft_c2r_1d", 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) { call<I, V, V, I>(e, p, n[0], g.a(), g.b(), &g.flags); }},
    {"plan_dft_r2c_2d", "plan_dft_c2r_2d", 2, true, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, I, V, V, I>(e, p, n[0], n[1], g.a(), g.b(), &g.flags);
     }},
    {"plan_dft_r2c_3d", "plan_dft_c2r_3d", 3, true, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, I, I, V, V, I>(e, p, n[0], n[1], n[2], g.a(), g.b(), &g.flags);
     }},
    {"plan_r2r_1d", nullptr, 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, V, V, I, I>(e, p, n[0], g.a(), g.b(), g.kinds, &g.flags);
     }},
    // The C real-to-real planner plans one dimension and no batch.
    {"plan_r2r_2d", nullptr, 2, true, false,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, I, V, V, I, I, I>(e, p, n[0], n[1], g.a(), g.b(), &g.kinds[0], &g.kinds[1], &g.flags);
     }},
    {"plan_r2r_3d", nullptr, 3, true, false,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, I, I, V, V, I, I, I, I>(e, p, n[0], n[1], n[2], g.a(), g.b(), &g.kinds[0], &g.kinds[1], &g.kinds[2],
                                       &g.flags);
     }},
    {"plan_dft", nullptr, 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, I, V, V, I, I>(e, p, &g.rank, n[0], g.a(), g.b(), &g.sign, &g.flags);
     }},
    {"plan_dft_r2c", "plan_dft_c2r", 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, I, V, V, I>(e, p, &g.rank, n[0], g.a(), g.b(), &g.flags);
     }},
    {"plan_r2r", nullptr, 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       call<I, I, V, V, I, I>(e, p, &g.one, n[0], g.a(), g.b(), g.kinds, &g.flags);
     }},
    {"plan_guru_dft", nullptr, 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       guru<V, V, I, I>(e, p, n[0], g, g.a(), g.b(), &g.sign, &g.flags);
     }},
    {"plan_guru_dft_r2c", "plan_guru_dft_c2r", 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) { guru<V, V, I>(e, p, n[0], g, g.a(), g.b(), &g.flags); }},
    {"plan_guru_r2r", nullptr, 1, false, false,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       guru<V, V, I, I>(e, p, n[0], g, g.a(), g.b(), g.kinds, &g.flags);
     }},
    {"plan_guru_split_dft", nullptr, 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       guru<V, V, V, V, I>(e, p, n[0], g, g.a(), g.b(), g.c(), g.d(), &g.flags);
     }},
    // The split real planners' C planners make no plan.
    {"plan_guru_split_dft_r2c", "plan_guru_split_dft_c2r", 1, false, false,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) {
       guru<V, V, V, I>(e, p, n[0], g, g.a(), g.b(), g.c(), &g.flags);
     }},
    {"plan_many_dft", nullptr, 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) { many<I, I>(e, p, n[0], g, &g.sign, &g.flags); }},
    {"plan_many_dft_r2c", "plan_many_dft_c2r", 1, false, true,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) { many<I>(e, p, n[0], g, &g.flags); }},
    {"plan_many_r2r", nullptr, 1, false, false,
     [](void* e, int64_t* p, const I* n, LegacyArgs& g) { many<I, I>(e, p, n[0], g, g.kinds, &g.flags); }},
};

TEST(Fftw3, LegacyPlannersWithANullSizeAddress) {
  const struct {
    const char* prefix;
    void (*destroy)(const int64_t*);
  } precisions[] = {{"d", dfftw_destroy_plan_}, {"s", sfftw_destroy_plan_}};
  constexpr int64_t kUntouched = 0x5eed;
  for (const auto& prec : precisions) {
    for (const LegacyPlanner& row : kLegacyPlanners) {
      for (const char* planner : row.names) {
        if (!planner) continue;
        const std::string name = std::string(prec.prefix) + "fftw_" + planner + "_";
        void* entry = dlsym(RTLD_DEFAULT, name.c_str());
        ASSERT_NE(entry, nullptr) << name;
        LegacyArgs g;
        const I all[3] = {&g.sizes[0], &g.sizes[1], &g.sizes[2]};
        int64_t plan = kUntouched;
        row.plan(entry, &plan, all, g);
        EXPECT_EQ(plan != 0, row.planned) << name;
        EXPECT_NE(plan, kUntouched) << name;
        prec.destroy(&plan);
        for (int k = 0; k < row.sizes; ++k) {
          I n[3] = {all[0], all[1], all[2]};
          n[k] = nullptr;
          plan = kUntouched;
          row.plan(entry, &plan, n, g);
          EXPECT_EQ(plan, row.zeroed ? 0 : kUntouched) << name << ", size " << k << " null";
        }
      }
    }
  }
}

TEST(Pde, TrigTransformsAndPoissonStatus) {
  // A type-2 pair: forward then backward gives 2N times the data.
  rvn_int n = 8, type = 2, ipar[128] = {}, stat = -1;
  std::vector<double> dpar(5 * n / 2 + 2), f(n), orig(n);
  for (int i = 0; i < n; ++i) f[i] = orig[i] = std::sin(i + 1.0);
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  D_INIT_TRIG_TRANSFORM(&n, &type, ipar, dpar.data(), &stat);
  ASSERT_EQ(stat, 0);
  d_commit_trig_transform_(f.data(), &h, ipar, dpar.data(), &stat);
  ASSERT_EQ(stat, 0);
  ASSERT_NE(h, nullptr);
  d_forward_trig_transform(f.data(), &h, ipar, dpar.data(), &stat);
  d_backward_trig_transform(f.data(), &h, ipar, dpar.data(), &stat);
  ASSERT_EQ(stat, 0);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(f[i], 2.0 * n * orig[i], 1e-10);
  free_trig_transform(&h, ipar, &stat);
  EXPECT_EQ(h, nullptr);
  type = 9;
  D_INIT_TRIG_TRANSFORM(&n, &type, ipar, dpar.data(), &stat);
  EXPECT_NE(stat, 0);
}

// The Helmholtz problem -(u_xx + u_yy [+ u_zz]) + q u = f with a known
// smooth solution: the error of the difference solution falls by about 4
// when the grid is refined twice, for every kind of side.
struct Exact {
  // u = sin(a x + 0.4) cos(b y + 0.3) cos(c z + 0.2), or its periodic form.
  double a, b, c;
  double u(double x, double y, double z) const { return std::sin(a * x + 0.4) * std::cos(b * y + 0.3) * std::cos(c * z + 0.2); }
  double grad(int d, double x, double y, double z) const {
    if (d == 0) return a * std::cos(a * x + 0.4) * std::cos(b * y + 0.3) * std::cos(c * z + 0.2);
    if (d == 1) return -b * std::sin(a * x + 0.4) * std::sin(b * y + 0.3) * std::cos(c * z + 0.2);
    return -c * std::sin(a * x + 0.4) * std::cos(b * y + 0.3) * std::sin(c * z + 0.2);
  }
};

// With nodes (single precision, three dimensions), z is on them: the
// nonuniform problem.
template <class R>
double helmholtz_error(int dims, const char* bc, rvn_int n, double q, const Exact& e,
                       const std::vector<R>* nodes = nullptr) {
  const double lo = 0, hi = 1, h = (hi - lo) / n;
  const rvn_int full = n + 1, nz = dims == 3 ? n : 0;
  const rvn_int points = full * full * (nz + 1);
  std::vector<R> f(points), bd[6];
  for (auto& b : bd) b.assign(static_cast<size_t>(full * full), 0);
  auto at = [&](rvn_int i) { return lo + h * static_cast<double>(i); };
  auto at_z = [&](rvn_int k) { return nodes ? static_cast<double>((*nodes)[static_cast<size_t>(k)]) : at(k); };
  for (rvn_int k = 0; k <= nz; ++k)
    for (rvn_int j = 0; j <= n; ++j)
      for (rvn_int i = 0; i <= n; ++i) {
        const double x = at(i), y = at(j), z = dims == 3 ? at_z(k) : 0;
        const double lap = (e.a * e.a + e.b * e.b + (dims == 3 ? e.c * e.c : 0)) * e.u(x, y, z);
        f[(k * full + j) * full + i] = static_cast<R>(lap + q * e.u(x, y, z));
      }
  // Side s: direction s / 2, the low side when s is even; its array is
  // indexed by the other coordinates, the faster first.
  for (int s = 0; s < 2 * dims; ++s) {
    const int d = s / 2;
    const double edge = s % 2 ? hi : lo, outward = s % 2 ? 1 : -1;
    for (rvn_int q2 = 0; q2 <= (dims == 3 ? n : 0); ++q2)
      for (rvn_int q1 = 0; q1 <= n; ++q1) {
        double c[3];
        int o = 0;
        for (int dd = 0; dd < 3; ++dd) {
          if (dd == d) c[dd] = edge;
          else c[dd] = o++ == 0 ? at(q1) : (dd == 2 ? at_z(q2) : at(q2));
        }
        if (dims == 2) c[2] = 0;
        const bool neumann = bc[s] == 'N';
        bd[s][static_cast<size_t>(q2 * full + q1)] =
            static_cast<R>(neumann ? outward * e.grad(d, c[0], c[1], c[2]) : e.u(c[0], c[1], c[2]));
      }
  }
  rvn_int ipar[128] = {}, stat = -5;
  std::vector<R> par(static_cast<size_t>(5 * n / 2 + 32));
  R b0 = static_cast<R>(lo), b1 = static_cast<R>(hi), qq = static_cast<R>(q);
  DFTI_DESCRIPTOR_HANDLE xh = nullptr, yh = nullptr;
  if (dims == 2) {
    if constexpr (sizeof(R) == 8) {
      d_init_helmholtz_2d(&b0, &b1, &b0, &b1, &n, &n, const_cast<char*>(bc), &qq, ipar, par.data(), &stat);
      EXPECT_EQ(stat, 0);
      D_COMMIT_HELMHOLTZ_2D(f.data(), bd[0].data(), bd[1].data(), bd[2].data(), bd[3].data(), &xh, ipar, par.data(), &stat);
      d_helmholtz_2d_(f.data(), bd[0].data(), bd[1].data(), bd[2].data(), bd[3].data(), &xh, ipar, par.data(), &stat);
    } else {
      s_init_helmholtz_2d(&b0, &b1, &b0, &b1, &n, &n, const_cast<char*>(bc), &qq, ipar, par.data(), &stat);
      s_commit_helmholtz_2d(f.data(), bd[0].data(), bd[1].data(), bd[2].data(), bd[3].data(), &xh, ipar, par.data(), &stat);
      s_helmholtz_2d(f.data(), bd[0].data(), bd[1].data(), bd[2].data(), bd[3].data(), &xh, ipar, par.data(), &stat);
    }
    free_helmholtz_2d(&xh, ipar, &stat);
  } else if constexpr (sizeof(R) == 4) {
    // Single precision in 3-D: the nonuniform problem only.
    if (nodes == nullptr) return ADD_FAILURE() << "no nodes", 1.0;
    s_init_helmholtz_nonuniform_3d(&b0, &b1, &b0, &b1, &b0, &b1, &n, &n, &n, const_cast<char*>(bc), &qq, ipar,
                                   par.data(), &stat);
    EXPECT_EQ(stat, 0);
    s_commit_helmholtz_nonuniform_3d(f.data(), bd[0].data(), bd[1].data(), bd[2].data(), bd[3].data(), bd[4].data(),
                                     bd[5].data(), &xh, &yh, const_cast<R*>(nodes->data()), ipar, par.data(), &stat);
    EXPECT_EQ(stat, 0);
    S_HELMHOLTZ_NONUNIFORM_3D(f.data(), bd[0].data(), bd[1].data(), bd[2].data(), bd[3].data(), bd[4].data(),
                              bd[5].data(), &xh, &yh, ipar, par.data(), &stat);
    free_helmholtz_3d(&xh, &yh, ipar, &stat);
  } else {
    if (nodes != nullptr) return ADD_FAILURE() << "nodes in double precision", 1.0;
    d_init_helmholtz_3d(&b0, &b1, &b0, &b1, &b0, &b1, &n, &n, &n, const_cast<char*>(bc), &qq, ipar, par.data(), &stat);
    EXPECT_EQ(stat, 0);
    d_commit_helmholtz_3d(f.data(), bd[0].data(), bd[1].data(), bd[2].data(), bd[3].data(), bd[4].data(), bd[5].data(),
                          &xh, &yh, ipar, par.data(), &stat);
    d_helmholtz_3d(f.data(), bd[0].data(), bd[1].data(), bd[2].data(), bd[3].data(), bd[4].data(), bd[5].data(), &xh,
                   &yh, ipar, par.data(), &stat);
    free_helmholtz_3d(&xh, &yh, ipar, &stat);
  }
  EXPECT_EQ(stat, 0);
  double err = 0;
  for (rvn_int k = 0; k <= nz; ++k)
    for (rvn_int j = 0; j <= n; ++j)
      for (rvn_int i = 0; i <= n; ++i)
        err = std::max(err, std::abs(static_cast<double>(f[(k * full + j) * full + i]) -
                                     e.u(at(i), at(j), dims == 3 ? at_z(k) : 0)));
  return err;
}

TEST(Pde, HelmholtzConvergesSecondOrder) {
  const Exact smooth{1.3, 0.7, 0.9}, periodic{2 * M_PI, 2 * M_PI, 2 * M_PI};
  struct Case {
    int dims;
    const char* bc;
    double q;
    const Exact* e;
  } cases[] = {{2, "DDDD", 0, &smooth}, {2, "NNDD", 1, &smooth}, {2, "DNND", 0.5, &smooth}, {2, "NNNN", 2, &smooth},
               {2, "PPDN", 1, &periodic}, {3, "DDNNDN", 0.5, &smooth}, {3, "PPPPPP", 1, &periodic}};
  for (const Case& c : cases) {
    const double coarse = helmholtz_error<double>(c.dims, c.bc, 16, c.q, *c.e);
    const double fine = helmholtz_error<double>(c.dims, c.bc, 32, c.q, *c.e);
    EXPECT_LT(fine, 0.05) << c.bc;
    EXPECT_GT(coarse / fine, 3.0) << c.bc << " " << coarse << " " << fine;
  }
  EXPECT_LT(helmholtz_error<float>(2, "DNDD", 32, 1, smooth), 2e-3);
  rvn_int ipar[128] = {}, stat = 0, n = 8;
  double b0 = 0, b1 = 1, q = 0, par[64];
  d_init_helmholtz_2d(&b0, &b1, &b0, &b1, &n, &n, const_cast<char*>("PDDD"), &q, ipar, par, &stat);
  EXPECT_EQ(stat, -99);  // a periodic side needs its partner
}

// The nonuniform problem: z on smoothly stretched nodes, x and y by
// transforms, every kind of side on the line direction.
TEST(Pde, NonuniformHelmholtzConvergesSecondOrder) {
  const Exact smooth{1.3, 0.7, 0.9}, periodic{2 * M_PI, 2 * M_PI, 2 * M_PI};
  auto stretched = [](rvn_int n) {
    std::vector<float> z(static_cast<size_t>(n + 1));
    for (rvn_int k = 0; k <= n; ++k) {
      const double t = static_cast<double>(k) / n;
      z[static_cast<size_t>(k)] = static_cast<float>(t + 0.1 * std::sin(2 * M_PI * t));
    }
    return z;
  };
  struct Case {
    const char* bc;
    double q;
    const Exact* e;
  } cases[] = {{"DDNNDN", 0.5, &smooth}, {"NDDNND", 1, &smooth}, {"NNNNNN", 2, &smooth}, {"DDPPDD", 0, &periodic},
               {"PPPPPP", 1, &periodic}};
  const std::vector<float> z16 = stretched(16), z32 = stretched(32);
  for (const Case& c : cases) {
    const double coarse = helmholtz_error<float>(3, c.bc, 16, c.q, *c.e, &z16);
    const double fine = helmholtz_error<float>(3, c.bc, 32, c.q, *c.e, &z32);
    EXPECT_LT(fine, 0.05) << c.bc;
    EXPECT_GT(coarse / fine, 3.0) << c.bc << " " << coarse << " " << fine;
  }
  // Nodes that do not increase from az to bz, and a solve before the commit.
  rvn_int ipar[128] = {}, stat = 0, n = 4;
  float b0 = 0, b1 = 1, q = 0, par[64] = {}, f[125] = {}, bd[25] = {};
  DFTI_DESCRIPTOR_HANDLE xh = nullptr, yh = nullptr;
  s_init_helmholtz_nonuniform_3d(&b0, &b1, &b0, &b1, &b0, &b1, &n, &n, &n, const_cast<char*>("DDDDDD"), &q, ipar,
                                 par, &stat);
  ASSERT_EQ(stat, 0);
  s_helmholtz_nonuniform_3d(f, bd, bd, bd, bd, bd, bd, &xh, &yh, ipar, par, &stat);
  EXPECT_EQ(stat, -99);
  for (const std::vector<float>& bad : {std::vector<float>{0, 0.5f, 0.25f, 0.75f, 1}, std::vector<float>{0, 0.25f, 0.5f, 0.75f, 0.9f}}) {
    s_commit_helmholtz_nonuniform_3d(f, bd, bd, bd, bd, bd, bd, &xh, &yh, const_cast<float*>(bad.data()), ipar, par,
                                     &stat);
    EXPECT_EQ(stat, -99);
  }
}

// The Helmholtz problem on the unit sphere with a sum of spherical
// harmonics as solution: -Lap Y = l (l + 1) Y.
struct Harmonics {
  static double u(double t, double p) {
    return std::cos(t) + std::sin(t) * std::sin(t) * std::cos(2 * p) + std::sin(t) * std::cos(t) * std::sin(p);
  }
  static double minus_laplacian(double t, double p) {
    return 2 * std::cos(t) + 6 * (u(t, p) - std::cos(t));
  }
};

template <class R>
double sphere_error(bool periodic, double ap, double bp, double at, double bt, rvn_int n, double q, rvn_int want) {
  rvn_int np = 2 * n, nt = n, ipar[128] = {}, stat = -5;
  const double hp = (bp - ap) / np, ht = (bt - at) / nt;
  std::vector<R> f(static_cast<size_t>((np + 1) * (nt + 1))), par(static_cast<size_t>(5 * np / 2 + 32));
  auto edge = [&](rvn_int i, rvn_int j) {
    const bool pole = (j == 0 && at == 0) || (j == nt && bt == M_PI);
    if (!periodic) return j == 0 || j == nt || i == 0 || i == np;
    return (j == 0 || j == nt) && !pole;
  };
  for (rvn_int j = 0; j <= nt; ++j)
    for (rvn_int i = 0; i <= np; ++i) {
      const double t = at + ht * j, p = ap + hp * i;
      f[static_cast<size_t>(j * (np + 1) + i)] =
          static_cast<R>(edge(i, j) ? Harmonics::u(t, p) : Harmonics::minus_laplacian(t, p) + q * Harmonics::u(t, p));
    }
  R a0 = static_cast<R>(ap), a1 = static_cast<R>(bp), t0 = static_cast<R>(at), t1 = static_cast<R>(bt),
    qq = static_cast<R>(q);
  DFTI_DESCRIPTOR_HANDLE h1 = nullptr, h2 = nullptr;
  if (periodic) {
    if constexpr (sizeof(R) == 8) {
      d_init_sph_p(&a0, &a1, &t0, &t1, &np, &nt, &qq, ipar, par.data(), &stat);
      EXPECT_EQ(stat, 0);
      D_COMMIT_SPH_P(f.data(), &h1, &h2, ipar, par.data(), &stat);
      d_sph_p_(f.data(), &h1, &h2, ipar, par.data(), &stat);
    } else {
      s_init_sph_p(&a0, &a1, &t0, &t1, &np, &nt, &qq, ipar, par.data(), &stat);
      s_commit_sph_p(f.data(), &h1, &h2, ipar, par.data(), &stat);
      s_sph_p(f.data(), &h1, &h2, ipar, par.data(), &stat);
    }
    EXPECT_EQ(stat, want);
    free_sph_p(&h1, &h2, ipar, &stat);
  } else {
    if constexpr (sizeof(R) == 8) {
      d_init_sph_np(&a0, &a1, &t0, &t1, &np, &nt, &qq, ipar, par.data(), &stat);
      EXPECT_EQ(stat, 0);
      d_commit_sph_np(f.data(), &h1, ipar, par.data(), &stat);
      D_SPH_NP(f.data(), &h1, ipar, par.data(), &stat);
    } else {
      s_init_sph_np(&a0, &a1, &t0, &t1, &np, &nt, &qq, ipar, par.data(), &stat);
      s_commit_sph_np(f.data(), &h1, ipar, par.data(), &stat);
      s_sph_np(f.data(), &h1, ipar, par.data(), &stat);
    }
    EXPECT_EQ(stat, want);
    free_sph_np(&h1, ipar, &stat);
  }
  EXPECT_EQ(stat, 0);
  double err = 0;
  for (rvn_int j = 0; j <= nt; ++j)
    for (rvn_int i = 0; i <= np; ++i)
      err = std::max(err, std::abs(static_cast<double>(f[static_cast<size_t>(j * (np + 1) + i)]) -
                                   Harmonics::u(at + ht * j, ap + hp * i)));
  return err;
}

TEST(Pde, SphereConvergesSecondOrder) {
  struct Case {
    bool periodic;
    double ap, bp, at, bt, q;
    rvn_int status;
  } cases[] = {
      {true, 0, 2 * M_PI, 0, M_PI, 1, 0},      // the whole sphere
      {true, 0, 2 * M_PI, 0, M_PI, 0, 1},      // singular: the solution of zero mean
      {true, 0, 2 * M_PI, 0.4, 2.6, 0, 0},     // a band, u held on both circles
      {true, 0, 2 * M_PI, 0, 2.0, 0.5, 0},     // a cap round the north pole
      {true, 0, 2 * M_PI, 1.0, M_PI, 0, 0},    // and round the south pole
      {false, 0.2, 2.0, 0, M_PI, 1, 0},        // a lune, both poles on its edge
      {false, 0.3, 1.9, 0.5, 2.8, 0, 0},       // a spherical rectangle
  };
  for (const Case& c : cases) {
    const double coarse = sphere_error<double>(c.periodic, c.ap, c.bp, c.at, c.bt, 16, c.q, c.status);
    const double fine = sphere_error<double>(c.periodic, c.ap, c.bp, c.at, c.bt, 32, c.q, c.status);
    EXPECT_LT(fine, 0.01) << c.periodic << " " << c.at << " " << c.bt;
    EXPECT_GT(coarse / fine, 3.0) << c.periodic << " " << c.at << " " << c.bt << ": " << coarse << " " << fine;
  }
  EXPECT_LT(sphere_error<float>(true, 0, 2 * M_PI, 0, M_PI, 32, 1, 0), 5e-3);
  EXPECT_LT(sphere_error<float>(false, 0.2, 2.0, 0, M_PI, 32, 1, 0), 5e-3);
  // Colatitudes outside [0, pi], too few intervals, and the wrong order of calls.
  rvn_int ipar[128] = {}, stat = 0, np = 8, nt = 4, two = 1;
  double p0 = 0, p1 = 2 * M_PI, t0 = -0.5, t1 = M_PI, q = 0, par[64] = {}, f[45] = {};
  d_init_sph_p(&p0, &p1, &t0, &t1, &np, &nt, &q, ipar, par, &stat);
  EXPECT_EQ(stat, -99);
  t0 = 0;
  d_init_sph_np(&p0, &p1, &t0, &t1, &two, &nt, &q, ipar, par, &stat);
  EXPECT_EQ(stat, -99);
  // NaN or infinite parameters and grids too large to index: refused by
  // both problems in both precisions, nothing initialised.
  struct Bad {
    double ap, bp, at, bt, q;
    rvn_int np, nt;
  } bad[] = {{0, 2 * M_PI, 0, M_PI, NAN, 8, 4},       {0, 2 * M_PI, 0, M_PI, INFINITY, 8, 4},
             {NAN, 2 * M_PI, 0, M_PI, 0, 8, 4},       {0, NAN, 0, M_PI, 0, 8, 4},
             {-INFINITY, 0, 0, M_PI, 0, 8, 4},        {0, 2 * M_PI, NAN, M_PI, 0, 8, 4},
             {0, 2 * M_PI, 0, NAN, 0, 8, 4},          {0, 2 * M_PI, 0, M_PI, 0, rvn_int{1} << 40, 4},
             {0, 2 * M_PI, 0, M_PI, 0, 8, rvn_int{1} << 40}, {0, 2 * M_PI, 0, M_PI, 0, INT64_MAX, INT64_MAX}};
  for (const Bad& b : bad) {
    for (int kind = 0; kind < 4; ++kind) {
      SCOPED_TRACE(testing::Message() << kind << ": " << b.ap << " " << b.bp << " " << b.at << " " << b.bt << " "
                                      << b.q << " " << b.np << " " << b.nt);
      rvn_int ip[128] = {}, st = 0, bnp = b.np, bnt = b.nt;
      double dp[5] = {b.ap, b.bp, b.at, b.bt, b.q}, dpar[64] = {};
      float sp[5] = {float(b.ap), float(b.bp), float(b.at), float(b.bt), float(b.q)}, spar[64] = {};
      if (kind == 0) d_init_sph_p(&dp[0], &dp[1], &dp[2], &dp[3], &bnp, &bnt, &dp[4], ip, dpar, &st);
      if (kind == 1) d_init_sph_np(&dp[0], &dp[1], &dp[2], &dp[3], &bnp, &bnt, &dp[4], ip, dpar, &st);
      if (kind == 2) s_init_sph_p(&sp[0], &sp[1], &sp[2], &sp[3], &bnp, &bnt, &sp[4], ip, spar, &st);
      if (kind == 3) s_init_sph_np(&sp[0], &sp[1], &sp[2], &sp[3], &bnp, &bnt, &sp[4], ip, spar, &st);
      EXPECT_EQ(st, -99);
      EXPECT_EQ(ip[0], 0);
    }
  }
  // A grid that can be indexed but whose work arrays (2^59 values) no
  // machine holds: the solve answers the memory status before it reads f.
  {
    rvn_int ip[128] = {}, st = 0, wide = rvn_int{1} << 29, tall = rvn_int{1} << 30;
    double dpar[64] = {}, tiny[4] = {};
    DFTI_DESCRIPTOR_HANDLE h1 = nullptr, h2 = nullptr;
    d_init_sph_p(&p0, &p1, &t0, &t1, &wide, &tall, &q, ip, dpar, &st);
    ASSERT_EQ(st, 0);
    d_commit_sph_p(tiny, &h1, &h2, ip, dpar, &st);
    ASSERT_EQ(st, 0);
    d_sph_p(tiny, &h1, &h2, ip, dpar, &st);
    EXPECT_EQ(st, -1000);
    free_sph_p(&h1, &h2, ip, &st);
  }
  d_init_sph_np(&p0, &p1, &t0, &t1, &np, &nt, &q, ipar, par, &stat);
  ASSERT_EQ(stat, 0);
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  d_sph_np(f, &h, ipar, par, &stat);
  EXPECT_EQ(stat, -99);
  d_commit_sph_p(f, &h, &h, ipar, par, &stat);  // initialised for the other problem
  EXPECT_EQ(stat, -99);
}

// Distributed-memory entries over functions of the test's own.
std::vector<rvn_int> g_dm_lengths;
int g_dm_calls = 0;
int64_t dm_create(void*, void*, int32_t, int32_t, rvn_int dim, ...) {
  ++g_dm_calls;
  va_list ap;
  va_start(ap, dim);
  if (dim == 1) {
    g_dm_lengths = {va_arg(ap, rvn_int)};
  } else {
    const rvn_int* l = va_arg(ap, const rvn_int*);
    g_dm_lengths.assign(l, l + dim);
  }
  va_end(ap);
  return 0;
}
int64_t dm_get(void*, int32_t parameter, ...) {
  va_list ap;
  va_start(ap, parameter);
  rvn_int* out = va_arg(ap, rvn_int*);
  va_end(ap);
  if (parameter == 1) *out = 3;
  if (parameter == 2) out[0] = 6, out[1] = 5, out[2] = 4;
  if (parameter == 1001) *out = 0;
  return 0;
}

TEST(Cluster, ConventionsOverTheLibraryFunctions) {
  rvn_int dummy = 0;
  EXPECT_EQ(DftiCommitDescriptorDM(&dummy), DFTI_INTERNAL_ERROR);  // nothing stored yet: no call
  rvn_cdft_DftiCreateDescriptorDM_symbol = &dm_create;
  rvn_cdft_DftiGetValueDM_symbol = &dm_get;
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  const rvn_int l[] = {4, 5, 6};
  EXPECT_EQ(DftiCreateDescriptorDM(nullptr, &h, DFTI_DOUBLE, DFTI_COMPLEX, 3, l), 0);
  EXPECT_EQ(g_dm_lengths, (std::vector<rvn_int>{4, 5, 6}));
  const rvn_int p = 36, d = 32, three = 3, eight = 8;
  EXPECT_EQ(dfticreatedescriptordmn_internal_(nullptr, &h, &p, &d, &three, l), 0);
  EXPECT_EQ(g_dm_lengths, (std::vector<rvn_int>{6, 5, 4}));
  const int before = g_dm_calls;
  EXPECT_EQ(DFTICREATEDESCRIPTORDM(nullptr, &h, DFTI_DOUBLE, DFTI_COMPLEX, 8, l), 2);
  EXPECT_EQ(DftiCreateDescriptorDMn_internal(nullptr, &h, &p, &d, &eight, l), 2);
  EXPECT_EQ(DftiCreateDescriptorDM(nullptr, &h, DFTI_DOUBLE, DFTI_COMPLEX, 3, static_cast<rvn_int*>(nullptr)), 3);
  EXPECT_EQ(g_dm_calls, before);
  rvn_int out[3] = {};
  EXPECT_EQ(DftiGetValueDM(h, 2, out), 0);
  EXPECT_EQ((std::vector<rvn_int>(out, out + 3)), (std::vector<rvn_int>{6, 5, 4}));
  const rvn_int p2 = 2, p1001 = 1001;
  EXPECT_EQ(dftigetvaluedm_internal(&h, &p2, out), 0);
  EXPECT_EQ((std::vector<rvn_int>(out, out + 3)), (std::vector<rvn_int>{4, 5, 6}));
  rvn_int pos = -1;
  EXPECT_EQ(DftiGetValueDM_internal(&h, &p1001, &pos), 0);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(DftiGetValueDM(h, 1001, &pos), 0);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(DftiGetValueDM(h, 2, nullptr), 3);
  EXPECT_EQ(DftiSetValueDMi_internal(&h, &p2, nullptr), 3);
  rvn_cdft_DftiCreateDescriptorDM_symbol = nullptr;
  rvn_cdft_DftiGetValueDM_symbol = nullptr;
}

}  // namespace
