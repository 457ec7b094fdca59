// The floor of vml_complex_bench.cpp's vector kernels where SLEEF has the
// pieces: the parts taken apart, SLEEF's real
// vector functions of the same accuracy combined, and put back, at the
// width the kernel library in use runs at (AVX-512 where the CPU has it and
// no lower tier is forced, else AVX2), with no classification; and the element kernel's loop of the
// functions computed one element at a time before.
#pragma GCC diagnostic ignored "-Wignored-attributes"
#include <complex>
#include <cstdint>
#include <cstring>

#include <xmmintrin.h>

#include <immintrin.h>
#include <sleef.h>

#include "bench/vml_sleef_block_loops.hpp"

using cd = std::complex<double>;

namespace {


// Blocks of W complex numbers as two vectors of parts; the rest padded.
template <class V, class Block>
void blocks(int64_t n, const cd* a, cd* y, Block&& block) {
  constexpr int64_t W = sizeof(V) / sizeof(double);
  double re[W], im[W];
  auto one = [&](const cd* in, cd* out, int64_t count) {
    for (int64_t k = 0; k < W; ++k) re[k] = k < count ? in[k].real() : 1, im[k] = k < count ? in[k].imag() : 1;
    V x, z;
    std::memcpy(&x, re, sizeof x);
    std::memcpy(&z, im, sizeof z);
    block(x, z);
    std::memcpy(re, &x, sizeof x);
    std::memcpy(im, &z, sizeof z);
    for (int64_t k = 0; k < count; ++k) out[k] = {re[k], im[k]};
  };
  int64_t i = 0;
  for (; i + W <= n; i += W) one(a + i, y + i, W);
  if (i < n) one(a + i, y + i, n - i);
}

}  // namespace

void sleef_cexp(int64_t n, const cd* a, cd* y) {
  if (kWide) {
    blocks<__m512d>(n, a, y, [](__m512d& x, __m512d& z) {
      const __m512d e = Sleef_expd8_u10avx512f(x);
      const Sleef___m512d_2 sc = Sleef_sincosd8_u10avx512f(z);
      x = _mm512_mul_pd(e, sc.y);
      z = _mm512_mul_pd(e, sc.x);
    });
  } else {
    blocks<__m256d>(n, a, y, [](__m256d& x, __m256d& z) {
      const __m256d e = Sleef_expd4_u10avx2(x);
      const Sleef___m256d_2 sc = Sleef_sincosd4_u10avx2(z);
      x = _mm256_mul_pd(e, sc.y);
      z = _mm256_mul_pd(e, sc.x);
    });
  }
}

void sleef_clog(int64_t n, const cd* a, cd* y) {
  if (kWide) {
    blocks<__m512d>(n, a, y, [](__m512d& x, __m512d& z) {
      const __m512d r = Sleef_logd8_u10avx512f(Sleef_hypotd8_u05avx512f(x, z));
      z = Sleef_atan2d8_u10avx512f(z, x);
      x = r;
    });
  } else {
    blocks<__m256d>(n, a, y, [](__m256d& x, __m256d& z) {
      const __m256d r = Sleef_logd4_u10avx2(Sleef_hypotd4_u05avx2(x, z));
      z = Sleef_atan2d4_u10avx2(z, x);
      x = r;
    });
  }
}

// One call of the C++ library's function per element with the caller's
// exception flags put aside and given back, as the element kernel runs.
template <cd (*F)(cd)>
void element(int64_t n, const cd* a, cd* y) {
  uint16_t x87;
  asm volatile("fnstsw %0" : "=am"(x87));
  const unsigned caller = _mm_getcsr();
  if (caller & 0x1d) _mm_setcsr(caller & ~0x3fu);
  for (int64_t i = 0; i < n; ++i) y[i] = F(a[i]);
  asm volatile("fnstsw %0" : "=am"(x87));
  if (x87 & 0x3f) asm volatile("fnclex");
  if (_mm_getcsr() != caller) _mm_setcsr(caller);
}
cd asin_of(cd z) { return std::asin(z); }
cd acos_of(cd z) { return std::acos(z); }
cd asinh_of(cd z) { return std::asinh(z); }
cd acosh_of(cd z) { return std::acosh(z); }
void element_asin(int64_t n, const cd* a, cd* y) { element<asin_of>(n, a, y); }
void element_acos(int64_t n, const cd* a, cd* y) { element<acos_of>(n, a, y); }
void element_asinh(int64_t n, const cd* a, cd* y) { element<asinh_of>(n, a, y); }
void element_acosh(int64_t n, const cd* a, cd* y) { element<acosh_of>(n, a, y); }
