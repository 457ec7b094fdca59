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

#include "rounding.hpp"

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
inline vd broadcast(double x) { return _mm_set1_pd(x); }
inline vf broadcast(float x) { return _mm_set1_ps(x); }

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
// Whether any lane of a mask of lanes of ones is set.
inline bool any(vu m) { return _mm_movemask_pd((__m128d)m) != 0; }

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
// Whether every lane of a comparison's lanes of ones is set.
inline bool all_of(decltype(vd{} < vd{}) m) { return _mm_movemask_pd((vd)m) == 0x3; }
inline bool all_of(decltype(vf{} < vf{}) m) { return _mm_movemask_ps((vf)m) == 0xf; }
// The lanes of a mask as lanes of ones: the compares' masks are.
inline vu lanes_of_ones(vu m) { return m; }
// yes where the sign bit of a lane of m is set, else no; a * b + c
// rounded once: AVX2's and FMA's, none here.
[[RVN_SIMD_NO_INSTRUCTION_]] vd by_sign_bit(vu m, vd yes, vd no);
[[RVN_SIMD_NO_INSTRUCTION_]] vf by_sign_bit(vuf m, vf yes, vf no);
[[RVN_SIMD_NO_INSTRUCTION_]] vd by_sign_bit(vu m, double yes, double no);
template <class V> [[RVN_SIMD_NO_INSTRUCTION_]] V fused_mul_add(V a, V b, V c);
#undef RVN_SIMD_NO_INSTRUCTION_

// ------------------------------------------------ arithmetic by instruction
#if RVN_VML_TIER >= 4
// Rounding by one instruction (SSE4.1), in the direction that Imm names,
// raising no inexact flag (only a signalling NaN raises anything).
template <int Imm> inline vd round_by(vd x) { return _mm_round_pd(x, Imm | _MM_FROUND_NO_EXC); }
template <int Imm> inline vf round_by(vf x) { return _mm_round_ps(x, Imm | _MM_FROUND_NO_EXC); }
// The same in the direction that R names.
static_assert(int(Rounding::nearest) == _MM_FROUND_TO_NEAREST_INT && int(Rounding::down) == _MM_FROUND_TO_NEG_INF &&
              int(Rounding::up) == _MM_FROUND_TO_POS_INF && int(Rounding::toward_zero) == _MM_FROUND_TO_ZERO &&
              int(Rounding::current) == _MM_FROUND_CUR_DIRECTION);
template <Rounding R> inline vd round_by(vd x) { return _mm_round_pd(x, static_cast<int>(R) | _MM_FROUND_NO_EXC); }
template <Rounding R> inline vf round_by(vf x) { return _mm_round_ps(x, static_cast<int>(R) | _MM_FROUND_NO_EXC); }
// k the nearest integer to x PerUnit and r = x - k Unit, exact for the
// units and magnitudes the forms reduce by (constants of the form, in the
// precision of x).
template <auto PerUnit, auto Unit, class V> inline void nearest_multiple(V x, V& k, V& r) {
  k = round_by<Rounding::nearest>(x * PerUnit);
  r = x - k * Unit;
}
#else
#define RVN_SIMD_NO_INSTRUCTION_ gnu::error("no such instruction at this tier: forms.hpp must not choose this form here")
template <Rounding R> [[RVN_SIMD_NO_INSTRUCTION_]] vd round_by(vd x);
template <Rounding R> [[RVN_SIMD_NO_INSTRUCTION_]] vf round_by(vf x);
#undef RVN_SIMD_NO_INSTRUCTION_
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
#endif
// 1/x near enough for the corrections that take up what the quotient
// lacks: the division.
[[gnu::always_inline]] inline vf near_reciprocal(vf x) { return 1.0f / x; }
// The nearest integer of each float lane in the current rounding mode (the
// conversion's 0x80000000 beyond the 32-bit range).
[[gnu::always_inline]] inline vif rounded_ints(vf x) { return (vif)_mm_cvtps_epi32(x); }
// The square root correctly rounded.
inline vd sqrt_d(vd x) { return _mm_sqrt_pd(x); }
inline vf sqrt_f(vf x) { return _mm_sqrt_ps(x); }
// The processor's maximum and minimum: the second operand of two equal
// ones (and of a NaN, raising invalid).
inline vd max_of(vd a, vd b) { return _mm_max_pd(a, b); }
inline vf max_of(vf a, vf b) { return _mm_max_ps(a, b); }
inline vd min_of(vd a, vd b) { return _mm_min_pd(a, b); }
inline vf min_of(vf a, vf b) { return _mm_min_ps(a, b); }

}  // namespace rvn::standin::vml::simd
