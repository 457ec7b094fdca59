// The C LAPACK interface against two baselines in the same run.
//
//   nancheck/ge_vs_read/n:N   LAPACKE_dge_nancheck on a NaN-free n x n
//                             column-major matrix against a plain read
//                             (sum) of the same bytes
//   gesv/row_vs_col/n:N       row-major LAPACKE_dgesv against the
//                             column-major call on the same system
//   gesv/peer_vs_row/n:N      the system's reference LAPACKE_dgesv
//                             (row-major) against this library's
//   geqrf/row_vs_col/n:N, geqrf/peer_vs_row/n:N   the same for dgeqrf
//   trans/ge_vs_copy/n:N      LAPACKE_dge_trans of an n x n column-major
//                             matrix against a plain copy of its bytes
//                             (a row-major call's copy back)
//   trans/in_vs_copy/n:N      the same of a row-major matrix (a row-major
//                             call's copy in)
//   trans/peer_vs_ge/n:N      the reference LAPACKE_dge_trans against
//                             this library's
//   trans/sge_vs_copy/n:N, trans/sin_vs_copy/n:N, trans/zge_vs_copy/n:N,
//   trans/zin_vs_copy/n:N     the two of LAPACKE_sge_trans (float) and
//                             LAPACKE_zge_trans (complex double)
//   gesv/row_vs_goal/n:N      row-major LAPACKE_dgesv against the
//                             column-major call followed by three memcpy
//                             of the matrix's bytes (the two copies'
//                             memcpy time x 1.5): ratio <= 1 meets it
//
// Every pair also reports ratio = measured / baseline (layer_ns /
// kernel_ns).
// This library's middle level calls rvn_lapack__dgesv_ and
// rvn_lapack__dgeqrf_ by their exported names; this program defines them
// over the reference LAPACK (loaded privately), the same LAPACK the peer
// computes on in its own namespace, so both sides run the same core code.
// n = 2000 (8000 for the conversions) is registered when RVN_BENCH_LARGE
// is set.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/paired_timing.hpp"
#include "lapacke.h"

namespace {

void* reference_lapack() {
  static void* h = dlmopen(LM_ID_NEWLM, "liblapack64.so.3", RTLD_NOW | RTLD_LOCAL);
  return h;
}
void* peer() {
  static void* h = dlmopen(LM_ID_NEWLM, "liblapacke64.so.3", RTLD_NOW | RTLD_LOCAL);
  return h;
}
using gesv_fn = void(const rvn_int*, const rvn_int*, double*, const rvn_int*, rvn_int*, double*, const rvn_int*, rvn_int*);
using geqrf_fn = void(const rvn_int*, const rvn_int*, double*, const rvn_int*, double*, double*, const rvn_int*, rvn_int*);

}  // namespace

extern "C" void rvn_lapack__dgesv_(const rvn_int* n, const rvn_int* nrhs, double* a, const rvn_int* lda, rvn_int* ipiv,
                                   double* b, const rvn_int* ldb, rvn_int* info) {
  static auto* f = reinterpret_cast<gesv_fn*>(dlsym(reference_lapack(), "dgesv_"));
  f(n, nrhs, a, lda, ipiv, b, ldb, info);
}
extern "C" void rvn_lapack__dgeqrf_(const rvn_int* m, const rvn_int* n, double* a, const rvn_int* lda, double* tau,
                                    double* work, const rvn_int* lwork, rvn_int* info) {
  static auto* f = reinterpret_cast<geqrf_fn*>(dlsym(reference_lapack(), "dgeqrf_"));
  f(m, n, a, lda, tau, work, lwork, info);
}

namespace {

std::vector<double> system_matrix(rvn_int n) {
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> a(n * n);
  for (auto& v : a) v = u(g);
  for (rvn_int i = 0; i < n; ++i) a[i * n + i] += n;
  return a;
}

// The second path's time over the first's, as a counter of its own.
void ratio(benchmark::State& state) {
  state.counters["ratio"] = state.counters["layer_ns"] / state.counters["kernel_ns"];
}

// The conversion of each precision's general matrices.
void ge_trans(int layout, rvn_int n, const float* a, float* c) { LAPACKE_sge_trans(layout, n, n, a, n, c, n); }
void ge_trans(int layout, rvn_int n, const double* a, double* c) { LAPACKE_dge_trans(layout, n, n, a, n, c, n); }
void ge_trans(int layout, rvn_int n, const RVN_Complex16* a, RVN_Complex16* c) {
  LAPACKE_zge_trans(layout, n, n, a, n, c, n);
}

template <int Layout, class T = double> void trans_vs_copy(benchmark::State& state) {
  const rvn_int n = state.range(0);
  const std::vector<double> values = system_matrix(n);
  std::vector<T> a(n * n), b(n * n), c(n * n);
  for (size_t k = 0; k < a.size(); ++k) std::memcpy(&a[k], &values[k], std::min(sizeof(T), sizeof(double)));
  paired_timing(
      state, [&] { std::memcpy(b.data(), a.data(), a.size() * sizeof(T)); },
      [&] { ge_trans(Layout, n, a.data(), c.data()); });
  ratio(state);
}

void trans_peer_vs_ge(benchmark::State& state) {
  const rvn_int n = state.range(0);
  auto* theirs = reinterpret_cast<decltype(&LAPACKE_dge_trans)>(dlsym(peer(), "LAPACKE_dge_trans"));
  if (!theirs) return state.SkipWithError("reference LAPACKE not installed");
  const std::vector<double> a = system_matrix(n);
  std::vector<double> b(n * n), c(n * n);
  paired_timing(
      state, [&] { LAPACKE_dge_trans(LAPACK_COL_MAJOR, n, n, a.data(), n, b.data(), n); },
      [&] { theirs(LAPACK_COL_MAJOR, n, n, a.data(), n, c.data(), n); });
  ratio(state);
}

void nancheck_vs_read(benchmark::State& state) {
  const rvn_int n = state.range(0);
  const std::vector<double> a = system_matrix(n);
  volatile double sink = 0;
  volatile rvn_int found = 0;
  paired_timing(
      state,
      [&] {
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        const rvn_int count = n * n;
        rvn_int k = 0;
        for (; k + 4 <= count; k += 4) s0 += a[k], s1 += a[k + 1], s2 += a[k + 2], s3 += a[k + 3];
        for (; k < count; ++k) s0 += a[k];
        sink = s0 + s1 + s2 + s3;
      },
      [&] { found = LAPACKE_dge_nancheck(LAPACK_COL_MAJOR, n, n, a.data(), n); });
  ratio(state);
  if (found) state.SkipWithError("a NaN where there is none");
}

// One factorisation or solve per call, on a fresh copy of the input.
template <class Call> auto solve_with(rvn_int n, Call call) {
  return [n, call, a0 = system_matrix(n), a = std::vector<double>(n * n), b = std::vector<double>(n),
          ipiv = std::vector<rvn_int>(n)]() mutable {
    std::memcpy(a.data(), a0.data(), a.size() * sizeof(double));
    for (rvn_int i = 0; i < n; ++i) b[i] = 1;
    call(a.data(), b.data(), ipiv.data());
  };
}

void gesv_row_vs_col(benchmark::State& state) {
  const rvn_int n = state.range(0);
  paired_timing(state,
                solve_with(n, [n](double* a, double* b, rvn_int* p) { LAPACKE_dgesv(LAPACK_COL_MAJOR, n, 1, a, n, p, b, n); }),
                solve_with(n, [n](double* a, double* b, rvn_int* p) { LAPACKE_dgesv(LAPACK_ROW_MAJOR, n, 1, a, n, p, b, 1); }));
  ratio(state);
}

void gesv_row_vs_goal(benchmark::State& state) {
  const rvn_int n = state.range(0);
  auto column = solve_with(n, [n](double* a, double* b, rvn_int* p) { LAPACKE_dgesv(LAPACK_COL_MAJOR, n, 1, a, n, p, b, n); });
  const std::vector<double> from = system_matrix(n);
  std::vector<double> to(from.size());
  paired_timing(
      state,
      [&] {
        column();
        for (int copy = 0; copy < 3; ++copy) std::memcpy(to.data(), from.data(), from.size() * sizeof(double));
      },
      solve_with(n, [n](double* a, double* b, rvn_int* p) { LAPACKE_dgesv(LAPACK_ROW_MAJOR, n, 1, a, n, p, b, 1); }));
  ratio(state);
}

void gesv_peer_vs_row(benchmark::State& state) {
  const rvn_int n = state.range(0);
  auto* theirs = reinterpret_cast<decltype(&LAPACKE_dgesv)>(dlsym(peer(), "LAPACKE_dgesv"));
  if (!theirs) return state.SkipWithError("reference LAPACKE not installed");
  paired_timing(state,
                solve_with(n, [n](double* a, double* b, rvn_int* p) { LAPACKE_dgesv(LAPACK_ROW_MAJOR, n, 1, a, n, p, b, 1); }),
                solve_with(n, [n, theirs](double* a, double* b, rvn_int* p) { theirs(LAPACK_ROW_MAJOR, n, 1, a, n, p, b, 1); }));
  ratio(state);
}

void geqrf_row_vs_col(benchmark::State& state) {
  const rvn_int n = state.range(0);
  paired_timing(state,
                solve_with(n, [n](double* a, double* b, rvn_int*) { LAPACKE_dgeqrf(LAPACK_COL_MAJOR, n, n, a, n, b); }),
                solve_with(n, [n](double* a, double* b, rvn_int*) { LAPACKE_dgeqrf(LAPACK_ROW_MAJOR, n, n, a, n, b); }));
  ratio(state);
}

void geqrf_peer_vs_row(benchmark::State& state) {
  const rvn_int n = state.range(0);
  auto* theirs = reinterpret_cast<decltype(&LAPACKE_dgeqrf)>(dlsym(peer(), "LAPACKE_dgeqrf"));
  if (!theirs) return state.SkipWithError("reference LAPACKE not installed");
  paired_timing(state,
                solve_with(n, [n](double* a, double* b, rvn_int*) { LAPACKE_dgeqrf(LAPACK_ROW_MAJOR, n, n, a, n, b); }),
                solve_with(n, [n, theirs](double* a, double* b, rvn_int*) { theirs(LAPACK_ROW_MAJOR, n, n, a, n, b); }));
  ratio(state);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(500);
  if (std::getenv("RVN_BENCH_LARGE")) b->Arg(2000);
  b->Unit(benchmark::kMillisecond);
}

void conversion_sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(500)->Arg(2000);
  if (std::getenv("RVN_BENCH_LARGE")) b->Arg(8000);
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(nancheck_vs_read)->Name("nancheck/ge_vs_read")->ArgName("n")->Arg(100)->Arg(500)->Arg(2000);
BENCHMARK(trans_vs_copy<LAPACK_COL_MAJOR>)->Name("trans/ge_vs_copy")->ArgName("n")->Apply(conversion_sizes);
BENCHMARK(trans_vs_copy<LAPACK_ROW_MAJOR>)->Name("trans/in_vs_copy")->ArgName("n")->Apply(conversion_sizes);
BENCHMARK(trans_vs_copy<LAPACK_COL_MAJOR, float>)->Name("trans/sge_vs_copy")->ArgName("n")->Apply(conversion_sizes);
BENCHMARK(trans_vs_copy<LAPACK_ROW_MAJOR, float>)->Name("trans/sin_vs_copy")->ArgName("n")->Apply(conversion_sizes);
BENCHMARK(trans_vs_copy<LAPACK_COL_MAJOR, RVN_Complex16>)->Name("trans/zge_vs_copy")->ArgName("n")->Apply(conversion_sizes);
BENCHMARK(trans_vs_copy<LAPACK_ROW_MAJOR, RVN_Complex16>)->Name("trans/zin_vs_copy")->ArgName("n")->Apply(conversion_sizes);
BENCHMARK(trans_peer_vs_ge)->Name("trans/peer_vs_ge")->ArgName("n")->Arg(100)->Arg(500)->Arg(2000);
BENCHMARK(gesv_row_vs_col)->Name("gesv/row_vs_col")->ArgName("n")->Apply(sizes);
BENCHMARK(gesv_row_vs_goal)->Name("gesv/row_vs_goal")->ArgName("n")->Apply(sizes);
BENCHMARK(gesv_peer_vs_row)->Name("gesv/peer_vs_row")->ArgName("n")->Apply(sizes);
BENCHMARK(geqrf_row_vs_col)->Name("geqrf/row_vs_col")->ArgName("n")->Apply(sizes);
BENCHMARK(geqrf_peer_vs_row)->Name("geqrf/peer_vs_row")->ArgName("n")->Apply(sizes);

BENCHMARK_MAIN();
