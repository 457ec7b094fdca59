// A one-dimensional real convolution of 10^6 by 10^3 points in the Fourier
// mode through the library (vsldConvExec1D on a task made once) against
// the same product computed with FFTW called directly: both inputs
// zero-padded to the same transform length, two forward real transforms,
// the pointwise product, one inverse transform, the whole result of
// 10^6 + 10^3 - 1 points stored. Plans of both are made before the timing.
//
// FFTW is taken from its shared library at run time, so that this program
// links nothing of it; the core has its own copy linked in privately.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fftw3.h>

#include <complex>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/paired_timing.hpp"
#include "rvn/core/conv.h"
#include "rvn_conv.h"

namespace {

constexpr rvn_int kX = 1000000, kY = 1000, kZ = kX + kY - 1;

// The entries of FFTW this program uses.
struct Fftw {
  decltype(&fftw_malloc) malloc_;
  decltype(&fftw_free) free_;
  decltype(&fftw_plan_dft_r2c_1d) r2c;
  decltype(&fftw_plan_dft_c2r_1d) c2r;
  decltype(&fftw_execute_dft_r2c) run_r2c;
  decltype(&fftw_execute_dft_c2r) run_c2r;
  decltype(&fftw_execute) run;
  bool ok = false;
};

const Fftw& fftw() {
  static const Fftw f = [] {
    Fftw r{};
    // A namespace of its own: this library exports the fftw_ names too,
    // and FFTW's calls of its own entries must stay inside FFTW.
    void* h = dlmopen(LM_ID_NEWLM, "libfftw3.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!h) return r;
    r.malloc_ = reinterpret_cast<decltype(r.malloc_)>(dlsym(h, "fftw_malloc"));
    r.free_ = reinterpret_cast<decltype(r.free_)>(dlsym(h, "fftw_free"));
    r.r2c = reinterpret_cast<decltype(r.r2c)>(dlsym(h, "fftw_plan_dft_r2c_1d"));
    r.c2r = reinterpret_cast<decltype(r.c2r)>(dlsym(h, "fftw_plan_dft_c2r_1d"));
    r.run_r2c = reinterpret_cast<decltype(r.run_r2c)>(dlsym(h, "fftw_execute_dft_r2c"));
    r.run_c2r = reinterpret_cast<decltype(r.run_c2r)>(dlsym(h, "fftw_execute_dft_c2r"));
    r.run = reinterpret_cast<decltype(r.run)>(dlsym(h, "fftw_execute"));
    r.ok = r.malloc_ && r.free_ && r.r2c && r.c2r && r.run_r2c && r.run_c2r && r.run;
    return r;
  }();
  return f;
}

// The product computed with FFTW directly.
struct Direct {
  const Fftw& f = fftw();
  int n = static_cast<int>(rvn_conv_fft_length(kZ));
  int half = n / 2 + 1;
  double* xa = static_cast<double*>(f.malloc_(sizeof(double) * n));
  double* ya = static_cast<double*>(f.malloc_(sizeof(double) * n));
  fftw_complex* xf = static_cast<fftw_complex*>(f.malloc_(sizeof(fftw_complex) * half));
  fftw_complex* yf = static_cast<fftw_complex*>(f.malloc_(sizeof(fftw_complex) * half));
  fftw_plan forward = f.r2c(n, xa, xf, FFTW_ESTIMATE);
  fftw_plan backward = f.c2r(n, xf, xa, FFTW_ESTIMATE);

  void operator()(const std::vector<double>& x, const std::vector<double>& y, std::vector<double>& z) const {
    std::copy(x.begin(), x.end(), xa);
    std::fill(xa + x.size(), xa + n, 0.0);
    std::copy(y.begin(), y.end(), ya);
    std::fill(ya + y.size(), ya + n, 0.0);
    f.run_r2c(forward, xa, xf);
    f.run_r2c(forward, ya, yf);
    const double scale = 1.0 / n;
    auto* a = reinterpret_cast<std::complex<double>*>(xf);
    auto* b = reinterpret_cast<std::complex<double>*>(yf);
    for (int k = 0; k < half; ++k) a[k] *= b[k] * scale;
    f.run_c2r(backward, xf, xa);
    std::copy(xa, xa + z.size(), z.begin());
  }
};

void BM_conv_fft_1e6_by_1e3(benchmark::State& state) {
  if (!fftw().ok) {
    state.SkipWithError("libfftw3.so.3 not found");
    return;
  }
  std::mt19937 g(1);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> x(kX), y(kY), z_layer(kZ), z_direct(kZ);
  for (double& v : x) v = u(g);
  for (double& v : y) v = u(g);

  rvn_conv_task task = nullptr;
  if (vsldConvNewTask1D(&task, RVN_CONV_MODE_FFT, kX, kY, kZ) != 0) {
    state.SkipWithError("task creation failed");
    return;
  }
  Direct direct;
  // First calls outside the timing: the task makes its plans.
  vsldConvExec1D(task, x.data(), 1, y.data(), 1, z_layer.data(), 1);
  direct(x, y, z_direct);
  double worst = 0;
  for (rvn_int k = 0; k < kZ; ++k) worst = std::max(worst, std::abs(z_layer[k] - z_direct[k]));
  if (worst > 1e-9) {
    state.SkipWithError("the two results differ");
    return;
  }

  paired_timing(
      state, [&] { direct(x, y, z_direct); },
      [&] { benchmark::DoNotOptimize(vsldConvExec1D(task, x.data(), 1, y.data(), 1, z_layer.data(), 1)); });
  state.counters["ratio"] = state.counters["layer_ns"] / state.counters["kernel_ns"];
  vslConvDeleteTask(&task);
}
BENCHMARK(BM_conv_fft_1e6_by_1e3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
