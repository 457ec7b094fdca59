// Two paths timed against each other in one benchmark: each iteration runs
// both on the same data, one after the other, in alternating order, so that
// drift of the machine and the order of the calls fall on both alike. The
// counters give both means per call, the difference and the second path's
// share above the first.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

template <class Baseline, class Measured>
void paired_timing(benchmark::State& state, Baseline&& baseline, Measured&& measured) {
  using clock = std::chrono::steady_clock;
  auto timed = [](auto&& call) {
    const auto t0 = clock::now();
    call();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(clock::now() - t0).count();
  };
  double base_s = 0, measured_s = 0;
  bool base_first = true;
  for (auto _ : state) {
    if (base_first) {
      base_s += timed(baseline);
      measured_s += timed(measured);
    } else {
      measured_s += timed(measured);
      base_s += timed(baseline);
    }
    base_first = !base_first;
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["kernel_ns"] = 1e9 * base_s / calls;
  state.counters["layer_ns"] = 1e9 * measured_s / calls;
  state.counters["added_ns"] = 1e9 * (measured_s - base_s) / calls;
  state.counters["added_pct"] = 100 * (measured_s - base_s) / base_s;
}
