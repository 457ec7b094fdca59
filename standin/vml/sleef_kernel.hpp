// Vector kernels on SLEEF for the functions listed in sleef.def, at the
// width of this library's tier.
//
// A block of elements is computed with SLEEF's vector function and
// classified while still in registers; a block that holds a result that is
// not a normal finite number (a NaN, an infinity, a zero or a subnormal:
// where every domain and range error shows), or, for the functions of two
// operands, an operand that is not one, has those elements computed again
// by the function's element-by-element kernel, which gives the special
// values and the error status their exact treatment. The floating-point
// exception flags that the vector code raises never reach the caller:
// MXCSR is given back as the caller left it.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <immintrin.h>
#include <sleef.h>

#include "sleef.def"

#ifndef RVN_VML_TIER
#error "RVN_VML_TIER names the lowest CPU tier this library runs on"
#endif

namespace rvn::standin::vml::simd {

#if RVN_VML_TIER >= 9
#define RVN_SIMD_ISA avx512f
#define RVN_SIMD_WD 8
#define RVN_SIMD_WF 16
using vd = __m512d;
using vf = __m512;
inline vd load(const double* p) { return _mm512_loadu_pd(p); }
inline vf load(const float* p) { return _mm512_loadu_ps(p); }
inline void store(double* p, vd v) { _mm512_storeu_pd(p, v); }
inline void store(float* p, vf v) { _mm512_storeu_ps(p, v); }
inline vd broadcast(double x) { return _mm512_set1_pd(x); }
inline vf broadcast(float x) { return _mm512_set1_ps(x); }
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
#elif RVN_VML_TIER >= 6
#if RVN_VML_TIER >= 7
#define RVN_SIMD_ISA avx2
#else
#define RVN_SIMD_ISA avx
#endif
#define RVN_SIMD_WD 4
#define RVN_SIMD_WF 8
using vd = __m256d;
using vf = __m256;
inline vd load(const double* p) { return _mm256_loadu_pd(p); }
inline vf load(const float* p) { return _mm256_loadu_ps(p); }
inline void store(double* p, vd v) { _mm256_storeu_pd(p, v); }
inline void store(float* p, vf v) { _mm256_storeu_ps(p, v); }
inline vd broadcast(double x) { return _mm256_set1_pd(x); }
inline vf broadcast(float x) { return _mm256_set1_ps(x); }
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
#else
#if RVN_VML_TIER >= 4
#define RVN_SIMD_ISA sse4
#else
#define RVN_SIMD_ISA sse2
#endif
#define RVN_SIMD_WD 2
#define RVN_SIMD_WF 4
using vd = __m128d;
using vf = __m128;
inline vd load(const double* p) { return _mm_loadu_pd(p); }
inline vf load(const float* p) { return _mm_loadu_ps(p); }
inline void store(double* p, vd v) { _mm_storeu_pd(p, v); }
inline void store(float* p, vf v) { _mm_storeu_ps(p, v); }
inline vd broadcast(double x) { return _mm_set1_pd(x); }
inline vf broadcast(float x) { return _mm_set1_ps(x); }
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
inline unsigned sign(vd v) { return _mm_movemask_pd(v); }
inline unsigned sign(vf v) { return _mm_movemask_ps(v); }
#endif

#if RVN_VML_TIER < 9
template <int Class, class V> inline unsigned special_k(V v) { return special<Class>(v); }
template <class V> inline unsigned sign_k(V v) { return sign(v); }
inline unsigned either(unsigned a, unsigned b) { return a | b; }
#endif
// The lanes where either of x and z is special as Operands classes them,
// r as Result does or, with Negative, x's sign is set: combined where the
// classes are formed (in mask registers from tier 9), moved out once.
template <bool Negative, int Operands, int Result, class V>
inline unsigned special(V x, V z, V r) {
  auto m = either(either(special_k<Operands>(x), special_k<Operands>(z)), special_k<Result>(r));
  if constexpr (Negative) m = either(m, sign_k(x));
  return m;
}

template <class T> struct width;
template <> struct width<double> { static constexpr int value = RVN_SIMD_WD; using vec = vd; };
template <> struct width<float> { static constexpr int value = RVN_SIMD_WF; using vec = vf; };

extern "C" int32_t rvn_vml_kernel_SetErrStatus(int32_t status);

// The error status of the elements computed again, as one loop of the
// element kernel would leave it: the most severe of theirs (domain,
// singularity, overflow, underflow, in that order), set once at the end;
// none leaves the status alone.
class Redone {
 public:
  template <class Element>
  void run(Element&& element) {
    const int32_t before = rvn_vml_kernel_SetErrStatus(0);
    element();
    const int32_t status = rvn_vml_kernel_SetErrStatus(before);
    if (status != 0 && (worst_ == 0 || status < worst_)) worst_ = status;
  }
  void finish() const {
    if (worst_ != 0) rvn_vml_kernel_SetErrStatus(worst_);
  }

 private:
  int32_t worst_ = 0;
};

// The second operand of a kernel: none, a vector, or one scalar for every
// element.
struct None {};
template <class T> inline typename width<T>::vec lanes(const T* b) { return load(b); }
template <class T> inline typename width<T>::vec lanes(T b) { return broadcast(b); }
template <class T> inline const T* at(const T* b, int32_t i) { return b + i; }
template <class T> inline T at(T b, int32_t) { return b; }
inline None at(None b, int32_t) { return b; }

// Vector forms of plain arithmetic, each lane rounded once as the element
// kernel rounds it (a single-precision quotient or square through double
// is the float operation's own result).
inline vd inv_d(vd x) { return 1.0 / x; }
inline vf inv_f(vf x) { return 1.0f / x; }
inline vd sqr_d(vd x) { return x * x; }
inline vf sqr_f(vf x) { return x * x; }

// The elements of a block that SLEEF's results stand for (bad clear) or
// that the element kernel computes again: in and out may be the same
// elements, each is read before it is written.
template <class T, auto Scalar, class B>
[[gnu::cold, gnu::noinline]] void redo_block(typename width<T>::vec r, unsigned bad, int count, const T* in, B second,
                                             T* out, Redone& redone) {
  T v[width<T>::value];
  store(v, r);
  for (int k = 0; k < count; ++k) {
    if (bad >> k & 1u) {
      redone.run([&] {
        if constexpr (std::is_same_v<B, None>) Scalar(1, in + k, out + k);
        else Scalar(1, in + k, at(second, k), out + k);
      });
    } else {
      out[k] = v[k];
    }
  }
}

// One block of count elements (all lanes are read). The pointers go by
// value, so that they stay in registers across the vector call. With
// Exact (a function whose vector form gives every finite result exactly
// as the element kernel does, raising nothing: a zero or a subnormal
// result is no underflow), only a NaN or an infinity among the results,
// or a zero among two operands (the sign of a zero result of two zeros),
// goes to the element kernel.
template <class T, auto Vec, auto Scalar, bool Positive, bool Exact, class B>
[[gnu::always_inline]] inline void block(const T* in, B second, T* out, int count, Redone& redone) {
  using V = typename width<T>::vec;
  const V x = load(in);
  V r;
  unsigned bad;
  if constexpr (std::is_same_v<B, None>) {
    r = Vec(x);
    bad = special<Exact ? kNotFinite : kNotNormal>(r);
  } else {
    r = Vec(x, lanes<T>(second));
    // The operands are classified with the result, read again after the
    // call: nothing is kept across it.
    bad = special<Positive, Exact ? kZeroOrNotFinite : kNotNormal, Exact ? kNotFinite : kNotNormal>(
        load(in), lanes<T>(second), r);
  }
  if (bad == 0) [[likely]] store(out, r);
  else redo_block<T, Scalar>(r, bad, count, in, second, out, redone);
}

// y = f(a) or f(a, b): Vec(x) or Vec(x, z) computes a block, Scalar(1, a,
// y) or Scalar(1, a, b, y) one element with its status. For two operands,
// one that is not a normal finite number, and a first operand below zero
// where Positive is set, sends the element to the element kernel as well:
// the special operands of such functions can give normal results that the
// element kernel defines. The rest of n after the whole blocks goes as one
// block of copies padded with ones, so that no lane reads past the ends.
template <class T, auto Vec, auto Scalar, bool Positive, bool Exact = false, class B>
inline void run(int32_t n, const T* a, T* y, B b) {
  constexpr int W = width<T>::value;
  const unsigned caller = _mm_getcsr();
  Redone redone;
  int32_t i = 0;
  // Four blocks a turn, so that the loop's own counting is paid once for
  // four calls.
  for (; i + 4 * W <= n; i += 4 * W) {
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) block<T, Vec, Scalar, Positive, Exact>(a + i + k * W, at(b, i + k * W), y + i + k * W, W, redone);
  }
  for (; i + W <= n; i += W) block<T, Vec, Scalar, Positive, Exact>(a + i, at(b, i), y + i, W, redone);
  if (i < n) {
    const int count = static_cast<int>(n - i);
    T in[W], out[W], second[W];
    for (int k = 0; k < W; ++k) in[k] = k < count ? a[i + k] : T(1);
    if constexpr (std::is_pointer_v<B>) {
      for (int k = 0; k < W; ++k) second[k] = k < count ? b[i + k] : T(1);
      block<T, Vec, Scalar, Positive, Exact, B>(in, second, out, count, redone);
    } else {
      block<T, Vec, Scalar, Positive, Exact>(in, b, out, count, redone);
    }
    std::memcpy(y + i, out, static_cast<size_t>(count) * sizeof(T));
  }
  if (_mm_getcsr() != caller) _mm_setcsr(caller);
  redone.finish();
}

// The kernel of a function of one operand, as a table holds it.
template <class T, auto Vec, auto Scalar, bool Exact = false>
void kernel(int32_t n, const T* a, T* y) {
  run<T, Vec, Scalar, false, Exact>(n, a, y, None{});
}

}  // namespace rvn::standin::vml::simd

// ------------------------------------------------- choosing the kernel
// Whether sleef.def lists F: its entry expands to a parenthesised triple.
#define RVN_SL_SECOND_(a, b, ...) b
#define RVN_SL_SECOND(...) RVN_SL_SECOND_(__VA_ARGS__)
#define RVN_SL_PROBE_(...) ~, 1
#define RVN_SL_IS_TUPLE_(x) RVN_SL_SECOND(RVN_SL_PROBE_ x, 0, ~)
#define RVN_SL_IS_TUPLE(x) RVN_SL_IS_TUPLE_(x)
#define RVN_SLEEF_HAS(F) RVN_SL_IS_TUPLE(RVN_SLEEF_##F)

#define RVN_SL_CAT_(a, b) a##b
#define RVN_SL_CAT(a, b) RVN_SL_CAT_(a, b)
#define RVN_SL_FIRST_(a, ...) a
#define RVN_SL_NAME(t) RVN_SL_FIRST_ t
#define RVN_SL_HA_(a, b, ...) b
#define RVN_SL_LA_(a, b, c, ...) c
#define RVN_SL_POSITIVE_(a, b, c, d) d
// SLEEF's entry: Sleef_<name><d|f><width>_<accuracy><isa>; for the
// accuracy "lanes", this file's own vector form <name>_<d|f>.
#define RVN_SL_ENTRY_(name, letter, w, acc, isa) Sleef_##name##letter##w##_##acc##isa
#define RVN_SL_BY_u05 RVN_SL_ENTRY_
#define RVN_SL_BY_u10 RVN_SL_ENTRY_
#define RVN_SL_BY_u15 RVN_SL_ENTRY_
#define RVN_SL_BY_u35 RVN_SL_ENTRY_
#define RVN_SL_BY_ RVN_SL_ENTRY_
#define RVN_SL_BY_lanes(name, letter, w, acc, isa) rvn::standin::vml::simd::name##_##letter
#define RVN_SL_BY_lanes_la(name, letter, w, acc, isa) rvn::standin::vml::simd::name##_##letter##_la
#define RVN_SL_BY__(acc) RVN_SL_BY_##acc
#define RVN_SL_BY(acc) RVN_SL_BY__(acc)
#define RVN_SL_ENTRY(name, letter, w, acc, isa) RVN_SL_BY(acc)(name, letter, w, acc, isa)
#define RVN_SL_VEC_d(t, ACC) RVN_SL_ENTRY(RVN_SL_NAME(t), d, RVN_SIMD_WD, ACC t, RVN_SIMD_ISA)
#define RVN_SL_VEC_s(t, ACC) RVN_SL_ENTRY(RVN_SL_NAME(t), f, RVN_SIMD_WF, ACC t, RVN_SIMD_ISA)
// The vector entry of function F in precision p (d or s) for table index
// I: index 2 is the high-accuracy one.
#define RVN_SLEEF_VEC(p, F, I)                                                                   \
  ((I) == 2 ? RVN_SL_CAT(RVN_SL_VEC_, p)(RVN_SLEEF_##F, RVN_SL_HA_) : RVN_SL_CAT(RVN_SL_VEC_, p)(RVN_SLEEF_##F, RVN_SL_LA_))

// The same for the functions of two operands of sleef.def.
#define RVN_SLEEF2_HAS(F) RVN_SL_IS_TUPLE(RVN_SLEEF2_##F)
#define RVN_SLEEF2_VEC(p, F, I)                                                                   \
  ((I) == 2 ? RVN_SL_CAT(RVN_SL_VEC_, p)(RVN_SLEEF2_##F, RVN_SL_HA_) : RVN_SL_CAT(RVN_SL_VEC_, p)(RVN_SLEEF2_##F, RVN_SL_LA_))
#define RVN_SL_APPLY(m, t) m t
#define RVN_SLEEF2_POSITIVE(F) RVN_SL_APPLY(RVN_SL_POSITIVE_, RVN_SLEEF2_##F)
// Whether sleef.def lists F among the exact functions.
#define RVN_SLEEF_EXACT(F) RVN_SL_IS_TUPLE(RVN_SLEEF_EXACT_##F)

// The vector forms of this library's own ("lanes" in sleef.def).
#include "lanes_real.hpp"
