// The lane vocabulary of AVX-512 (tier 9): eight doubles or sixteen floats
// a register, lane masks a bit each in mask registers. The vector and
// integer-lane types, whole and partial loads and stores, the
// classification of lanes (special, sign), and the lane helpers that take
// this instruction set's own instructions. Included by lanes.hpp alone,
// which picks it for the tier and adds the helpers every tier shares.
#pragma once

#include <cstdint>
#include <cstddef>

#include <immintrin.h>

namespace rvn::standin::vml::simd {

// The instruction set and the lanes of a double and of a float register
// in SLEEF's entry names (RVN_LANES_SLEEF of lanes.hpp).
#define RVN_SIMD_ISA avx512f
#define RVN_SIMD_WD 8
#define RVN_SIMD_WF 16
using vd = __m512d;
using vf = __m512;
// The integer lanes of vd and vf: a lane mask or the bits of a lane.
using vu = unsigned long long __attribute__((vector_size(sizeof(vd))));
using vi = long long __attribute__((vector_size(sizeof(vd))));
using vuf = unsigned __attribute__((vector_size(sizeof(vf))));
using vif = int __attribute__((vector_size(sizeof(vf))));

inline vd load(const double* p) { return _mm512_loadu_pd(p); }
inline vf load(const float* p) { return _mm512_loadu_ps(p); }
inline void store(double* p, vd v) { _mm512_storeu_pd(p, v); }
inline void store(float* p, vf v) { _mm512_storeu_ps(p, v); }
// 32-bit integer lanes to words aligned to the register's size.
inline void store_aligned(unsigned* p, vif v) { _mm512_store_si512(p, (__m512i)v); }
inline vd broadcast(double x) { return _mm512_set1_pd(x); }
inline vf broadcast(float x) { return _mm512_set1_ps(x); }

}  // namespace rvn::standin::vml::simd

// The vocabulary's operations that every instruction set writes alike.
#include "lane_steps.hpp"

namespace rvn::standin::vml::simd {

// ------------------------------------------------------------ classes
// The lanes (a bit each) that hold a NaN, an infinity, a zero or a
// subnormal: one classification instruction.
constexpr int kNotNormal = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x80;
// The lanes that hold a NaN or an infinity, and those or a zero.
constexpr int kNotFinite = 0x01 | 0x08 | 0x10 | 0x80;
constexpr int kZeroOrNotFinite = kNotFinite | 0x02 | 0x04;
template <int Class = kNotNormal> inline unsigned special(vd v) { return _mm512_fpclass_pd_mask(v, Class); }
template <int Class = kNotNormal> inline unsigned special(vf v) { return _mm512_fpclass_ps_mask(v, Class); }
// The lanes whose sign bit is set.
inline unsigned sign(vd v) { return _mm512_movepi64_mask(_mm512_castpd_si512(v)); }
inline unsigned sign(vf v) { return _mm512_movepi32_mask(_mm512_castps_si512(v)); }
// The same in mask registers, and their union there.
template <int Class> inline __mmask8 special_k(vd v) { return _mm512_fpclass_pd_mask(v, Class); }
template <int Class> inline __mmask16 special_k(vf v) { return _mm512_fpclass_ps_mask(v, Class); }
inline __mmask8 sign_k(vd v) { return _mm512_movepi64_mask(_mm512_castpd_si512(v)); }
inline __mmask16 sign_k(vf v) { return _mm512_movepi32_mask(_mm512_castps_si512(v)); }
inline __mmask8 either(__mmask8 a, __mmask8 b) { return _kor_mask8(a, b); }
inline __mmask16 either(__mmask16 a, __mmask16 b) { return _kor_mask16(a, b); }

// ------------------------------------------------------- short blocks
// The first count lanes (0 < count < the width) of a short last block, by
// masked loads and stores: read with the lanes past them ones, stored
// without them, so that no byte past either array is touched.
inline __mmask8 first_lanes_d(int count) { return static_cast<__mmask8>((1u << count) - 1u); }
inline __mmask16 first_lanes_f(int count) { return static_cast<__mmask16>((1u << count) - 1u); }
inline vd load_part(const double* p, int count) { return _mm512_mask_loadu_pd(broadcast(1.0), first_lanes_d(count), p); }
inline vf load_part(const float* p, int count) { return _mm512_mask_loadu_ps(broadcast(1.0f), first_lanes_f(count), p); }
inline void store_part(double* p, vd v, int count) { _mm512_mask_storeu_pd(p, first_lanes_d(count), v); }
inline void store_part(float* p, vf v, int count) { _mm512_mask_storeu_ps(p, first_lanes_f(count), v); }

// --------------------------------------------------------- lane masks
// Double lanes as a bit each, as AVX-512 compares give them: r where
// covered, else a NaN; the lanes whose magnitude lies in [lo, hi] (never
// a NaN's), those above zero, and those below b.
using lanes_mask = __mmask8;
inline vd only(lanes_mask covered, vd r) { return _mm512_mask_blend_pd(covered, broadcast(__builtin_nan("")), r); }
inline lanes_mask within(vd x, double lo, double hi) {
  const vd m = (vd)((vu)(x) & 0x7fffffffffffffffull);
  return _mm512_cmp_pd_mask(m, broadcast(lo), _CMP_GE_OQ) & _mm512_cmp_pd_mask(m, broadcast(hi), _CMP_LE_OQ);
}
inline lanes_mask positive(vd x) { return _mm512_cmp_pd_mask(x, broadcast(0.0), _CMP_GT_OQ); }
inline lanes_mask below(vd m, double b) { return _mm512_cmp_pd_mask(m, broadcast(b), _CMP_LT_OQ); }
// The lanes above b, as below compares.
inline lanes_mask above(vd m, double b) { return _mm512_cmp_pd_mask(m, broadcast(b), _CMP_GT_OQ); }
// yes where a lane of m is set, else no; whether any lane is, and all.
inline vd choose(lanes_mask m, vd yes, vd no) { return _mm512_mask_blend_pd(m, no, yes); }
inline bool any_of(lanes_mask m) { return m != 0; }
inline bool all_of(lanes_mask m) { return m == 0xff; }
// Whether any lane of a mask of lanes of ones is set (of either width).
inline bool any(vu m) { return _mm512_test_epi64_mask((__m512i)m, (__m512i)m) != 0; }
// The same of masks of lanes of ones, as the vector comparisons give them:
// yes where a lane of m is set, else no; whether any lane is, and all.
inline vd choose(vu m, vd yes, vd no) { return m ? yes : no; }
inline bool any_of(vu m) { return any(m); }
inline bool all_of(vu m) { return !any(~m); }
inline bool any(vuf m) { return any((vu)m); }
// yes where a lane of m is set, else no, for m of lanes of ones (all ones
// or none) of either width, as the vector comparisons give them.
template <class V, class M> [[gnu::always_inline]] inline V choose_lanes(M m, V yes, V no) { return m ? yes : no; }

// Float lanes as a bit each: a choice by them, a sign turned on them, the
// magnitude, the lanes whose magnitude lies in [lo, hi] (never a NaN's),
// and those of a below b.
using float_lanes = __mmask16;
inline vf choose(float_lanes m, vf yes, vf no) { return _mm512_mask_blend_ps(m, no, yes); }
// A choice between two constants by float lanes, and r where covered,
// else a NaN.
inline vf choose(float_lanes m, float yes, float no) { return choose(m, broadcast(yes), broadcast(no)); }
inline vf only(float_lanes covered, vf r) { return choose(covered, r, broadcast(__builtin_nanf(""))); }
inline vf flip_sign(vf x, float_lanes m) { return _mm512_mask_xor_ps(x, m, x, broadcast(-0.0f)); }
inline vf with_sign_of(vf m, vf s) { return _mm512_or_ps(m, _mm512_and_ps(s, broadcast(-0.0f))); }
inline vf magnitude(vf x) { return _mm512_abs_ps(x); }
inline float_lanes within(vf x, float lo, float hi) {
  const vf m = magnitude(x);
  return _mm512_cmp_ps_mask(m, broadcast(lo), _CMP_GE_OQ) & _mm512_cmp_ps_mask(m, broadcast(hi), _CMP_LE_OQ);
}
inline float_lanes less(vf a, vf b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
// The lanes of a at least b, and those whose sign bit is set.
inline float_lanes at_least(vf a, vf b) { return _mm512_cmp_ps_mask(a, b, _CMP_GE_OQ); }
inline float_lanes sign_bit_lanes(vf x) { return _mm512_movepi32_mask(_mm512_castps_si512(x)); }

// The magnitude of double lanes: the sign bit cleared.
inline vd magnitude(vd x) { return _mm512_abs_pd(x); }
// The lanes where a < b, a > b, a >= b, none of them where either is a
// NaN, and where a < b or a > b or either is a NaN: the quiet compares,
// raising invalid on a signalling NaN alone.
inline lanes_mask quiet_less(vd a, vd b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
inline float_lanes quiet_less(vf a, vf b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
inline lanes_mask quiet_greater(vd a, vd b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
inline float_lanes quiet_greater(vf a, vf b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
inline lanes_mask quiet_at_least(vd a, vd b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
inline float_lanes quiet_at_least(vf a, vf b) { return _mm512_cmp_ps_mask(a, b, _CMP_GE_OQ); }
inline lanes_mask below_or_nan(vd a, vd b) { return _mm512_cmp_pd_mask(a, b, _CMP_NGE_UQ); }
inline float_lanes below_or_nan(vf a, vf b) { return _mm512_cmp_ps_mask(a, b, _CMP_NGE_UQ); }
inline lanes_mask above_or_nan(vd a, vd b) { return _mm512_cmp_pd_mask(a, b, _CMP_NLE_UQ); }
inline float_lanes above_or_nan(vf a, vf b) { return _mm512_cmp_ps_mask(a, b, _CMP_NLE_UQ); }
// x in the first count lanes (0 < count < the width), ones past them: one
// blend on the mask of the first lanes.
inline vd ones_past(vd x, int count) { return _mm512_mask_blend_pd(first_lanes_d(count), broadcast(1.0), x); }
inline vf ones_past(vf x, int count) { return _mm512_mask_blend_ps(first_lanes_f(count), broadcast(1.0f), x); }
// Whether any lane of a register of integers is zero or negative: one
// compare into a mask register.
inline bool any_at_most_zero(vi m) { return _mm512_cmple_epi64_mask((__m512i)m, _mm512_setzero_si512()) != 0; }
inline bool any_at_most_zero(vif m) { return _mm512_cmple_epi32_mask((__m512i)m, _mm512_setzero_si512()) != 0; }
// Whether any lane of float lanes is set, and every one.
inline bool any_of(float_lanes m) { return m != 0; }
inline bool all_of(float_lanes m) { return m == 0xffff; }
// The lanes that hold a NaN, an infinity, a zero or a subnormal: one
// classification instruction.
inline float_lanes not_normal_lanes(vf x) { return _mm512_fpclass_ps_mask(x, kNotNormal); }
// The bits set in one operand and not the other.
inline vf differing_bits(vf a, vf b) {
  return _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(a), _mm512_castps_si512(b)));
}
// The sign bits of x alone.
inline vf sign_bits(vf x) {
  return _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(x), _mm512_set1_epi32(INT32_MIN)));
}
// The unsigned maximum of each 32-bit lane.
inline vuf max_words(vuf a, vuf b) { return (vuf)_mm512_max_epu32((__m512i)a, (__m512i)b); }
// r with every bit set in the lanes of m (a NaN there).
inline vf ones_where(float_lanes m, vf r) { return _mm512_mask_mov_ps(r, m, _mm512_castsi512_ps(_mm512_set1_epi32(-1))); }
// yes where the sign bit of a lane of m is set, else no: a blend on the
// signs moved into a mask register.
inline vd by_sign_bit(vu m, vd yes, vd no) { return _mm512_mask_blend_pd(_mm512_movepi64_mask((__m512i)m), no, yes); }
inline vf by_sign_bit(vuf m, vf yes, vf no) { return _mm512_mask_blend_ps(_mm512_movepi32_mask((__m512i)m), no, yes); }
// Whether every lane of a comparison's lanes of ones is set.
inline bool all_of(decltype(vd{} < vd{}) m) { return sign((vd)m) == 0xffu; }
inline bool all_of(decltype(vf{} < vf{}) m) { return sign((vf)m) == 0xffffu; }
// The lanes of a mask as lanes of ones, as the compares give them below
// AVX-512.
inline vu lanes_of_ones(lanes_mask m) { return (vu)_mm512_movm_epi64(m); }
// The lanes of a above the constant b or a NaN as lanes of ones, for the
// forms that or them onto a result: one compare into a mask register,
// then the mask as lanes.
[[gnu::always_inline]] inline vu beyond_lanes(vd a, double b) { return lanes_of_ones(above_or_nan(a, broadcast(b))); }
[[gnu::always_inline]] inline vuf beyond_lanes(vf a, float b) { return (vuf)_mm512_movm_epi32(above_or_nan(a, broadcast(b))); }

// ------------------------------------------------ arithmetic by instruction
// (The forms zero-masked: the unmasked ones start from an undefined
// register that the compiler warns of.)
// Whether a * b + c rounds once here (fused_mul_add): always.
inline constexpr bool fused_products = true;
// a * b + c rounded once, in either precision's lanes.
template <class V> inline V fused_mul_add(V a, V b, V c) {
  if constexpr (sizeof(a[0]) == sizeof(float)) return _mm512_fmadd_ps(a, b, c);
  else return _mm512_fmadd_pd(a, b, c);
}
// Rounding by one instruction, in the direction that Imm (or R) names,
// raising no inexact flag (only a signalling NaN raises anything).
template <int Imm> inline vd round_by(vd x) { return _mm512_maskz_roundscale_pd(0xff, x, Imm | _MM_FROUND_NO_EXC); }
template <int Imm> inline vf round_by(vf x) { return _mm512_maskz_roundscale_ps(0xffff, x, Imm | _MM_FROUND_NO_EXC); }
template <Rounding R> inline vd round_by(vd x) {
  return _mm512_maskz_roundscale_pd(0xff, x, int(R) | _MM_FROUND_NO_EXC);
}
template <Rounding R> inline vf round_by(vf x) {
  return _mm512_maskz_roundscale_ps(0xffff, x, int(R) | _MM_FROUND_NO_EXC);
}
// To the nearest integer, halfway cases away from zero, exact in every
// rounding direction and for a finite x raising nothing: the integral
// part of x + 1/2 with x's sign, the sum rounded toward zero whatever the
// direction (and raising nothing), so that it never reaches the next
// integer where the exact sum falls short of it.
inline vd round_half_away(vd x) {
  const vd half = (vd)((vu)(broadcast(0.5)) | ((vu)(x) & 0x8000000000000000ull));
  return round_by<Rounding::toward_zero>(_mm512_maskz_add_round_pd(0xff, x, half, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
}
inline vf round_half_away(vf x) {
  const vf half = (vf)((vuf)(broadcast(0.5f)) | ((vuf)(x) & 0x80000000u));
  return round_by<Rounding::toward_zero>(_mm512_maskz_add_round_ps(0xffff, x, half, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
}
// c - a b and s^2 - x rounded once, by one fused operation each (exact
// where the result is a double: s^2 - x for s the rounded root of x).
inline vd residual(vd a, vd b, vd c) { return _mm512_fnmadd_pd(a, b, c); }
inline vf residual(vf a, vf b, vf c) { return _mm512_fnmadd_ps(a, b, c); }
inline vd square_excess(vd s, vd x) { return fused_mul_add(s, s, -x); }
// The double whose bits are 0x553ef0ff289dd796 less a third of m's: within
// 3.5% of m^(-1/3) for a normal m.
inline vd third_of_bits(vd m) {
  const __m512i third = _mm512_cvttpd_epi64(_mm512_cvtepi64_pd(_mm512_castpd_si512(m)) * (1.0 / 3.0));
  return _mm512_castsi512_pd(_mm512_sub_epi64(_mm512_set1_epi64(0x553ef0ff289dd796ll), third));
}
// The products of the lower 32 bits of each 64-bit lane, unsigned.
// (The zero-masked form of every lane: the plain one's undefined source
// fails the build's uninitialized-value warning once inlined.)
inline vu low_words_product(vu a, vu b) { return (vu)_mm512_maskz_mul_epu32(0xff, (__m512i)a, (__m512i)b); }
// The integer lanes of x rounded toward zero.
inline vif truncated_ints(vf x) { return (vif)_mm512_maskz_cvttps_epi32(0xffff, x); }
// c - a * b rounded once.
template <class V> inline V fused_neg_mul_add(V a, V b, V c) {
  if constexpr (sizeof(a[0]) == sizeof(float)) return _mm512_fnmadd_ps(a, b, c);
  else return _mm512_fnmadd_pd(a, b, c);
}
// k the nearest integer to x PerUnit and r = x - k Unit, exact for the
// units and magnitudes the forms reduce by (constants of the form, in the
// precision of x).
template <auto PerUnit, auto Unit, class V> inline void nearest_multiple(V x, V& k, V& r) {
  k = round_by<Rounding::nearest>(x * PerUnit);
  r = x - k * Unit;
}
// The square root correctly rounded.
inline vd sqrt_d(vd x) { return _mm512_maskz_sqrt_pd(0xff, x); }
inline vf sqrt_f(vf x) { return _mm512_maskz_sqrt_ps(0xffff, x); }
// x to the nearest integer (ties to even), and toward minus infinity.
inline vf nearest_integral(vf x) { return round_by<_MM_FROUND_TO_NEAREST_INT>(x); }
inline vf floor_integral(vf x) { return round_by<_MM_FROUND_TO_NEG_INF>(x); }
// The 32-bit integers of float lanes rounded in the current direction.
inline vif rounded_ints(vf x) { return (vif)_mm512_maskz_cvtps_epi32(0xffff, x); }
// The processor's maximum and minimum: the second operand of two equal
// ones (and of a NaN, raising invalid).
inline vd max_of(vd a, vd b) { return _mm512_maskz_max_pd(0xff, a, b); }
inline vf max_of(vf a, vf b) { return _mm512_maskz_max_ps(0xffff, a, b); }
inline vd min_of(vd a, vd b) { return _mm512_maskz_min_pd(0xff, a, b); }
inline vf min_of(vf a, vf b) { return _mm512_maskz_min_ps(0xffff, a, b); }
// v 2^m for m integral: one scaling instruction.
inline vf scaled_by(vf v, vf m) { return _mm512_maskz_scalef_ps(0xffff, v, m); }
// 1/x to 14 bits or better, for the corrections that need no more.
inline vd rough_reciprocal(vd x) { return _mm512_maskz_rcp14_pd(0xff, x); }
inline vf rough_reciprocal(vf x) { return _mm512_maskz_rcp14_ps(0xffff, x); }
// 1/sqrt(x) to 14 bits or better.
inline vd rough_reciprocal_sqrt(vd x) { return _mm512_maskz_rsqrt14_pd(0xff, x); }
// 1/x near enough for the corrections that take up what the quotient
// lacks: the estimate within 2^-14 and one Newton step (2^-27).
[[gnu::always_inline]] inline vf near_reciprocal(vf x) {
  const vf y0 = _mm512_maskz_rcp14_ps(0xffff, x);
  return fused_mul_add(y0, _mm512_fnmadd_ps(x, y0, broadcast(1.0f)), y0);
}
// One range instruction each (the sign of the operand it picks; -0 below
// +0): Imm 4 the smaller, 5 the larger, 6 the one of the smaller
// magnitude, 7 of the larger, equal magnitudes taken as lanes_real.hpp's
// forms by magnitude take them.
template <int Imm> inline vd range_of(vd a, vd b) { return _mm512_range_pd(a, b, Imm); }
template <int Imm> inline vf range_of(vf a, vf b) { return _mm512_range_ps(a, b, Imm); }
// The operand of the larger magnitude, of equal magnitudes the larger (-0
// below +0), and of the smaller, the smaller; the larger and the smaller
// of two numbers (+0 above -0): one range instruction each.
template <class V> inline V larger_magnitude(V a, V b) { return range_of<7>(a, b); }
template <class V> inline V smaller_magnitude(V a, V b) { return range_of<6>(a, b); }
template <class V> inline V larger(V a, V b) { return range_of<5>(a, b); }
template <class V> inline V smaller(V a, V b) { return range_of<4>(a, b); }

// -------------------------------------------------------------- tables
// Lane k of row[idx[k]], for a table row of 16 (padded) entries and
// indices below 16: one permute of two registers.
inline vd pick(const double (&row)[16], vu idx) {
  return _mm512_permutex2var_pd(_mm512_loadu_pd(row), (__m512i)idx, _mm512_loadu_pd(row + 8));
}
// Lane k of row[j[k] mod 16] in float lanes, j the lanes' 32-bit
// integers: one permute.
using float_ints = __m512i;
inline vf sixteenth(const float (&row)[16], float_ints j) { return _mm512_maskz_permutexvar_ps(0xffff, j, _mm512_load_ps(row)); }
// Lane k of row[j[k]] for a row of 8 entries and indices below 8: one
// permute.
inline vd eighth(const double (&row)[8], vu j) {
  const vd h = _mm512_loadu_pd(row);
  return _mm512_permutex2var_pd(h, (__m512i)j, h);
}
// The same from two rows at once.
inline void eighth(const double (&hi)[8], const double (&lo)[8], vu j, vd& th, vd& tl) {
  const vd h = _mm512_loadu_pd(hi), l = _mm512_loadu_pd(lo);
  th = _mm512_permutex2var_pd(h, (__m512i)j, h);
  tl = _mm512_permutex2var_pd(l, (__m512i)j, l);
}
// The index a table read by lanes takes for idx in a table of Rows
// entries: the permutes read idx mod 16, within their row whatever idx,
// and the lanes past Rows are the caller's unused ones: idx itself.
template <unsigned Rows> inline vu pick_index(vu idx) { return idx; }
// Lane k of row[idx[k]] for a row of 32 (padded) entries and indices below
// 32: one permute of two registers.
using row_index = __m512i;
inline row_index row_index_of(float_ints idx) { return idx; }
inline vf row_entry(const float (&row)[32], row_index j) {
  return _mm512_permutex2var_ps(_mm512_load_ps(row), j, _mm512_load_ps(row + 16));
}
// Lane k of row[j[k] mod 8], as AVX2's permute of eight floats reads its
// indices: the row twice in one register, whose permute reads j mod 16.
inline vf eighth(const float (&row)[8], float_ints j) {
  return _mm512_maskz_permutexvar_ps(0xffff, j, _mm512_maskz_broadcast_f32x8(0xffff, _mm256_loadu_ps(row)));
}
// The halves of a register of floats (or of 32-bit integers) as doubles,
// as AVX2's header widens them: each half extracted (the casts to the
// lower half extract it unmasked, from an undefined register), then
// converted.
template <int Half> [[gnu::always_inline]] inline __m256d half_of(__m512d x) { return _mm512_maskz_extractf64x4_pd(0xf, x, Half); }
[[gnu::always_inline]] inline vd lower_doubles(vf x) { return _mm512_maskz_cvtps_pd(0xff, (__m256)half_of<0>((__m512d)x)); }
[[gnu::always_inline]] inline vd upper_doubles(vf x) { return _mm512_maskz_cvtps_pd(0xff, (__m256)half_of<1>((__m512d)x)); }
[[gnu::always_inline]] inline vd lower_doubles(vif k) { return _mm512_maskz_cvtepi32_pd(0xff, (__m256i)half_of<0>((__m512d)k)); }
[[gnu::always_inline]] inline vd upper_doubles(vif k) { return _mm512_maskz_cvtepi32_pd(0xff, (__m256i)half_of<1>((__m512d)k)); }
// Lane k of row[j[k] mod 4 + 4 ((k / 4) mod 2)], a row of the four entries
// of each quarter twice, as AVX2's header reads its halves: the row in
// each half of the register, a permute within each quarter.
inline vf fourth(const float (&row)[8], vif j) {
  return _mm512_maskz_permutevar_ps(0xffff, _mm512_maskz_broadcast_f32x8(0xffff, _mm256_loadu_ps(row)), (__m512i)j);
}
// The register whose 128-bit quarters are a, b, c and d, lowest first.
[[gnu::always_inline]] inline __m512d from_quarters(__m128d a, __m128d b, __m128d c, __m128d d) {
  const __m256d low = _mm256_insertf128_pd(_mm256_castpd128_pd256(a), b, 1);
  const __m256d high = _mm256_insertf128_pd(_mm256_castpd128_pd256(c), d, 1);
  return _mm512_maskz_insertf64x4(0xff, _mm512_castpd256_pd512(low), high, 1);
}
// The two columns of rows of two doubles (16 bytes, aligned) at the byte
// offsets at[step k] of lane k, as AVX2's header takes them: the rows'
// first entries, then their second, by a plain load of each row (the
// gathers cost more), two lanes to a quarter, parted by two unpacks. The
// offsets the low words of 64-bit lanes as stored (step 2), or the lanes
// themselves (two_columns of vu, step 1); or (column_through_memory,
// column K alone, the loads of the other column's call the same) stored
// and loaded back as the low words of the lanes, which moves them to
// integer registers by loads.
[[gnu::always_inline]] inline void two_columns_of(const char* rows, const auto& at, int step, vd& first, vd& second) {
  auto row = [&](int k) __attribute__((always_inline)) { return _mm_load_pd(reinterpret_cast<const double*>(rows + at[step * k])); };
  const __m512d even = from_quarters(row(0), row(2), row(4), row(6));
  const __m512d odd = from_quarters(row(1), row(3), row(5), row(7));
  first = _mm512_maskz_unpacklo_pd(0xff, even, odd);
  second = _mm512_maskz_unpackhi_pd(0xff, even, odd);
}
[[gnu::always_inline]] inline void two_columns(const char* rows, const unsigned (&at)[sizeof(vd) / sizeof(unsigned)], vd& first, vd& second) {
  two_columns_of(rows, at, 2, first, second);
}
[[gnu::always_inline]] inline void two_columns(const void* rows, vu at, vd& first, vd& second) {
  two_columns_of(static_cast<const char*>(rows), at, 1, first, second);
}
template <int K> [[gnu::always_inline]] inline vd column_through_memory(const void* rows, vu at) {
  alignas(64) unsigned words[16];
  _mm512_store_si512(words, (__m512i)at);
  vd first, second;
  two_columns_of(static_cast<const char*>(rows), words, 2, first, second);
  if constexpr (K == 0) return first;
  else return second;
}
// The same of a table of rows of two floats, lane k's row rows[at[k]]:
// loads of 64 bits, two to a quarter, parted by two shuffles.
template <std::size_t N>
[[gnu::always_inline]] inline void two_columns(const float (&rows)[N][2], const unsigned (&at)[sizeof(vf) / sizeof(unsigned)], vf& first, vf& second) {
  auto two = [&](int k) __attribute__((always_inline)) {
    const __m128 low = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(rows[at[k]])));
    return (__m128d)_mm_loadh_pi(low, reinterpret_cast<const __m64*>(rows[at[k + 1]]));
  };
  const __m512 even = (__m512)from_quarters(two(0), two(4), two(8), two(12));
  const __m512 odd = (__m512)from_quarters(two(2), two(6), two(10), two(14));
  first = _mm512_maskz_shuffle_ps(0xffff, even, odd, _MM_SHUFFLE(2, 0, 2, 0));
  second = _mm512_maskz_shuffle_ps(0xffff, even, odd, _MM_SHUFFLE(3, 1, 3, 1));
}

}  // namespace rvn::standin::vml::simd
