// Factor and solve of the 2-D Laplacian (5-point, m by m grid): the
// direct solver's exported entry (analysis, factorisation and solve in one
// call, then release) against its core entry called directly, which is
// what the layer adds; and the core entry against KLU called directly as
// the core uses it (the CSR read as the transpose's columns, analysis,
// factorisation, transposed solve), which is what the stand-in's own
// bookkeeping adds. n = 10^4 always; n = 10^6 with RVN_BENCH_LARGE set.
#include <benchmark/benchmark.h>
#include <suitesparse/klu.h>

#include <cstdlib>
#include <vector>

#include "bench/paired_timing.hpp"
#include "rvn/core/solvers.h"
#include "rvn_solvers.h"

namespace {

struct Laplacian {
  int64_t n;
  std::vector<int64_t> ia, ja;  // one-based, for the solver
  std::vector<int64_t> p, i;    // zero-based, for KLU
  std::vector<double> a, b;
  explicit Laplacian(int64_t m) : n(m * m) {
    ia.push_back(1);
    for (int64_t r = 0; r < n; ++r) {
      const int64_t gi = r / m, gj = r % m;
      auto put = [&](bool ok, int64_t c, double v) {
        if (!ok) return;
        ja.push_back(c + 1);
        a.push_back(v);
      };
      put(gi > 0, r - m, -1);
      put(gj > 0, r - 1, -1);
      put(true, r, 4);
      put(gj + 1 < m, r + 1, -1);
      put(gi + 1 < m, r + m, -1);
      ia.push_back(static_cast<int64_t>(ja.size()) + 1);
    }
    for (int64_t v : ia) p.push_back(v - 1);
    for (int64_t v : ja) i.push_back(v - 1);
    b.assign(n, 1.0);
  }
};

using Entry = void (*)(void**, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*,
                       const void*, const rvn_int*, const rvn_int*, rvn_int*, const rvn_int*, rvn_int*,
                       const rvn_int*, void*, void*, rvn_int*);

void solve_with(Entry entry, Laplacian& L, std::vector<double>& x) {
  void* pt[64] = {};
  int64_t iparm[64], mtype = 11, one = 1, zero = 0, error = 0, phase = 13;
  pardisoinit(pt, &mtype, iparm);
  entry(pt, &one, &one, &mtype, &phase, &L.n, L.a.data(), L.ia.data(), L.ja.data(), &zero, &one, iparm, &zero,
        L.b.data(), x.data(), &error);
  phase = -1;
  entry(pt, &one, &one, &mtype, &phase, &L.n, L.a.data(), L.ia.data(), L.ja.data(), &zero, &one, iparm, &zero,
        L.b.data(), x.data(), &error);
  if (error != 0) std::abort();
}

void with_klu(Laplacian& L, std::vector<double>& x) {
  klu_l_common common;
  klu_l_defaults(&common);
  auto* P = reinterpret_cast<SuiteSparse_long*>(L.p.data());
  auto* I = reinterpret_cast<SuiteSparse_long*>(L.i.data());
  klu_l_symbolic* s = klu_l_analyze(L.n, P, I, &common);
  klu_l_numeric* f = klu_l_factor(P, I, L.a.data(), s, &common);
  x = L.b;
  klu_l_tsolve(s, f, L.n, 1, x.data(), &common);
  klu_l_free_numeric(&f, &common);
  klu_l_free_symbolic(&s, &common);
}

// kernel_ns: the core entry; layer_ns: the exported name.
void BM_layer_vs_core(benchmark::State& state) {
  Laplacian L(state.range(0));
  std::vector<double> x1(L.n), x2(L.n);
  paired_timing(state, [&] { solve_with(&rvn_pds_pardiso, L, x1); }, [&] { solve_with(&pardiso, L, x2); });
}
// kernel_ns: KLU directly; layer_ns: the core entry.
void BM_core_vs_klu(benchmark::State& state) {
  Laplacian L(state.range(0));
  std::vector<double> x1(L.n), x2(L.n);
  paired_timing(state, [&] { with_klu(L, x1); }, [&] { solve_with(&rvn_pds_pardiso, L, x2); });
}
BENCHMARK(BM_layer_vs_core)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_core_vs_klu)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Large {
  Large() {
    if (!std::getenv("RVN_BENCH_LARGE")) return;
    benchmark::RegisterBenchmark("BM_layer_vs_core_large", BM_layer_vs_core)
        ->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark("BM_core_vs_klu_large", BM_core_vs_klu)
        ->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
  }
} large;

}  // namespace

BENCHMARK_MAIN();
