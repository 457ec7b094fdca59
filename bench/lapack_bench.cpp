// Cost of the LAPACK wrapper frame on a tiny call.
//
//   sgetrf/wrapper_vs_core   sgetrf_ with the verbose mode 0 (xerbla and
//                            progress hooks, the checker, one mode load)
//                            against the core entry rvn_lapack_sgetrf
//                            called directly, n = 4
//
// Batches of the two calls alternate within one benchmark so that both see
// the same caches, clock and machine load; the counters give the time per
// call of each, the time the wrapper adds and the ratio. Every call first
// restores the matrix it factors, on both sides alike.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/paired_timing.hpp"
#include "rvn/core/lapack.h"
#include "rvn_service.h"

// The trailing-underscore name variant, as Fortran programs call it.
extern "C" void sgetrf_(const rvn_int* m, const rvn_int* n, float* a, const rvn_int* lda, rvn_int* ipiv, rvn_int* info);

namespace {

struct Lu4 {
  static constexpr rvn_int n = 4;
  float a0[16] = {4, 1, 2, 0.5f, 1, 5, 1, 1, 2, 1, 6, 2, 0.5f, 1, 2, 7};
  float a[16];
  rvn_int ipiv[4], info = 0;
};

void sgetrf_wrapper_vs_core(benchmark::State& state) {
  int32_t zero = 0;
  rvn_verbose(&zero);
  Lu4 d;
  auto core = [&] {
    std::memcpy(d.a, d.a0, sizeof d.a);
    rvn_lapack_sgetrf(&d.n, &d.n, d.a, &d.n, d.ipiv, &d.info);
    benchmark::ClobberMemory();
  };
  auto wrapper = [&] {
    std::memcpy(d.a, d.a0, sizeof d.a);
    sgetrf_(&d.n, &d.n, d.a, &d.n, d.ipiv, &d.info);
    benchmark::ClobberMemory();
  };
  paired_batches(state, "core", core, "wrapper", wrapper, [](bool) {});
  if (d.info != 0) state.SkipWithError("the factorisation failed");
}

}  // namespace

BENCHMARK(sgetrf_wrapper_vs_core)->Name("sgetrf/wrapper_vs_core/n:4");

BENCHMARK_MAIN();
