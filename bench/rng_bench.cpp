// Random-number throughput: vdRngGaussian (inversion) and vdRngUniform at
// n = 10^3 and 10^6 through the library against the stand-in kernel called
// directly on the same stream (the layer's added share, added_pct), and
// against the user's alternative, a plain loop over the standard library's
// std::normal_distribution (or std::uniform_real_distribution) on
// std::mt19937, built -O3 -march=native (rng_std_loops.cpp; kernel_ns is
// that loop there).
//
// Each generator against its engine called directly (counter_engine_*,
// kernel_ns the engine's loop, layer_ns the library's call, ratio their
// quotient): Philox4x32-10's uniform numbers against Random123's
// function and its uniform conversion over the same counters, its
// Gaussian numbers (Box-Muller, both numbers of each pair, inversion)
// against Random123's own Box-Muller transform over the same counters;
// ARS-5 likewise (where the processor has the AES instructions);
// MT19937 and SFMT19937 against std::mt19937 with the standard uniform
// distribution; SOBOL's points against MT19937's numbers through the
// library. The hypergeometric numbers' cost on a large lot against a
// small one's.
#include <benchmark/benchmark.h>

#include <Random123/ars.h>
#include <Random123/boxmuller.hpp>
#include <Random123/philox.h>
#include <Random123/uniform.hpp>

#include <random>
#include <vector>

#include <dlfcn.h>

#include "bench/paired_timing.hpp"
#include "bench/rng_std_loops.hpp"
#include "rvn/core/vml.h"
#include "rvn_vml.h"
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
          std_normal_numbers(engine, normal, r.data(), n);
        } else {
          std_uniform_numbers(engine, uniform, r.data(), n);
        }
        benchmark::DoNotOptimize(r.data());
      },
      [&] { d.entry(d.method, stream(), n, r.data(), 0.0, 1.0); });
}

void counts(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(1000000); }

void* new_stream(rvn_int brng, std::vector<uint32_t> words) {
  void* p = nullptr;
  vslNewStreamEx(&p, brng, static_cast<rvn_int>(words.size()), words.data());
  return p;
}

// The engine's loop over counter blocks: f(block words, out) per block.
template <class Engine, class PerBlock>
void counter_loop(typename Engine::key_type key, uint64_t& counter, double* r, rvn_int n, int per_block,
                  PerBlock f) {
  Engine g;
  for (rvn_int i = 0; i + per_block <= n; i += per_block) {
    typename Engine::ctr_type c = {{static_cast<uint32_t>(counter), static_cast<uint32_t>(counter >> 32), 0, 0}};
    ++counter;
    f(g(c, key), r + i);
  }
  benchmark::DoNotOptimize(r);
}

struct Counter {
  rvn_int brng;
  bool gaussian;
  rvn_int method;
};

template <class Engine>
void counter_engine(benchmark::State& state, Counter c) {
  if (c.brng == VSL_BRNG_ARS5 && !__builtin_cpu_supports("aes")) {
    state.SkipWithError("no AES instructions");
    return;
  }
  const rvn_int n = state.range(0);
  std::vector<double> r(static_cast<size_t>(n));
  void* s = new_stream(c.brng, {1, 2, 3, 4});
  typename Engine::key_type key = {};
  for (size_t k = 0; k < sizeof key.v / sizeof key.v[0]; ++k) key.v[k] = static_cast<uint32_t>(k + 1);
  uint64_t counter = 0;
  const auto engine = [&] {
    if (c.gaussian) {
      // Random123's Box-Muller: two 64-bit uniform words, two numbers.
      counter_loop<Engine>(key, counter, r.data(), n, 2, [](const typename Engine::ctr_type& w, double* out) {
        const r123::double2 z = r123::boxmuller(uint64_t{w.v[0]} | (uint64_t{w.v[1]} << 32),
                                                uint64_t{w.v[2]} | (uint64_t{w.v[3]} << 32));
        out[0] = z.x;
        out[1] = z.y;
      });
    } else {
      counter_loop<Engine>(key, counter, r.data(), n, 4, [](const typename Engine::ctr_type& w, double* out) {
        for (int k = 0; k < 4; ++k) out[k] = r123::u01<double>(w.v[k]);
      });
    }
  };
  const auto library = [&] {
    if (c.gaussian) {
      vdRngGaussian(c.method, s, n, r.data(), 0.0, 1.0);
    } else {
      vdRngUniform(c.method, s, n, r.data(), 0.0, 1.0);
    }
  };
  library();  // loads the kernel library
  paired_timing(state, engine, library);
  state.counters["ratio"] = state.counters["layer_ns"] / state.counters["kernel_ns"];
  state.SetItemsProcessed(state.iterations() * n);
  vslDeleteStream(&s);
}

using Philox = r123::Philox4x32_R<10>;
using Ars5 = r123::ARS4x32_R<5>;
void counter_engine_philox(benchmark::State& state, Counter c) { counter_engine<Philox>(state, c); }
void counter_engine_ars5(benchmark::State& state, Counter c) { counter_engine<Ars5>(state, c); }
BENCHMARK_CAPTURE(counter_engine_philox, uniform, Counter{VSL_BRNG_PHILOX4X32X10, false, 0})->Apply(counts);
BENCHMARK_CAPTURE(counter_engine_philox, boxmuller, Counter{VSL_BRNG_PHILOX4X32X10, true, 0})->Apply(counts);
BENCHMARK_CAPTURE(counter_engine_philox, boxmuller2, Counter{VSL_BRNG_PHILOX4X32X10, true, 1})->Apply(counts);
BENCHMARK_CAPTURE(counter_engine_philox, icdf, Counter{VSL_BRNG_PHILOX4X32X10, true, 2})->Apply(counts);
BENCHMARK_CAPTURE(counter_engine_ars5, uniform, Counter{VSL_BRNG_ARS5, false, 0})->Apply(counts);
BENCHMARK_CAPTURE(counter_engine_ars5, boxmuller2, Counter{VSL_BRNG_ARS5, true, 1})->Apply(counts);

// Uniform numbers of a generator through the library against the user's
// alternative: std::mt19937 with std::uniform_real_distribution, the
// native loop of rng_std_loops.cpp (or, for SOBOL, MT19937 through the
// library). No engine call of this file's own: the engine's refill is a
// template instance that the link keeps once for the program, and one
// made here, with the tree's flags, would be the one the native loops
// run too.
void against_mt(benchmark::State& state, rvn_int brng) {
  const rvn_int n = state.range(0);
  std::vector<double> r(static_cast<size_t>(n));
  void* s = new_stream(brng, brng == VSL_BRNG_SOBOL ? std::vector<uint32_t>{8} : std::vector<uint32_t>{1});
  void* mt = new_stream(VSL_BRNG_MT19937, {1});
  std::mt19937 engine(1);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const auto baseline = [&] {
    if (brng == VSL_BRNG_SOBOL) {
      vdRngUniform(0, mt, n, r.data(), 0.0, 1.0);
    } else {
      std_uniform_numbers(engine, uniform, r.data(), n);
    }
    benchmark::DoNotOptimize(r.data());
  };
  vdRngUniform(0, s, 1, r.data(), 0.0, 1.0);
  paired_timing(state, baseline, [&] { vdRngUniform(0, s, n, r.data(), 0.0, 1.0); });
  state.counters["ratio"] = state.counters["layer_ns"] / state.counters["kernel_ns"];
  vslDeleteStream(&s);
  vslDeleteStream(&mt);
}
BENCHMARK_CAPTURE(against_mt, MT19937, VSL_BRNG_MT19937)->Apply(counts);
BENCHMARK_CAPTURE(against_mt, SFMT19937, VSL_BRNG_SFMT19937)->Apply(counts);
BENCHMARK_CAPTURE(against_mt, SOBOL, VSL_BRNG_SOBOL)->Apply(counts);

// Gaussian numbers by inversion against their floor: the same stream's
// uniform numbers followed by vdCdfNormInv over them, in the default mode
// (kernel_ns the floor, layer_ns the library's call).
void icdf_vs_floor(benchmark::State& state) {
  const rvn_int n = state.range(0);
  std::vector<double> r(static_cast<size_t>(n)), u(r.size());
  void* a = new_stream(VSL_BRNG_MT19937, {1});
  void* b = new_stream(VSL_BRNG_MT19937, {1});
  vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, a, 1, r.data(), 0.0, 1.0);  // loads the kernel library
  paired_timing(state,
                [&] {
                  vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, b, n, u.data(), 0.0, 1.0);
                  vdCdfNormInv(n, u.data(), r.data());
                },
                [&] { vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, a, n, r.data(), 0.0, 1.0); });
  state.counters["ratio"] = state.counters["layer_ns"] / state.counters["kernel_ns"];
  vslDeleteStream(&a);
  vslDeleteStream(&b);
}
BENCHMARK(icdf_vs_floor)->Apply(counts);

// Hypergeometric numbers in constant expected time: 10^4 numbers of a
// sample of half a lot of l holding l / 4 marked items (H2PE, a standard
// deviation of about 0.22 sqrt(l)) against the same call on a lot of 1,000
// (kernel_ns) in the same run; ratio stays near 1 from l = 10^3 to
// 2^31 - 1 when the cost does not grow with the lot.
void hypergeometric_flat(benchmark::State& state) {
  constexpr rvn_int n = 10000;
  const auto l = static_cast<int32_t>(state.range(0));
  std::vector<int32_t> r(n);
  void* a = new_stream(VSL_BRNG_MT19937, {1});
  void* b = new_stream(VSL_BRNG_MT19937, {2});
  viRngHypergeometric(VSL_RNG_METHOD_HYPERGEOMETRIC_H2PE, a, 1, r.data(), 1000, 500, 250);  // loads the kernel library
  paired_timing(
      state, [&] { viRngHypergeometric(VSL_RNG_METHOD_HYPERGEOMETRIC_H2PE, b, n, r.data(), 1000, 500, 250); },
      [&] { viRngHypergeometric(VSL_RNG_METHOD_HYPERGEOMETRIC_H2PE, a, n, r.data(), l, l / 2, l / 4); });
  state.counters["ratio"] = state.counters["layer_ns"] / state.counters["kernel_ns"];
  vslDeleteStream(&a);
  vslDeleteStream(&b);
}
BENCHMARK(hypergeometric_flat)->Arg(1000)->Arg(1000000)->Arg(1000000000)->Arg(2147483647);

BENCHMARK_CAPTURE(layer_vs_kernel, vdRngGaussian, kGaussian)->Apply(counts);
BENCHMARK_CAPTURE(layer_vs_kernel, vdRngUniform, kUniform)->Apply(counts);
BENCHMARK_CAPTURE(layer_vs_std, vdRngGaussian, kGaussian)->Apply(counts);
BENCHMARK_CAPTURE(layer_vs_std, vdRngUniform, kUniform)->Apply(counts);

}  // namespace

BENCHMARK_MAIN();
