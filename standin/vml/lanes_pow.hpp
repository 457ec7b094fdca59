// Vector forms of the power x^y within the lower accuracies' bound (3.5
// ulps of the exact value), without tables, in either precision's own
// lanes: 2^(y log2 x), the logarithm carried in two parts.
//
// log2 x: x = 2^e m, m in [sqrt(3)/2, sqrt(3)) from the bits, and m = b
// (1 + s) / (1 - s) for b = 1 below sqrt(3/2) and b = 3/2 from there on,
// s = (m - b) / (m + b), |s| <= 0.1011: log2 x = e + log2 b + cp 3
// atanh(s), cp = 2 / (3 ln 2), 3 atanh(s) = s (3 + z + z^2 R(z)), z = s^2.
// The quotient is taken as s + s_lo (its remainder by a fused operation),
// z likewise; the factor 3 makes the s^3 term a sum with 3 and leaves only
// z^2 R(z), below 2^-15.5 of the whole, to a polynomial rounded as usual;
// the products with s and cp keep their errors, e + log2 b is exact
// (log2(3/2)'s first part is short), and one exact sum gives log2 x = hi +
// lo, within about 2^-64 of its size in double and 2^-40 in single.
//
// y log2 x = zh + zl with the product's error (fused), zh = n + f, |f| <=
// 1/2, and 2^(f + zl) from lanes_explog.hpp's polynomial (within 2^-58 in
// double, 2^-28.9 in single) times 2^n from n's bits: the logarithm's
// error, times |y log2 x| <= 1023 (127.5), stays well below an ulp of the
// result.
//
// A base below zero takes |x|^y with the sign of (-1)^y for an integer y;
// a fractional y gives a NaN, which sends the lane to the element kernel
// (a domain error), as do results that would leave the normal range or
// come near its ends (y log2 |x| beyond [-1021, 1023] in double and
// [-125.5, 127.5] in single, where the element kernel's own rounding
// decides overflow and underflow). The batched turns send every operand
// that is not a normal finite number there as well. Constants from
// tools/fit_pow_la.py.
//
// Chosen from tier 7 on (it needs the fused operations; the table of
// forms gives the tiers below SLEEF's function).
#pragma once

#include "lanes.hpp"
#include "lanes_explog.hpp"

namespace rvn::standin::vml::simd {

namespace pow_forms {

using explog_forms::E_of;
using explog_forms::power_of_two;
using hyp_forms::LanesOf;

// The constants of each precision (tools/fit_pow_la.py).
template <class E> struct Consts;
template <> struct Consts<double> {
  // (3 atanh(s) / s - 3 - z) / z^2 on z in [0, 0.0102062]: within 2^-52.7.
  static constexpr double kLogR[] = {0x1.3333333333332p-1, 0x1.b6db6db6de88cp-2, 0x1.5555554779bffp-2,
                                     0x1.1745e80db423dp-2, 0x1.d87c4350d30a2p-3, 0x1.a4dba81401c32p-3};
  // cp = 2 / (3 ln 2) in two parts; log2(3/2) in two parts, the first with
  // no bits below 2^-40 (its sum with any exponent is exact).
  static constexpr double kCpHi = 0x1.ec709dc3a03fdp-1, kCpLo = 0x1.d27f05548af0cp-55;
  static constexpr double kLog2ThreeHalvesHi = 0x1.2b803473f6000p-1, kLog2ThreeHalvesLo = 0x1.ad0f3f4016241p-41;
  static constexpr unsigned long long kRootThreeHalfBits = 0x3febb67ae8584caaull;  // sqrt(3) / 2
  static constexpr double kRootThreeHalves = 0x1.3988e1409212ep+0;  // sqrt(3/2)
  // y log2 x within which 2^(y log2 x) is computed, and 2^f's polynomial.
  static constexpr double kLowest = -1021, kHighest = 1023;
  static constexpr auto& kExp2 = explog_forms::Consts<double>::kExp2;
};
template <> struct Consts<float> {
  // (3 atanh(s) / s - 3 - z) / z^2 on z in [0, 0.0102062]: within 2^-25.3.
  static constexpr float kLogR[] = {0x1.333334p-1f, 0x1.b6d73p-2f, 0x1.59a694p-2f};
  // cp = 2 / (3 ln 2) in two parts; log2(3/2) in two parts, the first with
  // no bits below 2^-15 (its sum with any exponent is exact).
  static constexpr float kCpHi = 0x1.ec709ep-1f, kCpLo = -0x1.e2fe02p-28f;
  static constexpr float kLog2ThreeHalvesHi = 0x1.2b8p-1f, kLog2ThreeHalvesLo = 0x1.a39fbep-20f;
  static constexpr unsigned kRootThreeHalfBits = 0x3f5db3d7u;  // sqrt(3) / 2
  static constexpr float kRootThreeHalves = 0x1.3988e2p+0f;  // sqrt(3/2)
  static constexpr float kLowest = -125.5f, kHighest = 127.5f;
  static constexpr auto& kExp2 = explog_forms::Consts<float>::kExp2;
};
template <class V> using C_of = Consts<E_of<V>>;

// v for the lanes of m, else zero.
template <class V, class M> [[gnu::always_inline]] inline V where(M m, E_of<V> v) {
  return (V)((typename LanesOf<V>::U)m & (typename LanesOf<V>::U)broadcast(v));
}

// log2 x = hi + lo for normal x > 0.
template <class V> struct Extended {
  V hi, lo;
};
template <class V> [[gnu::always_inline]] inline Extended<V> log2_extended(V x) {
  using C = C_of<V>;
  using E = E_of<V>;
  using U = typename LanesOf<V>::U;
  // x = 2^e m, then m = b (1 + s) / (1 - s): s = (m - b) / (m + b) = s +
  // s_lo (the quotient's remainder by a fused operation).
  const explog_forms::Split<V> split = explog_forms::split_at<C::kRootThreeHalfBits>(x);
  const V m = split.m;
  const U upper = (U)(m >= C::kRootThreeHalves);
  const V b = choose_lanes(upper, broadcast(E(1.5)), broadcast(E(1)));
  const V u = m - b;  // exact: m and b lie within a factor of two
  V d_lo;
  const V d = fast_two_sum(b, m, d_lo);
  const V inv = E(1) / d;
  const V s = u * inv;
  const V s_lo = (fused_mul_add(-s, d, u) - s * d_lo) * inv;
  // z = s^2 and t = 3 + z + z^2 R(z) = 3 atanh(s) / s, each in two parts.
  const V z = s * s;
  const V z_lo = mul_add(s + s, s_lo, product_error(s, s, z));
  V t_lo;
  const V t = fast_two_sum(broadcast(E(3)), z, t_lo);
  t_lo += mul_add(z * z, horner(z, C::kLogR), z_lo);
  // log2(m / b) = cp s t.
  const V w = s * t;
  const V w_lo = product_error(s, t, w) + mul_add(s, t_lo, s_lo * t);
  const V l = w * C::kCpHi;
  const V l_lo = product_error(w, broadcast(C::kCpHi), l) + mul_add(w, broadcast(C::kCpLo), w_lo * C::kCpHi);
  // e + log2 b is exact and, but for zero, of at least l's magnitude.
  const V base = split.e + where<V>(upper, C::kLog2ThreeHalvesHi);
  V h_lo;
  const V h = fast_two_sum(base, l, h_lo);
  return {h, h_lo + (l_lo + where<V>(upper, C::kLog2ThreeHalvesLo))};
}

// 2^(zh + zl) for zh within the range, zl below an ulp of it: 2^n exact,
// 2^(f + zl) by lanes_explog.hpp's polynomial.
// The exponent's bits are formed in unsigned lanes: a lane beyond the range
// (which the caller's result check sends to the element kernel) wraps
// there instead of overflowing.
template <class V> [[gnu::always_inline]] inline V exp2_extended(V zh, V zl) {
  using T = LanesOf<V>;
  using U = typename T::U;
  const V shifter = broadcast(T::kShifter);
  const V sft = zh + shifter;
  const V n = sft - shifter;
  const V p = horner((zh - n) + zl, C_of<V>::kExp2);
  const U k = (U)sft - (U)shifter;
  return p * (V)((k + T::kBias) << T::kMantissa);
}

// The sign a base below zero gives: (-1)^y for an integer y, a NaN for
// any other; r alone where no lane's base is below zero.
template <class V> [[gnu::always_inline]] inline V signed_by_base(V x, V y, V r) {
  using T = LanesOf<V>;
  using E = E_of<V>;
  using U = typename T::U;
  const U negative = (U)(x < E(0));
  if (!any(negative)) [[likely]] return r;
  const V half = E(0.5) * y;
  const U whole = (U)(round_by<Rounding::current>(y) == y);
  const U odd = whole & (U)(round_by<Rounding::current>(half) != half);
  const V signed_r = (V)((U)r ^ (negative & odd & (U)broadcast(E(-0.0))));
  return choose_lanes(negative & ~whole, T::nan(), signed_r);
}

template <class V> [[gnu::always_inline]] inline V power(V x, V y) {
  using C = C_of<V>;
  const Extended<V> l = log2_extended(abs_of(x));
  const V zh = y * l.hi;
  const V zl = mul_add(y, l.lo, product_error(y, l.hi, zh));
  const V r = choose_lanes(explog_forms::between(zh, C::kLowest, C::kHighest), exp2_extended(zh, zl), LanesOf<V>::nan());
  return signed_by_base(x, y, r);
}

}  // namespace pow_forms

// The lower accuracies' entry (in_turns in forms.hpp), of the type
// of SLEEF's entries, which the high accuracy takes; always inlined into
// the turns (a call each block cost the double form a fifth of its time,
// its constants set up again on every call).
[[gnu::always_inline]] inline const vd pow_d_la(vd x, vd y) { return pow_forms::power(x, y); }
[[gnu::always_inline]] inline const vf pow_f_la(vf x, vf y) { return pow_forms::power(x, y); }
// The high accuracy's entries (own in forms.hpp): the single form of
// the library's own, the double one SLEEF's; both run in the calls' turns.
[[gnu::always_inline]] inline const vd pow_d(vd x, vd y) { return RVN_LANES_SLEEF(pow, u10)(x, y); }
template <> inline constexpr bool batched<&pow_d> = true;
// (forms.hpp takes it from tier 7 on: it is written with the fused
// operations.)
namespace pow_forms {

// The high accuracy's power in single precision (within 1 ulp): y log2 x
// = zh + zl as above (within 2^-33 of it where |zh| <= 127.5), zh = n + f
// exactly, f + zl = g + g_lo (Fast2Sum: f is zero or of at least zl's
// exponent), and 2^(g + g_lo) = e^(h + l), h = g ln2 rounded and l its
// error with the rest, by the high accuracy's exponential near zero
// (lanes_explog.hpp: the sum 1 + h split exactly, one rounding that
// counts), 2^n onto the result's exponent field. The same lanes as the
// lower accuracies' go to the element kernel.
[[gnu::always_inline]] inline vf power_ha(vf x, vf y) {
  // Named by element type: the lane type's attributes do not survive as
  // a template argument.
  using C = Consts<float>;
  using X = explog_forms::Consts<float>;
  const auto l = log2_extended(abs_of(x));
  const vf zh = y * l.hi;
  const vf zl = mul_add(y, l.lo, product_error(y, l.hi, zh));
  const vf shifter = broadcast(hyp_forms::Lanes<float>::kShifter);
  const vf s = zh + shifter;
  const vf f = zh - (s - shifter);
  vf g_lo;
  const vf g = fast_two_sum(f, zl, g_lo);
  const vf h = g * X::kLn2;
  const vf lo = mul_add(g_lo, broadcast(X::kLn2), mul_add(g, broadcast(X::kLn2Low), product_error(g, broadcast(X::kLn2), h)));
  const vf p = explog_forms::times_power_of_two(explog_forms::exp_near_zero<true>(h, lo), s);
  const vf r = choose_lanes(explog_forms::between(zh, C::kLowest, C::kHighest), p, hyp_forms::Lanes<float>::nan());
  return signed_by_base(x, y, r);
}

}  // namespace pow_forms

[[gnu::always_inline]] inline const vf pow_f(vf x, vf y) { return pow_forms::power_ha(x, y); }
template <> inline constexpr bool batched<&pow_f> = true;

}  // namespace rvn::standin::vml::simd
