// The floor of vml_mvec_bench.cpp: SLEEF's vector functions called
// directly over the vector, a register at a time and the rest once padded,
// at the width the kernel library of this CPU uses (AVX-512 where the CPU
// has it, else AVX2), with nothing else around them.
#pragma GCC diagnostic ignored "-Wignored-attributes"
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <immintrin.h>
#include <sleef.h>

#include "bench/vml_sleef_block_loops.hpp"

// The SLEEF functions the library's own vector forms rest on, with the
// plain arithmetic around them and no correction step: the floor of those
// forms.
namespace {
// 1/pi to double precision, shared by the forms below that return an angle in half turns, acospi8
// and acospi4 further down included. The digit closing each helper's name is its lane count: 8
// doubles or 16 floats fill a 512-bit register, 4 doubles or 8 floats a 256-bit one.
constexpr double kInvPi = 0.31830988618379067154;
// The root and the quotient each round once, so the result carries two roundings: x = 4 gives 1 /
// 2 = 0.5. A zero lane divides by zero and gives an infinity, with no branch.
__m512d invsqrt8(__m512d x) { return _mm512_div_pd(_mm512_set1_pd(1.0), Sleef_sqrtd8_u05avx512f(x)); }
__m256d invsqrt4(__m256d x) { return _mm256_div_pd(_mm256_set1_pd(1.0), Sleef_sqrtd4_u05avx2(x)); }
__m512 invsqrtf16(__m512 x) { return _mm512_div_ps(_mm512_set1_ps(1.0f), Sleef_sqrtf16_u05avx512f(x)); }
__m256 invsqrtf8(__m256 x) { return _mm256_div_ps(_mm256_set1_ps(1.0f), Sleef_sqrtf8_u05avx2(x)); }
__m512d invcbrt8(__m512d x) { return _mm512_div_pd(_mm512_set1_pd(1.0), Sleef_cbrtd8_u35avx512f(x)); }
__m256d invcbrt4(__m256d x) { return _mm256_div_pd(_mm256_set1_pd(1.0), Sleef_cbrtd4_u35avx2(x)); }
// Squaring comes first, so a negative x gives a positive result: -8 becomes 64, whose cube root is
// 4.
__m512d pow2o3_8(__m512d x) { return Sleef_cbrtd8_u35avx512f(_mm512_mul_pd(x, x)); }
__m256d pow2o3_4(__m256d x) { return Sleef_cbrtd4_u35avx2(_mm256_mul_pd(x, x)); }
// x times its root is x^1.5 without a call to pow: 4 * 2 = 8. A negative x gives NaN through the
// root.
__m512d pow3o2_8(__m512d x) { return _mm512_mul_pd(x, Sleef_sqrtd8_u05avx512f(x)); }
__m256d pow3o2_4(__m256d x) { return _mm256_mul_pd(x, Sleef_sqrtd4_u05avx2(x)); }
// The normal distribution function as erfc(-x / sqrt(2)) / 2; x = 0 gives 0.5 * erfc(0) = 0.5. The
// minus sign sits in the constant, which turns the lower tail into erfc of a positive argument:
// small values there come out directly and not as the difference of two numbers near 1.
__m512d cdfnorm8(__m512d x) {
  return _mm512_mul_pd(_mm512_set1_pd(0.5), Sleef_erfcd8_u15avx512f(_mm512_mul_pd(x, _mm512_set1_pd(-0.70710678118654752440))));
}
__m256d cdfnorm4(__m256d x) {
  return _mm256_mul_pd(_mm256_set1_pd(0.5), Sleef_erfcd4_u15avx2(_mm256_mul_pd(x, _mm256_set1_pd(-0.70710678118654752440))));
}
__m512d asinpi8(__m512d x) { return _mm512_mul_pd(Sleef_asind8_u10avx512f(x), _mm512_set1_pd(kInvPi)); }
__m256d asinpi4(__m256d x) { return _mm256_mul_pd(Sleef_asind4_u10avx2(x), _mm256_set1_pd(kInvPi)); }
__m512d atanpi8(__m512d x) { return _mm512_mul_pd(Sleef_atand8_u10avx512f(x), _mm512_set1_pd(kInvPi)); }
__m256d atanpi4(__m256d x) { return _mm256_mul_pd(Sleef_atand4_u10avx2(x), _mm256_set1_pd(kInvPi)); }
__m512d atan2pi8(__m512d a, __m512d b) { return _mm512_mul_pd(Sleef_atan2d8_u10avx512f(a, b), _mm512_set1_pd(kInvPi)); }
__m256d atan2pi4(__m256d a, __m256d b) { return _mm256_mul_pd(Sleef_atan2d4_u10avx2(a, b), _mm256_set1_pd(kInvPi)); }
// Degrees become half turns, which is what sinpi takes: 90 / 180 = 0.5, and sin(0.5 pi) = 1. Pi
// itself never enters the scaling, unlike in tand8 below.
__m512d sind8(__m512d x) { return Sleef_sinpid8_u05avx512f(_mm512_mul_pd(x, _mm512_set1_pd(1.0 / 180))); }
__m256d sind4(__m256d x) { return Sleef_sinpid4_u05avx2(_mm256_mul_pd(x, _mm256_set1_pd(1.0 / 180))); }
// Here the argument is multiplied by pi before the call, so the rounding of that product goes into
// the tangent: 0.25 becomes about 0.7854 and gives about 1.
__m512d tanpi8(__m512d x) { return Sleef_tand8_u10avx512f(_mm512_mul_pd(x, _mm512_set1_pd(3.14159265358979323846))); }
__m256d tanpi4(__m256d x) { return Sleef_tand4_u10avx2(_mm256_mul_pd(x, _mm256_set1_pd(3.14159265358979323846))); }
// The constant is pi / 180, degrees to radians in one multiplication: 45 becomes about 0.7854.
__m512d tand8(__m512d x) { return Sleef_tand8_u10avx512f(_mm512_mul_pd(x, _mm512_set1_pd(0.017453292519943295769))); }
__m256d tand4(__m256d x) { return Sleef_tand4_u10avx2(_mm256_mul_pd(x, _mm256_set1_pd(0.017453292519943295769))); }
// Truncation goes toward zero, so the fraction keeps the sign of x: -2.75 - (-2) = -0.75.
__m512d frac8(__m512d x) { return _mm512_sub_pd(x, Sleef_truncd8_avx512f(x)); }
__m256d frac4(__m256d x) { return _mm256_sub_pd(x, Sleef_truncd4_avx2(x)); }
}  // namespace

// Each on this CPU's width: the rows name the function and its two forms.
template <class R, class... A> R returns(R (*)(A...));
// The register type a function returns, deduced from its pointer. returns() has no body and needs
// none, as decltype does not evaluate the call. A const on the return type is stripped, because
// the block loops declare variables of this type and copy into them.
#define RVN_SL_V(f) std::remove_cv_t<decltype(returns(f))>
// Defines a function sleef_<name> that picks its width from kWide at each call. f8 must be the
// 512-bit form and f4 the 256-bit one, whatever their lane counts, and T must be their element
// type: the loop steps by sizeof(V) / sizeof(T), 64 / 8 = 8 for double and 64 / 4 = 16 for float.
#define RVN_SLEEF_ONE(name, T, f8, f4) \
  void sleef_##name(int64_t n, const T* a, T* y) { one_on_width<T, RVN_SL_V(f8), RVN_SL_V(f4), f8, f4>(n, a, y); }
// The same for two operands; a and b must both hold n elements.
#define RVN_SLEEF_TWO(name, T, f8, f4)                                    \
  void sleef_##name(int64_t n, const T* a, const T* b, T* y) {            \
    two_on_width<T, RVN_SL_V(f8), RVN_SL_V(f4), f8, f4>(n, a, b, y);      \
  }
// The names do not follow one pattern for precision: exp and log are double with expf and logf as
// their float forms, but sin is the float sine and sin_d the double one.
RVN_SLEEF_ONE(exp, double, Sleef_expd8_u10avx512f, Sleef_expd4_u10avx2)
RVN_SLEEF_ONE(log, double, Sleef_logd8_u10avx512f, Sleef_logd4_u10avx2)
RVN_SLEEF_ONE(sin, float, Sleef_sinf16_u10avx512f, Sleef_sinf8_u10avx2)
RVN_SLEEF_ONE(invsqrt, double, invsqrt8, invsqrt4)
RVN_SLEEF_ONE(invsqrtf, float, invsqrtf16, invsqrtf8)
RVN_SLEEF_ONE(invcbrt, double, invcbrt8, invcbrt4)
RVN_SLEEF_ONE(pow2o3, double, pow2o3_8, pow2o3_4)
RVN_SLEEF_ONE(pow3o2, double, pow3o2_8, pow3o2_4)
RVN_SLEEF_ONE(cdfnorm, double, cdfnorm8, cdfnorm4)
RVN_SLEEF_ONE(asinpi, double, asinpi8, asinpi4)
RVN_SLEEF_ONE(atanpi, double, atanpi8, atanpi4)
RVN_SLEEF_ONE(rint, double, Sleef_rintd8_avx512f, Sleef_rintd4_avx2)
RVN_SLEEF_ONE(frac, double, frac8, frac4)
RVN_SLEEF_ONE(sind, double, sind8, sind4)
RVN_SLEEF_ONE(tanpi, double, tanpi8, tanpi4)
RVN_SLEEF_ONE(tand, double, tand8, tand4)
RVN_SLEEF_ONE(expf, float, Sleef_expf16_u10avx512f, Sleef_expf8_u10avx2)
RVN_SLEEF_ONE(logf, float, Sleef_logf16_u10avx512f, Sleef_logf8_u10avx2)
RVN_SLEEF_ONE(sin_d, double, Sleef_sind8_u10avx512f, Sleef_sind4_u10avx2)
RVN_SLEEF_TWO(atan2pi, double, atan2pi8, atan2pi4)
RVN_SLEEF_TWO(pow, double, Sleef_powd8_u10avx512f, Sleef_powd4_u10avx2)
RVN_SLEEF_TWO(powf, float, Sleef_powf16_u10avx512f, Sleef_powf8_u10avx2)
RVN_SLEEF_TWO(atan2, double, Sleef_atan2d8_u10avx512f, Sleef_atan2d4_u10avx2)
RVN_SLEEF_TWO(hypot, double, Sleef_hypotd8_u05avx512f, Sleef_hypotd4_u05avx2)
#undef RVN_SLEEF_TWO
#undef RVN_SLEEF_ONE
#undef RVN_SL_V
// Both results a register at a time, the rest one element at a time
// through a padded register.
void sleef_sincos(int64_t n, const double* a, double* s, double* c) {
  // loop1 stores a single result, so this function has its own loop for two. The argument w only
  // carries the register type; its value is not read.
  const auto body = [&](auto w, auto f) {
    using V = decltype(w);
    constexpr int64_t W = sizeof(V) / sizeof(double);
    int64_t i = 0;
    // A pass runs only when a whole register is left, so no load or store here leaves the arrays.
    // With n = 10 and W = 8 there is one pass, and i = 8 leaves two elements for the tail; n = 0
    // skips both parts.
    for (; i + W <= n; i += W) {
      V x;
      std::memcpy(&x, a + i, sizeof x);
      const auto r = f(x);
      // SLEEF returns the pair as a struct, x the sine and y the cosine. The input was loaded
      // before either store, so a may be the same array as s or c.
      std::memcpy(s + i, &r.x, sizeof x), std::memcpy(c + i, &r.y, sizeof x);
    }
    // The whole tail goes through one call.
    if (i < n) {
      double in[W], o1[W], o2[W];
      // The condition keeps the read within a, and the lanes past the end get 1.0, an ordinary
      // argument: for n = 10 and i = 8, in[0] and in[1] are a[8] and a[9] and the other six are
      // 1.0.
      for (int64_t k = 0; k < W; ++k) in[k] = i + k < n ? a[i + k] : 1.0;
      V x;
      std::memcpy(&x, in, sizeof x);
      const auto r = f(x);
      std::memcpy(o1, &r.x, sizeof x), std::memcpy(o2, &r.y, sizeof x);
      // Only the n - i real results are copied out, so the padded lanes never reach s or c.
      std::memcpy(s + i, o1, static_cast<size_t>(n - i) * sizeof(double));
      std::memcpy(c + i, o2, static_cast<size_t>(n - i) * sizeof(double));
    }
  };
  // The empty register selects the instantiation, and the lambda must take that same register
  // type.
  if (kWide) body(__m512d{}, [](__m512d x) { return Sleef_sincosd8_u10avx512f(x); });
  else body(__m256d{}, [](__m256d x) { return Sleef_sincosd4_u10avx2(x); });
}

// The floors of the inverse circular functions in radians, the cube root
// and the hypotenuse: SLEEF's 1-ulp functions (its 0.5-ulp hypot), and its
// arccosine times 1/pi.
namespace {
// The arccosine lies in 0 to pi, so the result lies in 0 to 1: x = -1 gives pi * (1 / pi), about
// 1.
__m512d acospi8(__m512d x) { return _mm512_mul_pd(Sleef_acosd8_u10avx512f(x), _mm512_set1_pd(kInvPi)); }
__m256d acospi4(__m256d x) { return _mm256_mul_pd(Sleef_acosd4_u10avx2(x), _mm256_set1_pd(kInvPi)); }
}  // namespace
// Double only, so the register types are written out and not deduced from the functions.
#define RVN_SLEEF_FLOOR(name, f8, f4) \
  void sleef_##name(int64_t n, const double* a, double* y) { one_on_width<double, __m512d, __m256d, f8, f4>(n, a, y); }
// The cbrt row takes the u10 cube root, while invcbrt and pow2o3 above rest on the u35 one, so
// their timings do not share a base.
RVN_SLEEF_FLOOR(acospi, acospi8, acospi4)
RVN_SLEEF_FLOOR(atan, Sleef_atand8_u10avx512f, Sleef_atand4_u10avx2)
RVN_SLEEF_FLOOR(asin, Sleef_asind8_u10avx512f, Sleef_asind4_u10avx2)
RVN_SLEEF_FLOOR(acos, Sleef_acosd8_u10avx512f, Sleef_acosd4_u10avx2)
RVN_SLEEF_FLOOR(cbrt, Sleef_cbrtd8_u10avx512f, Sleef_cbrtd4_u10avx2)
#undef RVN_SLEEF_FLOOR
