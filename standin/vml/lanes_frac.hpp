// The fractional powers x^(3/2), x^(2/3) and x^(-1/3) at the lower
// accuracy from AVX2 on (chosen from tier 7, x^(3/2) in single but at
// AVX-512: the forms of the other tiers are those of lanes_real.hpp and
// lanes_real_entries.hpp). Each is a few operations, so the turns that store
// the results and classify them from memory a turn later (batched) carry
// them, as they do the cube root.
#pragma once

#include "lanes.hpp"
#include "lanes_real.hpp"

namespace rvn::standin::vml::simd {

// m^(-1/3) in float lanes for a normal float m: an estimate from the bits
// of m (its exponent's third, within 3.5%), then two third-order steps
// y (1 + r / 3 + 2 r^2 / 9) on r = 1 - (m y) y^2 (within 2^-12.3, then
// 2^-34.7 but for their roundings: r within 2^-23 of the exact residual
// for the rounded m y and y^2, so that y is within 2 ulps of float; 0.984
// measured over every float of [1, 8), which holds each exponent modulo
// 3). Every normal m has m y and y^2 within range.
inline vf inverse_cube_root_estimate_f(vf m) {
  const vif third = truncated_ints(__builtin_convertvector((vif)m, vf) * (1.0f / 3.0f));
  vf y = (vf)(0x54a232a3 - third);
  for (int k = 0; k < 2; ++k) {
    const vf r = fused_mul_add(-(m * y), y * y, broadcast(1.0f));
    y = fused_mul_add(y * r, fused_mul_add(r, broadcast(2.0f / 9.0f), broadcast(1.0f / 3.0f)), y);
  }
  return y;
}
// r where |x| is a normal float, else a NaN (for the element kernel).
inline vf for_normal_f(vf x, vf r) {
  const vf m = abs_f(x);
  return (m >= 0x1p-126f) & (m <= 0x1.fffffep127f) ? r : broadcast(__builtin_nanf(""));
}

// x^(-1/3) in float lanes at the lower accuracy: the estimate with x's
// sign (0.986 ulps measured over every 61st float); a zero, subnormal,
// infinite or NaN x to the element kernel. The full accuracy keeps the
// double form.
inline vf invcbrt_f_la(vf x) {
  const vf y = inverse_cube_root_estimate_f(abs_f(x));
  return for_normal_f(x, (vf)((vuf)(y) | ((vuf)(x) & 0x80000000u)));
}

// x^(3/2) in double is pow3o2_d_la of lanes_real.hpp (x sqrt(x), whose
// special results all show as such). In float lanes the same, x sqrt(x)
// rounded twice: within 1 ulp of float. Every positive float was run
// through it against the element kernel's double power rounded to float:
// wherever that is not a normal number (an overflow, an underflow, a
// zero), the float form's is not either, so the results' classes send
// every such lane, and every NaN of an x below zero, to the element kernel
// without a test of the operands.
inline vf pow3o2_f_la(vf x) { return x * sqrt_f(x); }

// x^(2/3) = m y (1 + r / 3) for m = |x| and y the estimate of m^(-1/3)
// (two third-order steps from the bits of m, within 2^-34.7), with
// r = 1 - m y^3 taken as 1 - (m y) y^2 in one fused operation, from the
// rounded product p = m y, so that the step corrects p's rounding too:
// the rounding of y^2 moves r by at most 2^-53, the result by a third of
// that, and with the last rounding it lies within about 1.2 ulps (1.160
// measured over 2^26 arguments by tools/vml_lower_accuracy_check.cpp, just
// below 1, where the result's ulp halves).
// |x| within [2^-900, 2^900] (the estimate needs a normal m, and y^3 a
// normal result), the rest to the element kernel.
inline vd pow2o3_d_la(vd x) {
  const vd m = abs_d(x);
  const vd y = inverse_cube_root_estimate(m);
  const vd p = m * y;
  const vd r = fused_mul_add(-p, y * y, broadcast(1.0));
  return only(within(x, 0x1p-900, 0x1p900), fused_mul_add(p * r, broadcast(1.0 / 3.0), p));
}
// In float lanes the same step as pow2o3_d_la's from the float estimate:
// p = m y rounded, r = 1 - p y^2 fused, p + p r / 3: the rounding of y^2
// moves r by 2^-24, the result by a third of that, and with the last
// rounding it lies within 1.2 ulps of float (1.142 measured over every
// 61st float); a zero, subnormal, infinite or NaN x to the element kernel.
inline vf pow2o3_f_la(vf x) {
  const vf m = abs_f(x);
  const vf y = inverse_cube_root_estimate_f(m);
  const vf p = m * y;
  const vf r = fused_mul_add(-p, y * y, broadcast(1.0f));
  return for_normal_f(x, fused_mul_add(p * r, broadcast(1.0f / 3.0f), p));
}

// In the calls' turns (x^(3/2) in double, whose form every tier takes,
// from tier 7: forms.hpp).
template <> inline constexpr bool batched<&invcbrt_d_la> = true;
template <> inline constexpr bool batched<&invcbrt_f_la> = true;
template <> inline constexpr bool batched<&pow3o2_f_la> = true;
template <> inline constexpr bool batched<&pow2o3_d_la> = true;
template <> inline constexpr bool batched<&pow2o3_f_la> = true;

}  // namespace rvn::standin::vml::simd
