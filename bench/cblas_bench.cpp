// The CBLAS routines that do work of their own.
//
//   sparse/<routine>/nz:N   cblas_ddoti, cblas_daxpyi and cblas_dgthr on N
//                           nonzeros scattered over a vector of 4N, against
//                           a plain loop doing the same and against a
//                           memcpy of the bytes the routine touches (values,
//                           positions and the gathered elements; the
//                           updated elements twice for daxpyi)
//   zgemv/<trans>/n:N       cblas_zgemv row-major against column-major on
//                           the same N by N problem, and against the
//                           column-major call that runs the same kernel
//                           (the other transpose letter); the row-major
//                           conjugate transpose adds a copy of x and two
//                           passes over y
//   zhemv/n:N               the same for cblas_zhemv, whose row-major form
//                           always does
//   level3/<routine>/n:N    cblas_dgemm, cblas_dtrsm and cblas_dgemm_batch
//                           (one group of one problem), row-major and
//                           column-major, against the Fortran-convention
//                           routine they call, on N by N matrices: the
//                           share of the C entry's checks and exchanges
//                           (dtrsm: each contender restores b first)
//
// Batches of the contenders alternate within one benchmark so that all see
// the same caches, clock and machine load; the counters give the time per
// call of each and the ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "rvn_blas.h"
#include "rvn_cblas.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Runs the contenders in alternating batches; returns ns per call of each.
std::vector<double> alternate(benchmark::State& state, std::vector<std::function<void()>> contenders, int batch) {
  std::vector<double> ns(contenders.size(), 0.0);
  int64_t calls = 0;
  size_t start = 0;
  for (auto _ : state) {
    for (size_t j = 0; j < contenders.size(); ++j) {
      const size_t c = (start + j) % contenders.size();
      const auto t0 = clock_type::now();
      for (int i = 0; i < batch; ++i) contenders[c]();
      ns[c] += std::chrono::duration<double, std::nano>(clock_type::now() - t0).count();
    }
    start = (start + 1) % contenders.size();
    calls += batch;
  }
  for (double& v : ns) v /= static_cast<double>(calls > 0 ? calls : 1);
  return ns;
}

struct Sparse {
  rvn_int nz;
  std::vector<double> x, y;
  std::vector<rvn_int> indx;
  explicit Sparse(rvn_int nz) : nz(nz), x(nz), y(4 * nz), indx(nz) {
    const rvn_int full = 4 * nz;
    for (rvn_int i = 0; i < nz; ++i) {
      x[i] = 1.0 / static_cast<double>(i + 1);
      indx[i] = (i * 7919) % full;
    }
    for (rvn_int i = 0; i < full; ++i) y[i] = 0.5 + 1e-7 * static_cast<double>(i);
  }
};

int batch_for(rvn_int work) { return work >= 100000 ? 1 : work >= 10000 ? 8 : 64; }

// The routine, the plain loop, and a memcpy of bytes, alternating.
void sparse_contest(benchmark::State& state, rvn_int nz, double bytes, std::function<void()> layer,
                    std::function<void()> loop) {
  std::vector<char> src(static_cast<size_t>(bytes), 1), dst(static_cast<size_t>(bytes));
  const auto ns = alternate(state,
                            {std::move(layer), std::move(loop),
                             [&] {
                               std::memcpy(dst.data(), src.data(), src.size());
                               benchmark::ClobberMemory();
                             }},
                            batch_for(nz));
  state.counters["layer_ns"] = ns[0];
  state.counters["loop_ns"] = ns[1];
  state.counters["memcpy_ns"] = ns[2];
  state.counters["ratio_to_loop"] = ns[1] > 0 ? ns[0] / ns[1] : 0;
  state.counters["ratio_to_memcpy"] = ns[2] > 0 ? ns[0] / ns[2] : 0;
  state.counters["layer_GBps"] = ns[0] > 0 ? bytes / ns[0] : 0;
}

// Values, positions and gathered elements: 24 bytes per nonzero.
void sparse_ddoti(benchmark::State& state) {
  Sparse s(state.range(0));
  double sink = 0;
  sparse_contest(
      state, s.nz, 24.0 * static_cast<double>(s.nz),
      [&] { sink += cblas_ddoti(s.nz, s.x.data(), s.indx.data(), s.y.data()); },
      [&] {
        double sum = 0;
        for (rvn_int i = 0; i < s.nz; ++i) sum += s.x[i] * s.y[s.indx[i]];
        sink += sum;
      });
  benchmark::DoNotOptimize(sink);
}

// The updated elements are read and written: 32 bytes per nonzero.
// Alternating signs keep y where it started.
void sparse_daxpyi(benchmark::State& state) {
  Sparse s(state.range(0));
  double a = 1e-9;
  sparse_contest(
      state, s.nz, 32.0 * static_cast<double>(s.nz),
      [&] {
        cblas_daxpyi(s.nz, a, s.x.data(), s.indx.data(), s.y.data());
        a = -a;
      },
      [&] {
        for (rvn_int i = 0; i < s.nz; ++i) s.y[s.indx[i]] += a * s.x[i];
        a = -a;
        benchmark::ClobberMemory();
      });
}

void sparse_dgthr(benchmark::State& state) {
  Sparse s(state.range(0));
  std::vector<double> out(s.nz);
  sparse_contest(
      state, s.nz, 24.0 * static_cast<double>(s.nz),
      [&] { cblas_dgthr(s.nz, s.y.data(), out.data(), s.indx.data()); },
      [&] {
        for (rvn_int i = 0; i < s.nz; ++i) out[i] = s.y[s.indx[i]];
        benchmark::ClobberMemory();
      });
}

// ------------------------------------------------ complex Level 2 layouts

struct Square {
  rvn_int n;
  std::vector<RVN_Complex16> a, x, y;
  RVN_Complex16 alpha{0.5, -0.25}, beta{0.75, 0.5};
  explicit Square(rvn_int n) : n(n), a(n * n), x(n), y(n) {
    for (rvn_int i = 0; i < n * n; ++i) a[i] = {1.0 / static_cast<double>(i % 97 + 1), 0.001 * static_cast<double>(i % 13)};
    for (rvn_int i = 0; i < n; ++i) x[i] = {1, -0.5}, y[i] = {0, 0};
  }
};

void report_layouts(benchmark::State& state, const std::vector<double>& ns) {
  state.counters["row_major_ns"] = ns[0];
  state.counters["column_major_ns"] = ns[1];
  state.counters["ratio"] = ns[1] > 0 ? ns[0] / ns[1] : 0;
  if (ns.size() > 2) {
    state.counters["same_kernel_ns"] = ns[2];
    state.counters["ratio_to_same_kernel"] = ns[2] > 0 ? ns[0] / ns[2] : 0;
  }
}

void zgemv_layouts(benchmark::State& state, CBLAS_TRANSPOSE trans) {
  Square s(state.range(0));
  const auto call = [&](CBLAS_LAYOUT l, CBLAS_TRANSPOSE t) {
    cblas_zgemv(l, t, s.n, s.n, &s.alpha, s.a.data(), s.n, s.x.data(), 1, &s.beta, s.y.data(), 1);
  };
  const CBLAS_TRANSPOSE kernel = trans == CblasNoTrans ? CblasTrans : CblasNoTrans;
  report_layouts(state, alternate(state,
                                  {[&] { call(CblasRowMajor, trans); }, [&] { call(CblasColMajor, trans); },
                                   [&] { call(CblasColMajor, kernel); }},
                                  batch_for(s.n * s.n / 8)));
}

void zhemv_layouts(benchmark::State& state) {
  Square s(state.range(0));
  const auto call = [&](CBLAS_LAYOUT l) {
    cblas_zhemv(l, CblasUpper, s.n, &s.alpha, s.a.data(), s.n, s.x.data(), 1, &s.beta, s.y.data(), 1);
  };
  report_layouts(state, alternate(state, {[&] { call(CblasRowMajor); }, [&] { call(CblasColMajor); }},
                                  batch_for(s.n * s.n / 8)));
}

// Small square real matrices for the Level 3 entries.
struct Small {
  rvn_int n;
  std::vector<double> a, b, c;
  explicit Small(rvn_int n) : n(n), a(n * n), b(n * n), c(n * n) {
    for (rvn_int i = 0; i < n * n; ++i) a[i] = 1.0 / static_cast<double>(i % 7 + 2), b[i] = 0.25, c[i] = 0;
    for (rvn_int i = 0; i < n; ++i) a[i * n + i] = 4.0;  // a well-conditioned triangle
  }
};

void report_entry(benchmark::State& state, const std::vector<double>& ns) {
  state.counters["row_major_ns"] = ns[0];
  state.counters["column_major_ns"] = ns[1];
  state.counters["fortran_ns"] = ns[2];
  state.counters["ratio_column_major"] = ns[2] > 0 ? ns[1] / ns[2] : 0;
  state.counters["ratio_row_major"] = ns[2] > 0 ? ns[0] / ns[2] : 0;
}

void dgemm_entry(benchmark::State& state) {
  Small s(state.range(0));
  const double alpha = 1, beta = 0;
  const rvn_int n = s.n;
  const auto call = [&](CBLAS_LAYOUT l) {
    cblas_dgemm(l, CblasNoTrans, CblasTrans, n, n, n, alpha, s.a.data(), n, s.b.data(), n, beta, s.c.data(), n);
  };
  report_entry(state, alternate(state,
                                {[&] { call(CblasRowMajor); }, [&] { call(CblasColMajor); },
                                 [&] {
                                   dgemm_("N", "T", &n, &n, &n, &alpha, s.a.data(), &n, s.b.data(), &n, &beta,
                                          s.c.data(), &n);
                                 }},
                                64));
}

void dtrsm_entry(benchmark::State& state) {
  Small s(state.range(0));
  const double alpha = 1;
  const rvn_int n = s.n;
  // the solve overwrites b: every contender restores it first, so that
  // no sequence of solves drifts into subnormal numbers
  const std::vector<double> b0 = s.b;
  const auto restore = [&] { std::memcpy(s.b.data(), b0.data(), b0.size() * sizeof(double)); };
  const auto call = [&](CBLAS_LAYOUT l) {
    restore();
    cblas_dtrsm(l, CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit, n, n, alpha, s.a.data(), n, s.b.data(), n);
  };
  report_entry(state, alternate(state,
                                {[&] { call(CblasRowMajor); }, [&] { call(CblasColMajor); },
                                 [&] {
                                   restore();
                                   dtrsm_("L", "U", "N", "N", &n, &n, &alpha, s.a.data(), &n, s.b.data(), &n);
                                 }},
                                64));
}

void dgemm_batch_entry(benchmark::State& state) {
  Small s(state.range(0));
  const double alpha = 1, beta = 0;
  const rvn_int n = s.n, one = 1;
  const CBLAS_TRANSPOSE ta = CblasNoTrans, tb = CblasTrans;
  const double* pa = s.a.data();
  const double* pb = s.b.data();
  double* pc = s.c.data();
  const auto call = [&](CBLAS_LAYOUT l) {
    cblas_dgemm_batch(l, &ta, &tb, &n, &n, &n, &alpha, &pa, &n, &pb, &n, &beta, &pc, &n, 1, &one);
  };
  report_entry(state, alternate(state,
                                {[&] { call(CblasRowMajor); }, [&] { call(CblasColMajor); },
                                 [&] {
                                   dgemm_batch_("N", "T", &n, &n, &n, &alpha, &pa, &n, &pb, &n, &beta, &pc, &n, &one,
                                                &one);
                                 }},
                                64));
}

}  // namespace

BENCHMARK(sparse_ddoti)->Name("sparse/cblas_ddoti")->ArgName("nz")->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(sparse_daxpyi)->Name("sparse/cblas_daxpyi")->ArgName("nz")->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(sparse_dgthr)->Name("sparse/cblas_dgthr")->ArgName("nz")->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK_CAPTURE(zgemv_layouts, conj_trans, CblasConjTrans)->Name("zgemv/conj_trans")->ArgName("n")->Arg(64)->Arg(512)->Arg(2048);
BENCHMARK_CAPTURE(zgemv_layouts, no_trans, CblasNoTrans)->Name("zgemv/no_trans")->ArgName("n")->Arg(64)->Arg(512)->Arg(2048);
BENCHMARK(zhemv_layouts)->Name("zhemv")->ArgName("n")->Arg(64)->Arg(512)->Arg(2048);
BENCHMARK(dgemm_entry)->Name("level3/cblas_dgemm")->ArgName("n")->Arg(4);
BENCHMARK(dtrsm_entry)->Name("level3/cblas_dtrsm")->ArgName("n")->Arg(4);
BENCHMARK(dgemm_batch_entry)->Name("level3/cblas_dgemm_batch")->ArgName("n")->Arg(4);

BENCHMARK_MAIN();
