// CSR matrix-vector product with about 10^6 nonzeros (a banded matrix of
// order 10^5, ten entries per row): rvn_dcsrmv through the layer against
// the stand-in's core entry called directly (kernel_ns, layer_ns,
// added_pct), and the core entry against a plain CSR loop here. Each
// reports the bytes a product must move as GB/s (matrix values, column
// indices, row pointers, x and y).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paired_timing.hpp"
#include "rvn/core/sparse.h"
#include "rvn_spblas.h"

namespace {

struct Problem {
  rvn_int n = 100000;
  std::vector<double> val, x, y;
  std::vector<rvn_int> col, ptr;
  Problem() {
    ptr.push_back(1);
    for (rvn_int i = 0; i < n; ++i) {
      for (rvn_int d = -5; d < 5; ++d) {
        const rvn_int j = (i + d * 37 + n) % n;
        col.push_back(j + 1);
        val.push_back(1.0 / static_cast<double>(1 + (i + d) % 7));
      }
      ptr.push_back(static_cast<rvn_int>(col.size()) + 1);
    }
    x.assign(static_cast<size_t>(n), 1.0);
    y.assign(static_cast<size_t>(n), 0.0);
  }
  double bytes() const {
    return static_cast<double>(val.size()) * (8 + 8) + static_cast<double>(ptr.size()) * 8 + 2.0 * 8 * n;
  }
};

const double kAlpha = 1.0, kBeta = 0.0;

void through_layer(Problem& p) {
  rvn_dcsrmv("N", &p.n, &p.n, &kAlpha, "GLNF", p.val.data(), p.col.data(), p.ptr.data(), p.ptr.data() + 1, p.x.data(),
             &kBeta, p.y.data());
}
void core_direct(Problem& p) {
  rvn_spblas_rvn_dcsrmv("N", &p.n, &p.n, &kAlpha, "GLNF", p.val.data(), p.col.data(), p.ptr.data(), p.ptr.data() + 1,
                        p.x.data(), &kBeta, p.y.data(), 1, 4);
}
void plain_loop(Problem& p) {
  const double* v = p.val.data();
  const rvn_int* c = p.col.data();
  const rvn_int* r = p.ptr.data();
  const double* x = p.x.data() - 1;
  double* y = p.y.data();
  for (rvn_int i = 0; i < p.n; ++i) {
    double s = 0;
    for (rvn_int q = r[i] - 1; q < r[i + 1] - 1; ++q) s += v[q] * x[c[q]];
    y[i] = s;
  }
}

void gb_per_s(benchmark::State& state, const Problem& p, const char* name) {
  state.counters[name] = benchmark::Counter(p.bytes() * 2, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_csrmv_layer_vs_core(benchmark::State& state) {
  static Problem p;
  paired_timing(state, [&] { core_direct(p); }, [&] { through_layer(p); });
  gb_per_s(state, p, "bytes_per_s");
}
BENCHMARK(BM_csrmv_layer_vs_core)->Unit(benchmark::kMicrosecond);

void BM_csrmv_core_vs_plain_loop(benchmark::State& state) {
  static Problem p;
  paired_timing(state, [&] { plain_loop(p); }, [&] { core_direct(p); });
  gb_per_s(state, p, "bytes_per_s");
}
BENCHMARK(BM_csrmv_core_vs_plain_loop)->Unit(benchmark::kMicrosecond);

// The memory bandwidth a plain copy of the same bytes reaches, for the
// fraction of bandwidth the product achieves.
void BM_copy_same_bytes(benchmark::State& state) {
  static Problem p;
  static std::vector<char> src(static_cast<size_t>(p.bytes()), 1), dst(static_cast<size_t>(p.bytes()));
  for (auto _ : state) {
    std::copy(src.begin(), src.end(), dst.begin());
    benchmark::ClobberMemory();
  }
  state.counters["bytes_per_s"] = benchmark::Counter(p.bytes() * 2, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_copy_same_bytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
