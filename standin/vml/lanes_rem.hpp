// The remainder of truncated division (fmod) in the library's own lanes
// below AVX-512 from tier 7, SLEEF's exact function elsewhere and for a
// register it does not cover.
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

namespace rvn::standin::vml::simd {

#if RVN_VML_TIER >= 7 && RVN_VML_TIER < 9
inline vd fmod_d(vd a, vd b) {
  const vd q = a / b;
  const vu near = (vu)(abs_d(q) < 0x1p51);
  if (_mm256_movemask_pd((__m256d)near) != 0xf) [[unlikely]]
    return RVN_SL_ENTRY(fmod, d, RVN_SIMD_WD, , RVN_SIMD_ISA)(a, b);
  const vd t = _mm256_round_pd(q, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const vd r = fused_mul_add(-t, b, a);
  const vu beyond = (vu)(a > 0.0 ? r < 0.0 : r > 0.0);
  return beyond ? r + with_sign_of(abs_d(b), a) : r;
}
inline vf fmod_f(vf a, vf b) {
  using vif = int __attribute__((vector_size(sizeof(vf))));
  const vf q = a / b;
  const vif near = (vif)(abs_f(q) < 0x1p22f);
  if (_mm256_movemask_ps((__m256)near) != 0xff) [[unlikely]]
    return RVN_SL_ENTRY(fmod, f, RVN_SIMD_WF, , RVN_SIMD_ISA)(a, b);
  const vf t = _mm256_round_ps(q, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const vf r = fused_mul_add(-t, b, a);
  const vif beyond = (vif)(a > 0.0f ? r < 0.0f : r > 0.0f);
  const vf step = (vf)((vuf)(abs_f(b)) | ((vuf)(a) & 0x80000000u));
  return beyond ? r + step : r;
}
#else
inline vd fmod_d(vd a, vd b) { return RVN_SL_ENTRY(fmod, d, RVN_SIMD_WD, , RVN_SIMD_ISA)(a, b); }
inline vf fmod_f(vf a, vf b) { return RVN_SL_ENTRY(fmod, f, RVN_SIMD_WF, , RVN_SIMD_ISA)(a, b); }
#endif

#if RVN_VML_TIER >= 7
// Run in the calls' turns and classified by the results alone, as SLEEF's
// call was.
template <> inline constexpr bool batched<&fmod_d> = true;
template <> inline constexpr bool batched<&fmod_f> = true;
template <> inline constexpr bool results_tell<&fmod_d> = true;
template <> inline constexpr bool results_tell<&fmod_f> = true;
#endif

}  // namespace rvn::standin::vml::simd
