// The lane vocabulary of AVX (tier 6) and AVX2 with FMA (tier 7, the
// parts under RVN_VML_TIER >= 7): four doubles or eight floats a
// register, lane masks as lanes of ones. The vector and integer-lane
// types, whole and partial loads and stores, the classification of lanes
// (special, sign), and the lane helpers that take this instruction set's
// own instructions. Included by lanes.hpp alone, which picks it for the
// tier and adds the helpers every tier shares.
#pragma once

#include <cfloat>
#include <cstdint>

#include <immintrin.h>

#include "rounding.hpp"

namespace rvn::standin::vml::simd {

// The instruction set and the lanes of a double and of a float register
// in SLEEF's entry names (RVN_LANES_SLEEF of lanes.hpp).
#if RVN_VML_TIER >= 7
#define RVN_SIMD_ISA avx2
#else
#define RVN_SIMD_ISA avx
#endif
#define RVN_SIMD_WD 4
#define RVN_SIMD_WF 8
using vd = __m256d;
using vf = __m256;
// The integer lanes of vd and vf: a lane mask or the bits of a lane.
using vu = unsigned long long __attribute__((vector_size(sizeof(vd))));
using vi = long long __attribute__((vector_size(sizeof(vd))));
using vuf = unsigned __attribute__((vector_size(sizeof(vf))));
using vif = int __attribute__((vector_size(sizeof(vf))));

inline vd load(const double* p) { return _mm256_loadu_pd(p); }
inline vf load(const float* p) { return _mm256_loadu_ps(p); }
inline void store(double* p, vd v) { _mm256_storeu_pd(p, v); }
inline void store(float* p, vf v) { _mm256_storeu_ps(p, v); }
inline vd broadcast(double x) { return _mm256_set1_pd(x); }
inline vf broadcast(float x) { return _mm256_set1_ps(x); }

// ------------------------------------------------------------ classes
// The classes of lanes as the lowest magnitude of the lanes that are not
// special (NaNs and magnitudes above the largest finite always are): the
// least normal, above zero, or zero.
constexpr int kNotNormal = 0, kZeroOrNotFinite = 1, kNotFinite = 2;
// The lanes (a bit each) whose magnitude is not within the class's range:
// NaNs compare false both ways.
template <int Class = kNotNormal> inline unsigned special(vd v) {
  const vd m = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
  vd ok = _mm256_cmp_pd(m, _mm256_set1_pd(DBL_MAX), _CMP_LE_OQ);
  if constexpr (Class == kNotNormal) ok = _mm256_and_pd(ok, _mm256_cmp_pd(m, _mm256_set1_pd(DBL_MIN), _CMP_GE_OQ));
  if constexpr (Class == kZeroOrNotFinite) ok = _mm256_and_pd(ok, _mm256_cmp_pd(m, _mm256_setzero_pd(), _CMP_GT_OQ));
  return _mm256_movemask_pd(ok) ^ 0xfu;
}
template <int Class = kNotNormal> inline unsigned special(vf v) {
  const vf m = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v);
  vf ok = _mm256_cmp_ps(m, _mm256_set1_ps(FLT_MAX), _CMP_LE_OQ);
  if constexpr (Class == kNotNormal) ok = _mm256_and_ps(ok, _mm256_cmp_ps(m, _mm256_set1_ps(FLT_MIN), _CMP_GE_OQ));
  if constexpr (Class == kZeroOrNotFinite) ok = _mm256_and_ps(ok, _mm256_cmp_ps(m, _mm256_setzero_ps(), _CMP_GT_OQ));
  return _mm256_movemask_ps(ok) ^ 0xffu;
}
// The lanes whose sign bit is set.
inline unsigned sign(vd v) { return _mm256_movemask_pd(v); }
inline unsigned sign(vf v) { return _mm256_movemask_ps(v); }

// ------------------------------------------------------- short blocks
// The first count lanes (0 < count < the width) of a short last block, by
// masked loads and stores: read with the lanes past them ones, stored
// without them, so that no byte past either array is touched (a block
// built with scalar stores and loaded as a vector would stall on every
// call). Eight lanes of ones, then eight of zeros: the mask of the first
// count lanes is read from it at an offset.
alignas(64) inline constexpr int32_t kFirstLanes[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
inline __m256i first_lanes(int words) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFirstLanes + 8 - words));
}
inline vd load_part(const double* p, int count) {
  const __m256i m = first_lanes(2 * count);
  return _mm256_blendv_pd(broadcast(1.0), _mm256_maskload_pd(p, m), _mm256_castsi256_pd(m));
}
inline vf load_part(const float* p, int count) {
  const __m256i m = first_lanes(count);
  return _mm256_blendv_ps(broadcast(1.0f), _mm256_maskload_ps(p, m), _mm256_castsi256_ps(m));
}
inline void store_part(double* p, vd v, int count) { _mm256_maskstore_pd(p, first_lanes(2 * count), v); }
inline void store_part(float* p, vf v, int count) { _mm256_maskstore_ps(p, first_lanes(count), v); }

// --------------------------------------------------------- lane masks
// Whether any lane of a mask of lanes of ones is set.
inline bool any(vu m) { return !_mm256_testz_si256((__m256i)m, (__m256i)m); }

// The magnitude of double lanes: the sign bit cleared.
inline vd magnitude(vd x) { return _mm256_andnot_pd(broadcast(-0.0), x); }
// Lanes of ones where a < b, a > b, a >= b, none of them where either is
// a NaN, and where a < b or a > b or either is a NaN: the quiet compares,
// raising invalid on a signalling NaN alone.
inline vu quiet_less(vd a, vd b) { return (vu)_mm256_cmp_pd(a, b, _CMP_LT_OQ); }
inline vuf quiet_less(vf a, vf b) { return (vuf)_mm256_cmp_ps(a, b, _CMP_LT_OQ); }
inline vu quiet_greater(vd a, vd b) { return (vu)_mm256_cmp_pd(a, b, _CMP_GT_OQ); }
inline vuf quiet_greater(vf a, vf b) { return (vuf)_mm256_cmp_ps(a, b, _CMP_GT_OQ); }
inline vu quiet_at_least(vd a, vd b) { return (vu)_mm256_cmp_pd(a, b, _CMP_GE_OQ); }
inline vuf quiet_at_least(vf a, vf b) { return (vuf)_mm256_cmp_ps(a, b, _CMP_GE_OQ); }
inline vu below_or_nan(vd a, vd b) { return (vu)_mm256_cmp_pd(a, b, _CMP_NGE_UQ); }
inline vuf below_or_nan(vf a, vf b) { return (vuf)_mm256_cmp_ps(a, b, _CMP_NGE_UQ); }
inline vu above_or_nan(vd a, vd b) { return (vu)_mm256_cmp_pd(a, b, _CMP_NLE_UQ); }
inline vuf above_or_nan(vf a, vf b) { return (vuf)_mm256_cmp_ps(a, b, _CMP_NLE_UQ); }
// x in the first count lanes (0 < count < the width), ones past them: one
// blend on the mask of the first lanes.
inline vd ones_past(vd x, int count) {
  return _mm256_blendv_pd(broadcast(1.0), x, _mm256_castsi256_pd(first_lanes(2 * count)));
}
inline vf ones_past(vf x, int count) {
  return _mm256_blendv_ps(broadcast(1.0f), x, _mm256_castsi256_ps(first_lanes(count)));
}
// Whether any lane of a register of integers is zero or negative.
inline bool any_at_most_zero(vi m) { return any((vu)(m <= 0)); }
inline bool any_at_most_zero(vif m) { return any((vu)(m <= 0)); }
// Whether every lane of a comparison's lanes of ones is set.
inline bool all_of(decltype(vd{} < vd{}) m) { return _mm256_movemask_pd((vd)m) == 0xf; }
inline bool all_of(decltype(vf{} < vf{}) m) { return _mm256_movemask_ps((vf)m) == 0xff; }
// The lanes of a mask as lanes of ones: the compares' masks are.
inline vu lanes_of_ones(vu m) { return m; }

// ------------------------------------------------ arithmetic by instruction
// Rounding by one instruction, in the direction that Imm names, raising
// no inexact flag (only a signalling NaN raises anything).
template <int Imm> inline vd round_by(vd x) { return _mm256_round_pd(x, Imm | _MM_FROUND_NO_EXC); }
template <int Imm> inline vf round_by(vf x) { return _mm256_round_ps(x, Imm | _MM_FROUND_NO_EXC); }
// The rounding in the direction that R names.
static_assert(int(Rounding::nearest) == _MM_FROUND_TO_NEAREST_INT && int(Rounding::down) == _MM_FROUND_TO_NEG_INF &&
              int(Rounding::up) == _MM_FROUND_TO_POS_INF && int(Rounding::toward_zero) == _MM_FROUND_TO_ZERO &&
              int(Rounding::current) == _MM_FROUND_CUR_DIRECTION);
template <Rounding R> inline vd round_by(vd x) { return _mm256_round_pd(x, static_cast<int>(R) | _MM_FROUND_NO_EXC); }
template <Rounding R> inline vf round_by(vf x) { return _mm256_round_ps(x, static_cast<int>(R) | _MM_FROUND_NO_EXC); }
// k the nearest integer to x PerUnit and r = x - k Unit, exact for the
// units and magnitudes the forms reduce by (constants of the form, in the
// precision of x).
template <auto PerUnit, auto Unit, class V> inline void nearest_multiple(V x, V& k, V& r) {
  k = round_by<Rounding::nearest>(x * PerUnit);
  r = x - k * Unit;
}
// 1/x near enough for the corrections that take up what the quotient
// lacks: the division.
[[gnu::always_inline]] inline vf near_reciprocal(vf x) { return 1.0f / x; }
// The nearest integer of each float lane in the current rounding mode (the
// conversion's 0x80000000 beyond the 32-bit range).
[[gnu::always_inline]] inline vif rounded_ints(vf x) { return (vif)_mm256_cvtps_epi32(x); }
// The square root correctly rounded.
inline vd sqrt_d(vd x) { return _mm256_sqrt_pd(x); }
inline vf sqrt_f(vf x) { return _mm256_sqrt_ps(x); }
// The processor's maximum and minimum: the second operand of two equal
// ones (and of a NaN, raising invalid).
inline vd max_of(vd a, vd b) { return _mm256_max_pd(a, b); }
inline vf max_of(vf a, vf b) { return _mm256_max_ps(a, b); }
inline vd min_of(vd a, vd b) { return _mm256_min_pd(a, b); }
inline vf min_of(vf a, vf b) { return _mm256_min_ps(a, b); }

#if RVN_VML_TIER >= 7
// a * b + c rounded once, in either precision's lanes: the FMA
// instructions that every AVX2 processor has.
template <class V> inline V fused_mul_add(V a, V b, V c) {
  if constexpr (sizeof(a[0]) == sizeof(float)) return _mm256_fmadd_ps(a, b, c);
  else return _mm256_fmadd_pd(a, b, c);
}

// yes where the sign bit of a lane of m is set (a comparison's lane of
// ones), else no: one blend on the mask as it is (the vector conditional
// compares it with zero first and blends the other way round).
inline vd by_sign_bit(vu m, vd yes, vd no) { return _mm256_blendv_pd(no, yes, (vd)m); }
inline vf by_sign_bit(vuf m, vf yes, vf no) { return _mm256_blendv_ps(no, yes, (vf)m); }
inline vd by_sign_bit(vu m, double yes, double no) { return by_sign_bit(m, broadcast(yes), broadcast(no)); }

// Float lanes as lanes of ones: a choice by them, a sign turned on them,
// the magnitude, the lanes whose magnitude lies in [lo, hi] (never a
// NaN's), and those of a below b.
using float_lanes = vif;
inline vf choose(float_lanes m, vf yes, vf no) { return _mm256_blendv_ps(no, yes, (vf)m); }
inline vf flip_sign(vf x, float_lanes m) { return (vf)((float_lanes)x ^ (m & INT32_MIN)); }
inline vf with_sign_of(vf m, vf s) { return _mm256_or_ps(m, _mm256_and_ps(s, broadcast(-0.0f))); }
inline vf magnitude(vf x) { return _mm256_andnot_ps(broadcast(-0.0f), x); }
inline float_lanes within(vf x, float lo, float hi) {
  const vf m = magnitude(x);
  return (float_lanes)(m >= lo) & (float_lanes)(m <= hi);
}
inline float_lanes less(vf a, vf b) { return (float_lanes)(a < b); }
// 1/x for the corrections, by the division: the estimate instruction's
// bits differ between processors' makers, and would carry into the
// rounded result where it lies near a half-way point.
inline vf rough_reciprocal(vf x) { return 1.0f / x; }

// Lane k of row[j[k] mod 16] in float lanes, j the lanes' 32-bit
// integers: a permute of each half and a choice by bit 3.
using float_ints = __m256i;
inline vf sixteenth(const float (&row)[16], float_ints j) {
  const vf low = _mm256_permutevar8x32_ps(_mm256_load_ps(row), j), high = _mm256_permutevar8x32_ps(_mm256_load_ps(row + 8), j);
  return _mm256_blendv_ps(low, high, _mm256_castsi256_ps(_mm256_slli_epi32(j, 28)));
}

// The halves of a register of floats (or of 32-bit integers) as doubles by
// the instructions themselves (widen_lo and widen_hi of lanes.hpp compile
// in some forms to a round trip through memory for each half).
[[gnu::always_inline]] inline vd lower_doubles(vf x) { return _mm256_cvtps_pd(_mm256_castps256_ps128(x)); }
[[gnu::always_inline]] inline vd upper_doubles(vf x) { return _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)); }
[[gnu::always_inline]] inline vd lower_doubles(vif k) { return _mm256_cvtepi32_pd(_mm256_castsi256_si128((__m256i)k)); }
[[gnu::always_inline]] inline vd upper_doubles(vif k) { return _mm256_cvtepi32_pd(_mm256_extracti128_si256((__m256i)k, 1)); }
// The unsigned maximum of each 32-bit lane.
inline vuf max_words(vuf a, vuf b) { return (vuf)_mm256_max_epu32((__m256i)a, (__m256i)b); }
#else
// AVX2's and FMA's, none at tier 6: the blend on the sign bit, a * b + c
// rounded once.
#define RVN_SIMD_NO_INSTRUCTION_ gnu::error("no such instruction at this tier: forms.hpp must not choose this form here")
[[RVN_SIMD_NO_INSTRUCTION_]] vd by_sign_bit(vu m, vd yes, vd no);
[[RVN_SIMD_NO_INSTRUCTION_]] vf by_sign_bit(vuf m, vf yes, vf no);
[[RVN_SIMD_NO_INSTRUCTION_]] vd by_sign_bit(vu m, double yes, double no);
template <class V> [[RVN_SIMD_NO_INSTRUCTION_]] V fused_mul_add(V a, V b, V c);
#undef RVN_SIMD_NO_INSTRUCTION_
#endif

}  // namespace rvn::standin::vml::simd
