// Factor and solve (analysis, factorisation and one solve in one call,
// then release) of model problems, each against the engine a user would
// call directly instead, in the same run:
// - BM_layer_vs_core: the exported entry against its core entry (the 2-D
//   Laplacian as an unsymmetric matrix, n = 10^4): what the layer adds;
// - BM_spd2d_core_vs_cholmod, BM_spd3d_core_vs_cholmod: the core entry on
//   the upper triangle of the 2-D (5-point) and 3-D (7-point) Laplacians
//   as symmetric positive definite matrices (type 2), against CHOLMOD
//   called directly with its defaults on the same triangle;
// - BM_spd2d_refactor_vs_cholmod, BM_spd3d_refactor_vs_cholmod: the
//   factorisation again with new values on the same pattern, the core
//   entry's phase 22 after its analysis against cholmod_l_factorize on
//   the factor CHOLMOD analysed, the two sets of values taken in turn;
// - BM_spd3d_threads_vs_one, BM_spd3d_threads_vs_cholmod: that
//   factorisation of the 3-D Laplacian 50^3 on the library's thread
//   count (no setting made: the processors the process may run on)
//   against the same on one thread (RVN_Set_Num_Threads_Local(1)), and
//   against CHOLMOD on the same threads: its factorisation with its
//   OpenMP regions on the calling thread, as the core runs them (as
//   called by default its regions' workers spin beside the BLAS threads);
// - BM_spd2d_klu_vs_cholmod: KLU on the whole 2-D Laplacian against
//   CHOLMOD: the engine the core used before for every type;
// - BM_unsym_klu_vs_umfpack, BM_unsym_core_vs_umfpack: a 2-D
//   convection-diffusion matrix (upwind, unsymmetric), KLU against UMFPACK
//   and the core entry (type 11) against UMFPACK;
// - BM_csym_klu_vs_umfpack, BM_csym_core_vs_umfpack: a damped 2-D
//   Helmholtz matrix (complex symmetric, indefinite real part), KLU
//   against UMFPACK and the core entry (type 6) against UMFPACK;
// - BM_herm_klu_vs_umfpack, BM_herm_core_vs_umfpack: a shifted 2-D
//   Laplacian with a complex first-derivative term (Hermitian
//   indefinite), likewise (type -4).
// kernel_ns is the baseline's time, layer_ns the measured one. 10^5
// unknowns by default; 10^6 with RVN_BENCH_LARGE set (one iteration, the
// baseline first; RVN_BENCH_ITERATIONS sets the count), 2000 with
// RVN_BENCH_SMALL set (the smoke run).
#include <benchmark/benchmark.h>
#include <suitesparse/cholmod.h>
#include <suitesparse/klu.h>
#include <suitesparse/umfpack.h>

#include <omp.h>

#include <cstdlib>
#include <vector>

#include "bench/paired_timing.hpp"
#include "rvn/core/solvers.h"
#include "rvn_service.h"
#include "rvn_solvers.h"

namespace {

// A matrix in one-based CSR (for the solver) and zero-based (for the
// engines, which read it as the columns of its transpose).
struct Problem {
  int64_t n = 0;
  std::vector<int64_t> ia, ja, p, i;
  std::vector<double> a, b;
  void row_done() { ia.push_back(static_cast<int64_t>(ja.size()) + 1); }
  void put(int64_t c, double v) {
    ja.push_back(c + 1);
    a.push_back(v);
  }
  void finish() {
    for (int64_t v : ia) p.push_back(v - 1);
    for (int64_t v : ja) i.push_back(v - 1);
    b.assign(static_cast<size_t>(n), 1.0);
  }
};

// Laplacian on an m^dims grid (dims 2 or 3); upper: only the upper
// triangle is stored. convection adds an upwind first derivative along
// the first grid direction (unsymmetric).
Problem grid(int64_t m, int dims, bool upper, double convection = 0) {
  Problem P;
  P.n = dims == 2 ? m * m : m * m * m;
  const int64_t stride[3] = {1, m, m * m};
  P.ia.push_back(1);
  for (int64_t r = 0; r < P.n; ++r) {
    int64_t c[3] = {r % m, (r / m) % m, dims == 3 ? r / (m * m) : 0};
    // neighbours in increasing column order
    for (int d = dims - 1; d >= 0; --d)
      if (!upper && c[d] > 0) P.put(r - stride[d], d == 0 ? -1 - convection : -1);
    P.put(r, 2.0 * dims + convection);
    for (int d = 0; d < dims; ++d)
      if (c[d] + 1 < m) P.put(r + stride[d], -1);
    P.row_done();
  }
  P.finish();
  return P;
}

// The complex forms of the 2-D grid: interleaved values of the whole
// matrix (za) and of its upper triangle (ua, with ia/ja of the triangle,
// one-based), and a complex right-hand side. hermitian: the Hermitian
// indefinite matrix, else the complex symmetric one.
struct Complex {
  Problem full, upper;
  std::vector<double> za, ua, zb;
};
Complex complex_grid(int64_t m, bool hermitian) {
  Complex C{grid(m, 2, false), grid(m, 2, true), {}, {}, {}};
  auto value = [&](int64_t r, int64_t c, double v, std::vector<double>& out) {
    if (r == c) {  // shifted into the spectrum (0, 8); damped when symmetric
      out.push_back(v - (hermitian ? 2.0 : 0.5));
      out.push_back(hermitian ? 0.0 : 0.2);
    } else {       // along the first direction -1 + 0.3i above, its conjugate below
      out.push_back(v);
      out.push_back(hermitian && (c - r == 1 || r - c == 1) ? (c > r ? 0.3 : -0.3) : 0.0);
    }
  };
  for (int64_t r = 0; r < C.full.n; ++r) {
    for (int64_t k = C.full.ia[r] - 1; k < C.full.ia[r + 1] - 1; ++k) value(r, C.full.ja[k] - 1, C.full.a[k], C.za);
    for (int64_t k = C.upper.ia[r] - 1; k < C.upper.ia[r + 1] - 1; ++k)
      value(r, C.upper.ja[k] - 1, C.upper.a[k], C.ua);
  }
  C.zb.assign(static_cast<size_t>(2 * C.full.n), 0.0);
  for (int64_t r = 0; r < C.full.n; ++r) C.zb[static_cast<size_t>(2 * r)] = 1.0;
  return C;
}

using Entry = void (*)(void**, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*,
                       const void*, const rvn_int*, const rvn_int*, rvn_int*, const rvn_int*, rvn_int*, const rvn_int*,
                       void*, void*, rvn_int*);

void solve_with(Entry entry, int64_t mtype, Problem& L, std::vector<double>& x) {
  void* pt[64] = {};
  int64_t iparm[64], one = 1, zero = 0, error = 0, phase = 13;
  pardisoinit(pt, &mtype, iparm);
  entry(pt, &one, &one, &mtype, &phase, &L.n, L.a.data(), L.ia.data(), L.ja.data(), &zero, &one, iparm, &zero,
        L.b.data(), x.data(), &error);
  phase = -1;
  entry(pt, &one, &one, &mtype, &phase, &L.n, L.a.data(), L.ia.data(), L.ja.data(), &zero, &one, iparm, &zero,
        L.b.data(), x.data(), &error);
  if (error != 0) std::abort();
}

// The core entry on the upper triangle of a complex matrix of type mtype.
void solve_complex(int64_t mtype, Complex& C, std::vector<double>& x) {
  void* pt[64] = {};
  int64_t iparm[64], one = 1, zero = 0, error = 0, phase = 13;
  Problem& U = C.upper;
  pardisoinit(pt, &mtype, iparm);
  rvn_pds_pardiso(pt, &one, &one, &mtype, &phase, &U.n, C.ua.data(), U.ia.data(), U.ja.data(), &zero, &one, iparm,
                  &zero, C.zb.data(), x.data(), &error);
  phase = -1;
  const int64_t failed = error;
  rvn_pds_pardiso(pt, &one, &one, &mtype, &phase, &U.n, C.ua.data(), U.ia.data(), U.ja.data(), &zero, &one, iparm,
                  &zero, C.zb.data(), x.data(), &error);
  if (failed != 0) std::abort();
}

// KLU and UMFPACK on the whole complex matrix (its transpose by columns).
void with_klu_complex(Complex& C, std::vector<double>& x) {
  klu_l_common common;
  klu_l_defaults(&common);
  auto* P = reinterpret_cast<SuiteSparse_long*>(C.full.p.data());
  auto* I = reinterpret_cast<SuiteSparse_long*>(C.full.i.data());
  klu_l_symbolic* s = klu_l_analyze(C.full.n, P, I, &common);
  klu_l_numeric* f = klu_zl_factor(P, I, C.za.data(), s, &common);
  if (!f) std::abort();
  x = C.zb;
  klu_zl_tsolve(s, f, C.full.n, 1, x.data(), 0, &common);
  klu_zl_free_numeric(&f, &common);
  klu_l_free_symbolic(&s, &common);
}

void with_umfpack_complex(Complex& C, std::vector<double>& x) {
  void *symbolic = nullptr, *numeric = nullptr;
  Problem& L = C.full;
  umfpack_zl_symbolic(L.n, L.n, L.p.data(), L.i.data(), C.za.data(), nullptr, &symbolic, nullptr, nullptr);
  if (umfpack_zl_numeric(L.p.data(), L.i.data(), C.za.data(), nullptr, symbolic, &numeric, nullptr, nullptr) != 0)
    std::abort();
  x.assign(C.zb.size(), 0.0);
  umfpack_zl_solve(UMFPACK_Aat, L.p.data(), L.i.data(), C.za.data(), nullptr, x.data(), nullptr, C.zb.data(), nullptr,
                   numeric, nullptr, nullptr);
  umfpack_zl_free_numeric(&numeric);
  umfpack_zl_free_symbolic(&symbolic);
}

void with_klu(Problem& L, std::vector<double>& x) {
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

// CHOLMOD's view of the upper triangle (the lower one by columns).
cholmod_sparse lower_view(Problem& U, std::vector<double>& values) {
  cholmod_sparse A{};
  A.nrow = A.ncol = static_cast<size_t>(U.n);
  A.nzmax = U.i.size();
  A.p = U.p.data();
  A.i = U.i.data();
  A.x = values.data();
  A.stype = -1;
  A.itype = CHOLMOD_LONG;
  A.xtype = CHOLMOD_REAL;
  A.dtype = CHOLMOD_DOUBLE;
  A.sorted = true;
  A.packed = true;
  return A;
}

// The upper triangle's CSR is the lower triangle's compressed columns.
void with_cholmod(Problem& U, std::vector<double>& x) {
  cholmod_common c;
  cholmod_l_start(&c);
  cholmod_sparse A = lower_view(U, U.a);
  cholmod_factor* L = cholmod_l_analyze(&A, &c);
  cholmod_l_factorize(&A, L, &c);
  cholmod_dense B{};
  B.nrow = B.d = B.nzmax = static_cast<size_t>(U.n);
  B.ncol = 1;
  B.x = U.b.data();
  B.xtype = CHOLMOD_REAL;
  B.dtype = CHOLMOD_DOUBLE;
  cholmod_dense* X = cholmod_l_solve(CHOLMOD_A, L, &B, &c);
  const double* xs = static_cast<const double*>(X->x);
  x.assign(xs, xs + U.n);
  cholmod_l_free_dense(&X, &c);
  cholmod_l_free_factor(&L, &c);
  cholmod_l_finish(&c);
}

void with_umfpack(Problem& L, std::vector<double>& x) {
  void *symbolic = nullptr, *numeric = nullptr;
  umfpack_dl_symbolic(L.n, L.n, L.p.data(), L.i.data(), L.a.data(), &symbolic, nullptr, nullptr);
  umfpack_dl_numeric(L.p.data(), L.i.data(), L.a.data(), symbolic, &numeric, nullptr, nullptr);
  x.assign(static_cast<size_t>(L.n), 0.0);
  // the arrays hold A^T by columns
  umfpack_dl_solve(UMFPACK_At, L.p.data(), L.i.data(), L.a.data(), x.data(), L.b.data(), numeric, nullptr, nullptr);
  umfpack_dl_free_numeric(&numeric);
  umfpack_dl_free_symbolic(&symbolic);
}

int64_t side(int64_t unknowns, int dims) {
  int64_t m = 1;
  while ((dims == 2 ? m * m : m * m * m) < unknowns) ++m;
  return m;
}

void BM_layer_vs_core(benchmark::State& state) {
  Problem L = grid(state.range(0), 2, false);
  std::vector<double> x1(L.n), x2(L.n);
  paired_timing(
      state, [&] { solve_with(&rvn_pds_pardiso, 11, L, x1); }, [&] { solve_with(&pardiso, 11, L, x2); });
}

template <int Dims>
void BM_spd_core_vs_cholmod(benchmark::State& state) {
  Problem U = grid(side(state.range(0), Dims), Dims, true);
  std::vector<double> x1(U.n), x2(U.n);
  paired_timing(
      state, [&] { with_cholmod(U, x1); }, [&] { solve_with(&rvn_pds_pardiso, 2, U, x2); });
}

// Phase 22 again on the analysed handle against cholmod_l_factorize on
// the analysed factor, each with the values of the other set each time.
// Peer::OneThread: the baseline is phase 22 at one thread instead;
// Peer::SerialCholmod: CHOLMOD's regions run on the calling thread.
enum class Peer { Cholmod, OneThread, SerialCholmod };
template <int Dims, Peer With = Peer::Cholmod>
void BM_spd_refactor_vs_cholmod(benchmark::State& state) {
  Problem U = grid(side(state.range(0), Dims), Dims, true);
  std::vector<double> other(U.a);
  for (int64_t r = 0; r < U.n; ++r) other[static_cast<size_t>(U.p[r])] += 0.5;  // each row's diagonal leads it
  std::vector<double>* sets[2] = {&U.a, &other};
  cholmod_common c;
  cholmod_l_start(&c);
  cholmod_sparse A = lower_view(U, U.a);
  cholmod_factor* L = cholmod_l_analyze(&A, &c);
  void* pt[64] = {};
  int64_t iparm[64], mtype = 2, one = 1, zero = 0, error = 0, phase = 11;
  pardisoinit(pt, &mtype, iparm);
  rvn_pds_pardiso(pt, &one, &one, &mtype, &phase, &U.n, U.a.data(), U.ia.data(), U.ja.data(), &zero, &one, iparm,
                  &zero, nullptr, nullptr, &error);
  if (error != 0 || !L) std::abort();
  int turn_cholmod = 0, turn_core = 0;
  auto core = [&](int* turn) {
    phase = 22;
    rvn_pds_pardiso(pt, &one, &one, &mtype, &phase, &U.n, sets[*turn ^= 1]->data(), U.ia.data(), U.ja.data(), &zero,
                    &one, iparm, &zero, nullptr, nullptr, &error);
    if (error != 0) std::abort();
  };
  paired_timing(
      state,
      [&] {
        if (With == Peer::OneThread) {
          RVN_Set_Num_Threads_Local(1);
          core(&turn_cholmod);
          RVN_Set_Num_Threads_Local(0);
          return;
        }
        const int levels = omp_get_max_active_levels();
        if (With == Peer::SerialCholmod) omp_set_max_active_levels(0);
        A.x = sets[turn_cholmod ^= 1]->data();
        if (!cholmod_l_factorize(&A, L, &c) || c.status != CHOLMOD_OK) std::abort();
        omp_set_max_active_levels(levels);
      },
      [&] { core(&turn_core); });
  phase = -1;
  rvn_pds_pardiso(pt, &one, &one, &mtype, &phase, &U.n, U.a.data(), U.ia.data(), U.ja.data(), &zero, &one, iparm,
                  &zero, nullptr, nullptr, &error);
  cholmod_l_free_factor(&L, &c);
  cholmod_l_finish(&c);
}

void BM_spd2d_klu_vs_cholmod(benchmark::State& state) {
  const int64_t m = side(state.range(0), 2);
  Problem U = grid(m, 2, true), F = grid(m, 2, false);
  std::vector<double> x1(U.n), x2(U.n);
  paired_timing(
      state, [&] { with_cholmod(U, x1); }, [&] { with_klu(F, x2); });
}

void BM_unsym_klu_vs_umfpack(benchmark::State& state) {
  Problem C = grid(side(state.range(0), 2), 2, false, 0.5);
  std::vector<double> x1(C.n), x2(C.n);
  paired_timing(
      state, [&] { with_umfpack(C, x1); }, [&] { with_klu(C, x2); });
}

void BM_unsym_core_vs_umfpack(benchmark::State& state) {
  Problem C = grid(side(state.range(0), 2), 2, false, 0.5);
  std::vector<double> x1(C.n), x2(C.n);
  paired_timing(
      state, [&] { with_umfpack(C, x1); }, [&] { solve_with(&rvn_pds_pardiso, 11, C, x2); });
}

template <bool Hermitian>
void BM_complex_klu_vs_umfpack(benchmark::State& state) {
  Complex C = complex_grid(side(state.range(0), 2), Hermitian);
  std::vector<double> x1(C.zb.size()), x2(C.zb.size());
  paired_timing(
      state, [&] { with_umfpack_complex(C, x1); }, [&] { with_klu_complex(C, x2); });
}

template <bool Hermitian>
void BM_complex_core_vs_umfpack(benchmark::State& state) {
  Complex C = complex_grid(side(state.range(0), 2), Hermitian);
  std::vector<double> x1(C.zb.size()), x2(C.zb.size());
  paired_timing(
      state, [&] { with_umfpack_complex(C, x1); }, [&] { solve_complex(Hermitian ? -4 : 6, C, x2); });
}

BENCHMARK(BM_layer_vs_core)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Sizes {
  Sizes() {
    const int64_t n = std::getenv("RVN_BENCH_LARGE") ? 1000000 : std::getenv("RVN_BENCH_SMALL") ? 2000 : 100000;
    // 0: the library's choice; RVN_BENCH_ITERATIONS=2 runs each side first once
    const char* iterations = std::getenv("RVN_BENCH_ITERATIONS");
    const int64_t it = iterations ? std::atoll(iterations) : std::getenv("RVN_BENCH_LARGE") ? 1 : 0;
    auto set = [&](benchmark::internal::Benchmark* b) {
      b->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
      if (it) b->Iterations(it);
    };
    // the positive definite ones also at 10^4 unknowns
    auto spd = [&](benchmark::internal::Benchmark* b) {
      if (n > 10000) b->Arg(10000);
      set(b);
    };
    spd(benchmark::RegisterBenchmark("BM_spd2d_core_vs_cholmod", BM_spd_core_vs_cholmod<2>));
    spd(benchmark::RegisterBenchmark("BM_spd3d_core_vs_cholmod", BM_spd_core_vs_cholmod<3>));
    spd(benchmark::RegisterBenchmark("BM_spd2d_refactor_vs_cholmod", BM_spd_refactor_vs_cholmod<2>));
    spd(benchmark::RegisterBenchmark("BM_spd3d_refactor_vs_cholmod", BM_spd_refactor_vs_cholmod<3>));
    // the thread scaling at 50^3 unknowns (12^3 in the smoke run)
    auto threads = [&](benchmark::internal::Benchmark* b) {
      b->Arg(std::getenv("RVN_BENCH_SMALL") ? 1728 : 125000)->Unit(benchmark::kMillisecond)->UseRealTime();
      if (it) b->Iterations(it);
    };
    threads(benchmark::RegisterBenchmark("BM_spd3d_threads_vs_one", BM_spd_refactor_vs_cholmod<3, Peer::OneThread>));
    threads(benchmark::RegisterBenchmark("BM_spd3d_threads_vs_cholmod",
                                         BM_spd_refactor_vs_cholmod<3, Peer::SerialCholmod>));
    set(benchmark::RegisterBenchmark("BM_spd2d_klu_vs_cholmod", BM_spd2d_klu_vs_cholmod));
    set(benchmark::RegisterBenchmark("BM_unsym_klu_vs_umfpack", BM_unsym_klu_vs_umfpack));
    set(benchmark::RegisterBenchmark("BM_unsym_core_vs_umfpack", BM_unsym_core_vs_umfpack));
    set(benchmark::RegisterBenchmark("BM_csym_klu_vs_umfpack", BM_complex_klu_vs_umfpack<false>));
    set(benchmark::RegisterBenchmark("BM_csym_core_vs_umfpack", BM_complex_core_vs_umfpack<false>));
    set(benchmark::RegisterBenchmark("BM_herm_klu_vs_umfpack", BM_complex_klu_vs_umfpack<true>));
    set(benchmark::RegisterBenchmark("BM_herm_core_vs_umfpack", BM_complex_core_vs_umfpack<true>));
  }
} sizes;

}  // namespace

BENCHMARK_MAIN();
