// The fractional powers x^(3/2) and x^(2/3) at the lower accuracy at AVX2
// (tier 7 alone: the forms of the other tiers stay those of
// lanes_real.hpp). Each is a few operations, so the turns that store the
// results and classify them from memory a turn later (batched) carry them,
// as they do the cube root. Included by lanes_real.hpp within its namespace.
#pragma once

#if RVN_VML_TIER == 7
// x^(3/2) in double is pow3o2_d_la of lanes_real.hpp (x sqrt(x), whose
// special results all show as such). In float lanes the same, x sqrt(x)
// rounded twice: within 1 ulp of float. Every positive float was run
// through it against the element kernel's double power rounded to float:
// wherever that is not a normal number (an overflow, an underflow, a
// zero), the float form's is not either, so the results' classes send
// every such lane, and every NaN of an x below zero, to the element kernel
// without a test of the operands.
inline vf pow3o2_f_la(vf x) { return x * sqrt_f(x); }
inline vf pow3o2_f(vf x) { return through_double<pow3o2_d_float>(x); }

// x^(2/3) = m y (1 + r / 3) for m = |x| and y the estimate of m^(-1/3)
// (two third-order steps from the bits of m, within a few ulps), with
// r = 1 - m y^3 taken as 1 - (m y) y^2 in one fused operation, from the
// rounded product p = m y, so that the step corrects p's rounding too:
// the rounding of y^2 moves r by at most 2^-53, the result by a third of
// that, and with the last rounding it lies within about 0.7 ulp (0.501
// measured over 2^26 arguments by tools/vml_lower_accuracy_check.cpp).
// |x| within [2^-900, 2^900] (the estimate needs a normal m, and y^3 a
// normal result), the rest to the element kernel.
inline vd pow2o3_d_la(vd x) {
  const vd m = abs_d(x);
  const vd y = inverse_cube_root_estimate(m);
  const vd p = m * y;
  const vd r = fused_mul_add(-p, y * y, broadcast(1.0));
  return only(within(x, 0x1p-900, 0x1p900), fused_mul_add(p * r, broadcast(1.0 / 3.0), p));
}
inline vf pow2o3_f(vf x) { return through_double<pow2o3_d_float>(x); }
inline vf pow2o3_f_la(vf x) { return through_double<pow2o3_d_float>(x); }

RVN_LANES_BATCHED(pow3o2_d_la)
RVN_LANES_BATCHED(pow3o2_f_la)
RVN_LANES_BATCHED(pow2o3_d_la) RVN_LANES_BATCHED(pow2o3_f_la)
#endif
