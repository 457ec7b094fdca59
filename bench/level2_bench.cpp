// The complex general and Hermitian matrix-vector products through the
// library against the engine's own kernels (the 64-bit OpenBLAS shared
// library, loaded into a namespace of its own), same data, same run. The
// core computes the shapes whose engine kernels read past an operand
// itself (two rows over a multiple of four for ?gemv, odd orders of the
// upper triangle for zhemv, orders of 6 modulo 8 for chemv) and hands the
// others to the engine: the common shapes' ratio is the layer's and the
// choice's cost, the others' what the core's own loops cost.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <complex>
#include <type_traits>
#include <vector>

#include "bench/paired_timing.hpp"
#include "rvn_blas.h"

namespace {

void* engine() {
  static void* h = dlmopen(LM_ID_NEWLM, "libopenblas64.so.0", RTLD_NOW | RTLD_LOCAL);
  return h;
}
using gemv_fn = void(const char*, const rvn_int*, const rvn_int*, const void*, const void*, const rvn_int*, const void*,
                     const rvn_int*, const void*, void*, const rvn_int*);
using hemv_fn = void(const char*, const rvn_int*, const void*, const void*, const rvn_int*, const void*, const rvn_int*,
                     const void*, void*, const rvn_int*);

// The operands of one shape, as the interface's element type R.
template <class C, class R> struct Operands {
  rvn_int m, n, one = 1;
  std::vector<C> a, x, y;
  C alpha{0.5, -0.25}, beta{1.0, 0.0};
  Operands(rvn_int m_, rvn_int n_) : m(m_), n(n_), a(m_ * n_), x(n_ > m_ ? n_ : m_), y(x.size()) {
    for (size_t k = 0; k < a.size(); ++k) a[k] = C(0.001 * static_cast<double>(k % 97), 0.002);
    for (size_t k = 0; k < x.size(); ++k) x[k] = C(1.0, 0.001 * static_cast<double>(k));
  }
  R* A() { return reinterpret_cast<R*>(a.data()); }
  R* X() { return reinterpret_cast<R*>(x.data()); }
  R* Y() { return reinterpret_cast<R*>(y.data()); }
  const R* Alpha() const { return reinterpret_cast<const R*>(&alpha); }
  const R* Beta() const { return reinterpret_cast<const R*>(&beta); }
};

// The library's routine against the engine's of the same name on the
// same operands: ?gemv of state.range(0) by state.range(1), or ?hemv
// (Hermitian) of order state.range(0).
template <class C, class R, bool Hermitian, class Layer>
void vs_engine(benchmark::State& state, const char* engine_name, Layer layer) {
  if (!engine()) return state.SkipWithError("libopenblas64.so.0 not loaded");
  auto* base = reinterpret_cast<std::conditional_t<Hermitian, hemv_fn, gemv_fn>*>(dlsym(engine(), engine_name));
  Operands<C, R> o(state.range(0), state.range(Hermitian ? 0 : 1));
  auto call = [&](auto f) {
    if constexpr (Hermitian) f("U", &o.n, o.Alpha(), o.A(), &o.n, o.X(), &o.one, o.Beta(), o.Y(), &o.one);
    else f("N", &o.m, &o.n, o.Alpha(), o.A(), &o.m, o.X(), &o.one, o.Beta(), o.Y(), &o.one);
  };
  paired_timing(state, [&] { call(base); }, [&] { call(layer); });
}

void BM_zgemv_n(benchmark::State& s) { vs_engine<std::complex<double>, RVN_Complex16, false>(s, "zgemv_", zgemv); }
void BM_cgemv_n(benchmark::State& s) { vs_engine<std::complex<float>, RVN_Complex8, false>(s, "cgemv_", cgemv); }
void BM_zhemv_u(benchmark::State& s) { vs_engine<std::complex<double>, RVN_Complex16, true>(s, "zhemv_", zhemv); }
void BM_chemv_u(benchmark::State& s) { vs_engine<std::complex<float>, RVN_Complex8, true>(s, "chemv_", chemv); }

// Common shapes (the engine's), then those the core computes.
void gemv_shapes(benchmark::internal::Benchmark* b) {
  for (rvn_int m : {8, 64, 128, 512}) b->Args({m, 64});
  for (rvn_int m : {6, 66, 130, 514}) b->Args({m, 64});
}
BENCHMARK(BM_zgemv_n)->Apply(gemv_shapes);
BENCHMARK(BM_cgemv_n)->Apply(gemv_shapes);
BENCHMARK(BM_zhemv_u)->Arg(8)->Arg(64)->Arg(256)->Arg(7)->Arg(65)->Arg(257);
BENCHMARK(BM_chemv_u)->Arg(8)->Arg(64)->Arg(256)->Arg(6)->Arg(70)->Arg(254);

}  // namespace

BENCHMARK_MAIN();
