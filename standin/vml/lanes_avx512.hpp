// The lane vocabulary of AVX-512 (tier 9): eight doubles or sixteen floats
// a register, lane masks a bit each in mask registers. The vector and
// integer-lane types, whole and partial loads and stores, the
// classification of lanes (special, sign), and the lane helpers that take
// this instruction set's own instructions. Included by lanes.hpp alone,
// which picks it for the tier and adds the helpers every tier shares.
#pragma once

#include <immintrin.h>

#include "rounding.hpp"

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
inline vd broadcast(double x) { return _mm512_set1_pd(x); }
inline vf broadcast(float x) { return _mm512_set1_ps(x); }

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
// yes where a lane of m is set, else no; whether any lane is, and all.
inline vd choose(lanes_mask m, vd yes, vd no) { return _mm512_mask_blend_pd(m, no, yes); }
inline bool any_of(lanes_mask m) { return m != 0; }
inline bool all_of(lanes_mask m) { return m == 0xff; }
// Whether any lane of a mask of lanes of ones is set.
inline bool any(vu m) { return _mm512_test_epi64_mask((__m512i)m, (__m512i)m) != 0; }

// Float lanes as a bit each: a choice by them, a sign turned on them, the
// magnitude, the lanes whose magnitude lies in [lo, hi] (never a NaN's),
// and those of a below b.
using float_lanes = __mmask16;
inline vf choose(float_lanes m, vf yes, vf no) { return _mm512_mask_blend_ps(m, no, yes); }
inline vf flip_sign(vf x, float_lanes m) { return _mm512_mask_xor_ps(x, m, x, broadcast(-0.0f)); }
inline vf with_sign_of(vf m, vf s) { return _mm512_or_ps(m, _mm512_and_ps(s, broadcast(-0.0f))); }
inline vf magnitude(vf x) { return _mm512_abs_ps(x); }
inline float_lanes within(vf x, float lo, float hi) {
  const vf m = magnitude(x);
  return _mm512_cmp_ps_mask(m, broadcast(lo), _CMP_GE_OQ) & _mm512_cmp_ps_mask(m, broadcast(hi), _CMP_LE_OQ);
}
inline float_lanes less(vf a, vf b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }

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
// Whether every lane of a comparison's lanes of ones is set.
inline bool all_of(decltype(vd{} < vd{}) m) { return sign((vd)m) == 0xffu; }
inline bool all_of(decltype(vf{} < vf{}) m) { return sign((vf)m) == 0xffffu; }
// The lanes of a mask as lanes of ones, as the compares give them below
// AVX-512.
inline vu lanes_of_ones(lanes_mask m) { return (vu)_mm512_movm_epi64(m); }
// The unsigned maximum of each 32-bit lane.
inline vuf max_words(vuf a, vuf b) { return (vuf)_mm512_max_epu32((__m512i)a, (__m512i)b); }
// The blend on the sign bit of lanes of ones: no form takes it here (mask
// registers choose instead).
#define RVN_SIMD_NO_INSTRUCTION_ gnu::error("no such instruction at this tier: forms.hpp must not choose this form here")
[[RVN_SIMD_NO_INSTRUCTION_]] vd by_sign_bit(vu m, vd yes, vd no);
[[RVN_SIMD_NO_INSTRUCTION_]] vf by_sign_bit(vuf m, vf yes, vf no);
[[RVN_SIMD_NO_INSTRUCTION_]] vd by_sign_bit(vu m, double yes, double no);
#undef RVN_SIMD_NO_INSTRUCTION_

// ------------------------------------------------ arithmetic by instruction
// (The forms zero-masked: the unmasked ones start from an undefined
// register that the compiler warns of.)
// a * b + c rounded once, in either precision's lanes.
template <class V> inline V fused_mul_add(V a, V b, V c) {
  if constexpr (sizeof(a[0]) == sizeof(float)) return _mm512_fmadd_ps(a, b, c);
  else return _mm512_fmadd_pd(a, b, c);
}
// Rounding by one instruction, in the direction that Imm names, raising
// no inexact flag (only a signalling NaN raises anything).
template <int Imm> inline vd round_by(vd x) { return _mm512_maskz_roundscale_pd(0xff, x, Imm | _MM_FROUND_NO_EXC); }
template <int Imm> inline vf round_by(vf x) { return _mm512_maskz_roundscale_ps(0xffff, x, Imm | _MM_FROUND_NO_EXC); }
// The rounding in the direction that R names.
static_assert(int(Rounding::nearest) == _MM_FROUND_TO_NEAREST_INT && int(Rounding::down) == _MM_FROUND_TO_NEG_INF &&
              int(Rounding::up) == _MM_FROUND_TO_POS_INF && int(Rounding::toward_zero) == _MM_FROUND_TO_ZERO &&
              int(Rounding::current) == _MM_FROUND_CUR_DIRECTION);
template <Rounding R> inline vd round_by(vd x) { return _mm512_maskz_roundscale_pd(0xff, x, static_cast<int>(R) | _MM_FROUND_NO_EXC); }
template <Rounding R> inline vf round_by(vf x) { return _mm512_maskz_roundscale_ps(0xffff, x, static_cast<int>(R) | _MM_FROUND_NO_EXC); }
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
// 1/x to 14 bits or better, for the corrections that need no more.
inline vd rough_reciprocal(vd x) { return _mm512_maskz_rcp14_pd(0xff, x); }
inline vf rough_reciprocal(vf x) { return _mm512_maskz_rcp14_ps(0xffff, x); }
// 1/x near enough for the corrections that take up what the quotient
// lacks: the estimate within 2^-14 and one Newton step (2^-27).
[[gnu::always_inline]] inline vf near_reciprocal(vf x) {
  const vf y0 = _mm512_maskz_rcp14_ps(0xffff, x);
  return fused_mul_add(y0, _mm512_fnmadd_ps(x, y0, broadcast(1.0f)), y0);
}
// The nearest integer of each float lane in the current rounding mode (the
// conversion's 0x80000000 beyond the 32-bit range).
[[gnu::always_inline]] inline vif rounded_ints(vf x) { return (vif)_mm512_cvtps_epi32(x); }
// One range instruction each (the sign of the operand it picks; -0 below
// +0): Imm 4 the smaller, 5 the larger, 6 the one of the smaller
// magnitude, 7 of the larger, equal magnitudes taken as lanes_real.hpp's
// forms by magnitude take them.
template <int Imm> inline vd range_of(vd a, vd b) { return _mm512_range_pd(a, b, Imm); }
template <int Imm> inline vf range_of(vf a, vf b) { return _mm512_range_ps(a, b, Imm); }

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

}  // namespace rvn::standin::vml::simd
