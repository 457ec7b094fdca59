// Vector forms of the circular functions in half turns and in degrees.
//
// x = k u + r exactly, u the quarter period (1/2 half turn, 90 degrees),
// k the nearest integer to x / u and |r| <= u / 2; then r in radians, held
// as h + l (h rounded, l its error and the constant's low part), and the
// sine and cosine of h + l by polynomials on [-pi/4, pi/4], to first order
// in l. k mod 4 picks the function and the sign; a tangent is the quotient
// of the two, its rounding corrected where the full accuracy needs it.
// Single precision runs in float lanes on float polynomials, and on
// shorter polynomials in double lanes (rounded once when narrowing) where
// the float reduction is not exact.
//
// Results near the zeros keep their relative accuracy (r and the products
// with the radian constant are exact or carry their errors); the zeros
// themselves and the poles give a zero or a non-finite value, which the
// element kernel computes again with its signs and statuses. So do the
// lanes outside the reduction's exact range, and the tiniest arguments,
// whose products with the constant would lose their exact errors.
#pragma once

#include "lanes.hpp"
#include "lanes_circ.hpp"
#include "lanes_real.hpp"

namespace rvn::standin::vml::simd {

// sin(h) = h + h^3 S(h^2), cos(h) = 1 - h^2 / 2 + h^4 C(h^2) on |h| <=
// 1.0005 pi/4: Chebyshev fits of S and C in h^2, coefficients rounded to
// double; relative errors with those coefficients 2^-57.1 (sine) and
// 2^-59.5 (cosine); the short ones, for single precision's tangent,
// 2^-35.6 and 2^-39.5. kSinHalf: the sine on |h| <= 1.0001 pi/2 for single
// precision, 2^-33.1 (tools/fit_circ.py).
constexpr double kSinPoly[] = {-0x1.5555555555555p-3, 0x1.1111111111110p-7,  -0x1.a01a01a01992fp-13,
                               0x1.71de3a545f835p-19, -0x1.ae645410e9193p-26, 0x1.61217d923a998p-33,
                               -0x1.ab16f5bc68a29p-41};
constexpr double kCosPoly[] = {0x1.5555555555555p-5,  -0x1.6c16c16c16c16p-10, 0x1.a01a01a019d06p-16,
                               -0x1.27e4fb77125c5p-22, 0x1.1eed8deac3d25p-29, -0x1.9394b8bd3b322p-37,
                               0x1.ab77954421f46p-45};
constexpr double kSinShort[] = {-0x1.555555545d0d9p-3, 0x1.11110decc7187p-7, -0x1.a013a45587fc0p-13,
                                0x1.6dbcfb3cb85c8p-19};
constexpr double kCosShort[] = {0x1.55555555027acp-5, -0x1.6c16bf534c846p-10, 0x1.a015c25343172p-16,
                                -0x1.25239a89d2d5fp-22};
constexpr double kSinHalf[] = {-0x1.555555546014ap-3, 0x1.11110fda7067bp-7, -0x1.a0190593eaa76p-13,
                               0x1.71968a40cb070p-19, -0x1.9db0f5748483fp-26};

// The two units: the quarter period, its reciprocal, the radians of one
// unit as hi + lo, and the magnitude below which the reduction is exact
// (k + 1.5 2^52 holds k's low bits below 2^51; x / 90 errs by less than
// 2^-13 below 2^45, so that |r| stays within the fits' range).
struct HalfTurns {
  static constexpr double quarter = 0.5, per_quarter = 2.0, hi = 0x1.921fb54442d18p1, lo = 0x1.1a62633145c07p-53,
                          limit = 0x1p50;
};
struct InDegrees {
  static constexpr double quarter = 90.0, per_quarter = 1.0 / 90.0, hi = 0x1.1df46a2529d39p-6,
                          lo = 0x1.5c1d8becdd291p-62, limit = 0x1p45;
};
// The reduced argument in radians, h + l (l left zero where Split is not
// set: single precision, whose error allows h alone), and k mod 4 in the
// low bits of q; with Quarters 2, k counts half periods (|r| <= u).
struct Quadrant {
  vd h, l;
  vu q;
};
template <class U, bool Split, int Quarters = 1> inline Quadrant quadrant(vd x) {
  // k the nearest integer to x / unit, r = x - k unit exact (k unit is an
  // integer near x).
  vd k, r;
  nearest_multiple<U::per_quarter / Quarters, U::quarter * Quarters>(x, k, r);
  const vd c = broadcast(U::hi);
  const vd h = r * c;
  const vd l = Split ? product_error(r, c, h) + r * U::lo : broadcast(0.0);
  return {h, l, (vu)(k + 0x1.8p52)};  // exact for |k| < 2^51
}

// sin(h + l) and cos(h + l) as a rounded part and a small tail: the sine's
// tail at most 0.103 of it, the cosine's 1 - h^2/2 split exactly (the
// square's error as well with Full), so that each sum is within a little
// more than half an ulp.
struct Parts {
  vd hi, lo;
};
// With Estrin, the polynomials by Estrin's scheme (a shorter chain of
// dependent steps): the sine's terms after the first, which a last fused
// step adds as Horner's rule does (its tail weighs up to 0.11 of the
// sine, and a rounding of the first pair would cost 0.05 ulp of the
// result), the cosine's all (its tail, z^2 C, weighs 0.02 of it).
template <bool Estrin, const double (&C)[7]> inline vd trig_series(vd z) {
  static constexpr double upper[] = {C[1], C[2], C[3], C[4], C[5], C[6]};
  if constexpr (!Estrin) return horner(z, C);
  else if constexpr (&C == &kSinPoly) return mul_add(estrin(z, upper), z, C[0]);
  else return estrin(z, C);
}
template <bool Estrin = false> inline Parts sin_parts(const Quadrant& a, vd z) {
  const vd tail = mul_add(a.h * z, trig_series<Estrin, kSinPoly>(z), a.l * (1.0 - 0.5 * z));
  return {a.h, tail};
}
template <bool Full, bool Estrin = false> inline Parts cos_parts(const Quadrant& a, vd z) {
  const vd w = 0.5 * z;
  const vd hi = 1.0 - w;
  vd lo = (1.0 - hi) - w;  // exact: w <= 0.31
  if constexpr (Full) lo = lo - 0.5 * product_error(a.h, a.h, z);
  return {hi, lo + ((z * z) * trig_series<Estrin, kCosPoly>(z) - a.h * a.l)};
}

// The lanes whose k is odd (cosine for sine), and the sign of k's second
// bit (the half period's).
inline vu odd_of(vu q) { return q & 1u; }
inline vd half_period_sign(vd r, vu q) { return (vd)((vu)(r) ^ ((q & 2u) << 62)); }

// sin (Shift 0) or cos (Shift 1, a quarter period on) of x in unit U,
// covered lanes within [lo, U::limit) in magnitude.
template <class U, bool Full, unsigned Shift>
inline vd sine_form(vd x) {
  const Quadrant a = quadrant<U, true>(x);
  const vd z = a.h * a.h;
  const Parts s = sin_parts(a, z), c = cos_parts<Full>(a, z);
  const vu q = a.q + Shift;
  const vd r = odd_of(q) ? c.hi + c.lo : s.hi + s.lo;
  return only(within(x, Shift ? 0.0 : 0x1p-960, U::limit), half_period_sign(r, q));
}

// tan = sin / cos, or -cos / sin for odd k. Full: the quotient q0 of the
// sums through the reciprocal, and the remainder of the parts, exact but
// for the tails' product, added once: within a little more than half an
// ulp. Else the quotient of the sums (within 2 ulps).
template <class U, bool Full>
inline vd tan_form(vd x) {
  const Quadrant a = quadrant<U, true>(x);
  const vd z = a.h * a.h;
  const Parts s = sin_parts(a, z), c = cos_parts<Full>(a, z);
  const vu odd = odd_of(a.q);
  const Parts n = {odd ? c.hi : s.hi, odd ? c.lo : s.lo}, d = {odd ? s.hi : c.hi, odd ? s.lo : c.lo};
  vd t;
  if constexpr (Full) {
    const vd nh = n.hi + n.lo, nl = (n.hi - nh) + n.lo;
    const vd dh = d.hi + d.lo, dl = (d.hi - dh) + d.lo;
    const vd y = 1.0 / dh;
    const vd q0 = nh * y;
    const vd p = q0 * dh;
    t = q0 + (((nh - p) - product_error(q0, dh, p)) + (nl - q0 * dl)) * y;
  } else {
    t = (n.hi + n.lo) / (d.hi + d.lo);
  }
  return only(within(x, 0x1p-960, U::limit), (vd)((vu)(t) ^ (odd << 63)));
}
// The full accuracy's tangent from tier 7 to AVX2, the same parts as
// tan_form's, on a shorter chain: the form waits on its steps in a row
// more than on their count. The polynomials by Estrin's scheme, the
// parts picked by k's parity at the sign bit, and the correction of the
// quotient q0 = nh (1 / dh) by the remainder (nh - q0 dh) + (nl - q0 dl),
// each product's difference rounded once by the fused form (q0 is within
// 2^-52 of nh / dh, so that the first difference is below 2^-51 nh and
// its rounding far below the last bit), added to q0 in one fused step.
// Inlined into the turns, which then hold the constants across blocks.
template <class U> [[gnu::always_inline]] inline vd tan_form_fused(vd x) {
  const Quadrant a = quadrant<U, true>(x);
  const vd z = a.h * a.h;
  const Parts s = sin_parts<true>(a, z), c = cos_parts<true, true>(a, z);
  const vu odd = a.q << 63;
  const vd nh0 = by_sign_bit(odd, c.hi, s.hi), nl0 = by_sign_bit(odd, c.lo, s.lo);
  const vd dh0 = by_sign_bit(odd, s.hi, c.hi), dl0 = by_sign_bit(odd, s.lo, c.lo);
  const vd nh = nh0 + nl0, nl = (nh0 - nh) + nl0;
  const vd dh = dh0 + dl0, dl = (dh0 - dh) + dl0;
  const vd y = 1.0 / dh;
  const vd q0 = nh * y;
  const vd rem = fused_mul_add(-q0, dh, nh) + fused_mul_add(-q0, dl, nl);
  const vd t = fused_mul_add(rem, y, q0);
  return only(within(x, 0x1p-960, U::limit), (vd)((vu)(t) ^ odd));
}

// Single precision: h alone and the short polynomials. The sine reduced by
// half periods, the sign from k's parity, and the cosine as the sine a
// quarter period on (x + u exact for a float's x).
template <class U, unsigned Shift>
inline vd sine_short(vd x) {
  const Quadrant a = quadrant<U, false, 2>(Shift ? x + U::quarter : x);
  const vd z = a.h * a.h;
  const vd s = mul_add(a.h * z, horner(z, kSinHalf), a.h);
  return only(within(x, Shift ? 0.0 : 0x1p-960, U::limit), (vd)((vu)(s) ^ (a.q << 63)));
}
template <class U>
inline vd tan_short(vd x) {
  const Quadrant a = quadrant<U, false>(x);
  const vd z = a.h * a.h;
  const vd s = mul_add(a.h * z, horner(z, kSinShort), a.h);
  const vd c = mul_add(z * z, horner(z, kCosShort), 1.0 - 0.5 * z);
  const vu odd = odd_of(a.q);
  return only(within(x, 0x1p-960, U::limit), (odd ? -c : s) / (odd ? s : c));
}

// Single precision of the sine, cosine and tangent in half turns and
// degrees in float lanes, twice as many a register: the same reduction by quarter
// periods and the two parts of the angle, on float polynomials (fitted as
// above, coefficients rounded to float: 2^-28.1 and 2^-30.5). A register
// with a lane outside [2^-100, 2^17] (where the products with the
// constant keep their exact errors and x / 90 picks k right) has those
// lanes alone from the double form on its two halves (float_or_double),
// the others from the float form, as beside any neighbours.
constexpr float kSinFloat[] = {-0x1.555556p-3f, 0x1.11110ep-7f, -0x1.a013a4p-13f, 0x1.6dbcfcp-19f};
constexpr float kCosFloat[] = {0x1.555556p-5f, -0x1.6c16c0p-10f, 0x1.a015c2p-16f, -0x1.25239ap-22f};

// x = k u + r exactly in float, r in radians as h + l (l the product's
// error and the constant's low part), and z = h^2; the lanes the reduction
// takes.
struct FloatQuadrant {
  vf h, l, z, k;
};
inline vif float_reducible_lanes(vf x) {
  const vf m = abs_f(x);
  return (vif)(m >= 0x1p-100f) & (vif)(m <= 0x1p17f);
}
// Form of the lanes the reduction takes, on a register whose other lanes
// are 1, and Double's of the others.
template <vf (*Form)(vf), vd (*Double)(vd)> inline vf float_or_double(vf x) {
  const vif inside = float_reducible_lanes(x);
  if (sign((vf)inside) == (1u << width<float>::value) - 1) [[likely]] return Form(x);
  return inside ? Form(inside ? x : broadcast(1.0f)) : through_double<Double>(x);
}
template <class U> inline FloatQuadrant float_quadrant(vf x) {
  vf k, r;  // r exact: k u is an integer near x
  nearest_multiple<float(U::per_quarter), float(U::quarter)>(x, k, r);
  constexpr float hi = float(U::hi), lo = float((U::hi - double(hi)) + U::lo);
  const vf c = broadcast(hi);
  const vf h = r * c;
  return {h, product_error(r, c, h) + r * lo, h * h, k};
}
// sin(h + l) and cos(h + l) as a float and a small tail, as in double.
struct FloatParts {
  vf hi, lo;
};
inline FloatParts float_sin(const FloatQuadrant& a) {
  return {a.h, mul_add(a.h * a.z, horner(a.z, kSinFloat), a.l * (1.0f - 0.5f * a.z))};
}
inline FloatParts float_cos(const FloatQuadrant& a) {
  const vf z = a.z, w = 0.5f * z, one_less = 1.0f - w;
  return {one_less,
          (((1.0f - one_less) - w) - 0.5f * product_error(a.h, a.h, z)) + ((z * z) * horner(z, kCosFloat) - a.h * a.l)};
}
inline vuf quadrant_bits(vf k) { return (vuf)(__builtin_convertvector(k, vif)); }

template <class U, unsigned Shift>
inline vf sine_float_lanes(vf x) {
  const FloatQuadrant a = float_quadrant<U>(x);
  const FloatParts s = float_sin(a), c = float_cos(a);
  const vf sv = s.hi + s.lo, cv = c.hi + c.lo;
  const vuf q = quadrant_bits(a.k) + Shift;
  const vf v = (q & 1u) ? cv : sv;
  return (vf)((vuf)(v) ^ ((q & 2u) << 30));
}
template <class U, unsigned Shift, vd (*Double)(vd)>
inline vf sine_float(vf x) {
  return float_or_double<sine_float_lanes<U, Shift>, Double>(x);
}

// The tangent in float lanes: sin / cos, or -cos / sin for odd k, the
// quotient q0 of the sums through the reciprocal and the remainder of the
// parts added once (exact but for the tails' product), as the double
// form of full accuracy does; with Full false the quotient of the sums
// (within 2 ulps, as in double).
template <class U, bool Full>
inline vf tan_float_lanes(vf x) {
  const FloatQuadrant a = float_quadrant<U>(x);
  const FloatParts s = float_sin(a), c = float_cos(a);
  const vuf odd = quadrant_bits(a.k) & 1u;
  const FloatParts n = {odd ? c.hi : s.hi, odd ? c.lo : s.lo}, d = {odd ? s.hi : c.hi, odd ? s.lo : c.lo};
  if constexpr (!Full) return (vf)((vuf)((n.hi + n.lo) / (d.hi + d.lo)) ^ (odd << 31));
  const vf nh = n.hi + n.lo, nl = (n.hi - nh) + n.lo;
  const vf dh = d.hi + d.lo, dl = (d.hi - dh) + d.lo;
  const vf y = near_reciprocal(dh);  // the remainder below takes what it lacks
  const vf q0 = nh * y;
  const vf p = q0 * dh;
  const vf t = q0 + (((nh - p) - product_error(q0, dh, p)) + (nl - q0 * dl)) * y;
  return (vf)((vuf)(t) ^ (odd << 31));
}
template <class U, vd (*Double)(vd), bool Full = true>
inline vf tan_float(vf x) {
  return float_or_double<tan_float_lanes<U, Full>, Double>(x);
}
// The lower accuracy of the degree functions from tier 7 to AVX2: the sine
// and cosine by the radian functions' reduction without a branch
// (half_period_la of lanes_circ.hpp) on the exact reduction by 180
// degrees and direct fits in degrees (SineDegrees below), the single
// tangent the quotient of the sums (degrees_half_period, the *_short
// entries below). Elsewhere the forms above serve (Wide, degrees_short).
template <class E> struct SineDegrees;
template <class E, bool Cosine, class V> inline V degrees_half_period(V x) {
  return half_period_la<SineDegrees<E>, Cosine>(x);
}
template <class E, bool Cosine, auto Wide, class V> inline V degrees_short(V x) { return Wide(x); }

// The lower accuracy of the functions in half turns from tier 7 to AVX2,
// without a range to keep to: x = k + r with k the nearest integer (exact
// for every x), sin(pi x) = (-1)^k sin(pi r), |r| <= 1/2, by r Q(r^2);
// cos(pi x) = sin(pi (1/2 - |x - 2 m|)), m the nearest integer to x / 2
// (x - 2 m within [-1, 1] is exact, and so is 1/2 less its magnitude
// where that magnitude is above 1/4, next to the zeros; below, the result
// is above 0.7 and the subtraction's rounding weighs no more than half an
// ulp of it); tan(pi x) = sin / cos or -cos / sin of pi r for odd k, x = k
// / 2 + r exactly, |r| <= 1/4, the quotient of r S(r^2) and 1 + r^2
// C(r^2). Fits of tools/fit_turns_la.py (relative errors with the rounded
// coefficients: Q 2^-54.5 in double, 2^-24.7 in float; S and C 2^-54.5 and
// 2^-55.1, 2^-24.8 and 2^-26.2). The exact zeros (r = 0), the poles (an
// infinity), the non-finite arguments (a NaN) and every result below the
// normal range go to the element kernel, with their signs and statuses;
// huge arguments are integers, r = 0 there, and the cosine's 1/2 less 0
// gives +-1. The most measured (tools/vml_lower_accuracy_check.cpp, every
// 31st float and 2^26 doubles of [-2^20, 2^20]): the sine 2.15 ulps in
// double and 2.57 in float, the cosine 2.22 and 2.57, the tangent 2.78
// and 2.39; the most where the result is just below a power of 2. The
// tangent in degrees takes the same quotient on x = 90 k + r (the fits in
// degrees), its lanes beyond 2^45 (double) or 2^16 (float) a NaN for the
// element kernel: within 2.45 ulps in double and 2.16 in float at most
// measured.
constexpr double kSinpiD[] = {0x1.921fb54442d18p+1,  -0x1.4abbce625be52p+2, 0x1.466bc6775aa7dp+1,
                              -0x1.32d2cce627c86p-1, 0x1.5078348551854p-4,  -0x1.e3074dfaf87afp-8,
                              0x1.e8f3675ee37ddp-12, -0x1.6f7acdb8f6580p-16, 0x1.9d462020fcc78p-21};
constexpr float kSinpiF[] = {0x1.921fb6p+1f, -0x1.4abbc4p+2f, 0x1.4668fp+1f, -0x1.32531ep-1f, 0x1.3e142p-4f};
constexpr double kTanpiSinD[] = {0x1.921fb54442d18p+1,  -0x1.4abbce625be41p+2, 0x1.466bc677587f8p+1,
                                 -0x1.32d2cce2e5b19p-1, 0x1.50782fda12d96p-4,  -0x1.e30071afc3e59p-8,
                                 0x1.e3f38399551bfp-12};
constexpr double kTanpiCosD[] = {-0x1.3bd3cc9be45dep+2, 0x1.03c1f081b5ac0p+2,  -0x1.55d3c7e3cb241p+0,
                                 0x1.e1f5068688d5bp-3,  -0x1.a6d1eef479be1p-6, 0x1.f9ce245cada0bp-10,
                                 -0x1.b2f3eb054afcdp-14};
constexpr float kTanpiSinF[] = {0x1.921fb6p+1f, -0x1.4abbbap+2f, 0x1.465ec4p+1f, -0x1.2d9b4p-1f};
constexpr float kTanpiCosF[] = {-0x1.3bd3ccp+2f, 0x1.03c1eap+2f, -0x1.55cb98p+0f, 0x1.db6492p-3f};
constexpr double kTandSinD[] = {0x1.1df46a2529d39p-6,  -0x1.dbb820d942f5fp-21, 0x1.dad94eae0da27p-37,
                                -0x1.c368d9f5ba44dp-54, 0x1.f4a5fdcab7178p-72,  -0x1.6b6beb2a30b20p-90,
                                0x1.7043b77f7348fp-109};
constexpr double kTandCosD[] = {-0x1.3f6a1db141fbap-13, 0x1.09b116a83dc8ap-28,  -0x1.619b85bbc9eb6p-45,
                                0x1.f83ab5c3f63e1p-63,  -0x1.bf623d0329226p-81, 0x1.0ea26047dd50bp-99,
                                -0x1.d6ba12e42e0fdp-119};
constexpr float kTandSinF[] = {0x1.1df46ap-6f, -0x1.dbb802p-21f, 0x1.dac64ep-37f, -0x1.bbb822p-54f};
constexpr float kTandCosF[] = {-0x1.3f6a1ep-13f, 0x1.09b11p-28f, -0x1.619304p-45f, 0x1.f1592ep-63f};
// The fits of each precision, and the tangents' quarter periods: in half
// turns 1/2 (x - k / 2 exact for every x), in degrees 90 (x - 90 k exact
// below the limit, where x / 90 picks k within 2^-13 of the nearest, so
// that |r| stays within the fits' range).
template <class E> struct TurnsShort;
template <> struct TurnsShort<double> {
  static constexpr const auto& sin = kSinpiD;
  using bits = vu;
};
template <> struct TurnsShort<float> {
  static constexpr const auto& sin = kSinpiF;
  using bits = vuf;
};
template <class E> struct TanHalfTurns;
template <> struct TanHalfTurns<double> {
  static constexpr double quarter = 0.5, inv = 2.0;
  static constexpr const auto &sin = kTanpiSinD, &cos = kTanpiCosD;
};
template <> struct TanHalfTurns<float> {
  static constexpr float quarter = 0.5f, inv = 2.0f;
  static constexpr const auto &sin = kTanpiSinF, &cos = kTanpiCosF;
};
template <class E> struct TanDegrees;
template <> struct TanDegrees<double> {
  static constexpr double quarter = 90.0, inv = 1.0 / 90.0, limit = 0x1p45;
  static constexpr const auto &sin = kTandSinD, &cos = kTandCosD;
};
template <> struct TanDegrees<float> {
  static constexpr float quarter = 90.0f, inv = 1.0f / 90.0f, limit = 0x1p16f;
  static constexpr const auto &sin = kTandSinF, &cos = kTandCosF;
};
// (-1)^k at each lane's sign bit, k a whole number: of a double the low
// bit of |k| + 2^52 (exact up to 2^52; beyond, r = 0), of a float that of
// its integer (exact below 2^31; beyond, every float is even, and the
// conversion's 0x80000000 leaves 0 there).
inline vu parity_bit(vd k) { return (vu)(abs_d(k) + 0x1p52) << 63; }
inline vuf parity_bit(vf k) { return (vuf)(rounded_ints(k)) << 31; }

// r c(z), z = r^2, its leading term r c0 added last in the fused step:
// one rounding of the sum, and the tail's own roundings, which weigh
// 0.36 of it at most (at r = 1/2 in the sine).
template <class V, class E, std::size_t N> inline V odd_series(V r, V z, const E (&c)[N]) {
  V p = broadcast(c[N - 1]);
#pragma GCC unroll 16
  for (int k = static_cast<int>(N) - 2; k >= 1; --k) p = fused_mul_add(p, z, broadcast(c[k]));
  return fused_mul_add(r, broadcast(c[0]), (r * z) * p);
}

// The sine and cosine of degrees: x = 180 n + r exactly (n an integer, or
// one and a half for the cosine; exact below the limit, where x / 180
// picks n within 2^-13 of the nearest), sin(pi r / 180) = r D(r^2) on |r|
// <= 90 (1 + 2^-10), fitted in degrees (tools/fit_turns_la.py: 2^-54.3
// in double, 2^-26.3 in float), the sign from n's parity; lanes beyond
// the limit a NaN for the element kernel (half_period_la of
// lanes_circ.hpp).
constexpr double kSindD[] = {0x1.1df46a2529d39p-6,   -0x1.dbb820d942f78p-21, 0x1.dad94eae10cdbp-37,
                             -0x1.c368d9fa8efd1p-54, 0x1.f4a604c794b5ap-72,  -0x1.6b7119c9c785ep-90,
                             0x1.741390a02d0a9p-109, -0x1.1ad0f6bfdb159p-128, 0x1.41a71ad9d5b8dp-148};
constexpr float kSindF[] = {0x1.1df46ap-6f, -0x1.dbb81p-21f, 0x1.dad528p-37f, -0x1.c2ac48p-54f, 0x1.d93b5p-72f};
template <class E> struct SineDegrees;
template <> struct SineDegrees<double> {
  static constexpr double half = 180.0, inv = 1.0 / 180.0, limit = 0x1p45, shifter = 0x1.8p52;
  static vd sine(vd r, vd z) { return odd_series(r, z, kSindD); }
  using bits = vu;
};
template <> struct SineDegrees<float> {
  static constexpr float half = 180.0f, inv = 1.0f / 180.0f, limit = 0x1p16f, shifter = 0x1.8p23f;
  static vf sine(vf r, vf z) { return odd_series(r, z, kSindF); }
  using bits = vuf;
};

// The double sine in degrees the same, in fewer operations with the same
// results: x - 180 k by one fused step on the negated constant, and the
// lanes beyond the limit (a NaN and an infinity too) a NaN by one or of
// the comparison's lanes of ones at the end, off the chain of the
// reduction and the fit (as the radians' cosine, lanes_circ.hpp).
inline vd sind_short(vd x) {
  using P = SineDegrees<double>;
  const vd k = round_by<Rounding::nearest>(x * P::inv);
  const vd r = fused_mul_add(k, broadcast(-P::half), x);
  const vu parity = (vu)(k + P::shifter) << 63;  // exact: |k| is far below the shifter
  return (vd)(((vu)(P::sine(r, r * r)) ^ parity) | beyond(x, P::limit));
}

// The float sines' zeros as the element kernel gives them, so that they
// stand (zeros_stand below) and the element kernel is not called for
// them: where s is a zero, x's sign and its seven lowest bits. At the
// exact multiples of the half period (and a zero x) those bits are zeros
// (a multiple of 180 below 2^16 has at most 14 significant bits, an
// integer below 2^17 at most 17), the result the zero of x's sign; a
// subnormal x whose sine in degrees is a zero (below 58 times the least
// subnormal in every rounding direction) has a bit of them set, and so
// has a larger integer now and then: their results are subnormals, for
// the element kernel (the underflow is its own). The doubles keep their
// zeros for the element kernel: the three operations cost those forms
// more than the calls they save.
inline vf sine_zeros_of_x(vf x, vf s) {
  return by_sign_bit((vuf)(s == 0), both_bits(x, (vf)(vuf{} + 0x8000007fu)), s);
}

template <class V> inline V sinpi_short(V x) {
  using E = decltype(x[0] + 0);
  using U = typename TurnsShort<E>::bits;
  const V k = round_by<Rounding::nearest>(x);
  const V r = x - k;
  const V s = odd_series(r, r * r, TurnsShort<E>::sin);
  if constexpr (std::is_same_v<E, float>) return sine_zeros_of_x(x, (V)((U)(s) ^ parity_bit(k)));
  else return (V)((U)(s) ^ parity_bit(k));
}
template <class V> inline V cospi_short(V x) {
  using E = decltype(x[0] + 0);
  const V m = round_by<Rounding::nearest>(x * E(0.5));
  const V u = E(0.5) - abs_of(fused_mul_add(m, broadcast(E(-2)), x));
  return odd_series(u, u * u, TurnsShort<E>::sin);
}
// Radians: pi / 2 in three parts, halves of PiInParts', and the same
// limits; the fits those of the sine and cosine pair (sincos_la below),
// the tangent's own quotient TanRational's (fits of tools/fit_turns_la.py).
constexpr double kTanSinD[] = {0x1.0000000000000p+0,  -0x1.5555555555543p-3, 0x1.111111110f393p-7,
                               -0x1.a01a019ba0720p-13, 0x1.71de3528f2d8ep-19, -0x1.ae5e31cc74acap-26,
                               0x1.5d859d245a38bp-33};
constexpr double kTanCosD[] = {-0x1.0000000000000p-1, 0x1.5555555555551p-5,  -0x1.6c16c16c15d54p-10,
                               0x1.a01a019ddcbe5p-16,  -0x1.27e4f8e0c63d1p-22, 0x1.1eea7c16d762cp-29,
                               -0x1.8ff80740b819dp-37};
constexpr float kTanSinF[] = {0x1p+0f, -0x1.55554p-3f, 0x1.110624p-7f, -0x1.990346p-13f};
constexpr float kTanCosF[] = {-0x1p-1f, 0x1.55554cp-5f, -0x1.6c0ep-10f, 0x1.9a6c5ap-16f};
template <class E> struct TanRadians;
template <> struct TanRadians<double> {
  static constexpr double p1 = PiInParts<double>::p1 / 2, p2 = PiInParts<double>::p2 / 2,
                          p3 = PiInParts<double>::p3 / 2, inv = PiInParts<double>::inv * 2,
                          limit = PiInParts<double>::limit;
  static constexpr const auto &sin = kTanSinD, &cos = kTanCosD;
};
template <> struct TanRadians<float> {
  static constexpr float p1 = PiInParts<float>::p1 / 2, p2 = PiInParts<float>::p2 / 2, p3 = PiInParts<float>::p3 / 2,
                         inv = PiInParts<float>::inv * 2, limit = PiInParts<float>::limit;
  static constexpr const auto &sin = kTanSinF, &cos = kTanCosF;
};

// The tangent of radians at the lower accuracy on the same reduction, in
// one quotient of shorter series: tan r = r N(z) / D(z), N = 1 + z n(z)
// and D = 1 + z d(z) (tools/fit_tan_la.py: relative errors of the
// quotient with the rounded coefficients 2^-54.3 in double, 2^-25.6 in
// float), taken as the sine and cosine fits above are, so that the same
// quotient and swap for odd k serve.
constexpr double kTanNumD[] = {0x1.0000000000000p+0, -0x1.06b90a87fd2eap-3, 0x1.6fc3d551ac0c9p-9,
                               -0x1.f6282eb7258f4p-18};
constexpr double kTanDenD[] = {-0x1.d8b1da9953ea6p-2, 0x1.7e79d553685aep-6, -0x1.b51e6e5f62113p-13};
constexpr float kTanNumF[] = {0x1p+0f, -0x1.8851dcp-4f};
constexpr float kTanDenF[] = {-0x1.b769eep-2f, 0x1.3e28c4p-7f};
template <class E> struct TanRational;
template <> struct TanRational<double> : TanRadians<double> {
  static constexpr const auto &sin = kTanNumD, &cos = kTanDenD;
};
template <> struct TanRational<float> : TanRadians<float> {
  static constexpr const auto &sin = kTanNumF, &cos = kTanDenF;
};

// x = k u + r, u the quarter period of P: k, and the sine s and cosine c
// of r (in P's unit) by P's fits; with Limited r is a NaN in the lanes
// beyond P's limit (one blend costs less than a branch on the register's
// lanes).
template <template <class> class P, bool Limited, class V> inline V quarters(V x, V& s, V& c) {
  using E = decltype(x[0] + 0);
  using U = typename TurnsShort<E>::bits;
  const V k = round_by<Rounding::nearest>(x * P<E>::inv);
  V r;
  if constexpr (requires { P<E>::p1; }) r = half_periods_off<P<E>>(x, k);
  else r = fused_mul_add(k, broadcast(-P<E>::quarter), x);
  if constexpr (Limited) r = by_sign_bit((U)(abs_of(x) <= P<E>::limit), r, broadcast(E(__builtin_nan(""))));
  const V z = r * r;
  s = odd_series(r, z, P<E>::sin);
  c = fused_mul_add(z, horner(z, P<E>::cos), broadcast(E(1)));
  return k;
}
// The tangent of x = k u + r: s / c, or -c / s for odd k.
template <template <class> class P, bool Limited, class V> inline V tan_quarters(V x) {
  using U = typename TurnsShort<decltype(x[0] + 0)>::bits;
  V s, c;
  const U odd = parity_bit(quarters<P, Limited>(x, s, c));
  return (V)((U)(by_sign_bit(odd, c, s) / by_sign_bit(odd, s, c)) ^ odd);
}
template <class V> inline V tanpi_short(V x) { return tan_quarters<TanHalfTurns, false>(x); }
template <class V> inline V tand_short(V x) { return tan_quarters<TanDegrees, true>(x); }
// Declared as SLEEF declares its functions (the table of forms' row of the tangent
// names them at this tier); a lane beyond the limit (a NaN and an
// infinity too) is a NaN for the element kernel (a branch to SLEEF's
// function for such a register measured 1.32 to 1.41 of the user's loop,
// the blend 1.17). The rational series (TanRational) in place of the
// sine's and cosine's (TanRadians, 14 terms to its 8) measured 0.83 of
// the user's loop in double and 0.89 to 0.94 in float, from 1.16 to 1.29
// and 0.91 to 1.11. Within 3.15 ulps in double and 3.01 in float at most
// measured (tools/vml_lower_accuracy_check.cpp: every 31st float of
// [-2^23, 2^23], 2^26 doubles and 2^22 next to multiples of pi / 2): r
// carries the reduction's rounding, which the tangent's slope near pi / 4
// takes up to pi / 2 times.
inline const vd tan_d_la(vd x) {
  return tan_quarters<TanRational, true>(x);
}
inline const vf tan_f_la(vf x) {
  return tan_quarters<TanRational, true>(x);
}
// The sine and cosine of x at once, on the tangent's reduction and fits:
// x = k pi / 2 + r, |r| <= pi / 4, sin x = s, c, -s, -c and cos x = c,
// -s, -c, s as k mod 4 is 0, 1, 2, 3 (the low bits of k plus the shifter,
// which holds k's two's complement there). Returns s, whose lanes that are
// not a normal finite number are those the element kernel computes again:
// a zero or a subnormal argument (whose r is the argument itself), one
// beyond the limit, an infinity or a NaN (a NaN r); every other lane has
// both results normal, as r then keeps well above the normal range's end
// and c is above 0.7. Within 1.54 ulps in double and 1.57 in float at
// most measured, the cosine 1.53 and 1.55 (tools/vml_lower_accuracy_check.cpp
// SinCos: every 7th float of [-2^23, 2^23], 2^26 doubles and 2^22 next to
// multiples of pi / 2).
template <class V> inline V sincos_la(V x, V& sin, V& cos) {
  using E = decltype(x[0] + 0);
  using U = typename TurnsShort<E>::bits;
  constexpr int top = 8 * sizeof(E) - 1;
  V s, c;
  const U m = (U)(quarters<TanRadians, true>(x, s, c) + PiInParts<E>::shifter);  // exact: |k| < 2^22
  const U odd = m << top, sign = (U)broadcast(E(-0.0));
  sin = (V)((U)by_sign_bit(odd, c, s) ^ ((m << (top - 1)) & sign));
  cos = (V)((U)by_sign_bit(odd, s, c) ^ (((m + 1) << (top - 1)) & sign));
  return s;
}

// The single sine, cosine and tangent of radians at the full accuracy in
// double lanes, each half of the register widened and the result rounded
// once to float. x = n h + r, h the half period pi (the sine and cosine)
// or the quarter period pi / 2 (the tangent) in three parts (PiInParts,
// TanRadians), n = k or m - 1/2 as below; each fused step rounds relative
// to r, so that r keeps about 2^-51 of itself for every float to the
// limit, 2^22 (r is 4.2e-9 at the least there). sin x = (-1)^k sin(x - k
// pi), k the nearest integer to x / pi; cos x = sin(x + pi / 2) = (-1)^m
// sin(x - (m - 1/2) pi), m the nearest integer to x / pi + 1/2 (that sum
// rounded first: m may be one off next to a half, r then a hair beyond pi
// / 2, within the fit's range); each by kSinHalf on |r| <= pi / 2
// (2^-33.1). The tangent s / c, or -c / s for odd k, the sums of kSinShort
// and kCosShort (2^-35.6 and 2^-39.5). k or m and its parity in the low
// bits of kk, the sum with the shifter. A lane of magnitude beyond the
// limit (an infinity and a NaN too) takes SLEEF's 1-ulp function alone
// (the element kernel for such lanes cost 9 to 24 times SLEEF's
// function), its neighbours keep this form's results; the zeros and the
// subnormal results go to the element kernel.
// Within 0.5017 ulp (sine and cosine) and 0.5003 (tangent) over every
// float, against the C library's double functions
// (tools/check_circ_ha_float.cpp). Declared as SLEEF declares its
// functions (the rows of the table of forms pair them with the lower
// accuracy's); in turns, classified from memory (measured faster than
// classes in registers here).
struct PiForFloats : PiInParts<double> {
  static constexpr const auto& poly = kSinHalf;
};
template <bool Cosine> inline vd half_period_float(vd x) {
  using P = PiForFloats;
  const vd kk = Cosine ? fused_mul_add(x, broadcast(P::inv), broadcast(0.5)) + P::shifter
                       : fused_mul_add(x, broadcast(P::inv), broadcast(P::shifter));
  const vd m = kk - P::shifter;
  const vd r = half_periods_off<P>(x, Cosine ? m - 0.5 : m);
  const vd z = r * r;
  const vd s = fused_mul_add(r * z, horner(z, P::poly), r);
  return (vd)((vu)(s) ^ ((vu)kk << 63));
}
inline vd sin_d_float(vd x) { return half_period_float<false>(x); }
inline vd cos_d_float(vd x) { return half_period_float<true>(x); }
inline vd tan_d_float(vd x) {
  using P = TanRadians<double>;
  const vd kk = fused_mul_add(x, broadcast(P::inv), broadcast(PiInParts<double>::shifter));
  const vd r = half_periods_off<P>(x, kk - PiInParts<double>::shifter);
  const vd z = r * r;
  const vd s = mul_add(r * z, horner(z, kSinShort), r);
  const vd c = mul_add(z * z, horner(z, kCosShort), 1.0 - 0.5 * z);
  const vu odd = (vu)kk << 63;
  return (vd)((vu)(by_sign_bit(odd, c, s) / by_sign_bit(odd, s, c)) ^ odd);
}
// A lane beyond the limit takes Wide alone: the register's other lanes
// keep the double form's results, and Wide (SLEEF's function by its
// reductions' ranges, lanes_circ.hpp) gives that lane what it gives it
// beside any neighbours.
template <vd (*F)(vd), auto Wide> inline vf circular_float(vf x) {
  const vf r = through_double_halves<F>(x);
  if (all_within(x, 0x1p22f)) [[likely]] return r;
  return abs_of(x) <= 0x1p22f ? r : Wide(x);
}
inline const vf sin_f(vf x) { return circular_float<sin_d_float, sin_f_u10>(x); }
inline const vf cos_f(vf x) { return circular_float<cos_d_float, cos_f_u10>(x); }
inline const vf tan_f(vf x) { return circular_float<tan_d_float, tan_f_u10>(x); }
template <> inline constexpr bool batched<&sin_f> = true;
template <> inline constexpr bool batched<&cos_f> = true;
template <> inline constexpr bool batched<&tan_f> = true;

// The entries that the table of forms names: full accuracy, the low one, the double
// form of single precision (for the lanes the float forms do not take),
// and single precision in float lanes (full accuracy, the low one); the
// lower accuracy in half turns and in degrees, and the tangent in degrees,
// of the short forms above (*_short, tand_d_fused: forms.hpp takes them
// at AVX2), else of the full forms.
inline vd sinpi_d(vd x) { return sine_form<HalfTurns, true, 0>(x); }
inline vd sinpi_d_short(vd x) { return sinpi_short(x); }
inline vd sinpi_d_la(vd x) { return sine_form<HalfTurns, false, 0>(x); }
inline vd sinpi_d_float(vd x) { return sine_short<HalfTurns, 0>(x); }
inline vf sinpi_f(vf x) { return sine_float<HalfTurns, 0, sinpi_d_float>(x); }
inline vf sinpi_f_short(vf x) { return sinpi_short(x); }
inline vf sinpi_f_la(vf x) { return sine_float<HalfTurns, 0, sinpi_d_float>(x); }
inline vd cospi_d(vd x) { return sine_form<HalfTurns, true, 1>(x); }
inline vd cospi_d_short(vd x) { return cospi_short(x); }
inline vd cospi_d_la(vd x) { return sine_form<HalfTurns, false, 1>(x); }
inline vd cospi_d_float(vd x) { return sine_short<HalfTurns, 1>(x); }
inline vf cospi_f(vf x) { return sine_float<HalfTurns, 1, cospi_d_float>(x); }
inline vf cospi_f_short(vf x) { return cospi_short(x); }
inline vf cospi_f_la(vf x) { return sine_float<HalfTurns, 1, cospi_d_float>(x); }
inline vd sind_d(vd x) { return sine_form<InDegrees, true, 0>(x); }
inline vd sind_d_short(vd x) { return sind_short(x); }
inline vd sind_d_la(vd x) { return degrees_short<double, false, sine_form<InDegrees, false, 0>>(x); }
inline vd sind_d_float(vd x) { return sine_short<InDegrees, 0>(x); }
inline vf sind_f(vf x) { return sine_float<InDegrees, 0, sind_d_float>(x); }
inline vf sind_f_short(vf x) { return sine_zeros_of_x(x, half_period_la<SineDegrees<float>, false>(x)); }
inline vf sind_f_la(vf x) { return degrees_short<float, false, sine_float<InDegrees, 0, sind_d_float>>(x); }
inline vd cosd_d(vd x) { return sine_form<InDegrees, true, 1>(x); }
inline vd cosd_d_short(vd x) { return degrees_half_period<double, true>(x); }
inline vd cosd_d_la(vd x) { return degrees_short<double, true, sine_form<InDegrees, false, 1>>(x); }
inline vd cosd_d_float(vd x) { return sine_short<InDegrees, 1>(x); }
inline vf cosd_f(vf x) { return sine_float<InDegrees, 1, cosd_d_float>(x); }
inline vf cosd_f_short(vf x) { return degrees_half_period<float, true>(x); }
inline vf cosd_f_la(vf x) { return degrees_short<float, true, sine_float<InDegrees, 1, cosd_d_float>>(x); }
inline vd tanpi_d(vd x) { return tan_form<HalfTurns, true>(x); }
inline vd tanpi_d_short(vd x) { return tanpi_short(x); }
inline vd tanpi_d_la(vd x) { return tan_form<HalfTurns, false>(x); }
inline vd tanpi_d_float(vd x) { return tan_short<HalfTurns>(x); }
inline vf tanpi_f(vf x) { return tan_float<HalfTurns, tanpi_d_float>(x); }
inline vf tanpi_f_short(vf x) { return tanpi_short(x); }
inline vf tanpi_f_la(vf x) { return tan_float<HalfTurns, tanpi_d_float>(x); }
inline vd tand_d_fused(vd x) { return tan_form_fused<InDegrees>(x); }
inline vd tand_d_short(vd x) { return tand_short(x); }
inline vd tand_d(vd x) { return tan_form<InDegrees, true>(x); }
inline vd tand_d_la(vd x) { return tan_form<InDegrees, false>(x); }
inline vd tand_d_float(vd x) { return tan_short<InDegrees>(x); }
inline vf tand_f(vf x) { return tan_float<InDegrees, tand_d_float>(x); }
inline vf tand_f_short(vf x) { return tand_short(x); }
inline vf tand_f_la(vf x) { return tan_float<InDegrees, tand_d_float, true>(x); }
// The short forms stored as computed and classified from memory a turn
// later, as the radian functions' short forms are (lanes_circ.hpp).
template <> inline constexpr bool batched<&sind_d_short> = true;
template <> inline constexpr bool batched<&sind_f_short> = true;
template <> inline constexpr bool batched<&cosd_d_short> = true;
template <> inline constexpr bool batched<&cosd_f_short> = true;
template <> inline constexpr bool batched<&tand_d_short> = true;
template <> inline constexpr bool batched<&tand_f_short> = true;
template <> inline constexpr bool batched<&tand_d_fused> = true;
template <> inline constexpr bool batched<&sinpi_d_short> = true;
template <> inline constexpr bool batched<&sinpi_f_short> = true;
template <> inline constexpr bool batched<&cospi_d_short> = true;
template <> inline constexpr bool batched<&cospi_f_short> = true;
template <> inline constexpr bool batched<&tanpi_d_short> = true;
template <> inline constexpr bool batched<&tanpi_f_short> = true;
template <> inline constexpr bool zeros_stand<&sind_f_short> = true;
template <> inline constexpr bool zeros_stand<&sinpi_f_short> = true;

}  // namespace rvn::standin::vml::simd
