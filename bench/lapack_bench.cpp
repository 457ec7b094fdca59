// Cost of the LAPACK wrapper frame on a tiny call.
//
//   sgetrf/wrapper_vs_core   sgetrf_ with the verbose mode 0 (xerbla and
//                            progress hooks, the checker, one mode load)
//                            against the core entry rvn_lapack_sgetrf
//                            called directly, n = 4
//
//   sscal/core_vs_openblas   the core's sscal (which computes a zero factor
//                            as products itself) against OpenBLAS's own
//                            scaling linked into this program, a nonzero
//                            factor, n = 16 and 4096
//
//   zlauum/core_vs_openblas  the core's ?lauum (own diagonal blocks, which
//                            stay inside the array, with the level-3 BLAS
//                            beside them) against OpenBLAS's zlauum_ from
//                            its shared library, loaded here; upper
//                            triangle, n = 8, 64, 256 and 1024
//
//   dgetrf/reporting_vs_openblas, dpotrf/reporting_vs_openblas
//                            the core's block factorisations, which report
//                            to a counting progress routine after every
//                            block, against OpenBLAS's dgetrf_ and dpotrf_
//                            from its shared library, n = 2000
//
// Batches of the two calls alternate within one benchmark so that both see
// the same caches, clock and machine load; the counters give the time per
// call of each, the time the wrapper adds and the ratio. Every call first
// restores the matrix it factors, on both sides alike.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "bench/paired_timing.hpp"
#include "rvn/core/blas.h"
#include "rvn/core/lapack.h"
#include "rvn_service.h"

// The trailing-underscore name variant, as Fortran programs call it.
extern "C" void sgetrf_(const rvn_int* m, const rvn_int* n, float* a, const rvn_int* lda, rvn_int* ipiv, rvn_int* info);

// OpenBLAS's scaling, from the archive this program links.
extern "C" void cblas_sscal(rvn_int n, float alpha, float* x, rvn_int incx);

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

void sscal_core_vs_openblas(benchmark::State& state) {
  const rvn_int n = state.range(0), one = 1;
  std::vector<float> x(static_cast<size_t>(n), 1.0f);
  // Alternate factors keep the values in range over many calls.
  const float up = 1.0009765625f, down = 1.0f / up;
  bool grow = true;
  auto openblas = [&] {
    cblas_sscal(n, grow ? up : down, x.data(), 1);
    benchmark::ClobberMemory();
  };
  auto core = [&] {
    const float alpha = grow ? up : down;
    rvn_blas_sscal(&n, &alpha, x.data(), &one);
    benchmark::ClobberMemory();
    grow = !grow;
  };
  paired_batches(state, "openblas", openblas, "core", core, [](bool) {});
}

// OpenBLAS's zlauum_ from its 64-bit shared library, bound to its own
// definitions (not this program's).
using lauum_fn = void (*)(const char*, const rvn_int*, RVN_Complex16*, const rvn_int*, rvn_int*, int64_t);
void* openblas_routine(const char* name) {
  static void* h = dlopen("/usr/lib/x86_64-linux-gnu/openblas64-pthread/libopenblas64.so.0",
                          RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  return h ? dlsym(h, name) : nullptr;
}
lauum_fn openblas_zlauum() { return reinterpret_cast<lauum_fn>(openblas_routine("zlauum_")); }

void zlauum_core_vs_openblas(benchmark::State& state) {
  const lauum_fn openblas = openblas_zlauum();
  if (!openblas) return state.SkipWithError("OpenBLAS's shared library is not there");
  const rvn_int n = state.range(0);
  // Padding past the matrix for OpenBLAS's routine, which reads beyond
  // the last element (and faults where that is the end of a mapping).
  std::vector<RVN_Complex16> a0(static_cast<size_t>(n * n)), a(a0.size() + 64);
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i) a0[i + j * n] = RVN_Complex16{i == j ? 2.0 : 1.0 / n, 0.5 / n};
  rvn_int info = 0;
  auto theirs = [&] {
    std::memcpy(a.data(), a0.data(), a0.size() * sizeof a[0]);
    openblas("U", &n, a.data(), &n, &info, 1);
  };
  auto ours = [&] {
    std::memcpy(a.data(), a0.data(), a0.size() * sizeof a[0]);
    rvn_lapack_zlauum("U", &n, a.data(), &n, &info, 1);
  };
  paired_timing(state, theirs, ours);
  if (info != 0) state.SkipWithError("zlauum failed");
}

// The progress routine the reporting factorisations call: it counts.
int64_t g_reports = 0;
int count_reports(const rvn_int*, const rvn_int*, const char*, int32_t) {
  ++g_reports;
  return 0;
}

// A matrix both factorisations can take: diagonally dominant, symmetric.
std::vector<double> dominant(rvn_int n) {
  std::vector<double> a(static_cast<size_t>(n * n));
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i) a[i + j * n] = i == j ? n : 1.0 / (1 + i + j);
  return a;
}

void dgetrf_reporting_vs_openblas(benchmark::State& state) {
  using getrf_fn = void (*)(const rvn_int*, const rvn_int*, double*, const rvn_int*, rvn_int*, rvn_int*);
  const auto openblas = reinterpret_cast<getrf_fn>(openblas_routine("dgetrf_"));
  if (!openblas) return state.SkipWithError("OpenBLAS's shared library is not there");
  const rvn_int n = state.range(0);
  const std::vector<double> a0 = dominant(n);
  std::vector<double> a(a0.size());
  std::vector<rvn_int> ipiv(static_cast<size_t>(n));
  rvn_int info = 0;
  rvn_progress_user_fn previous = rvn_set_progress(count_reports);
  auto theirs = [&] {
    std::memcpy(a.data(), a0.data(), a0.size() * sizeof a[0]);
    openblas(&n, &n, a.data(), &n, ipiv.data(), &info);
  };
  auto ours = [&] {
    std::memcpy(a.data(), a0.data(), a0.size() * sizeof a[0]);
    rvn_lapack_dgetrf(&n, &n, a.data(), &n, ipiv.data(), &info);
  };
  paired_timing(state, theirs, ours);
  rvn_set_progress(previous);
  if (info != 0 || g_reports == 0) state.SkipWithError("dgetrf failed or did not report");
}

void dpotrf_reporting_vs_openblas(benchmark::State& state) {
  using potrf_fn = void (*)(const char*, const rvn_int*, double*, const rvn_int*, rvn_int*, int64_t);
  const auto openblas = reinterpret_cast<potrf_fn>(openblas_routine("dpotrf_"));
  if (!openblas) return state.SkipWithError("OpenBLAS's shared library is not there");
  const rvn_int n = state.range(0);
  const std::vector<double> a0 = dominant(n);
  std::vector<double> a(a0.size());
  rvn_int info = 0;
  rvn_progress_user_fn previous = rvn_set_progress(count_reports);
  auto theirs = [&] {
    std::memcpy(a.data(), a0.data(), a0.size() * sizeof a[0]);
    openblas("L", &n, a.data(), &n, &info, 1);
  };
  auto ours = [&] {
    std::memcpy(a.data(), a0.data(), a0.size() * sizeof a[0]);
    rvn_lapack_dpotrf("L", &n, a.data(), &n, &info, 1);
  };
  paired_timing(state, theirs, ours);
  rvn_set_progress(previous);
  if (info != 0 || g_reports == 0) state.SkipWithError("dpotrf failed or did not report");
}

}  // namespace

BENCHMARK(dgetrf_reporting_vs_openblas)->Name("dgetrf/reporting_vs_openblas")->Arg(2000)->UseRealTime();
BENCHMARK(dpotrf_reporting_vs_openblas)->Name("dpotrf/reporting_vs_openblas")->Arg(2000)->UseRealTime();
BENCHMARK(zlauum_core_vs_openblas)->Name("zlauum/core_vs_openblas")->Arg(8)->Arg(64)->Arg(256)->Arg(1024)->UseRealTime();
BENCHMARK(sgetrf_wrapper_vs_core)->Name("sgetrf/wrapper_vs_core/n:4");
BENCHMARK(sscal_core_vs_openblas)->Name("sscal/core_vs_openblas")->Arg(16)->Arg(4096);

BENCHMARK_MAIN();
