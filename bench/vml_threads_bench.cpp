// Vector math over threads: each function at one thread (the library's
// setting 1) against the thread count of the benchmark's argument, in the
// same run, in alternating batches on the same arrays; the counters give
// the time an element of each and speedup, the one-thread time over the
// threaded one. Run under taskset on as many processors as the count.
//
//   <function>/<n>/<threads>   vdExp, vdSin, vdErf (compute-bound), vdAdd
//                              and vdSqrt (memory-bound) at n = 10^7, and
//                              one function of each threader shape about
//                              its threshold (below it the two paths are
//                              the same call: speedup 1)
//   bandwidth/<n>/<threads>    the memory's own gain, the peer of the
//                              light functions: a plain loop y = a + b
//                              (tree's flags) on one thread against the
//                              same loop cut over that many std::threads
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <cstdint>
#include <vector>

#include "rvn_service.h"
#include "rvn_vml.h"

namespace {

double value(int64_t i) { return -3.0 + static_cast<double>(i % 4099) / 683; }

struct Arrays {
  std::vector<double> a, b, y, y2;
  std::vector<RVN_Complex16> z, zy;
  std::vector<float> f, fy;
  explicit Arrays(int64_t n)
      : a(static_cast<size_t>(n)), b(a.size()), y(a.size()), y2(a.size()), z(a.size()), zy(a.size()), f(a.size()),
        fy(a.size()) {
    for (size_t i = 0; i < a.size(); ++i) {
      a[i] = value(static_cast<int64_t>(i));
      b[i] = value(static_cast<int64_t>(i) + 17) + 4.0;
      z[i] = {a[i], b[i]};
      f[i] = static_cast<float>(b[i]);
    }
  }
};

using Call = void (*)(Arrays&, rvn_int);

void exp_(Arrays& v, rvn_int n) { vdExp(n, v.a.data(), v.y.data()); }
void sin_(Arrays& v, rvn_int n) { vdSin(n, v.a.data(), v.y.data()); }
void erf_(Arrays& v, rvn_int n) { vdErf(n, v.a.data(), v.y.data()); }
void add_(Arrays& v, rvn_int n) { vdAdd(n, v.a.data(), v.b.data(), v.y.data()); }
void sqrt_(Arrays& v, rvn_int n) { vdSqrt(n, v.b.data(), v.y.data()); }
void ssqrt_(Arrays& v, rvn_int n) { vsSqrt(n, v.f.data(), v.fy.data()); }
void zmul_(Arrays& v, rvn_int n) { vzMul(n, v.z.data(), v.z.data(), v.zy.data()); }
void zsqrt_(Arrays& v, rvn_int n) { vzSqrt(n, v.z.data(), v.zy.data()); }
void zabs_(Arrays& v, rvn_int n) { vzAbs(n, v.z.data(), v.y.data()); }
void powx_(Arrays& v, rvn_int n) { vdPowx(n, v.b.data(), 2.0, v.y.data()); }
void sincos_(Arrays& v, rvn_int n) { vdSinCos(n, v.a.data(), v.y.data(), v.y2.data()); }
void linfrac_(Arrays& v, rvn_int n) { vdLinearFrac(n, v.a.data(), v.b.data(), 1.0, 2.0, 3.0, 4.0, v.y.data()); }

// timed(count) at one thread and at threads, alternating which goes first;
// elements: those of one timed run.
template <class Timed>
void one_against(benchmark::State& state, int threads, double elements, Timed&& timed) {
  double one = 0, many = 0;
  bool one_first = true;
  for (auto _ : state) {
    if (one_first) {
      one += timed(1);
      many += timed(threads);
    } else {
      many += timed(threads);
      one += timed(1);
    }
    one_first = !one_first;
  }
  elements *= static_cast<double>(state.iterations());
  state.counters["one_ns"] = one / elements;
  state.counters["threaded_ns"] = many / elements;
  state.counters["speedup"] = many > 0 ? one / many : 0.0;
}

void threads(benchmark::State& state, Call call) {
  const rvn_int n = state.range(0);
  const int threads = static_cast<int>(state.range(1));
  Arrays v(n);
  const int batch = static_cast<int>(std::max<int64_t>(1, (int64_t{1} << 21) / n));
  using clock = std::chrono::steady_clock;
  auto timed = [&](int count) {
    RVN_Set_Num_Threads(count);
    call(v, n);  // the pool's workers started, the pages touched
    const auto t0 = clock::now();
    for (int i = 0; i < batch; ++i) call(v, n);
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::nano>(clock::now() - t0).count();
  };
  one_against(state, threads, static_cast<double>(batch) * static_cast<double>(n), timed);
  RVN_Set_Num_Threads(1);
}

void bandwidth(benchmark::State& state) {
  const int64_t n = state.range(0);
  const int threads = static_cast<int>(state.range(1));
  Arrays v(n);
  using clock = std::chrono::steady_clock;
  auto add = [&](int64_t from, int64_t to) {
    for (int64_t i = from; i < to; ++i) v.y[i] = v.a[i] + v.b[i];
  };
  auto timed = [&](int count) {
    const auto t0 = clock::now();
    std::vector<std::thread> team;
    for (int t = 1; t < count; ++t) team.emplace_back(add, n * t / count, n * (t + 1) / count);
    add(0, n / count);
    for (std::thread& t : team) t.join();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::nano>(clock::now() - t0).count();
  };
  one_against(state, threads, static_cast<double>(n), timed);
}

void at_large(benchmark::internal::Benchmark* b) { b->Args({10000000, 4})->UseRealTime(); }
void about_threshold(benchmark::internal::Benchmark* b) {
  for (int64_t n : {16384, 65536, 262144, 1048576, 4194304}) b->Args({n, 4});
  b->UseRealTime();
}

BENCHMARK_CAPTURE(threads, vdExp, exp_)->Apply(at_large);
BENCHMARK_CAPTURE(threads, vdSin, sin_)->Apply(at_large);
BENCHMARK_CAPTURE(threads, vdErf, erf_)->Apply(at_large);
BENCHMARK_CAPTURE(threads, vdAdd, add_)->Apply(at_large);
BENCHMARK_CAPTURE(threads, vdSqrt, sqrt_)->Apply(at_large);
BENCHMARK(bandwidth)->Apply(at_large);

BENCHMARK_CAPTURE(threads, vdSqrt, sqrt_)->Apply(about_threshold);
BENCHMARK_CAPTURE(threads, vsSqrt, ssqrt_)->Apply(about_threshold);
BENCHMARK_CAPTURE(threads, vdAdd, add_)->Apply(about_threshold);
BENCHMARK_CAPTURE(threads, vzMul, zmul_)->Apply(about_threshold);
BENCHMARK_CAPTURE(threads, vzSqrt, zsqrt_)->Apply(about_threshold);
BENCHMARK_CAPTURE(threads, vzAbs, zabs_)->Apply(about_threshold);
BENCHMARK_CAPTURE(threads, vdPowx, powx_)->Apply(about_threshold);
BENCHMARK_CAPTURE(threads, vdSinCos, sincos_)->Apply(about_threshold);
BENCHMARK_CAPTURE(threads, vdLinearFrac, linfrac_)->Apply(about_threshold);

}  // namespace
BENCHMARK_MAIN();
