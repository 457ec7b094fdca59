// Two paths timed against each other in one benchmark: each iteration runs
// both on the same data, one after the other, in alternating order, so that
// drift of the machine and the order of the calls fall on both alike. The
// counters give both means per call, the difference and the second path's
// share above the first. paired_batches is the form for calls too short to
// time one at a time.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// Runs first and second once per iteration, the first of the two first in
// every other iteration.
template <class First, class Second>
void alternating(benchmark::State& state, First&& first, Second&& second) {
  bool first_first = true;
  for (auto _ : state) {
    if (first_first) {
      first();
      second();
    } else {
      second();
      first();
    }
    first_first = !first_first;
  }
}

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
  alternating(state, [&] { base_s += timed(baseline); }, [&] { measured_s += timed(measured); });
  const double calls = static_cast<double>(state.iterations());
  state.counters["kernel_ns"] = 1e9 * base_s / calls;
  state.counters["layer_ns"] = 1e9 * measured_s / calls;
  state.counters["added_ns"] = 1e9 * (measured_s - base_s) / calls;
  state.counters["added_pct"] = 100 * (measured_s - base_s) / base_s;
}

// Batches of kBatch calls of first and second in alternating order;
// before(false) and before(true) run, untimed, ahead of each batch of
// first and of second. The counters give the time per call of each (named
// <first_name>_ns and <second_name>_ns), the time second adds and the
// ratio second / first.
template <class First, class Second, class Before>
void paired_batches(benchmark::State& state, const char* first_name, First&& first, const char* second_name,
                    Second&& second, Before&& before) {
  using clock = std::chrono::steady_clock;
  constexpr int kBatch = 256;
  auto batch = [](auto& call) {
    const auto t0 = clock::now();
    for (int i = 0; i < kBatch; ++i) call();
    return std::chrono::duration<double, std::nano>(clock::now() - t0).count();
  };
  double ns_first = 0.0, ns_second = 0.0;
  alternating(
      state,
      [&] {
        before(false);
        ns_first += batch(first);
      },
      [&] {
        before(true);
        ns_second += batch(second);
      });
  const double calls = static_cast<double>(state.iterations()) * kBatch;
  const double per_first = ns_first / calls, per_second = ns_second / calls;
  state.counters[std::string(first_name) + "_ns"] = per_first;
  state.counters[std::string(second_name) + "_ns"] = per_second;
  state.counters["added_ns"] = per_second - per_first;
  state.counters["ratio"] = per_first > 0.0 ? per_second / per_first : 0.0;
}
