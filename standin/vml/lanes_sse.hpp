// The lane vocabulary of SSE (tiers 3 to 5, SSSE3 to SSE4.2; the SSE4.1
// parts under RVN_VML_TIER >= 4): two doubles or four floats a register,
// lane masks as lanes of ones. The vector and integer-lane types, whole
// and partial loads and stores, the classification of lanes (special,
// sign), and the lane helpers that take this instruction set's own
// instructions. Included by lanes.hpp alone, which picks it for the tier
// and adds the helpers every tier shares.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstring>

#include <immintrin.h>
#include <sleef.h>

namespace rvn::standin::vml::simd {

// The instruction set and the lanes of a double and of a float register
// in SLEEF's entry names (RVN_LANES_SLEEF of lanes.hpp).
#if RVN_VML_TIER >= 4
#define RVN_SIMD_ISA sse4
#else
#define RVN_SIMD_ISA sse2
#endif
#define RVN_SIMD_WD 2
#define RVN_SIMD_WF 4
using vd = __m128d;
using vf = __m128;
// The integer lanes of vd and vf: a lane mask or the bits of a lane.
using vu = unsigned long long __attribute__((vector_size(sizeof(vd))));
using vi = long long __attribute__((vector_size(sizeof(vd))));
using vuf = unsigned __attribute__((vector_size(sizeof(vf))));
using vif = int __attribute__((vector_size(sizeof(vf))));

inline vd load(const double* p) { return _mm_loadu_pd(p); }
inline vf load(const float* p) { return _mm_loadu_ps(p); }
inline void store(double* p, vd v) { _mm_storeu_pd(p, v); }
inline void store(float* p, vf v) { _mm_storeu_ps(p, v); }
// 32-bit integer lanes to words aligned to the register's size.
inline void store_aligned(unsigned* p, vif v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), (__m128i)v); }
inline vd broadcast(double x) { return _mm_set1_pd(x); }
inline vf broadcast(float x) { return _mm_set1_ps(x); }

}  // namespace rvn::standin::vml::simd

// The vocabulary's operations that every instruction set writes alike.
#include "lane_steps.hpp"

namespace rvn::standin::vml::simd {

// ------------------------------------------------------------ classes
// The classes of lanes as the lowest magnitude of the lanes that are not
// special (NaNs and magnitudes above the largest finite always are): the
// least normal, above zero, or zero; the lanes (a bit each) whose
// magnitude is not within the class's range.
constexpr int kNotNormal = 0, kZeroOrNotFinite = 1, kNotFinite = 2;
template <int Class = kNotNormal> inline unsigned special(vd v) {
  const vd m = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
  vd ok = _mm_cmple_pd(m, _mm_set1_pd(DBL_MAX));
  if constexpr (Class == kNotNormal) ok = _mm_and_pd(ok, _mm_cmpge_pd(m, _mm_set1_pd(DBL_MIN)));
  if constexpr (Class == kZeroOrNotFinite) ok = _mm_and_pd(ok, _mm_cmpgt_pd(m, _mm_setzero_pd()));
  return _mm_movemask_pd(ok) ^ 0x3u;
}
template <int Class = kNotNormal> inline unsigned special(vf v) {
  const vf m = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
  vf ok = _mm_cmple_ps(m, _mm_set1_ps(FLT_MAX));
  if constexpr (Class == kNotNormal) ok = _mm_and_ps(ok, _mm_cmpge_ps(m, _mm_set1_ps(FLT_MIN)));
  if constexpr (Class == kZeroOrNotFinite) ok = _mm_and_ps(ok, _mm_cmpgt_ps(m, _mm_setzero_ps()));
  return _mm_movemask_ps(ok) ^ 0xfu;
}
// The lanes whose sign bit is set.
inline unsigned sign(vd v) { return _mm_movemask_pd(v); }
inline unsigned sign(vf v) { return _mm_movemask_ps(v); }

// ------------------------------------------------------- short blocks
// The first count lanes (0 < count < the width) of a short last block:
// read with the lanes past them ones, stored without them, so that no
// byte past either array is touched. Two or four lanes: copies.
template <class T, class V>
inline V load_part_by_copies(const T* p, int count) {
  T v[sizeof(V) / sizeof(T)];
  for (int k = 0; k < static_cast<int>(sizeof(V) / sizeof(T)); ++k) v[k] = k < count ? p[k] : T(1);
  return load(v);
}
template <class T, class V>
inline void store_part_by_copies(T* p, V v, int count) {
  T w[sizeof(V) / sizeof(T)];
  store(w, v);
  std::memcpy(p, w, static_cast<size_t>(count) * sizeof(T));
}
inline vd load_part(const double* p, int count) { return load_part_by_copies<double, vd>(p, count); }
inline vf load_part(const float* p, int count) { return load_part_by_copies<float, vf>(p, count); }
inline void store_part(double* p, vd v, int count) { store_part_by_copies(p, v, count); }
inline void store_part(float* p, vf v, int count) { store_part_by_copies(p, v, count); }

// --------------------------------------------------------- lane masks
// Whether any lane of a mask of lanes of ones is set (of double lanes, and
// of float lanes: any of double lanes reads one bit of each double lane).
inline bool any(vu m) { return _mm_movemask_pd((__m128d)m) != 0; }
inline bool any(vuf m) { return _mm_movemask_ps((__m128)m) != 0; }
// yes where a lane of m is set, else no, for m of lanes of ones (all ones
// or none) of either width.
template <class V, class M> [[gnu::always_inline]] inline V choose_lanes(M m, V yes, V no) { return m ? yes : no; }

// The magnitude of the lanes: the sign bit cleared.
inline vd magnitude(vd x) { return _mm_andnot_pd(broadcast(-0.0), x); }
inline vf magnitude(vf x) { return _mm_andnot_ps(broadcast(-0.0f), x); }
// The quiet compares (lanes of ones where a < b, a > b, a >= b, none of
// them for a NaN; and a < b or a > b or a NaN, raising invalid on a
// signalling NaN alone): SSE's compares of an order signal on any NaN, so
// there are none here, and no form that asks for one runs at these tiers.
#define RVN_SIMD_NO_INSTRUCTION_ gnu::error("no such instruction at this tier: forms.hpp must not choose this form here")
[[RVN_SIMD_NO_INSTRUCTION_]] vu quiet_less(vd a, vd b);
[[RVN_SIMD_NO_INSTRUCTION_]] vuf quiet_less(vf a, vf b);
[[RVN_SIMD_NO_INSTRUCTION_]] vu quiet_greater(vd a, vd b);
[[RVN_SIMD_NO_INSTRUCTION_]] vuf quiet_greater(vf a, vf b);
[[RVN_SIMD_NO_INSTRUCTION_]] vu quiet_at_least(vd a, vd b);
[[RVN_SIMD_NO_INSTRUCTION_]] vuf quiet_at_least(vf a, vf b);
[[RVN_SIMD_NO_INSTRUCTION_]] vu below_or_nan(vd a, vd b);
[[RVN_SIMD_NO_INSTRUCTION_]] vuf below_or_nan(vf a, vf b);
[[RVN_SIMD_NO_INSTRUCTION_]] vu above_or_nan(vd a, vd b);
[[RVN_SIMD_NO_INSTRUCTION_]] vuf above_or_nan(vf a, vf b);
// (And the lanes of a above the constant b or a NaN, the same.)
[[RVN_SIMD_NO_INSTRUCTION_]] vu beyond_lanes(vd a, double b);
[[RVN_SIMD_NO_INSTRUCTION_]] vuf beyond_lanes(vf a, float b);
// x in the first count lanes (0 < count < the width), ones past them: by
// copies.
template <class T, class V> inline V ones_past_by_copies(V x, int count) {
  T v[sizeof(V) / sizeof(T)];
  store(v, x);
  for (int k = count; k < static_cast<int>(sizeof(V) / sizeof(T)); ++k) v[k] = T(1);
  return load(v);
}
inline vd ones_past(vd x, int count) { return ones_past_by_copies<double>(x, count); }
inline vf ones_past(vf x, int count) { return ones_past_by_copies<float>(x, count); }
// Whether any lane of a register of integers is zero or negative.
inline bool any_at_most_zero(vi m) { return any((vu)(m <= 0)); }
inline bool any_at_most_zero(vif m) { return any((vu)(m <= 0)); }
// The unsigned maximum of each 32-bit lane (SSE4.1).
#if RVN_VML_TIER >= 4
inline vuf max_words(vuf a, vuf b) { return (vuf)_mm_max_epu32((__m128i)a, (__m128i)b); }
#else
[[RVN_SIMD_NO_INSTRUCTION_]] vuf max_words(vuf a, vuf b);
#endif
// -------------------------------------------------------------- tables
// Lane k of row[j[k]] in float lanes, j the lanes' 32-bit integers below
// 16: a lane at a time.
using float_ints = vuf;
inline vf sixteenth(const float (&row)[16], float_ints j) {
  vf r;
  for (int k = 0; k < RVN_SIMD_WF; ++k) r[k] = row[j[k]];
  return r;
}
// a * b + c rounded once: no such instruction before FMA.
template <class V> [[RVN_SIMD_NO_INSTRUCTION_]] V fused_mul_add(V a, V b, V c);
// The double whose bits are a constant less a third of those of m, an
// estimate of m^(-1/3): no 64-bit conversions here.
[[RVN_SIMD_NO_INSTRUCTION_]] vd third_of_bits(vd m);
// To the nearest integer, halfway cases to even, below SSE4.1: no form
// asks for it there.
[[RVN_SIMD_NO_INSTRUCTION_]] vd round_to_nearest_by_steps(vd x);
[[RVN_SIMD_NO_INSTRUCTION_]] vf round_to_nearest_by_steps(vf x);
// The bits set in one operand and not the other.
inline vf differing_bits(vf a, vf b) { return _mm_xor_ps(a, b); }
// The sign bits of x alone.
inline vf sign_bits(vf x) { return _mm_and_ps(x, broadcast(-0.0f)); }

// Float lanes as lanes of ones and the lanes' 32-bit integers, the types
// the forms in float lanes name. Those forms run from tier 7 alone
// (forms.hpp): what they ask of float lanes is declared here only.
using float_lanes = vif;
[[RVN_SIMD_NO_INSTRUCTION_]] vf choose(float_lanes m, vf yes, vf no);
[[RVN_SIMD_NO_INSTRUCTION_]] bool any_of(float_lanes m);
[[RVN_SIMD_NO_INSTRUCTION_]] float_lanes not_normal_lanes(vf x);
[[RVN_SIMD_NO_INSTRUCTION_]] vf scaled_by(vf v, vf m);
using row_index = float_ints;
[[RVN_SIMD_NO_INSTRUCTION_]] row_index row_index_of(float_ints idx);
[[RVN_SIMD_NO_INSTRUCTION_]] vf row_entry(const float (&row)[32], const row_index& j);
// Rounding by one instruction needs SSE4.1 (from tier 4, further on).
#if RVN_VML_TIER < 4
[[RVN_SIMD_NO_INSTRUCTION_]] vf nearest_integral(vf x);
[[RVN_SIMD_NO_INSTRUCTION_]] vf floor_integral(vf x);
#endif

// The 32-bit integers of float lanes rounded in the current direction.
inline vif rounded_ints(vf x) { return (vif)_mm_cvtps_epi32(x); }

// -------------------------------------------------------------- tables
// Lane k of row[j[k]] for a row of 8 entries and indices below 8.
inline vd eighth(const double (&row)[8], vu j) {
  vd r;
  for (int k = 0; k < RVN_SIMD_WD; ++k) r[k] = row[j[k]];
  return r;
}
// The same from two rows at once, in one pass over the lanes.
inline void eighth(const double (&hi)[8], const double (&lo)[8], vu j, vd& th, vd& tl) {
  vd h, l;  // filled a lane at a time in registers, then handed back
  for (int k = 0; k < RVN_SIMD_WD; ++k) h[k] = hi[j[k]], l[k] = lo[j[k]];
  th = h;
  tl = l;
}
// The index a table read by lanes takes for idx in a table of Rows
// entries: idx where it is below Rows, else the last entry, so that the
// lanes the caller does not use still read within the table.
template <unsigned Rows> inline vu pick_index(vu idx) { return idx < Rows ? idx : Rows - 1; }
// The halves of a register of floats (or of 32-bit integers) as doubles by
// AVX2's own instructions: none here.
[[RVN_SIMD_NO_INSTRUCTION_]] vd lower_doubles(vf x);
[[RVN_SIMD_NO_INSTRUCTION_]] vd upper_doubles(vf x);
[[RVN_SIMD_NO_INSTRUCTION_]] vd lower_doubles(vif k);
[[RVN_SIMD_NO_INSTRUCTION_]] vd upper_doubles(vif k);

// Lane k of row[j[k]] in float lanes, j the lanes' 32-bit integers below
// 16: a lane at a time.
// Lane k of row[j[k] mod 8] in float lanes (AVX2's permute): none here.
[[RVN_SIMD_NO_INSTRUCTION_]] vf eighth(const float (&row)[8], float_ints j);
// The two columns of rows of two doubles at the byte offsets of the lanes
// of at, by plain loads of each row (AVX's insertions): none here.
[[RVN_SIMD_NO_INSTRUCTION_]] void two_columns(const void* rows, vu at, vd& first, vd& second);
template <int K> [[RVN_SIMD_NO_INSTRUCTION_]] vd column_through_memory(const void* rows, vu at);

// Lanes of ones where m > b, by the vector comparison (as below of
// lanes.hpp compares).
inline vu above(vd m, double b) { return (vu)(m > b); }
// r with every bit set in the lanes of m (a NaN there).
inline vf ones_where(vuf m, vf r) { return _mm_or_ps(r, (vf)m); }
// yes where the sign bit of a lane of m is set, else no: one blend on the
// mask as it is (SSE4.1), or below it the vector conditional on the sign.
#if RVN_VML_TIER >= 4
inline vd by_sign_bit(vu m, vd yes, vd no) { return _mm_blendv_pd(no, yes, (vd)m); }
inline vf by_sign_bit(vuf m, vf yes, vf no) { return _mm_blendv_ps(no, yes, (vf)m); }
#else
inline vd by_sign_bit(vu m, vd yes, vd no) { return (vi)m < 0 ? yes : no; }
inline vf by_sign_bit(vuf m, vf yes, vf no) { return (vif)m < 0 ? yes : no; }
#endif
#include "absent_below_avx2.inc"
// Whether every lane of a comparison's lanes of ones is set.
inline bool all_of(decltype(vd{} < vd{}) m) { return _mm_movemask_pd((vd)m) == 0x3; }
inline bool all_of(decltype(vf{} < vf{}) m) { return _mm_movemask_ps((vf)m) == 0xf; }
// The lanes of a mask as lanes of ones: the compares' masks are.
inline vu lanes_of_ones(vu m) { return m; }

// ------------------------------------------------ arithmetic by instruction
// Whether a * b + c rounds once here (fused_mul_add): no FMA below AVX2,
// so mul_add and product_error of lanes.hpp take their separate steps.
inline constexpr bool fused_products = false;
#if RVN_VML_TIER >= 4
template <int Imm> inline vd round_by(vd x) { return _mm_round_pd(x, Imm | _MM_FROUND_NO_EXC); }
template <int Imm> inline vf round_by(vf x) { return _mm_round_ps(x, Imm | _MM_FROUND_NO_EXC); }
template <Rounding R> inline vd round_by(vd x) { return _mm_round_pd(x, int(R) | _MM_FROUND_NO_EXC); }
template <Rounding R> inline vf round_by(vf x) { return _mm_round_ps(x, int(R) | _MM_FROUND_NO_EXC); }
// x to the nearest integer (ties to even), and toward minus infinity.
inline vf nearest_integral(vf x) { return round_by<_MM_FROUND_TO_NEAREST_INT>(x); }
inline vf floor_integral(vf x) { return round_by<_MM_FROUND_TO_NEG_INF>(x); }
// k the nearest integer to x PerUnit and r = x - k Unit, exact for the
// units and magnitudes the forms reduce by (constants of the form, in the
// precision of x).
template <auto PerUnit, auto Unit, class V> inline void nearest_multiple(V x, V& k, V& r) {
  k = round_by<Rounding::nearest>(x * PerUnit);
  r = x - k * Unit;
}
#else
// Below SSE4.1, by steps. Toward zero: SLEEF's, exact in every direction.
// Toward +infinity or -infinity: one step from the integral part where x
// lies beyond it (step_from_whole), exact whatever the rounding direction
// (SLEEF's own forms round by the direction and go wrong in the directed
// ones). In the current direction: adding and taking away 2^52 with x's
// sign leaves no fraction bits and rounds in that direction; larger
// magnitudes are integers. In float lanes through double, where each step
// is exact.
template <Rounding R> inline vd round_by(vd x) {
  if constexpr (R == Rounding::toward_zero) {
    return Sleef_truncd2_sse2(x);
  } else if constexpr (R == Rounding::up || R == Rounding::down) {
    return step_from_whole<R == Rounding::up>(x, round_by<Rounding::toward_zero>(x));
  } else if constexpr (R == Rounding::current) {
    const vd big = with_sign_of(broadcast(0x1p52), x);
    // A zero keeps x's sign, as rounding by instruction keeps it.
    const vd r = with_sign_of(abs_d((x + big) - big), x);
    return (vu)(abs_d(x) < 0x1p52) ? r : x;
  } else {
    return round_to_nearest_by_steps(x);
  }
}
template <Rounding R> inline vf round_by(vf x) {
  if constexpr (R == Rounding::toward_zero) {
    return Sleef_truncf4_sse2(x);
  } else if constexpr (R == Rounding::up || R == Rounding::down) {
    return step_from_whole<R == Rounding::up>(x, round_by<Rounding::toward_zero>(x));
  } else if constexpr (R == Rounding::current) {
    return join(round_by<R>(widen_lo(x)), round_by<R>(widen_hi(x)));
  } else {
    return round_to_nearest_by_steps(x);
  }
}
// The same without the instruction: k by adding and taking away 1.5 2^52
// (2^23 in float) in the caller's rounding direction, then one off where
// a directed rounding left it so (r a unit further out), mended.
inline vd shifted_to_whole(vd x) {
  const vd big = broadcast(0x1.8p52);
  return (x + big) - big;
}
template <auto PerUnit, auto Unit, class V> [[gnu::always_inline]] inline void nearest_multiple(V x, V& k, V& r) {
  if constexpr (sizeof(x[0]) == sizeof(double)) {
    k = shifted_to_whole(x * PerUnit);
    r = x - k * Unit;
    const vu up = (vu)(r > 0.5 * Unit), down = (vu)(r < -0.5 * Unit);
    k = up ? k + 1.0 : down ? k - 1.0 : k;
    r = up ? r - Unit : down ? r + Unit : r;
  } else {
    k = (x * PerUnit + 0x1.8p23f) - 0x1.8p23f;
    r = x - k * Unit;
    const vif up = (vif)(r > 0.5f * Unit), down = (vif)(r < -0.5f * Unit);
    k = up ? k + 1.0f : down ? k - 1.0f : k;
    r = up ? r - Unit : down ? r + Unit : r;
  }
}
// To the nearest integer, halfway cases away from zero, below SSE4.1 (from
// it, by the instruction, the steps of lane_steps.hpp), exact in every
// rounding direction and for a finite x raising nothing: the integral
// part, one further away where the fraction (exact) is at least a half,
// else a zero of x's sign added (so that a zero keeps that sign); the one
// is added only where the integral part is below 2^52.
inline vd round_half_away(vd x) {
  const vd t = round_by<Rounding::toward_zero>(x);
  return t + with_sign_of((vu)(abs_d(x - t) >= 0.5) ? broadcast(1.0) : broadcast(0.0), x);
}
inline vf round_half_away(vf x) {
  const vf t = round_by<Rounding::toward_zero>(x);
  const vf step = (vuf)(abs_f(x - t) >= 0.5f) ? broadcast(1.0f) : broadcast(0.0f);
  return t + (vf)((vuf)(step) | ((vuf)(x) & 0x80000000u));
}
#endif
// 1/x near enough for the corrections that take up what the quotient
// lacks: the division.
[[gnu::always_inline]] inline vf near_reciprocal(vf x) { return 1.0f / x; }
// The square root correctly rounded.
inline vd sqrt_d(vd x) { return _mm_sqrt_pd(x); }
inline vf sqrt_f(vf x) { return _mm_sqrt_ps(x); }
// The processor's maximum and minimum: the second operand of two equal
// ones (and of a NaN, raising invalid).
inline vd max_of(vd a, vd b) { return _mm_max_pd(a, b); }
inline vf max_of(vf a, vf b) { return _mm_max_ps(a, b); }
inline vd min_of(vd a, vd b) { return _mm_min_pd(a, b); }
inline vf min_of(vf a, vf b) { return _mm_min_ps(a, b); }
// The larger and the smaller operand by magnitude and by value, by
// compares; c - a b and s^2 - x each rounded once, in two parts.
template <class V> inline V larger_magnitude(V a, V b) { return larger_magnitude_by_compares(a, b); }
template <class V> inline V smaller_magnitude(V a, V b) { return smaller_magnitude_by_compares(a, b); }
template <class V> inline V larger(V a, V b) { return larger_by_compares(a, b); }
template <class V> inline V smaller(V a, V b) { return smaller_by_compares(a, b); }
inline vd residual(vd a, vd b, vd c) { return residual_in_parts(a, b, c); }
inline vf residual(vf a, vf b, vf c) { return residual_in_parts(a, b, c); }
inline vd square_excess(vd s, vd x) { return square_excess_in_parts(s, x); }

// The products of the lower 32 bits of each 64-bit lane, unsigned.
inline vu low_words_product(vu a, vu b) { return (vu)_mm_mul_epu32((__m128i)a, (__m128i)b); }
// The 32-bit integer lanes of x rounded toward zero.
inline vif truncated_ints(vf x) { return (vif)_mm_cvttps_epi32(x); }
// 1/sqrt(x) to 14 bits: no such instruction before AVX-512.
[[RVN_SIMD_NO_INSTRUCTION_]] vd rough_reciprocal_sqrt(vd x);
#undef RVN_SIMD_NO_INSTRUCTION_

}  // namespace rvn::standin::vml::simd

// The lane masks as lanes of ones.
#include "lane_masks.hpp"
