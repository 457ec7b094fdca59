// Short vector forms of the circular functions of radians for the lower
// accuracy, and from tier 7 the single hypotenuse's in float lanes; the
// kernel's turns for the lower accuracy's own forms (batched).
//
// From tier 7: x = n pi + r, n the nearest integer to x / pi (the sine) or
// the nearest integer and a half (the cosine), r by three fused steps with
// pi held in three parts. The first step is exact (for |x| >= 2, x and n
// times the first part are multiples of that part's last bit, 2^-51 in
// double and 2^-22 in float, and r is within pi / 2; below, the two are
// within a factor 2), the other two round relative to r, so that results
// near the zeros keep their relative accuracy. Then sin r = r + r^3 P(r^2)
// on |r| <= pi / 2, the sign from n's parity: double lanes within 2.1 ulps
// (the most measured over millions of arguments from 2^-32 to 2^22 and
// next to every zero below 2^22), float lanes (the same in float
// arithmetic on a shorter polynomial) within 2.7 (every float of [2^-20,
// 2^14]); the most where the result is just below 1, r near pi / 2. The
// lanes beyond the reduction's range (a NaN and an infinity too) are a NaN
// for the element kernel (half_period_la), whatever their neighbours:
// within
// 1.91 ulps in double and 2.62 in float at most measured (the sine; the
// cosine 1.99 and 2.65; tools/vml_lower_accuracy_check.cpp, every 7th
// float and 2^26 doubles of [-2^23, 2^23]). Below tier 7, without the
// fused steps, the lower accuracy stays with SLEEF's functions. The sine
// and cosine of degrees (lanes_trig.hpp) take the same reduction on the
// exact one by 180 degrees and fits in degrees.

#pragma once

#include "lanes.hpp"
#include "lanes_arc.hpp"
#include "lanes_real.hpp"

namespace rvn::standin::vml::simd {

// (sin r - r) / r^3 in r^2 on |r| <= 1.0001 pi/2: Chebyshev fits (the
// float one interpolated on 1.0002 pi/2), coefficients rounded to double
// (relative error of the sine 2^-54.6) and to float (2^-24.8);
// tools/fit_circ.py.
constexpr double kSinRadians[] = {-0x1.5555555555555p-3, 0x1.1111111111107p-7,  -0x1.a01a01a018aa6p-13,
                                  0x1.71de3a54562a8p-19, -0x1.ae6455a1a9e7ep-26, 0x1.6124014cbe2fcp-33,
                                  -0x1.ae513415aadccp-41, 0x1.89a3f16388edcp-49};
constexpr float kSinRadiansF[] = {-0x1.555554p-3f, 0x1.11104cp-7f, -0x1.9fb672p-13f, 0x1.619feap-19f};

// The half period the short forms reduce by, pi, of each precision as
// three parts (each the rounding of what the ones before leave), the
// reciprocal, the largest magnitude the reduction takes (n below 2^21 in
// double, 2^13 in float, where the third part's product still carries r's
// relative accuracy at the closest approaches to n pi), the lanes' bits
// and the number whose sum with n holds n's parity in the lowest bit.
template <class E> struct PiInParts;
template <> struct PiInParts<double> {
  static constexpr double p1 = 0x1.921fb54442d18p1, p2 = 0x1.1a62633145c07p-53, p3 = -0x1.f1976b7ed8fbcp-109,
                          inv = 0x1.45f306dc9c883p-2, limit = 0x1p22, shifter = 0x1.8p52;
  static constexpr const auto& poly = kSinRadians;
  using bits = vu;
};
template <> struct PiInParts<float> {
  static constexpr float p1 = 0x1.921fb6p1f, p2 = -0x1.777a5cp-24f, p3 = -0x1.ee59dap-49f, inv = 0x1.45f306p-2f,
                         limit = 0x1p14f, shifter = 0x1.8p23f;
  static constexpr const auto& poly = kSinRadiansF;
  using bits = vuf;
};
// x - n h in radians, h the half period of P.
template <class P, class V> inline V half_periods_off(V x, V n) {
  V r = fused_mul_add(-n, broadcast(P::p1), x);
  r = fused_mul_add(-n, broadcast(P::p2), r);
  return fused_mul_add(-n, broadcast(P::p3), r);
}

// Whether every lane's magnitude is within limit (a NaN's never is).
template <class V, class E> inline bool all_within(V x, E limit) {
  constexpr unsigned every = (1u << (sizeof(V) / sizeof(E))) - 1u;
  return sign((V)(abs_of(x) <= limit)) == every;
}

// sin x (Cosine false) or cos x = (-1)^(k+1) sin(x - (k + 1/2) h), k the
// nearest integer to x / h - 1/2, h the half period of P, in lanes of P's
// precision, without a branch to a form of the whole range: r is a NaN in
// the lanes beyond the limit (a NaN and an infinity too), whose results
// the element kernel computes again, as it does the zeros and the results
// below the normal range (one blend costs less than the test of the
// register and the call the loop would keep room for). With P::sine (the
// degrees of lanes_trig.hpp) x - n h stays in P's unit, exact, and P's own
// fit takes it; else r in radians by half_periods_off.
template <class P, bool Cosine, class V> inline V half_period_la(V x) {
  using E = decltype(x[0] + 0);
  using U = typename P::bits;
  const V k = round_by<Rounding::nearest>(Cosine ? fused_mul_add(x, broadcast(P::inv), -broadcast(E(0.5)))
                                                         : x * P::inv);
  const V n = Cosine ? k + E(0.5) : k;
  V r;
  if constexpr (requires { P::sine; }) r = fused_mul_add(-n, broadcast(P::half), x);
  else r = half_periods_off<P>(x, n);
  r = by_sign_bit((U)(abs_of(x) <= P::limit), r, broadcast(E(__builtin_nan(""))));
  const V z = r * r;
  V s;
  if constexpr (requires { P::sine; }) s = P::sine(r, z);
  else s = fused_mul_add(r * z, horner(z, P::poly), r);
  U parity = (U)(k + P::shifter) << (8 * sizeof(E) - 1);  // exact: |k| is far below the shifter
  if constexpr (Cosine) parity = parity ^ (U)(broadcast(E(-0.0)));
  return (V)((U)(s) ^ parity);
}
inline const vd sin_d_half_period(vd x) { return half_period_la<PiInParts<double>, false>(x); }
// The lanes of ones whose magnitude is beyond limit, a NaN's too.
inline vu beyond(vd x, double limit) { return lanes_of_ones(above_or_nan(abs_d(x), broadcast(limit))); }
// The double cosine the same, in fewer operations with the same results:
// -(k + 1/2) by one subtraction (exact), the reduction's steps adding its
// products; the parity with the cosine's sign from k plus the shifter and
// one; the lanes beyond the limit (a NaN and an infinity too) a NaN by
// one or of the comparison's lanes of ones at the end, off the chain of
// the reduction and the fit.
inline const vd cos_d_half_period(vd x) {
  using P = PiInParts<double>;
  const vd k = round_by<Rounding::nearest>(fused_mul_add(x, broadcast(P::inv), -broadcast(0.5)));
  const vd n = -0.5 - k;
  vd r = fused_mul_add(n, broadcast(P::p1), x);
  r = fused_mul_add(n, broadcast(P::p2), r);
  r = fused_mul_add(n, broadcast(P::p3), r);
  const vd z = r * r;
  const vd s = fused_mul_add(r * z, horner(z, P::poly), r);
  const vu parity = (vu)(k + (P::shifter + 1.0)) << 63;  // exact: |k| is far below the shifter
  return (vd)(((vu)(s) ^ parity) | beyond(x, P::limit));
}
inline const vf sin_f_half_period(vf x) { return half_period_la<PiInParts<float>, false>(x); }
inline const vf cos_f_half_period(vf x) { return half_period_la<PiInParts<float>, true>(x); }
// SLEEF's circular functions, each lane by its own reduction's range.
// SLEEF takes one reduction for a whole register, the one its largest
// lane needs (for a double beyond 15 another, beyond 10^14 another still;
// a float's beyond 62.5 for the 3.5-ulp tangent, 125 and 39000), so that
// an ordinary lane's result would depend on its neighbours: here each
// class of lanes by those ranges (by_classes of lanes.hpp) is computed in
// a register of its own class, one call where the register holds one
// class. Declared as SLEEF declares its functions (the rows of the table
// of forms pair them with the library's own forms, whose types agree).
constexpr double kSleefTrigBounds[] = {15, 1e14};
constexpr float kSleefTrigBoundsF[] = {62.5f, 125, 39000};
inline const vd sin_d_u10(vd x) { return by_classes_of<RVN_LANES_SLEEF(sin, u10)>(x, kSleefTrigBounds); }
inline const vd cos_d_u10(vd x) { return by_classes_of<RVN_LANES_SLEEF(cos, u10)>(x, kSleefTrigBounds); }
inline const vd tan_d_u10(vd x) { return by_classes_of<RVN_LANES_SLEEF(tan, u10)>(x, kSleefTrigBounds); }
inline const vf sin_f_u10(vf x) { return by_classes_of<RVN_LANES_SLEEF_F(sin, u10)>(x, kSleefTrigBoundsF); }
inline const vf cos_f_u10(vf x) { return by_classes_of<RVN_LANES_SLEEF_F(cos, u10)>(x, kSleefTrigBoundsF); }
inline const vf tan_f_u10(vf x) { return by_classes_of<RVN_LANES_SLEEF_F(tan, u10)>(x, kSleefTrigBoundsF); }
inline const vd tan_d_u35(vd x) { return by_classes_of<RVN_LANES_SLEEF(tan, u35)>(x, kSleefTrigBounds); }
inline const vf tan_f_u35(vf x) { return by_classes_of<RVN_LANES_SLEEF_F(tan, u35)>(x, kSleefTrigBoundsF); }
// The 3.5-ulp sine and cosine under the library's names (below tier 7).
inline const vd sin_d_la(vd x) { return by_classes_of<RVN_LANES_SLEEF(sin, u35)>(x, kSleefTrigBounds); }
inline const vd cos_d_la(vd x) { return by_classes_of<RVN_LANES_SLEEF(cos, u35)>(x, kSleefTrigBounds); }
inline const vf sin_f_la(vf x) { return by_classes_of<RVN_LANES_SLEEF_F(sin, u35)>(x, kSleefTrigBoundsF); }
inline const vf cos_f_la(vf x) { return by_classes_of<RVN_LANES_SLEEF_F(cos, u35)>(x, kSleefTrigBoundsF); }
// The library's own forms above in turns: stored as computed and
// classified from memory a turn later, as the calls' results are, which
// costs them less than the classes in registers.
template <> inline constexpr bool batched<&sin_d_half_period> = true;
template <> inline constexpr bool batched<&sin_f_half_period> = true;
template <> inline constexpr bool batched<&cos_d_half_period> = true;
template <> inline constexpr bool batched<&cos_f_half_period> = true;

// The single-precision hypotenuse at the lower accuracy in float lanes
// (forms.hpp takes it from tier 7): the sum of the squares, one of them
// exact in the fused step, rounded once and its root, within 1 ulp where
// the sum is above 2^-121 (a smaller square lost to the subnormals then
// weighs below 2^-29 of it); lower sums go to the element kernel, and so
// do the overflowing ones as the infinities they give.
inline vf hypot_f_la(vf a, vf b) {
  const vf x = abs_f(a), y = abs_f(b);
  const vf s = fused_mul_add(x, x, y * y);
  return only(less(broadcast(0x1p-121f), s), sqrt_f(s));
}

// The lower accuracy's own forms of the single hypotenuse and the double
// cube root (the inverse circular functions' in lanes_arc.hpp, the error
// functions' in lanes_erf_la_float.hpp): stored as computed and classified
// from memory a turn later, as the calls' results are, which costs them
// less than the classes in registers; and so SLEEF's 3.5-ulp single cube
// root in the row of the library's own forms that forms.hpp gives it at
// AVX2.
template <> inline constexpr bool batched<&hypot_f_la> = true;
template <> inline constexpr bool batched<&cbrt_d_la> = true;
template <> inline constexpr bool batched<&cbrt_f_la> = true;

}  // namespace rvn::standin::vml::simd
