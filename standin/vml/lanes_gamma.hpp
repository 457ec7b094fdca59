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
#pragma once

#include "lanes.hpp"
#include "lanes_erf.hpp"
#include "lanes_explog.hpp"
#include "lanes_pow.hpp"

namespace rvn::standin::vml::simd {

namespace gamma_forms {
constexpr double kTGammaLeastD = -160.0;
constexpr float kTGammaLeastF = -33.0f;
constexpr double kLGammaNegativeLeast = 0.5;
}  // namespace gamma_forms

// Lanes below least (their sign set once least is taken off) are rare:
// the test of the block comes first.
inline vd tgamma_d(vd x) {
  using gamma_forms::kTGammaLeastD;
  const vd r = RVN_LANES_SLEEF(tgamma, u10)(x);
  if (sign(x - kTGammaLeastD) == 0) [[likely]] return r;
  return (vu)(x < kTGammaLeastD) ? nan_d() : r;
}
inline vf tgamma_f(vf x) {
  using gamma_forms::kTGammaLeastF;
  const vf r = RVN_LANES_SLEEF_F(tgamma, u10)(x);
  if (sign(x - kTGammaLeastF) == 0) [[likely]] return r;
  return (vuf)(x < kTGammaLeastF) ? broadcast(__builtin_nanf("")) : r;
}
inline vd lgamma_d(vd x) {
  const vd r = RVN_LANES_SLEEF(lgamma, u10)(x);
  if (sign(x) == 0) [[likely]] return r;
  return (vu)(x < 0.0) & (vu)(abs_d(r) < gamma_forms::kLGammaNegativeLeast) ? nan_d() : r;
}
inline vf lgamma_f(vf x) {
  const vf r = RVN_LANES_SLEEF_F(lgamma, u10)(x);
  if (sign(x) == 0) [[likely]] return r;
  return (vuf)(x < 0.0f) & (vuf)(abs_f(r) < float(gamma_forms::kLGammaNegativeLeast)) ? broadcast(__builtin_nanf(""))
                                                                                        : r;
}
inline vd tgamma_d_la(vd x) { return tgamma_d(x); }
inline vf tgamma_f_la(vf x) { return tgamma_f(x); }
// The double logarithm of the gamma function at the lower accuracies
// (within 3.5 ulps of the exact value), at AVX2 with FMA (chosen at tier
// 7 alone), for x in [2,
// 2^1000]; the other lanes take the full accuracy's form above, and a
// vector with both kinds of lane both forms and a choice. One logarithm,
// log2_extended of lanes_pow.hpp in two parts times ln 2 in two parts,
// serves both pieces:
// - from 8 on, Stirling's form lgamma(x) = x (ln x - 1) - ln(x) / 2 +
//   ln(2 pi) / 2 + T(1/x^2) / x, x ln x kept with its error (fused) and
//   its difference with x with its own (x ln x >= 2 x), the rest summed
//   below them;
// - on [2, 8), lgamma(x) = lgamma(2 + f) + ln((x - 1) ... (x - m)), m =
//   floor(x) - 2, f = x - floor(x) (exact, as is each factor), and
//   lgamma(2 + f) = f P(f - 1/2), whose factor f keeps the relative
//   accuracy at the zero x = 2. Both parts are positive: nothing cancels.
// The coefficients come from tools/fit_gamma_la.py (stirling 5: T within
// 2^-51 of its value, a few 2^-58 of the result; shifted 15: P within
// 2^-53.6, the rounding of its constant).
namespace lgamma_la_forms {
constexpr double kStirlingFrom = 8.0, kFirst = 2.0, kLast = 0x1p1000;
constexpr double kStirling[] = {
    0x1.5555555555553p-4, -0x1.6c16c16bba46dp-9, 0x1.a019fd4d5cc93p-11,
    -0x1.380eccf79bf66p-11, 0x1.b6fe5d50bce70p-11, -0x1.b169823f72f43p-10,
};
constexpr double kShifted[] = {
    0x1.2383e809a67e8p-1, 0x1.1200f695b0dd9p-2, -0x1.6f0ca9a1c2c33p-5,
    0x1.646ae6e4195dbp-7, -0x1.95b11572b2903p-9, 0x1.f7e4615e90a36p-11,
    -0x1.4a5d13c37691fp-12, 0x1.c135f9e6095f3p-14, -0x1.3957581593550p-15,
    0x1.bd756245f98e7p-17, -0x1.414eb48c61cf6p-18, 0x1.d49c542acb859p-20,
    -0x1.5540142da8d47p-21, 0x1.f90a8c33d4951p-23, -0x1.ba1c0791ea026p-24,
    0x1.4e73b3d873772p-25,
};
constexpr double kHalfLog2Pi = 0x1.d67f1c864beb5p-1;
using C = explog_forms::Consts<double>;

inline vd form(vd x) {
  const vu stirling = (vu)(x >= kStirlingFrom);
  const bool all_stirling = all_of(stirling);
  // The logarithm's argument: x for Stirling's lanes, the product of the
  // shift for the others.
  vd arg = x;
  if (!all_stirling) {
    vd prod = broadcast(1.0);
#pragma GCC unroll 5
    for (int j = 1; j <= 5; ++j) prod = choose((vu)(x >= j + 2.0), prod * (x - double(j)), prod);
    arg = choose(stirling, x, prod);
  }
  const auto l2 = pow_forms::log2_extended(arg);
  const vd lh = l2.hi * C::kLn2;
  const vd ll = mul_add(l2.hi, broadcast(C::kLn2Low), mul_add(l2.lo, broadcast(C::kLn2), product_error(l2.hi, broadcast(C::kLn2), lh)));
  auto by_stirling = [&] {
    const vd inv = 1.0 / x;
    const vd ph = x * lh;
    const vd pl = product_error(x, lh, ph);
    vd es;
    const vd s = fast_two_sum(ph, -x, es);
    const vd rest = mul_add(inv, horner(inv * inv, kStirling), mul_add(lh + ll, broadcast(-0.5), broadcast(kHalfLog2Pi)));
    return s + (mul_add(x, ll, es + pl) + rest);
  };
  if (all_stirling) return by_stirling();
  const vd f = x - floor_d(x);
  const vd shifted = mul_add(f, horner(f - 0.5, kShifted), lh) + ll;
  return any_of(stirling) ? choose(stirling, by_stirling(), shifted) : shifted;
}
}  // namespace lgamma_la_forms

inline vd lgamma_d_short(vd x) {
  using namespace lgamma_la_forms;
  // The form where every lane is covered, the full accuracy's where none
  // is, both and a choice else (pieced of lanes_erf.hpp, on lanes of ones).
  const vu covered = (vu)(x >= kFirst) & (vu)(x <= kLast);
  if (all_of(covered)) return form(x);
  const vd full = lgamma_d(x);
  return any_of(covered) ? choose(covered, form(x), full) : full;
}
// Elsewhere the full accuracy's form.
inline vd lgamma_d_la(vd x) { return lgamma_d(x); }
inline vf lgamma_f_la(vf x) { return lgamma_f(x); }

// In the calls' turns where it is chosen: stored as computed and
// classified from memory a turn later, as SLEEF's other functions are
// (the classes in registers a block at a time cost them a few percent;
// the other forms' turns at AVX2 are forms.hpp's).
template <> inline constexpr bool batched<&lgamma_d_short> = true;

}  // namespace rvn::standin::vml::simd
