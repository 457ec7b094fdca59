// Vector forms of the real functions that SLEEF has no entry for, at the
// width of this library's tier: plain lane arithmetic and SLEEF's vector
// functions, with one correction step where two roundings would cost more
// than the accuracy allows. Single precision runs a double form on the
// two halves of a register and rounds once when narrowing, as the element
// kernels evaluate it (where the double result is far more accurate than
// a float needs, a cheaper double form than the double function's own),
// or, where float arithmetic alone is within the bound, float lanes.
//
// A lane that a form does not cover (an operand that is not a normal
// finite number, or one outside the range where the form's intermediate
// products stay normal) gives a NaN: the kernel then computes that element
// again with the element kernel, as it does for every special result.
//
// The functions by magnitude and sign are in lanes_magnitude.hpp; the
// entries of the lower accuracies and of single precision that are not
// here, in lanes_real_entries.hpp.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <sleef.h>

#include "lanes.hpp"

namespace rvn::standin::vml::simd {

// x multiplied by a constant held as hi + lo, rounded once.
inline vd times(vd x, double hi, double lo) {
  const vd h = broadcast(hi);
  const vd p = x * h;
  return p + (product_error(x, h, p) + x * lo);
}

// --------------------------------------------------------------- rounding
// To an integer in the current rounding direction, toward zero, toward
// +infinity and toward -infinity, exact (round_by of the instruction
// set's header: by instruction, or below SSE4.1 by exact steps).
inline vd rint_d(vd x) { return round_by<Rounding::current>(x); }
inline vd trunc_d(vd x) { return round_by<Rounding::toward_zero>(x); }
inline vf trunc_f(vf x) { return round_by<Rounding::toward_zero>(x); }
inline vd ceil_d(vd x) { return round_by<Rounding::up>(x); }
inline vf ceil_f(vf x) { return round_by<Rounding::up>(x); }
inline vd floor_d(vd x) { return round_by<Rounding::down>(x); }
inline vf floor_f(vf x) { return round_by<Rounding::down>(x); }
// Rounding in the current direction raises inexact alone, which the kernel
// never hands on: the two are one form.
inline vd nearbyint_d(vd x) { return rint_d(x); }

// The fraction with the sign of x, exact: a zero (of an integer) too,
// whatever the rounding direction.
// (the same from the integral part t of x, for a caller that keeps t).
inline vd fraction_d(vd x, vd t) { return with_sign_of(abs_d(x - t), x); }
inline vd frac_d(vd x) { return fraction_d(x, trunc_d(x)); }

// To the nearest integer, halfway cases away from zero, exact in every
// rounding direction, and for a finite x raising nothing
// (round_half_away of the instruction set's header).
inline vd round_d(vd x) { return round_half_away(x); }
// The same with the sum rounded toward zero by MXCSR's direction (which
// the watched kernel sets for the loop alone, where it takes this form):
// the integral part of x + 1/2 with x's sign. Right in that direction
// only.
inline vd round_d_toward_zero(vd x) { return trunc_d(x + with_sign_of(broadcast(0.5), x)); }

// The binary exponent of a normal x.
inline vd logb_d(vd x) {
  const vu e = ((vu)(x) >> 52) & 0x7ffull;
  const vu normal = (vu)(e != 0ull) & (vu)(e != 0x7ffull);
  // e in the low bits of 2^52 gives 2^52 + e exactly.
  const vd v = (vd)(e | 0x4330000000000000ull) - (0x1p52 + 1023.0);
  return only(normal, v);
}

// ------------------------------------------------------------ roots, powers
// 1 / sqrt(x), rounded twice: within 1 ulp of the rounded result for
// every positive x of either precision. With x = 4^k m, m in [1, 4), the
// root of m is off by at most half an ulp of [1, 2), which moves its
// reciprocal t = 1 / sqrt(m) in (1/2, 1] by at most t^2 < 1 ulp of
// [1/2, 1); the two roundings to nearest add half an ulp each, so that
// the result and t rounded, both on the grid of [1/2, 1], lie less than
// two ulps apart. Every special result shows as one.
inline vd invsqrt_rounded(vd x) { return 1.0 / sqrt_d(x); }

// From the processor's estimate within 2^-14 (AVX-512): one Newton step
// to within 2^-27, then one more whose residual 1 - x y^2 is exact to
// 2^-78 and whose second-order term is kept, so that only the last
// addition rounds (within 0.501 ulp). x within [2^-1000, 2^960], where
// y^2 and its rounding error stay normal. The lower accuracies take it
// too.
inline vd invsqrt_d_estimate(vd x) {
  const vd y0 = rough_reciprocal_sqrt(x);
  const vd y1 = fused_mul_add(0.5 * y0, residual(x * y0, y0, broadcast(1.0)), y0);
  const vd h = y1 * y1;
  const vd r = residual(x, fused_mul_add(y1, y1, -h), residual(x, h, broadcast(1.0)));
  const vd y = fused_mul_add(y1 * r, fused_mul_add(r, broadcast(0.375), broadcast(0.5)), y1);
  return only(within(x, 0x1p-1000, 0x1p960) & positive(x), y);
}
// Without the estimate: the root s rounded, y0 = 1 / s rounded, and the
// errors of both exactly: r = 1 - s y0 (1 - p is exact, p within 2^-52 of
// 1) and e = s^2 - x (fused, or each in two parts). Then 1 / sqrt(x) = y0
// (1 + r + e y0^2 / 2) but for terms below 2^-104, the correction added
// to y0 by the last step alone: within a hair over half an ulp. x from
// 2^-900 on, where e's bits and the products' stay normal (a lane below
// gives a NaN, which the element kernel computes again); the lower
// accuracies keep the two roundings.
inline vd invsqrt_d(vd x) {
  const vd s = sqrt_d(x);
  const vd y0 = 1.0 / s;
  const vd r = residual(s, y0, broadcast(1.0));
  const vd e = square_excess(s, x);
  // (e y0) y0: y0^2 would leave the normal range near the largest x.
  const vd t = mul_add(0.5 * (e * y0), y0, r);
  return only((vu)(x >= 0x1p-900), mul_add(y0, t, y0));
}
inline vd invsqrt_d_la(vd x) { return invsqrt_rounded(x); }

// x^(3/2) = x sqrt(x), with sqrt(x) = s - (s^2 - x) / (2 s) and x / s
// taken as s in the correction.
inline vd pow3o2_d(vd x) {
  const vd s = sqrt_d(x);
  const vd p = x * s;
  const vd r = p + (product_error(x, s, p) - 0.5 * (s * square_excess_in_parts(s, x)));
  return only(within(x, 0x1p-600, 0x1p600) & positive(x), r);
}
// Within the low accuracy's bound, and as the double form of the single
// precision function (rounded to float once more): the two roundings
// alone. Every special result shows as one.
inline vd pow3o2_d_la(vd x) { return x * sqrt_d(x); }

// For |x| within [2^-900, 2^900]: y + dy = |x|^(-1/3), dy from one Newton
// step on |x| y^3 = 1 with its residual in exact products and its
// second-order term, y an estimate.
// With the fused operations: y from an estimate of the exponent's third
// taken from the bits of |x| (third_of_bits, within 3.5%), then two steps
// of third order without exact products: the first leaves it within
// 2^-12.3 (some 1650 float ulps), the second within 2^-34.7, both
// measured (at tiers 7 and 9) over 2^24 arguments spread over [1/2, 4),
// every exponent modulo 3; the step after it (its residual of second
// order) takes it to the result's accuracy.
inline vd inverse_cube_root_estimate(vd m) {
  vd y = third_of_bits(m);
  for (int k = 0; k < 2; ++k) {
    const vd r = residual(m, y * y * y, broadcast(1.0));
    y = fused_mul_add(y * r, fused_mul_add(r, broadcast(2.0 / 9.0), broadcast(1.0 / 3.0)), y);
  }
  return y;
}
// Without them, y from SLEEF's cube root.
inline vd inverse_cube_root_by_sleef(vd m) { return 1.0 / RVN_LANES_SLEEF(cbrt, u35)(m); }
template <vd (*Estimate)(vd)> struct InverseCubeRootFrom {
  vd y, dy;
  explicit InverseCubeRootFrom(vd m) {
    y = Estimate(m);
    const vd p2 = y * y;
    const vd e2 = product_error(y, y, p2);
    const vd p3 = p2 * y;
    const vd e3 = product_error(p2, y, p3) + e2 * y;
    const vd p4 = m * p3;
    const vd e4 = product_error(m, p3, p4) + m * e3;
    const vd r = (1.0 - p4) - e4;
    dy = (y * r) * (1.0 / 3.0 + (2.0 / 9.0) * r);
  }
};
using InverseCubeRoot = InverseCubeRootFrom<&inverse_cube_root_estimate>;

// x^(-1/3) and x^(2/3) = |x| |x|^(-1/3) from either estimate (the forms
// with SLEEF's below tier 7).
template <vd (*Estimate)(vd)> inline vd invcbrt_from(vd x) {
  const InverseCubeRootFrom<Estimate> t(abs_d(x));
  return only(within(x, 0x1p-900, 0x1p900), with_sign_of(t.y + t.dy, x));
}
template <vd (*Estimate)(vd)> inline vd pow2o3_from(vd x) {
  const vd m = abs_d(x);
  const InverseCubeRootFrom<Estimate> t(m);
  const vd p = m * t.y;
  return only(within(x, 0x1p-900, 0x1p900), p + (product_error(m, t.y, p) + m * t.dy));
}
inline vd invcbrt_d(vd x) { return invcbrt_from<&inverse_cube_root_estimate>(x); }
inline vd invcbrt_d_sleef_seed(vd x) { return invcbrt_from<&inverse_cube_root_by_sleef>(x); }
inline vd pow2o3_d(vd x) { return pow2o3_from<&inverse_cube_root_estimate>(x); }
inline vd pow2o3_d_sleef_seed(vd x) { return pow2o3_from<&inverse_cube_root_by_sleef>(x); }
// The lower accuracies at AVX2: the estimate y of |x|^(-1/3) (two
// third-order steps, within 2^-34.7), then one Newton step y + y r / 3 on
// r = 1 - (|x| y) y^2, its two products rounded (r within 2^-52 of the
// exact residual, y + y r / 3 within 2^-53.5 before its rounding):
// within 2 ulps (0.993 measured over 2^26 arguments), without the exact
// products of the full accuracy's step. The same range as there.
inline vd invcbrt_d_la(vd x) {
  const vd m = abs_d(x);
  const vd y = inverse_cube_root_estimate(m);
  const vd r = fused_mul_add(-(m * y), y * y, broadcast(1.0));
  return only(within(x, 0x1p-900, 0x1p900), with_sign_of(fused_mul_add(y * r, broadcast(1.0 / 3.0), y), x));
}
// Below tier 7, SLEEF's root.
inline vd invcbrt_d_la_by_sleef(vd x) { return 1.0 / RVN_LANES_SLEEF(cbrt, u10)(x); }

// x^(1/3) = |x| (y + dy)^2 with y^2 and |x| y^2 exact in two parts each:
// within 0.501 ulp. Zeros, infinities and NaNs give results that are not
// normal numbers, which the element kernel computes again.
// Magnitudes beyond 2^900 or below 2^-900 (subnormals too) are scaled by
// 2^-600 or 2^600 first, the root by 2^200 or 2^-200 after, exactly.
inline vd cbrt_d(vd x) {
  const vd a = abs_d(x);
  const vu high = (vu)(a > 0x1p900), low = (vu)(a < 0x1p-900);
  const vd one = broadcast(1.0);
  const vd m = a * (high ? broadcast(0x1p-600) : low ? broadcast(0x1p600) : one);
  const InverseCubeRoot t(m);
  const vd y2 = t.y * t.y;
  const vd e2 = product_error(t.y, t.y, y2);
  const vd p = m * y2;
  const vd r = p + (product_error(m, y2, p) + m * (e2 + 2.0 * (t.y * t.dy)));
  return with_sign_of(r * (high ? broadcast(0x1p200) : low ? broadcast(0x1p-200) : one), x);
}
// The lower accuracies at AVX2, on a short chain of few operations. The
// estimate y0 of m^(-1/3), m = |x|, as inverse_cube_root_estimate takes
// it (within 3.5%), but the third of the upper half of m's bits by one
// unsigned product, hi 0xaaaaaaab = 2 hi / 3 2^32 (its floor at bit 33,
// the bits below it, shifted into the lower half, moving y0 by less than
// 2^-20); one third-order step on r0 = 1 - (m y0) y0^2 leaves y1 within
// 2^-12.3. Then c = (m y1) y1 and r = 1 - c y1 (|r| < 2^-10.6, exact but
// for its own rounding, fused), and cbrt(m) = c (1 - r)^(-2/3) (1 + d)^(-1/3),
// d the rounding of c's two products: the binomial series of (1 - r)^(-2/3)
// to r^4 (its tail 0.43 r^5 < 2^-54), c + (c r) P(r) with P by Estrin's
// scheme, leaves d / 3 and the last rounding, within 1.2 ulps. No product
// leaves the normal range for a normal m, and a zero, an infinity or a NaN
// gives a result that is not a normal number; a subnormal m (whose bits
// give no estimate) is screened by one integer compare into a NaN, the
// sign put on with it. The element kernel computes those lanes again.
inline vd cbrt_d_la(vd x) {
  const vd m = abs_d(x);
  const vu hi = (vu)m >> 32;
  const vu third = low_words_product(hi, vu{} + 0xaaaaaaab) >> 1;
  const vd y0 = (vd)(0x553ef0ff00000000ull - third);
  const vd r0 = fused_mul_add(-(m * y0), y0 * y0, broadcast(1.0));
  const vd y1 = fused_mul_add(y0 * r0, fused_mul_add(r0, broadcast(2.0 / 9.0), broadcast(1.0 / 3.0)), y0);
  const vd c = (m * y1) * y1;
  const vd r = fused_mul_add(-c, y1, broadcast(1.0));
  const vd p = fused_mul_add(fused_mul_add(r, broadcast(110.0 / 243.0), broadcast(40.0 / 81.0)), r * r,
                             fused_mul_add(r, broadcast(5.0 / 9.0), broadcast(2.0 / 3.0)));
  const vd s = fused_mul_add(c * r, p, c);
  const vu subnormal = (vu)(m < DBL_MIN);
  return (vd)((vu)s | (subnormal | ((vu)x & 0x8000000000000000ull)));
}
// The double forms of the single-precision roots: the estimate (two
// third-order steps, within 2^-34.7) without the exact step, and for the
// square roots the processor's estimate of 1/sqrt within 2^-14 and one
// Newton step (2^-27.4; x^2 is exact for a float x), far within the float
// results' half ulp once rounded.
inline vd invcbrt_d_float(vd x) { return with_sign_of(inverse_cube_root_estimate(abs_d(x)), x); }
inline vd cbrt_d_float(vd x) {
  const vd m = abs_d(x);
  const vd y = inverse_cube_root_estimate(m);
  return with_sign_of(m * (y * y), x);
}
inline vd pow2o3_d_float(vd x) {
  const vd m = abs_d(x);
  return m * inverse_cube_root_estimate(m);
}
inline vd invsqrt_d_float(vd x) {
  const vd y = rough_reciprocal_sqrt(x);
  return fused_mul_add(0.5 * y, residual(x * y, y, broadcast(1.0)), y);
}
inline vd pow3o2_d_float(vd x) { return (x * x) * invsqrt_d_float(x); }
inline vf cbrt_f(vf x) { return through_double<cbrt_d_float>(x); }
// SLEEF's 3.5-ulp float cube root (at AVX2 it measured faster than the
// double form); below tier 7 SLEEF's roots in either precision.
inline vf cbrt_f_la(vf x) { return RVN_LANES_SLEEF_F(cbrt, u35)(x); }
inline vd cbrt_d_by_sleef(vd x) { return RVN_LANES_SLEEF(cbrt, u10)(x); }
inline vd cbrt_d_la_by_sleef(vd x) { return RVN_LANES_SLEEF(cbrt, u35)(x); }
inline vf cbrt_f_by_sleef(vf x) { return RVN_LANES_SLEEF_F(cbrt, u10)(x); }
inline vf cbrt_f_la_by_sleef(vf x) { return RVN_LANES_SLEEF_F(cbrt, u35)(x); }

// sqrt(a^2 + b^2) from the squares and their sum in two parts each, the
// root corrected by the residual of its square: within 0.501 ulp, for the
// larger magnitude within [2^-450, 2^450] (the smaller's square may
// underflow: it is then below 2^-53 of the larger's); the rest go to the
// element kernel.
inline vd hypot_d(vd a, vd b) {
  const vd x = abs_d(a), y = abs_d(b);
  const vd px = x * x, py = y * y;
  vd es;
  const vd s = two_sum(px, py, es);
  const vd low = es + (product_error(x, x, px) + product_error(y, y, py));
  const vd r = sqrt_d(s);
  const vd h = r + ((low - square_excess_in_parts(r, s)) * 0.5) * rough_reciprocal(r);
  return only(within(x > y ? x : y, 0x1p-450, 0x1p450), h);
}
// Within 1.5 ulp: the sum of the squares (one of them exact where the
// tier fuses) rounded once or twice, then the root. For floats widened to
// double, whose squares are exact and cannot overflow, the error rounding
// to float hides.
inline vd hypot_d_la(vd a, vd b) {
  const vd x = abs_d(a), y = abs_d(b);
  return only(within(x > y ? x : y, 0x1p-450, 0x1p450), sqrt_d(mul_add(x, x, y * y)));
}
inline vd hypot_d_float(vd a, vd b) { return sqrt_d(a * a + b * b); }
inline vf hypot_f(vf a, vf b) { return through_double<hypot_d_float>(a, b); }

// ---------------------------------------------- powers of two by sixteenths
// The table of the exponentials of the error functions and the hyperbolic
// functions: 2^(j/16) = hi + lo, j = 0 ... 15, lo the rounding of hi,
// within 2^-105 of the power in double, 2^-47 in single (tools/fit_constants.py).
alignas(64) constexpr double kTwoToSixteenthsHi[16] = {
    0x1.0000000000000p+0, 0x1.0b5586cf9890fp+0, 0x1.172b83c7d517bp+0, 0x1.2387a6e756238p+0,
    0x1.306fe0a31b715p+0, 0x1.3dea64c123422p+0, 0x1.4bfdad5362a27p+0, 0x1.5ab07dd485429p+0,
    0x1.6a09e667f3bcdp+0, 0x1.7a11473eb0187p+0, 0x1.8ace5422aa0dbp+0, 0x1.9c49182a3f090p+0,
    0x1.ae89f995ad3adp+0, 0x1.c199bdd85529cp+0, 0x1.d5818dcfba487p+0, 0x1.ea4afa2a490dap+0};
alignas(64) constexpr double kTwoToSixteenthsLo[16] = {
    0x0.0p+0,               0x1.8a62e4adc610bp-54,  -0x1.19041b9d78a76p-55, 0x1.9b07eb6c70573p-54,
    0x1.6f46ad23182e4p-55,  0x1.ada0911f09ebcp-55,  0x1.d4397afec42e2p-56,  0x1.6324c054647adp-54,
    -0x1.bdd3413b26456p-54, -0x1.41577ee04992fp-55, 0x1.6e9f156864b27p-54,  0x1.c7c46b071f2bep-56,
    0x1.7a1cd345dcc81p-54,  0x1.11065895048ddp-55,  0x1.2ed02d75b3707p-55,  -0x1.e9c23179c2893p-54};
alignas(64) constexpr float kTwoToSixteenthsHiF[16] = {
    0x1.0p+0f,      0x1.0b5586p+0f, 0x1.172b84p+0f, 0x1.2387a6p+0f, 0x1.306fep+0f,  0x1.3dea64p+0f,
    0x1.4bfdaep+0f, 0x1.5ab07ep+0f, 0x1.6a09e6p+0f, 0x1.7a1148p+0f, 0x1.8ace54p+0f, 0x1.9c4918p+0f,
    0x1.ae89fap+0f, 0x1.c199bep+0f, 0x1.d5818ep+0f, 0x1.ea4afap+0f};
alignas(64) constexpr float kTwoToSixteenthsLoF[16] = {
    0x0.0p+0f,       0x1.9f3122p-25f,  -0x1.c15742p-27f, 0x1.ceac48p-25f,  0x1.4636e2p-25f,  0x1.824684p-25f,
    -0x1.593abcp-25f, -0x1.5bd5ecp-27f, 0x1.9fcef4p-26f,  -0x1.829fdp-25f,  0x1.15506ep-27f,  0x1.51f848p-27f,
    -0x1.a94b14p-26f, -0x1.3d56b2p-27f, -0x1.822dbcp-27f, 0x1.52486cp-27f};

}  // namespace rvn::standin::vml::simd
