// Short vector forms of the single erfc and normal distribution for the
// lower accuracies (within 3.5 ulps of the exact value) at AVX2 with FMA,
// in float lanes, one form from 0 on: erfc(a) = e^(-a^2) erfcx(a), erfcx a
// polynomial of degree 8 about the middle of one of seven intervals of
// [0, 9.3] (those of a + 1 by its exponent and first fraction bit, one
// permute a coefficient), e^(-a^2) from the lower accuracies' own
// exponential (lanes_explog.hpp) with a^2 in two parts. Against the full
// form: no central piece and no choice between forms, one permute a
// coefficient instead of three and two blends, and no table of sixteenths.
//
// Included from lanes_real.hpp after lanes_explog.hpp, whose helpers it
// uses.
#pragma once

#include <immintrin.h>

namespace rvn::standin::vml::simd {

#if RVN_VML_TIER >= 7 && RVN_VML_TIER < 9
namespace erfc_la_floats {

// Rows: m, c0 + c0l erfcx(m) in two floats, then the coefficients from t^1
// up (tools/fit_erf_la.py single_erfc 8: erfcx within 2^-27.5 over each
// interval); the eighth column unused.
constexpr int kDegree = 8;
alignas(32) constexpr float kErfcx[kDegree + 3][8] = {
    {0x1.000000p-2f, 0x1.800000p-1f, 0x1.800000p+0f, 0x1.400000p+1f, 0x1.000000p+2f, 0x1.800000p+2f, 0x1.04ccccp+3f, 0x0.0p+0f},  // m
    {0x1.8a6adcp-1f, 0x1.038d54p-1f, 0x1.494db0p-2f, 0x1.afbb40p-3f, 0x1.18932cp-3f, 0x1.7c0348p-4f, 0x1.1975eap-4f, 0x0.0p+0f},  // c0
    {0x1.b45d52p-26f, 0x1.d47b06p-26f, -0x1.754a5ep-32f, -0x1.891978p-28f, -0x1.ee3d58p-32f, 0x1.2275c8p-30f, -0x1.88b052p-29f, 0x0.0p+0f},  // c0l
    {-0x1.7c857cp-1f, -0x1.78cdd6p-2f, -0x1.4f1986p-3f, -0x1.3086d8p-4f, -0x1.094920p-5f, -0x1.ed7f66p-7f, -0x1.1044f2p-7f, 0x0.0p+0f},  // c1
    {0x1.2b4980p-1f, 0x1.d90096p-3f, 0x1.37ea26p-4f, 0x1.98958cp-6f, 0x1.e94134p-8f, 0x1.3c7764p-9f, 0x1.0584ecp-10f, 0x0.0p+0f},  // c2
    {-0x1.97994ap-2f, -0x1.09e702p-3f, -0x1.0dc69cp-5f, -0x1.063220p-7f, -0x1.b8babcp-10f, -0x1.9107a4p-12f, -0x1.f2e998p-14f, 0x0.0p+0f},  // c3
    {0x1.f0a9d2p-3f, 0x1.119144p-4f, 0x1.b65adap-7f, 0x1.435b1ap-9f, 0x1.84583ap-12f, 0x1.f64e38p-15f, 0x1.d8aa5cp-17f, 0x0.0p+0f},  // c4
    {-0x1.146808p-3f, -0x1.057b8ep-5f, -0x1.50a684p-8f, -0x1.807282p-11f, -0x1.4e1bf2p-14f, -0x1.36b12ep-17f, -0x1.bcbc08p-20f, 0x0.0p+0f},  // c5
    {0x1.1d95aep-4f, 0x1.d5a182p-7f, 0x1.edc326p-10f, 0x1.bac9a2p-13f, 0x1.1b20a6p-16f, 0x1.7c9746p-20f, 0x1.a06ebap-23f, 0x0.0p+0f},  // c6
    {-0x1.18108ap-5f, -0x1.85ed22p-8f, -0x1.7264f6p-11f, -0x1.ffb0c8p-15f, -0x1.02304ep-18f, -0x1.e8504cp-23f, -0x1.8e71fep-26f, 0x0.0p+0f},  // c7
    {0x1.da5934p-7f, 0x1.151c7cp-9f, 0x1.f06770p-13f, 0x1.0e4088p-16f, 0x1.9ea386p-21f, 0x1.2545f4p-25f, 0x1.60e7f6p-29f, 0x0.0p+0f},  // c8
};
constexpr float kEnd = 9.3f;  // erfc subnormal as a float from 9.19 on

// erfc(a + al) for a in [0, 9.3] (with Shifted, al far below a's ulp):
// erfcx(a + al) E, E = e^-(hi + lo + 2 a al), a^2 = hi + lo exactly (al^2
// left out), erfcx at t = a - m + al. erfcx = c0 + u, u = c0l + t S(t), and E = 2^k (1 + q), q = e^(r - lo') -
// 1 from the exponential's reduction r and its polynomial less the
// constant: c0 + (u + (c0 + u) q) rounds at full weight only in the last
// addition.
template <bool Shifted = false> inline vf magnitude_form(vf a, vf al = vf{}) {
  const __m256i idx = _mm256_sub_epi32(_mm256_srli_epi32(_mm256_castps_si256(a + 1.0f), 22), _mm256_set1_epi32(254));
  auto pick = [&](int row) { return _mm256_permutevar8x32_ps(_mm256_load_ps(kErfcx[row]), idx); };
  vf t = a - pick(0);
  if constexpr (Shifted) t = t + al;
  vf s = pick(kDegree + 2);
#pragma GCC unroll 8
  for (int k = kDegree + 1; k >= 3; --k) s = fused_mul_add(s, t, pick(k));
  const vf c0 = pick(1), u = fused_mul_add(s, t, pick(2));
  using C = explog_forms::Consts<float>;
  const vf hi = a * a;
  vf lo = fused_mul_sub(a, a, hi);
  if constexpr (Shifted) lo = fused_mul_add(a + a, al, lo);
  const auto e = explog_forms::scaled<false>(-hi, C::kLog2e, C::kLn2Hi, C::kLn2Lo, C::kExp);
  constexpr float rest[] = {C::kExp[1], C::kExp[2], C::kExp[3], C::kExp[4], C::kExp[5], C::kExp[6]};
  const vf em1 = e.r * horner(e.r, rest);                                  // e^r - 1
  const vf q = fused_mul_add(-lo, em1, em1 - lo);                          // e^r e^-lo - 1, lo^2 / 2 left out
  return (c0 + fused_mul_add(c0 + u, q, u)) * explog_forms::power_of_two<vf>(e.k);
}

}  // namespace erfc_la_floats

// erfc: the form at |x| held at 9.3 (2 less it below zero); lanes that are
// not normal finite numbers go to the element kernel.
inline vf erfc_f_short(vf x) {
  using namespace erf_floats;
  const vf e = erfc_la_floats::magnitude_form(least(erf_floats::magnitude(x), erfc_la_floats::kEnd));
  return blend(not_normal(x), blend(below(x, 0.0f), e, 2.0f - e), broadcast(__builtin_nanf("")));
}
// Phi(x) = erfc(t) / 2 for t = -x / sqrt 2 = th + tl, x held within [-13.1,
// 6] (Phi subnormal below, 1 once rounded from 5.5 on): the form at |th|
// with tl (th's sign taken off) as its offset, which would otherwise cost
// up to 2 t^2 2^-24 of the result.
inline vf cdfnorm_f_short(vf x) {
  using namespace erf_floats;
  const vf xc = most(least(x, 6.0f), -13.1f);
  const vf h = broadcast(-kRootHalf);
  const vf th = xc * h;
  const vf tl = fused(xc, broadcast(-kRootHalfLo), erf_floats::product_error(xc, h, th));
  const vf e = 0.5f * erfc_la_floats::magnitude_form<true>(erf_floats::magnitude(th), flip(tl, sign_of(th)));
  return blend(not_normal(x), blend(above(x, 0.0f), e, 1.0f - e), broadcast(__builtin_nanf("")));
}

// Stored as computed and classified from memory a turn later, as erf's
// and erfc's own forms are (lanes_circ.hpp).
template <> inline constexpr bool batched<&cdfnorm_f_la> = true;
#endif

}  // namespace rvn::standin::vml::simd
