// What the benchmarks of vector functions against plain loops share: the
// arguments, n values spread over [lo, hi] (997 of them, repeated), and
// the ratio of the library's time to the loop's from the counters of
// paired_timing.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

template <class T> std::vector<T> spread(int64_t n, double lo, double hi) {
  std::vector<T> v(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<T>(lo + (hi - lo) * (i % 997) / 997.0);
  return v;
}

inline void ratio(benchmark::State& state) {
  const double loop = state.counters["kernel_ns"], lib = state.counters["layer_ns"];
  state.counters["ratio"] = loop > 0 ? lib / loop : 0.0;
}
