// The reciprocal, the square root and its reciprocal in float lanes at the
// lower accuracies at AVX2 (tier 7 alone), from the processor's estimates
// and a corrective step, as the quiet kernel's range screen runs them:
// every operand is a positive (for the reciprocal, any signed) normal
// number within the form's range, and a step of blocks with one beyond it
// goes to the correctly rounded form, whose special values and statuses
// are the element kernel's. The double forms stay those of the full
// accuracy. Included by lanes_real.hpp within its namespace.
//
// The bounds hold for any estimate within the documented 1.5 * 2^-12 of
// the exact value, not for this machine's alone: with E the relative
// error of a form, a result in [2^k, 2^(k+1)) is off by E m 2^23 ulps
// (m = the result / 2^k, below 2), and the steps below keep every E under
// 2^-22 (within 4 ulps) once the steps' own roundings are added.
#pragma once

#if RVN_VML_TIER == 7
// The double forms of the lower accuracies are the full accuracy's.
inline constexpr auto& inv_d_la = inv_d;
inline constexpr auto& sqrt_d_la = sqrt_d;

// 1/x for a normal x of magnitude below 2^125 (where no estimate is
// tiny, and flushed to zero): the estimate y0 and one Newton step
// y0 + y0 e on e = 1 - x y0, both fused. The step leaves e^2 <= 2^-22.8
// (2.25 ulps at most) and rounds once (half an ulp), e being rounded
// within 2^-24 of itself: within 2.76 ulps.
inline vf inv_f_la(vf x) {
  const vf y0 = _mm256_rcp_ps(x);
  return fused_mul_add(y0, fused_mul_add(-x, y0, broadcast(1.0f)), y0);
}

// 1/sqrt(x) for a positive normal x: the estimate y0 and a step of second
// order, y0 (1 + r / 2 + 3 r^2 / 8) on r = 1 - (x y0) y0 (|r| < 2^-10.4),
// whose remainder (5/16 r^3, below 2^-32) is negligible: what remains is
// the rounding of x y0, which moves r by 2^-24 and the result by 2^-25,
// and the last rounding, 2^-24 (the rest rounds terms 2^-10 of the
// result): within 1.5 * 2^-24 of 1/sqrt(x), 1.5 ulps. Every normal x has
// x y0 within range, and y0 r is zero or normal (r is zero or above 2^-48,
// y0 above 2^-64).
inline vf inverse_root_f(vf x) {
  const vf y0 = _mm256_rsqrt_ps(x);
  const vf r = fused_mul_add(-(x * y0), y0, broadcast(1.0f));
  return fused_mul_add(y0 * r, fused_mul_add(r, broadcast(0.375f), broadcast(0.5f)), y0);
}
inline vf invsqrt_f_la(vf x) { return inverse_root_f(x); }

// sqrt(x) for x within [2^-78, 2^128): s0 = x y0 (y0 the estimate of
// 1/sqrt(x)) and one Newton step s0 + (y0 / 2) (x - s0^2) with the
// residual fused. With y0 sqrt(x) = 1 + e and s0 = x y0 (1 + d), the step
// leaves sqrt(x) (1 - (e + d)^2 / 2 - e (e + d)) to third order: below
// 1.5 e^2 + 2 |e d| <= 3.376 * 2^-24, up to 3.376 ulps, which the last
// rounding takes to 3.88 (the residual's and the product's roundings move
// it by 2^-35). Above 2^-78 the residual, at least 2^-47 x where it is
// not zero, is normal.
inline vf sqrt_f_la(vf x) {
  const vf y0 = _mm256_rsqrt_ps(x);
  const vf s0 = x * y0;
  return fused_mul_add(0.5f * y0, fused_mul_add(-s0, s0, x), s0);
}

// x^(3/2) for x within [2^-83, 2^85) (results within [2^-124.5, 2^127.5)):
// p0 = x (x y0) corrected by the series of the reciprocal root's step,
// p0 (1 + r / 2 + 3 r^2 / 8) on r = 1 - s0 y0 for s0 = x y0 (1 + d)
// rounded, which is p0 / sqrt(s0 y0) = x sqrt(s0 / y0) = x sqrt(x) (1 + d/2)
// but for the series' remainder (below 2^-32): its 2^-25 with the
// roundings of p0 and of the result, 2^-24 each, within 2.5 * 2^-24 (2.5
// ulps). The term r (1/2 + 3 r / 8), r being zero or above 2^-48, is zero
// or normal, and so is the last fused operation's result.
inline vf pow3o2_f_la(vf x) {
  const vf y0 = _mm256_rsqrt_ps(x);
  const vf s0 = x * y0;
  const vf p0 = x * s0;
  const vf r = fused_mul_add(-s0, y0, broadcast(1.0f));
  return fused_mul_add(p0, r * fused_mul_add(r, broadcast(0.375f), broadcast(0.5f)), p0);
}
#endif
