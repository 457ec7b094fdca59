// The remainders of division (fmod, remainder) in the library's own lanes
// (fmod_d_own and the others, which forms.hpp takes from tier 7),
// SLEEF's exact function below it and for a register they do
// not cover.
//
// q = a / b rounded, t its integral part. Where |q| < 2^51 (double) or
// 2^22 (float), t is the true quotient's integral part or one beyond it
// (the rounding moves q by less than a half, in any rounding direction,
// and never below an integer the true quotient reaches). a - t b is then
// a multiple of b's ulp below 2|b| in magnitude with at most a float's
// (double's) bits, so one fused multiply-add gives it exactly; where t
// was one beyond, it has the sign opposite to a, and adding b with a's
// sign (exact: the sum is the remainder) mends it. A register with a lane
// beyond (an infinite or NaN quotient too) takes SLEEF's function whole.
// A zero operand, a subnormal one and an infinite divisor give a zero,
// subnormal or NaN result here, which the kernel computes again with the
// element kernel, as it does SLEEF's (results_tell).
#pragma once

#include "lanes.hpp"
#include "lanes_magnitude.hpp"

namespace rvn::standin::vml::simd {

inline vd magnitude_with_sign_of(vd m, vd s) { return copysign_d(m, s); }
inline vf magnitude_with_sign_of(vf m, vf s) { return copysign_f(m, s); }
// Limit: 2^51 or 2^22; Whole: SLEEF's function of the register.
template <class V, class E, auto Whole> inline V fmod_lanes(V a, V b, E limit) {
  const V q = a / b;
  if (!all_of(abs_of(q) < limit)) [[unlikely]]
    return Whole(a, b);
  const V r = fused_mul_add(-round_by<Rounding::toward_zero>(q), b, a);
  const auto beyond = a > E(0) ? r < E(0) : r > E(0);
  return beyond ? r + magnitude_with_sign_of(b, a) : r;
}
// The remainder of the division to the nearest (halfway cases to the even
// quotient): t the rounded quotient's nearest integer, the true one's or
// one off (the true quotient within one of t), so that a - t b is exact
// as above, at most |b| in magnitude; where it is beyond |b|/2, one more
// b toward zero (exact again) gives the remainder. A true quotient halfway
// is the rounded one itself (below 2^51 it has the bits), so t is the
// even one there already. |b|/2 is exact but for a subnormal half, whose
// remainder is subnormal and computed again.
template <class V, class E, auto Whole> inline V remainder_lanes(V a, V b, E limit) {
  const V q = a / b;
  if (!all_of(abs_of(q) < limit)) [[unlikely]]
    return Whole(a, b);
  const V r = fused_mul_add(-round_by<Rounding::nearest>(q), b, a);
  const auto beyond = abs_of(r) > abs_of(b) * E(0.5);
  return beyond ? r - magnitude_with_sign_of(b, r) : r;
}
inline vd fmod_d_own(vd a, vd b) {
  return fmod_lanes<vd, double, RVN_LANES_SLEEF(fmod, )>(a, b, 0x1p51);
}
inline vf fmod_f_own(vf a, vf b) {
  return fmod_lanes<vf, float, RVN_LANES_SLEEF_F(fmod, )>(a, b, 0x1p22f);
}
inline vd remainder_d_own(vd a, vd b) {
  return remainder_lanes<vd, double, RVN_LANES_SLEEF(remainder, )>(a, b, 0x1p51);
}
inline vf remainder_f_own(vf a, vf b) {
  return remainder_lanes<vf, float, RVN_LANES_SLEEF_F(remainder, )>(a, b, 0x1p22f);
}
// SLEEF's functions under the library's names.
inline vd fmod_d(vd a, vd b) { return RVN_LANES_SLEEF(fmod, )(a, b); }
inline vf fmod_f(vf a, vf b) { return RVN_LANES_SLEEF_F(fmod, )(a, b); }
inline vd remainder_d(vd a, vd b) { return RVN_LANES_SLEEF(remainder, )(a, b); }
inline vf remainder_f(vf a, vf b) { return RVN_LANES_SLEEF_F(remainder, )(a, b); }

// The library's own run in the calls' turns and classified by the results
// alone, as SLEEF's call is.
template <> inline constexpr bool batched<&fmod_d_own> = true;
template <> inline constexpr bool batched<&fmod_f_own> = true;
template <> inline constexpr bool results_tell<&fmod_d_own> = true;
template <> inline constexpr bool results_tell<&fmod_f_own> = true;
template <> inline constexpr bool batched<&remainder_d_own> = true;
template <> inline constexpr bool batched<&remainder_f_own> = true;
template <> inline constexpr bool results_tell<&remainder_d_own> = true;
template <> inline constexpr bool results_tell<&remainder_f_own> = true;

}  // namespace rvn::standin::vml::simd
