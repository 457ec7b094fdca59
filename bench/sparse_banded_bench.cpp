// Cost of the layer on small band and packed Level 2 calls and on a sparse
// dot product: each routine through its Fortran-convention wrapper (verbose
// mode 0) against the core entry it forwards to, called directly. One
// benchmark times both: short runs of core calls and of wrapper calls take
// turns (each going first every other time), so that both see the same
// caches, clock and machine load. Counters: core_ns and wrapper_ns per
// call, added_ns (their difference) and ratio (wrapper over core).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "rvn/core/blas.h"
#include "rvn_service.h"

extern "C" {
void dgbmv_(const char* trans, const rvn_int* m, const rvn_int* n, const rvn_int* kl, const rvn_int* ku,
            const double* alpha, const double* a, const rvn_int* lda, const double* x, const rvn_int* incx,
            const double* beta, double* y, const rvn_int* incy);
void dspmv_(const char* uplo, const rvn_int* n, const double* alpha, const double* ap, const double* x,
            const rvn_int* incx, const double* beta, double* y, const rvn_int* incy);
double ddoti_(const rvn_int* nz, const double* x, const rvn_int* indx, const double* y);
}

namespace {

using ns = std::chrono::duration<double, std::nano>;

template <class Core, class Wrapper>
void core_vs_wrapper(benchmark::State& state, Core core, Wrapper wrapper) {
  constexpr int kRun = 128;
  auto run = [](auto& call) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRun; ++i) call();
    return ns(std::chrono::steady_clock::now() - t0);
  };
  ns in_core{}, in_wrapper{};
  int64_t calls = 0;
  for (auto _ : state) {
    if (calls / kRun % 2 == 0) {
      in_core += run(core);
      in_wrapper += run(wrapper);
    } else {
      in_wrapper += run(wrapper);
      in_core += run(core);
    }
    calls += kRun;
  }
  const double c = in_core.count() / static_cast<double>(calls), w = in_wrapper.count() / static_cast<double>(calls);
  state.counters["core_ns"] = c;
  state.counters["wrapper_ns"] = w;
  state.counters["added_ns"] = w - c;
  state.counters["ratio"] = c > 0 ? w / c : 0;
}

void untraced() {
  int32_t mode = 0;
  rvn_verbose(&mode);
}

// An n by n band of kl = ku = 1 and a packed triangle, with vectors.
struct Level2Data {
  explicit Level2Data(rvn_int size)
      : n(size), lda(kl + ku + 1), band(lda * size, 0.5), packed(size * (size + 1) / 2, 0.25), x(size, 1.5),
        y(size, 0.0) {
    untraced();
  }
  rvn_int n, kl = 1, ku = 1, lda, inc = 1;
  double alpha = 1.0, beta = 0.0;
  std::vector<double> band, packed, x, y;
};

struct SparseData {
  explicit SparseData(rvn_int size) : nz(size), x(size, 1.25), y(2 * size, -0.5) {
    for (rvn_int i = 0; i < size; ++i) indx.push_back(2 * i + 1);
    untraced();
  }
  rvn_int nz;
  std::vector<double> x, y;
  std::vector<rvn_int> indx;
};

void dgbmv(benchmark::State& state) {
  Level2Data d(state.range(0));
  core_vs_wrapper(
      state,
      [&] {
        rvn_blas_dgbmv("N", &d.n, &d.n, &d.kl, &d.ku, &d.alpha, d.band.data(), &d.lda, d.x.data(), &d.inc, &d.beta,
                       d.y.data(), &d.inc, 1);
        benchmark::ClobberMemory();
      },
      [&] {
        dgbmv_("N", &d.n, &d.n, &d.kl, &d.ku, &d.alpha, d.band.data(), &d.lda, d.x.data(), &d.inc, &d.beta,
               d.y.data(), &d.inc);
        benchmark::ClobberMemory();
      });
}

void dspmv(benchmark::State& state) {
  Level2Data d(state.range(0));
  core_vs_wrapper(
      state,
      [&] {
        rvn_blas_dspmv("U", &d.n, &d.alpha, d.packed.data(), d.x.data(), &d.inc, &d.beta, d.y.data(), &d.inc, 1);
        benchmark::ClobberMemory();
      },
      [&] {
        dspmv_("U", &d.n, &d.alpha, d.packed.data(), d.x.data(), &d.inc, &d.beta, d.y.data(), &d.inc);
        benchmark::ClobberMemory();
      });
}

void ddoti(benchmark::State& state) {
  SparseData d(state.range(0));
  core_vs_wrapper(
      state, [&] { benchmark::DoNotOptimize(rvn_blas_ddoti(&d.nz, d.x.data(), d.indx.data(), d.y.data())); },
      [&] { benchmark::DoNotOptimize(ddoti_(&d.nz, d.x.data(), d.indx.data(), d.y.data())); });
}

}  // namespace

BENCHMARK(dgbmv)->Name("dgbmv/core_vs_wrapper")->ArgName("n")->Arg(8);
BENCHMARK(dspmv)->Name("dspmv/core_vs_wrapper")->ArgName("n")->Arg(8);
BENCHMARK(ddoti)->Name("ddoti/core_vs_wrapper")->ArgName("nz")->Arg(8);

BENCHMARK_MAIN();
