// CSR matrix-vector product with about 10^6 nonzeros (a banded matrix of
// order 10^5, ten entries per row): rvn_dcsrmv through the layer against
// the stand-in's core entry called directly (kernel_ns, layer_ns,
// added_pct), and the core entry against a plain CSR loop here. Each
// reports the bytes a product must move as GB/s (matrix values, column
// indices, row pointers, x and y). RVN_BENCH_CBWR=<branch> runs every
// product under that reproducibility branch (RVN_CBWR_Set; 10: the fixed
// AVX2 branch, whose products round as the generic build's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench/paired_timing.hpp"
#include "bench/sparse_native_loops.hpp"
#include "rvn/core/sparse.h"
#include "rvn_service.h"
#include "rvn_spblas.h"

namespace {

const bool g_branch_set = [] {
  const char* branch = std::getenv("RVN_BENCH_CBWR");
  return branch && RVN_CBWR_Set(std::atoi(branch)) == 0;
}();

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

// Inspector-executor products and the triangular solve at 10^6 and 10^7
// nonzeros (ten per row), each against the plain loop a user would write
// over the same 0-based arrays: rvn_sparse_d_mv (kernel_ns: the plain
// CSR loop; layer_ns: the handle), the transposed product after a hint and
// optimize() against the same plain loop, and rvn_sparse_d_trsv of a lower
// triangle against a plain forward substitution. bytes_per_s is the rate
// of the handle's call, to set beside BM_ie_copy_same_bytes.
struct IeProblem {
  rvn_int n;
  std::vector<double> val, lval, x, y;
  std::vector<rvn_int> col, ptr, lcol, lptr;
  rvn_sparse_matrix_t a = nullptr, at = nullptr, low = nullptr;
  explicit IeProblem(rvn_int rows) : n(rows) {
    ptr.push_back(0);
    lptr.push_back(0);
    for (rvn_int i = 0; i < n; ++i) {
      for (rvn_int d = -5; d < 5; ++d) {
        col.push_back((i + d * 37 + n) % n);
        val.push_back(1.0 / static_cast<double>(1 + (i + d + 5) % 7));
      }
      std::sort(col.end() - 10, col.end());
      ptr.push_back(static_cast<rvn_int>(col.size()));
      for (rvn_int k = 9; k >= 1; --k)
        if (i - k * 37 >= 0) {
          lcol.push_back(i - k * 37);
          lval.push_back(0.01 * static_cast<double>(k));
        }
      lcol.push_back(i);
      lval.push_back(2.0);
      lptr.push_back(static_cast<rvn_int>(lcol.size()));
    }
    x.assign(static_cast<size_t>(n), 1.0);
    y.assign(static_cast<size_t>(n), 0.0);
    rvn_sparse_d_create_csr(&a, RVN_SPARSE_INDEX_BASE_ZERO, n, n, ptr.data(), ptr.data() + 1, col.data(), val.data());
    rvn_sparse_d_create_csr(&at, RVN_SPARSE_INDEX_BASE_ZERO, n, n, ptr.data(), ptr.data() + 1, col.data(),
                            val.data());
    rvn_sparse_set_mv_hint(at, RVN_SPARSE_OP_TRANSPOSE, kGeneral, 1000);
    rvn_sparse_optimize(at);
    rvn_sparse_d_create_csr(&low, RVN_SPARSE_INDEX_BASE_ZERO, n, n, lptr.data(), lptr.data() + 1, lcol.data(),
                            lval.data());
    rvn_sparse_set_sv_hint(low, RVN_SPARSE_OP_NON_TRANSPOSE, kLower, 1000);
    rvn_sparse_optimize(low);
  }
  ~IeProblem() {
    rvn_sparse_destroy(a);
    rvn_sparse_destroy(at);
    rvn_sparse_destroy(low);
  }
  double mv_bytes() const { return static_cast<double>(val.size()) * 16 + static_cast<double>(n) * 8 * 3; }
  double sv_bytes() const { return static_cast<double>(lval.size()) * 16 + static_cast<double>(n) * 8 * 3; }
  static constexpr rvn_matrix_descr kGeneral = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL,
                                                RVN_SPARSE_DIAG_NON_UNIT};
  static constexpr rvn_matrix_descr kLower = {RVN_SPARSE_MATRIX_TYPE_TRIANGULAR, RVN_SPARSE_FILL_MODE_LOWER,
                                              RVN_SPARSE_DIAG_NON_UNIT};
};

// The problem of nnz nonzeros (ten a row), made at its first use.
IeProblem& ie_problem(rvn_int nnz) {
  static std::map<rvn_int, std::unique_ptr<IeProblem>> made;
  auto& p = made[nnz];
  if (!p) p = std::make_unique<IeProblem>(nnz / 10);
  return *p;
}

void plain_csr(const IeProblem& p, const double* x, double* y) {
  const double* v = p.val.data();
  const rvn_int* c = p.col.data();
  const rvn_int* r = p.ptr.data();
  for (rvn_int i = 0; i < p.n; ++i) {
    double s = 0;
    for (rvn_int q = r[i]; q < r[i + 1]; ++q) s += v[q] * x[c[q]];
    y[i] = s;
  }
}
void plain_loop0(IeProblem& p) { plain_csr(p, p.x.data(), p.y.data()); }

void plain_forward(IeProblem& p) {
  const double* v = p.lval.data();
  const rvn_int* c = p.lcol.data();
  const rvn_int* r = p.lptr.data();
  const double* x = p.x.data();
  double* y = p.y.data();
  for (rvn_int i = 0; i < p.n; ++i) {
    double s = x[i];
    rvn_int q = r[i];
    for (; q < r[i + 1] - 1; ++q) s -= v[q] * y[c[q]];
    y[i] = s / v[q];
  }
}

void BM_ie_mv_vs_plain_loop(benchmark::State& state) {
  IeProblem& p = ie_problem(state.range(0));
  paired_timing(state, [&] { plain_loop0(p); },
                [&] { rvn_sparse_d_mv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, p.a, IeProblem::kGeneral, p.x.data(), 0.0,
                                      p.y.data()); });
  state.counters["bytes_per_s"] =
      benchmark::Counter(p.mv_bytes() * 1e9 / state.counters["layer_ns"], benchmark::Counter::kDefaults);
}
BENCHMARK(BM_ie_mv_vs_plain_loop)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

void BM_ie_transposed_mv_vs_plain_loop(benchmark::State& state) {
  IeProblem& p = ie_problem(state.range(0));
  paired_timing(state, [&] { plain_loop0(p); },
                [&] { rvn_sparse_d_mv(RVN_SPARSE_OP_TRANSPOSE, 1.0, p.at, IeProblem::kGeneral, p.x.data(), 0.0,
                                      p.y.data()); });
  state.counters["bytes_per_s"] =
      benchmark::Counter(p.mv_bytes() * 1e9 / state.counters["layer_ns"], benchmark::Counter::kDefaults);
}
BENCHMARK(BM_ie_transposed_mv_vs_plain_loop)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

// The transposed product with no hint: the rows of the stored matrix
// scattered, against the same plain loop.
void BM_ie_transposed_mv_unprepared_vs_plain_loop(benchmark::State& state) {
  IeProblem& p = ie_problem(state.range(0));
  paired_timing(state, [&] { plain_loop0(p); },
                [&] { rvn_sparse_d_mv(RVN_SPARSE_OP_TRANSPOSE, 1.0, p.a, IeProblem::kGeneral, p.x.data(), 0.0,
                                      p.y.data()); });
}
BENCHMARK(BM_ie_transposed_mv_unprepared_vs_plain_loop)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

void BM_ie_trsv_vs_plain_forward(benchmark::State& state) {
  IeProblem& p = ie_problem(state.range(0));
  paired_timing(state, [&] { plain_forward(p); },
                [&] { rvn_sparse_d_trsv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, p.low, IeProblem::kLower, p.x.data(),
                                        p.y.data()); });
  state.counters["bytes_per_s"] =
      benchmark::Counter(p.sv_bytes() * 1e9 / state.counters["layer_ns"], benchmark::Counter::kDefaults);
}
BENCHMARK(BM_ie_trsv_vs_plain_forward)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

// The same product and solve against the plain loops built for this
// processor (sparse_native_loops.cpp).
void BM_ie_mv_vs_native_loop(benchmark::State& state) {
  IeProblem& p = ie_problem(state.range(0));
  paired_timing(state, [&] { native_csr_mv(p.n, p.ptr.data(), p.col.data(), p.val.data(), p.x.data(), p.y.data()); },
                [&] { rvn_sparse_d_mv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, p.a, IeProblem::kGeneral, p.x.data(), 0.0,
                                      p.y.data()); });
}
BENCHMARK(BM_ie_mv_vs_native_loop)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

void BM_ie_trsv_vs_native_forward(benchmark::State& state) {
  IeProblem& p = ie_problem(state.range(0));
  paired_timing(state,
                [&] { native_forward(p.n, p.lptr.data(), p.lcol.data(), p.lval.data(), p.x.data(), p.y.data()); },
                [&] { rvn_sparse_d_trsv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, p.low, IeProblem::kLower, p.x.data(),
                                        p.y.data()); });
}
BENCHMARK(BM_ie_trsv_vs_native_forward)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

// rvn_sparse_d_mm with 8 right-hand sides against the plain loops a user
// would write over the same arrays: column-major, the CSR loop once per
// column; row-major, each row's entries against the 8 contiguous values
// of B's row.
constexpr rvn_int kColumns = 8;

struct ManyColumns {
  std::vector<double> b, c;
  explicit ManyColumns(rvn_int n) : b(static_cast<size_t>(n * kColumns)), c(b.size()) {
    for (size_t e = 0; e < b.size(); ++e) b[e] = 1.0 + static_cast<double>(e % 13) * 0.125;
  }
};

ManyColumns& many_columns(const IeProblem& p) {
  static std::map<rvn_int, std::unique_ptr<ManyColumns>> made;
  auto& m = made[p.n];
  if (!m) m = std::make_unique<ManyColumns>(p.n);
  return *m;
}

void plain_mm_columns(IeProblem& p, ManyColumns& m) {
  for (rvn_int k = 0; k < kColumns; ++k) plain_csr(p, m.b.data() + k * p.n, m.c.data() + k * p.n);
}

void plain_mm_rows(IeProblem& p, ManyColumns& m) {
  const double* v = p.val.data();
  const rvn_int* c = p.col.data();
  const rvn_int* r = p.ptr.data();
  const double* b = m.b.data();
  double* y = m.c.data();
  for (rvn_int i = 0; i < p.n; ++i) {
    double s[kColumns] = {};
    for (rvn_int q = r[i]; q < r[i + 1]; ++q)
      for (rvn_int k = 0; k < kColumns; ++k) s[k] += v[q] * b[c[q] * kColumns + k];
    for (rvn_int k = 0; k < kColumns; ++k) y[i * kColumns + k] = s[k];
  }
}

void BM_ie_mm8_columns_vs_plain_loop(benchmark::State& state) {
  IeProblem& p = ie_problem(state.range(0));
  ManyColumns& m = many_columns(p);
  paired_timing(state, [&] { plain_mm_columns(p, m); },
                [&] { rvn_sparse_d_mm(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, p.a, IeProblem::kGeneral,
                                      RVN_SPARSE_LAYOUT_COLUMN_MAJOR, m.b.data(), kColumns, p.n, 0.0, m.c.data(), p.n); });
}
BENCHMARK(BM_ie_mm8_columns_vs_plain_loop)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

void BM_ie_mm8_rows_vs_plain_loop(benchmark::State& state) {
  IeProblem& p = ie_problem(state.range(0));
  ManyColumns& m = many_columns(p);
  paired_timing(state, [&] { plain_mm_rows(p, m); },
                [&] { rvn_sparse_d_mm(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, p.a, IeProblem::kGeneral,
                                      RVN_SPARSE_LAYOUT_ROW_MAJOR, m.b.data(), kColumns, kColumns, 0.0, m.c.data(),
                                      kColumns); });
}
BENCHMARK(BM_ie_mm8_rows_vs_plain_loop)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

// The same products against the plain loops built for this processor
// (sparse_native_loops.cpp), from 10^4 to 10^7 nonzeros, each row's 8
// sums kept in registers: column-major (rows:0) and row-major (rows:1).
void BM_ie_mm8_vs_native_loop(benchmark::State& state) {
  IeProblem& p = ie_problem(state.range(0));
  ManyColumns& m = many_columns(p);
  const bool rows = state.range(1) != 0;
  const auto native = rows ? native_mm8_rows : native_mm8_columns;
  const rvn_int ld = rows ? kColumns : p.n;
  paired_timing(state, [&] { native(p.n, p.ptr.data(), p.col.data(), p.val.data(), m.b.data(), m.c.data()); },
                [&] { rvn_sparse_d_mm(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, p.a, IeProblem::kGeneral,
                                      rows ? RVN_SPARSE_LAYOUT_ROW_MAJOR : RVN_SPARSE_LAYOUT_COLUMN_MAJOR, m.b.data(),
                                      kColumns, ld, 0.0, m.c.data(), ld); });
}
BENCHMARK(BM_ie_mm8_vs_native_loop)
    ->ArgsProduct({{10000, 100000, 1000000, 10000000}, {0, 1}})
    ->ArgNames({"nnz", "rows"})
    ->Unit(benchmark::kMicrosecond);

// A plain copy of as many bytes as one product moves: read and write
// counted, as bytes_per_s counts a product's reads and its write.
void BM_ie_copy_same_bytes(benchmark::State& state) {
  IeProblem& p = ie_problem(state.range(0));
  std::vector<char> src(static_cast<size_t>(p.mv_bytes() / 2), 1), dst(src.size());
  for (auto _ : state) {
    std::copy(src.begin(), src.end(), dst.begin());
    benchmark::ClobberMemory();
  }
  state.counters["bytes_per_s"] =
      benchmark::Counter(static_cast<double>(src.size()) * 2, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ie_copy_same_bytes)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
