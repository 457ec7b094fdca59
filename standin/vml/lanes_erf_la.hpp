// Short vector forms of erf, erfc and the normal distribution for the
// lower accuracies (within 3.5 ulps of the exact value) at AVX2 with FMA
// and at AVX-512;
// in double lanes: from 0 on, one form, from the nearest of a table's
// points x0 = i/128 (erf to 6, erfc to 8.5, Phi(-x) to 12), f(x0) plus the slope at x0
// times a short Taylor series in the offset, whose coefficients are
// Hermite polynomials of x0 (summed as fixed polynomials in 2 x0 d and
// d^2, d the offset). No exponential, no choice between forms and
// no gathers (four plain loads of a point's pair: the gathers cost more at
// AVX2). The tables come from tools/fit_erf_la.py (60-digit values rounded
// once). erfc at or beyond 8.5 takes the full accuracy's form, lane by
// lane, and so does the normal distribution at and below -12. The single
// erf is a polynomial on one of the four units of [0, 4), whose
// coefficients an in-lane permute picks (the single erfc and normal distribution
// are in lanes_erf_la_float.hpp, with the lower accuracies' entries of
// all three).
#pragma once

#include "lanes.hpp"
#include "lanes_erf.hpp"

namespace rvn::standin::vml::simd {

namespace erf_la_forms {

constexpr double kEnd = 8.5;

// erf(x0), erfc(x0) and the slope 2/sqrt(pi) e^(-x0^2) at x0 = i/128,
// erf's from 0 to 6, erfc's from 0 to 8.5; Phi(-x0) and its slope e^(-x0^2
// / 2) / sqrt(2 pi) from 0 to 12.
#include "lanes_erf_la_table.inc"

// f(a + e) = f(x0) + s e'(x0) sum c_k d^k for f = erf (s = 1) or erfc (s
// = -1), a in [0, the table's last point]: x0 the nearest point of the
// table to a, d = a - x0 (exact, |d| <= 1/256), the sum erf's Taylor
// series at x0 to d^Degree, e' the slope at x0 and c_k = (-1)^(k-1)
// H_(k-1)(x0) / k!, H the Hermite polynomials, to about d^6 for erf and
// d^8 for erfc (below). Near zero, where erf(x0) and the series' part may
// differ in sign, their sum loses at most a bit of erf(x0)'s rounding.
// Phi(-(x0 + d)) = Phi(-x0) - phi(x0) d (...) is erfc's series at x0 /
// sqrt 2 in the offset d / sqrt 2 (Unit below): a table of its own in x,
// so that the argument is not rounded by a scaling.
//
// The sum is taken by the powers of H's terms rather than by c_k: with w
// = 2 x0 d and q = d^2, sum c_k d^k = d sum a_jm w^j q^m, a_jm = (-1)^(j +
// m) / ((j + 2m + 1) m! j!): d (A(w) + q B(w) + q^2 C(w)), three
// polynomials of fixed coefficients (q^3's terms left out), instead of
// each c_k a polynomial in x0. A(w) = 1 + w A1(w), so that only the last
// step rounds near 1. The coefficients of A1, B and C for each form: erf's
// to w^4, w^3 and w (the terms left out within 2^-52.6 of erf, most near
// 1.55), erfc's to w^7, w^5 and w^2 (within 2^-53.3 of erfc, at 8.5; far
// less below), as tools/fit_erf_la.py series measures them.
template <int Degree> struct Series;
template <> struct Series<6> {
  static constexpr double kA1[] = {-0x1.0000000000000p-1, 0x1.5555555555555p-3, -0x1.5555555555555p-5, 0x1.1111111111111p-7};
  static constexpr double kB[] = {-0x1.5555555555555p-2, 0x1.0000000000000p-2, -0x1.999999999999ap-4, 0x1.c71c71c71c71cp-6};
  static constexpr double kC[] = {0x1.999999999999ap-4, -0x1.5555555555555p-4};
};
template <> struct Series<8> {
  static constexpr double kA1[] = {-0x1.0000000000000p-1, 0x1.5555555555555p-3, -0x1.5555555555555p-5, 0x1.1111111111111p-7, -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-16};
  static constexpr double kB[] = {-0x1.5555555555555p-2, 0x1.0000000000000p-2, -0x1.999999999999ap-4, 0x1.c71c71c71c71cp-6, -0x1.8618618618618p-8, 0x1.1111111111111p-10};
  static constexpr double kC[] = {0x1.999999999999ap-4, -0x1.5555555555555p-4, 0x1.2492492492492p-5};
};
// The coefficients c of a polynomial in w as those of one in w' = unit w,
// times w^first and factor (each scaled by a power of two, exactly).
template <std::size_t N> struct InUnits {
  double c[N];
};
template <std::size_t N> constexpr InUnits<N> in_units(const double (&c)[N], int first, double unit, double factor) {
  InUnits<N> r{};
  double u = factor;
  for (int k = 0; k < first; ++k) u /= unit;
  for (std::size_t j = 0; j < N; ++j, u /= unit) r.c[j] = c[j] * u;
  return r;
}
// Unit: 64 for erf and erfc, whose w' = 128 x0 d is 64 w; 128 for Phi,
// whose series is erfc's at x0 / sqrt 2 in d / sqrt 2: w = x0 d = w' / 128
// and q = d^2 / 2.
template <int Degree, int Unit = 64, int N>
[[gnu::always_inline]] inline vd near_point(vd a, const double (&table)[N][2], double s) {
  const vd kd = round_by<Rounding::nearest>(a * 128.0);
  const vd d = mul_add(kd, broadcast(-1.0 / 128), a);
  // w' = 128 x0 d, q' = d^2, the series' coefficients scaled to match
  // (the same sums, each step scaled by a power of two).
  const vd w = kd * d, q = d * d;
  using S = Series<Degree>;
  constexpr double qs = Unit == 64 ? 1.0 : 0.5;
  static constexpr auto kA1 = in_units(S::kA1, 1, Unit, 1.0), kB = in_units(S::kB, 0, Unit, qs),
                        kC = in_units(S::kC, 0, Unit, qs * qs);
  // Erfc's by Estrin's scheme (its chain costs the form more than its
  // operations), erf's shorter ones by Horner's rule (which measures
  // faster there).
  vd r;
  if constexpr (Degree == 8) {
    // The coefficients in full registers' rows, read from memory at each
    // use (a broadcast each cost the form an operation more: erfc's series
    // has sixteen).
    static constexpr auto kA1v = in_lanes(kA1.c), kBv = in_lanes(kB.c), kCv = in_lanes(kC.c);
    r = mul_add(q, mul_add(q, estrin(w, from_memory(kCv)), estrin(w, from_memory(kBv))), w * estrin(w, from_memory(kA1v)));
  } else {
    r = mul_add(q, mul_add(q, horner(w, kC.c), horner(w, kB.c)), w * horner(w, kA1.c));
  }
  // d (1 + r), the slope's factor, with erfc's sign taken at the end.
  const vd p = mul_add(d, r, d);
  // The lanes' pairs by plain loads (gathers cost more at AVX2). The
  // callers hold a within the table (a NaN at its last point), so that
  // every index is one of its rows. Each row's byte offset, 16 kd, is the
  // low half of the bits of 16 kd + 1.5 2^52 (exact): no conversion, and
  // no scaling of the index at each load.
  alignas(sizeof(vd)) unsigned at[sizeof(vd) / sizeof(unsigned)];
  *reinterpret_cast<vd*>(at) = mul_add(kd, broadcast(16.0), 0x1.8p52);
  vd at_x0, slope;
  two_columns(reinterpret_cast<const char*>(table), at, at_x0, slope);
  return s < 0 ? fused_neg_mul_add(slope, p, at_x0) : mul_add(slope, p, at_x0);
}
// Those of the lanes a point form computes (held within the table) that
// go to the element kernel all the same, as a NaN: the magnitudes below
// least or above the largest double, infinities and NaNs. Their bits less
// those of least, taken as signed numbers offset by 2^63, exceed the
// offset largest's: the difference's sign picks them.
[[gnu::always_inline]] inline vd unless_outside(vd r, vd x, double least) {
  const unsigned long long lo = __builtin_bit_cast(unsigned long long, least), offset = (1ull << 63) - lo;
  const vu shifted = (vu)abs_d(x) + offset;
  const vu beyond = (0x7fefffffffffffffull + offset) - shifted;
  return by_sign_bit(beyond, nan_d(), r);
}
}  // namespace erf_la_forms

// erf: the point form with |x| held at 6, a NaN taken to 6 (+-1 once
// rounded from 5.93 on); the lanes below 2^-1000 go to the element
// kernel, as the full form's.
[[gnu::always_inline]] inline vd erf_d_short(vd x) {
  using namespace erf_la_forms;
  return unless_outside(with_sign_of(near_point<6>(min_of(abs_d(x), broadcast(6.0)), kErfAt, 1.0), x), x, kErfLeast);
}
namespace erf_la_forms {
// erfc: the point form of erfc(|x|), |x| held at 8.5 (a NaN taken to
// it), and 2 less it below zero by the sign bit of x (-0 as +0: 2 - 1 is
// 1 exactly). The callers send NaNs and +infinity to the full form;
// -infinity gives 2, as there.
[[gnu::always_inline]] inline vd erfc_point(vd x) {
  const vd e = near_point<8>(min_of(abs_d(x), broadcast(kEnd)), kErfcAt, -1.0);
  return by_sign_bit((vu)x, 2.0 - e, e);
}
// Phi(x): the point form of Phi(-|x|) on its own table in x (1 less it
// above zero by the sign bit, -0 as +0: 1 - 1/2 is 1/2 exactly), |x|
// held at the table's end, 12 (Phi is 1 once rounded
// from 8.3 on, +infinity's 1 as the full form's). The callers send NaNs
// and the lanes below -12 to the full form.
constexpr double kPhiEnd = 12.0;
[[gnu::always_inline]] inline vd cdfnorm_point(vd x) {
  const vd e = near_point<8, 128>(min_of(abs_d(x), broadcast(kPhiEnd)), kCdfNormAt, -1.0);
  return by_sign_bit((vu)x, e, 1.0 - e);
}
// A register with a lane beyond the table: the full accuracy's form
// there, lane by lane (kept apart, so that the point form's path stays
// straight).
template <vd (*Point)(vd), vd (*Full)(vd)> [[gnu::noinline]] vd beyond_table(vd x, lanes_mask in) {
  return choose(in, Point(x), Full(x));
}
}  // namespace erf_la_forms

// erfc and Phi: the point forms; lanes at or beyond the table's end in
// the argument of erfc (an infinity or NaN among them), at or below -12
// for Phi (a NaN among them), take the full accuracy's form.
[[gnu::always_inline]] inline vd erfc_d_short(vd x) {
  using namespace erf_la_forms;
  const lanes_mask in = below(x, kEnd);
  if (all_of(in)) [[likely]] return erfc_point(x);
  return beyond_table<erfc_point, erfc_d>(x, in);
}
[[gnu::always_inline]] inline vd cdfnorm_d_short(vd x) {
  using namespace erf_la_forms;
  const lanes_mask in = above(x, -kPhiEnd);
  if (all_of(in)) [[likely]] return cdfnorm_point(x);
  return beyond_table<cdfnorm_point, cdfnorm_d>(x, in);
}
// The single erf in float lanes, one form from 0 to 4: a polynomial of
// degree 8 in t = a - m about the middle m of one of the four units of
// [0, 4) (an in-lane permute a coefficient: each row holds the four
// intervals twice, once for each half of the register, and that permute
// costs a third of one across the halves); on the first m = 0 and the
// constant 0, so that the result keeps its relative accuracy near zero.
// Fitted for the relative error, the coefficients rounded to float one
// at a time (tools/fit_erf_la.py single 8): within 2^-24.2 of erf on [0,
// 1), 2^-25.1 or less beyond, most of it the rounding of the lowest
// coefficients.
namespace erf_la_floats {
alignas(32) constexpr float kErf[10][8] = {
    {0x0.0p+0f, 0x1.800000p+0f, 0x1.400000p+1f, 0x1.c00000p+1f, 0x0.0p+0f, 0x1.800000p+0f, 0x1.400000p+1f, 0x1.c00000p+1f},  // m
    {0x0.0p+0f, 0x1.eea556p-1f, 0x1.ffcaa8p-1f, 0x1.ffffe8p-1f, 0x0.0p+0f, 0x1.eea556p-1f, 0x1.ffcaa8p-1f, 0x1.ffffe8p-1f},  // c0
    {0x1.20dd76p+0f, 0x1.e72338p-4f, 0x1.1d843ap-9f, 0x1.6a34d0p-18f, 0x1.20dd76p+0f, 0x1.e72338p-4f, 0x1.1d843ap-9f, 0x1.6a34d0p-18f},  // c1
    {-0x1.fee6aep-19f, -0x1.6d5b00p-3f, -0x1.64cab4p-8f, -0x1.55f2d4p-16f, -0x1.fee6aep-19f, -0x1.6d5b00p-3f, -0x1.64cab4p-8f, -0x1.55f2d4p-16f},  // c2
    {-0x1.81197ep-2f, 0x1.1c3018p-3f, 0x1.118e78p-7f, 0x1.63c0fep-15f, -0x1.81197ep-2f, 0x1.1c3018p-3f, 0x1.118e78p-7f, 0x1.63c0fep-15f},  // c3
    {-0x1.e3718ep-13f, -0x1.6d4510p-5f, -0x1.1b3ad6p-7f, -0x1.85135ap-15f, -0x1.e3718ep-13f, -0x1.6d4510p-5f, -0x1.1b3ad6p-7f, -0x1.85135ap-15f},  // c4
    {0x1.ce54bcp-4f, -0x1.eca484p-7f, 0x1.929d3cp-8f, 0x1.519044p-14f, 0x1.ce54bcp-4f, -0x1.eca484p-7f, 0x1.929d3cp-8f, 0x1.519044p-14f},  // c5
    {0x1.40cf30p-9f, 0x1.3bdc2cp-6f, -0x1.60b944p-9f, -0x1.9105c8p-13f, 0x1.40cf30p-9f, 0x1.3bdc2cp-6f, -0x1.60b944p-9f, -0x1.9105c8p-13f},  // c6
    {-0x1.1980f0p-5f, -0x1.f654f0p-9f, 0x1.a69026p-12f, 0x1.188f5ep-14f, -0x1.1980f0p-5f, -0x1.f654f0p-9f, 0x1.a69026p-12f, 0x1.188f5ep-14f},  // c7
    {0x1.3ceb74p-7f, -0x1.2e9244p-9f, 0x1.9b6fa8p-14f, 0x1.5ba2b6p-13f, 0x1.3ceb74p-7f, -0x1.2e9244p-9f, 0x1.9b6fa8p-14f, 0x1.5ba2b6p-13f},  // c8
};
inline vf form(vf a) {
  const vif idx = truncated_ints(a);
  auto pick = [&](int row) { return fourth(kErf[row], idx); };
  const vf t = a - pick(0);
  vf p = pick(9);
#pragma GCC unroll 8
  for (int k = 8; k >= 1; --k) p = fused_mul_add(p, t, pick(k));
  return p;
}
}  // namespace erf_la_floats

// erf: the form at |x| held at 3.96, a NaN kept (the minimum gives its
// second operand where either is a NaN): 1 once rounded from 3.92 on, +-1
// for the infinities, a NaN for a NaN, as the element kernel has them;
// the zeros and subnormals go to the element kernel, as a NaN.
inline vf erf_f_short(vf x) {
  const vf a = min_of(broadcast(3.96f), magnitude(x));
  const vf r = differing_bits(erf_la_floats::form(a), sign_bits(x));
  return ones_where(quiet_less(a, broadcast(0x1p-126f)), r);
}

}  // namespace rvn::standin::vml::simd
