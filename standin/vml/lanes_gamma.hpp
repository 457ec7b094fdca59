// The gamma function and the logarithm of its magnitude on SLEEF's 1-ulp
// vector functions, with the lanes where those lose their accuracy sent to
// the element kernel (a NaN there):
// - the gamma function below -33 in single and -160 in double precision,
//   where its results come within a few binades of the least normal number
//   and SLEEF's are up to 2 10^4 ulps (single) and 10^12 ulps (double) off;
// - the logarithm below zero where its magnitude is under 1/2, beside the
//   zeros of lgamma between the poles, where the reflection's cancellation
//   costs SLEEF's up to 170 ulps (elsewhere below zero within 0.56).
// Every mode takes the 1-ulp forms.
//
// Included from lanes_real.hpp, whose helpers it uses.
#pragma once

namespace rvn::standin::vml::simd {

namespace gamma_forms {
constexpr double kTGammaLeastD = -160.0;
constexpr float kTGammaLeastF = -33.0f;
constexpr double kLGammaNegativeLeast = 0.5;
}  // namespace gamma_forms

// Lanes below least (their sign set once least is taken off) are rare:
// the test of the block comes first.
#define RVN_LANES_SLEEF_F(name) RVN_SL_ENTRY(name, f, RVN_SIMD_WF, u10, RVN_SIMD_ISA)
inline vd tgamma_d(vd x) {
  using gamma_forms::kTGammaLeastD;
  const vd r = RVN_LANES_SLEEF(tgamma, u10)(x);
  if (sign(x - kTGammaLeastD) == 0) [[likely]] return r;
  return (vu)(x < kTGammaLeastD) ? nan_d() : r;
}
inline vf tgamma_f(vf x) {
  using gamma_forms::kTGammaLeastF;
  const vf r = RVN_LANES_SLEEF_F(tgamma)(x);
  if (sign(x - kTGammaLeastF) == 0) [[likely]] return r;
  return (vuf)(x < kTGammaLeastF) ? broadcast(__builtin_nanf("")) : r;
}
inline vd lgamma_d(vd x) {
  const vd r = RVN_LANES_SLEEF(lgamma, u10)(x);
  if (sign(x) == 0) [[likely]] return r;
  return (vu)(x < 0.0) & (vu)(abs_d(r) < gamma_forms::kLGammaNegativeLeast) ? nan_d() : r;
}
inline vf lgamma_f(vf x) {
  const vf r = RVN_LANES_SLEEF_F(lgamma)(x);
  if (sign(x) == 0) [[likely]] return r;
  return (vuf)(x < 0.0f) & (vuf)(abs_f(r) < float(gamma_forms::kLGammaNegativeLeast)) ? broadcast(__builtin_nanf(""))
                                                                                        : r;
}
#undef RVN_LANES_SLEEF_F
inline vd tgamma_d_la(vd x) { return tgamma_d(x); }
inline vf tgamma_f_la(vf x) { return tgamma_f(x); }
inline vd lgamma_d_la(vd x) { return lgamma_d(x); }
inline vf lgamma_f_la(vf x) { return lgamma_f(x); }

#if RVN_VML_TIER >= 7 && RVN_VML_TIER < 9
// At AVX2 in the calls' turns: stored as computed and classified from
// memory a turn later, as SLEEF's other functions are (the classes in
// registers a block at a time cost them a few percent).
#define RVN_GAMMA_BATCHED(f) \
  template <> inline constexpr bool batched<&f> = true; \
  template <> inline constexpr bool batched<&f##_la> = true;
RVN_GAMMA_BATCHED(tgamma_d) RVN_GAMMA_BATCHED(tgamma_f) RVN_GAMMA_BATCHED(lgamma_d) RVN_GAMMA_BATCHED(lgamma_f)
#undef RVN_GAMMA_BATCHED
#endif

}  // namespace rvn::standin::vml::simd
