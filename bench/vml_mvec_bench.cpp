// Vector math through the library against loops that the compiler
// vectorises with the C library's vector functions (vml_mvec_loops.cpp,
// built -O3 -ffast-math -mavx2 -mfma; where the run takes the AVX-512
// kernels, vml_mvec_loops_avx512.cpp, the same loops built -O3
// -ffast-math -mavx512f -mfma -mprefer-vector-width=512, as the first
// line of the output says), in the same run: vdExp, vdLn, vsSin (in
// the default and the low-accuracy mode), vdPow, vsPow and vdAdd at
// n = 10, 100, 1000 and 10^6; and the same functions against SLEEF's
// vector functions of the same accuracy called directly over the vector
// (vml_sleef_loops.cpp), the floor of the kernels built on them. Each
// iteration calls both, in alternating order (paired_timing.hpp);
// ratio = library / baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/paired_timing.hpp"
#include "bench/vml_sleef_block_loops.hpp"
#include "bench/vml_vector_element.hpp"
#include "bench/vml_loop_args.hpp"
#include "rvn_vml.h"
#include "standin/vml/rvn_vml_kernel.h"
#include "vml/cpu_probes.hpp"

// The user's loops built for AVX2, and for AVX-512 in namespace avx512.
#include "bench/vml_mvec_loops.hpp"
namespace avx512 {
#include "bench/vml_mvec_loops.hpp"
}  // namespace avx512
void sleef_exp(int64_t n, const double* a, double* y);
void sleef_log(int64_t n, const double* a, double* y);
void sleef_sin(int64_t n, const float* a, float* y);
void sleef_expf(int64_t n, const float* a, float* y);
void sleef_logf(int64_t n, const float* a, float* y);
void sleef_sin_d(int64_t n, const double* a, double* y);
void sleef_pow(int64_t n, const double* a, const double* b, double* y);
void sleef_powf(int64_t n, const float* a, const float* b, float* y);

// The functions computed by the library's own vector forms, against the
// loops a user would write (the C library's vector functions where it has
// them) and against the SLEEF functions the forms rest on.
#define RVN_BENCH_ONE(name, T) void sleef_##name(int64_t n, const T* a, T* y);
RVN_BENCH_ONE(invsqrt, double)
RVN_BENCH_ONE(invsqrtf, float)
RVN_BENCH_ONE(invcbrt, double)
RVN_BENCH_ONE(pow2o3, double)
RVN_BENCH_ONE(pow3o2, double)
RVN_BENCH_ONE(cdfnorm, double)
RVN_BENCH_ONE(asinpi, double)
RVN_BENCH_ONE(atanpi, double)
RVN_BENCH_ONE(rint, double)
RVN_BENCH_ONE(frac, double)
RVN_BENCH_ONE(sind, double)
RVN_BENCH_ONE(tanpi, double)
RVN_BENCH_ONE(tand, double)
#undef RVN_BENCH_ONE
void sleef_atan2pi(int64_t n, const double* a, const double* b, double* y);
void sleef_sincos(int64_t n, const double* a, double* s, double* c);

namespace {

// The user's loop of the width the run's kernels take (kWide: the
// processor has AVX-512 and no tier below 9 is forced), its flags stated
// once on the first line of the output.
template <class Fn> Fn* on_width(Fn* avx2, Fn* wide) { return kWide ? wide : avx2; }
#define RVN_MVEC(name) on_width(mvec_##name, avx512::mvec_##name)
const bool kLoopsStated = [] {
  std::printf("library_vs_mvec: the user's loops built %s\n",
              kWide ? "-O3 -ffast-math -mavx512f -mfma -mprefer-vector-width=512 (vml_mvec_loops_avx512.cpp)"
                    : "-O3 -ffast-math -mavx2 -mfma (vml_mvec_loops.cpp)");
  return true;
}();

// f of one vector over [lo, hi] against the baseline loop.
template <class T>
void one(benchmark::State& state, void (*base)(int64_t, const T*, T*), void (*lib)(int64_t, const T*, T*), double lo,
         double hi) {
  const int64_t n = state.range(0);
  const auto a = spread<T>(n, lo, hi);
  std::vector<T> y(a.size());
  paired_timing(state, [&] { base(n, a.data(), y.data()); }, [&] { lib(n, a.data(), y.data()); });
  ratio(state);
}

// f of two vectors, the first over [lo, hi], the second over [lo2, hi2].
template <class T>
void two(benchmark::State& state, void (*base)(int64_t, const T*, const T*, T*),
         void (*lib)(int64_t, const T*, const T*, T*), double lo, double hi, double lo2, double hi2) {
  const int64_t n = state.range(0);
  const auto a = spread<T>(n, lo, hi), b = spread<T>(n, lo2, hi2);
  std::vector<T> y(a.size());
  paired_timing(state, [&] { base(n, a.data(), b.data(), y.data()); },
                [&] { lib(n, a.data(), b.data(), y.data()); });
  ratio(state);
}

// The C library's vector sine is accurate to 4 ulp: the library's
// low-accuracy mode is the like for like.
void vsSin_la(int64_t n, const float* a, float* y) { vmsSin(n, a, y, RVN_VML_LA); }
void vdTanpi_la(int64_t n, const double* a, double* y) { vmdTanpi(n, a, y, RVN_VML_LA); }
void vdTand_la(int64_t n, const double* a, double* y) { vmdTand(n, a, y, RVN_VML_LA); }

void counts(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10, 100, 1000, 1000000}) b->Arg(n);
}

}  // namespace

BENCHMARK_CAPTURE(one, exp_mvec, RVN_MVEC(exp), vdExp, -20, 20)->Name("vdExp/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, exp_sleef, sleef_exp, vdExp, -20, 20)->Name("vdExp/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, ln_mvec, RVN_MVEC(log), vdLn, 1e-3, 1e3)->Name("vdLn/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, ln_sleef, sleef_log, vdLn, 1e-3, 1e3)->Name("vdLn/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, sin_mvec, RVN_MVEC(sin), vsSin, -10, 10)->Name("vsSin/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, sin_la_mvec, RVN_MVEC(sin), vsSin_la, -10, 10)->Name("vsSin/low_accuracy_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, sin_sleef, sleef_sin, vsSin, -10, 10)->Name("vsSin/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, pow_mvec, RVN_MVEC(pow), vdPow, 0.1, 10, -3, 3)->Name("vdPow/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, pow_sleef, sleef_pow, vdPow, 0.1, 10, -3, 3)->Name("vdPow/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, powf_mvec, RVN_MVEC(powf), vsPow, 0.1, 10, -3, 3)->Name("vsPow/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, powf_sleef, sleef_powf, vsPow, 0.1, 10, -3, 3)->Name("vsPow/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, expf_sleef, sleef_expf, vsExp, -20, 20)->Name("vsExp/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, lnf_sleef, sleef_logf, vsLn, 1e-3, 1e3)->Name("vsLn/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, sin_d_sleef, sleef_sin_d, vdSin, -10, 10)->Name("vdSin/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, add_mvec, RVN_MVEC(add), vdAdd, -1, 1, 2, 3)->Name("vdAdd/library_vs_mvec")->ArgName("n")->Apply(counts);

// The shapes of two results and of four coefficients, against their loops.
void pair(benchmark::State& state, void (*base)(int64_t, const double*, double*, double*),
          void (*lib)(int64_t, const double*, double*, double*), double lo, double hi) {
  const int64_t n = state.range(0);
  const auto a = spread<double>(n, lo, hi);
  std::vector<double> y1(a.size()), y2(a.size());
  paired_timing(state, [&] { base(n, a.data(), y1.data(), y2.data()); },
                [&] { lib(n, a.data(), y1.data(), y2.data()); });
  ratio(state);
}
void linearfrac(benchmark::State& state) {
  const int64_t n = state.range(0);
  const auto a = spread<double>(n, -1, 1), b = spread<double>(n, 2, 3);
  std::vector<double> y(a.size());
  paired_timing(state, [&] { RVN_MVEC(linearfrac)(n, a.data(), b.data(), 2, -1, 0.5, 3, y.data()); },
                [&] { vdLinearFrac(n, a.data(), b.data(), 2, -1, 0.5, 3, y.data()); });
  ratio(state);
}

#define RVN_BENCH_VS(F, name, lo, hi)                                                                 \
  BENCHMARK_CAPTURE(one, name##_mvec, RVN_MVEC(name), F, lo, hi)->Name(#F "/library_vs_mvec")->ArgName("n")->Apply(counts); \
  BENCHMARK_CAPTURE(one, name##_sleef, sleef_##name, F, lo, hi)->Name(#F "/library_vs_sleef")->ArgName("n")->Apply(counts);
RVN_BENCH_VS(vdInvSqrt, invsqrt, 1e-3, 1e3)
RVN_BENCH_VS(vsInvSqrt, invsqrtf, 1e-3, 1e3)
RVN_BENCH_VS(vdInvCbrt, invcbrt, -1e3, 1e3)
RVN_BENCH_VS(vdPow2o3, pow2o3, -1e3, 1e3)
RVN_BENCH_VS(vdPow3o2, pow3o2, 1e-3, 1e3)
RVN_BENCH_VS(vdCdfNorm, cdfnorm, -8, 8)
RVN_BENCH_VS(vdAsinpi, asinpi, -0.99, 0.99)
RVN_BENCH_VS(vdAtanpi, atanpi, -50, 50)
RVN_BENCH_VS(vdRint, rint, -1e6, 1e6)
RVN_BENCH_VS(vdFrac, frac, -1e6, 1e6)
RVN_BENCH_VS(vdSind, sind, -720, 720)
RVN_BENCH_VS(vdTanpi, tanpi, -3.3, 3.3)
RVN_BENCH_VS(vdTand, tand, -700, 700)
BENCHMARK_CAPTURE(one, tanpi_la_mvec, RVN_MVEC(tanpi), vdTanpi_la, -3.3, 3.3)->Name("vdTanpi/low_accuracy_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, tand_la_mvec, RVN_MVEC(tand), vdTand_la, -700, 700)->Name("vdTand/low_accuracy_vs_mvec")->ArgName("n")->Apply(counts);
#undef RVN_BENCH_VS
BENCHMARK_CAPTURE(one, erfinv_mvec, RVN_MVEC(erfinv), vdErfInv, -0.999, 0.999)->Name("vdErfInv/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, erfcinv_mvec, RVN_MVEC(erfcinv), vdErfcInv, 1e-3, 1.999)->Name("vdErfcInv/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, cdfnorminv_mvec, RVN_MVEC(cdfnorminv), vdCdfNormInv, 1e-4, 0.9999)->Name("vdCdfNormInv/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, logb_mvec, RVN_MVEC(logb), vdLogb, 3, 1e6)->Name("vdLogb/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, atan2pi_mvec, RVN_MVEC(atan2pi), vdAtan2pi, -5, 5, 0.5, 3)->Name("vdAtan2pi/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, atan2pi_sleef, sleef_atan2pi, vdAtan2pi, -5, 5, 0.5, 3)->Name("vdAtan2pi/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, maxmag_mvec, RVN_MVEC(maxmag), vdMaxMag, -5, 5, 0.5, 3)->Name("vdMaxMag/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(pair, sincos_mvec, RVN_MVEC(sincos), vdSinCos, -10, 10)->Name("vdSinCos/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(pair, sincos_sleef, sleef_sincos, vdSinCos, -10, 10)->Name("vdSinCos/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(pair, modf_mvec, RVN_MVEC(modf), vdModf, -1e3, 1e3)->Name("vdModf/library_vs_mvec")->ArgName("n")->Apply(counts);
BENCHMARK(linearfrac)->Name("vdLinearFrac/library_vs_mvec")->ArgName("n")->Apply(counts);
// The inverse circular functions, the cube root and the hypotenuse
// against SLEEF's functions of their accuracy.
void sleef_acospi(int64_t n, const double* a, double* y);
void sleef_atan(int64_t n, const double* a, double* y);
void sleef_asin(int64_t n, const double* a, double* y);
void sleef_acos(int64_t n, const double* a, double* y);
void sleef_cbrt(int64_t n, const double* a, double* y);
void sleef_atan2(int64_t n, const double* a, const double* b, double* y);
void sleef_hypot(int64_t n, const double* a, const double* b, double* y);
#define RVN_BENCH_FLOOR(F, name, lo, hi) \
  BENCHMARK_CAPTURE(one, name##_sleef, sleef_##name, F, lo, hi)->Name(#F "/library_vs_sleef")->ArgName("n")->Apply(counts);
RVN_BENCH_FLOOR(vdAcospi, acospi, -0.99, 0.99)
RVN_BENCH_FLOOR(vdAtan, atan, -50, 50)
RVN_BENCH_FLOOR(vdAsin, asin, -0.99, 0.99)
RVN_BENCH_FLOOR(vdAcos, acos, -0.99, 0.99)
RVN_BENCH_FLOOR(vdCbrt, cbrt, -1e3, 1e3)
#undef RVN_BENCH_FLOOR
BENCHMARK_CAPTURE(two, atan2_sleef, sleef_atan2, vdAtan2, -5, 5, 0.5, 3)->Name("vdAtan2/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, hypot_sleef, sleef_hypot, vdHypot, -5, 5, 0.5, 3)->Name("vdHypot/library_vs_sleef")->ArgName("n")->Apply(counts);

// Each vector kernel against its own element kernel, in the same run
// (ratio = vector / element).
bool vector_element_tier() { return rvn::vml::processor_tier() >= 9; }

const bool kVectorVsElement = [] {
  if (!vector_element_tier()) {
    std::printf("vector_vs_element skipped: its kernels are built for tier 9, this processor runs tier %d\n",
                static_cast<int>(rvn::vml::processor_tier()));
    return false;
  }
  for (const VectorElementRow& r : vector_element_rows()) {
    benchmark::RegisterBenchmark((std::string(r.name) + "/vector_vs_element").c_str(), [r](benchmark::State& state) {
      const int64_t n = state.range(0);
      const auto a = spread<double>(n * r.doubles, r.lo, r.hi), b = spread<double>(n * r.doubles, r.lo2, r.hi2);
      std::vector<double> y(a.size());
      const int32_t m = static_cast<int32_t>(n);
      paired_timing(state, [&] { r.element(m, a.data(), b.data(), y.data()); },
                    [&] { r.vector(m, a.data(), b.data(), y.data()); });
      ratio(state);
    })->ArgName("n")->Arg(1000);
  }
  return true;
}();

BENCHMARK_MAIN();
