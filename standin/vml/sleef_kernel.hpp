// Vector kernels on SLEEF for the functions listed in sleef.def, at the
// width of this library's tier.
//
// A block of elements is computed with SLEEF's vector function; a result
// that is not a normal finite number (a NaN, an infinity, a zero or a
// subnormal: where every domain and range error shows) is computed again
// by the function's element-by-element kernel, which gives the special
// values and the error status their exact treatment. The floating-point
// exception flags that the vector code raises never reach the caller:
// MXCSR is given back as the caller left it.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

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
inline bool all_normal(vd v) {
  const vd m = _mm512_abs_pd(v);
  return (_mm512_cmp_pd_mask(m, _mm512_set1_pd(DBL_MIN), _CMP_GE_OQ) &
          _mm512_cmp_pd_mask(m, _mm512_set1_pd(DBL_MAX), _CMP_LE_OQ)) == 0xff;
}
inline bool all_normal(vf v) {
  const vf m = _mm512_abs_ps(v);
  return (_mm512_cmp_ps_mask(m, _mm512_set1_ps(FLT_MIN), _CMP_GE_OQ) &
          _mm512_cmp_ps_mask(m, _mm512_set1_ps(FLT_MAX), _CMP_LE_OQ)) == 0xffff;
}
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
inline bool all_normal(vd v) {
  const vd m = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
  const vd ok = _mm256_and_pd(_mm256_cmp_pd(m, _mm256_set1_pd(DBL_MIN), _CMP_GE_OQ),
                              _mm256_cmp_pd(m, _mm256_set1_pd(DBL_MAX), _CMP_LE_OQ));
  return _mm256_movemask_pd(ok) == 0xf;
}
inline bool all_normal(vf v) {
  const vf m = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v);
  const vf ok = _mm256_and_ps(_mm256_cmp_ps(m, _mm256_set1_ps(FLT_MIN), _CMP_GE_OQ),
                              _mm256_cmp_ps(m, _mm256_set1_ps(FLT_MAX), _CMP_LE_OQ));
  return _mm256_movemask_ps(ok) == 0xff;
}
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
inline bool all_normal(vd v) {
  const vd m = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
  const vd ok = _mm_and_pd(_mm_cmpge_pd(m, _mm_set1_pd(DBL_MIN)), _mm_cmple_pd(m, _mm_set1_pd(DBL_MAX)));
  return _mm_movemask_pd(ok) == 0x3;
}
inline bool all_normal(vf v) {
  const vf m = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
  const vf ok = _mm_and_ps(_mm_cmpge_ps(m, _mm_set1_ps(FLT_MIN)), _mm_cmple_ps(m, _mm_set1_ps(FLT_MAX)));
  return _mm_movemask_ps(ok) == 0xf;
}
#endif

template <class T> struct width;
template <> struct width<double> { static constexpr int value = RVN_SIMD_WD; using vec = vd; };
template <> struct width<float> { static constexpr int value = RVN_SIMD_WF; using vec = vf; };

inline bool normal(double x) { return std::fabs(x) >= DBL_MIN && std::fabs(x) <= DBL_MAX; }
inline bool normal(float x) { return std::fabs(x) >= FLT_MIN && std::fabs(x) <= FLT_MAX; }

// Vec(x) computes a block; Scalar(1, a, y) one element with its status.
template <class T, auto Vec, auto Scalar>
void kernel(int32_t n, const T* a, T* y) {
  constexpr int W = width<T>::value;
  const unsigned caller = _mm_getcsr();
  auto block = [&](const T* in, T* out, int count) {
    T r[W];
    store(r, Vec(load(in)));
    if (count == W && all_normal(load(r))) [[likely]] {
      std::memcpy(out, r, sizeof r);
      return;
    }
    // in and out may be the same elements: each is read before it is
    // written.
    for (int k = 0; k < count; ++k) {
      if (normal(r[k])) out[k] = r[k];
      else Scalar(1, in + k, out + k);
    }
  };
  int32_t i = 0;
  for (; i + W <= n; i += W) block(a + i, y + i, W);
  if (i < n) {
    T in[W], out[W];
    const int rest = static_cast<int>(n - i);
    for (int k = 0; k < W; ++k) in[k] = k < rest ? a[i + k] : T(1);
    block(in, out, rest);
    std::memcpy(y + i, out, static_cast<size_t>(rest) * sizeof(T));
  }
  if (_mm_getcsr() != caller) _mm_setcsr(caller);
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
#define RVN_SL_HA_(a, b, c) b
#define RVN_SL_LA_(a, b, c) c
// SLEEF's entry: Sleef_<name><d|f><width>_<accuracy><isa>.
#define RVN_SL_ENTRY_(name, letter, w, acc, isa) Sleef_##name##letter##w##_##acc##isa
#define RVN_SL_ENTRY(name, letter, w, acc, isa) RVN_SL_ENTRY_(name, letter, w, acc, isa)
#define RVN_SL_VEC_d(t, ACC) RVN_SL_ENTRY(RVN_SL_NAME(t), d, RVN_SIMD_WD, ACC t, RVN_SIMD_ISA)
#define RVN_SL_VEC_s(t, ACC) RVN_SL_ENTRY(RVN_SL_NAME(t), f, RVN_SIMD_WF, ACC t, RVN_SIMD_ISA)
// The vector entry of function F in precision p (d or s) for table index
// I: index 2 is the high-accuracy one.
#define RVN_SLEEF_VEC(p, F, I)                                                                   \
  ((I) == 2 ? RVN_SL_CAT(RVN_SL_VEC_, p)(RVN_SLEEF_##F, RVN_SL_HA_) : RVN_SL_CAT(RVN_SL_VEC_, p)(RVN_SLEEF_##F, RVN_SL_LA_))
