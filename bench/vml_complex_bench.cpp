// The complex vector functions through the library against a plain element
// loop over std::complex (the C library's complex functions) and, for
// vzExp and vzLn, against SLEEF's real vector functions of the same
// accuracy combined into the complex one and called directly (the floor of
// a kernel built on them, vml_complex_loops.cpp), at n = 100, 1000 and 10^6;
// the inverse circular and hyperbolic functions also against the element
// kernel's loop at n = 1000.
// Each iteration calls both, in alternating order (paired_timing.hpp);
// ratio = library / baseline.
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdint>
#include <vector>

#include "bench/paired_timing.hpp"
#include "rvn_vml.h"

using cd = std::complex<double>;
using cf = std::complex<float>;

// Plain element loops, as a user would write them.
template <class In, class Out, class F>
void map(int64_t n, const In* a, Out* y, F f) {
  // Input and output types are separate, so the same loop serves loop_abs, which reads complex
  // numbers and writes doubles. With n of zero or less nothing is read or written.
  for (int64_t i = 0; i < n; ++i) y[i] = f(a[i]);
}
template <class F>
void map2(int64_t n, const cd* a, const cd* b, cd* y, F f) {
  for (int64_t i = 0; i < n; ++i) y[i] = f(a[i], b[i]);
}
// These wrappers are ordinary functions, not lambdas, because one() and two() take the baseline as
// a function pointer and deduce the element types from its signature.
void loop_exp(int64_t n, const cd* a, cd* y) { map(n, a, y, [](cd z) { return std::exp(z); }); }
void loop_expf(int64_t n, const cf* a, cf* y) { map(n, a, y, [](cf z) { return std::exp(z); }); }
void loop_log(int64_t n, const cd* a, cd* y) { map(n, a, y, [](cd z) { return std::log(z); }); }
void loop_sqrt(int64_t n, const cd* a, cd* y) { map(n, a, y, [](cd z) { return std::sqrt(z); }); }
void loop_sin(int64_t n, const cd* a, cd* y) { map(n, a, y, [](cd z) { return std::sin(z); }); }
void loop_tanh(int64_t n, const cd* a, cd* y) { map(n, a, y, [](cd z) { return std::tanh(z); }); }
void loop_atanh(int64_t n, const cd* a, cd* y) { map(n, a, y, [](cd z) { return std::atanh(z); }); }
void loop_abs(int64_t n, const cd* a, double* y) { map(n, a, y, [](cd z) { return std::abs(z); }); }
void loop_asin(int64_t n, const cd* a, cd* y) { map(n, a, y, [](cd z) { return std::asin(z); }); }
void loop_acos(int64_t n, const cd* a, cd* y) { map(n, a, y, [](cd z) { return std::acos(z); }); }
void loop_asinh(int64_t n, const cd* a, cd* y) { map(n, a, y, [](cd z) { return std::asinh(z); }); }
void loop_acosh(int64_t n, const cd* a, cd* y) { map(n, a, y, [](cd z) { return std::acosh(z); }); }
// The first array holds the bases and the second the exponents; the lambda's z is the exponent
// here.
void loop_pow(int64_t n, const cd* a, const cd* b, cd* y) { map2(n, a, b, y, [](cd x, cd z) { return std::pow(x, z); }); }
void loop_mul(int64_t n, const cd* a, const cd* b, cd* y) { map2(n, a, b, y, [](cd x, cd z) { return x * z; }); }
void loop_add(int64_t n, const cd* a, const cd* b, cd* y) { map2(n, a, b, y, [](cd x, cd z) { return x + z; }); }
void loop_div(int64_t n, const cd* a, const cd* b, cd* y) { map2(n, a, b, y, [](cd x, cd z) { return x / z; }); }

// Defined in vml_complex_loops.cpp and declared here by hand, so both signatures must be changed
// together. They have to stay outside the unnamed namespace below, or they would name different
// functions and fail to link.
void sleef_cexp(int64_t n, const cd* a, cd* y);
void sleef_clog(int64_t n, const cd* a, cd* y);
void element_asin(int64_t n, const cd* a, cd* y);
void element_acos(int64_t n, const cd* a, cd* y);
void element_asinh(int64_t n, const cd* a, cd* y);
void element_acosh(int64_t n, const cd* a, cd* y);

namespace {

// n complex numbers with both parts spread over [lo, hi] (never zero when
// lo and hi are of one sign), the parts in different orders.
template <class C> std::vector<C> spread(int64_t n, double lo, double hi) {
  std::vector<C> v(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    // The product is formed in double before the division, so the fraction is kept; re and im
    // reach lo but stay just below hi. With lo = 0.01 and hi = 3, i = 1 gives re = 0.01 + 2.99 * 1
    // / 997, about 0.013, and im = 0.01 + 2.99 * 10 / 991, about 0.040. As 997 and 991 are
    // coprime, a pair of magnitudes first returns after 988027 elements. At n = 100 the real parts
    // cover just the lowest tenth of the range.
    const double re = lo + (hi - lo) * (i % 997) / 997.0, im = lo + (hi - lo) * ((i * 7 + 3) % 991) / 991.0;
    // The imaginary sign alternates with the index, so positive bounds give points on both sides
    // of the real axis, all with a positive real part.
    v[static_cast<size_t>(i)] = C(static_cast<typename C::value_type>(re), static_cast<typename C::value_type>(i % 2 ? im : -im));
  }
  return v;
}

void ratio(benchmark::State& state) {
  // Must run after paired_timing has filled both counters: looking up an absent counter creates it
  // as zero, and the guard then reports 0 instead of dividing by zero.
  const double loop = state.counters["kernel_ns"], lib = state.counters["layer_ns"];
  state.counters["ratio"] = loop > 0 ? lib / loop : 0.0;
}

// The element size picks the library's struct: 16 bytes for two doubles, 8 for two floats. The
// cast relies on std::complex storing the real part followed by the imaginary part. The branch
// must be if constexpr, since the two returns have different types.
template <class C> auto as_lib(const C* p) {
  if constexpr (sizeof(C) == 16) return reinterpret_cast<const RVN_Complex16*>(p);
  else return reinterpret_cast<const RVN_Complex8*>(p);
}
template <class C> auto as_lib(C* p) {
  if constexpr (sizeof(C) == 16) return reinterpret_cast<RVN_Complex16*>(p);
  else return reinterpret_cast<RVN_Complex8*>(p);
}

// The baseline's signature fixes C and Out, while Lib stays a free type because the library's
// functions take its own complex structs. Inputs are built before timing starts, and both sides
// read the same input and overwrite the same output.
template <class C, class Out, class Lib>
void one(benchmark::State& state, void (*base)(int64_t, const C*, Out*), Lib lib, double lo, double hi) {
  const int64_t n = state.range(0);
  const auto a = spread<C>(n, lo, hi);
  std::vector<Out> y(a.size());
  paired_timing(state, [&] { base(n, a.data(), y.data()); }, [&] {
    // A real output, as for vzAbs, is passed unchanged; as_lib would turn the double pointer into
    // a pointer to 8-byte complex numbers.
    if constexpr (std::is_same_v<Out, C>) lib(n, as_lib(a.data()), as_lib(y.data()));
    else lib(n, as_lib(a.data()), y.data());
  });
  ratio(state);
}

template <class Lib>
void two(benchmark::State& state, void (*base)(int64_t, const cd*, const cd*, cd*), Lib lib, double lo, double hi) {
  const int64_t n = state.range(0);
  // Negating, halving and swapping the bounds keeps the lower one first: 0.1 and 3 become -1.5 and
  // -0.05. The second operand therefore has no zero part, which keeps vzDiv away from zero
  // divisors and gives vzPow exponents with a negative real part.
  const auto a = spread<cd>(n, lo, hi), b = spread<cd>(n, -hi / 2, -lo / 2);
  std::vector<cd> y(a.size());
  paired_timing(state, [&] { base(n, a.data(), b.data(), y.data()); },
                [&] { lib(n, as_lib(a.data()), as_lib(b.data()), as_lib(y.data())); });
  ratio(state);
}

// Each Arg registers a separate run, whose n the benchmark reads back through state.range(0).
void counts(benchmark::internal::Benchmark* b) {
  for (int64_t n : {100, 1000, 1000000}) b->Arg(n);
}
void thousand(benchmark::internal::Benchmark* b) { b->Arg(1000); }

}  // namespace

BENCHMARK_CAPTURE(one, exp, loop_exp, vzExp, 0.01, 3)->Name("vzExp/library_vs_loop")->ArgName("n")->Apply(counts);
// Keeps the bounds of the loop comparison above, so the two ratios of vzExp refer to identical
// inputs.
BENCHMARK_CAPTURE(one, exp_sleef, sleef_cexp, vzExp, 0.01, 3)->Name("vzExp/library_vs_sleef")->ArgName("n")->Apply(counts);
// The float baseline makes C a complex of floats, so spread narrows its values and as_lib chooses
// the 8-byte struct.
BENCHMARK_CAPTURE(one, expf, loop_expf, vcExp, 0.01, 3)->Name("vcExp/library_vs_loop")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, ln, loop_log, vzLn, 0.01, 10)->Name("vzLn/library_vs_loop")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, ln_sleef, sleef_clog, vzLn, 0.01, 10)->Name("vzLn/library_vs_sleef")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, sqrt, loop_sqrt, vzSqrt, 0.01, 10)->Name("vzSqrt/library_vs_loop")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, sin, loop_sin, vzSin, 0.01, 3)->Name("vzSin/library_vs_loop")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, tanh, loop_tanh, vzTanh, 0.01, 3)->Name("vzTanh/library_vs_loop")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, atanh, loop_atanh, vzAtanh, 0.01, 3)->Name("vzAtanh/library_vs_loop")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(one, abs, loop_abs, vzAbs, 0.01, 10)->Name("vzAbs/library_vs_loop")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, pow, loop_pow, vzPow, 0.1, 3)->Name("vzPow/library_vs_loop")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, mul, loop_mul, vzMul, 0.1, 3)->Name("vzMul/library_vs_loop")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, div, loop_div, vzDiv, 0.1, 3)->Name("vzDiv/library_vs_loop")->ArgName("n")->Apply(counts);
BENCHMARK_CAPTURE(two, add, loop_add, vzAdd, 0.1, 3)->Name("vzAdd/library_vs_loop")->ArgName("n")->Apply(counts);

// The inverse functions against the loop and, at n = 1000, against the
// element kernel they had before (vml_complex_loops.cpp), over parts of
// every region of their formulas.
#define RVN_BENCH_INVERSE(F, name)                                                                           \
  BENCHMARK_CAPTURE(one, name, loop_##name, F, 0.01, 3)->Name(#F "/library_vs_loop")->ArgName("n")->Apply(counts); \
  BENCHMARK_CAPTURE(one, name##_element, element_##name, F, 0.01, 3)                                        \
      ->Name(#F "/vector_vs_element")                                                                       \
      ->ArgName("n")                                                                                        \
      ->Apply(thousand);
// Expands to two registrations: loop_asin at the three sizes and element_asin at 1000. The second
// argument must therefore be the suffix shared by a loop_ and an element_ function.
RVN_BENCH_INVERSE(vzAsin, asin)
RVN_BENCH_INVERSE(vzAcos, acos)
RVN_BENCH_INVERSE(vzAsinh, asinh)
RVN_BENCH_INVERSE(vzAcosh, acosh)
#undef RVN_BENCH_INVERSE

BENCHMARK_MAIN();
