// The rows of kSweepFloors (vml_sweep_loops.hpp): SLEEF's functions of the
// high accuracy's bound (its u10 ones, u05 where it has nothing between,
// u15 for erfc; the exact ones for the exact functions), a register at a
// time over the vector, AVX-512 where the processor has it, else AVX2.
// The scaled functions take SLEEF's function of the scaled argument, and
// the reciprocal and power forms one operation around SLEEF's function.
#pragma GCC diagnostic ignored "-Wignored-attributes"
#include <cstdint>
#include <type_traits>

#include <immintrin.h>
#include <sleef.h>

#include "bench/vml_sleef_block_loops.hpp"
#include "bench/vml_sweep_loops.hpp"

namespace {

// The forms around SLEEF's function S on a register of type V.
template <class V> using element_of = std::remove_reference_t<decltype(V{}[0])>;
// Adds nothing to S, but gives the direct rows the same shape as the others. The row macros turn
// the form's name into a string, and the benchmark's floor_label compares it with "plain" and
// "plain2" to print the bare function name, so renaming either changes the labels.
template <class V, auto S> V plain(V x) { return S(x); }
template <class V, auto S> V plain2(V a, V b) { return S(a, b); }
// S is the truncation, so the sign of x stays: -2.75 + 2 = -0.75.
template <class V, auto S> V minus_trunc(V x) { return x - S(x); }
// The arithmetic in these forms uses the compiler's vector operators, which spread a scalar over
// the lanes. element_of gives constants the lane's own type, so one template serves double and
// float; an inexact double constant would not be narrowed to float lanes implicitly.
template <class V, auto S> V reciprocal(V x) { return element_of<V>(1) / S(x); }
// The square removes the sign before the cube root: -8 gives 64, then 4.
template <class V, auto S> V of_square(V x) { return S(x * x); }
// S must be the square root for this to be x^1.5: 4 * 2 = 8.
template <class V, auto S> V times_root(V x) { return x * S(x); }
// With S = erfc this is the normal distribution function, erfc(-x / sqrt(2)) / 2; x = 0 gives 0.5.
// A negative x reaches erfc as a positive argument, where small results keep their relative
// precision.
template <class V, auto S> V half_of_scaled(V x) {
  return element_of<V>(0.5) * S(x * element_of<V>(-0.70710678118654752440));
}
// Radians to half turns after the call: asin(1) is pi / 2, which gives about 0.5.
template <class V, auto S> V over_pi(V x) { return S(x) * element_of<V>(0.31830988618379067154); }
// The operand order is that of atan2, ordinate first: a = 1, b = 1 gives pi / 4, so about 0.25.
template <class V, auto S> V over_pi2(V a, V b) { return S(a, b) * element_of<V>(0.31830988618379067154); }
// Half turns to radians before the call, for an S that takes radians: 0.25 becomes about 0.7854.
template <class V, auto S> V of_half_turns(V x) { return S(x * element_of<V>(3.14159265358979323846)); }
// Degrees to radians, the constant being pi / 180; 45 becomes about 0.7854. S must take radians.
template <class V, auto S> V of_degrees(V x) { return S(x * element_of<V>(0.017453292519943295769)); }
// For an S that takes half turns, such as sinpi: 90 becomes 0.5. Pairing this form with a radian
// function, or of_degrees with sinpi, would still compile and time the wrong function.
template <class V, auto S> V of_degrees_in_half_turns(V x) { return S(x * element_of<V>(1.0 / 180)); }

}  // namespace

// F's row: SLEEF's function fn of accuracy acc (empty for the exact ones)
// in form.
#define RVN_FLOOR_ONE(F, form, fn, acc)                                                                           \
  {#F,                                                                                                            \
   {one_on_width<double, __m512d, __m256d, form<__m512d, Sleef_##fn##d8_##acc##avx512f>,                        \
                 form<__m256d, Sleef_##fn##d4_##acc##avx2>>},                                                     \
   {one_on_width<float, __m512, __m256, form<__m512, Sleef_##fn##f16_##acc##avx512f>,                           \
                 form<__m256, Sleef_##fn##f8_##acc##avx2>>},                                                     \
   #form, #fn, #acc}
// The leading nullptr leaves the one-operand slot empty, so the loop lands in the slot the
// benchmark reads for two operands. An empty acc pastes to nothing, as in Sleef_fmodd8_avx512f,
// and becomes an empty string in the row, from which floor_label builds the same name again.
#define RVN_FLOOR_TWO(F, form, fn, acc)                                                                           \
  {#F,                                                                                                            \
   {nullptr, two_on_width<double, __m512d, __m256d, form<__m512d, Sleef_##fn##d8_##acc##avx512f>,               \
                          form<__m256d, Sleef_##fn##d4_##acc##avx2>>},                                            \
   {nullptr, two_on_width<float, __m512, __m256, form<__m512, Sleef_##fn##f16_##acc##avx512f>,                  \
                          form<__m256, Sleef_##fn##f8_##acc##avx2>>},                                            \
   #form, #fn, #acc}

bool sweep_wide() { return kWide; }

// Rows are found by name, and the first match wins. Each name must also have a row in the user
// loops' table, since the benchmark looks them all up at the start and exits if one is absent. A
// function left out here, such as Inv, Sqrt or Div, falls back to the rounded loops' table. Some
// rows share a SLEEF function: NearbyInt and Rint both use rint, Pow and Powr both use pow. The
// accuracy must be one SLEEF offers in both precisions and at both widths, because a row pastes
// four function names from it.
const SweepFloor kSweepFloors[] = {
    RVN_FLOOR_ONE(Ceil, plain, ceil, ),
    RVN_FLOOR_ONE(Floor, plain, floor, ),
    RVN_FLOOR_ONE(Frac, minus_trunc, trunc, ),
    RVN_FLOOR_ONE(NearbyInt, plain, rint, ),
    RVN_FLOOR_ONE(Rint, plain, rint, ),
    RVN_FLOOR_ONE(Trunc, plain, trunc, ),
    RVN_FLOOR_ONE(Abs, plain, fabs, ),
    RVN_FLOOR_ONE(Cbrt, plain, cbrt, u10),
    RVN_FLOOR_ONE(InvCbrt, reciprocal, cbrt, u10),
    RVN_FLOOR_ONE(Pow2o3, of_square, cbrt, u10),
    RVN_FLOOR_ONE(Pow3o2, times_root, sqrt, u05),
    RVN_FLOOR_ONE(Exp, plain, exp, u10),
    RVN_FLOOR_ONE(Exp2, plain, exp2, u10),
    RVN_FLOOR_ONE(Exp10, plain, exp10, u10),
    RVN_FLOOR_ONE(Expm1, plain, expm1, u10),
    RVN_FLOOR_ONE(Ln, plain, log, u10),
    RVN_FLOOR_ONE(Log10, plain, log10, u10),
    RVN_FLOOR_ONE(Log2, plain, log2, u10),
    RVN_FLOOR_ONE(Log1p, plain, log1p, u10),
    RVN_FLOOR_ONE(Cos, plain, cos, u10),
    RVN_FLOOR_ONE(Sin, plain, sin, u10),
    RVN_FLOOR_ONE(Tan, plain, tan, u10),
    RVN_FLOOR_ONE(Acos, plain, acos, u10),
    RVN_FLOOR_ONE(Asin, plain, asin, u10),
    RVN_FLOOR_ONE(Atan, plain, atan, u10),
    RVN_FLOOR_ONE(Cosh, plain, cosh, u10),
    RVN_FLOOR_ONE(Sinh, plain, sinh, u10),
    RVN_FLOOR_ONE(Tanh, plain, tanh, u10),
    RVN_FLOOR_ONE(Acosh, plain, acosh, u10),
    RVN_FLOOR_ONE(Asinh, plain, asinh, u10),
    RVN_FLOOR_ONE(Atanh, plain, atanh, u10),
    RVN_FLOOR_ONE(Erf, plain, erf, u10),
    RVN_FLOOR_ONE(Erfc, plain, erfc, u15),
    RVN_FLOOR_ONE(CdfNorm, half_of_scaled, erfc, u15),
    RVN_FLOOR_ONE(LGamma, plain, lgamma, u10),
    RVN_FLOOR_ONE(TGamma, plain, tgamma, u10),
    RVN_FLOOR_ONE(Sinpi, plain, sinpi, u05),
    RVN_FLOOR_ONE(Cospi, plain, cospi, u05),
    RVN_FLOOR_ONE(Tanpi, of_half_turns, tan, u10),
    RVN_FLOOR_ONE(Acospi, over_pi, acos, u10),
    RVN_FLOOR_ONE(Asinpi, over_pi, asin, u10),
    RVN_FLOOR_ONE(Atanpi, over_pi, atan, u10),
    RVN_FLOOR_ONE(Sind, of_degrees_in_half_turns, sinpi, u05),
    RVN_FLOOR_ONE(Cosd, of_degrees_in_half_turns, cospi, u05),
    RVN_FLOOR_ONE(Tand, of_degrees, tan, u10),
    RVN_FLOOR_TWO(Pow, plain2, pow, u10),
    RVN_FLOOR_TWO(Powr, plain2, pow, u10),
    RVN_FLOOR_TWO(Atan2, plain2, atan2, u10),
    RVN_FLOOR_TWO(Atan2pi, over_pi2, atan2, u10),
    RVN_FLOOR_TWO(Hypot, plain2, hypot, u05),
    RVN_FLOOR_TWO(CopySign, plain2, copysign, ),
    RVN_FLOOR_TWO(NextAfter, plain2, nextafter, ),
    RVN_FLOOR_TWO(Fdim, plain2, fdim, ),
    RVN_FLOOR_TWO(Fmax, plain2, fmax, ),
    RVN_FLOOR_TWO(Fmin, plain2, fmin, ),
    RVN_FLOOR_TWO(Remainder, plain2, remainder, ),
    RVN_FLOOR_TWO(Fmod, plain2, fmod, ),
};
// Taken from the array, so a new row is counted without a second edit.
const int kSweepFloorCount = static_cast<int>(sizeof kSweepFloors / sizeof kSweepFloors[0]);
