// What the vector-math layer adds to a call: vsSin, vsExp and vsSqrt through
// the library (checks, loader test, cached tables, tier, table index,
// threader) against the same stand-in kernel called directly, in the same
// run, for counts from 1 to 10^6.
//
// kernel_direct and through_layer time each path in a tight loop (the
// per-call cost at small counts). paired times the two against each other
// on the same arrays (paired_timing.hpp) and reports both means and the
// layer's share.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <dlfcn.h>

#include "bench/paired_timing.hpp"
#include "rvn/core/vml.h"
#include "rvn_vml.h"
#include "standin/vml/rvn_vml_kernel.h"

namespace {

using LayerFn = void (*)(rvn_int, const float*, float*);

struct Function {
  LayerFn layer;
  const char* table;
  float lo, hi;  // argument range
};

const Function kSin{vsSin, "rvn_vml_kernel_sSin_ttab", -10.0f, 10.0f};
const Function kExp{vsExp, "rvn_vml_kernel_sExp_ttab", -10.0f, 10.0f};
const Function kSqrt{vsSqrt, "rvn_vml_kernel_sSqrt_ttab", 0.0f, 100.0f};

std::vector<float> arguments(const Function& f, int64_t n) {
  std::vector<float> a(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) a[static_cast<size_t>(i)] = f.lo + (f.hi - f.lo) * static_cast<float>(i % 1000) / 1000;
  return a;
}

// The kernel the layer hands to the threader for this process's tier and
// mode, found the way the layer finds it.
rvn_vml_kernel_s_1i_1o kernel_of(const Function& f) {
  const float one = 1;
  float y;
  f.layer(1, &one, &y);  // loads the kernel library
  void* h = rvn_vml_serv_get_dll_handle();
  auto ttab = static_cast<rvn_vml_kernel_s_1i_1o const*>(dlsym(h, f.table));
  auto index = reinterpret_cast<int32_t (*)(int32_t)>(dlsym(h, "rvn_vml_kernel_GetTTableIndex"));
  return ttab[index(rvn_vml_serv_cpu_detect())];
}

void through_layer(benchmark::State& state, const Function& f) {
  const int64_t n = state.range(0);
  const std::vector<float> a = arguments(f, n);
  std::vector<float> y(a.size());
  for (auto _ : state) {
    f.layer(n, a.data(), y.data());
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void kernel_direct(benchmark::State& state, const Function& f) {
  const int64_t n = state.range(0);
  const std::vector<float> a = arguments(f, n);
  std::vector<float> y(a.size());
  const rvn_vml_kernel_s_1i_1o kernel = kernel_of(f);
  for (auto _ : state) {
    kernel(static_cast<int32_t>(n), a.data(), y.data());
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void paired(benchmark::State& state, const Function& f) {
  const int64_t n = state.range(0);
  const std::vector<float> a = arguments(f, n);
  std::vector<float> y(a.size());
  const rvn_vml_kernel_s_1i_1o kernel = kernel_of(f);
  paired_timing(
      state, [&] { kernel(static_cast<int32_t>(n), a.data(), y.data()); },
      [&] { f.layer(n, a.data(), y.data()); });
}

void counts(benchmark::internal::Benchmark* b) {
  for (int64_t n : {1, 10, 100, 1000, 10000, 100000, 1000000}) b->Arg(n);
}

BENCHMARK_CAPTURE(kernel_direct, vsSin, kSin)->Apply(counts);
BENCHMARK_CAPTURE(through_layer, vsSin, kSin)->Apply(counts);
BENCHMARK_CAPTURE(kernel_direct, vsExp, kExp)->Apply(counts);
BENCHMARK_CAPTURE(through_layer, vsExp, kExp)->Apply(counts);
BENCHMARK_CAPTURE(kernel_direct, vsSqrt, kSqrt)->Apply(counts);
BENCHMARK_CAPTURE(through_layer, vsSqrt, kSqrt)->Apply(counts);
BENCHMARK_CAPTURE(paired, vsSin, kSin)->Apply(counts);
BENCHMARK_CAPTURE(paired, vsExp, kExp)->Apply(counts);
BENCHMARK_CAPTURE(paired, vsSqrt, kSqrt)->Apply(counts);

}  // namespace

BENCHMARK_MAIN();
