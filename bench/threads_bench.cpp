// The layer under threads: many callers at once, and the library's thread
// setting.
//
//   dgemv/callers       dgemv_ at n = 4 from 1, 2, 4 and 8 calling threads
//                       at once, each thread alternating batches of the
//                       core entry rvn_blas_dgemv and of the wrapper; the
//                       counters are per call and thread (goal: the same
//                       ratio from 8 threads as from 1)
//   dgemm/threads       dgemm_ at n = 2000 with 1 and 8 threads set through
//                       rvn_set_num_threads, against the 64-bit OpenBLAS
//                       library set to the same count, loaded into a
//                       namespace of its own
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/paired_timing.hpp"
#include "rvn/core/blas.h"
#include "rvn_service.h"

extern "C" {
void dgemv_(const char* trans, const rvn_int* m, const rvn_int* n, const double* alpha, const double* a,
            const rvn_int* lda, const double* x, const rvn_int* incx, const double* beta, double* y,
            const rvn_int* incy);
void dgemm_(const char* ta, const char* tb, const rvn_int* m, const rvn_int* n, const rvn_int* k,
            const double* alpha, const double* a, const rvn_int* lda, const double* b, const rvn_int* ldb,
            const double* beta, double* c, const rvn_int* ldc);
}

namespace {

void dgemv_callers(benchmark::State& state) {
  rvn_int n = 4, inc = 1;
  double alpha = 1.0, beta = 0.0;
  std::vector<double> a(n * n, 0.5), x(n, 1.5), y(n, 0.0);  // each thread its own
  auto core = [&] {
    rvn_blas_dgemv("N", &n, &n, &alpha, a.data(), &n, x.data(), &inc, &beta, y.data(), &inc, 1);
    benchmark::ClobberMemory();
  };
  auto wrapper = [&] {
    dgemv_("N", &n, &n, &alpha, a.data(), &n, x.data(), &inc, &beta, y.data(), &inc);
    benchmark::ClobberMemory();
  };
  paired_batches(state, "core", core, "wrapper", wrapper, [](bool) {});
  // Every thread reports its own figures; show their mean.
  for (auto& [name, counter] : state.counters) counter.flags = benchmark::Counter::kAvgThreads;
}

// The reference: OpenBLAS's own 64-bit library, in a namespace of its own
// so that none of its names meet the layer's.
struct OpenBlas {
  using gemm_fn = decltype(&dgemm_);
  using threads_fn = void (*)(int);
  void* handle = nullptr;
  gemm_fn gemm = nullptr;
  threads_fn set_threads = nullptr;
  OpenBlas() {
    handle = dlmopen(LM_ID_NEWLM, "libopenblas64.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    gemm = reinterpret_cast<gemm_fn>(dlsym(handle, "dgemm_"));
    set_threads = reinterpret_cast<threads_fn>(dlsym(handle, "openblas_set_num_threads"));
  }
};

OpenBlas& openblas() {
  static OpenBlas lib;
  return lib;
}

void dgemm_threads(benchmark::State& state) {
  OpenBlas& ref = openblas();
  if (!ref.gemm || !ref.set_threads) {
    state.SkipWithError("libopenblas64.so.0 not loadable");
    return;
  }
  const int32_t threads = static_cast<int32_t>(state.range(1));
  rvn_int n = state.range(0);
  const double alpha = 1.0, beta = 0.0;
  std::vector<double> a(n * n, 0.25), b(n * n, 0.5), c(n * n, 0.0);
  rvn_set_num_threads(&threads);
  ref.set_threads(threads);
  auto layer = [&] { dgemm_("N", "N", &n, &n, &n, &alpha, a.data(), &n, b.data(), &n, &beta, c.data(), &n); };
  auto reference = [&] { ref.gemm("N", "N", &n, &n, &n, &alpha, a.data(), &n, b.data(), &n, &beta, c.data(), &n); };
  // Each side's worker threads wait busily for a while after a call; let
  // them fall asleep before the other side runs, untimed.
  auto settle = [&] {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    state.ResumeTiming();
  };
  using clock = std::chrono::steady_clock;
  double ns_ref = 0, ns_layer = 0;
  bool ref_first = true;
  auto timed = [](auto& call) {
    const auto t0 = clock::now();
    call();
    return std::chrono::duration<double, std::nano>(clock::now() - t0).count();
  };
  for (auto _ : state) {
    if (ref_first) {
      ns_ref += timed(reference);
      settle();
      ns_layer += timed(layer);
    } else {
      ns_layer += timed(layer);
      settle();
      ns_ref += timed(reference);
    }
    settle();
    ref_first = !ref_first;
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["openblas_ms"] = ns_ref / calls / 1e6;
  state.counters["layer_ms"] = ns_layer / calls / 1e6;
  state.counters["ratio"] = ns_ref > 0 ? ns_layer / ns_ref : 0.0;
  state.counters["max_threads"] = rvn_get_max_threads();
}

}  // namespace

BENCHMARK(dgemv_callers)->Name("dgemv/callers")->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(dgemm_threads)
    ->Name("dgemm/threads")
    ->ArgNames({"n", "threads"})
    ->Args({2000, 1})
    ->Args({2000, 8})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
