// Vector math through the library against loops that the compiler
// vectorises with the C library's vector functions (vml_mvec_loops.cpp,
// built -O3 -ffast-math -mavx2), in the same run: vdExp, vsSin (in the
// default and the low-accuracy mode) and vdAdd at n = 10, 100, 1000 and
// 10^6. Each iteration calls both, in alternating
// order (paired_timing.hpp); ratio = library / loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/paired_timing.hpp"
#include "rvn_vml.h"
#include "standin/vml/rvn_vml_kernel.h"

void mvec_exp(int64_t n, const double* a, double* y);
void mvec_sin(int64_t n, const float* a, float* y);
void mvec_add(int64_t n, const double* a, const double* b, double* y);

namespace {

template <class T> std::vector<T> spread(int64_t n, double lo, double hi) {
  std::vector<T> v(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<T>(lo + (hi - lo) * (i % 997) / 997.0);
  return v;
}

void ratio(benchmark::State& state) {
  const double loop = state.counters["kernel_ns"], lib = state.counters["layer_ns"];
  state.counters["ratio"] = loop > 0 ? lib / loop : 0.0;
}

void vdExp_vs_loop(benchmark::State& state) {
  const int64_t n = state.range(0);
  const auto a = spread<double>(n, -20, 20);
  std::vector<double> y(a.size());
  paired_timing(state, [&] { mvec_exp(n, a.data(), y.data()); }, [&] { vdExp(n, a.data(), y.data()); });
  ratio(state);
}

void vsSin_vs_loop(benchmark::State& state) {
  const int64_t n = state.range(0);
  const auto a = spread<float>(n, -10, 10);
  std::vector<float> y(a.size());
  paired_timing(state, [&] { mvec_sin(n, a.data(), y.data()); }, [&] { vsSin(n, a.data(), y.data()); });
  ratio(state);
}

// The C library's vector sine is accurate to 4 ulp: the library's
// low-accuracy mode is the like for like.
void vsSin_la_vs_loop(benchmark::State& state) {
  const int64_t n = state.range(0);
  const auto a = spread<float>(n, -10, 10);
  std::vector<float> y(a.size());
  paired_timing(state, [&] { mvec_sin(n, a.data(), y.data()); },
                [&] { vmsSin(n, a.data(), y.data(), RVN_VML_LA); });
  ratio(state);
}

void vdAdd_vs_loop(benchmark::State& state) {
  const int64_t n = state.range(0);
  const auto a = spread<double>(n, -1, 1), b = spread<double>(n, 2, 3);
  std::vector<double> y(a.size());
  paired_timing(state, [&] { mvec_add(n, a.data(), b.data(), y.data()); },
                [&] { vdAdd(n, a.data(), b.data(), y.data()); });
  ratio(state);
}

void counts(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10, 100, 1000, 1000000}) b->Arg(n);
}

}  // namespace

BENCHMARK(vdExp_vs_loop)->Name("vdExp/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK(vsSin_vs_loop)->Name("vsSin/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK(vsSin_la_vs_loop)->Name("vsSin/low_accuracy_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK(vdAdd_vs_loop)->Name("vdAdd/library_vs_mvec")->ArgName("n")->Apply(counts);

BENCHMARK_MAIN();
