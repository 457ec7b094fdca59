// Vector forms of the exponentials, the logarithms and the hyperbolic
// functions within the lower accuracies' bound (3.5 ulps of the exact
// value), a register at a time in either precision's own lanes, without
// tables: short polynomials on a reduced argument, the rounding errors
// that matter kept in two parts.
//
// Exponentials: b^x = 2^k b^r, k = rint(x log2 b), r = x - k log_b 2 (the
// constant in two parts, the first short enough that its product with any
// k the forms meet is exact), b^r a polynomial on |r log2 b| <= 1/2; the
// power of two from k's bits. For e^x, 2^x, 10^x the polynomials are of
// degree 11 in double and 6 in single (within 2^-58 and 2^-28.9 of b^r).
// At tier 7 the double e^x, 10^x and e^x - 1 by a table of 2^(j/256)
// instead, their polynomials of degree 4 (further down).
//
// Logarithms: x = 2^e m, m in [sqrt(1/2), sqrt(2)), f = m - 1 exact; in
// double ln(1 + f) = f - s (f - z P(z)), s = f / (2 + f), z = s^2, P of
// degree 7 (within 2^-58.7 of (2 atanh(s) - 2 s) / s^3); in single ln(1 +
// f) = f + f^2 Q(f), Q of degree 7 (within 2^-22.2 of (ln(1 + f) - f) /
// f^2, which is 2^-23.4 of ln(1 + f)). ln(1 + x) takes 1 + x in two
// parts, the second scaled into f. At tier 7 the double logarithms read a
// table of reciprocals and logarithms instead, without the quotient
// (further down). e^x - 1 = 2^k (e^r - 1) + (2^k - 1),
// e^r - 1 from its own polynomial.
//
// The hyperbolic cosine from e^a = 2^k p(r) and e^-a = 2^-k p(-r), the
// even and odd halves of one polynomial; the sine from the same halves
// from 1 on and Taylor's series below (at tier 9), or from e^a - 1,
// which does not cancel; at tier 7 both from cosh r and sinh r and the
// cosine and sine of k ln2 (hyperbolic below); the tangent from its series
// near zero, e^2a beyond (at tier 7 the single one a polynomial on one of
// eight pieces of |x|, further down).
// The inverses are logarithms of their closed forms.
//
// Coefficients fitted in 50-digit arithmetic (Chebyshev interpolation,
// tools/fit_explog.py; the constants tools/fit_constants.py).
// Lanes a form does not cover give a NaN, which sends them to the element
// kernel (operands that are not normal finite numbers where the form needs
// them so, and the ranges where a power of two would leave the normal
// range).
//
// At tier 7 also the high accuracy's exponentials and double ln(1 + x)
// (within 1 ulp: the reduction's errors carried, one rounding that
// counts), further down.
//
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "lanes.hpp"
#include "lanes_hyp.hpp"

namespace rvn::standin::vml::simd {

namespace explog_forms {

using hyp_forms::LanesOf;

// The constants of each precision.
template <class E> struct Consts;
template <> struct Consts<double> {
  static constexpr double kLn2Hi = 0x1.62e42fefa4000p-1, kLn2Lo = -0x1.8432a1b0e2634p-43;  // 40 bits, then the rest
  static constexpr double kLg2Hi = 0x1.34413509f8000p-2, kLg2Lo = -0x1.80433b83b532ap-44;  // log10(2) likewise
  static constexpr double kLog2e = 0x1.71547652b82fep+0, kLog2_10 = 0x1.a934f0979a371p+1;
  static constexpr double kLog10e = 0x1.bcb7b1526e50ep-2, kLog10eLo = 0x1.95355baaafad3p-57;
  static constexpr double kLog2eLo = 0x1.777d0ffda0d24p-56;
  static constexpr double kLn2 = 0x1.62e42fefa39efp-1, kLn2Low = 0x1.abc9e3b39803fp-56;
  static constexpr double kLg2 = 0x1.34413509f79ffp-2;
  static constexpr unsigned long long kSqrtHalfBits = 0x3fe6a09e667f3bcdull, kMantissaMask = 0x000fffffffffffffull;
  // The largest power of two whose scale stays normal, and its opposite.
  static constexpr int kTop = 1023, kBottom = -1022;
  static constexpr double kExp[] = {0x1.0000000000000p+0, 0x1.0000000000000p+0, 0x1.0000000000011p-1,
                                    0x1.555555555555ap-3, 0x1.555555554f0cfp-5, 0x1.111111110f225p-7,
                                    0x1.6c16c187fbe02p-10, 0x1.a01a01b14378fp-13, 0x1.a01991ac8730ap-16,
                                    0x1.71ddf5749d126p-19, 0x1.28b4057f44145p-22, 0x1.af631d0059becp-26};
  static constexpr double kExp2[] = {0x1.0000000000000p+0, 0x1.62e42fefa39efp-1, 0x1.ebfbdff82c5aep-3,
                                     0x1.c6b08d704a0c6p-5, 0x1.3b2ab6fb9f1a5p-7, 0x1.5d87fe78a3f9cp-10,
                                     0x1.430913112c61bp-13, 0x1.ffcbfc6da6ed1p-17, 0x1.62bfc2c86d700p-20,
                                     0x1.b524ebd13a55fp-24, 0x1.e6228acd1c6e5p-28, 0x1.e9ec1fcb69a7fp-32};
  static constexpr double kExp10[] = {0x1.0000000000000p+0, 0x1.26bb1bbb55516p+1, 0x1.53524c73cea7ep+1,
                                      0x1.0470591de2ca8p+1, 0x1.2bd7609fd4076p+0, 0x1.1429ffd1d2e30p-1,
                                      0x1.a7ed70a4f751bp-3, 0x1.16e4dfceb4663p-4, 0x1.411659fc6e06ap-6,
                                      0x1.4897872c7de2ap-8, 0x1.2f78ee6dd2820p-10, 0x1.fbfbd92fc4c98p-13};
  // The even and odd halves of e^r's polynomial, halved (exactly).
  static constexpr double kExpEven[] = {kExp[0] / 2, kExp[2] / 2, kExp[4] / 2, kExp[6] / 2, kExp[8] / 2, kExp[10] / 2};
  static constexpr double kExpOdd[] = {kExp[1] / 2, kExp[3] / 2, kExp[5] / 2, kExp[7] / 2, kExp[9] / 2, kExp[11] / 2};
  // (e^r - 1 - r) / r^2 on |r| <= ln2 / 2: e^r - 1 within 2^-54.4 (tools/fit_explog.py).
  static constexpr double kExpm1[] = {0x1.0000000000001p-1,  0x1.5555555555556p-3,  0x1.5555555553d68p-5,
                                      0x1.11111111109b5p-7,  0x1.6c16c17889ef1p-10, 0x1.a01a01a7c2efep-13,
                                      0x1.a019b9149a41cp-16, 0x1.71de0db2f6b19p-19, 0x1.28917c89a43a7p-22,
                                      0x1.af389ecfc4b9cp-26};
  static constexpr double kLogP[] = {0x1.5555555555555p-1, 0x1.9999999999a38p-2, 0x1.2492492476cccp-2,
                                     0x1.c71c720159177p-3, 0x1.745cf9048dd95p-3, 0x1.3b1c355a8f7a2p-3,
                                     0x1.0fbe95d716020p-3, 0x1.0c039c49989c6p-3};
  // (tanh x - x) / x^3 in u = x^2 on [0, 0.5625^2]: within 2^-61.2 (tools/fit_explog.py).
  static constexpr double kTanh[] = {-0x1.5555555555555p-2, 0x1.1111111111105p-3, -0x1.ba1ba1ba19d5dp-5,
                                     0x1.664f4881ec346p-6,  -0x1.226e352b6a427p-7, 0x1.d6d3c26abcbe7p-9,
                                     -0x1.7da216499f72dp-10, 0x1.354431e18ea6cp-11, -0x1.f3e303d937561p-13,
                                     0x1.8b6e011d560bfp-14, -0x1.1798f633d339fp-15, 0x1.002b1e55e95d8p-17};
  // (sinh x - x) / x^3 in u = x^2 on [0, 1]: Taylor's series to x^17 / 17!
  // (the first term left out, x^19 / 19!, is below 2^-57 of the result).
  static constexpr double kSinh[] = {1.0 / 6, 1.0 / 120, 1.0 / 5040, 1.0 / 362880, 1.0 / 39916800, 1.0 / 6227020800,
                                     1.0 / 1307674368000, 1.0 / 355687428096000};
  // cosh r = 1 + u C(u) and sinh r = r + r u S(u), u = r^2, |r| <= ln2 / 2
  // (tools/fit_hyp_la.py): within 2^-56.3 and 2^-58.8.
  static constexpr double kCoshR[] = {0x1.0000000000001p-1, 0x1.5555555553d38p-5, 0x1.6c16c1789caa1p-10,
                                      0x1.a019b8cbe6585p-16, 0x1.2891d2ecb3ed9p-22};
  static constexpr double kSinhR[] = {0x1.5555555555556p-3, 0x1.11111111109a6p-7, 0x1.a01a01a7ce75dp-13,
                                      0x1.71de0d863c737p-19, 0x1.af39091a8441ap-26};
  // (e^r - 1) / r on |r| <= ln2 / 512 and (10^r - 1) / r on |r| <= log10(2)
  // / 512, and (e^r - 1 - r) / r^2 on the first, for the forms by a table
  // of 2^(j/256) (tools/fit_explog.py).
  static constexpr double kExpBy256ths[] = {0x1.fffffffffffe0p-1, 0x1.ffffffffffff5p-2, 0x1.555557621dbd0p-3,
                                            0x1.555556b33044ep-5};
  static constexpr double kExp10By256ths[] = {0x1.26bb1bbb55503p+1, 0x1.53524c73cea62p+1, 0x1.04705aae4c2c0p+1,
                                              0x1.2bd761d32d55dp+0};
  static constexpr double kExpm1By256ths[] = {0x1.ffffffffffff5p-2, 0x1.5555555555552p-3, 0x1.555556b33044ep-5,
                                             0x1.111111d8fbe30p-7};
};
template <> struct Consts<float> {
  static constexpr float kLn2Hi = 0x1.62e8p-1f, kLn2Lo = -0x1.e8082ep-16f;  // 14 bits, then the rest
  static constexpr float kLg2Hi = 0x1.344p-2f, kLg2Lo = 0x1.3509f8p-18f;
  static constexpr float kLog2e = 0x1.715476p+0f, kLog2_10 = 0x1.a934fp+1f;
  static constexpr float kLog10e = 0x1.bcb7b2p-2f, kLog10eLo = -0x1.5b235ep-27f;
  static constexpr float kLog2eLo = 0x1.4ae0cp-26f;
  static constexpr float kLn2 = 0x1.62e43p-1f, kLn2Low = -0x1.05c61p-29f;
  static constexpr float kLg2 = 0x1.344136p-2f;
  static constexpr unsigned kSqrtHalfBits = 0x3f3504f3u, kMantissaMask = 0x007fffffu;
  static constexpr int kTop = 127, kBottom = -126;
  static constexpr float kExp[] = {0x1.0p+0f, 0x1.0p+0f, 0x1.0p-1f, 0x1.555404p-3f, 0x1.5554acp-5f, 0x1.126fa6p-7f,
                                   0x1.6d7532p-10f};
  static constexpr float kExpEven[] = {kExp[0] / 2, kExp[2] / 2, kExp[4] / 2, kExp[6] / 2};
  static constexpr float kExpOdd[] = {kExp[1] / 2, kExp[3] / 2, kExp[5] / 2};
  static constexpr float kExp2[] = {0x1.0p+0f,      0x1.62e43p-1f,   0x1.ebfbep-3f,  0x1.c6aeccp-5f,
                                    0x1.3b2a1cp-7f, 0x1.5f48cp-10f, 0x1.444p-13f};
  static constexpr float kExp10[] = {0x1.0p+0f,      0x1.26bb1cp+1f, 0x1.53524cp+1f, 0x1.046f58p+1f,
                                     0x1.2bd6ccp+0f, 0x1.158c9p-1f,  0x1.a9857ap-3f};
  // e^r - 1 within 2^-25.4 (tools/fit_explog.py).
  static constexpr float kExpm1[] = {0x1.0p-1f, 0x1.5554dep-3f, 0x1.55551ap-5f, 0x1.120b62p-7f, 0x1.6d10fcp-10f};
  static constexpr float kLogQ[] = {-0x1.fffffep-2f, 0x1.555638p-2f,  -0x1.000302p-2f, 0x1.99071p-3f,
                                    -0x1.53bb74p-3f, 0x1.2fd102p-3f, -0x1.21fd54p-3f, 0x1.67ed28p-4f};
  // (tanh x - x) / x^3 in u = x^2 on [0, 0.5625^2]: within 2^-30.9 (tools/fit_explog.py).
  static constexpr float kTanh[] = {-0x1.555556p-2f, 0x1.111102p-3f, -0x1.ba12d8p-5f, 0x1.655dcp-6f, -0x1.1680dcp-7f,
                                    0x1.460e8p-9f};
  // Taylor's series to x^9 / 9! (x^11 / 11! is below 2^-25.2 of the result).
  static constexpr float kSinh[] = {1.0f / 6, 1.0f / 120, 1.0f / 5040, 1.0f / 362880};
  // The same as double's kCoshR and kSinhR: within 2^-31.5 and 2^-24.5.
  static constexpr float kCoshR[] = {0x1p-1f, 0x1.5554e8p-5f, 0x1.6d43acp-10f};
  static constexpr float kSinhR[] = {0x1.555526p-3f, 0x1.11d9aap-7f};
};

template <class V> using E_of = typename LanesOf<V>::E;
template <class V> using C_of = Consts<E_of<V>>;

// The integer n of a lane held as a floating-point number, |n| below the
// shifter's half, from the bits of shifter + n.
template <class V> [[gnu::always_inline]] inline V to_float(typename LanesOf<V>::I n) {
  using T = LanesOf<V>;
  const V shifter = broadcast(T::kShifter);
  return (V)(n + (typename T::I)shifter) - shifter;
}
// 2^k for k within [kBottom, kTop].
template <class V> [[gnu::always_inline]] inline V power_of_two(typename LanesOf<V>::I k) {
  using T = LanesOf<V>;
  return (V)((typename T::U)(k + T::kBias) << T::kMantissa);
}

// b^x = 2^k p: k = rint(x log2 b), r = x - k (hi + lo), p = b^r from its
// polynomial. With Exact2 (b = 2), r = x - k exactly.
template <class V> struct Scaled {
  V p;
  typename LanesOf<V>::I k;
  V r;
};
template <bool Exact2, class V, std::size_t N>
inline Scaled<V> scaled(V x, E_of<V> log2b, E_of<V> hi, E_of<V> lo, const E_of<V> (&c)[N]) {
  using T = LanesOf<V>;
  using I = typename T::I;
  const V shifter = broadcast(T::kShifter);
  const V s = Exact2 ? x + shifter : mul_add(x, broadcast(log2b), shifter);
  const V n = s - shifter;
  V r;
  if constexpr (Exact2) r = x - n;
  else r = mul_add(-n, broadcast(lo), mul_add(-n, broadcast(hi), x));
  // (In unsigned lanes: a lane beyond the form's range, whose result is
  // taken another way, would overflow a signed one.)
  const I k = (I)((typename T::U)s - (typename T::U)shifter);
  return {horner(r, c), k, r};
}

// The lanes whose x (not its magnitude, as within of the vocabulary) lies
// within [lo, hi], never a NaN's, as lanes of ones of either width.
template <class V> [[gnu::always_inline]] inline auto between(V x, E_of<V> lo, E_of<V> hi) {
  using U = typename LanesOf<V>::U;
  return (U)(x >= lo) & (U)(x <= hi);
}

// b^x where x log2 b lies within [kBottom + 1/2, kTop - 1/2] (results
// below the least normal number show as subnormal ones and are computed
// again).
template <int Base, class V> [[gnu::always_inline]] inline E_of<V> log2_of_base() {
  using C = C_of<V>;
  return Base == 2 ? 1 : Base == 10 ? C::kLog2_10 : C::kLog2e;
}
// For x within the range alone.
template <int Base, class V> [[gnu::always_inline]] inline V exp_within(V x) {
  using C = C_of<V>;
  using E = E_of<V>;
  Scaled<V> s;
  if constexpr (Base == 2) s = scaled<true>(x, E(1), E(1), E(0), C::kExp2);
  else if constexpr (Base == 10) s = scaled<false>(x, C::kLog2_10, C::kLg2Hi, C::kLg2Lo, C::kExp10);
  else s = scaled<false>(x, C::kLog2e, C::kLn2Hi, C::kLn2Lo, C::kExp);
  return s.p * power_of_two<V>(s.k);
}
template <int Base, class V> [[gnu::always_inline]] inline V exp_base(V x) {
  using C = C_of<V>;
  using E = E_of<V>;
  const E log2b = log2_of_base<Base, V>();
  const E lo = (E(C::kBottom) + E(0.5)) / log2b, hi = (E(C::kTop) - E(0.5)) / log2b;
  return hyp_forms::only_lanes(between(x, lo, hi), exp_within<Base>(x));
}

// e^x - 1 = 2^k (e^r - 1) + (2^k - 1), e^r - 1 = r + r^2 q(r) (the first
// product rounded once with the sum; 2^k - 1 exact while k is within the
// precision, else within half an ulp of a far larger or -1), x held at
// -40 from below (the result is -1 once rounded from -37.5 on in double,
// -17.4 in single), up to where 2^k stays normal.
template <class V> [[gnu::always_inline]] inline V expm1_lanes(V x) {
  using T = LanesOf<V>;
  using C = C_of<V>;
  using E = E_of<V>;
  using I = typename T::I;
  const V held = (typename T::U)(x < E(-40)) ? broadcast(E(-40)) : x;
  const V shifter = broadcast(T::kShifter);
  const V s = mul_add(held, broadcast(C::kLog2e), shifter);
  const V n = s - shifter;
  const V r = mul_add(-n, broadcast(C::kLn2Lo), mul_add(-n, broadcast(C::kLn2Hi), held));
  const V em1 = mul_add(r * r, horner(r, C::kExpm1), r);
  const V scale = power_of_two<V>((I)((typename T::U)s - (typename T::U)shifter));
  const V y = mul_add(scale, em1, scale - E(1));
  return hyp_forms::only_lanes((typename T::U)(x <= (E(C::kTop) - E(0.5)) * C::kLn2), y);
}

// x = 2^e (1 + f) for normal x > 0, f in [sqrt(1/2) - 1, sqrt(2) - 1)
// exact, e held as a floating-point number.
template <class V> struct Reduced {
  V f, e;
  typename LanesOf<V>::I k;
};
// x = 2^e m for normal x > 0, m in [c, 2c) for the c whose bits are
// Bits, e also as a floating-point number.
template <class V> struct Split {
  V m, e;
  typename LanesOf<V>::I k;
};
template <auto Bits, class V> [[gnu::always_inline]] inline Split<V> split_at(V x) {
  using T = LanesOf<V>;
  using U = typename T::U;
  using I = typename T::I;
  const U bits = (U)x;
  const I k = (I)(bits - Bits) >> T::kMantissa;
  const V m = (V)(bits - ((U)k << T::kMantissa));
  V e;
  if constexpr (sizeof(E_of<V>) == sizeof(float)) e = __builtin_convertvector(k, V);
  else e = to_float<V>(k);
  return {m, e, k};
}
template <class V> [[gnu::always_inline]] inline Reduced<V> reduce(V x) {
  const Split<V> s = split_at<C_of<V>::kSqrtHalfBits>(x);
  return {s.m - E_of<V>(1), s.e, s.k};
}

// ln(1 + f) for f of the reduction (and slightly beyond, by a rounding).
[[gnu::always_inline]] inline vd log1p_reduced(vd f) {
  const vd s = f / (2.0 + f);
  const vd z = s * s;
  return f - s * (f - z * horner(z, Consts<double>::kLogP));
}
[[gnu::always_inline]] inline vf log1p_reduced(vf f) { return mul_add(f * f, horner(f, Consts<float>::kLogQ), f); }

// The logarithm to base b (e, 2 or 10) of x = 2^e (1 + f): e times
// log_b 2 in two parts plus ln(1 + f) times log_b e.
template <int Base, class V> [[gnu::always_inline]] inline V log_of(V e, V f) {
  using C = C_of<V>;
  const V l = log1p_reduced(f);
  if constexpr (Base == 2) return e + mul_add(l, broadcast(C::kLog2e), l * C::kLog2eLo);
  if constexpr (Base == 10) return mul_add(e, broadcast(C::kLg2Hi), mul_add(l, broadcast(C::kLog10e), e * C::kLg2Lo));
  return mul_add(e, broadcast(C::kLn2Hi), mul_add(e, broadcast(C::kLn2Lo), l));
}

// log_b x for normal finite x > 0.
template <int Base, class V> [[gnu::always_inline]] inline V log_base(V x) {
  using E = E_of<V>;
  const Reduced<V> r = reduce(x);
  return choose_lanes(between(x, std::numeric_limits<E>::min(), std::numeric_limits<E>::max()),
                      log_of<Base>(r.e, r.f), LanesOf<V>::nan());
}

// ln(1 + y) for y >= 0 or y in (-1, 0], 1 + y = u + d exactly: the
// reduction of u, its f moved by d 2^-e (d is within half an ulp of u,
// so f stays within an ulp of its range). Used for y within (-1, 2^100).
template <class V> [[gnu::always_inline]] inline V log1p_of(V y) {
  using E = E_of<V>;
  V d;
  const V u = two_sum(broadcast(E(1)), y, d);
  const Reduced<V> r = reduce(u);
  const V f = mul_add(d, power_of_two<V>(-r.k), r.f);
  return log_of<0>(r.e, f);
}
template <class V> [[gnu::always_inline]] inline V log1p_lanes(V x) {
  using E = E_of<V>;
  return choose_lanes(between(x, std::nextafter(E(-1), E(0)), E(0x1p100)), log1p_of(x), LanesOf<V>::nan());
}

// e^a / 2 and e^-a / 2 for a = |x| within [0, kTop ln 2]: p(r) / 2 split
// into its even and odd halves gives p(-r) / 2 as well, times 2^k and
// 2^-k (2^-k is zero from k = -kBottom + 1 on, where e^-a is far below
// e^a's last bit).
template <class V> struct Pair {
  V up, down;
};
template <class V> [[gnu::always_inline]] inline Pair<V> half_exponentials(V a) {
  using T = LanesOf<V>;
  using C = C_of<V>;
  using I = typename T::I;
  const V shifter = broadcast(T::kShifter);
  const V s = mul_add(a, broadcast(C::kLog2e), shifter);
  const V n = s - shifter;
  const V r = mul_add(-n, broadcast(C::kLn2Lo), mul_add(-n, broadcast(C::kLn2Hi), a));
  const I k = (I)((typename T::U)s - (typename T::U)shifter);
  const V u = r * r;
  const V pe = horner(u, C::kExpEven), po = r * horner(u, C::kExpOdd);
  return {(pe + po) * power_of_two<V>(k), (pe - po) * power_of_two<V>(-k)};
}

// The largest magnitude e^|x| / 2 stays finite at, for sinh and cosh.
// sinh a = (E + E / (E + 1)) / 2 for E = e^a - 1, without cancellation
// (and without a branch on a region, which a spread of arguments would
// mispredict); cosh from the two halves of e^a.
template <class V> [[gnu::always_inline]] inline E_of<V> hyp_largest() {
  using E = E_of<V>;
  return E(C_of<V>::kTop) * C_of<V>::kLn2;
}
// x + x^3 P(x^2).
template <class V, std::size_t N> [[gnu::always_inline]] inline V odd_series(V x, const E_of<V> (&c)[N]) {
  const V u = x * x;
  return mul_add(x * u, horner(u, c), x);
}
template <class V> [[gnu::always_inline]] inline V sinh_lanes(V x) {
  using T = LanesOf<V>;
  using E = E_of<V>;
  const V a = abs_of(x);
  // (Subnormal operands give subnormal results, which the kernel computes
  // again.)
  const V em1 = expm1_lanes(a);
  const V r = E(0.5) * (em1 + em1 / (em1 + E(1)));
  return hyp_forms::only_lanes((typename T::U)(a <= hyp_largest<V>()), T::sign_of(r, x));
}
// The same without a quotient: below 1 Taylor's odd series, from 1 on e^a
// / 2 - e^-a / 2 from the halves of one polynomial (which lose less than
// half a bit to the difference there); both computed, one chosen per lane.
template <class V> [[gnu::always_inline]] inline V sinh_halves(V x) {
  using T = LanesOf<V>;
  using E = E_of<V>;
  const V a = abs_of(x);
  const Pair<V> e = half_exponentials(a);
  const V r = choose_lanes(a < E(1), odd_series(a, C_of<V>::kSinh), e.up - e.down);
  return choose_lanes(a <= hyp_largest<V>(), T::sign_of(r, x), T::nan());
}
template <class V> [[gnu::always_inline]] inline V cosh_lanes(V x) {
  const V a = abs_of(x);
  const Pair<V> e = half_exponentials(a);
  return choose_lanes(a <= hyp_largest<V>(), e.up + e.down, LanesOf<V>::nan());
}

// tanh x: its series below 0.5625; beyond, 1 - 2 / (e^(2a) + 1) (|x|
// held at 20 in double, 9.5 in single, where the result is 1 once
// rounded); the sign of x on it.
template <class V> [[gnu::always_inline]] inline V tanh_lanes(V x) {
  using T = LanesOf<V>;
  using E = E_of<V>;
  const V a = abs_of(x);
  const E held = sizeof(E) == sizeof(float) ? E(9.5) : E(20);
  const V w = E(2) * ((typename T::U)(a > held) ? broadcast(held) : a);
  const V outer = E(1) - E(2) / (exp_within<0>(w) + E(1));
  const V r = (typename T::U)(a < E(0.5625)) ? odd_series(a, C_of<V>::kTanh) : outer;
  return hyp_forms::only_lanes((typename T::U)(a <= std::numeric_limits<E>::max()), T::sign_of(r, x));
}

// asinh |x| = ln(1 + a + a^2 / (1 + sqrt(1 + a^2))), a = |x|, up to 2^26
// in double and 2^12 in single; beyond, ln(2a) = ln a + ln 2 (the square
// root's 1 is below a's last bit). The sign of x on it.
template <class V> [[gnu::always_inline]] inline V sqrt_of(V x) {
  if constexpr (sizeof(E_of<V>) == sizeof(float)) return sqrt_f(x);
  else return sqrt_d(x);
}
template <class V> [[gnu::always_inline]] inline E_of<V> big_root() { return sizeof(E_of<V>) == sizeof(float) ? E_of<V>(0x1p12) : E_of<V>(0x1p26); }
template <class V> [[gnu::always_inline]] inline V asinh_lanes(V x) {
  using T = LanesOf<V>;
  using E = E_of<V>;
  using C = C_of<V>;
  const V a = abs_of(x);
  const V r = hyp_forms::by_region<V>(
      (typename T::U)(a <= big_root<V>()),
      [&] {
        const V a2 = a * a;
        return log1p_of(a + a2 / (E(1) + sqrt_of(E(1) + a2)));
      },
      [&] {
        const Reduced<V> l = reduce(a);
        return log_of<0>(l.e, l.f) + C::kLn2;
      });
  return hyp_forms::only_lanes(hyp_forms::magnitude_up_to(x, std::numeric_limits<E>::max()), T::sign_of(r, x));
}

// acosh x = ln(1 + t + sqrt(t (2 + t))), t = x - 1 (exact below 2), for x
// in (1, 2^26] in double and 2^12 in single; beyond, ln x + ln 2.
template <class V> [[gnu::always_inline]] inline V acosh_lanes(V x) {
  using T = LanesOf<V>;
  using E = E_of<V>;
  using C = C_of<V>;
  const V r = hyp_forms::by_region<V>(
      (typename T::U)(x <= big_root<V>()),
      [&] {
        const V t = x - E(1);
        return log1p_of(t + sqrt_of(t * (E(2) + t)));
      },
      [&] {
        const Reduced<V> l = reduce(x);
        return log_of<0>(l.e, l.f) + C::kLn2;
      });
  return hyp_forms::only_lanes(between(x, std::nextafter(E(1), E(2)), std::numeric_limits<E>::max()), r);
}

// atanh x = ln(1 + 2a / (1 - a)) / 2 for a = |x| below 1, the sign of x on
// it.
template <class V> [[gnu::always_inline]] inline V atanh_lanes(V x) {
  using T = LanesOf<V>;
  using E = E_of<V>;
  const V a = abs_of(x);
  const V r = E(0.5) * log1p_of((a + a) / (E(1) - a));
  return hyp_forms::only_lanes(hyp_forms::magnitude_up_to(x, std::nextafter(E(1), E(0))), T::sign_of(r, x));
}

// The shorter forms of AVX2 (forms.hpp says where they run): every lane a
// form does not cover made a NaN by an OR of all ones onto its bits (no
// blend), the hyperbolic sine and cosine from one reduction without a
// branch's second form, the single logarithms' scaling by one product.

// r with the lanes of bad (all ones or none) a NaN.
template <class V, class M> [[gnu::always_inline]] inline V nan_where(M bad, V r) {
  using U = typename LanesOf<V>::U;
  return (V)((U)r | (U)bad);
}
// The lanes of x that are not normal finite numbers above zero: x's bits
// less the least normal's, compared unsigned with the normal numbers'
// span, as one signed compare of the bits plus the infinity's (the same
// move with the sign bit flipped).
template <class V> [[gnu::always_inline]] inline auto not_normal_positive(V x) {
  using T = LanesOf<V>;
  using E = E_of<V>;
  using Bits = std::conditional_t<sizeof(E) == sizeof(float), uint32_t, uint64_t>;
  using S = std::make_signed_t<Bits>;
  constexpr Bits kInf = std::bit_cast<Bits>(std::numeric_limits<E>::infinity());
  constexpr Bits kLeast = std::bit_cast<Bits>(std::numeric_limits<E>::min());
  constexpr S kEnd = std::bit_cast<S>(Bits((kInf - kLeast) + (kInf + kLeast)));  // sign bit + span
  return (typename T::I)((typename T::U)x + kInf) > kEnd - 1;  // (greater: the one compare there is)
}

// cosh r - 1, sinh r and ch, sh = 2^(k-1) +- 2^(-k-1) (cosh and sinh of k
// ln2) for a = k ln2 + r within [0, kTop ln2], |r| <= ln2 / 2: cosh r = 1
// + u C(u), sinh r = r + r u S(u), u = r^2. Then cosh a = ch + (ch (cosh r
// - 1) + sh sinh r) and sinh a = sh + (sh (cosh r - 1) + ch sinh r): at
// k = 0, ch = 1 and sh = 0, so that sinh a is sinh r with its relative
// error (no cancellation); from k = 1 on, sh >= 3/4, and the leading
// term, exact up to k = 11 in single precision, takes no rounding of the
// polynomial's 1 (which would cost up to 1.5 ulps where sinh r < 0 takes
// half of sh off). The
// powers of two from the bits of the rounding's sum; 2^(-k-1) held at the
// least normal number from k = -kBottom - 1 on (below e^a's last bit).
template <class V> struct Hyperbolic {
  V c, s, ch, sh;
};
template <class V> [[gnu::always_inline]] inline Hyperbolic<V> hyperbolic(V a) {
  using T = LanesOf<V>;
  using C = C_of<V>;
  using U = typename T::U;
  using E = E_of<V>;
  const V shifter = broadcast(T::kShifter);
  const V s = mul_add(a, broadcast(C::kLog2e), shifter);
  const V n = s - shifter;
  const V r = mul_add(n, broadcast(-C::kLn2Lo), mul_add(n, broadcast(-C::kLn2Hi), a));  // (no negation of n)
  const V u = r * r;
  const V c = u * horner(u, C::kCoshR);
  const V sr = mul_add(r * u, horner(u, C::kSinhR), r);
  // s's bits hold k in their lowest, the shifter's own bits above them
  // shifted out.
  using Bits = decltype(U{}[0] + 0);
  constexpr Bits kHalf = Bits(T::kBias - 1) << T::kMantissa;
  const V up = (V)(((U)s << T::kMantissa) + kHalf);
  const V held = min_of(s, shifter + E(-C::kBottom - 1));
  const V down = (V)(kHalf - ((U)held << T::kMantissa));
  return {c, sr, up + down, up - down};
}
template <class V> [[gnu::always_inline]] inline V sinh_pair(V x) {
  const V a = abs_of(x);
  const Hyperbolic<V> h = hyperbolic(a);
  const V r = h.sh + mul_add(h.sh, h.c, h.ch * h.s);
  return nan_where(beyond_lanes(a, hyp_largest<V>()), LanesOf<V>::sign_of(r, x));
}
template <class V> [[gnu::always_inline]] inline V cosh_pair(V x) {
  const V a = abs_of(x);
  const Hyperbolic<V> h = hyperbolic(a);
  return nan_where(beyond_lanes(a, hyp_largest<V>()), h.ch + mul_add(h.ch, h.c, h.sh * h.s));
}

// e^x and 10^x by a table of 2^(j/256): n = rint(x log2 b 256), r = x - n
// log_b 2 / 256 (|r log2 b| <= 1/512, the constant in two parts), b^x =
// 2^(n >> 8) 2^(j/256) (1 + r P(r)), j = n & 255, P of degree 3 (within
// 2^-57.5 of b^r; tools/fit_explog.py), the table's entry rounded once
// (tools/fit_constants.py). The scale's exponent added to the entry's bits
// from the rounding's sum (its lowest bits n, the shifter's shifted out).
// Lanes whose |x| lies beyond the range where 2^(n >> 8) stays normal (the
// lower end's magnitude, so one compare on |x|), or that are NaNs, made
// NaNs.
alignas(64) constexpr double kTwoTo256ths[256] = {
    0x1.0000000000000p+0, 0x1.00b1afa5abcbfp+0, 0x1.0163da9fb3335p+0, 0x1.02168143b0281p+0,
    0x1.02c9a3e778061p+0, 0x1.037d42e11bbccp+0, 0x1.04315e86e7f85p+0, 0x1.04e5f72f654b1p+0,
    0x1.059b0d3158574p+0, 0x1.0650a0e3c1f89p+0, 0x1.0706b29ddf6dep+0, 0x1.07bd42b72a836p+0,
    0x1.0874518759bc8p+0, 0x1.092bdf66607e0p+0, 0x1.09e3ecac6f383p+0, 0x1.0a9c79b1f3919p+0,
    0x1.0b5586cf9890fp+0, 0x1.0c0f145e46c85p+0, 0x1.0cc922b7247f7p+0, 0x1.0d83b23395decp+0,
    0x1.0e3ec32d3d1a2p+0, 0x1.0efa55fdfa9c5p+0, 0x1.0fb66affed31bp+0, 0x1.1073028d7233ep+0,
    0x1.11301d0125b51p+0, 0x1.11edbab5e2ab6p+0, 0x1.12abdc06c31ccp+0, 0x1.136a814f204abp+0,
    0x1.1429aaea92de0p+0, 0x1.14e95934f312ep+0, 0x1.15a98c8a58e51p+0, 0x1.166a45471c3c2p+0,
    0x1.172b83c7d517bp+0, 0x1.17ed48695bbc0p+0, 0x1.18af9388c8deap+0, 0x1.1972658375d2fp+0,
    0x1.1a35beb6fcb75p+0, 0x1.1af99f8138a1cp+0, 0x1.1bbe084045cd4p+0, 0x1.1c82f95281c6bp+0,
    0x1.1d4873168b9aap+0, 0x1.1e0e75eb44027p+0, 0x1.1ed5022fcd91dp+0, 0x1.1f9c18438ce4dp+0,
    0x1.2063b88628cd6p+0, 0x1.212be3578a819p+0, 0x1.21f49917ddc96p+0, 0x1.22bdda27912d1p+0,
    0x1.2387a6e756238p+0, 0x1.2451ffb82140ap+0, 0x1.251ce4fb2a63fp+0, 0x1.25e85711ece75p+0,
    0x1.26b4565e27cddp+0, 0x1.2780e341ddf29p+0, 0x1.284dfe1f56381p+0, 0x1.291ba7591bb70p+0,
    0x1.29e9df51fdee1p+0, 0x1.2ab8a66d10f13p+0, 0x1.2b87fd0dad990p+0, 0x1.2c57e39771b2fp+0,
    0x1.2d285a6e4030bp+0, 0x1.2df961f641589p+0, 0x1.2ecafa93e2f56p+0, 0x1.2f9d24abd886bp+0,
    0x1.306fe0a31b715p+0, 0x1.31432edeeb2fdp+0, 0x1.32170fc4cd831p+0, 0x1.32eb83ba8ea32p+0,
    0x1.33c08b26416ffp+0, 0x1.3496266e3fa2dp+0, 0x1.356c55f929ff1p+0, 0x1.36431a2de883bp+0,
    0x1.371a7373aa9cbp+0, 0x1.37f26231e754ap+0, 0x1.38cae6d05d866p+0, 0x1.39a401b7140efp+0,
    0x1.3a7db34e59ff7p+0, 0x1.3b57fbfec6cf4p+0, 0x1.3c32dc313a8e5p+0, 0x1.3d0e544ede173p+0,
    0x1.3dea64c123422p+0, 0x1.3ec70df1c5175p+0, 0x1.3fa4504ac801cp+0, 0x1.40822c367a024p+0,
    0x1.4160a21f72e2ap+0, 0x1.423fb2709468ap+0, 0x1.431f5d950a897p+0, 0x1.43ffa3f84b9d4p+0,
    0x1.44e086061892dp+0, 0x1.45c2042a7d232p+0, 0x1.46a41ed1d0057p+0, 0x1.4786d668b3237p+0,
    0x1.486a2b5c13cd0p+0, 0x1.494e1e192aed2p+0, 0x1.4a32af0d7d3dep+0, 0x1.4b17dea6db7d7p+0,
    0x1.4bfdad5362a27p+0, 0x1.4ce41b817c114p+0, 0x1.4dcb299fddd0dp+0, 0x1.4eb2d81d8abffp+0,
    0x1.4f9b2769d2ca7p+0, 0x1.508417f4531eep+0, 0x1.516daa2cf6642p+0, 0x1.5257de83f4eefp+0,
    0x1.5342b569d4f82p+0, 0x1.542e2f4f6ad27p+0, 0x1.551a4ca5d920fp+0, 0x1.56070dde910d2p+0,
    0x1.56f4736b527dap+0, 0x1.57e27dbe2c4cfp+0, 0x1.58d12d497c7fdp+0, 0x1.59c0827ff07ccp+0,
    0x1.5ab07dd485429p+0, 0x1.5ba11fba87a03p+0, 0x1.5c9268a5946b7p+0, 0x1.5d84590998b93p+0,
    0x1.5e76f15ad2148p+0, 0x1.5f6a320dceb71p+0, 0x1.605e1b976dc09p+0, 0x1.6152ae6cdf6f4p+0,
    0x1.6247eb03a5585p+0, 0x1.633dd1d1929fdp+0, 0x1.6434634ccc320p+0, 0x1.652b9febc8fb7p+0,
    0x1.6623882552225p+0, 0x1.671c1c70833f6p+0, 0x1.68155d44ca973p+0, 0x1.690f4b19e9538p+0,
    0x1.6a09e667f3bcdp+0, 0x1.6b052fa75173ep+0, 0x1.6c012750bdabfp+0, 0x1.6cfdcddd47645p+0,
    0x1.6dfb23c651a2fp+0, 0x1.6ef9298593ae5p+0, 0x1.6ff7df9519484p+0, 0x1.70f7466f42e87p+0,
    0x1.71f75e8ec5f74p+0, 0x1.72f8286ead08ap+0, 0x1.73f9a48a58174p+0, 0x1.74fbd35d7cbfdp+0,
    0x1.75feb564267c9p+0, 0x1.77024b1ab6e09p+0, 0x1.780694fde5d3fp+0, 0x1.790b938ac1cf6p+0,
    0x1.7a11473eb0187p+0, 0x1.7b17b0976cfdbp+0, 0x1.7c1ed0130c132p+0, 0x1.7d26a62ff86f0p+0,
    0x1.7e2f336cf4e62p+0, 0x1.7f3878491c491p+0, 0x1.80427543e1a12p+0, 0x1.814d2add106d9p+0,
    0x1.82589994cce13p+0, 0x1.8364c1eb941f7p+0, 0x1.8471a4623c7adp+0, 0x1.857f4179f5b21p+0,
    0x1.868d99b4492edp+0, 0x1.879cad931a436p+0, 0x1.88ac7d98a6699p+0, 0x1.89bd0a478580fp+0,
    0x1.8ace5422aa0dbp+0, 0x1.8be05bad61778p+0, 0x1.8cf3216b5448cp+0, 0x1.8e06a5e0866d9p+0,
    0x1.8f1ae99157736p+0, 0x1.902fed0282c8ap+0, 0x1.9145b0b91ffc6p+0, 0x1.925c353aa2fe2p+0,
    0x1.93737b0cdc5e5p+0, 0x1.948b82b5f98e5p+0, 0x1.95a44cbc8520fp+0, 0x1.96bdd9a7670b3p+0,
    0x1.97d829fde4e50p+0, 0x1.98f33e47a22a2p+0, 0x1.9a0f170ca07bap+0, 0x1.9b2bb4d53fe0dp+0,
    0x1.9c49182a3f090p+0, 0x1.9d674194bb8d5p+0, 0x1.9e86319e32323p+0, 0x1.9fa5e8d07f29ep+0,
    0x1.a0c667b5de565p+0, 0x1.a1e7aed8eb8bbp+0, 0x1.a309bec4a2d33p+0, 0x1.a42c980460ad8p+0,
    0x1.a5503b23e255dp+0, 0x1.a674a8af46052p+0, 0x1.a799e1330b358p+0, 0x1.a8bfe53c12e59p+0,
    0x1.a9e6b5579fdbfp+0, 0x1.ab0e521356ebap+0, 0x1.ac36bbfd3f37ap+0, 0x1.ad5ff3a3c2774p+0,
    0x1.ae89f995ad3adp+0, 0x1.afb4ce622f2ffp+0, 0x1.b0e07298db666p+0, 0x1.b20ce6c9a8952p+0,
    0x1.b33a2b84f15fbp+0, 0x1.b468415b749b1p+0, 0x1.b59728de5593ap+0, 0x1.b6c6e29f1c52ap+0,
    0x1.b7f76f2fb5e47p+0, 0x1.b928cf22749e4p+0, 0x1.ba5b030a1064ap+0, 0x1.bb8e0b79a6f1fp+0,
    0x1.bcc1e904bc1d2p+0, 0x1.bdf69c3f3a207p+0, 0x1.bf2c25bd71e09p+0, 0x1.c06286141b33dp+0,
    0x1.c199bdd85529cp+0, 0x1.c2d1cd9fa652cp+0, 0x1.c40ab5fffd07ap+0, 0x1.c544778fafb22p+0,
    0x1.c67f12e57d14bp+0, 0x1.c7ba88988c933p+0, 0x1.c8f6d9406e7b5p+0, 0x1.ca3405751c4dbp+0,
    0x1.cb720dcef9069p+0, 0x1.ccb0f2e6d1675p+0, 0x1.cdf0b555dc3fap+0, 0x1.cf3155b5bab74p+0,
    0x1.d072d4a07897cp+0, 0x1.d1b532b08c968p+0, 0x1.d2f87080d89f2p+0, 0x1.d43c8eacaa1d6p+0,
    0x1.d5818dcfba487p+0, 0x1.d6c76e862e6d3p+0, 0x1.d80e316c98398p+0, 0x1.d955d71ff6075p+0,
    0x1.da9e603db3285p+0, 0x1.dbe7cd63a8315p+0, 0x1.dd321f301b460p+0, 0x1.de7d5641c0658p+0,
    0x1.dfc97337b9b5fp+0, 0x1.e11676b197d17p+0, 0x1.e264614f5a129p+0, 0x1.e3b333b16ee12p+0,
    0x1.e502ee78b3ff6p+0, 0x1.e653924676d76p+0, 0x1.e7a51fbc74c83p+0, 0x1.e8f7977cdb740p+0,
    0x1.ea4afa2a490dap+0, 0x1.eb9f4867cca6ep+0, 0x1.ecf482d8e67f1p+0, 0x1.ee4aaa2188510p+0,
    0x1.efa1bee615a27p+0, 0x1.f0f9c1cb6412ap+0, 0x1.f252b376bba97p+0, 0x1.f3ac948dd7274p+0,
    0x1.f50765b6e4540p+0, 0x1.f6632798844f8p+0, 0x1.f7bfdad9cbe14p+0, 0x1.f91d802243c89p+0,
    0x1.fa7c1819e90d8p+0, 0x1.fbdba3692d514p+0, 0x1.fd3c22b8f71f1p+0, 0x1.fe9d96b2a23d9p+0};
// The rests of the table's powers over its entries, (2^(j/256) - entry)
// / entry (tools/fit_constants.py), for e^x - 1.
alignas(64) constexpr double kTwoTo256thsRest[256] = {
    0x0.0p+0, -0x1.4e82fc61851acp-55, 0x1.b3b4f1a88bf6ep-54, -0x1.2985dd8521d32p-55,
    -0x1.160139cd8dc5dp-56, 0x1.51e617061bfbdp-57, -0x1.05e7a108766d1p-54, 0x1.45fad437fa426p-55,
    0x1.cd2523567f613p-55, -0x1.54529642b232fp-54, -0x1.bce8023f98efap-55, 0x1.293708ef5c32ep-55,
    0x1.0f74e61e6c861p-57, -0x1.5b9280905b2a4p-54, 0x1.0a3e45b33d399p-54, 0x1.4f31f32c4b7e7p-55,
    0x1.79aa65d837b6dp-54, 0x1.407fb30d06420p-54, 0x1.eb51a92fdeffcp-55, -0x1.a5d04b3b9911bp-54,
    0x1.ebe3d702f9cd1p-60, -0x1.37a01f0739546p-54, -0x1.a033489906e0bp-57, 0x1.b8268b04ef0a5p-55,
    -0x1.556522a2fbd0ep-54, -0x1.ac46e44a2ebccp-54, -0x1.080ef8c4eea55p-58, -0x1.5704e90c9f860p-57,
    -0x1.1c923b9d5f416p-54, -0x1.97cea57e46280p-55, 0x1.0d3e3e95c55afp-55, 0x1.6f01429e2b9d2p-58,
    -0x1.01b15eaa59348p-55, 0x1.e653b2459034bp-57, -0x1.f1ff055de323dp-55, 0x1.2cc7ea345b7dcp-54,
    0x1.b898c3f1353bfp-55, 0x1.57bfb2876ea9ep-54, -0x1.6d99c7611eb26p-54, 0x1.cdc1873af2155p-55,
    0x1.aecf73e3a2f60p-54, -0x1.493684653a131p-54, -0x1.fe782cb86389dp-55, -0x1.8e2899077520ap-54,
    0x1.a6f4144a6c38dp-55, 0x1.120fcd4f59273p-54, 0x1.07a05b0e4047dp-55, 0x1.9b788c188c9b8p-55,
    0x1.68efde3a8a894p-54, 0x1.77afbca90ef84p-55, 0x1.75e18f274487dp-55, 0x1.1512f082876eep-54,
    0x1.0472b981fe7f2p-55, 0x1.a02f0c7d75ec6p-54, -0x1.6b87b3f71085ep-54, -0x1.03297e78260bfp-55,
    0x1.2f7e16d09ab31p-55, -0x1.5b77e5ccd9fbfp-54, -0x1.d219b1a6fbffap-60, -0x1.1e75c40b4251ep-54,
    0x1.b3782720c0ab4p-55, 0x1.8a911f1f7785ap-54, 0x1.e149289cecb8fp-57, -0x1.1e7c998db7dbbp-57,
    0x1.34d754db0abb6p-55, 0x1.5425c11faadf4p-55, 0x1.64201e2ac744cp-55, -0x1.79517a03e2847p-54,
    0x1.fdd395dd3f84ap-55, -0x1.00e2a46da4beep-55, -0x1.6a3803b8e5b04p-55, -0x1.7430803972b34p-55,
    -0x1.24aedcc4b5068p-54, -0x1.54de30ae02d94p-54, -0x1.907f81b512d8ep-54, -0x1.4f2487e1c03ecp-54,
    -0x1.1d1e83e9436d2p-56, 0x1.14a5432fcb2f4p-54, -0x1.91919b3ce1b15p-54, 0x1.9c3bba5562a2fp-56,
    0x1.59f48a72a4c6dp-55, -0x1.5a71612e21658p-55, -0x1.312607a28698ap-54, 0x1.6421f6f1d24d6p-55,
    -0x1.8a78f4817895bp-58, -0x1.348a6815fce65p-54, -0x1.c2c9b67499a1bp-56, 0x1.35c43984d9871p-55,
    0x1.363ed60c2ac11p-59, -0x1.32afc8d9473a0p-57, 0x1.666093b0664efp-54, -0x1.5fc5e44de020ep-54,
    0x1.ecce1daa10379p-57, -0x1.ea0148327c42fp-56, 0x1.3ff8e3f0f1230p-54, -0x1.a843ad1a88022p-56,
    0x1.690cebb7aafb0p-56, 0x1.92ca3bf144e63p-55, 0x1.31dbdeb54e077p-54, -0x1.02c99b04aa8b0p-54,
    -0x1.f94340071a38ep-55, 0x1.3e34f67e67118p-56, -0x1.7deccdc93a349p-55, -0x1.5a3b1197ba0f0p-56,
    -0x1.8dec6bd0f385fp-56, 0x1.1bd2888075068p-55, -0x1.61246ec7b5cf6p-55, -0x1.96be8ae89ef8fp-55,
    0x1.3350518fdd78ep-54, -0x1.8e6ac90348602p-55, 0x1.b98b72f8a9b05p-56, -0x1.1af7f1365c3acp-54,
    0x1.063e1e21c5409p-54, -0x1.43a3540d1898ap-54, 0x1.4c7855019c6eap-60, -0x1.51f58ddaa8090p-54,
    0x1.432e62b64c035p-54, -0x1.2e1648e50a17cp-55, -0x1.ce44a6199769fp-55, 0x1.5f30eda98a575p-54,
    -0x1.c33c53bef4da8p-55, 0x1.17ecda8a72159p-54, -0x1.45378892be9aep-55, -0x1.345f3cee1ae6ep-54,
    -0x1.3cedd78565858p-54, -0x1.5c33fdf910406p-55, 0x1.710aa807e1964p-58, 0x1.1079ab5789604p-55,
    -0x1.3b3efbf5e2228p-54, 0x1.27df161cd7778p-56, -0x1.a12ad8734b982p-57, 0x1.3f9924a05b767p-54,
    -0x1.367efb86da9eep-57, -0x1.7557939a8b5efp-55, -0x1.0dc3d54e08851p-55, 0x1.1ed2f56fa9d1ap-58,
    -0x1.81f647e5a3ecfp-56, -0x1.8e67a9006c909p-55, -0x1.6ee4ac08b7db0p-55, 0x1.6597566977ac8p-55,
    -0x1.619321e55e68ap-55, 0x1.2c0b7028a5c3ap-54, 0x1.09ccb5e09d4d3p-54, 0x1.a30faf49cc78cp-55,
    -0x1.b32dcb94da51dp-56, -0x1.2dad3519d7b5bp-54, 0x1.4ecfd5467c06bp-54, 0x1.7d51410fd15c2p-55,
    0x1.5ebe1abd66c55p-57, -0x1.60a3629969871p-56, -0x1.8a1c52fb3cf42p-55, 0x1.b18c6e3fdef5dp-55,
    -0x1.369b6f13b3734p-54, 0x1.0ec1ddcb1390ap-54, -0x1.05e843a19ff1ep-55, -0x1.22cea4f3afa1ep-58,
    -0x1.4d450d872576ep-54, 0x1.c88549b958471p-56, 0x1.0ad675b0e8a00p-54, 0x1.31143962f7877p-54,
    0x1.db72fc1f0eab4p-55, 0x1.3e9e96f112479p-54, -0x1.5b6609cc5e7ffp-57, -0x1.dac42a4a38df0p-55,
    0x1.bf68359f35f44p-56, 0x1.b99dd98b1ed84p-55, -0x1.3091fa71e3d83p-54, -0x1.885ad50cbb750p-56,
    -0x1.da9b88b6c1e29p-58, -0x1.2d5e85f3e0301p-55, -0x1.c23f97c90b959p-57, -0x1.1669428996971p-58,
    -0x1.2434322f4f9aap-54, 0x1.1f2b2c1c4c014p-56, -0x1.5ca6cd7668e4bp-55, -0x1.294f304f166b6p-54,
    0x1.1affc2b91ce27p-56, -0x1.a1e58414c07d3p-55, 0x1.dd235e10a73bbp-57, -0x1.9740b58a20091p-56,
    -0x1.7c50422622263p-55, 0x1.165830a2b96c2p-54, 0x1.b1c86e3e231d5p-55, -0x1.03d5cbe27874bp-54,
    -0x1.1bbd1d3bcbb15p-54, 0x1.986178980fce0p-58, 0x1.0cc319cee31d2p-54, -0x1.9472975b1f2a5p-55,
    0x1.469846e735ab3p-55, 0x1.d8157a34b7e7fp-56, -0x1.2dfcd978e9db4p-55, 0x1.c8a4e231ebb7dp-55,
    0x1.c1a7792cb3387p-55, -0x1.88c8d11a142e5p-55, -0x1.07b8f4ad1d9fap-54, 0x1.89c2ea41433c7p-55,
    -0x1.5c3d956dcaebap-58, -0x1.274aedac8ff80p-56, -0x1.0a40e3da6f640p-54, 0x1.5c620ce76df06p-55,
    -0x1.8d6f438ad9334p-57, -0x1.fda52e1b51e41p-55, -0x1.1eee26b588a35p-54, -0x1.2141a7b3e2cd8p-60,
    0x1.4ffd70a5fddcdp-56, -0x1.02899507554e5p-60, -0x1.1bdfbfa9298acp-54, -0x1.0dda2d4c0010cp-55,
    0x1.36eae30af0cb3p-56, -0x1.a007daadf8d68p-55, 0x1.ee3325c9ffd94p-55, 0x1.36909391181d3p-55,
    0x1.4e08fd10959acp-55, -0x1.11cd7dbdf9547p-55, 0x1.3cdaf384e1a67p-57, -0x1.ac28b7bef6621p-56,
    0x1.76b2c6c921968p-57, -0x1.030587207b9e1p-56, -0x1.08a1883ccb5d2p-55, -0x1.cc734592af7fcp-55,
    -0x1.fad5d3ffffa6fp-55, 0x1.7752a44f587e8p-55, -0x1.00dae3875a949p-54, 0x1.5b66fefeef52ep-55,
    0x1.4a385a63d07a7p-56, 0x1.159d9d908a96ep-58, -0x1.2919e2040220fp-55, 0x1.c254d16117a68p-55,
    0x1.e5a50d5c192acp-55, -0x1.d8c329fbd0e03p-55, 0x1.43a59ac016b4bp-55, -0x1.ea6e6fbd5f2a6p-55,
    -0x1.2d52107b43e1fp-55, -0x1.3e8e3eab2cbb4p-57, -0x1.92ab93b470dc9p-55, -0x1.b7966cd0d2cd9p-55,
    0x1.4b604603a88d3p-56, -0x1.76caa4c2ff1cfp-56, 0x1.3c5ec519d7271p-55, -0x1.1d5fc525d9940p-55,
    -0x1.ff7128fd391f0p-55, 0x1.55cd8aaea3d21p-55, -0x1.dae98e223747dp-55, 0x1.269947c2bed4ap-55,
    0x1.ec3bc41aa2008p-55, -0x1.3b6137e9afe9ep-55, 0x1.42b94c3a9eb32p-55, -0x1.9fa74878ba7c7p-57,
    0x1.a64a931d185eep-55, 0x1.01f3a75ee0efep-54, -0x1.e37bae43be3edp-55, -0x1.16a9ce6ed84fap-58,
    0x1.7893b4d91cd9dp-56, -0x1.99c7db2effc76p-57, 0x1.305c14160cc89p-58, 0x1.4b458677f9840p-57};
// The table's entries and their rests side by side, a lane's pair by one
// load of 16 bytes.
struct alignas(16) PowerAndRest {
  double power, rest;
};
alignas(64) constexpr auto kTwoTo256thsPairs = [] {
  std::array<PowerAndRest, 256> t{};
  for (int j = 0; j < 256; ++j) t[j] = {kTwoTo256ths[j], kTwoTo256thsRest[j]};
  return t;
}();
// x = n log_b 2 / 256 + r, the scale 2^(n >> 8) 2^(j/256) from the
// table's entry, j = n & 255, and the entry's rest. The four lanes' pairs
// by plain loads at the byte offsets 16 j (a gather costs more at AVX2).
struct By256ths {
  vd scale, r, rest;
};
template <int Base> [[gnu::always_inline]] inline By256ths by_256ths(vd x) {
  using C = Consts<double>;
  constexpr double kLog2b = Base == 10 ? C::kLog2_10 : C::kLog2e;
  constexpr double kHi = (Base == 10 ? C::kLg2Hi : C::kLn2Hi) / 256, kLo = (Base == 10 ? C::kLg2Lo : C::kLn2Lo) / 256;
  const vd shifter = broadcast(0x1.8p52);
  const vd s = mul_add(x, broadcast(kLog2b * 256), shifter);
  const vd n = s - shifter;
  const vd r = mul_add(n, broadcast(-kLo), mul_add(n, broadcast(-kHi), x));
  const vu bits = (vu)s;
  const vu at = (bits & 255u) << 4;
  const vd entry = column_through_memory<0>(kTwoTo256thsPairs.data(), at);
  return {(vd)((vu)entry + ((bits >> 8) << 52)), r, column_through_memory<1>(kTwoTo256thsPairs.data(), at)};
}
template <int Base> [[gnu::always_inline]] inline vd exp_by_table(vd x) {
  using C = Consts<double>;
  constexpr double kEnd = (C::kBottom + 0.5) / -(Base == 10 ? C::kLog2_10 : C::kLog2e);
  const By256ths t = by_256ths<Base>(x);
  const vd em1 = t.r * horner(t.r, Base == 10 ? C::kExp10By256ths : C::kExpBy256ths);
  return nan_where(beyond_lanes(abs_of(x), kEnd), mul_add(t.scale, em1, t.scale));
}

// e^x - 1 the same way: 2^(n >> 8) 2^(j/256) = s (1 + d), s the scale
// from the table's entry, d the rest of the power over the entry (a
// second table, tools/fit_constants.py), e^r - 1 = r + r^2 Q(r) (Q of
// degree 3, within 2^-60 of e^r - 1; tools/fit_explog.py): e^x - 1 = (s -
// 1) + s (e^r - 1 + d), s - 1 exact for s within [1/2, 2] (from n = -256
// to 255, and at n = 0 the result is e^r - 1 itself), within half an ulp
// of a far larger or -1 beyond. x held at -40 from below as expm1_lanes
// holds it; lanes above where the scale stays normal, or NaNs, made NaNs.
[[gnu::always_inline]] inline vd expm1_by_table(vd x) {
  using C = Consts<double>;
  const By256ths t = by_256ths<0>(max_of(x, broadcast(-40.0)));
  const vd em1 = mul_add(t.r * t.r, horner(t.r, C::kExpm1By256ths), t.r);
  const vd y = mul_add(t.scale, em1 + t.rest, t.scale - 1.0);
  return nan_where(beyond_lanes(x, (C::kTop - 0.5) * C::kLn2), y);
}

// log_b x for normal finite x > 0; in single precision e log_b 2 by one
// constant (ln 2's float is within 2^-28.4 of it, log2 e's within 2^-26.2
// of its own; log10 2 keeps its two parts).
template <int Base, class V> [[gnu::always_inline]] inline V log_short(V x) {
  using C = C_of<V>;
  const Reduced<V> r = reduce(x);
  V y;
  if constexpr (sizeof(E_of<V>) == sizeof(float) && Base == 0) y = mul_add(r.e, broadcast(C::kLn2), log1p_reduced(r.f));
  else if constexpr (sizeof(E_of<V>) == sizeof(float) && Base == 2) y = mul_add(log1p_reduced(r.f), broadcast(C::kLog2e), r.e);
  else y = log_of<Base>(r.e, r.f);
  return nan_where(not_normal_positive(x), y);
}
// ln(1 + y) as log1p_of, its lanes taken where 1 + y rounds to a normal
// finite number above zero (y in (-1, the largest], no NaN; where 2^-k
// leaves the normal range, from 1 + y = 2^(kTop - 1/2) on, the result is
// a NaN, which the kernel computes again).
template <class V> [[gnu::always_inline]] inline V log1p_short(V y) {
  using C = C_of<V>;
  using E = E_of<V>;
  V d;
  const V u = two_sum(broadcast(E(1)), y, d);
  const Reduced<V> r = reduce(u);
  const V f = mul_add(d, power_of_two<V>(-r.k), r.f);
  V l;
  if constexpr (sizeof(E) == sizeof(float)) l = mul_add(r.e, broadcast(C::kLn2), log1p_reduced(f));
  else l = log_of<0>(r.e, f);
  return nan_where(not_normal_positive(u), l);
}

// The double logarithms by a table (lanes_log_la_table.inc, from
// tools/fit_log_la.py), without a quotient: x = 2^k z, z's bits those of x
// less k 2^52 for the k that puts them within [kOff, kOff + 2^52) (z within
// [0x1.5fp-1, 0x1.5fp0), 1 in the middle of a row), the row of z's next 7
// bits its 1/c and log_b c, r = z (1/c) - 1 rounded once (exact on the row
// of 1, where 1/c = 1 and log_b c = 0), |r| <= 2^-8; log_b x = k log_b 2 +
// log_b c + log_b(1 + r), log_b(1 + r) = r / ln b + r^2 Q(r) (Q within
// 2^-54.7 of it). The first sums: s = log_b c + r / ln b rounded once, y =
// k hi + s and its error exactly (k hi is exact and at least s where k is
// not 0), so that what is rounded after s is the last sum alone (log_b c
// lies within 2^-4.8 of its ulp of a double, so that s costs at most half
// an ulp of itself where log_b c is larger than the result, on the rows
// beside 1's). Worst errors measured: 1.77 ulps for ln, 1.59 for log2,
// 1.83 for log10, 2.25 for ln(1 + x) (r then rounded twice).
#include "lanes_log_la_table.inc"
template <int Base> struct LogTable;
template <> struct LogTable<0> {
  static constexpr double kQ[] = {-0x1.0000000000000p-1, 0x1.5555555524b19p-2, -0x1.ffffffffaae15p-3,
                                  0x1.999b12d635f61p-3, -0x1.55569f6a65b73p-3};
  static constexpr const double (*kAt)[2] = kLnAt;
  static constexpr double kHi = Consts<double>::kLn2Hi, kLo = Consts<double>::kLn2Lo;
};
template <> struct LogTable<2> {
  static constexpr double kQ[] = {-0x1.71547652b82fep-1, 0x1.ec709dc35a13bp-2, -0x1.715476527ac94p-2,
                                  0x1.2777d52d63902p-2, -0x1.ec7279f8e456ap-3};
  static constexpr const double (*kAt)[2] = kLog2At;
  static constexpr double kScale = Consts<double>::kLog2e;
};
template <> struct LogTable<10> {
  static constexpr double kQ[] = {-0x1.bcb7b1526e50ep-3, 0x1.287a7636c9f67p-3, -0x1.bcb7b1522461cp-4,
                                  0x1.63c76f1f0c75cp-4, -0x1.287b94eba5439p-4};
  static constexpr const double (*kAt)[2] = kLog10At;
  static constexpr double kScale = Consts<double>::kLog10e, kHi = Consts<double>::kLg2Hi, kLo = Consts<double>::kLg2Lo;
};
// x = 2^k z for the bits of x (normal, above zero): k as a double, z, and
// top = k + 1024, which the integer steps give first.
struct TableSplit {
  vd k, z;
  vu top, at;
};
[[gnu::always_inline]] inline TableSplit table_split(vd x) {
  constexpr unsigned long long kOff = 0x3fe5f00000000000ull, kMantissa = 0x000fffffffffffffull;
  // (bits - kOff + 2^62: k + 1024 in the exponent's field, z's bits less
  // kOff in the mantissa's; each row's byte offset from its top 7 bits.)
  const vu u = (vu)x + (0x4000000000000000ull - kOff);
  const vu top = u >> 52;
  const vd k = (vd)(top | 0x4330000000000000ull) - (0x1p52 + 1024);
  return {k, (vd)((u & kMantissa) + kOff), top, (u >> 41) & 0x7f0};
}
// The rows at the byte offsets of at: 1/c and log_b c, by plain loads (the
// offsets moved from the lanes to integer registers; stored and loaded
// back through an empty asm, which keeps them off the vector units, they
// measured no faster).
template <int Base> [[gnu::always_inline]] inline void table_rows(vu at, vd& inv, vd& logc) {
  two_columns(LogTable<Base>::kAt, at, inv, logc);
}
// log_b(2^k c (1 + r)) for r of the row's 1/c and log_b c.
template <int Base> [[gnu::always_inline]] inline vd log_from_row(vd k, vd r, vd logc) {
  using L = LogTable<Base>;
  vd s, y, lo;
  if constexpr (Base == 0) s = logc + r;
  else s = mul_add(r, broadcast(L::kScale), logc);
  if constexpr (Base == 2) {
    y = k + s;
    lo = (k - y) + s;
  } else {
    y = mul_add(k, broadcast(L::kHi), s);
    lo = mul_add(k, broadcast(L::kLo), mul_add(k, broadcast(L::kHi), -y) + s);
  }
  return y + mul_add(r * r, horner(r, L::kQ), lo);
}
// r where x is a normal finite number above zero, else a NaN: the lanes
// where x's bits less the least normal's, offset by 2^63, are below the
// span's as signed numbers, by one compare and one blend (the compiler
// turns not_normal_positive's compare of 64-bit lanes into the opposite
// one and a negation).
[[gnu::always_inline]] inline vd where_normal_above_zero(vd x, vd r) {
  constexpr unsigned long long kInf = 0x7ff0000000000000ull, kLeast = 0x0010000000000000ull, kSign = 1ull << 63;
  const vi offset = (vi)((vu)x + (kSign - kLeast));
  const vi good = (vi{} + static_cast<long long>((kInf - kLeast) ^ kSign)) > offset;
  return choose_lanes(good, r, hyp_forms::Lanes<double>::nan());
}
template <int Base> [[gnu::always_inline]] inline vd log_table(vd x) {
  const TableSplit t = table_split(x);
  vd inv, logc;
  table_rows<Base>(t.at, inv, logc);
  const vd r = mul_add(t.z, inv, broadcast(-1.0));
  return where_normal_above_zero(x, log_from_row<Base>(t.k, r, logc));
}
// ln(1 + y): 1 + y = u + d exactly, u as x above, d 2^-k (1/c) added to r
// (2^-k from k + 1024 by the integer steps: at k = 1023, from 1 + y =
// 0x1.5fp1022 on, it is 0, and d, below u's last bit, is left out; from
// 0x1.5fp1023 on it is -infinity, and the result an infinity or a NaN,
// which the kernel computes again).
[[gnu::always_inline]] inline vd log1p_table(vd y) {
  vd d;
  const vd u = two_sum(broadcast(1.0), y, d);
  const TableSplit t = table_split(u);
  vd inv, logc;
  table_rows<0>(t.at, inv, logc);
  const vd scale = (vd)((2047 - t.top) << 52);
  const vd r = mul_add(d * scale, inv, mul_add(t.z, inv, broadcast(-1.0)));
  return where_normal_above_zero(u, log_from_row<0>(t.k, r, logc));
}

// tanh x as tanh_lanes, the held magnitude by a minimum, the choice by
// one blend and the lanes not covered (infinities and NaNs) made NaNs by
// the OR (zeros and subnormals give themselves, which the turns' test of
// the results sends to the element kernel).
template <class V> [[gnu::always_inline]] inline V tanh_short(V x) {
  using T = LanesOf<V>;
  using E = E_of<V>;
  const V a = abs_of(x);
  const E held = sizeof(E) == sizeof(float) ? E(9.5) : E(20);
  const V w = E(2) * min_of(a, broadcast(held));
  const V outer = E(1) - E(2) / (exp_within<0>(w) + E(1));
  const V r = choose_lanes(a < E(0.5625), odd_series(a, C_of<V>::kTanh), outer);
  return nan_where(beyond_lanes(a, std::numeric_limits<E>::max()), T::sign_of(r, x));
}

// The single tanh x in float lanes, one form over [0, 9.25] (1 once rounded
// from 9.01 on): a polynomial of degree 7 in t = a - m, a = |x|, about the
// middle m of one of eight pieces, picked by the bits of a + 3/4 (its
// exponent and first fraction bit: a in [0, 1/4), [1/4, 3/4), [3/4, 5/4),
// [5/4, 9/4), [9/4, 13/4), [13/4, 21/4), [21/4, 29/4), [29/4, 9.25]), one
// permute of eight a coefficient; on the first m = 0 and the constant 0,
// so that the result keeps its relative accuracy near zero. No quotient,
// no exponential, no choice between forms. Fitted for the relative error,
// the coefficients rounded to float one at a time (tools/fit_hyp_la.py):
// within 2^-23.6 of tanh with the lanes' roundings. t is exact (a within
// [m/2, 2m] on each piece but the first). |x| is held at 9.25 by a
// minimum that keeps a NaN, so that the infinities give +-1 (the
// polynomial's value there) and a NaN a NaN; zeros and subnormals give
// themselves, which the turns' test of the results sends to the element
// kernel.
// kTanhPieces[i][s]: row i (m, then the coefficients from t^0 up) of the
// piece whose a + 3/4 has the bits s in 22-24 (piece j at (253 + j) mod 8).
alignas(32) constexpr float kTanhPieces[9][8] = {
    {0x1.cp+0f, 0x1.6p+1f, 0x1.1p+2f, 0x1.9p+2f, 0x1.08p+3f, 0x0p+0f, 0x1p-1f, 0x1p+0f},
    {0x1.e1fbf8p-1f, 0x1.fbd50ap-1f, 0x1.ffcaacp-1f, 0x1.ffff06p-1f, 0x1.fffffcp-1f, 0x0p+0f, 0x1.d9353ep-2f,
     0x1.85efacp-1f},
    {0x1.d22caep-4f, 0x1.09a7a8p-6f, 0x1.aa8538p-11f, 0x1.f42a6ap-17f, 0x1.2525aep-22f, 0x1p+0f, 0x1.92a948p-1f,
     0x1.ae0dc2p-2f},
    {-0x1.b6d43ep-4f, -0x1.077f52p-6f, -0x1.aa95f6p-11f, -0x1.f539cp-17f, -0x1.b9f0e2p-22f, -0x1.45e7a4p-25f,
     -0x1.74276ep-2f, -0x1.478786p-2f},
    {0x1.01b7fep-4f, 0x1.5996b6p-7f, 0x1.1c2406p-11f, 0x1.4d9fe8p-17f, 0x1.8721dcp-23f, -0x1.555496p-2f,
     -0x1.81deeap-4f, 0x1.a85b3p-4f},
    {-0x1.8283p-6f, -0x1.4e1296p-8f, -0x1.1893e4p-12f, -0x1.46aaacp-18f, 0x1.910ddep-23f, -0x1.283ea2p-14f,
     0x1.514062p-3f, 0x1.c7e428p-6f},
    {0x1.e7849ap-9f, 0x1.f33d38p-10f, 0x1.c05d1p-14f, 0x1.082c68p-19f, 0x1.354298p-25f, 0x1.12ae3ep-3f,
     -0x1.ba84dp-6f, -0x1.7aef1ap-5f},
    {0x1.3cfabap-9f, -0x1.2104e2p-11f, -0x1.549c8ep-15f, -0x1.a4e3eep-21f, -0x1.71584ep-23f, -0x1.154088p-8f,
     -0x1.97450ap-5f, 0x1.1c07f6p-6f},
    {-0x1.0cbcdep-9f, 0x1.a5dbb8p-14f, 0x1.7a156ap-17f, 0x1.cbea58p-23f, 0x1.100d04p-28f, -0x1.6c7daap-5f,
     0x1.a2916cp-6f, 0x1.23d3e4p-9f},
};
[[gnu::always_inline]] inline vf tanh_pieces(vf x) {
  const vf a = min_of(broadcast(9.25f), abs_of(x));
  const float_ints at = (float_ints)((vuf)(a + 0.75f) >> 22);
  auto pick = [&](int row) { return eighth(kTanhPieces[row], at); };
  const vf t = a - pick(0);
  vf p = pick(8);
#pragma GCC unroll 7
  for (int k = 7; k >= 1; --k) p = mul_add(p, t, pick(k));
  return hyp_forms::Lanes<float>::sign_of(p, x);
}

// ------------------------------------------ the high accuracy's exponentials
// b^x within 1 ulp (the last rounding's half and a small part of one):
// n = rint(x log2 b), and e^(h + l) = b^(x - n) with h + l in two parts
// (r = x - n log_b 2 rounded once, its rounding error and the product's
// by ln b carried in l, far below h's last bit), |h| <= ln2 / 2; e^(h + l)
// = 1 + h + (l (1 + h) + h^2 P(h)), the sum 1 + h split exactly into its
// rounded value and its error, so that the one rounding that counts is the
// last sum's (l, up to 2^-54, needs its factor e^h where the result is
// near 1/sqrt 2: a fifth of an ulp). P (tools/fit_exp_ha.py) of degree 10 in double, 5 in single:
// e^h within 2^-61.5 and 2^-30.3. The power of two goes onto the result's
// exponent field by an integer sum (exact while the result is normal);
// lanes beyond the range where every result is normal, and NaNs, are made
// NaNs, which the turns send to the element kernel with their statuses.
template <class E> struct ConstsHA;
template <> struct ConstsHA<double> {
  static constexpr double kP[] = {0x1.0000000000000p-1, 0x1.5555555555557p-3, 0x1.5555555555556p-5,
                                  0x1.11111111100bep-7, 0x1.6c16c16c162c3p-10, 0x1.a01a01abf7ed6p-13,
                                  0x1.a01a01a6e1a43p-16, 0x1.71de01ff19a6bp-19, 0x1.27e4db47938d1p-22,
                                  0x1.af4e5274a366cp-26, 0x1.1f733f411b727p-29};
  static constexpr double kLn10 = 0x1.26bb1bbb55516p+1, kLn10Lo = -0x1.f48ad494ea3e9p-53;
  // The magnitudes of x up to which e^x, 2^x, 10^x are normal and finite
  // (ln, log2 and log10 of the least normal number, rounded towards zero).
  static constexpr double kEndE = 708.39, kEnd2 = 1022, kEnd10 = 307.6;
};
template <> struct ConstsHA<float> {
  static constexpr float kP[] = {0x1p-1f, 0x1.555556p-3f, 0x1.5554e8p-5f, 0x1.1110ep-7f, 0x1.6d43acp-10f, 0x1.a1256ap-13f};
  static constexpr float kLn10 = 0x1.26bb1cp+1f, kLn10Lo = -0x1.12aabap-25f;
  static constexpr float kEndE = 87.33f, kEnd2 = 126, kEnd10 = 37.92f;
};

// e^(h + l) as above (with Low false, l is zero).
template <bool Low, class V> [[gnu::always_inline]] inline V exp_near_zero(V h, V l) {
  using E = E_of<V>;
  const V one = broadcast(E(1));
  const V s = one + h;
  V e = (one - s) + h;
  if constexpr (Low) e = e + mul_add(l, h, l);  // l e^h to l h^2 / 2
  return s + mul_add(h * h, horner(h, ConstsHA<E>::kP), e);
}
// y 2^n for s = the shifter + n (n in s's lowest bits, the shifter's own
// shifted out), for y 2^n normal.
template <class V> [[gnu::always_inline]] inline V times_power_of_two(V y, V s) {
  using T = LanesOf<V>;
  using U = typename T::U;
  return (V)((U)y + ((U)s << T::kMantissa));
}
// b^x for b = e (Base 0), 2 or 10.
template <int Base, class V> [[gnu::always_inline]] inline V exp_ha(V x) {
  using T = LanesOf<V>;
  using C = C_of<V>;
  using H = ConstsHA<E_of<V>>;
  const V shifter = broadcast(T::kShifter);
  V s, y;
  if constexpr (Base == 2) {
    // r = x - n exact; h + l = r ln2, the product's error by the fused form.
    s = x + shifter;
    const V r = x - (s - shifter);
    const V h = r * C::kLn2;
    const V l = mul_add(r, broadcast(C::kLn2Low), mul_add(r, broadcast(C::kLn2), -h));
    y = exp_near_zero<true>(h, l);
  } else {
    // t = x - n hi exact (n hi is, and Sterbenz's lemma holds), r = t - n
    // lo rounded and its error (t - r is exact but where t is so small
    // that its own error does not count).
    constexpr auto log2b = Base == 10 ? C::kLog2_10 : C::kLog2e;
    constexpr auto hi = Base == 10 ? C::kLg2Hi : C::kLn2Hi;
    constexpr auto lo = Base == 10 ? C::kLg2Lo : C::kLn2Lo;
    s = mul_add(x, broadcast(log2b), shifter);
    const V n = s - shifter;
    const V t = mul_add(n, broadcast(-hi), x);
    const V r = mul_add(n, broadcast(-lo), t);
    const V rl = mul_add(n, broadcast(-lo), t - r);
    if constexpr (Base == 10) {
      const V h = r * H::kLn10;
      const V l = mul_add(rl, broadcast(H::kLn10), mul_add(r, broadcast(H::kLn10Lo), mul_add(r, broadcast(H::kLn10), -h)));
      y = exp_near_zero<true>(h, l);
    } else {
      y = exp_near_zero<true>(r, rl);
    }
  }
  constexpr auto end = Base == 2 ? H::kEnd2 : Base == 10 ? H::kEnd10 : H::kEndE;
  return nan_where(beyond_lanes(abs_of(x), end), times_power_of_two(y, s));
}

// ln(1 + y) within 1 ulp in double: 1 + y = u + d exactly, u = 2^k (1 +
// f), f exact; ln(1 + y) = k ln2 + ln(1 + f) + c, c = d 2^-k / (1 + f)
// (its quotient as c (1 - f + f^2), within 0.07 c). ln(1 + f) = f - h +
// s (h + R), h = f^2 / 2, s = f / (2 + f), R = s^2 P(s^2) (the lower
// accuracies' P, within 2^-58.7), so that what the last sums round is
// all but f and k ln2's first part a few bits of a correction. Lanes where u is not a normal
// number above zero (y at or below -1, a NaN, an infinity) are NaNs.
[[gnu::always_inline]] inline vd log1p_ha(vd y) {
  using C = Consts<double>;
  vd d;
  const vd u = two_sum(broadcast(1.0), y, d);
  const auto r = reduce(u);
  const vd f = r.f;
  // (c + c f (f - 1): the factor 1 - f + f^2 itself rounded would lose f
  // where f is below 2^-53.)
  const vd cu = d * power_of_two<vd>(-r.k);
  const vd c = mul_add(cu, f * (f - 1.0), cu);
  const vd s = f / (2.0 + f);
  const vd z = s * s;
  const vd half = 0.5 * f, h = half * f;
  const vd low = mul_add(s, h + z * horner(z, C::kLogP), mul_add(r.e, broadcast(C::kLn2Lo), c));
  // k ln2's first part and f summed exactly (Fast2Sum: |k ln2| is the
  // larger but where k = 0, and then the sum is f), h taken off the sum
  // exactly (h's own error by the fused form; the sum is the larger), the
  // rest added to the errors, so that the one rounding that counts is the
  // last sum's (where the result is about ln(1/2) + ln(1 + f) it cancels).
  const vd a = r.e * C::kLn2Hi;
  const vd t = a + f;
  const vd hl = mul_add(half, f, -h);
  const vd t2 = t - h;
  const vd l = t2 + (((t - t2) - h) + (((a - t) + f) + (low - hl)));
  return nan_where(not_normal_positive(u), l);
}

// ln(1 + y) within 1 ulp in single, in double lanes: the exponent k of u
// = 1 + y rounded to float (its mantissa within [sqrt(1/2), sqrt 2) but
// for that rounding) and s = 2^-k taken in float lanes, then in each
// double half f = (1 + y) s - 1 by one fused step (exact where k = 0, so
// that no correction for the rounding of 1 + y is needed; elsewhere its
// rounding is far below the result's last bit) and ln(1 + y) = k ln2 + f +
// f^2 Q(f), Q (tools/fit_log1p_ha.py) within 2^-29.5 of itself, so that
// the one rounding that counts is the result's to float (within 0.516 ulp
// over every float). Lanes where u is not a normal number above zero (y at
// or below -1, a NaN, an infinity) or is above 2^126 (where 2^-k leaves
// the normal range from 2^126.5 on) are NaNs.
struct Log1pThroughDouble {
  static constexpr double kQ[] = {-0x1.fffffff64af2fp-2, 0x1.55554e4293230p-2,  -0x1.000007576960cp-2,
                                  0x1.99a12f65860abp-3,  -0x1.5559e541060c9p-3, 0x1.237a54b521debp-3,
                                  -0x1.fcc1a8d0522f8p-4, 0x1.e3d3454891c5ap-4,  -0x1.d9631cc269bd2p-4,
                                  0x1.154275cad43d3p-4};
};
[[gnu::always_inline]] inline vd log1p_scaled(vd y, vd s, vd k) {
  const vd f = mul_add(y, s, s - 1.0);
  return mul_add(k, broadcast(Consts<double>::kLn2), mul_add(f * f, horner(f, Log1pThroughDouble::kQ), f));
}
[[gnu::always_inline]] inline vf log1p_ha(vf y) {
  // (u's bits less the least normal's, compared unsigned with the span up
  // to 2^126, as one signed compare: not_normal_positive's move.)
  constexpr unsigned kLeast = 0x00800000u, kTop = 0x7e800000u;
  const vf u = 1.0f + y;
  const vif k = (vif)((vuf)u - Consts<float>::kSqrtHalfBits) >> 23;
  const vf s = power_of_two<vf>(-k);
  const vf l = join(log1p_scaled(lower_doubles(y), lower_doubles(s), lower_doubles(k)),
                    log1p_scaled(upper_doubles(y), upper_doubles(s), upper_doubles(k)));
  const vif off = (vif)((vuf)u + (0x80000000u - kLeast));
  return nan_where(off > (int)((kTop - kLeast) ^ 0x80000000u), l);
}

}  // namespace explog_forms

// The lower accuracies' entries (own_lower in forms.hpp) in both
// precisions' lanes, each variant by its own name, forms.hpp choosing one
// of them for each tier; those returning const are of the type of SLEEF's
// entries, which the high accuracy of those functions takes (the table
// picks one of the two by its index). The forms of any instruction set
// (_la), the shorter ones of AVX2 (_table, _short, _pair, _pieces; the
// double logarithms keep their two compares: the integer compare of
// 64-bit lanes measured slower there), the forms of AVX-512 (_base,
// _halves, _by_exp), and SLEEF's functions and the full accuracy's single
// forms under the lower accuracies' names where those measured faster than
// the forms of the library's own (below AVX2, without fused operations and
// at AVX without integer lanes of the full width; and at AVX-512 the
// double logarithms and hyperbolic tangent).
inline const vd log10_d_la(vd x) { return explog_forms::log_base<10>(x); }
inline const vd log10_d_table(vd x) { return explog_forms::log_table<10>(x); }
inline const vf log10_f_la(vf x) { return explog_forms::log_base<10>(x); }
inline const vf log10_f_short(vf x) { return explog_forms::log_short<10>(x); }
inline const vd log1p_d_la(vd x) { return explog_forms::log1p_lanes(x); }
inline const vd log1p_d_table(vd x) { return explog_forms::log1p_table(x); }
inline const vf log1p_f_la(vf x) { return explog_forms::log1p_lanes(x); }
inline const vf log1p_f_short(vf x) { return explog_forms::log1p_short(x); }
inline const vd asinh_d_la(vd x) { return explog_forms::asinh_lanes(x); }
inline const vf asinh_f_la(vf x) { return explog_forms::asinh_lanes(x); }
inline const vd acosh_d_la(vd x) { return explog_forms::acosh_lanes(x); }
inline const vf acosh_f_la(vf x) { return explog_forms::acosh_lanes(x); }
inline const vd atanh_d_la(vd x) { return explog_forms::atanh_lanes(x); }
inline const vf atanh_f_la(vf x) { return explog_forms::atanh_lanes(x); }
inline vd cosh_d_la(vd x) { return explog_forms::cosh_lanes(x); }
inline vf cosh_f_la(vf x) { return explog_forms::cosh_lanes(x); }
inline vd cosh_d_pair(vd x) { return explog_forms::cosh_pair(x); }
inline vf cosh_f_pair(vf x) { return explog_forms::cosh_pair(x); }
inline vd expm1_d_la(vd x) { return explog_forms::expm1_lanes(x); }
inline vd expm1_d_table(vd x) { return explog_forms::expm1_by_table(x); }
inline vf expm1_f_la(vf x) { return explog_forms::expm1_lanes(x); }
inline const vd exp_d_la(vd x) { return RVN_LANES_SLEEF(exp, u10)(x); }
inline const vd exp_d_table(vd x) { return explog_forms::exp_by_table<0>(x); }
inline const vd exp_d_base(vd x) { return explog_forms::exp_base<0>(x); }
inline const vf exp_f_la(vf x) { return RVN_LANES_SLEEF_F(exp, u10)(x); }
inline const vf exp_f_base(vf x) { return explog_forms::exp_base<0>(x); }
inline const vd exp2_d_la(vd x) { return RVN_LANES_SLEEF(exp2, u35)(x); }
inline const vd exp2_d_base(vd x) { return explog_forms::exp_base<2>(x); }
inline const vf exp2_f_la(vf x) { return RVN_LANES_SLEEF_F(exp2, u35)(x); }
inline const vf exp2_f_base(vf x) { return explog_forms::exp_base<2>(x); }
inline const vd exp10_d_la(vd x) { return RVN_LANES_SLEEF(exp10, u35)(x); }
inline const vd exp10_d_table(vd x) { return explog_forms::exp_by_table<10>(x); }
inline const vd exp10_d_base(vd x) { return explog_forms::exp_base<10>(x); }
inline const vf exp10_f_la(vf x) { return RVN_LANES_SLEEF_F(exp10, u35)(x); }
inline const vf exp10_f_base(vf x) { return explog_forms::exp_base<10>(x); }
inline vd sinh_d_la(vd x) { return explog_forms::sinh_lanes(x); }
inline vf sinh_f_la(vf x) { return hyp_forms::sinh_lanes(x); }
inline vd sinh_d_pair(vd x) { return explog_forms::sinh_pair(x); }
inline vf sinh_f_pair(vf x) { return explog_forms::sinh_pair(x); }
inline vd sinh_d_halves(vd x) { return explog_forms::sinh_halves(x); }
inline vf sinh_f_halves(vf x) { return explog_forms::sinh_halves(x); }
inline const vd log_d_la(vd x) { return RVN_LANES_SLEEF(log, u35)(x); }
inline const vd log_d_table(vd x) { return explog_forms::log_table<0>(x); }
inline const vf log_f_la(vf x) { return RVN_LANES_SLEEF_F(log, u35)(x); }
inline const vf log_f_short(vf x) { return explog_forms::log_short<0>(x); }
inline const vf log_f_base(vf x) { return explog_forms::log_base<0>(x); }
inline const vd log2_d_la(vd x) { return RVN_LANES_SLEEF(log2, u35)(x); }
inline const vd log2_d_table(vd x) { return explog_forms::log_table<2>(x); }
inline const vf log2_f_la(vf x) { return RVN_LANES_SLEEF_F(log2, u35)(x); }
inline const vf log2_f_short(vf x) { return explog_forms::log_short<2>(x); }
inline const vf log2_f_base(vf x) { return explog_forms::log_base<2>(x); }
inline vd tanh_d_la(vd x) { return RVN_LANES_SLEEF(tanh, u35)(x); }
inline vd tanh_d_short(vd x) { return explog_forms::tanh_short(x); }
inline vf tanh_f_la(vf x) { return hyp_forms::tanh_lanes(x); }
inline vf tanh_f_pieces(vf x) { return explog_forms::tanh_pieces(x); }

// The high accuracy's exponentials of the library's own (own in forms.hpp
// at AVX2), run in the calls' turns: stored as computed and classified a
// turn later.
inline const vd exp_d(vd x) { return explog_forms::exp_ha<0>(x); }
inline const vf exp_f(vf x) { return explog_forms::exp_ha<0>(x); }
template <> inline constexpr bool batched<&exp_d> = true;
template <> inline constexpr bool batched<&exp_f> = true;
inline const vd exp2_d(vd x) { return explog_forms::exp_ha<2>(x); }
inline const vf exp2_f(vf x) { return explog_forms::exp_ha<2>(x); }
template <> inline constexpr bool batched<&exp2_d> = true;
template <> inline constexpr bool batched<&exp2_f> = true;
inline const vd exp10_d(vd x) { return explog_forms::exp_ha<10>(x); }
inline const vf exp10_f(vf x) { return explog_forms::exp_ha<10>(x); }
template <> inline constexpr bool batched<&exp10_d> = true;
template <> inline constexpr bool batched<&exp10_f> = true;
// ln(1 + x) of the library's own in both precisions (the single one in
// double lanes by its shorter polynomial: the double form through double
// lanes measured slower than SLEEF's).
inline const vd log1p_d(vd x) { return explog_forms::log1p_ha(x); }
inline const vf log1p_f(vf x) { return explog_forms::log1p_ha(x); }
template <> inline constexpr bool batched<&log1p_d> = true;
template <> inline constexpr bool batched<&log1p_f> = true;

}  // namespace rvn::standin::vml::simd
