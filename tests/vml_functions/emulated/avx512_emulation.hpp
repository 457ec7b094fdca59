// AVX-512 in AVX2 code: the intrinsics and types that the tier-9 lane
// vocabulary (standin/vml/lanes_avx512.hpp) uses, each written from
// the instruction set's reference description, for a test build of the tier-9 kernels
// on a processor without AVX-512. Nothing of the product includes it: the
// emulated kernel library's sources get it first on their command line
// (-include), compiled for AVX2 with FMA with RVN_VML_TIER=9.
//
// How it takes the hardware's place: the compiler's own intrinsics are
// global names; these are declared in namespace rvn, which encloses the
// lane vocabulary's namespace, so that the vocabulary's unqualified calls
// find them first (the vector types have no namespace of their own, so no
// argument-dependent lookup brings the global ones back). The types are the
// compiler's own (__m512d, __m512, __m512i, __mmask8, __mmask16): vectors
// of 64 bytes, which the compiler splits into halves without AVX-512.
//
// Masks are integers, a bit a lane; a zero-masked form clears the lanes
// outside its mask, a merge-masked one keeps its source there. Embedded
// rounding and the suppression of exceptions run the operation under a
// rounding direction set in MXCSR and restore MXCSR after it, flags
// included. The compares go through AVX's compares of the same predicate,
// so they raise what the hardware raises.
//
// What differs from a processor with AVX-512, by design:
// - _mm512_*rcp14* and _mm512_*rsqrt14*: the hardware is specified within
//   2^-14 relative error only, and its bits differ between processors.
//   Here the result is the exact reciprocal (root) with all but its 14
//   leading fraction bits cleared: within the bound, and never the
//   correctly rounded value, so that a form refining the estimate is
//   exercised by a poor one.
// - A register widened from a half by a cast (_mm512_castpd256_pd512),
//   whose upper half the hardware leaves undefined, has NaNs there.
// - The range instruction raises the invalid flag on a signalling NaN as
//   the hardware does, but not the denormal flag on a subnormal operand.
// - SLEEF's AVX-512F functions are replaced by SLEEF's AVX2 function of the
//   same name and accuracy on each half of the register: within the same
//   bound, not necessarily the same bits.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>

#include <immintrin.h>
#include <sleef.h>

#ifdef __AVX512F__
#error "the AVX-512 emulation is for a build without AVX-512"
#endif

// Without optimisation the compiler writes the intrinsics of immediate
// operands as macros: those would bypass the names below.
#undef _mm512_fpclass_pd_mask
#undef _mm512_fpclass_ps_mask
#undef _mm512_cmp_pd_mask
#undef _mm512_cmp_ps_mask
#undef _mm512_maskz_roundscale_pd
#undef _mm512_maskz_roundscale_ps
#undef _mm512_maskz_add_round_pd
#undef _mm512_maskz_add_round_ps
#undef _mm512_range_pd
#undef _mm512_range_ps
#undef _mm512_maskz_extractf64x4_pd
#undef _mm512_maskz_insertf64x4
#undef _mm512_maskz_shuffle_ps
#undef _kor_mask8
#undef _kor_mask16

namespace rvn {

namespace avx512_emulation {

using d8 = double __attribute__((vector_size(64)));
using f16 = float __attribute__((vector_size(64)));
using u64x8 = unsigned long long __attribute__((vector_size(64)));
using i64x8 = long long __attribute__((vector_size(64)));
using u32x16 = unsigned __attribute__((vector_size(64)));
using i32x16 = int __attribute__((vector_size(64)));
using d4 = double __attribute__((vector_size(32)));

// The lower (0) or upper (1) half of a register, and a register of two.
template <class H, class V> inline H half(V v, int h) {
  H r;
  std::memcpy(&r, reinterpret_cast<const char*>(&v) + 32 * h, 32);
  return r;
}
template <class V, class H> inline V join(H lo, H hi) {
  V r;
  std::memcpy(&r, &lo, 32);
  std::memcpy(reinterpret_cast<char*>(&r) + 32, &hi, 32);
  return r;
}
inline __m256d lo(__m512d v) { return half<__m256d>(v, 0); }
inline __m256d hi(__m512d v) { return half<__m256d>(v, 1); }
inline __m256 lo(__m512 v) { return half<__m256>(v, 0); }
inline __m256 hi(__m512 v) { return half<__m256>(v, 1); }
inline __m256i lo(__m512i v) { return half<__m256i>(v, 0); }
inline __m256i hi(__m512i v) { return half<__m256i>(v, 1); }
inline __m512d join(__m256d a, __m256d b) { return join<__m512d>(a, b); }
inline __m512 join(__m256 a, __m256 b) { return join<__m512>(a, b); }
inline __m512i join(__m256i a, __m256i b) { return join<__m512i>(a, b); }
// Two pairs of halves' results (SLEEF's, of sincos) joined member by member.
template <class P2, class P> inline P2 join_pairs(P l, P h) { return {join(l.x, h.x), join(l.y, h.y)}; }
// f, an operation of AVX on halves, on each half of the operands.
template <class F, class... V> inline auto by_halves(F f, V... v) { return join(f(lo(v)...), f(hi(v)...)); }

// v in the lanes of k and src's outside them (merge-masking; zero-masking
// with src zero), in lanes of the type Lanes.
template <class Lanes, class V> inline V by_mask(unsigned k, V v, V src = V{}) {
  Lanes r = (Lanes)src;
  constexpr int n = int(sizeof(Lanes) / sizeof(r[0]));
  for (int i = 0; i < n; ++i)
    if (k >> i & 1u) r[i] = ((Lanes)v)[i];
  return (V)r;
}
inline __m512d zero_outside(unsigned k, __m512d v) { return by_mask<d8>(k, v); }
inline __m512 zero_outside(unsigned k, __m512 v) { return by_mask<f16>(k, v); }
inline __m512i zero_outside_32(unsigned k, __m512i v) { return by_mask<i32x16>(k, v); }
inline __m512i zero_outside_64(unsigned k, __m512i v) { return by_mask<i64x8>(k, v); }
inline __m512d merge(__m512d src, unsigned k, __m512d v) { return by_mask<d8>(k, v, src); }
inline __m512 merge(__m512 src, unsigned k, __m512 v) { return by_mask<f16>(k, v, src); }

// A register from memory of any alignment; the lanes of k alone from
// memory or to it, no byte of another lane touched.
template <class V> inline V load_bytes(const void* p) {
  V r;
  std::memcpy(&r, p, sizeof r);
  return r;
}
template <class Lanes, class T, class V> inline V masked_load(V src, unsigned k, const void* p) {
  Lanes r = (Lanes)src;
  for (unsigned i = 0; i < sizeof(V) / sizeof(T); ++i)
    if (k >> i & 1u) r[i] = load_bytes<T>(static_cast<const T*>(p) + i);
  return (V)r;
}
template <class T, class V> inline void masked_store(void* p, unsigned k, V v) {
  for (unsigned i = 0; i < sizeof(V) / sizeof(T); ++i)
    if (k >> i & 1u) std::memcpy(static_cast<T*>(p) + i, reinterpret_cast<const T*>(&v) + i, sizeof(T));
}
// f of each lane of the operands, in lanes of the type Lanes.
template <class Lanes, class V, class F, class... Vs> inline V lanewise(F f, V a, Vs... b) {
  Lanes r;
  constexpr int n = int(sizeof(Lanes) / sizeof(r[0]));
  for (int i = 0; i < n; ++i) r[i] = f(((Lanes)a)[i], ((Lanes)b)[i]...);
  return (V)r;
}
// Lane i of a, or of b where the bit above the index's lane bits is set.
template <class Lanes, class Indices, class V> inline V two_source_permute(V a, __m512i idx, V b) {
  Lanes r;
  constexpr unsigned n = sizeof(Lanes) / sizeof(r[0]);
  for (unsigned i = 0; i < n; ++i) {
    const unsigned j = unsigned(((Indices)idx)[i]);
    r[i] = (j & n) ? ((Lanes)b)[j & (n - 1)] : ((Lanes)a)[j & (n - 1)];
  }
  return (V)r;
}

// The layout of a precision's bits.
template <class T> struct Layout {
  using U = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
  static constexpr int kFraction = std::numeric_limits<T>::digits - 1;
  static constexpr U kSign = U{1} << (8 * sizeof(T) - 1);
  static constexpr U kMantissa = (U{1} << kFraction) - 1;
  static constexpr U kExponent = ~kSign & ~kMantissa;
  static constexpr U kQuiet = U{1} << (kFraction - 1);
};
// The bits of a lane, and a lane of bits.
template <class T> inline auto bits(T x) { return std::bit_cast<typename Layout<T>::U>(x); }
inline double from_bits(uint64_t u) { return std::bit_cast<double>(u); }
inline float from_bits(uint32_t u) { return std::bit_cast<float>(u); }
template <class T> inline bool is_nan(T x) {
  using L = Layout<T>;
  return (bits(x) & L::kExponent) == L::kExponent && (bits(x) & L::kMantissa) != 0;
}
template <class T> inline bool is_snan(T x) { return is_nan(x) && !(bits(x) & Layout<T>::kQuiet); }
template <class T> inline bool is_zero(T x) { return (bits(x) & ~Layout<T>::kSign) == 0; }
template <class T> inline bool is_inf(T x) { return (bits(x) & ~Layout<T>::kSign) == Layout<T>::kExponent; }
template <class T> inline T quieted(T x) { return from_bits(bits(x) | Layout<T>::kQuiet); }

// The invalid flag raised as an operation on a signalling NaN raises it.
template <class T> inline void raise_invalid_on(T snan) {
  T x = snan;
  asm volatile("" : "+x"(x));
  x = x + x;
  asm volatile("" : "+x"(x));
}

// The classes of VFPCLASS, a bit each of imm: 0x01 quiet NaN, 0x02 +0,
// 0x04 -0, 0x08 +infinity, 0x10 -infinity, 0x20 subnormal, 0x40 negative
// finite (zero excepted), 0x80 signalling NaN. No flag is raised.
template <class T> inline bool in_class(T x, int imm) {
  using L = Layout<T>;
  const auto u = bits(x);
  const bool negative = (u & L::kSign) != 0;
  const bool exp_ones = (u & L::kExponent) == L::kExponent, exp_zeros = (u & L::kExponent) == 0;
  const bool mant_zeros = (u & L::kMantissa) == 0, quiet_bit = (u & L::kQuiet) != 0;
  const bool zero = exp_zeros && mant_zeros;
  const bool c[8] = {exp_ones && !mant_zeros && quiet_bit,
                     !negative && zero,
                     negative && zero,
                     !negative && exp_ones && mant_zeros,
                     negative && exp_ones && mant_zeros,
                     exp_zeros && !mant_zeros,
                     negative && !exp_ones && !zero,
                     exp_ones && !mant_zeros && !quiet_bit};
  for (int b = 0; b < 8; ++b)
    if ((imm >> b & 1) && c[b]) return true;
  return false;
}

// The compare of AVX for predicate p (0 to 31) on two halves, as a bit
// mask: the same predicates, results and flags as AVX-512's compares.
#define RVN_EMU_CMP_CASE_(p) \
  case p: return fn.template operator()<p>();
#define RVN_EMU_CMP_CASES_(a) \
  RVN_EMU_CMP_CASE_(a) RVN_EMU_CMP_CASE_(a + 1) RVN_EMU_CMP_CASE_(a + 2) RVN_EMU_CMP_CASE_(a + 3)
template <class F> inline unsigned by_predicate(int p, F fn) {
  switch (p & 31) {
    RVN_EMU_CMP_CASES_(0) RVN_EMU_CMP_CASES_(4) RVN_EMU_CMP_CASES_(8) RVN_EMU_CMP_CASES_(12)
    RVN_EMU_CMP_CASES_(16) RVN_EMU_CMP_CASES_(20) RVN_EMU_CMP_CASES_(24) RVN_EMU_CMP_CASES_(28)
  }
  return 0;
}
// The same for the 16 immediates of AVX's rounding (bits 0-1 the direction,
// bit 2 MXCSR's direction instead, bit 3 the precision flag suppressed).
template <class F> inline auto by_rounding(int imm, F fn) {
  switch (imm & 15) {
    RVN_EMU_CMP_CASES_(0) RVN_EMU_CMP_CASES_(4) RVN_EMU_CMP_CASES_(8) RVN_EMU_CMP_CASES_(12)
  }
  return fn.template operator()<0>();
}
#undef RVN_EMU_CMP_CASES_
#undef RVN_EMU_CMP_CASE_

// f() with MXCSR's rounding direction set to rc (0 nearest, 1 down, 2 up,
// 3 toward zero) and MXCSR restored after it, flags included: the
// operation raises nothing. The barriers keep the operation between the
// two writes of MXCSR.
template <class F> inline auto with_mxcsr(unsigned rc, F f) {
  const unsigned saved = _mm_getcsr();
  _mm_setcsr((saved & ~0x6000u) | (rc & 3u) << 13);
  auto r = f();
  _mm_setcsr(saved);
  return r;
}
template <class T> inline T fenced(T x) {
  asm volatile("" : "+x"(x));
  return x;
}

// Embedded rounding (_MM_FROUND_*): the current direction, or one named
// with every exception suppressed.
template <class T, class Op> inline T rounded_op(int rounding, T a, T b, Op op) {
  if ((rounding & 7) >= 4) return op(a, b);
  return with_mxcsr(unsigned(rounding), [&] { return fenced(op(fenced(a), fenced(b))); });
}

// VRNDSCALE: x rounded to a multiple of 2^-M (M = imm[7:4]) in the
// direction of imm[2:0], the precision flag suppressed by imm[3]; by AVX's
// rounding of x 2^M, scaled back (both scalings exact where it matters:
// |x| below 2^52 (2^23), beyond which every value is a multiple already).
template <class T> inline T roundscale(T x, int imm) {
  const int m = imm >> 4 & 15;
  const auto round = [&](T v) {
    return by_rounding(imm, [&]<int I>() {
      if constexpr (sizeof(T) == 8) return _mm_cvtsd_f64(_mm_round_sd(_mm_setzero_pd(), _mm_set_sd(v), I));
      else return _mm_cvtss_f32(_mm_round_ss(_mm_setzero_ps(), _mm_set_ss(v), I));
    });
  };
  if (m == 0 || is_nan(x)) return round(x);
  const T limit = sizeof(T) == 8 ? T(4503599627370496.0) : T(8388608.0f);
  const T scale = T(1u << m);
  if (!(x < limit && x > -limit)) return round(x);
  return round(x * scale) / scale;
}

// VSCALEF: a 2^floor(b), rounded once in MXCSR's direction, with the reference's
// special cases: a NaN gives a quieted a (b's NaN where a is none), an
// infinite b scales to an infinity or a zero, 0 2^inf and inf 2^-inf are
// invalid.
inline float scalef(float a, float b) {
  if (is_nan(a)) {
    if (is_snan(a) || is_snan(b)) raise_invalid_on(is_snan(a) ? a : b);
    return quieted(a);
  }
  if (is_nan(b)) {
    if (is_snan(b)) raise_invalid_on(b);
    return quieted(b);
  }
  const float indefinite = from_bits(uint32_t{0xffc00000u});
  if (is_inf(b)) {
    const bool up = b > 0;
    if ((up && is_zero(a)) || (!up && is_inf(a))) {
      raise_invalid_on(from_bits(uint32_t{0x7fa00000u}));
      return indefinite;
    }
    if (is_zero(a) || is_inf(a)) return a;
    return up ? from_bits(uint32_t((bits(a) & Layout<float>::kSign) | Layout<float>::kExponent))
              : from_bits(uint32_t(bits(a) & Layout<float>::kSign));
  }
  // |floor(b)| beyond 400 over- or underflows every float as 400 does.
  double k = _mm_cvtsd_f64(_mm_round_sd(_mm_setzero_pd(), _mm_set_sd(b), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
  k = k > 400 ? 400 : k < -400 ? -400 : k;
  return float(double(a) * from_bits(uint64_t(int64_t(k) + 1023) << 52));
}

// VRANGE, imm[1:0] the operation (0 min, 1 max, 2 min by magnitude, 3 max
// by magnitude), imm[3:2] the sign (0 a's, 1 the selected operand's, 2
// clear, 3 set); a quiet NaN yields the other operand, a signalling one
// its quieted self.
template <class T> inline T range(T a, T b, int imm) {
  using L = Layout<T>;
  if (is_snan(a)) {
    raise_invalid_on(a);
    return quieted(a);
  }
  if (is_snan(b)) {
    raise_invalid_on(b);
    return quieted(b);
  }
  T t;
  const int op = imm & 3;
  const auto ua = bits(a), ub = bits(b);
  const bool opposite = ((ua ^ ub) & L::kSign) != 0;
  const bool equal_magnitude = (ua & ~L::kSign) == (ub & ~L::kSign);
  if (is_nan(b)) t = a;
  else if (is_nan(a)) t = b;
  else if (opposite && equal_magnitude && (is_zero(a) || op > 1))
    // -0 below +0; of two equal magnitudes the negative one is the smaller.
    t = (op == 0 || op == 2) == bool(ua & L::kSign) ? a : b;
  else {
    const T ma = from_bits(decltype(ua)(ua & ~L::kSign)), mb = from_bits(decltype(ub)(ub & ~L::kSign));
    switch (op) {
      case 0: t = a <= b ? a : b; break;
      case 1: t = a <= b ? b : a; break;
      case 2: t = ma <= mb ? a : b; break;
      default: t = ma <= mb ? b : a; break;
    }
  }
  const auto ut = bits(t);
  switch (imm >> 2 & 3) {
    case 0: return from_bits(decltype(ut)((ut & ~L::kSign) | (ua & L::kSign)));
    case 1: return t;
    case 2: return from_bits(decltype(ut)(ut & ~L::kSign));
    default: return from_bits(decltype(ut)(ut | L::kSign));
  }
}

// The 14-bit estimates: the exact value (double's quotient and root, one
// rounding each) with every fraction bit past the 14th cleared, computed
// under round to nearest with MXCSR restored after (the instructions raise
// nothing and ignore the rounding direction). A zero gives the infinity of
// its sign, an infinity the zero, a NaN itself quieted; a subnormal
// estimate is kept whole.
template <class T> inline T estimate_14(double exact) {
  using L = Layout<T>;
  const T e = T(exact);
  const auto u = bits(e);
  if ((u & L::kExponent) == 0 || (u & L::kExponent) == L::kExponent) return e;
  constexpr auto kept = ~((decltype(u){1} << (L::kFraction - 14)) - 1);
  return from_bits(decltype(u)(u & kept));
}
template <class T> inline T rcp14(T x) {
  if (is_nan(x)) return quieted(x);
  return with_mxcsr(0, [&] { return estimate_14<T>(fenced(1.0 / fenced(double(x)))); });
}
template <class T> inline T rsqrt14(T x) {
  if (is_nan(x)) return quieted(x);
  if (is_zero(x)) return from_bits(decltype(bits(x))(bits(x) | Layout<T>::kExponent));
  using L = Layout<T>;
  if (bits(x) & L::kSign) return from_bits(decltype(bits(x))(L::kSign | L::kExponent | L::kQuiet));
  return with_mxcsr(0, [&] { return estimate_14<T>(fenced(1.0 / __builtin_sqrt(fenced(double(x))))); });
}

}  // namespace avx512_emulation

// ------------------------------------------------------------ the intrinsics
// (each as the reference describes it; unused mask bits ignored)
#define RVN_EMU_ inline __attribute__((always_inline))
#define RVN_EMU_HALVES_(fn, ...) emu512::by_halves([](auto... h) { return fn(h...); }, __VA_ARGS__)
namespace emu512 = avx512_emulation;

// Loads and stores; the masked ones touch the lanes of their mask alone.
RVN_EMU_ __m512d _mm512_loadu_pd(const void* p) { return emu512::load_bytes<__m512d>(p); }
RVN_EMU_ __m512 _mm512_loadu_ps(const void* p) { return emu512::load_bytes<__m512>(p); }
RVN_EMU_ __m512 _mm512_load_ps(const void* p) { return emu512::load_bytes<__m512>(p); }
RVN_EMU_ void _mm512_storeu_pd(void* p, __m512d v) { std::memcpy(p, &v, sizeof v); }
RVN_EMU_ void _mm512_storeu_ps(void* p, __m512 v) { std::memcpy(p, &v, sizeof v); }
RVN_EMU_ void _mm512_store_si512(void* p, __m512i v) { std::memcpy(p, &v, sizeof v); }
RVN_EMU_ __m512d _mm512_mask_loadu_pd(__m512d src, __mmask8 k, const void* p) {
  return emu512::masked_load<emu512::d8, double>(src, k, p);
}
RVN_EMU_ __m512 _mm512_mask_loadu_ps(__m512 src, __mmask16 k, const void* p) {
  return emu512::masked_load<emu512::f16, float>(src, k, p);
}
RVN_EMU_ void _mm512_mask_storeu_pd(void* p, __mmask8 k, __m512d v) { emu512::masked_store<double>(p, k, v); }
RVN_EMU_ void _mm512_mask_storeu_ps(void* p, __mmask16 k, __m512 v) { emu512::masked_store<float>(p, k, v); }

// Constants and casts.
RVN_EMU_ __m512d _mm512_set1_pd(double x) {
  emu512::d8 r;
  for (int i = 0; i < 8; ++i) r[i] = x;
  return (__m512d)r;
}
RVN_EMU_ __m512 _mm512_set1_ps(float x) {
  emu512::f16 r;
  for (int i = 0; i < 16; ++i) r[i] = x;
  return (__m512)r;
}
RVN_EMU_ __m512i _mm512_set1_epi64(long long x) { return (__m512i)(emu512::i64x8{} + x); }
RVN_EMU_ __m512i _mm512_set1_epi32(int x) { return (__m512i)(emu512::i32x16{} + x); }
RVN_EMU_ __m512i _mm512_setzero_si512() { return (__m512i)emu512::i64x8{}; }
RVN_EMU_ __m512i _mm512_castpd_si512(__m512d v) { return (__m512i)v; }
RVN_EMU_ __m512i _mm512_castps_si512(__m512 v) { return (__m512i)v; }
RVN_EMU_ __m512d _mm512_castsi512_pd(__m512i v) { return (__m512d)v; }
RVN_EMU_ __m512 _mm512_castsi512_ps(__m512i v) { return (__m512)v; }

// Bits.
RVN_EMU_ __m512 _mm512_and_ps(__m512 a, __m512 b) { return (__m512)((emu512::u32x16)a & (emu512::u32x16)b); }
RVN_EMU_ __m512 _mm512_or_ps(__m512 a, __m512 b) { return (__m512)((emu512::u32x16)a | (emu512::u32x16)b); }
RVN_EMU_ __m512i _mm512_and_si512(__m512i a, __m512i b) { return (__m512i)((emu512::u64x8)a & (emu512::u64x8)b); }
RVN_EMU_ __m512i _mm512_xor_si512(__m512i a, __m512i b) { return (__m512i)((emu512::u64x8)a ^ (emu512::u64x8)b); }
RVN_EMU_ __m512 _mm512_mask_xor_ps(__m512 src, __mmask16 k, __m512 a, __m512 b) {
  return emu512::merge(src, k, (__m512)((emu512::u32x16)a ^ (emu512::u32x16)b));
}
RVN_EMU_ __m512d _mm512_abs_pd(__m512d v) { return (__m512d)((emu512::u64x8)v & 0x7fffffffffffffffull); }
RVN_EMU_ __m512 _mm512_abs_ps(__m512 v) { return (__m512)((emu512::u32x16)v & 0x7fffffffu); }

// Masks: a bit a lane.
RVN_EMU_ __mmask8 _kor_mask8(__mmask8 a, __mmask8 b) { return __mmask8(a | b); }
RVN_EMU_ __mmask16 _kor_mask16(__mmask16 a, __mmask16 b) { return __mmask16(a | b); }
RVN_EMU_ __mmask8 _mm512_movepi64_mask(__m512i v) {
  unsigned k = 0;
  for (int i = 0; i < 8; ++i) k |= unsigned(((emu512::i64x8)v)[i] < 0) << i;
  return __mmask8(k);
}
RVN_EMU_ __mmask16 _mm512_movepi32_mask(__m512i v) {
  unsigned k = 0;
  for (int i = 0; i < 16; ++i) k |= unsigned(((emu512::i32x16)v)[i] < 0) << i;
  return __mmask16(k);
}
RVN_EMU_ __m512i _mm512_movm_epi64(__mmask8 k) {
  emu512::i64x8 r{};
  for (int i = 0; i < 8; ++i) r[i] = (k >> i & 1) ? -1 : 0;
  return (__m512i)r;
}
RVN_EMU_ __m512d _mm512_mask_blend_pd(__mmask8 k, __m512d a, __m512d b) { return emu512::merge(a, k, b); }
RVN_EMU_ __m512 _mm512_mask_blend_ps(__mmask16 k, __m512 a, __m512 b) { return emu512::merge(a, k, b); }
RVN_EMU_ __m512 _mm512_mask_mov_ps(__m512 src, __mmask16 k, __m512 a) { return emu512::merge(src, k, a); }
RVN_EMU_ __mmask8 _mm512_test_epi64_mask(__m512i a, __m512i b) {
  unsigned k = 0;
  for (int i = 0; i < 8; ++i) k |= unsigned((((emu512::u64x8)a)[i] & ((emu512::u64x8)b)[i]) != 0) << i;
  return __mmask8(k);
}
RVN_EMU_ __mmask8 _mm512_cmple_epi64_mask(__m512i a, __m512i b) {
  unsigned k = 0;
  for (int i = 0; i < 8; ++i) k |= unsigned(((emu512::i64x8)a)[i] <= ((emu512::i64x8)b)[i]) << i;
  return __mmask8(k);
}
RVN_EMU_ __mmask16 _mm512_cmple_epi32_mask(__m512i a, __m512i b) {
  unsigned k = 0;
  for (int i = 0; i < 16; ++i) k |= unsigned(((emu512::i32x16)a)[i] <= ((emu512::i32x16)b)[i]) << i;
  return __mmask16(k);
}

// Classes and compares.
RVN_EMU_ __mmask8 _mm512_fpclass_pd_mask(__m512d v, int imm) {
  unsigned k = 0;
  for (int i = 0; i < 8; ++i) k |= unsigned(emu512::in_class(((emu512::d8)v)[i], imm)) << i;
  return __mmask8(k);
}
RVN_EMU_ __mmask16 _mm512_fpclass_ps_mask(__m512 v, int imm) {
  unsigned k = 0;
  for (int i = 0; i < 16; ++i) k |= unsigned(emu512::in_class(((emu512::f16)v)[i], imm)) << i;
  return __mmask16(k);
}
RVN_EMU_ __mmask8 _mm512_cmp_pd_mask(__m512d a, __m512d b, int p) {
  return __mmask8(emu512::by_predicate(p, [&]<int P>() {
    return unsigned(_mm256_movemask_pd(_mm256_cmp_pd(emu512::lo(a), emu512::lo(b), P))) |
           unsigned(_mm256_movemask_pd(_mm256_cmp_pd(emu512::hi(a), emu512::hi(b), P))) << 4;
  }));
}
RVN_EMU_ __mmask16 _mm512_cmp_ps_mask(__m512 a, __m512 b, int p) {
  return __mmask16(emu512::by_predicate(p, [&]<int P>() {
    return unsigned(_mm256_movemask_ps(_mm256_cmp_ps(emu512::lo(a), emu512::lo(b), P))) |
           unsigned(_mm256_movemask_ps(_mm256_cmp_ps(emu512::hi(a), emu512::hi(b), P))) << 8;
  }));
}

// Arithmetic, by AVX's instruction of each half where there is one.
RVN_EMU_ __m512d _mm512_fmadd_pd(__m512d a, __m512d b, __m512d c) {
  return RVN_EMU_HALVES_(_mm256_fmadd_pd, a, b, c);
}
RVN_EMU_ __m512 _mm512_fmadd_ps(__m512 a, __m512 b, __m512 c) {
  return RVN_EMU_HALVES_(_mm256_fmadd_ps, a, b, c);
}
RVN_EMU_ __m512d _mm512_fnmadd_pd(__m512d a, __m512d b, __m512d c) {
  return RVN_EMU_HALVES_(_mm256_fnmadd_pd, a, b, c);
}
RVN_EMU_ __m512 _mm512_fnmadd_ps(__m512 a, __m512 b, __m512 c) {
  return RVN_EMU_HALVES_(_mm256_fnmadd_ps, a, b, c);
}
RVN_EMU_ __m512d _mm512_maskz_sqrt_pd(__mmask8 k, __m512d a) {
  return emu512::zero_outside(k, RVN_EMU_HALVES_(_mm256_sqrt_pd, a));
}
RVN_EMU_ __m512 _mm512_maskz_sqrt_ps(__mmask16 k, __m512 a) {
  return emu512::zero_outside(k, RVN_EMU_HALVES_(_mm256_sqrt_ps, a));
}
RVN_EMU_ __m512d _mm512_maskz_max_pd(__mmask8 k, __m512d a, __m512d b) {
  return emu512::zero_outside(k, RVN_EMU_HALVES_(_mm256_max_pd, a, b));
}
RVN_EMU_ __m512 _mm512_maskz_max_ps(__mmask16 k, __m512 a, __m512 b) {
  return emu512::zero_outside(k, RVN_EMU_HALVES_(_mm256_max_ps, a, b));
}
RVN_EMU_ __m512d _mm512_maskz_min_pd(__mmask8 k, __m512d a, __m512d b) {
  return emu512::zero_outside(k, RVN_EMU_HALVES_(_mm256_min_pd, a, b));
}
RVN_EMU_ __m512 _mm512_maskz_min_ps(__mmask16 k, __m512 a, __m512 b) {
  return emu512::zero_outside(k, RVN_EMU_HALVES_(_mm256_min_ps, a, b));
}
RVN_EMU_ __m512d _mm512_maskz_add_round_pd(__mmask8 k, __m512d a, __m512d b, int rounding) {
  const auto add = [rounding](double x, double y) { return emu512::rounded_op(rounding, x, y, std::plus<>{}); };
  return emu512::zero_outside(k, emu512::lanewise<emu512::d8>(add, a, b));
}
RVN_EMU_ __m512 _mm512_maskz_add_round_ps(__mmask16 k, __m512 a, __m512 b, int rounding) {
  const auto add = [rounding](float x, float y) { return emu512::rounded_op(rounding, x, y, std::plus<>{}); };
  return emu512::zero_outside(k, emu512::lanewise<emu512::f16>(add, a, b));
}
RVN_EMU_ __m512d _mm512_maskz_roundscale_pd(__mmask8 k, __m512d a, int imm) {
  const auto round = [imm](double x) { return emu512::roundscale(x, imm); };
  return emu512::zero_outside(k, emu512::lanewise<emu512::d8>(round, a));
}
RVN_EMU_ __m512 _mm512_maskz_roundscale_ps(__mmask16 k, __m512 a, int imm) {
  const auto round = [imm](float x) { return emu512::roundscale(x, imm); };
  return emu512::zero_outside(k, emu512::lanewise<emu512::f16>(round, a));
}
RVN_EMU_ __m512 _mm512_maskz_scalef_ps(__mmask16 k, __m512 a, __m512 b) {
  return emu512::zero_outside(k, emu512::lanewise<emu512::f16>(emu512::scalef, a, b));
}
RVN_EMU_ __m512d _mm512_range_pd(__m512d a, __m512d b, int imm) {
  return emu512::lanewise<emu512::d8>([imm](double x, double y) { return emu512::range(x, y, imm); }, a, b);
}
RVN_EMU_ __m512 _mm512_range_ps(__m512 a, __m512 b, int imm) {
  return emu512::lanewise<emu512::f16>([imm](float x, float y) { return emu512::range(x, y, imm); }, a, b);
}
// The 14-bit estimates: see the header's note.
RVN_EMU_ __m512d _mm512_maskz_rcp14_pd(__mmask8 k, __m512d a) {
  return emu512::zero_outside(k, emu512::lanewise<emu512::d8>(emu512::rcp14<double>, a));
}
RVN_EMU_ __m512 _mm512_maskz_rcp14_ps(__mmask16 k, __m512 a) {
  return emu512::zero_outside(k, emu512::lanewise<emu512::f16>(emu512::rcp14<float>, a));
}
RVN_EMU_ __m512d _mm512_maskz_rsqrt14_pd(__mmask8 k, __m512d a) {
  return emu512::zero_outside(k, emu512::lanewise<emu512::d8>(emu512::rsqrt14<double>, a));
}

// Conversions: out of range and NaN give the integer indefinite (the
// lowest integer) and raise invalid, as the scalar conversions do.
RVN_EMU_ __m512i _mm512_cvttpd_epi64(__m512d a) {
  emu512::i64x8 r;
  for (int i = 0; i < 8; ++i) r[i] = _mm_cvttsd_si64(_mm_set_sd(((emu512::d8)a)[i]));
  return (__m512i)r;
}
RVN_EMU_ __m512d _mm512_cvtepi64_pd(__m512i a) {
  emu512::d8 r;
  for (int i = 0; i < 8; ++i) r[i] = _mm_cvtsd_f64(_mm_cvtsi64_sd(_mm_setzero_pd(), ((emu512::i64x8)a)[i]));
  return (__m512d)r;
}
RVN_EMU_ __m512i _mm512_maskz_cvttps_epi32(__mmask16 k, __m512 a) {
  return emu512::zero_outside_32(k, RVN_EMU_HALVES_(_mm256_cvttps_epi32, a));
}
RVN_EMU_ __m512i _mm512_maskz_cvtps_epi32(__mmask16 k, __m512 a) {
  return emu512::zero_outside_32(k, RVN_EMU_HALVES_(_mm256_cvtps_epi32, a));
}

// Integer lanes.
RVN_EMU_ __m512i _mm512_sub_epi64(__m512i a, __m512i b) { return (__m512i)((emu512::u64x8)a - (emu512::u64x8)b); }
RVN_EMU_ __m512i _mm512_maskz_mul_epu32(__mmask8 k, __m512i a, __m512i b) {
  return emu512::zero_outside_64(k, RVN_EMU_HALVES_(_mm256_mul_epu32, a, b));
}
RVN_EMU_ __m512i _mm512_max_epu32(__m512i a, __m512i b) {
  return RVN_EMU_HALVES_(_mm256_max_epu32, a, b);
}

// Permutes: lane i of a (or b, by the index's next bit) at the index's
// low bits.
RVN_EMU_ __m512d _mm512_permutex2var_pd(__m512d a, __m512i idx, __m512d b) {
  return emu512::two_source_permute<emu512::d8, emu512::u64x8>(a, idx, b);
}
RVN_EMU_ __m512 _mm512_permutex2var_ps(__m512 a, __m512i idx, __m512 b) {
  return emu512::two_source_permute<emu512::f16, emu512::u32x16>(a, idx, b);
}
RVN_EMU_ __m512 _mm512_maskz_permutexvar_ps(__mmask16 k, __m512i idx, __m512 a) {
  emu512::f16 r;
  for (int i = 0; i < 16; ++i) r[i] = ((emu512::f16)a)[((emu512::u32x16)idx)[i] & 15];
  return emu512::zero_outside(k, (__m512)r);
}
RVN_EMU_ __m512 _mm512_maskz_broadcast_f32x8(__mmask16 k, __m256 a) {
  return emu512::zero_outside(k, emu512::join(a, a));
}


// Halves and quarters. A half widened by a cast has its upper half
// undefined: NaNs here, so that a result that reads it shows.
RVN_EMU_ __m512d _mm512_castpd256_pd512(__m256d a) { return emu512::join(a, _mm256_set1_pd(__builtin_nan("0x7ff5a"))); }
RVN_EMU_ __m256d _mm512_maskz_extractf64x4_pd(__mmask8 k, __m512d a, int imm) {
  return emu512::by_mask<emu512::d4>(k, (imm & 1) ? emu512::hi(a) : emu512::lo(a));
}
RVN_EMU_ __m512d _mm512_maskz_insertf64x4(__mmask8 k, __m512d a, __m256d b, int imm) {
  return emu512::zero_outside(k, (imm & 1) ? emu512::join(emu512::lo(a), b) : emu512::join(b, emu512::hi(a)));
}
RVN_EMU_ __m512d _mm512_maskz_cvtps_pd(__mmask8 k, __m256 a) {
  const __m256d l = _mm256_cvtps_pd(_mm256_castps256_ps128(a));
  return emu512::zero_outside(k, emu512::join(l, _mm256_cvtps_pd(_mm256_extractf128_ps(a, 1))));
}
RVN_EMU_ __m512d _mm512_maskz_cvtepi32_pd(__mmask8 k, __m256i a) {
  const __m256d l = _mm256_cvtepi32_pd(_mm256_castsi256_si128(a));
  return emu512::zero_outside(k, emu512::join(l, _mm256_cvtepi32_pd(_mm256_extracti128_si256(a, 1))));
}
RVN_EMU_ __m512i _mm512_movm_epi32(__mmask16 k) {
  emu512::i32x16 r{};
  for (int i = 0; i < 16; ++i) r[i] = (k >> i & 1) ? -1 : 0;
  return (__m512i)r;
}
// Within each 128-bit quarter (the unpacks, the variable permute within
// quarters: AVX's of each half read their quarters alike; the shuffle of
// two sources by imm's four fields: two lanes of a, then two of b).
RVN_EMU_ __m512d _mm512_maskz_unpacklo_pd(__mmask8 k, __m512d a, __m512d b) {
  return emu512::zero_outside(k, RVN_EMU_HALVES_(_mm256_unpacklo_pd, a, b));
}
RVN_EMU_ __m512d _mm512_maskz_unpackhi_pd(__mmask8 k, __m512d a, __m512d b) {
  return emu512::zero_outside(k, RVN_EMU_HALVES_(_mm256_unpackhi_pd, a, b));
}
RVN_EMU_ __m512 _mm512_maskz_permutevar_ps(__mmask16 k, __m512 a, __m512i idx) {
  return emu512::zero_outside(k, RVN_EMU_HALVES_(_mm256_permutevar_ps, a, idx));
}
RVN_EMU_ __m512 _mm512_maskz_shuffle_ps(__mmask16 k, __m512 a, __m512 b, int imm) {
  emu512::f16 r;
  for (int q = 0; q < 16; q += 4)
    for (int i = 0; i < 4; ++i) r[q + i] = ((emu512::f16)(i < 2 ? a : b))[q + (imm >> (2 * i) & 3)];
  return emu512::zero_outside(k, (__m512)r);
}

#undef RVN_EMU_HALVES_
#undef RVN_EMU_

}  // namespace rvn

// ------------------------------------------------------------ SLEEF's entries
// SLEEF declares its AVX-512F entries only for a build with AVX-512F: here
// each is its AVX2 entry of the same name and accuracy on each half, of
// the same type as SLEEF declares its entries (CONST, sleef.h).
struct Sleef___m512d_2 {
  __m512d x, y;
};
struct Sleef___m512_2 {
  __m512 x, y;
};
#define RVN_EMU_SLEEF_(fn, ...) \
  rvn::emu512::by_halves([](auto... h) { return fn(h...); }, __VA_ARGS__)
#define RVN_EMU_SLEEF_ONE_(name, acc)                          \
  inline CONST __m512d Sleef_##name##d8_##acc##avx512f(__m512d a) { \
    return RVN_EMU_SLEEF_(Sleef_##name##d4_##acc##avx2, a);        \
  }
#define RVN_EMU_SLEEF_ONE_F_(name, acc)                        \
  inline CONST __m512 Sleef_##name##f16_##acc##avx512f(__m512 a) { \
    return RVN_EMU_SLEEF_(Sleef_##name##f8_##acc##avx2, a);       \
  }
#define RVN_EMU_SLEEF_TWO_(name, acc)                                      \
  inline CONST __m512d Sleef_##name##d8_##acc##avx512f(__m512d a, __m512d b) { \
    return RVN_EMU_SLEEF_(Sleef_##name##d4_##acc##avx2, a, b);                 \
  }
#define RVN_EMU_SLEEF_TWO_F_(name, acc)                                  \
  inline CONST __m512 Sleef_##name##f16_##acc##avx512f(__m512 a, __m512 b) { \
    return RVN_EMU_SLEEF_(Sleef_##name##f8_##acc##avx2, a, b);               \
  }
#define RVN_EMU_SLEEF_PAIR_(name, acc)                                                           \
  inline CONST Sleef___m512d_2 Sleef_##name##d8_##acc##avx512f(__m512d a) {                      \
    return rvn::emu512::join_pairs<Sleef___m512d_2>(Sleef_##name##d4_##acc##avx2(rvn::emu512::lo(a)), \
                                                    Sleef_##name##d4_##acc##avx2(rvn::emu512::hi(a))); \
  }
#define RVN_EMU_SLEEF_PAIR_F_(name, acc)                                                         \
  inline CONST Sleef___m512_2 Sleef_##name##f16_##acc##avx512f(__m512 a) {                       \
    return rvn::emu512::join_pairs<Sleef___m512_2>(Sleef_##name##f8_##acc##avx2(rvn::emu512::lo(a)), \
                                                   Sleef_##name##f8_##acc##avx2(rvn::emu512::hi(a))); \
  }
#define RVN_EMU_SLEEF_BOTH_(kind, name, acc) RVN_EMU_SLEEF_##kind##_(name, acc) RVN_EMU_SLEEF_##kind##_F_(name, acc)
RVN_EMU_SLEEF_BOTH_(ONE, acos, u10)
RVN_EMU_SLEEF_BOTH_(ONE, acos, u35)
RVN_EMU_SLEEF_BOTH_(ONE, acosh, u10)
RVN_EMU_SLEEF_BOTH_(ONE, asin, u10)
RVN_EMU_SLEEF_BOTH_(ONE, asin, u35)
RVN_EMU_SLEEF_BOTH_(ONE, asinh, u10)
RVN_EMU_SLEEF_BOTH_(ONE, atan, u10)
RVN_EMU_SLEEF_BOTH_(ONE, atan, u35)
RVN_EMU_SLEEF_BOTH_(ONE, atanh, u10)
RVN_EMU_SLEEF_BOTH_(ONE, cbrt, u10)
RVN_EMU_SLEEF_BOTH_(ONE, cbrt, u35)
RVN_EMU_SLEEF_BOTH_(ONE, cos, u10)
RVN_EMU_SLEEF_BOTH_(ONE, cos, u35)
RVN_EMU_SLEEF_BOTH_(ONE, cosh, u10)
RVN_EMU_SLEEF_BOTH_(ONE, cosh, u35)
RVN_EMU_SLEEF_BOTH_(ONE, exp, u10)
RVN_EMU_SLEEF_BOTH_(ONE, exp10, u10)
RVN_EMU_SLEEF_BOTH_(ONE, exp10, u35)
RVN_EMU_SLEEF_BOTH_(ONE, exp2, u10)
RVN_EMU_SLEEF_BOTH_(ONE, exp2, u35)
RVN_EMU_SLEEF_BOTH_(ONE, lgamma, u10)
RVN_EMU_SLEEF_BOTH_(ONE, log, u10)
RVN_EMU_SLEEF_BOTH_(ONE, log, u35)
RVN_EMU_SLEEF_BOTH_(ONE, log10, u10)
RVN_EMU_SLEEF_BOTH_(ONE, log1p, u10)
RVN_EMU_SLEEF_BOTH_(ONE, log2, u10)
RVN_EMU_SLEEF_BOTH_(ONE, log2, u35)
RVN_EMU_SLEEF_BOTH_(ONE, sin, u10)
RVN_EMU_SLEEF_BOTH_(ONE, sin, u35)
RVN_EMU_SLEEF_BOTH_(ONE, sinh, u10)
RVN_EMU_SLEEF_BOTH_(ONE, sinh, u35)
RVN_EMU_SLEEF_BOTH_(ONE, tan, u10)
RVN_EMU_SLEEF_BOTH_(ONE, tan, u35)
RVN_EMU_SLEEF_BOTH_(ONE, tanh, u10)
RVN_EMU_SLEEF_BOTH_(ONE, tanh, u35)
RVN_EMU_SLEEF_BOTH_(ONE, tgamma, u10)
RVN_EMU_SLEEF_ONE_(sqrt, u05)
RVN_EMU_SLEEF_BOTH_(TWO, atan2, u10)
RVN_EMU_SLEEF_BOTH_(TWO, atan2, u35)
RVN_EMU_SLEEF_BOTH_(TWO, fmod, )
RVN_EMU_SLEEF_BOTH_(TWO, pow, u10)
RVN_EMU_SLEEF_BOTH_(TWO, remainder, )
RVN_EMU_SLEEF_TWO_(hypot, u05)
RVN_EMU_SLEEF_TWO_(hypot, u35)
RVN_EMU_SLEEF_BOTH_(PAIR, sincos, u10)
RVN_EMU_SLEEF_BOTH_(PAIR, sincos, u35)
RVN_EMU_SLEEF_PAIR_(sincospi, u05)
#undef RVN_EMU_SLEEF_BOTH_
#undef RVN_EMU_SLEEF_PAIR_F_
#undef RVN_EMU_SLEEF_PAIR_
#undef RVN_EMU_SLEEF_TWO_F_
#undef RVN_EMU_SLEEF_TWO_
#undef RVN_EMU_SLEEF_ONE_F_
#undef RVN_EMU_SLEEF_ONE_
#undef RVN_EMU_SLEEF_
