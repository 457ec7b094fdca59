// Short vector forms of erf, erfc and the normal distribution for the
// lower accuracies (within 3.5 ulps of the exact value) at AVX2 with FMA;
// in double lanes: from 0 on, one form, from the nearest of a table's
// points x0 = i/128 (erf to 6, erfc to 8.5), f(x0) plus the slope at x0
// times a short Taylor series in the offset, whose coefficients are
// Hermite polynomials of x0. No exponential, no choice between forms and
// no gathers (four plain loads of a point's pair: the gathers cost more at
// AVX2). The tables come from tools/fit_erf_la.py (60-digit values rounded
// once). erfc at or beyond 8.5 takes the full accuracy's form, lane by
// lane, and so does the normal distribution below -8.5 sqrt 2. The single
// erf from 3/4 on is a polynomial on one of eight intervals whose
// coefficients a permute picks (the single erfc and normal distribution
// are in lanes_erf_la_float.hpp).
//
// Included from lanes_erf.hpp, whose helpers it uses.
#pragma once

#include <immintrin.h>

namespace rvn::standin::vml::simd {

#if RVN_VML_TIER >= 7 && RVN_VML_TIER < 9
namespace erf_la_forms {

constexpr double kEnd = 8.5;

// erf(x0), erfc(x0) and the slope 2/sqrt(pi) e^(-x0^2) at x0 = i/128,
// erf's from 0 to 6, erfc's from 0 to 8.5.
#include "lanes_erf_la_table.inc"

// f(a + e) = f(x0) + s e'(x0) sum c_k d^k for f = erf (s = 1) or erfc (s
// = -1), a in [0, the table's last point]: x0 the nearest point of the
// table to a, d = a - x0 + e (a - x0 exact, |d| <= 1/256 and a little),
// the sum erf's Taylor series at x0 to d^Degree, e' the slope at x0 and
// c_k = (-1)^(k-1) H_(k-1)(x0) / k!, H the Hermite polynomials, computed
// from x0 here. Degree 6 leaves erf within 2^-61, degree 8 erfc within
// 2^-53.9 of its value at 8.5 (far less below). Near zero, where erf(x0)
// and the series' part may differ in sign, their sum loses at most a bit
// of erf(x0)'s rounding. e (Shifted) is a correction of the argument far
// below its ulp.
template <int Degree, bool Shifted = false, int N>
inline vd near_point(vd a, const double (&table)[N][2], double s, vd e = vd{}) {
  const vd kd = round_by<_MM_FROUND_TO_NEAREST_INT>(a * 128.0);
  vd d = mul_add(kd, broadcast(-1.0 / 128), a);
  if constexpr (Shifted) d = d + e;
  const vd x0 = kd * (1.0 / 128), u = x0 * x0;
  const vd c3 = mul_add(u, broadcast(2.0 / 3), -1.0 / 3);
  const vd c4 = x0 * mul_add(u, broadcast(-1.0 / 3), 0.5);
  const vd c5 = mul_add(u, mul_add(u, broadcast(4.0 / 30), -12.0 / 30), 3.0 / 30);
  const vd c6 = x0 * mul_add(u, mul_add(u, broadcast(-4.0 / 90), 20.0 / 90), -15.0 / 90);
  // 1 + d (c2 + c3 d + ...), the inner sum by pairs of terms (Estrin's
  // scheme: the chain costs the form more than its operations), so that
  // only its last step rounds near 1.
  const vd d2 = d * d;
  vd high = c6;
  if constexpr (Degree == 8) {
    const vd c7 = mul_add(u, mul_add(u, mul_add(u, broadcast(8.0 / 630), -60.0 / 630), 90.0 / 630), -15.0 / 630);
    const vd c8 = x0 * mul_add(u, mul_add(u, mul_add(u, broadcast(-8.0 / 2520), 84.0 / 2520), -210.0 / 2520), 105.0 / 2520);
    high = mul_add(d2, c8, mul_add(c7, d, c6));
  }
  const vd t = mul_add(d2 * d2, high, mul_add(d2, mul_add(c5, d, c4), mul_add(c3, d, -x0)));
  const vd p = mul_add(t, d, broadcast(1.0)) * (d * s);
  // The four lanes' pairs by plain loads (gathers cost more at AVX2). The
  // callers hold a within the table (a NaN at its last point), so that
  // every index is one of its rows.
  const __m128i i = _mm256_cvttpd_epi32(kd);
  const __m128d p0 = _mm_load_pd(table[_mm_cvtsi128_si32(i)]), p1 = _mm_load_pd(table[_mm_extract_epi32(i, 1)]);
  const __m128d p2 = _mm_load_pd(table[_mm_extract_epi32(i, 2)]), p3 = _mm_load_pd(table[_mm_extract_epi32(i, 3)]);
  const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(p0), p2, 1);
  const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(p1), p3, 1);
  return mul_add(vd(_mm256_unpackhi_pd(even, odd)), p, vd(_mm256_unpacklo_pd(even, odd)));
}
// |x| held at most at b, a NaN taken to b.
inline vd held(vd x, double b) { return erf_forms::min_d(abs_d(x), b); }

}  // namespace erf_la_forms

// erf: the point form with |x| held at 6 (+-1 once rounded from 5.93 on);
// the lanes below 2^-1000 go to the element kernel, as the full form's.
inline vd erf_d_short(vd x) {
  using namespace erf_la_forms;
  return only(within(x, kErfLeast, 0x1.fffffffffffffp1023), with_sign_of(near_point<6>(held(x, 6.0), kErfAt, 1.0), x));
}
// erfc: the point form (2 less it below zero, |x| held at 8.5 there);
// lanes at or beyond 8.5 (an infinity or NaN among them) take the full
// accuracy's form.
inline vd erfc_d_short(vd x) {
  using namespace erf_la_forms;
  using erf_forms::below;
  return erf_forms::pieced(
      below(x, kEnd),
      [&] { return only(erf_forms::up_to(x, 26.6), erf_forms::erfc_by_sign(x, near_point<8>(held(x, kEnd), kErfcAt, -1.0))); },
      [&] { return erfc_d(x); });
}
// Phi(x) = erfc(t) / 2 for t = -x / sqrt 2 = th + tl: the point form at
// |th|, its offset moved by tl (with th's sign taken off), which would
// otherwise cost up to 2 t^2 2^-53 of the result. Lanes below -8.5 sqrt 2
// take the full accuracy's form; above, |th| is held at 8.5 (Phi is 1
// once rounded from 8.3 on).
inline vd cdfnorm_d_short(vd x) {
  using namespace erf_la_forms;
  const vd h = broadcast(-0x1.6a09e667f3bcdp-1);
  const vd th = x * h;
  using erf_forms::below;
  return erf_forms::pieced(
      below(th, kEnd),
      [&] {
        const vd tl = product_error(x, h, th) + x * 0x1.bdd3413b26456p-55;
        const vd al = (vd)((vu)tl ^ ((vu)th & 0x8000000000000000ull));
        const vd e = 0.5 * near_point<8, true>(held(th, kEnd), kErfcAt, -1.0, al);
        return only(erf_forms::up_to(-x, 37.6), erf_forms::cdfnorm_by_sign(x, e));
      },
      [&] { return cdfnorm_d(x); });
}
// The single erf from 3/4 to 4 in float lanes: a polynomial of degree 7 in
// t = a - m about the middle m of one of eight equal intervals (one
// permute a coefficient), interpolated at Chebyshev nodes, the
// coefficients rounded to float (tools/fit_erf_la.py single 7): within
// 2^-25.2 of erf, most of it the constant coefficient's rounding.
namespace erf_la_floats {
alignas(32) constexpr float kErf[9][8] = {
    {0x1.e80000p-1f, 0x1.5c0000p+0f, 0x1.c40000p+0f, 0x1.160000p+1f, 0x1.4a0000p+1f, 0x1.7e0000p+1f, 0x1.b20000p+1f, 0x1.e60000p+1f},  // m
    {0x1.a506b0p-1f, 0x1.e41214p-1f, 0x1.f99634p-1f, 0x1.fee8d4p-1f, 0x1.ffdd18p-1f, 0x1.fffccep-1f, 0x1.ffffcap-1f, 0x1.fffffep-1f},  // c0
    {0x1.d1d2d0p-2f, 0x1.6c2056p-3f, 0x1.99397ap-5f, 0x1.4a9cf6p-7f, 0x1.8005f0p-10f, 0x1.40a8c2p-13f, 0x1.80f438p-17f, 0x1.4c37bcp-21f},  // c1
    {-0x1.bbfcf2p-2f, -0x1.eefc00p-3f, -0x1.6944bap-4f, -0x1.67065cp-6f, -0x1.ef0798p-9f, -0x1.de7c74p-12f, -0x1.4650fep-15f, -0x1.3b5e56p-19f},  // c2
    {0x1.fb5f12p-4f, 0x1.47343ep-3f, 0x1.650a04p-4f, 0x1.d0bc7ep-6f, 0x1.896a08p-8f, 0x1.c14522p-11f, 0x1.60c230p-14f, 0x1.814668p-18f},  // c3
    {0x1.5e3902p-4f, -0x1.cb0f06p-6f, -0x1.8590d0p-5f, -0x1.810b02p-6f, -0x1.a8a57cp-8f, -0x1.273f98p-10f, -0x1.0f9754p-13f, -0x1.52c92ep-17f},  // c4
    {-0x1.1db33cp-4f, -0x1.0bd278p-5f, 0x1.e7101ap-8f, 0x1.861e34p-7f, 0x1.3fe708p-8f, 0x1.1d2582p-10f, 0x1.3ba81cp-13f, 0x1.c95a60p-17f},  // c5
    {-0x1.f21bd6p-11f, 0x1.671eeap-6f, 0x1.12648ap-7f, -0x1.26d6d6p-9f, -0x1.421e2cp-9f, -0x1.9fb160p-11f, -0x1.256736p-13f, -0x1.00bdaep-16f},  // c6
    {0x1.0faa78p-6f, -0x1.88836cp-11f, -0x1.821edep-8f, -0x1.6f902ep-10f, 0x1.4f2e64p-11f, 0x1.ac40f6p-12f, 0x1.97b7fap-14f, 0x1.b328f8p-17f},  // c7
};
constexpr float kFirst = 0.75f, kPerWidth = 32.0f / 13.0f;
inline vf beyond(vf a) {
  const __m256i idx = _mm256_cvttps_epi32((a - kFirst) * kPerWidth);
  auto pick = [&](int row) { return _mm256_permutevar8x32_ps(_mm256_load_ps(kErf[row]), idx); };
  const vf t = a - pick(0);
  vf p = pick(8);
#pragma GCC unroll 7
  for (int k = 7; k >= 1; --k) p = fused_mul_add(p, t, pick(k));
  return p;
}
}  // namespace erf_la_floats

// erf: the full accuracy's central form below 3/4, else the intervals'
// form with |x| held at 3.96 (1 once rounded from 3.92 on).
inline vf erf_f_short(vf x) {
  return erf_float_pieced(x, [](vf a) { return erf_la_floats::beyond(erf_floats::least(a, 3.96f)); });
}

// Stored as computed and classified from memory a turn later, as the
// other own forms of the lower accuracy are.
template <> inline constexpr bool batched<&erf_d_la> = true;
template <> inline constexpr bool batched<&erfc_d_la> = true;
template <> inline constexpr bool batched<&cdfnorm_d_la> = true;
#endif

}  // namespace rvn::standin::vml::simd
