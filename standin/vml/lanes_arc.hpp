// The inverse circular functions, in radians and in half turns, on one
// core of this library's own: the argument reduced to u with |u| <=
// tan(pi/8) (arctangents) or |u| <= 1/2 (arcsines), the odd series of the
// function fitted as u + u^3 P(u^2), and the angle put together as
// n quarter turns + sigma * f(u), the sum of the large parts exact (in
// the lower accuracies at AVX2, one rounding each on shorter fits).
#pragma once

#include <cstdint>

#include "lanes.hpp"
#include "lanes_real.hpp"

namespace rvn::standin::vml::simd {

// (atan(u) / u - 1) / u^2 as a polynomial in z = u^2 on [0, tan(pi/8)^2],
// in radians and over pi; fitted by Remez over an even grid of z, the
// absolute error of P (the interval stretched by 2^-40), coefficients
// rounded (tools/fit_arc.py): the error of u^3 P relative to the leading
// term u 2^-57.0 (2^-57.1 over pi).
constexpr double kAtanPoly[] = {
    -0x1.5555555555555p-2, 0x1.99999999993a8p-3,  -0x1.249249243a720p-3, 0x1.c71c7187c0787p-4,
    -0x1.745d0b879bfcfp-4, 0x1.3b126b14c8afbp-4,  -0x1.10fae2404e745p-4, 0x1.dfed1a5485a57p-5,
    -0x1.a0bb5679f2ecap-5, 0x1.41bf291d292e4p-5,  -0x1.3b08efe0ab2cdp-6};
constexpr double kAtanPiPoly[] = {
    -0x1.b2995e7b7b603p-4, 0x1.04c26be3b0306p-4,  -0x1.7483758df9e8ap-5, 0x1.21bb9429fc4b6p-5,
    -0x1.da1b9df02cab1p-6, 0x1.91297cdefa7eep-6,  -0x1.5b91a6b186763p-6, 0x1.3187cead37dd2p-6,
    -0x1.094cb8e3b57e8p-6, 0x1.99a92045cbef7p-7,  -0x1.911d6a759d80dp-8};
// The same for the arcsine on z in [0, 1/4]: 2^-57.7 (2^-57.8 over pi).
constexpr double kAsinPoly[] = {
    0x1.5555555555556p-3, 0x1.3333333332e3fp-4, 0x1.6db6db6e3ee9ap-5, 0x1.f1c71c1618928p-6, 0x1.6e8bb2edea82bp-6,
    0x1.1c4d1b9fcc756p-6, 0x1.c9d1fcb470907p-7, 0x1.780a2bc53e9c8p-7, 0x1.52f4ab93a15a5p-7, 0x1.5fd0b0fd750f9p-8,
    0x1.20faff22ad78ap-6, -0x1.f285c84d21763p-7, 0x1.db2042d593149p-6};
constexpr double kAsinPiPoly[] = {
    0x1.b2995e7b7b604p-5, 0x1.8723a1d5883e8p-6, 0x1.d1a452f2b16b6p-7, 0x1.3ce529ffac271p-7, 0x1.d2b3529608ecfp-8,
    0x1.69fbc8e1e5ffdp-8, 0x1.23751a34b33f9p-8, 0x1.dec9e54d40699p-9, 0x1.af9265271e841p-9, 0x1.bff1ed37d8cf3p-10,
    0x1.6ff0fbe61e858p-8, -0x1.3d5e8cd1e5973p-8, 0x1.2e79809a64214p-7};
// Shorter fits for the double forms of the single-precision functions:
// 2^-33.4 (arctangent) and 2^-34.1 (arcsine), over pi alike (tools/fit_arc.py).
constexpr double kAtanPolyShort[] = {-0x1.5555554ca8fedp-2, 0x1.99997c792bf11p-3, -0x1.248a580288727p-3,
                                     0x1.c583ea0faa230p-4,  -0x1.617b078fc6b9dp-4, 0x1.9e89f1a92978dp-5};
constexpr double kAtanPiPolyShort[] = {-0x1.b2995e70705a9p-4, 0x1.04c25958c7898p-4, -0x1.747958e419746p-5,
                                       0x1.20b780427d021p-5,  -0x1.c210c1db34ce7p-6, 0x1.07e753ec4e737p-6};
constexpr double kAsinPolyShort[] = {0x1.5555555ce4201p-3, 0x1.33331ccd028cdp-4, 0x1.6dc1acd66801dp-5,
                                     0x1.efd4aba397bb5p-6, 0x1.839f1142ffb58p-6, 0x1.550af21979927p-7,
                                     0x1.ff22dbae74af0p-6};
constexpr double kAsinPiPolyShort[] = {0x1.b2995e851ad45p-5, 0x1.8723855089464p-6, 0x1.d1b21910fdb12p-7,
                                       0x1.3ba7d907f0f04p-7, 0x1.ed88eb4b3557ap-8, 0x1.b23aa7e24d221p-9,
                                       0x1.45663e57262f8p-7};

// The lower accuracies' fits of the double forms (tools/fit_arc_la.py):
// the arctangent to 2^-54.6 in ten terms, the arcsine to 2^-55.8 in
// twelve (2^-55.7 over pi), relative to the function.
constexpr double kAtanPolyLower[] = {-0x1.5555555555324p-2, 0x1.999999994ad86p-3, -0x1.24924905ed3c8p-3, 0x1.c71c65f2403a0p-4,
    -0x1.745bc637b0d9ep-4, 0x1.3afc5e4bc311ap-4, -0x1.1006836ce402dp-4, 0x1.d2624f6a09d73p-5,
    -0x1.653d1c286d559p-5, 0x1.5ca75200aec34p-6};
constexpr double kAtanPiPolyLower[] = {-0x1.b2995e7b7b339p-4, 0x1.04c26be37e49fp-4, -0x1.74837567651fbp-5, 0x1.21bb8cca16c7ap-5,
    -0x1.da19ffbce3931p-6, 0x1.910d69b50c3fbp-6, -0x1.5a5a825290d63p-6, 0x1.28e8c7519bd52p-6,
    -0x1.c6d9b75456c9dp-7, 0x1.bbeb67461569ap-8};
constexpr double kAsinPolyLower[] = {0x1.5555555555387p-3, 0x1.333333336f8cfp-4, 0x1.6db6db41d1a55p-5, 0x1.f1c72c6de1a07p-6,
    0x1.6e89ef6e77313p-6, 0x1.1c6c284f22363p-6, 0x1.c6f8743086e05p-7, 0x1.8ee4dcbcd8143p-7,
    0x1.aab212eeb3104p-8, 0x1.40b2d822a9554p-6, -0x1.0af62d1ab9902p-6, 0x1.05cec36b16f26p-5};
constexpr double kAsinPiPolyLower[] = {0x1.b2995e7b7b3b7p-5, 0x1.8723a1d5d57aap-6, 0x1.d1a452ba2086dp-7, 0x1.3ce5346727286p-7,
    0x1.d2b113b89d71fp-8, 0x1.6a2351765d59fp-8, 0x1.21a4aac4e5dcap-8, 0x1.fbe33a2a63548p-9,
    0x1.0fa4924072248p-9, 0x1.98537ebfb8ba1p-8, -0x1.53e7f61791cb9p-8, 0x1.4d58085ee9223p-7};

constexpr double kInvPiHi = 0x1.45f306dc9c883p-2, kInvPiLo = -0x1.6b01ec5417056p-56;
constexpr double kQuarterPiHi = 0x1.921fb54442d18p-1, kQuarterPiLo = 0x1.1a62633145c07p-55;
constexpr double kTanEighthPi = 0x1.a827999fcef32p-2;

// The series of each function and precision of the lanes, full and short,
// in radians and over pi; and the one for the unit and the accuracy.
template <class E, bool Asin> struct Series;
template <> struct Series<double, false> {
  static constexpr const auto &rad = kAtanPoly, &pi = kAtanPiPoly, &rad_short = kAtanPolyShort,
                             &pi_short = kAtanPiPolyShort;
};
template <> struct Series<double, true> {
  static constexpr const auto &rad = kAsinPoly, &pi = kAsinPiPoly, &rad_short = kAsinPolyShort,
                             &pi_short = kAsinPiPolyShort;
};
template <bool Pi, bool Full, bool Asin, class E = double> constexpr const auto& series() {
  using S = Series<E, Asin>;
  if constexpr (Full) return Pi ? S::pi : S::rad;
  else return Pi ? S::pi_short : S::rad_short;
}

// n quarter turns + k f(u + du), f the arctangent or arcsine with its
// series P in z = u^2, in half turns (Pi) or radians; n a whole number
// from 0 to 4, k 1 or 2 (f odd: the caller gives u the sign the angle
// asks), and k f(u) no larger than n quarter turns where n is not 0, so
// that their sum's error is exact. Full keeps du, 1/pi and pi/4 in two
// parts, and the sum's error; else one rounding each, for the double forms
// of the single-precision functions.
template <bool Pi, bool Full, std::size_t N>
inline vd angle(vd n, vd k, vd u, vd du, const double (&poly)[N]) {
  const vd z = u * u;
  const vd tail = (u * z) * horner(z, poly);
  if constexpr (!Full) {
    const vd quarter = broadcast(Pi ? 0.25 : kQuarterPiHi);
    return mul_add(n, quarter, k * ((Pi ? u * kInvPiHi : u) + tail));
  } else {
    vd h = u, l = du;
    if constexpr (Pi) {
      const vd c = broadcast(kInvPiHi);
      h = u * c;
      l = mul_add(u, broadcast(kInvPiLo), product_error(u, c, h)) + du * kInvPiHi;
    }
    vd base = n * 0.25, base_lo = broadcast(0.0);
    if constexpr (!Pi) {
      const vd c = broadcast(kQuarterPiHi);
      base = n * c;
      base_lo = product_error(n, c, base) + n * kQuarterPiLo;
    }
    vd e;
    const vd s = fast_two_sum(base, k * h, e);
    // n quarter turns are exact in half turns.
    if constexpr (Pi) return s + (e + k * (l + tail));
    return s + (e + (base_lo + k * (l + tail)));
  }
}

// x with the bits set in flip flipped (the sign bits, as the callers mask them).
inline vd flip_bits(vd x, vu flip) { return (vd)((vu)(x) ^ flip); }
constexpr unsigned long long kSignBit = 0x8000000000000000ull;

// atan2(y, x) for normal finite y, x of magnitudes within [2^-960, 2^960]
// (else a NaN for the element kernel; XIsOne: x is 1): with m <= M the
// magnitudes, u = m / M, or (m - M) / (m + M) where m / M > tan(pi/8),
// angle pi/4 + atan(u); the angle's complement where |y| > |x|, its
// supplement where x < 0 (an odd number of both turns u's sign), and y's
// sign. Full: u rounded and its error du from the exact residual of the
// quotient, numerator and denominator with their rounding errors (sums
// whose larger part comes first).
template <bool Pi, bool Full, bool XIsOne = false>
inline vd atan2_form(vd y, vd x) {
  const vd ay = abs_d(y), ax = abs_d(x);
  const vu swap = (vu)(ay > ax);
  const vd m = swap ? ax : ay, big = swap ? ay : ax;
  const vu mid = (vu)(m > kTanEighthPi * big);
  const vd zero = broadcast(0.0);
  vd nl, dl;
  const vd nh = fast_two_sum(mid ? -big : zero, m, nl);
  const vd dh = fast_two_sum(big, mid ? m : zero, dl);
  const vd q = nh / dh;
  vd dq = zero;
  if constexpr (Full) {
    const vd p = q * dh;
    dq = (((nh - p) - product_error(q, dh, p)) + (nl - q * dl)) * rough_reciprocal(dh);
  }
  vu left{};
  if constexpr (!XIsOne) left = (vu)(x < 0.0);
  const vu flip = (swap ^ left) & kSignBit;
  const vd one = broadcast(1.0);
  const vd n = (swap ? broadcast(2.0) : left ? broadcast(4.0) : zero) + flip_bits(mid ? one : zero, flip);
  const vd r = angle<Pi, Full>(n, one, flip_bits(q, flip), flip_bits(dq, flip), series<Pi, Full, false>());
  // Floats widened need no bounds: their quotients and products stay
  // normal in double.
  if constexpr (!Full) return with_sign_of(r, y);
  auto covered = within(y, 0x1p-960, 0x1p960);
  if constexpr (!XIsOne) covered = covered & within(x, 0x1p-960, 0x1p960);
  return only(covered, with_sign_of(r, y));
}

// asin(x) (or acos(x), Cos) for 2^-960 <= |x| < 1 (acos from 0 on; else a
// NaN): |x| <= 1/2
// directly, beyond on s = sqrt((1 - |x|) / 2) (exact before the root),
// asin |x| = pi/2 - 2 asin s; Full keeps the root's error (s^2 - (1 -
// |x|) / 2 exactly) as ds.
template <bool Pi, bool Full, bool Cos>
inline vd asin_form(vd x) {
  const vd m = abs_d(x);
  const vu far = (vu)(m > 0.5);
  const vd h = 0.5 - 0.5 * m;
  const vd s = sqrt_d(far ? h : broadcast(0.25));
  const vd zero = broadcast(0.0), one = broadcast(1.0), two = broadcast(2.0);
  const vd u = far ? s : m;
  vd du = zero;
  // s^2 - h is a double for the rounded root s of h (one fused operation
  // where the tier has it).
  if constexpr (Full) du = far ? (-0.5 * square_excess(s, h)) * rough_reciprocal(s) : zero;
  const vu negative = (vu)(x < 0.0);
  vd n;
  vu flip;
  if constexpr (Cos) {
    // acos x = pi/2 - asin x, = 2 asin s for x > 1/2, pi - 2 asin s below -1/2.
    n = far ? (negative ? broadcast(4.0) : zero) : two;
    flip = ~(far ^ negative) & kSignBit;
  } else {
    n = far ? two : zero;
    flip = far & kSignBit;
  }
  const vd r = angle<Pi, Full>(n, far ? two : one, flip_bits(u, flip), flip_bits(du, flip), series<Pi, Full, true>());
  const vd signed_r = Cos ? r : with_sign_of(r, x);
  // A float of magnitude 1 gives its exact result or a zero, and one
  // beyond it the root's NaN. In double a magnitude of 1 gives a NaN too
  // (a zero root times the infinite reciprocal in du), as do NaNs and
  // magnitudes beyond 1; the arcsine's tiniest arguments, whose products
  // with 1/pi would lose their errors to the subnormal range, go to the
  // element kernel.
  if constexpr (!Full || Cos) return signed_r;
  return only((vu)(m >= 0x1p-960), signed_r);
}

// ------------------------------------------------ the lower forms
// The double forms of the lower accuracies (forms.hpp takes them at
// AVX2): one rounding each but pi/4's second part (u / pi and its tail
// fused), the lower fits by Estrin's scheme (the chain of dependent steps
// is what loops over them wait for), one blend per choice, and the regions
// of the arctangents from comparisons of the magnitudes alone.
template <bool Pi, bool Asin> constexpr const auto& lower_series() {
  if constexpr (Asin) return Pi ? kAsinPiPolyLower : kAsinPolyLower;
  else return Pi ? kAtanPiPolyLower : kAtanPolyLower;
}

// n quarter turns + k f(u) as angle() computes it, z = u^2 given (the
// arcsine's is exact before the root, so that the series need not wait
// for it). Without PiLo pi/4 is its first part alone, which costs n
// quarter turns n 2^-54.9 (where n is not 0 the angle is at least n pi/8,
// so at most 2^-53.5 relative to it).
template <bool Pi, bool Asin, bool PiLo = true>
[[gnu::always_inline]] inline vd lower_angle(vd n, vd k, vd u, vd z) {
  const vd tail = (u * z) * estrin(z, lower_series<Pi, Asin>());
  if constexpr (Pi) return mul_add(n, broadcast(0.25), k * mul_add(u, broadcast(kInvPiHi), tail));
  if constexpr (!PiLo) return mul_add(n, broadcast(kQuarterPiHi), k * (u + tail));
  return mul_add(n, broadcast(kQuarterPiHi), mul_add(n, broadcast(kQuarterPiLo), k * (u + tail)));
}

// atan(x): a = |x| up to tan(pi/8) directly, up to tan(3 pi/8) as pi/4 +
// atan((a - 1) / (a + 1)), beyond as pi/2 + atan(-1 / a); x's sign on it
// (NaNs, zeros and subnormals give themselves or NaNs, an infinity pi/2).
// In radians pi/4 by its first part alone (one fused step fewer, 0.96 of
// the user's loop from 1.02): within 2.74 ulps at most measured (6 10^7
// arguments over every binade and next to the regions' ends, the most
// just above tan(pi/8)), from 2.47.
constexpr double kTanThreeEighthsPi = 0x1.3504f333f9de6p+1;
template <bool Pi> [[gnu::always_inline]] inline vd atan_lower(vd x) {
  const vd a = abs_d(x), one = broadcast(1.0);
  const vu mid = (vu)(a > kTanEighthPi), far = (vu)(a > kTanThreeEighthsPi);
  const vd num = by_sign_bit(far, broadcast(-1.0), by_sign_bit(mid, a - one, a));
  const vd den = by_sign_bit(far, a, by_sign_bit(mid, a + one, one));
  const vd u = num / den;
  return with_sign_of(lower_angle<Pi, false, false>(by_sign_bit(far, broadcast(2.0), by_sign_bit(mid, 1.0, 0.0)), one, u, u * u), x);
}

// atan2(y, x) the same way on b = |y| and c = |x|: b / c, (b - c) / (b +
// c) or -c / b by where b lies against c tan(pi/8) and c tan(3 pi/8); pi
// less that where x < 0 (4 - n quarter turns, the quotient's sign turned),
// y's sign on it. For b and c within [2^-1022, 2^1022) (b + c stays
// finite), else a NaN, as NaN operands give of themselves: every pair with
// an operand that is not a normal number gives a NaN, and the results
// alone tell the element kernel's lanes (results_tell).
template <bool Pi> [[gnu::always_inline]] inline vd atan2_lower(vd y, vd x) {
  const vd b = abs_d(y), c = abs_d(x);
  const vu mid = (vu)(b > kTanEighthPi * c), far = (vu)(b > kTanThreeEighthsPi * c);
  const vd num = by_sign_bit(far, -c, by_sign_bit(mid, b - c, b));
  const vd den = by_sign_bit(far, b, by_sign_bit(mid, b + c, c));
  const vd n = by_sign_bit(far, broadcast(2.0), by_sign_bit(mid, 1.0, 0.0));
  // x's sign bit tells the left half plane (that of a zero x as well,
  // which the bounds send on).
  const vu left = (vu)x;
  const vd u = flip_bits(num / den, left & kSignBit);
  const vd r = lower_angle<Pi, false, false>(by_sign_bit(left, 4.0 - n, n), broadcast(1.0), u, u * u);
  const vu normal = (vu)(min_of(b, c) >= 0x1p-1022) & (vu)(max_of(b, c) < 0x1p1022);
  return by_sign_bit(normal, with_sign_of(r, y), nan_d());
}

// asin(x) (or acos(x), Cos) on the reduction of asin_form(). A magnitude
// of 1 gives its exact angle or a zero, one beyond 1 the root's NaN.
template <bool Pi, bool Cos> [[gnu::always_inline]] inline vd asin_lower(vd x) {
  const vd m = abs_d(x);
  const vu far = (vu)(m > 0.5), negative = (vu)(x < 0.0);
  const vd h = 0.5 - 0.5 * m;
  const vd s = sqrt_d(by_sign_bit(far, h, broadcast(0.25)));
  vd n;
  vu flip;
  if constexpr (Cos) {
    n = by_sign_bit(far, by_sign_bit(negative, 4.0, 0.0), broadcast(2.0));
    flip = ~(far ^ negative) & kSignBit;
  } else {
    n = by_sign_bit(far, 2.0, 0.0);
    flip = far & kSignBit;
  }
  const vd r = lower_angle<Pi, true>(n, by_sign_bit(far, 2.0, 1.0), flip_bits(by_sign_bit(far, s, m), flip), by_sign_bit(far, h, m * m));
  return Cos ? r : with_sign_of(r, x);
}

// ------------------------------------------------ the entries
// atan(x) = atan2(x, 1).
template <bool Pi, bool Full> inline vd atan_form(vd x) { return atan2_form<Pi, Full, true>(x, broadcast(1.0)); }

inline vd atanpi_d(vd x) { return atan_form<true, true>(x); }
inline vd atan2pi_d(vd a, vd b) { return atan2_form<true, true>(a, b); }
inline vd asinpi_d(vd x) { return asin_form<true, true, false>(x); }
inline vd acospi_d(vd x) { return asin_form<true, true, true>(x); }
inline vd atan_d(vd x) { return atan_form<false, true>(x); }
inline vd atan2_d(vd a, vd b) { return atan2_form<false, true>(a, b); }
inline vd acos_d(vd x) { return asin_form<false, true, true>(x); }
// The double forms of the single-precision functions in half turns.
inline vd atanpi_d_float(vd x) { return atan_form<true, false>(x); }
inline vd atan2pi_d_float(vd a, vd b) { return atan2_form<true, false>(a, b); }
inline vd asinpi_d_float(vd x) { return asin_form<true, false, false>(x); }
inline vd acospi_d_float(vd x) { return asin_form<true, false, true>(x); }

// ------------------------------------------- single precision in float lanes
// The same reductions and angles in float arithmetic, a float a lane, on
// float fits of P (Remez, tools/fit_arc.py; the error of u^3 P relative to u,
// coefficients rounded to float): the arctangent on [0, tan(pi/8)^2] 2^-28.7
// (2^-29.0 over pi), the arcsine on [0, 1/4] 2^-30.2 (2^-29.2); the shorter
// ones of the low accuracy 2^-25.5 and 2^-27.3, and the arctangent's over
// the whole of [0, 1] in eight terms 2^-25.4. The full forms carry the
// quotient's and the root's errors (the fused remainders), 1/pi and pi/4 in
// two parts and the sum's error, as above.
constexpr float kAtanFloat[] = {-0x1.55554ap-2f, 0x1.9991aep-3f, -0x1.23b6cap-3f, 0x1.b20320p-4f, -0x1.f25b3ap-5f};
constexpr float kAtanPiFloat[] = {-0x1.b29950p-4f, 0x1.04bd62p-4f, -0x1.736bfcp-5f, 0x1.144cfep-5f, -0x1.3d4376p-6f};
constexpr float kAsinFloat[] = {0x1.55554cp-3f, 0x1.33388ep-4f, 0x1.6cac3cp-5f,
                                0x1.04a660p-5f, 0x1.d7f1b4p-7f, 0x1.33bbfap-5f};
constexpr float kAsinPiFloat[] = {0x1.b29952p-5f, 0x1.872a74p-6f, 0x1.d050d8p-7f,
                                  0x1.4bdea8p-7f, 0x1.2c72f0p-8f, 0x1.87d1c8p-7f};
constexpr float kAtanFloatShort[] = {-0x1.555458p-2f, 0x1.9925dep-3f, -0x1.1c4262p-3f, 0x1.4a2670p-4f};
constexpr float kAtanPiFloatShort[] = {-0x1.b2981cp-4f, 0x1.0478bep-4f, -0x1.69ee22p-5f, 0x1.a45c38p-6f};
constexpr float kAtanFloatWhole[] = {-0x1.5554e6p-2f, 0x1.997adcp-3f, -0x1.231b64p-3f, 0x1.b568cep-4f,
                                     -0x1.36802p-4f,  0x1.64ca64p-5f, -0x1.0faa86p-6f, 0x1.85e2bp-9f};
constexpr float kAsinFloatShort[] = {0x1.5555cap-3f, 0x1.33014ep-4f, 0x1.748c64p-5f, 0x1.8ba260p-6f, 0x1.59dac2p-5f};
constexpr float kAsinPiFloatShort[] = {0x1.b299f4p-5f, 0x1.86e41cp-6f, 0x1.da57e6p-7f, 0x1.f7bcb8p-8f, 0x1.b85b0cp-7f};
constexpr float kInvPiHiF = 0x1.45f306p-2f, kInvPiLoF = 0x1.b93910p-27f;
constexpr float kQuarterPiHiF = 0x1.921fb6p-1f, kQuarterPiLoF = -0x1.777a5cp-26f;
constexpr float kTanEighthPiF = 0x1.a8279ap-2f;

template <> struct Series<float, false> {
  static constexpr const auto &rad = kAtanFloat, &pi = kAtanPiFloat, &rad_short = kAtanFloatShort,
                             &pi_short = kAtanPiFloatShort;
};
template <> struct Series<float, true> {
  static constexpr const auto &rad = kAsinFloat, &pi = kAsinPiFloat, &rad_short = kAsinFloatShort,
                             &pi_short = kAsinPiFloatShort;
};

// n quarter turns + k f(u) in float lanes, one rounding each, z = u^2;
// with One k is 1, and u + u^3 P one fused step in radians.
template <bool Pi, bool One = false, std::size_t N> inline vf short_angle(vf n, vf k, vf u, vf z, const float (&poly)[N]) {
  if constexpr (One && !Pi) return mul_add(n, broadcast(kQuarterPiHiF), mul_add(u * z, horner(z, poly), u));
  const vf tail = (u * z) * horner(z, poly);
  if constexpr (Pi) return mul_add(n, broadcast(0.25f), k * mul_add(u, broadcast(kInvPiHiF), tail));
  else return mul_add(n, broadcast(kQuarterPiHiF), k * (u + tail));
}

// n quarter turns + k f(u + du) in float lanes, on the terms of angle().
template <bool Pi, bool Full, std::size_t N>
inline vf angle(vf n, vf k, vf u, vf du, const float (&poly)[N]) {
  const vf z = u * u;
  if constexpr (!Full) {
    return short_angle<Pi>(n, k, u, z, poly);
  } else {
    const vf tail = (u * z) * horner(z, poly);
    vf h = u, l = du;
    if constexpr (Pi) {
      const vf c = broadcast(kInvPiHiF);
      h = u * c;
      l = fused_mul_sub(u, c, h) + mul_add(u, broadcast(kInvPiLoF), du * c);
    }
    vf base = n * 0.25f, base_lo = broadcast(0.0f);
    if constexpr (!Pi) {
      const vf c = broadcast(kQuarterPiHiF);
      base = n * c;
      base_lo = mul_add(n, broadcast(kQuarterPiLoF), fused_mul_sub(n, c, base));
    }
    const vf kh = k * h;
    const vf s = base + kh;
    const vf e = kh - (s - base);
    if constexpr (Pi) return s + (e + k * (l + tail));
    return s + (e + (base_lo + k * (l + tail)));
  }
}

// atan2(y, x) as atan2_form() computes it, for y and x of magnitudes
// within [2^-60, 2^60] (u at least 2^-120, so that u, its product with
// 1/pi and the result stay normal).
template <bool Pi, bool Full, bool XIsOne = false>
inline vf atan2_float(vf y, vf x) {
  const vf ay = magnitude(y), ax = magnitude(x);
  const float_lanes swap = less(ax, ay);
  const vf m = choose(swap, ax, ay), big = choose(swap, ay, ax);
  const float_lanes mid = less(kTanEighthPiF * big, m);
  const vf added = choose(mid, m, broadcast(0.0f));
  const vf nh = choose(mid, m - big, m);
  const vf dh = big + added;
  const vf q = nh / dh;
  vf dq = broadcast(0.0f);
  if constexpr (Full) {
    const vf nl = choose(mid, m - (nh + big), broadcast(0.0f)), dl = added - (dh - big);
    dq = ((fused_mul_add(-q, dh, nh) + nl) - q * dl) * rough_reciprocal(dh);
  }
  float_lanes left{};
  if constexpr (!XIsOne) left = less(x, broadcast(0.0f));
  const float_lanes flip = swap ^ left;
  const vf n = choose(swap, 2.0f, 0.0f) + choose(left & ~swap, 4.0f, 0.0f) + flip_sign(choose(mid, 1.0f, 0.0f), flip);
  const vf r = angle<Pi, Full>(n, broadcast(1.0f), flip_sign(q, flip), flip_sign(dq, flip), series<Pi, Full, false, float>());
  float_lanes covered = within(y, 0x1p-60f, 0x1p60f);
  if constexpr (!XIsOne) covered &= within(x, 0x1p-60f, 0x1p60f);
  return only(covered, with_sign_of(r, y));
}
template <bool Pi, bool Full> inline vf atan_float(vf x) { return atan2_float<Pi, Full, true>(x, broadcast(1.0f)); }

// The quarter turns of the arcsine's angle (or the arccosine's, Cos) and
// the lanes whose u turns its sign, by the lanes beyond 1/2 and below 0.
struct ArcTurns {
  vf n;
  float_lanes flip;
};
template <bool Cos> inline ArcTurns arcsine_turns(float_lanes far, float_lanes negative) {
  if constexpr (Cos) return {choose(far, choose(negative, 4.0f, 0.0f), broadcast(2.0f)), float_lanes(~(far ^ negative))};
  else return {choose(far, 2.0f, 0.0f), far};
}

// asin(x) (or acos(x), Cos) as asin_form() computes it, for 2^-100 <= |x|
// < 1 (acos from 0 on); h = (1 - |x|) / 2 is exact beyond 1/2.
template <bool Pi, bool Full, bool Cos>
inline vf asin_float(vf x) {
  const vf m = magnitude(x);
  const float_lanes far = less(broadcast(0.5f), m);
  const vf h = 0.5f - 0.5f * m;
  const vf s = sqrt_f(choose(far, h, broadcast(0.25f)));
  const vf u = choose(far, s, m);
  vf du = broadcast(0.0f);
  if constexpr (Full) du = choose(far, -0.5f * fused_mul_sub(s, s, h) * rough_reciprocal(s), broadcast(0.0f));
  const float_lanes negative = less(x, broadcast(0.0f));
  const auto [n, flip] = arcsine_turns<Cos>(far, negative);
  const vf r = angle<Pi, Full>(n, choose(far, 2.0f, 1.0f), flip_sign(u, flip), flip_sign(du, flip),
                               series<Pi, Full, true, float>());
  return only(within(x, Cos ? 0.0f : 0x1p-100f, 0x1.fffffep-1f), Cos ? r : with_sign_of(r, x));
}

// The short forms (forms.hpp takes them from tier 7) as the double lower forms go: the arctangents'
// regions from comparisons of the magnitudes alone, the arcsine's series
// on z = h, exact before the root; no bounds, as every lane they get wrong
// gives a NaN, a zero or a subnormal, which the element kernel computes
// again (but the pairs whose sum of magnitudes would overflow). The
// arctangent of two operands gives a NaN for every pair with a zero,
// subnormal or infinite operand too, as atan2_lower() does.
constexpr float kTanThreeEighthsPiF = 0x1.3504f3p+1f;
template <bool Pi> [[gnu::always_inline]] inline vf atan_short(vf x) {
  const vf a = magnitude(x), one = broadcast(1.0f);
  const float_lanes mid = less(broadcast(kTanEighthPiF), a), far = less(broadcast(kTanThreeEighthsPiF), a);
  const vf num = choose(far, broadcast(-1.0f), choose(mid, a - one, a));
  const vf den = choose(far, a, choose(mid, a + one, one));
  const vf u = num / den;
  return with_sign_of(short_angle<Pi>(choose(far, broadcast(2.0f), choose(mid, 1.0f, 0.0f)), one, u, u * u,
                                      series<Pi, false, false, float>()),
                      x);
}
template <bool Pi> [[gnu::always_inline]] inline vf atan2_short(vf y, vf x) {
  const vf b = magnitude(y), c = magnitude(x);
  const float_lanes mid = less(kTanEighthPiF * c, b), far = less(kTanThreeEighthsPiF * c, b);
  const vf num = choose(far, -c, choose(mid, b - c, b));
  const vf den = choose(far, b, choose(mid, b + c, c));
  const vf n = choose(far, broadcast(2.0f), choose(mid, 1.0f, 0.0f));
  const float_lanes left = sign_bit_lanes(x);  // as atan2_lower() takes it
  const vf u = flip_sign(num / den, left);
  const vf r = short_angle<Pi, true>(choose(left, 4.0f - n, n), broadcast(1.0f), u, u * u, series<Pi, false, false, float>());
  return only(at_least(min_of(b, c), broadcast(0x1p-126f)) & less(max_of(b, c), broadcast(0x1p126f)), with_sign_of(r, y));
}
// The arctangent of two operands in radians on two regions alone: u =
// min / max of the magnitudes, within [0, 1], on the longer fit over the
// whole of it (fewer choices and no sum of the magnitudes, for a longer
// series). Every pair with an operand that is not a normal finite number
// gives a NaN, as above.
template <std::size_t N> [[gnu::always_inline]] inline vf atan2_halves(vf y, vf x, const float (&poly)[N]) {
  // Of a NaN among b and c, the minimum and maximum give the one in their
  // second place: so a NaN y leaves low a NaN, a NaN x high, and the bound
  // holds for neither.
  const vf b = magnitude(y), c = magnitude(x), low = min_of(c, b), high = max_of(b, c);
  const float_lanes swap = less(c, b), left = sign_bit_lanes(x);
  const vf n = choose(swap, broadcast(2.0f), choose(left, 4.0f, 0.0f));
  const vf u = flip_sign(low / high, swap ^ left);
  const vf z = u * u;
  const vf r = mul_add(n, broadcast(kQuarterPiHiF), mul_add(u * z, estrin(z, poly), u));
  return only(at_least(low, broadcast(FLT_MIN)) & at_least(broadcast(FLT_MAX), high), with_sign_of(r, y));
}
template <bool Pi, bool Cos> [[gnu::always_inline]] inline vf asin_short(vf x) {
  const vf m = magnitude(x);
  const float_lanes far = less(broadcast(0.5f), m), negative = less(x, broadcast(0.0f));
  const vf h = 0.5f - 0.5f * m;
  const vf s = sqrt_f(choose(far, h, broadcast(0.25f)));
  const auto [n, flip] = arcsine_turns<Cos>(far, negative);
  const vf r = short_angle<Pi>(n, choose(far, 2.0f, 1.0f), flip_sign(choose(far, s, m), flip), choose(far, h, m * m),
                               series<Pi, false, true, float>());
  return Cos ? r : with_sign_of(r, x);
}

// The single-precision functions (forms.hpp says which tier takes which):
// the full forms in float lanes, and the lower accuracies' in float lanes
// (*_la_float), short (*_la_short, atan2_f_la_halves) or SLEEF's.
inline vf atan_f_float(vf x) { return atan_float<false, true>(x); }
inline vf atan_f_la_float(vf x) { return atan_float<false, false>(x); }
inline vf atanpi_f_float(vf x) { return atan_float<true, true>(x); }
inline vf atanpi_f_la_float(vf x) { return atan_float<true, false>(x); }
inline vf asin_f_float(vf x) { return asin_float<false, true, false>(x); }
inline vf asin_f_la_float(vf x) { return asin_float<false, false, false>(x); }
inline vf asinpi_f_float(vf x) { return asin_float<true, true, false>(x); }
inline vf asinpi_f_la_float(vf x) { return asin_float<true, false, false>(x); }
inline vf acos_f_float(vf x) { return asin_float<false, true, true>(x); }
inline vf acos_f_la_float(vf x) { return asin_float<false, false, true>(x); }
inline vf acospi_f_float(vf x) { return asin_float<true, true, true>(x); }
inline vf acospi_f_la_float(vf x) { return asin_float<true, false, true>(x); }
inline vf atan2_f_float(vf a, vf b) { return atan2_float<false, true>(a, b); }
inline vf atan2_f_la_float(vf a, vf b) { return atan2_float<false, false>(a, b); }
inline vf atan2pi_f_float(vf a, vf b) { return atan2_float<true, true>(a, b); }
inline vf atan2pi_f_la_float(vf a, vf b) { return atan2_float<true, false>(a, b); }
inline vf atan_f_la_short(vf x) { return atan_short<false>(x); }
inline vf atanpi_f_la_short(vf x) { return atan_short<true>(x); }
inline vf asinpi_f_la_short(vf x) { return asin_short<true, false>(x); }
inline vf acos_f_la_short(vf x) { return asin_short<false, true>(x); }
inline vf acospi_f_la_short(vf x) { return asin_short<true, true>(x); }
inline vf atan2_f_la_halves(vf a, vf b) { return atan2_halves(a, b, kAtanFloatWhole); }
inline vf atan2pi_f_la_short(vf a, vf b) { return atan2_short<true>(a, b); }
// Where the tier does not fuse, those in half turns on the short double
// forms rounded once to float, those in radians SLEEF's float functions in
// float lanes (faster there than two halves of double lanes); at AVX2
// SLEEF's 3.5-ulp float arcsine measured faster than the short form.
inline vf atanpi_f_through_double(vf x) { return through_double<atanpi_d_float>(x); }
inline vf asinpi_f_through_double(vf x) { return through_double<asinpi_d_float>(x); }
inline vf acospi_f_through_double(vf x) { return through_double<acospi_d_float>(x); }
inline vf atan2pi_f_through_double(vf a, vf b) { return through_double<atan2pi_d_float>(a, b); }
inline vf atan_f_by_sleef(vf x) { return RVN_LANES_SLEEF_F(atan, u10)(x); }
inline vf atan_f_la_by_sleef(vf x) { return RVN_LANES_SLEEF_F(atan, u35)(x); }
inline vf asin_f_by_sleef(vf x) { return RVN_LANES_SLEEF_F(asin, u10)(x); }
inline vf asin_f_la_by_sleef(vf x) { return RVN_LANES_SLEEF_F(asin, u35)(x); }
inline vf acos_f_by_sleef(vf x) { return RVN_LANES_SLEEF_F(acos, u10)(x); }
inline vf acos_f_la_by_sleef(vf x) { return RVN_LANES_SLEEF_F(acos, u35)(x); }
inline vf atan2_f_by_sleef(vf a, vf b) { return RVN_LANES_SLEEF_F(atan2, u10)(a, b); }
inline vf atan2_f_la_by_sleef(vf a, vf b) { return RVN_LANES_SLEEF_F(atan2, u35)(a, b); }

// The double arcsine on SLEEF's functions alone (its 1-ulp one as fast as
// a form of the library's own).
inline vd asin_d(vd x) { return RVN_LANES_SLEEF(asin, u10)(x); }
inline vd asin_d_la(vd x) { return RVN_LANES_SLEEF(asin, u35)(x); }
// The lower forms of the double functions' other modes (forms.hpp takes
// them from tier 7: at AVX2 the full ones and SLEEF's 3.5-ulp functions
// measured slower; below it, in half turns the full forms, in radians SLEEF's
// 3.5-ulp functions); the two operands' inlined, which the compiler does
// not do of itself.
inline vd atanpi_d_la_short(vd x) { return atan_lower<true>(x); }
inline vd asinpi_d_la_short(vd x) { return asin_lower<true, false>(x); }
inline vd acospi_d_la_short(vd x) { return asin_lower<true, true>(x); }
[[gnu::always_inline]] inline vd atan2pi_d_la_short(vd a, vd b) { return atan2_lower<true>(a, b); }
inline vd atan_d_la_short(vd x) { return atan_lower<false>(x); }
inline vd acos_d_la_short(vd x) { return asin_lower<false, true>(x); }
[[gnu::always_inline]] inline vd atan2_d_la_short(vd a, vd b) { return atan2_lower<false>(a, b); }
inline vd atan_d_la_by_sleef(vd x) { return RVN_LANES_SLEEF(atan, u35)(x); }
inline vd acos_d_la_by_sleef(vd x) { return RVN_LANES_SLEEF(acos, u35)(x); }
inline vd atan2_d_la_by_sleef(vd a, vd b) { return RVN_LANES_SLEEF(atan2, u35)(a, b); }
// The lower and short forms in turns: stored as computed and classified
// from memory a turn later, as the radians' forms of one operand are
// (lanes_circ.hpp), and so the single ones in half turns and the forms in
// float lanes of the arctangents and the arccosine.
template <> inline constexpr bool batched<&atanpi_d_la_short> = true;
template <> inline constexpr bool batched<&asinpi_d_la_short> = true;
template <> inline constexpr bool batched<&acospi_d_la_short> = true;
template <> inline constexpr bool batched<&atan2pi_d_la_short> = true;
template <> inline constexpr bool batched<&atan2_d_la_short> = true;
template <> inline constexpr bool batched<&atan_d_la_short> = true;
template <> inline constexpr bool batched<&acos_d_la_short> = true;
template <> inline constexpr bool batched<&atanpi_f_la_short> = true;
template <> inline constexpr bool batched<&asinpi_f_la_short> = true;
template <> inline constexpr bool batched<&acospi_f_la_short> = true;
template <> inline constexpr bool batched<&atan2pi_f_la_short> = true;
template <> inline constexpr bool batched<&atan_f_la_short> = true;
template <> inline constexpr bool batched<&acos_f_la_short> = true;
template <> inline constexpr bool batched<&atan2_f_la_halves> = true;
template <> inline constexpr bool batched<&atan_f_la_float> = true;
template <> inline constexpr bool batched<&acos_f_la_float> = true;
template <> inline constexpr bool batched<&atan2_f_la_float> = true;
// The short arctangents of two operands: a NaN for every pair the element
// kernel computes, so that the turns classify the results alone.
template <> inline constexpr bool results_tell<&atan2_d_la_short> = true;
template <> inline constexpr bool results_tell<&atan2pi_d_la_short> = true;
template <> inline constexpr bool results_tell<&atan2_f_la_halves> = true;
template <> inline constexpr bool results_tell<&atan2pi_f_la_short> = true;

}  // namespace rvn::standin::vml::simd
