// Short vector forms of the single erfc and normal distribution for the
// lower accuracies (within 3.5 ulps of the exact value) at AVX2 with FMA
// and at AVX-512,
// in float lanes, one form from 0 on, as the double ones are
// (lanes_erf_la.hpp): from the nearest of the points x0 = i/128 (to 9.3
// for erfc, to 13.1 for the normal distribution's Phi(-x), on a table of
// its own in x), f(x0) less the slope at x0 times a short Taylor series
// in the offset, whose coefficients are Hermite polynomials of x0. No
// exponential, no choice between forms; the table's pairs by plain loads
// (the gathers cost more than the rest of the form at AVX2).
//
// At the end, the entries of the lower accuracies of erf, erfc and the
// normal distribution in both precisions by these forms and those of
// lanes_erf_la.hpp, which forms.hpp takes from AVX2 with FMA on (the full
// forms of lanes_erf.hpp below it).
#pragma once

#include "lanes.hpp"
#include "lanes_erf.hpp"
#include "lanes_erf_la.hpp"

namespace rvn::standin::vml::simd {

namespace erfc_la_floats {

constexpr float kEnd = 9.3f;      // erfc subnormal as a float from 9.19 on
constexpr float kPhiEnd = 13.1f;  // Phi(-x) subnormal from 13.0 on

// The tables of the point form: erfc(x0) and the slope at x0 = i/128 to
// 9.3, Phi(-x0) and its slope to 13.1, times 2^64 (tools/fit_erf_la.py
// table_float).
#include "lanes_erf_la_float_table.inc"
constexpr float kUnscale = 0x1p-64f;

// The series of the point form: erfc's, and that of Phi(-x) on its own
// points in x (erfc's at x0 / sqrt 2 in d / sqrt 2), as c2 = x0 k2, c3 =
// a3 x0^2 + b3 and c4 = x0 (a4 x0^2 + b4).
struct Series {
  float k2, a3, b3, a4, b4;
};
inline constexpr Series kErfcSeries{-1.0f, 2.0f / 3, -1.0f / 3, -1.0f / 3, 0.5f};
inline constexpr Series kPhiSeries{-0.5f, 1.0f / 6, -1.0f / 6, -1.0f / 24, 0.125f};

// 2^64 f(a) for a in [0, the table's end] (or a NaN: its row that of at,
// the NaN held at the end), f erfc or Phi(-x), from the
// nearest point x0 = i/128: f(x0) less the slope at x0 times d (1 + d (c2
// + c3 d + c4 d^2)), d = a - x0 (exact), the Taylor series' coefficients
// c_k = (-1)^(k-1) H_(k-1)(x0) / k! of erfc (c2 = -x0), and those of Phi
// with the probabilists' Hermite polynomials (c2 = -x0 / 2). The series
// to d^4 leaves erfc within 2^-25.8 of its value at 9.3 and Phi(-x)
// within 2^-28.3 at 13.1 (tools/fit_erf_la.py series_float 4), far less
// below; the table's roundings add an ulp at most, and the scale keeps
// f(x0) normal to the end.
template <const Series& S, std::size_t N> inline vf scaled_point_form(vf at, vf a, const float (&table)[N][2]) {
  const vf kd = round_by<Rounding::nearest>(at * 128.0f);
  const vf d = fused_mul_add(kd, broadcast(-1.0f / 128), a);
  // The rows' indices through memory, read as they were stored: taken out
  // of the register one at a time instead (the compiler's choice), each
  // costs an extraction and a widening, more than the loads.
  alignas(sizeof(vf)) unsigned i[sizeof(vf) / sizeof(unsigned)];
  store_aligned(i, truncated_ints(kd));
  asm("" : "+m"(i));
  const vf x0 = kd * (1.0f / 128), u = x0 * x0;
  const vf c3 = fused_mul_add(u, broadcast(S.a3), broadcast(S.b3));
  const vf c4 = x0 * fused_mul_add(u, broadcast(S.a4), broadcast(S.b4));
  const vf t = fused_mul_add(fused_mul_add(c4, d, c3), d, x0 * S.k2);
  const vf p = fused_mul_add(t, d, broadcast(1.0f)) * d;
  // The lanes' pairs by plain loads of 64 bits, two to a quarter
  // (the gathers cost far more at AVX2), then parted by two shuffles.
  vf f0, s0;
  two_columns(table, i, f0, s0);
  return fused_neg_mul_add(s0, p, f0);
}

// The point form of f at |x| held at end, a NaN kept: its results from
// end on are subnormal, and go to the element kernel with the NaNs; the
// zeros, the subnormals and the other infinity come out as the element
// kernel has them (erfc 1, 1 and 2; Phi 1/2, 1/2 and 1).
template <const Series& S, std::size_t N> inline vf held_point_form(vf x, float end, const float (&table)[N][2]) {
  // The magnitude held at end, a NaN taken to it, for the row; and held
  // with a NaN kept (the minimum gives its second operand where either is
  // a NaN), for the offset.
  const vf m = magnitude(x);
  return kUnscale * scaled_point_form<S>(min_of(m, broadcast(end)), min_of(broadcast(end), magnitude(x)), table);
}

}  // namespace erfc_la_floats

// erfc: the form at |x| held at 9.3 (2 less it below zero, by the sign
// bit).
inline vf erfc_f_short(vf x) {
  using namespace erfc_la_floats;
  const vf e = held_point_form<kErfcSeries>(x, kEnd, kErfcPointF);
  return by_sign_bit((vuf)x, 2.0f - e, e);
}
// Phi(x): the form of Phi(-|x|) on its own table in x, |x| held at 13.1
// (Phi subnormal below -13.0, 1 once rounded from 5.5 on), 1 less it
// from zero up.
inline vf cdfnorm_f_short(vf x) {
  using namespace erfc_la_floats;
  const vf e = held_point_form<kPhiSeries>(x, kPhiEnd, kCdfNormPointF);
  return by_sign_bit((vuf)x, e, 1.0f - e);
}

// The entries of the lower accuracies where forms.hpp picks the short
// forms (from AVX2 with FMA on: these and lanes_erf_la.hpp's); its rows
// take the full forms of lanes_erf.hpp below it. The short double forms go
// whole into the kernels' turns (a call a register costs them more than
// their code).
[[gnu::always_inline]] inline vd erf_d_la(vd x) { return erf_d_short(x); }
[[gnu::always_inline]] inline vd erfc_d_la(vd x) { return erfc_d_short(x); }
[[gnu::always_inline]] inline vd cdfnorm_d_la(vd x) { return cdfnorm_d_short(x); }
inline vf erf_f_la(vf x) { return erf_f_short(x); }
inline vf erfc_f_la(vf x) { return erfc_f_short(x); }
inline vf cdfnorm_f_la(vf x) { return cdfnorm_f_short(x); }

// Stored as computed and classified from memory a turn later, as the
// other own forms of the lower accuracy are (lanes_circ.hpp).
template <> inline constexpr bool batched<&erf_d_la> = true;
template <> inline constexpr bool batched<&erfc_d_la> = true;
template <> inline constexpr bool batched<&cdfnorm_d_la> = true;
template <> inline constexpr bool batched<&erf_f_la> = true;
template <> inline constexpr bool batched<&erfc_f_la> = true;
template <> inline constexpr bool batched<&cdfnorm_f_la> = true;

}  // namespace rvn::standin::vml::simd
