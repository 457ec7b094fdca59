// Summary statistics of 10^6 observations of 10 variables: vsldSSCompute
// (MEAN, MEAN|2C_MOM, MEAN|COV) against plain loops over the same array
// (vsl_stats_loops.cpp) in both storages, the variables of an observation
// together (columns) or each variable's observations together (rows).
// kernel_ns is the plain loop's time, layer_ns the library's; the ratio is
// 1 + added_pct / 100. Arguments: the storage (0 rows, 1 columns) and the
// estimates (0 MEAN, 1 MEAN|2C_MOM, 2 MEAN|COV).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/paired_timing.hpp"
#include "bench/vsl_stats_loops.hpp"
#include "rvn_vsl.h"

namespace {

constexpr rvn_int kVariables = 10, kObservations = 1000000;

// The same values in both storages.
struct Sample {
  std::vector<double> rows, cols;
  Sample() : rows(kVariables * kObservations), cols(kVariables * kObservations) {
    uint64_t s = 0x9e3779b97f4a7c15u;
    for (rvn_int j = 0; j < kObservations; ++j)
      for (rvn_int i = 0; i < kVariables; ++i) {
        s = s * 6364136223846793005u + 1442695040888963407u;
        const double v = static_cast<double>(s >> 11) * 0x1p-53 + static_cast<double>(i);
        rows[static_cast<size_t>(i * kObservations + j)] = v;
        cols[static_cast<size_t>(j * kVariables + i)] = v;
      }
  }
};
const Sample& sample() {
  static const Sample s;
  return s;
}

void BM_stats_vs_plain_loop(benchmark::State& state) {
  const bool rows = state.range(0) == 0;
  const int what = static_cast<int>(state.range(1));
  const double* x = rows ? sample().rows.data() : sample().cols.data();
  rvn_int p = kVariables, n = kObservations, storage = rows ? VSL_SS_MATRIX_STORAGE_ROWS : VSL_SS_MATRIX_STORAGE_COLS,
          full = VSL_SS_MATRIX_STORAGE_FULL;
  std::vector<double> mean(kVariables), var(kVariables), cov(kVariables * kVariables);
  std::vector<double> pmean(kVariables), pvar(kVariables), pcov(kVariables * kVariables);
  void* task = nullptr;
  vsldSSNewTask(&task, &p, &n, &storage, x, nullptr, nullptr);
  vsldSSEditMoments(task, mean.data(), nullptr, nullptr, nullptr, var.data(), nullptr, nullptr);
  vsldSSEditCovCor(task, mean.data(), cov.data(), &full, nullptr, nullptr);
  const uint64_t mask = what == 0 ? VSL_SS_MEAN : what == 1 ? VSL_SS_MEAN | VSL_SS_2C_MOM : VSL_SS_MEAN | VSL_SS_COV;
  paired_timing(
      state,
      [&] {
        plain_means(rows, p, n, x, pmean.data());
        if (what == 1) plain_variances(rows, p, n, x, pmean.data(), pvar.data());
        if (what == 2) plain_covariance(rows, p, n, x, pmean.data(), pcov.data());
        benchmark::DoNotOptimize(pmean.data());
      },
      [&] {
        if (vsldSSCompute(task, mask, VSL_SS_METHOD_FAST) != 0) state.SkipWithError("vsldSSCompute failed");
        benchmark::DoNotOptimize(mean.data());
      });
  vslSSDeleteTask(&task);
  state.SetLabel(std::string(rows ? "rows " : "columns ") + (what == 0 ? "MEAN" : what == 1 ? "MEAN|2C_MOM" : "MEAN|COV"));
}
BENCHMARK(BM_stats_vs_plain_loop)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// VSL_SS_QUANTS of nine orders (0.1 ... 0.9) of 10 variables by N
// observations against selection_quantiles, the same quantiles by
// std::nth_element (vsl_stats_loops.cpp, -O3 -march=native): the ratio
// stays flat in N when the library selects rather than sorts. Arguments:
// the storage (0 rows, 1 columns) and N.
void BM_quantiles_vs_selection_loop(benchmark::State& state) {
  const bool rows = state.range(0) == 0;
  rvn_int p = kVariables, n = state.range(1), storage = rows ? VSL_SS_MATRIX_STORAGE_ROWS : VSL_SS_MATRIX_STORAGE_COLS,
          nq = 9;
  std::vector<double> x(static_cast<size_t>(p * n));
  uint64_t s = 0x2545f4914f6cdd1du;
  for (double& v : x) {
    s = s * 6364136223846793005u + 1442695040888963407u;
    v = static_cast<double>(s >> 11) * 0x1p-53;
  }
  double order[9];
  for (int k = 0; k < 9; ++k) order[k] = 0.1 * (k + 1);
  std::vector<double> q(static_cast<size_t>(p * nq)), pq(q.size());
  void* task = nullptr;
  vsldSSNewTask(&task, &p, &n, &storage, x.data(), nullptr, nullptr);
  vsldSSEditQuantiles(task, &nq, order, q.data(), nullptr, nullptr);
  paired_timing(
      state,
      [&] {
        selection_quantiles(rows, p, n, x.data(), nq, order, pq.data());
        benchmark::DoNotOptimize(pq.data());
      },
      [&] {
        if (vsldSSCompute(task, VSL_SS_QUANTS, VSL_SS_METHOD_FAST) != 0) state.SkipWithError("vsldSSCompute failed");
        benchmark::DoNotOptimize(q.data());
      });
  if (q != pq) state.SkipWithError("the quantiles differ from the selection loop's");
  vslSSDeleteTask(&task);
  state.SetLabel(std::string(rows ? "rows" : "columns"));
}
BENCHMARK(BM_quantiles_vs_selection_loop)
    ->ArgsProduct({{0, 1}, {10000, 1000000, 3000000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
