// The entries that the table of forms names for the lower accuracies and the
// single precision of the forms of lanes_real.hpp and lanes_magnitude.hpp,
// and the float forms of the rounding functions. The low-accuracy entry is
// the form of full accuracy where there is no cheaper one within its
// bound; single precision runs the cheapest double form on the two halves
// of a register (through_double of lanes.hpp), whose error the rounding to
// float hides.
#pragma once

#include "lanes.hpp"
#include "lanes_magnitude.hpp"
#include "lanes_real.hpp"

namespace rvn::standin::vml::simd {

// Rounding to an integer is exact in float lanes.
inline vd rint_d_la(vd x) { return rint_d(x); }
inline vf rint_f(vf x) { return round_by<Rounding::current>(x); }
inline vf rint_f_la(vf x) { return rint_f(x); }
inline vd nearbyint_d_la(vd x) { return nearbyint_d(x); }
inline vf nearbyint_f(vf x) { return rint_f(x); }
inline vf nearbyint_f_la(vf x) { return rint_f(x); }
inline vd logb_d_la(vd x) { return logb_d(x); }
inline vf logb_f(vf x) { return through_double<logb_d>(x); }
inline vf logb_f_la(vf x) { return through_double<logb_d>(x); }
// The single-precision powers and roots through the double forms (at
// tier 7 the lower accuracies' in float lanes, lanes_frac.hpp); below
// tier 7 from SLEEF's roots, at AVX-512 x^(3/2) by the estimate of the
// reciprocal root.
inline vf pow2o3_f(vf x) { return through_double<pow2o3_d_float>(x); }
inline vf pow2o3_f_sleef_seed(vf x) { return through_double<pow2o3_d_sleef_seed>(x); }
inline vf pow3o2_f(vf x) { return through_double<pow3o2_d_la>(x); }
inline vf pow3o2_f_estimate(vf x) { return through_double<pow3o2_d_float>(x); }
inline vf invcbrt_f(vf x) { return through_double<invcbrt_d_float>(x); }
inline vf invcbrt_f_by_sleef(vf x) { return through_double<invcbrt_d_la_by_sleef>(x); }
// The operands themselves: exact in float lanes.
inline vd maxmag_d_la(vd a, vd b) { return maxmag_d(a, b); }
inline vf maxmag_f(vf a, vf b) { return maxmag_lanes(a, b); }
inline vf maxmag_f_la(vf a, vf b) { return maxmag_lanes(a, b); }
inline vd minmag_d_la(vd a, vd b) { return minmag_d(a, b); }
inline vf minmag_f(vf a, vf b) { return minmag_lanes(a, b); }
inline vf minmag_f_la(vf a, vf b) { return minmag_lanes(a, b); }
// The reciprocal of the root in float as in double (invsqrt_d): the
// errors of the rounded root s and of y0 = 1 / s, r = 1 - s y0 and e = s^2
// - x, exactly (fused, or below tier 7 in double), and y0 (1 + r + e y0^2
// / 2) rounded once; from 2^-80 on, where e and its products stay normal
// (a NaN below, for the element kernel). The lower accuracies round twice
// (within 1.5 ulps).
inline vf invsqrt_f(vf x) {
  const vf s = sqrt_f(x);
  const vf y0 = 1.0f / s;
  const vf r = residual(s, y0, broadcast(1.0f)), e = product_error(s, s, x);
  const vf t = mul_add(0.5f * (e * y0), y0, r);
  return x >= 0x1p-80f ? mul_add(y0, t, y0) : broadcast(__builtin_nanf(""));
}
inline vf invsqrt_f_la(vf x) { return 1.0f / sqrt_f(x); }
// The fraction is exact in float.
inline vd frac_d_la(vd x) { return frac_d(x); }
inline vf fraction_f(vf x, vf t) { return (vf)((vuf)(abs_f(x - t)) | ((vuf)(x) & 0x80000000u)); }
inline vf frac_f(vf x) { return fraction_f(x, trunc_f(x)); }
inline vf frac_f_la(vf x) { return frac_f(x); }
// The fraction where a difference of equal numbers is +0 (MXCSR's
// direction toward zero, as the watched kernel sets it for the loop, where
// it takes these forms):
// x - t with x's sign bit put on, which only a zero lacks.
inline vd frac_d_toward_zero(vd x) { return with_sign_of(x - trunc_d(x), x); }
inline vf frac_f_toward_zero(vf x) { return (vf)((vuf)(x - trunc_f(x)) | ((vuf)(x) & 0x80000000u)); }
// To the nearest integer, halfway cases away from zero, as round_d; and
// with the sum rounded toward zero by MXCSR's direction, as
// round_d_toward_zero.
inline vf round_f(vf x) { return round_half_away(x); }
inline vf round_f_toward_zero(vf x) { return trunc_f(x + (vf)((vuf)(broadcast(0.5f)) | ((vuf)(x) & 0x80000000u))); }

}  // namespace rvn::standin::vml::simd
