// The lane vocabulary of AVX (tier 6) and AVX2 with FMA (tier 7, the
// parts under RVN_VML_TIER >= 7): four doubles or eight floats a
// register, lane masks as lanes of ones. The vector and integer-lane
// types, whole and partial loads and stores, the classification of lanes
// (special, sign), and the lane helpers that take this instruction set's
// own instructions. Included by lanes.hpp alone, which picks it for the
// tier and adds the helpers every tier shares.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>

#include <immintrin.h>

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
// 32-bit integer lanes to words aligned to the register's size.
inline void store_aligned(unsigned* p, vif v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), (__m256i)v); }
inline vd broadcast(double x) { return _mm256_set1_pd(x); }
inline vf broadcast(float x) { return _mm256_set1_ps(x); }

}  // namespace rvn::standin::vml::simd

// The vocabulary's operations that every instruction set writes alike.
#include "lane_steps.hpp"

namespace rvn::standin::vml::simd {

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
// Whether any lane of a mask of lanes of ones is set (of either width).
inline bool any(vu m) { return !_mm256_testz_si256((__m256i)m, (__m256i)m); }
inline bool any(vuf m) { return any((vu)m); }
// yes where a lane of m is set, else no, for m of lanes of ones (all ones
// or none) of either width: one blend on the mask as the comparison gave
// it (the vector conditional tests the mask against zero first and blends
// the other way round).
template <class V, class M> [[gnu::always_inline]] inline V choose_lanes(M m, V yes, V no) {
  if constexpr (sizeof(yes[0]) == sizeof(float)) return _mm256_blendv_ps(no, yes, (V)m);
  else return _mm256_blendv_pd(no, yes, (V)m);
}

// The magnitude of the lanes: the sign bit cleared.
inline vd magnitude(vd x) { return _mm256_andnot_pd(broadcast(-0.0), x); }
inline vf magnitude(vf x) { return _mm256_andnot_ps(broadcast(-0.0f), x); }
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
// The lanes of a above the constant b or a NaN: one compare.
[[gnu::always_inline]] inline vu beyond_lanes(vd a, double b) { return above_or_nan(a, broadcast(b)); }
[[gnu::always_inline]] inline vuf beyond_lanes(vf a, float b) { return above_or_nan(a, broadcast(b)); }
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
// Lanes of ones where m > b, by the vector comparison (as below of
// lanes.hpp compares).
inline vu above(vd m, double b) { return (vu)(m > b); }
// r with every bit set in the lanes of m (a NaN there).
inline vf ones_where(vuf m, vf r) { return _mm256_or_ps(r, (vf)m); }
// yes where the sign bit of a lane of m is set (a comparison's lane of
// ones), else no: one blend on the mask as it is (the vector conditional
// compares it with zero first and blends the other way round).
inline vd by_sign_bit(vu m, vd yes, vd no) { return _mm256_blendv_pd(no, yes, (vd)m); }
inline vf by_sign_bit(vuf m, vf yes, vf no) { return _mm256_blendv_ps(no, yes, (vf)m); }
// Whether every lane of a comparison's lanes of ones is set.
inline bool all_of(decltype(vd{} < vd{}) m) { return _mm256_movemask_pd((vd)m) == 0xf; }
inline bool all_of(decltype(vf{} < vf{}) m) { return _mm256_movemask_ps((vf)m) == 0xff; }
// The lanes of a mask as lanes of ones: the compares' masks are.
inline vu lanes_of_ones(vu m) { return m; }

// ------------------------------------------------ arithmetic by instruction
// Whether a * b + c rounds once here (fused_mul_add): AVX2's FMA, from
// tier 7; below it mul_add and product_error of lanes.hpp take their
// separate steps.
inline constexpr bool fused_products = RVN_VML_TIER >= 7;
// Rounding by one instruction, in the direction that Imm (or R) names,
// raising no inexact flag (only a signalling NaN raises anything).
template <int Imm> inline vd round_by(vd x) { return _mm256_round_pd(x, Imm | _MM_FROUND_NO_EXC); }
template <int Imm> inline vf round_by(vf x) { return _mm256_round_ps(x, Imm | _MM_FROUND_NO_EXC); }
template <Rounding R> inline vd round_by(vd x) { return _mm256_round_pd(x, int(R) | _MM_FROUND_NO_EXC); }
template <Rounding R> inline vf round_by(vf x) { return _mm256_round_ps(x, int(R) | _MM_FROUND_NO_EXC); }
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
// The square root correctly rounded.
inline vd sqrt_d(vd x) { return _mm256_sqrt_pd(x); }
inline vf sqrt_f(vf x) { return _mm256_sqrt_ps(x); }
// The processor's maximum and minimum: the second operand of two equal
// ones (and of a NaN, raising invalid).
inline vd max_of(vd a, vd b) { return _mm256_max_pd(a, b); }
inline vf max_of(vf a, vf b) { return _mm256_max_ps(a, b); }
inline vd min_of(vd a, vd b) { return _mm256_min_pd(a, b); }
inline vf min_of(vf a, vf b) { return _mm256_min_ps(a, b); }
// The larger and the smaller operand by magnitude and by value, by
// compares.
template <class V> inline V larger_magnitude(V a, V b) { return larger_magnitude_by_compares(a, b); }
template <class V> inline V smaller_magnitude(V a, V b) { return smaller_magnitude_by_compares(a, b); }
template <class V> inline V larger(V a, V b) { return larger_by_compares(a, b); }
template <class V> inline V smaller(V a, V b) { return smaller_by_compares(a, b); }
// The integer lanes of x rounded toward zero.
inline vif truncated_ints(vf x) { return (vif)_mm256_cvttps_epi32(x); }

#define RVN_SIMD_NO_INSTRUCTION_ gnu::error("no such instruction at this tier: forms.hpp must not choose this form here")
// 1/sqrt(x) to 14 bits: no such instruction before AVX-512.
[[RVN_SIMD_NO_INSTRUCTION_]] vd rough_reciprocal_sqrt(vd x);
#if RVN_VML_TIER >= 7
// The products of the lower 32 bits of each 64-bit lane, unsigned.
inline vu low_words_product(vu a, vu b) { return (vu)_mm256_mul_epu32((__m256i)a, (__m256i)b); }
#else
// a * b + c rounded once, and the products of the lower 32 bits of each
// 64-bit lane: no such instructions before AVX2 and FMA.
template <class V> [[RVN_SIMD_NO_INSTRUCTION_]] V fused_mul_add(V a, V b, V c);
[[RVN_SIMD_NO_INSTRUCTION_]] vu low_words_product(vu a, vu b);
[[RVN_SIMD_NO_INSTRUCTION_]] vd third_of_bits(vd m);
// c - a b and s^2 - x each rounded once, in two parts.
inline vd residual(vd a, vd b, vd c) { return residual_in_parts(a, b, c); }
inline vf residual(vf a, vf b, vf c) { return residual_in_parts(a, b, c); }
inline vd square_excess(vd s, vd x) { return square_excess_in_parts(s, x); }
#endif
#undef RVN_SIMD_NO_INSTRUCTION_
// x to the nearest integer (ties to even), and toward minus infinity.
inline vf nearest_integral(vf x) { return round_by<_MM_FROUND_TO_NEAREST_INT>(x); }
inline vf floor_integral(vf x) { return round_by<_MM_FROUND_TO_NEG_INF>(x); }
// The 32-bit integers of float lanes rounded in the current direction.
inline vif rounded_ints(vf x) { return (vif)_mm256_cvtps_epi32(x); }
// The bits set in one operand and not the other.
inline vf differing_bits(vf a, vf b) { return _mm256_xor_ps(a, b); }
// The sign bits of x alone.
inline vf sign_bits(vf x) { return _mm256_and_ps(x, broadcast(-0.0f)); }

// Float lanes as lanes of ones: a choice by them, the magnitude of
// float lanes, whether any lane of a mask is set and every one, and the
// lanes that hold a NaN, an infinity, a zero or a subnormal.
using float_lanes = vif;
inline vf choose(float_lanes m, vf yes, vf no) { return _mm256_blendv_ps(no, yes, (vf)m); }
inline bool any_of(float_lanes m) { return _mm256_movemask_ps((vf)m) != 0; }
inline float_lanes not_normal_lanes(vf x) {
  const vf m = magnitude(x);
  return (float_lanes)_mm256_or_ps(_mm256_cmp_ps(m, broadcast(FLT_MIN), _CMP_NGE_UQ),
                                   _mm256_cmp_ps(m, broadcast(FLT_MAX), _CMP_NLE_UQ));
}

// -------------------------------------------------------------- tables
// Lane k of row[j[k]] for a row of 8 entries and indices below 8.
inline vd eighth(const double (&row)[8], vu j) {
  vd r;
  for (int k = 0; k < RVN_SIMD_WD; ++k) r[k] = row[j[k]];
  return r;
}
// The same from two rows at once, in one pass over the lanes.
inline void eighth(const double (&hi)[8], const double (&lo)[8], vu j, vd& th, vd& tl) {
  for (int k = 0; k < RVN_SIMD_WD; ++k) th[k] = hi[j[k]], tl[k] = lo[j[k]];
}
// The index a table read by lanes takes for idx in a table of Rows
// entries: idx where it is below Rows, else the last entry, so that the
// lanes the caller does not use still read within the table.
template <unsigned Rows> inline vu pick_index(vu idx) { return idx < Rows ? idx : Rows - 1; }

#if RVN_VML_TIER >= 7
// a * b + c rounded once, in either precision's lanes: the FMA
// instructions that every AVX2 processor has.
template <class V> inline V fused_mul_add(V a, V b, V c) {
  if constexpr (sizeof(a[0]) == sizeof(float)) return _mm256_fmadd_ps(a, b, c);
  else return _mm256_fmadd_pd(a, b, c);
}
// a * b - c and c - a * b rounded once, each by its own instruction
// (fused_mul_sub of lanes.hpp and fused_mul_add of -a negate an operand
// first, an instruction more where it has other uses, and a different
// allocation of registers).
inline vd fused_mul_minus(vd a, vd b, vd c) { return _mm256_fmsub_pd(a, b, c); }
template <class V> inline V fused_neg_mul_add(V a, V b, V c) {
  if constexpr (sizeof(a[0]) == sizeof(float)) return _mm256_fnmadd_ps(a, b, c);
  else return _mm256_fnmadd_pd(a, b, c);
}
// The bits set in both operands and in either, by the floating-point
// instructions (both_bits and either_bits of lanes.hpp compile to the
// integer ones, a crossing between the domains on every use).
inline vd and_bits(vd a, vd b) { return _mm256_and_pd(a, b); }
inline vd or_bits(vd a, vd b) { return _mm256_or_pd(a, b); }

// Float lanes as lanes of ones (further above): a choice between two
// constants by them, r where covered, else a NaN, a sign turned on them,
// the lanes whose magnitude lies in [lo, hi] (never a NaN's), and those
// of a below b.
inline vf choose(float_lanes m, float yes, float no) { return choose(m, broadcast(yes), broadcast(no)); }
inline vf only(float_lanes covered, vf r) { return choose(covered, r, broadcast(__builtin_nanf(""))); }
inline vf flip_sign(vf x, float_lanes m) { return (vf)((float_lanes)x ^ (m & INT32_MIN)); }
inline vf with_sign_of(vf m, vf s) { return _mm256_or_ps(m, _mm256_and_ps(s, broadcast(-0.0f))); }
inline float_lanes within(vf x, float lo, float hi) {
  const vf m = magnitude(x);
  return (float_lanes)(m >= lo) & (float_lanes)(m <= hi);
}
inline float_lanes less(vf a, vf b) { return (float_lanes)(a < b); }
// The lanes of a at least b, and those whose sign bit is set (a blend
// takes the sign bit itself).
inline float_lanes at_least(vf a, vf b) { return (float_lanes)(a >= b); }
inline float_lanes sign_bit_lanes(vf x) { return (float_lanes)x; }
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

// c - a b and s^2 - x rounded once, by one fused operation each (exact
// where the result is a double: s^2 - x for s the rounded root of x).
template <class V> inline V residual(V a, V b, V c) { return fused_mul_add(-a, b, c); }
inline vd square_excess(vd s, vd x) { return fused_mul_add(s, s, -x); }
// The double whose bits are 0x553ef0ff less a third of the upper half of
// m's in their upper half (the lower halves would move it by less than
// 2^-19): within 3.5% of m^(-1/3) for a normal m.
inline vd third_of_bits(vd m) {
  const __m256i upper = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(m), _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7));
  const __m128i third = _mm256_cvttpd_epi32(_mm256_cvtepi32_pd(_mm256_castsi256_si128(upper)) * (1.0 / 3.0));
  const __m256i y_upper = _mm256_cvtepu32_epi64(_mm_sub_epi32(_mm_set1_epi32(0x553ef0ff), third));
  return _mm256_castsi256_pd(_mm256_slli_epi64(y_upper, 32));
}
// v 2^m for m integral and at least -126 (2^m normal): one rounding, as
// the scaling instruction's.
inline vf scaled_by(vf v, vf m) {
  return v * _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_add_epi32(_mm256_cvtps_epi32(m), _mm256_set1_epi32(127)), 23));
}
// Lane k of row[idx[k]] for a row of 32 (padded) entries and indices below
// 17: a permute of each of three registers of the row, two blends
// choosing among them by the lanes of the first eight entries and of the
// seventeenth.
struct row_index {
  __m256i idx;
  vf first, last;
};
inline row_index row_index_of(float_ints idx) {
  return {idx, _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(8), idx)),
          _mm256_castsi256_ps(_mm256_cmpgt_epi32(idx, _mm256_set1_epi32(15)))};
}
inline vf row_entry(const float (&row)[32], const row_index& j) {
  const vf low = _mm256_permutevar8x32_ps(_mm256_load_ps(row), j.idx);
  const vf middle = _mm256_permutevar8x32_ps(_mm256_load_ps(row + 8), j.idx);
  const vf high = _mm256_permutevar8x32_ps(_mm256_load_ps(row + 16), j.idx);
  return _mm256_blendv_ps(_mm256_blendv_ps(middle, low, j.first), high, j.last);
}
// Lane k of row[j[k] mod 8] in float lanes, j the lanes' 32-bit integers:
// one permute.
inline vf eighth(const float (&row)[8], float_ints j) { return _mm256_permutevar8x32_ps(_mm256_load_ps(row), j); }
// Lane k of row[j[k] mod 4 + 4 (k >= 4)], a row of the four entries of
// each half twice: a permute within each half.
inline vf fourth(const float (&row)[8], vif j) { return _mm256_permutevar_ps(_mm256_load_ps(row), (__m256i)j); }
// The two columns of a table's rows of two doubles, lane k's row at the
// byte offset at[2 k] from rows (the low word of lane k of 64-bit offsets
// as stored): a plain load each (the gathers cost more), two lanes to a
// half, parted by two unpacks.
[[gnu::always_inline]] inline void two_columns(const char* rows, const unsigned (&at)[sizeof(vd) / sizeof(unsigned)], vd& first, vd& second) {
  auto row = [&](int k) __attribute__((always_inline)) { return _mm_load_pd(reinterpret_cast<const double*>(rows + at[2 * k])); };
  const __m128d p0 = row(0), p1 = row(1), p2 = row(2), p3 = row(3);
  const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(p0), p2, 1);
  const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(p1), p3, 1);
  second = _mm256_unpackhi_pd(even, odd);
  first = _mm256_unpacklo_pd(even, odd);
}
// The same of a table of rows of two floats, lane k's row rows[at[k]]:
// loads of 64 bits, two to a quarter, parted by two shuffles.
template <std::size_t N>
[[gnu::always_inline]] inline void two_columns(const float (&rows)[N][2], const unsigned (&at)[sizeof(vf) / sizeof(unsigned)], vf& first, vf& second) {
  auto two = [&](int k) __attribute__((always_inline)) {
    const __m128 low = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(rows[at[k]])));
    return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(rows[at[k + 1]]));
  };
  const __m256 even = _mm256_insertf128_ps(_mm256_castps128_ps256(two(0)), two(4), 1);
  const __m256 odd = _mm256_insertf128_ps(_mm256_castps128_ps256(two(2)), two(6), 1);
  first = _mm256_shuffle_ps(even, odd, _MM_SHUFFLE(2, 0, 2, 0));
  second = _mm256_shuffle_ps(even, odd, _MM_SHUFFLE(3, 1, 3, 1));
}
#else
// At AVX without AVX2 and FMA: the lanes' 32-bit integers, and what the
// forms in float lanes ask of them and of the fused operations, declared
// only (those forms run from tier 7, forms.hpp).
#define RVN_SIMD_NO_INSTRUCTION_ gnu::error("no such instruction at this tier: forms.hpp must not choose this form here")
#include "absent_below_avx2.inc"
// AVX has no permute of 32-bit lanes across the register: lane k of
// row[j[k]], j below 16, one lane at a time (a shared template of the
// loop, one call deeper, changes the inlining of other kernels at tier 3).
using float_ints = vuf;
inline vf sixteenth(const float (&row)[16], float_ints j) {
  vf r;
  for (int k = 0; k < RVN_SIMD_WF; ++k) r[k] = row[j[k]];
  return r;
}
// AVX2's permute of eight floats and its conversions of half a register:
// none at AVX.
[[RVN_SIMD_NO_INSTRUCTION_]] vf eighth(const float (&row)[8], float_ints j);
[[RVN_SIMD_NO_INSTRUCTION_]] vd lower_doubles(vf x);
[[RVN_SIMD_NO_INSTRUCTION_]] vd upper_doubles(vf x);
[[RVN_SIMD_NO_INSTRUCTION_]] vd lower_doubles(vif k);
[[RVN_SIMD_NO_INSTRUCTION_]] vd upper_doubles(vif k);
using row_index = float_ints;
[[RVN_SIMD_NO_INSTRUCTION_]] row_index row_index_of(float_ints idx);
[[RVN_SIMD_NO_INSTRUCTION_]] vf row_entry(const float (&row)[32], const row_index& j);
[[RVN_SIMD_NO_INSTRUCTION_]] vf scaled_by(vf v, vf m);
// AVX2's unsigned maximum of 32-bit lanes (the screens of quiet_kernel.hpp).
[[RVN_SIMD_NO_INSTRUCTION_]] vuf max_words(vuf a, vuf b);
#undef RVN_SIMD_NO_INSTRUCTION_
#endif

// -------------------------------------------------------------- tables
// The two columns of rows of two doubles (16 bytes, aligned) at the byte
// offsets of the lanes of at: the rows' first entries, then their second,
// by plain loads of each row (a gather costs more at AVX2). The offsets
// taken from the lanes; or (column_through_memory, column K alone, the
// loads of the other column's call the same) stored and loaded back as
// the low words of the lanes, which moves them to integer registers by
// loads.
[[gnu::always_inline]] inline void two_columns_of(const char* rows, const auto& at, int step, vd& first, vd& second) {
  auto row = [&](int k) { return _mm_load_pd(reinterpret_cast<const double*>(rows + at[step * k])); };
  const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(row(0)), row(2), 1);
  const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(row(1)), row(3), 1);
  first = _mm256_unpacklo_pd(even, odd);
  second = _mm256_unpackhi_pd(even, odd);
}
[[gnu::always_inline]] inline void two_columns(const void* rows, vu at, vd& first, vd& second) {
  two_columns_of(static_cast<const char*>(rows), at, 1, first, second);
}
template <int K> [[gnu::always_inline]] inline vd column_through_memory(const void* rows, vu at) {
  alignas(32) unsigned words[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(words), (__m256i)at);
  const char* base = static_cast<const char*>(rows);
  auto row = [&](int k) { return _mm_load_pd(reinterpret_cast<const double*>(base + words[2 * k])); };
  const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(row(0)), row(2), 1);
  const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(row(1)), row(3), 1);
  if constexpr (K == 0) return _mm256_unpacklo_pd(even, odd);
  else return _mm256_unpackhi_pd(even, odd);
}

}  // namespace rvn::standin::vml::simd

// The lane masks as lanes of ones.
#include "lane_masks.hpp"
