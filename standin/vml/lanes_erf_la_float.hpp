// Short vector forms of the single erfc and normal distribution for the
// lower accuracies (within 3.5 ulps of the exact value) at AVX2 with FMA,
// in float lanes, one form from 0 on, as the double ones are
// (lanes_erf_la.hpp): from the nearest of the points x0 = i/128 to 9.3,
// erfc(x0) less the slope at x0 times a short Taylor series in the
// offset, whose coefficients are Hermite polynomials of x0. No
// exponential, no choice between forms; the table's pairs by plain loads
// (the gathers cost more than the rest of the form at AVX2).
//
// At the end, the entries of the lower accuracies of erf, erfc and the
// normal distribution in both precisions: these forms and those of
// lanes_erf_la.hpp at AVX2 with FMA, the full forms of lanes_erf.hpp on
// the other tiers.
#pragma once

#include <immintrin.h>

#include "lanes.hpp"
#include "lanes_erf.hpp"
#include "lanes_erf_la.hpp"

namespace rvn::standin::vml::simd {

#if RVN_VML_TIER >= 7 && RVN_VML_TIER < 9
namespace erfc_la_floats {

constexpr float kEnd = 9.3f;  // erfc subnormal as a float from 9.19 on

// The tables of the point form: erfc(x0) and the slope at x0 = i/128 to
// 9.3, times 2^64 (tools/fit_erf_la.py table_float).
#include "lanes_erf_la_float_table.inc"
constexpr float kUnscale = 0x1p-64f;

// 2^64 erfc(a + al) for a in [0, 9.3] (with Shifted, al far below a's
// ulp), from the nearest point x0 = i/128: erfc(x0) less the slope at x0
// times d (1 + d (c2 + c3 d + c4 d^2)), d = a - x0 + al (a - x0 exact),
// c_k = (-1)^(k-1) H_(k-1)(x0) / k! from x0 (c2 = -x0). The series to
// d^4 leaves erfc within 2^-25.8 of its value at 9.3 (tools/fit_erf_la.py
// series_float 4), far less below; the table's roundings add an ulp at
// most, and the scale keeps erfc(x0) normal to the end.
template <bool Shifted = false> inline vf scaled_point_form(vf a, vf al = vf{}) {
  const vf kd = round_by<_MM_FROUND_TO_NEAREST_INT>(a * 128.0f);
  vf d = fused_mul_add(kd, broadcast(-1.0f / 128), a);
  if constexpr (Shifted) d = d + al;
  const vf x0 = kd * (1.0f / 128), u = x0 * x0;
  const vf c3 = fused_mul_add(u, broadcast(2.0f / 3), broadcast(-1.0f / 3));
  const vf c4 = x0 * fused_mul_add(u, broadcast(-1.0f / 3), broadcast(0.5f));
  const vf t = fused_mul_add(fused_mul_add(c4, d, c3), d, -x0);
  const vf p = fused_mul_add(t, d, broadcast(1.0f)) * -d;
  // The eight lanes' pairs by plain loads of 64 bits, two to a quarter
  // (the gathers cost far more at AVX2), then parted by two shuffles.
  alignas(32) int i[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(i), _mm256_cvttps_epi32(kd));
  auto two = [&](int k) {
    const __m128 low = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(kErfcPointF[i[k]])));
    return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(kErfcPointF[i[k + 1]]));
  };
  const __m256 even = _mm256_insertf128_ps(_mm256_castps128_ps256(two(0)), two(4), 1);
  const __m256 odd = _mm256_insertf128_ps(_mm256_castps128_ps256(two(2)), two(6), 1);
  const vf f0 = _mm256_shuffle_ps(even, odd, _MM_SHUFFLE(2, 0, 2, 0)), s0 = _mm256_shuffle_ps(even, odd, _MM_SHUFFLE(3, 1, 3, 1));
  return fused_mul_add(s0, p, f0);
}

}  // namespace erfc_la_floats

// erfc: the form at |x| held at 9.3 (2 less it below zero); lanes that are
// not normal finite numbers go to the element kernel.
inline vf erfc_f_short(vf x) {
  using namespace erf_floats;
  const vf e = erfc_la_floats::kUnscale * erfc_la_floats::scaled_point_form(least(magnitude(x), erfc_la_floats::kEnd));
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
  const vf tl = fused(xc, broadcast(-kRootHalfLo), product_error(xc, h, th));
  const vf e = (0.5f * erfc_la_floats::kUnscale) * erfc_la_floats::scaled_point_form<true>(magnitude(th), flip(tl, sign_of(th)));
  return blend(not_normal(x), blend(above(x, 0.0f), e, 1.0f - e), broadcast(__builtin_nanf("")));
}
#endif

// The entries of the lower accuracies: the short forms at AVX2 with FMA
// (these and lanes_erf_la.hpp's), the full forms elsewhere.
#if RVN_VML_TIER >= 7 && RVN_VML_TIER < 9
// The short double forms go whole into the kernels' turns (a call a
// register costs them more than their code).
[[gnu::always_inline]] inline vd erf_d_la(vd x) { return erf_d_short(x); }
[[gnu::always_inline]] inline vd erfc_d_la(vd x) { return erfc_d_short(x); }
[[gnu::always_inline]] inline vd cdfnorm_d_la(vd x) { return cdfnorm_d_short(x); }
inline vf erf_f_la(vf x) { return erf_f_short(x); }
inline vf erfc_f_la(vf x) { return erfc_f_short(x); }
inline vf cdfnorm_f_la(vf x) { return cdfnorm_f_short(x); }
#else
inline vd erf_d_la(vd x) { return erf_d(x); }
inline vd erfc_d_la(vd x) { return erfc_d(x); }
inline vd cdfnorm_d_la(vd x) { return cdfnorm_d(x); }
inline vf erf_f_la(vf x) { return erf_f(x); }
inline vf erfc_f_la(vf x) { return erfc_f(x); }
inline vf cdfnorm_f_la(vf x) { return cdfnorm_f(x); }
#endif

#if RVN_VML_TIER >= 7 && RVN_VML_TIER < 9
// Stored as computed and classified from memory a turn later, as the
// other own forms of the lower accuracy are (the single normal
// distribution's as erf's and erfc's own forms are, lanes_circ.hpp).
template <> inline constexpr bool batched<&erf_d_la> = true;
template <> inline constexpr bool batched<&erfc_d_la> = true;
template <> inline constexpr bool batched<&cdfnorm_d_la> = true;
template <> inline constexpr bool batched<&cdfnorm_f_la> = true;
#endif
#if RVN_VML_TIER >= 7
// The single erf and erfc from tier 7, as the other own forms of the
// lower accuracy (lanes_circ.hpp).
template <> inline constexpr bool batched<&erf_f_la> = true;
template <> inline constexpr bool batched<&erfc_f_la> = true;
#endif

}  // namespace rvn::standin::vml::simd
