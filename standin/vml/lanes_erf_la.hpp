// Short vector forms of erf and erfc for the lower accuracies (within 3.5
// ulps of the exact value) at AVX2 with FMA, in double lanes: erf near
// zero and erfc below 1/2 as the full accuracy's central form; elsewhere
// from the nearest of a table's points x0 = i/128 (erf from 3/4 to 6,
// erfc from 1/2 to 8.5), f(x0) plus the slope at x0 times a short Taylor
// series in the offset, whose coefficients are Hermite polynomials of x0.
// No exponential and no gathers (four plain loads of a point's pair: the
// gathers cost more at AVX2). The tables come from tools/fit_erf_la.py
// (60-digit values rounded once). erfc at or beyond 8.5 takes the full
// accuracy's form for its register.
//
// Included from lanes_erf.hpp, whose helpers it uses.
#pragma once

#include <immintrin.h>

namespace rvn::standin::vml::simd {

#if RVN_VML_TIER >= 7 && RVN_VML_TIER < 9
namespace erf_la_forms {

constexpr double kEnd = 8.5;

// erf(x0), erfc(x0) and the slope 2/sqrt(pi) e^(-x0^2) at x0 = i/128,
// erf's from 3/4 to 6, erfc's from 1/2 to 8.5.
#include "lanes_erf_la_table.inc"
constexpr int kErfFirst = 96, kErfcFirst = 64;

// f(a) = f(x0) + s e'(x0) sum c_k d^k for f = erf (s = 1) or erfc (s =
// -1): a = x0 + d with x0 the nearest point of the table, |d| <= 1/256
// exact, the sum erf's Taylor series at x0 to d^Degree, e' the slope at
// x0 and c_k = (-1)^(k-1) H_(k-1)(x0) / k!, H the Hermite polynomials,
// computed from x0 here. Degree 6 leaves erf within 2^-61, degree 8 erfc
// within 2^-53.9 of its value at 8.5 (far less below).
template <int Degree>
inline vd near_point(vd a, const double (*table)[2], int first, double s) {
  const vd kd = round_by<_MM_FROUND_TO_NEAREST_INT>(a * 128.0);
  const vd d = mul_add(kd, broadcast(-1.0 / 128), a);
  const vd x0 = kd * (1.0 / 128), u = x0 * x0;
  vd p = x0 * mul_add(u, mul_add(u, broadcast(-4.0 / 90), 20.0 / 90), -15.0 / 90);  // c6
  if constexpr (Degree == 8) {
    const vd c8 = x0 * mul_add(u, mul_add(u, mul_add(u, broadcast(-8.0 / 2520), 84.0 / 2520), -210.0 / 2520), 105.0 / 2520);
    const vd c7 = mul_add(u, mul_add(u, mul_add(u, broadcast(8.0 / 630), -60.0 / 630), 90.0 / 630), -15.0 / 630);
    p = mul_add(mul_add(c8, d, c7), d, p);
  }
  p = mul_add(p, d, mul_add(u, mul_add(u, broadcast(4.0 / 30), -12.0 / 30), 3.0 / 30));  // c5
  p = mul_add(p, d, x0 * mul_add(u, broadcast(-1.0 / 3), 0.5));                         // c4
  p = mul_add(p, d, mul_add(u, broadcast(2.0 / 3), -1.0 / 3));                          // c3
  p = mul_add(p, d, -x0);
  p = mul_add(p, d, broadcast(1.0)) * (d * s);
  // The four lanes' pairs by plain loads (gathers cost more at AVX2).
  const __m128i i = _mm_sub_epi32(_mm256_cvttpd_epi32(kd), _mm_set1_epi32(first));
  const __m128d p0 = _mm_load_pd(table[_mm_cvtsi128_si32(i)]), p1 = _mm_load_pd(table[_mm_extract_epi32(i, 1)]);
  const __m128d p2 = _mm_load_pd(table[_mm_extract_epi32(i, 2)]), p3 = _mm_load_pd(table[_mm_extract_epi32(i, 3)]);
  const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(p0), p2, 1);
  const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(p1), p3, 1);
  return mul_add(vd(_mm256_unpackhi_pd(even, odd)), p, vd(_mm256_unpacklo_pd(even, odd)));
}

}  // namespace erf_la_forms

// erf: the central form below 3/4, else the point form with |x| held at 6
// (+-1 once rounded from 5.93 on).
inline vd erf_d_short(vd x) {
  using namespace erf_la_forms;
  return erf_pieced(x, [](vd a) { return near_point<6>(erf_forms::min_d(a, 6.0), kErfAt, kErfFirst, 1.0); });
}
// erfc: below 1/2 in magnitude 1 - erf(x), else the point form (2 less
// it below zero, |x| held at 8.5 there); lanes at or beyond 8.5 (an
// infinity or NaN among them) take the full accuracy's form.
inline vd erfc_d_short(vd x) {
  using namespace erf_forms;
  const vd a = abs_d(x);
  const lanes_mask near = below(x, erf_la_forms::kEnd);
  return pieced(
      near,
      [&] {
        const vd r = pieced(
            below(a, 0.5), [&] { return one_less(central(x), broadcast(0.0)); },
            [&] {
              return erfc_by_sign(x, erf_la_forms::near_point<8>(min_d(a, erf_la_forms::kEnd), erf_la_forms::kErfcAt,
                                                                 erf_la_forms::kErfcFirst, -1.0));
            });
        return only(up_to(x, 26.6), r);
      },
      [&] { return erfc_d(x); });
}
// Stored as computed and classified from memory a turn later, as the
// other own forms of the lower accuracy are.
template <> inline constexpr bool batched<&erf_d_la> = true;
template <> inline constexpr bool batched<&erfc_d_la> = true;
#endif

}  // namespace rvn::standin::vml::simd
