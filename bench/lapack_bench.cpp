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
//   d{getrf,potrf,geqrf,sytrf}/reporting_vs_openblas
//                            the core's block factorisations, which report
//                            to a counting progress routine after every
//                            block, against OpenBLAS's routines from its
//                            shared library, n = 2000
//   d{getrf,potrf,geqrf,sytrf}/quiet_vs_openblas
//                            the same with no progress routine installed,
//                            where the core hands the matrix to the engine
//   d{getrf,potrf,geqrf,sytrf}/reporting_vs_quiet
//                            the core's with the routine installed against
//                            the core's with none, on the one engine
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

// A core factorisation against OpenBLAS's routine of the same name, both
// on the matrix dominant(n) restored before every call, with the counting
// routine installed (reporting: the core factors by blocks and reports)
// or with none (quiet: the core hands the matrix to the engine whole).
struct Factoring {
  explicit Factoring(rvn_int order)
      : n(order), a0(dominant(order)), a(a0.size()), tau(order), work(64 * order), ipiv(order) {}
  rvn_int n, lwork = 0, info = 0;
  std::vector<double> a0, a, tau, work;
  std::vector<rvn_int> ipiv;
};

template <class Fn, class Call>
void versus_openblas(benchmark::State& state, const char* name, bool reporting, Call call) {
  const auto openblas = reinterpret_cast<Fn>(openblas_routine(name));
  if (!openblas) return state.SkipWithError("OpenBLAS's shared library is not there");
  Factoring f(state.range(0));
  f.lwork = static_cast<rvn_int>(f.work.size());
  g_reports = 0;
  rvn_progress_user_fn previous = rvn_set_progress(reporting ? count_reports : nullptr);
  auto restored = [&f](auto&& factor) {
    return [&f, factor] {
      std::memcpy(f.a.data(), f.a0.data(), f.a0.size() * sizeof f.a[0]);
      factor(f);
    };
  };
  paired_timing(state, restored([&](Factoring& g) { call(openblas, g); }),
                restored([&](Factoring& g) { call(static_cast<Fn>(nullptr), g); }));
  rvn_set_progress(previous);
  if (f.info != 0 || (g_reports != 0) != reporting) state.SkipWithError("the factorisation failed or reported amiss");
}

// The core's factorisation with the counting routine installed against
// the same without one: the cost of the reports and their blocks, both on
// the one engine and its threads.
template <class Fn, class Call>
void reporting_vs_quiet(benchmark::State& state, Call call) {
  Factoring f(state.range(0));
  f.lwork = static_cast<rvn_int>(f.work.size());
  g_reports = 0;
  rvn_progress_user_fn previous = rvn_set_progress(nullptr);
  auto run = [&f, call](bool reporting) {
    return [&f, call, reporting] {
      rvn_set_progress(reporting ? count_reports : nullptr);
      std::memcpy(f.a.data(), f.a0.data(), f.a0.size() * sizeof f.a[0]);
      call(static_cast<Fn>(nullptr), f);
    };
  };
  paired_timing(state, run(false), run(true));
  rvn_set_progress(previous);
  if (f.info != 0 || g_reports == 0) state.SkipWithError("the factorisation failed or did not report");
}

// Each routine's call: OpenBLAS's where theirs is given, the core's
// otherwise.
using getrf_fn = void (*)(const rvn_int*, const rvn_int*, double*, const rvn_int*, rvn_int*, rvn_int*);
void dgetrf_call(getrf_fn theirs, Factoring& f) {
  (theirs ? theirs : rvn_lapack_dgetrf)(&f.n, &f.n, f.a.data(), &f.n, f.ipiv.data(), &f.info);
}
using potrf_fn = void (*)(const char*, const rvn_int*, double*, const rvn_int*, rvn_int*, int64_t);
void dpotrf_call(potrf_fn theirs, Factoring& f) {
  if (theirs) theirs("L", &f.n, f.a.data(), &f.n, &f.info, 1);
  else rvn_lapack_dpotrf("L", &f.n, f.a.data(), &f.n, &f.info, 1);
}
using geqrf_fn = void (*)(const rvn_int*, const rvn_int*, double*, const rvn_int*, double*, double*, const rvn_int*,
                          rvn_int*);
void dgeqrf_call(geqrf_fn theirs, Factoring& f) {
  (theirs ? theirs : rvn_lapack_dgeqrf)(&f.n, &f.n, f.a.data(), &f.n, f.tau.data(), f.work.data(), &f.lwork,
                                        &f.info);
}
using sytrf_fn = void (*)(const char*, const rvn_int*, double*, const rvn_int*, rvn_int*, double*, const rvn_int*,
                          rvn_int*, int64_t);
void dsytrf_call(sytrf_fn theirs, Factoring& f) {
  if (theirs) theirs("L", &f.n, f.a.data(), &f.n, f.ipiv.data(), f.work.data(), &f.lwork, &f.info, 1);
  else rvn_lapack_dsytrf("L", &f.n, f.a.data(), &f.n, f.ipiv.data(), f.work.data(), &f.lwork, &f.info, 1);
}

}  // namespace

// The core's factorisation p with a routine installed and without.
#define RVN_VERSUS_OPENBLAS(p)                                                                                    \
  void d##p##_reporting(benchmark::State& state) { versus_openblas<p##_fn>(state, "d" #p "_", true, d##p##_call); } \
  void d##p##_quiet(benchmark::State& state) { versus_openblas<p##_fn>(state, "d" #p "_", false, d##p##_call); }    \
  BENCHMARK(d##p##_reporting)->Name("d" #p "/reporting_vs_openblas")->Arg(2000)->UseRealTime();                   \
  void d##p##_against_quiet(benchmark::State& state) { reporting_vs_quiet<p##_fn>(state, d##p##_call); }         \
  BENCHMARK(d##p##_quiet)->Name("d" #p "/quiet_vs_openblas")->Arg(2000)->UseRealTime();                           \
  BENCHMARK(d##p##_against_quiet)->Name("d" #p "/reporting_vs_quiet")->Arg(2000)->UseRealTime();
RVN_VERSUS_OPENBLAS(getrf)
RVN_VERSUS_OPENBLAS(potrf)
RVN_VERSUS_OPENBLAS(geqrf)
RVN_VERSUS_OPENBLAS(sytrf)
BENCHMARK(zlauum_core_vs_openblas)->Name("zlauum/core_vs_openblas")->Arg(8)->Arg(64)->Arg(256)->Arg(1024)->UseRealTime();
BENCHMARK(sgetrf_wrapper_vs_core)->Name("sgetrf/wrapper_vs_core/n:4");
BENCHMARK(sscal_core_vs_openblas)->Name("sscal/core_vs_openblas")->Arg(16)->Arg(4096);

BENCHMARK_MAIN();
