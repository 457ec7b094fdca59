// What the vector-math layer adds to a call of a two-argument and of a
// complex function: vdAdd and vzMul through the library (checks, loader
// test, cached tables, tier, table index, handle, threader) against the
// same stand-in kernel called directly, in the same run, for counts from 1
// to 10^6. Both kernels are cheap, so the layer's share shows at its
// largest.
//
// kernel_direct and through_layer time each path in a tight loop; paired
// times the two against each other on the same arrays (paired_timing.hpp).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <dlfcn.h>

#include "bench/paired_timing.hpp"
#include "rvn/core/vml.h"
#include "rvn_vml.h"
#include "standin/vml/kernel_types.h"

namespace {

template <class T>
using Layer = void (*)(rvn_int, const T*, const T*, T*);
template <class T>
using Kernel = void (*)(int32_t, const T*, const T*, T*);

template <class T>
struct Function {
  Layer<T> layer;
  const char* table;
};

const Function<double> kAdd{vdAdd, "rvn_vml_kernel_dAdd_ttab"};
const Function<RVN_Complex16> kMul{vzMul, "rvn_vml_kernel_zMul_ttab"};

double value(int64_t i) { return 0.5 + static_cast<double>(i % 1000) / 250; }
void fill(std::vector<double>& v, int64_t shift) {
  for (size_t i = 0; i < v.size(); ++i) v[i] = value(static_cast<int64_t>(i) + shift);
}
void fill(std::vector<RVN_Complex16>& v, int64_t shift) {
  for (size_t i = 0; i < v.size(); ++i) v[i] = {value(static_cast<int64_t>(i) + shift), -value(static_cast<int64_t>(i))};
}

template <class T>
struct Arrays {
  std::vector<T> a, b, y;
  explicit Arrays(int64_t n) : a(static_cast<size_t>(n)), b(a.size()), y(a.size()) {
    fill(a, 0);
    fill(b, 7);
  }
};

// The kernel the layer hands to the threader for this process's tier and
// mode, found the way the layer finds it.
template <class T>
Kernel<T> kernel_of(const Function<T>& f) {
  Arrays<T> one(1);
  f.layer(1, one.a.data(), one.b.data(), one.y.data());  // loads the kernel library
  void* h = rvn_vml_serv_get_dll_handle();
  auto ttab = static_cast<Kernel<T> const*>(dlsym(h, f.table));
  auto index = reinterpret_cast<int32_t (*)(int32_t)>(dlsym(h, "rvn_vml_kernel_GetTTableIndex"));
  return ttab[index(rvn_vml_serv_cpu_detect())];
}

template <class T>
void through_layer(benchmark::State& state, const Function<T>& f) {
  const int64_t n = state.range(0);
  Arrays<T> v(n);
  for (auto _ : state) {
    f.layer(n, v.a.data(), v.b.data(), v.y.data());
    benchmark::DoNotOptimize(v.y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

template <class T>
void kernel_direct(benchmark::State& state, const Function<T>& f) {
  const int64_t n = state.range(0);
  Arrays<T> v(n);
  const Kernel<T> kernel = kernel_of(f);
  for (auto _ : state) {
    kernel(static_cast<int32_t>(n), v.a.data(), v.b.data(), v.y.data());
    benchmark::DoNotOptimize(v.y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

template <class T>
void paired(benchmark::State& state, const Function<T>& f) {
  const int64_t n = state.range(0);
  Arrays<T> v(n);
  const Kernel<T> kernel = kernel_of(f);
  paired_timing(
      state, [&] { kernel(static_cast<int32_t>(n), v.a.data(), v.b.data(), v.y.data()); },
      [&] { f.layer(n, v.a.data(), v.b.data(), v.y.data()); });
}

void counts(benchmark::internal::Benchmark* b) {
  for (int64_t n : {1, 10, 100, 1000, 10000, 100000, 1000000}) b->Arg(n);
}

BENCHMARK_CAPTURE(kernel_direct, vdAdd, kAdd)->Apply(counts);
BENCHMARK_CAPTURE(through_layer, vdAdd, kAdd)->Apply(counts);
BENCHMARK_CAPTURE(kernel_direct, vzMul, kMul)->Apply(counts);
BENCHMARK_CAPTURE(through_layer, vzMul, kMul)->Apply(counts);
BENCHMARK_CAPTURE(paired, vdAdd, kAdd)->Apply(counts);
BENCHMARK_CAPTURE(paired, vzMul, kMul)->Apply(counts);

}  // namespace

BENCHMARK_MAIN();
