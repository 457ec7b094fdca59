// Cost of the traced wrappers per call.
//
// Each benchmark measures two ways of making the same call side by side in
// the same run: batches of the one alternate with batches of the other, so
// that both see the same caches, clock and machine load. The counters give
// the time per call of each, the time the second adds and the ratio:
//
//   <routine>/wrapper_vs_core   ddot_ / dgemv_ with the verbose mode 0
//                               against the core entry rvn_blas_ddot /
//                               rvn_blas_dgemv called directly
//   <routine>/traced_vs_plain   the wrapper with the verbose mode 1 (trace
//                               line printed to /dev/null) against the
//                               wrapper with the mode 0
//   <routine>/table_vs_floor    dgemv_ / dgbmv_ / dtrsv_ against the least code that
//                               makes the calls a checked wrapper must make
//                               (the hook, the checker through its exported
//                               name, which compares the letter, the mode
//                               reading, the core), written out by hand
//   <routine>/wrapper_vs_engine dgemv_ / dgbmv_ / dtrsv_ against the
//                               engine's routine of the same name called
//                               directly: Debian's OpenBLAS64
//                               (libopenblas64.so.0, loaded into a
//                               namespace of its own), the independent floor
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/paired_timing.hpp"
#include "rvn/core/blas.h"
#include "rvn/core/service.h"
#include "rvn_service.h"

extern "C" {
double ddot_(const rvn_int* n, const double* x, const rvn_int* incx, const double* y, const rvn_int* incy);
void dgemv_(const char* trans, const rvn_int* m, const rvn_int* n, const double* alpha, const double* a,
            const rvn_int* lda, const double* x, const rvn_int* incx, const double* beta, double* y,
            const rvn_int* incy);
void dgbmv_(const char* trans, const rvn_int* m, const rvn_int* n, const rvn_int* kl, const rvn_int* ku,
            const double* alpha, const double* a, const rvn_int* lda, const double* x, const rvn_int* incx,
            const double* beta, double* y, const rvn_int* incy);
int32_t rvn_blas_errchk_dgemv(const char* trans, const rvn_int* m, const rvn_int* n, const double* alpha,
                              const double* a, const rvn_int* lda, const double* x, const rvn_int* incx,
                              const double* beta, double* y, const rvn_int* incy, int64_t trans_len);
void dtrsv_(const char* uplo, const char* trans, const char* diag, const rvn_int* n, const double* a,
            const rvn_int* lda, double* x, const rvn_int* incx);
int32_t rvn_blas_errchk_dtrsv(const char* uplo, const char* trans, const char* diag, const rvn_int* n,
                              const double* a, const rvn_int* lda, double* x, const rvn_int* incx, int64_t uplo_len,
                              int64_t trans_len, int64_t diag_len);
int32_t rvn_blas_errchk_dgbmv(const char* trans, const rvn_int* m, const rvn_int* n, const rvn_int* kl,
                              const rvn_int* ku, const double* alpha, const double* a, const rvn_int* lda,
                              const double* x, const rvn_int* incx, const double* beta, double* y,
                              const rvn_int* incy, int64_t trans_len);
}

namespace {

void set_mode(int32_t mode) { rvn_verbose(&mode); }

// Standard output goes to /dev/null while it lives, so that trace lines
// cost their formatting and their write but print nothing.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDOUT_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
    }
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_ = -1;
};

struct Side {
  const char* name;
  int32_t mode;  // verbose mode in force for this side's batches
};

// Runs batches of `first` and `second` in alternating order, each under
// its side's verbose mode, and reports their time per call, the
// difference (second - first) and the ratio.
template <class First, class Second>
void compare(benchmark::State& state, Side a, First first, Side b, Second second) {
  paired_batches(state, a.name, first, b.name, second, [&](bool second_side) {
    if (a.mode != b.mode) set_mode(second_side ? b.mode : a.mode);
  });
  set_mode(0);
}

struct DotData {
  explicit DotData(rvn_int size) : n(size), x(size, 1.25), y(size, -0.5) {}
  rvn_int n, inc = 1;
  std::vector<double> x, y;
};

struct GemvData {
  explicit GemvData(rvn_int size) : n(size), a(size * size, 0.5), x(size, 1.5), y(size, 0.0) {}
  rvn_int n, inc = 1;
  double alpha = 1.0, beta = 0.0;
  std::vector<double> a, x, y;
};

void ddot_wrapper_vs_core(benchmark::State& state) {
  DotData d(state.range(0));
  auto core = [&] { benchmark::DoNotOptimize(rvn_blas_ddot(&d.n, d.x.data(), &d.inc, d.y.data(), &d.inc)); };
  auto wrapper = [&] { benchmark::DoNotOptimize(ddot_(&d.n, d.x.data(), &d.inc, d.y.data(), &d.inc)); };
  compare(state, {"core", 0}, core, {"wrapper", 0}, wrapper);
}

void dgemv_wrapper_vs_core(benchmark::State& state) {
  GemvData g(state.range(0));
  auto core = [&] {
    rvn_blas_dgemv("N", &g.n, &g.n, &g.alpha, g.a.data(), &g.n, g.x.data(), &g.inc, &g.beta, g.y.data(), &g.inc, 1);
    benchmark::ClobberMemory();
  };
  auto wrapper = [&] {
    dgemv_("N", &g.n, &g.n, &g.alpha, g.a.data(), &g.n, g.x.data(), &g.inc, &g.beta, g.y.data(), &g.inc);
    benchmark::ClobberMemory();
  };
  compare(state, {"core", 0}, core, {"wrapper", 0}, wrapper);
}

void ddot_traced_vs_plain(benchmark::State& state) {
  DotData d(state.range(0));
  auto call = [&] { benchmark::DoNotOptimize(ddot_(&d.n, d.x.data(), &d.inc, d.y.data(), &d.inc)); };
  QuietStdout quiet;
  compare(state, {"plain", 0}, call, {"traced", 1}, call);
}

void dgemv_traced_vs_plain(benchmark::State& state) {
  GemvData g(state.range(0));
  auto call = [&] {
    dgemv_("N", &g.n, &g.n, &g.alpha, g.a.data(), &g.n, g.x.data(), &g.inc, &g.beta, g.y.data(), &g.inc);
    benchmark::ClobberMemory();
  };
  QuietStdout quiet;
  compare(state, {"plain", 0}, call, {"traced", 1}, call);
}

// The floor: the calls of a checked wrapper and nothing else. The mode
// address is resolved once, up front.
const int32_t* floor_mode() {
  static const int32_t* mode = rvn_serv_iface_verbose_mode();
  return mode;
}

[[gnu::noinline]] void floor_dgemv(const char* trans, const rvn_int* m, const rvn_int* n, const double* alpha,
                                   const double* a, const rvn_int* lda, const double* x, const rvn_int* incx,
                                   const double* beta, double* y, const rvn_int* incy) {
  rvn_serv_set_xerbla_interface(cdecl_xerbla);
  const int32_t mode = *floor_mode();
  if (rvn_blas_errchk_dgemv(trans, m, n, alpha, a, lda, x, incx, beta, y, incy, 1) == 0 && mode == 0)
    rvn_blas_dgemv(trans, m, n, alpha, a, lda, x, incx, beta, y, incy, 1);
}

[[gnu::noinline]] void floor_dgbmv(const char* trans, const rvn_int* m, const rvn_int* n, const rvn_int* kl,
                                   const rvn_int* ku, const double* alpha, const double* a, const rvn_int* lda,
                                   const double* x, const rvn_int* incx, const double* beta, double* y,
                                   const rvn_int* incy) {
  rvn_serv_set_xerbla_interface(cdecl_xerbla);
  const int32_t mode = *floor_mode();
  if (rvn_blas_errchk_dgbmv(trans, m, n, kl, ku, alpha, a, lda, x, incx, beta, y, incy, 1) == 0 && mode == 0)
    rvn_blas_dgbmv(trans, m, n, kl, ku, alpha, a, lda, x, incx, beta, y, incy, 1);
}

[[gnu::noinline]] void floor_dtrsv(const char* uplo, const char* trans, const char* diag, const rvn_int* n,
                                   const double* a, const rvn_int* lda, double* x, const rvn_int* incx) {
  rvn_serv_set_xerbla_interface(cdecl_xerbla);
  const int32_t mode = *floor_mode();
  if (rvn_blas_errchk_dtrsv(uplo, trans, diag, n, a, lda, x, incx, 1, 1, 1) == 0 && mode == 0)
    rvn_blas_dtrsv(uplo, trans, diag, n, a, lda, x, incx, 1, 1, 1);
}

void dgemv_table_vs_floor(benchmark::State& state) {
  GemvData g(state.range(0));
  auto floor = [&] {
    floor_dgemv("N", &g.n, &g.n, &g.alpha, g.a.data(), &g.n, g.x.data(), &g.inc, &g.beta, g.y.data(), &g.inc);
    benchmark::ClobberMemory();
  };
  auto table = [&] {
    dgemv_("N", &g.n, &g.n, &g.alpha, g.a.data(), &g.n, g.x.data(), &g.inc, &g.beta, g.y.data(), &g.inc);
    benchmark::ClobberMemory();
  };
  compare(state, {"floor", 0}, floor, {"table", 0}, table);
}

// A band matrix with one sub- and one superdiagonal.
void dgbmv_table_vs_floor(benchmark::State& state) {
  GemvData g(state.range(0));
  rvn_int kl = 1, ku = 1, ldab = 3;
  auto floor = [&] {
    floor_dgbmv("N", &g.n, &g.n, &kl, &ku, &g.alpha, g.a.data(), &ldab, g.x.data(), &g.inc, &g.beta, g.y.data(),
                &g.inc);
    benchmark::ClobberMemory();
  };
  auto table = [&] {
    dgbmv_("N", &g.n, &g.n, &kl, &ku, &g.alpha, g.a.data(), &ldab, g.x.data(), &g.inc, &g.beta, g.y.data(), &g.inc);
    benchmark::ClobberMemory();
  };
  compare(state, {"floor", 0}, floor, {"table", 0}, table);
}

// Lower triangular, unit diagonal, the transposed solve: the letters that
// take the most comparisons. x is solved back to its start each time.
void dtrsv_table_vs_floor(benchmark::State& state) {
  GemvData g(state.range(0));
  for (rvn_int i = 0; i < g.n; ++i) g.a[i * (g.n + 1)] = 1.0;
  const std::vector<double> x0 = g.x;
  auto floor = [&] {
    floor_dtrsv("L", "C", "N", &g.n, g.a.data(), &g.n, g.x.data(), &g.inc);
    std::copy(x0.begin(), x0.end(), g.x.begin());
    benchmark::ClobberMemory();
  };
  auto table = [&] {
    dtrsv_("L", "C", "N", &g.n, g.a.data(), &g.n, g.x.data(), &g.inc);
    std::copy(x0.begin(), x0.end(), g.x.begin());
    benchmark::ClobberMemory();
  };
  compare(state, {"floor", 0}, floor, {"table", 0}, table);
}

// The engine's routines, from a namespace of their own (the library
// exports the same names).
void* engine() {
  static void* h = dlmopen(LM_ID_NEWLM, "libopenblas64.so.0", RTLD_NOW | RTLD_LOCAL);
  return h;
}
// The wrapper layer against the engine's routine of its name, each made
// by call(routine).
template <class F, class Call>
void vs_engine(benchmark::State& state, const char* name, F* layer, Call call) {
  F* base = engine() ? reinterpret_cast<F*>(dlsym(engine(), name)) : nullptr;
  if (base == nullptr) return state.SkipWithError("libopenblas64.so.0 not loaded");
  compare(state, {"engine", 0}, [&] { call(base); }, {"wrapper", 0}, [&] { call(layer); });
}

void dgemv_wrapper_vs_engine(benchmark::State& state) {
  GemvData g(state.range(0));
  vs_engine(state, "dgemv_", &dgemv_, [&](auto f) {
    f("N", &g.n, &g.n, &g.alpha, g.a.data(), &g.n, g.x.data(), &g.inc, &g.beta, g.y.data(), &g.inc);
    benchmark::ClobberMemory();
  });
}

void dgbmv_wrapper_vs_engine(benchmark::State& state) {
  GemvData g(state.range(0));
  rvn_int kl = 1, ku = 1, ldab = 3;
  vs_engine(state, "dgbmv_", &dgbmv_, [&](auto f) {
    f("N", &g.n, &g.n, &kl, &ku, &g.alpha, g.a.data(), &ldab, g.x.data(), &g.inc, &g.beta, g.y.data(), &g.inc);
    benchmark::ClobberMemory();
  });
}

// As dtrsv/table_vs_floor.
void dtrsv_wrapper_vs_engine(benchmark::State& state) {
  GemvData g(state.range(0));
  for (rvn_int i = 0; i < g.n; ++i) g.a[i * (g.n + 1)] = 1.0;
  const std::vector<double> x0 = g.x;
  vs_engine(state, "dtrsv_", &dtrsv_, [&](auto f) {
    f("L", "C", "N", &g.n, g.a.data(), &g.n, g.x.data(), &g.inc);
    std::copy(x0.begin(), x0.end(), g.x.begin());
    benchmark::ClobberMemory();
  });
}

}  // namespace

BENCHMARK(dgemv_wrapper_vs_engine)->Name("dgemv/wrapper_vs_engine")->ArgName("n")->Arg(4);
BENCHMARK(dgbmv_wrapper_vs_engine)->Name("dgbmv/wrapper_vs_engine")->ArgName("n")->Arg(4);
BENCHMARK(dtrsv_wrapper_vs_engine)->Name("dtrsv/wrapper_vs_engine")->ArgName("n")->Arg(4);
BENCHMARK(dgemv_table_vs_floor)->Name("dgemv/table_vs_floor")->ArgName("n")->Arg(4);
BENCHMARK(dgbmv_table_vs_floor)->Name("dgbmv/table_vs_floor")->ArgName("n")->Arg(4);
BENCHMARK(dtrsv_table_vs_floor)->Name("dtrsv/table_vs_floor")->ArgName("n")->Arg(4);
BENCHMARK(ddot_wrapper_vs_core)->Name("ddot/wrapper_vs_core")->ArgName("n")->Arg(1)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(dgemv_wrapper_vs_core)->Name("dgemv/wrapper_vs_core")->ArgName("n")->Arg(4)->Arg(8);
BENCHMARK(ddot_traced_vs_plain)->Name("ddot/traced_vs_plain")->ArgName("n")->Arg(16);
BENCHMARK(dgemv_traced_vs_plain)->Name("dgemv/traced_vs_plain")->ArgName("n")->Arg(8);

int main(int argc, char** argv) {
  // The mode comes from the environment otherwise; every comparison
  // starts from 0 and sets what it measures.
  set_mode(0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
