// Random-number throughput: vdRngGaussian (inversion) and vdRngUniform at
// n = 10^3 and 10^6 through the library against the stand-in kernel called
// directly on the same stream (the layer's added share, added_pct), and
// against the user's alternative, a plain loop over the standard library's
// std::normal_distribution (or std::uniform_real_distribution) on
// std::mt19937 (kernel_ns is that loop there).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <dlfcn.h>

#include "bench/paired_timing.hpp"
#include "rvn/core/vml.h"
#include "rvn_vsl.h"

namespace {

using Kernel = int32_t (*)(int32_t, void*, int32_t, double*, double, double);
using Entry = int32_t (*)(rvn_int, void*, rvn_int, double*, double, double);

struct Dist {
  Entry entry;
  const char* kernel;
  rvn_int method;
  bool gaussian;
};
const Dist kGaussian{vdRngGaussian, "_vsldRngGaussian", VSL_RNG_METHOD_GAUSSIAN_ICDF, true};
const Dist kUniform{vdRngUniform, "_vsldRngUniform", VSL_RNG_METHOD_UNIFORM_STD, false};

void* stream() {
  static void* s = [] {
    void* p = nullptr;
    vslNewStream(&p, VSL_BRNG_MT19937, 1);
    return p;
  }();
  return s;
}

void layer_vs_kernel(benchmark::State& state, const Dist& d) {
  const rvn_int n = state.range(0);
  std::vector<double> r(static_cast<size_t>(n));
  d.entry(d.method, stream(), 1, r.data(), 0.0, 1.0);  // loads the kernel library
  auto k = reinterpret_cast<Kernel>(dlsym(rvn_vml_serv_get_dll_handle(), d.kernel));
  if (k == nullptr) {
    state.SkipWithError("kernel not found");
    return;
  }
  paired_timing(
      state, [&] { k(static_cast<int32_t>(d.method), stream(), static_cast<int32_t>(n), r.data(), 0.0, 1.0); },
      [&] { d.entry(d.method, stream(), n, r.data(), 0.0, 1.0); });
  state.SetItemsProcessed(state.iterations() * n);
}

void layer_vs_std(benchmark::State& state, const Dist& d) {
  const rvn_int n = state.range(0);
  std::vector<double> r(static_cast<size_t>(n));
  std::mt19937 engine(1);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  paired_timing(
      state,
      [&] {
        if (d.gaussian) {
          for (auto& v : r) v = normal(engine);
        } else {
          for (auto& v : r) v = uniform(engine);
        }
        benchmark::DoNotOptimize(r.data());
      },
      [&] { d.entry(d.method, stream(), n, r.data(), 0.0, 1.0); });
}

void counts(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(1000000); }

BENCHMARK_CAPTURE(layer_vs_kernel, vdRngGaussian, kGaussian)->Apply(counts);
BENCHMARK_CAPTURE(layer_vs_kernel, vdRngUniform, kUniform)->Apply(counts);
BENCHMARK_CAPTURE(layer_vs_std, vdRngGaussian, kGaussian)->Apply(counts);
BENCHMARK_CAPTURE(layer_vs_std, vdRngUniform, kUniform)->Apply(counts);

}  // namespace

BENCHMARK_MAIN();
