// Vector forms of the hyperbolic sine and cosine and of e^x - 1, a
// register at a time, in either precision's own lanes. One reduction
// a = (16 k + j) ln2 / 16 + r, |r| <= ln2 / 32, gives both e^a and e^-a:
// 2^k 2^(j/16) (1 + S + C) and 2^-k 2^(-j/16) (1 - S + C), S = sinh r and
// C = cosh r - 1 from short series in r^2, 2^(j/16) from a table in two
// parts. Each exponential is an exact leading part (the table's first part
// times a power of two) and a small rest; the leading parts' sum or
// difference is taken exactly, so that only the last addition rounds at
// full weight. Near zero, where the difference cancels, sinh and e^x - 1
// come from their own series. The single-precision hyperbolic tangent is
// the quotient of e^(2|x|) - 1 and e^(2|x|) + 1 on the same parts.
//
// Lanes the forms do not cover (zeros, subnormals, infinities, NaNs, and
// magnitudes from 709.75 on in double, 88.7 in single, where e^|x| nears
// the overflow) give a NaN, which sends them to the element kernel.
//
#pragma once

#include <limits>

#include "lanes.hpp"
#include "lanes_real.hpp"

namespace rvn::standin::vml::simd {

namespace hyp_forms {

// 1 / n!, rounded once (n! itself is exact up to 18!).
constexpr double inverse_factorial(int n) {
  double f = 1;
  for (int k = 2; k <= n; ++k) f *= k;
  return 1.0 / f;
}

// What the forms need of each precision's lanes: the reduction's
// constants (16 / ln2, and ln2 / 16 in two parts, the first short enough
// that its product with any multiple the forms meet is exact), the table,
// the exponent field, the largest magnitude the forms take (e^a below the
// overflow, its power of two normal), and Taylor's series: S to r^7 and C
// to r^8 in double, r^3 and r^4 in single (the first terms left out below
// 2^-68 and 2^-34 of the result, |r| <= 0.0217), e^r - 1 = r + r^2 Q(r)
// alone to r^7 and r^4 where e^-a is not needed (2^-59 and 2^-34); sinh x = x + x u P(u), u
// = x^2, for |x| < 1/2, to x^15 and x^9 (the first left out below 2^-64
// and 2^-35 of the result); e^x - 1 = x + x^2 P(x) for |x| < 1/4, to
// x^13 and x^8 (below 2^-62 and 2^-34).
// By element type (the lane types' own attributes do not survive as
// template arguments); LanesOf<V> for lanes V.
template <class E> struct Lanes;
template <class V> using LanesOf = Lanes<decltype(V{}[0] + 0)>;
template <> struct Lanes<double> {
  using E = double;
  using I = vi;
  using U = vu;
  static constexpr double kShifter = 0x1.8p52, kSixteenOverLn2 = 0x1.71547652b82fep+4;
  static constexpr double kLn2Hi = 0x1.62e42fefa0000p-5, kLn2Lo = 0x1.cf79abc9e3b3ap-44;  // 36 bits, then the rest
  static constexpr int kMantissa = 52, kBias = 1023, kLowestPower = -1000;
  static constexpr double kLargest = 709.75, kSmallest = 0x1p-1022;
  static constexpr double kOdd[] = {inverse_factorial(3), inverse_factorial(5), inverse_factorial(7)};
  static constexpr double kEven[] = {0.5, inverse_factorial(4), inverse_factorial(6), inverse_factorial(8)};
  static constexpr double kOneSided[] = {0.5, inverse_factorial(3), inverse_factorial(4), inverse_factorial(5),
                                         inverse_factorial(6), inverse_factorial(7)};
  static constexpr double kSinh[] = {inverse_factorial(3),  inverse_factorial(5),  inverse_factorial(7),
                                     inverse_factorial(9),  inverse_factorial(11), inverse_factorial(13),
                                     inverse_factorial(15)};
  static constexpr double kExpm1[] = {inverse_factorial(2),  inverse_factorial(3),  inverse_factorial(4),
                                      inverse_factorial(5),  inverse_factorial(6),  inverse_factorial(7),
                                      inverse_factorial(8),  inverse_factorial(9),  inverse_factorial(10),
                                      inverse_factorial(11), inverse_factorial(12), inverse_factorial(13)};
  static vd table_hi(vu j) { return pick(kTwoToSixteenthsHi, j); }
  static vd table_lo(vu j) { return pick(kTwoToSixteenthsLo, j); }
  static vd sign_of(vd m, vd s) { return with_sign_of(m, s); }
  static vd nan() { return nan_d(); }
};
template <> struct Lanes<float> {
  using E = float;
  using I = vif;
  using U = vuf;
  static constexpr float kShifter = 0x1.8p23f, kSixteenOverLn2 = 0x1.715476p+4f;
  static constexpr float kLn2Hi = 0x1.62ep-5f, kLn2Lo = 0x1.0bfbe8p-19f;  // 12 bits, then 24 (2^-38.6 off)
  static constexpr int kMantissa = 23, kBias = 127, kLowestPower = -100;
  static constexpr float kLargest = 88.7f, kSmallest = 0x1p-126f;
  static constexpr float kOdd[] = {float(inverse_factorial(3))};
  static constexpr float kEven[] = {0.5f, float(inverse_factorial(4))};
  static constexpr float kOneSided[] = {0.5f, float(inverse_factorial(3)), float(inverse_factorial(4))};
  static constexpr float kSinh[] = {float(inverse_factorial(3)), float(inverse_factorial(5)),
                                    float(inverse_factorial(7)), float(inverse_factorial(9))};
  static constexpr float kExpm1[] = {float(inverse_factorial(2)), float(inverse_factorial(3)),
                                     float(inverse_factorial(4)), float(inverse_factorial(5)),
                                     float(inverse_factorial(6)), float(inverse_factorial(7)),
                                     float(inverse_factorial(8))};
  static vf table_hi(vuf j) { return sixteenth(kTwoToSixteenthsHiF, (float_ints)j); }
  static vf table_lo(vuf j) { return sixteenth(kTwoToSixteenthsLoF, (float_ints)j); }
  static vf sign_of(vf m, vf s) { return (vf)((vuf)m | ((vuf)s & 0x80000000u)); }
  static vf nan() { return broadcast(__builtin_nanf("")); }
};

// The lanes whose magnitude lies within [smallest normal, end]; r where
// covered, else a NaN.
template <class V> inline auto magnitude_up_to(V x, typename LanesOf<V>::E end) {
  using U = typename LanesOf<V>::U;
  const V m = abs_of(x);
  return (U)(m >= LanesOf<V>::kSmallest) & (U)(m <= end);
}
template <class V, class M> inline V only_lanes(M covered, V r) { return covered ? r : LanesOf<V>::nan(); }

// The inner form where every lane is inner, the outer one where none is,
// both and a choice else.
template <class V, class M, class Inner, class Outer>
inline V by_region(M inner, Inner in, Outer out) {
  if (!any(inner)) return out();
  if (!any(~inner)) return in();
  return inner ? in() : out();
}

// e^a = hi + lo and e^-a = nhi + nlo, each times 2^-half (1/2 for the
// hyperbolic functions, 1 for e^x - 1): hi and nhi the table's first
// parts scaled exactly, lo and nlo the rest; a within the form's range
// (e^-a's power held at the lowest normal ones, where it is far below the
// last bit of e^a).
template <class V> struct Exponentials {
  V hi, lo, nhi, nlo;
};
template <class V> struct Side {
  V hi, lo;
};
// 2^(m/16 - half) (1 + p) from the multiple m of ln2/16 and p = e^r - 1.
// With Held, the power is held at the lowest one the form takes.
template <class V, bool Held> inline Side<V> side(typename LanesOf<V>::I m, V p, int half) {
  using T = LanesOf<V>;
  using I = typename T::I;
  using U = typename T::U;
  const I k = m >> 4;
  I held = k;
  if constexpr (Held) held = k < T::kLowestPower ? I{} + T::kLowestPower : k;
  const V scale = (V)((U)(held + (T::kBias - half)) << T::kMantissa);
  const U j = (U)(m & 15);
  const V th = T::table_hi(j), tl = T::table_lo(j);
  return {th * scale, mul_add(th, p, mul_add(tl, p, tl)) * scale};
}
template <bool Both, class V> inline Exponentials<V> exponentials(V a, int half) {
  using T = LanesOf<V>;
  using E = typename T::E;
  using I = typename T::I;
  const V shifter = broadcast(T::kShifter);
  const V s = mul_add(a, broadcast(T::kSixteenOverLn2), shifter);
  const V n = s - shifter;
  const V r = (a - n * E(T::kLn2Hi)) - n * E(T::kLn2Lo);
  const V u = r * r;
  const I m = (I)((typename T::U)s - (typename T::U)shifter);
  Exponentials<V> e;
  if constexpr (Both) {
    const V odd = (r * u) * horner(u, T::kOdd);
    const V even = u * horner(u, T::kEven);
    const Side<V> up = side<V, false>(m, r + (odd + even), half);
    const Side<V> down = side<V, true>(-m, (even - odd) - r, half);
    e = {up.hi, up.lo, down.hi, down.lo};
  } else {
    const Side<V> up = side<V, false>(m, mul_add(u, horner(r, T::kOneSided), r), half);
    e.hi = up.hi, e.lo = up.lo;
  }
  return e;
}

template <class V> inline V sinh_series(V x) {
  const V u = x * x;
  return mul_add(x * u, horner(u, LanesOf<V>::kSinh), x);
}
template <class V> inline V expm1_series(V x) { return mul_add(x * x, horner(x, LanesOf<V>::kExpm1), x); }

// sinh |x| = (e^a - e^-a) / 2 from a = 1/2 on (e^a the larger part), the
// series below; the sign of x on it.
template <class V> inline V sinh_lanes(V x) {
  using T = LanesOf<V>;
  const V a = abs_of(x);
  const V r = by_region<V>(
      (typename T::U)(a < typename T::E(0.5)), [&] { return sinh_series(x); },
      [&] {
        const Exponentials<V> e = exponentials<true>(a, 1);
        V err;
        const V d = fast_two_sum(e.hi, -e.nhi, err);
        return T::sign_of(d + (err + (e.lo - e.nlo)), x);
      });
  return only_lanes(magnitude_up_to(x, T::kLargest), r);
}

// cosh x = (e^a + e^-a) / 2, e^a the larger part.
template <class V> inline V cosh_lanes(V x) {
  using T = LanesOf<V>;
  const Exponentials<V> e = exponentials<true>(abs_of(x), 1);
  V err;
  const V d = fast_two_sum(e.hi, e.nhi, err);
  return only_lanes(magnitude_up_to(x, T::kLargest), d + (err + (e.lo + e.nlo)));
}

// e^x - 1 = (hi - 1) + lo, the first difference exact, from |x| = 1/4
// on, the series below; x held at -40 at least (the result is -1 once
// rounded from -37.5 on in double, -17.4 in single).
template <class V> inline V expm1_lanes(V x) {
  using T = LanesOf<V>;
  using E = typename T::E;
  using U = typename T::U;
  const V r = by_region<V>(
      (U)(abs_of(x) < E(0.25)), [&] { return expm1_series(x); },
      [&] {
        const Exponentials<V> e = exponentials<false>((U)(x < E(-40)) ? broadcast(E(-40)) : x, 0);
        V err;
        const V d = two_sum(e.hi, broadcast(E(-1)), err);
        return d + (err + e.lo);
      });
  // Normal and finite, at most the largest.
  const U covered = (U)(abs_of(x) >= T::kSmallest) & (U)(x >= -std::numeric_limits<E>::max()) & (U)(x <= T::kLargest);
  return only_lanes(covered, r);
}

// tanh x in float lanes: x + x u P(u), u = x^2, below 1/4 (Taylor's
// series to x^11, the first term left out below 2^-32 of the result);
// beyond, E / (E + 2) for E = e^(2|x|) - 1, E and E + 2 in two parts, the
// quotient corrected by its exact residual, |x| held at 9.5 (the result is
// 1 once rounded from 9.1 on); the sign of x on it.
constexpr float kTanhSeries[] = {-1.0f / 3, 2.0f / 15, -17.0f / 315, 62.0f / 2835, -1382.0f / 155925};
template <class V> inline V tanh_lanes(V x) {
  using T = LanesOf<V>;
  using U = typename T::U;
  const V a = abs_of(x);
  const V r = by_region<V>(
      (U)(a < 0.25f),
      [&] {
        const V u = x * x;
        return mul_add(x * u, horner(u, kTanhSeries), x);
      },
      [&] {
        const V w = 2.0f * ((U)(a > 9.5f) ? broadcast(9.5f) : a);
        const auto e = exponentials<false>(w, 0);
        V el, dl;
        const V eh = two_sum(e.hi, broadcast(-1.0f), el);
        const V dh = fast_two_sum(e.hi, broadcast(1.0f), dl);
        el = el + e.lo, dl = dl + e.lo;
        const V q = eh / dh;
        const V residual = ((eh - q * dh) - product_error(q, dh, q * dh)) + (el - q * dl);
        return T::sign_of(q + residual / (dh + dl), x);
      });
  return only_lanes(magnitude_up_to(x, std::numeric_limits<float>::max()), r);
}

}  // namespace hyp_forms

// The full accuracy's forms, in each precision's lanes (the lower
// accuracies' are in lanes_explog.hpp).
inline vd sinh_d(vd x) { return hyp_forms::sinh_lanes(x); }
inline vf sinh_f(vf x) { return hyp_forms::sinh_lanes(x); }
inline vd cosh_d(vd x) { return hyp_forms::cosh_lanes(x); }
inline vf cosh_f(vf x) { return hyp_forms::cosh_lanes(x); }
inline vd expm1_d(vd x) { return hyp_forms::expm1_lanes(x); }
inline vf expm1_f(vf x) { return hyp_forms::expm1_lanes(x); }
// The hyperbolic tangent at full accuracy: float lanes of the library's
// own in single precision, SLEEF's function in double.
inline vd tanh_d(vd x) { return RVN_LANES_SLEEF(tanh, u10)(x); }
inline vf tanh_f(vf x) { return hyp_forms::tanh_lanes(x); }

}  // namespace rvn::standin::vml::simd
