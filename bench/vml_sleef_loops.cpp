// The floor of vml_mvec_bench.cpp: SLEEF's vector functions called
// directly over the vector, a register at a time and the rest once padded,
// at the width the kernel library of this CPU uses (AVX-512 where the CPU
// has it, else AVX2), with nothing else around them.
#pragma GCC diagnostic ignored "-Wignored-attributes"
#include <cstdint>
#include <cstring>

#include <immintrin.h>
#include <sleef.h>

namespace {

template <class V, class T, auto F>
void loop1(int64_t n, const T* a, T* y) {
  constexpr int64_t W = sizeof(V) / sizeof(T);
  int64_t i = 0;
  for (; i + W <= n; i += W) {
    V x, r;
    std::memcpy(&x, a + i, sizeof x);
    r = F(x);
    std::memcpy(y + i, &r, sizeof r);
  }
  if (i < n) {
    T in[W], out[W];
    for (int64_t k = 0; k < W; ++k) in[k] = i + k < n ? a[i + k] : T(1);
    V x, r;
    std::memcpy(&x, in, sizeof x);
    r = F(x);
    std::memcpy(out, &r, sizeof r);
    std::memcpy(y + i, out, static_cast<size_t>(n - i) * sizeof(T));
  }
}

template <class V, class T, auto F>
void loop2(int64_t n, const T* a, const T* b, T* y) {
  constexpr int64_t W = sizeof(V) / sizeof(T);
  int64_t i = 0;
  for (; i + W <= n; i += W) {
    V x, z, r;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&z, b + i, sizeof z);
    r = F(x, z);
    std::memcpy(y + i, &r, sizeof r);
  }
  if (i < n) {
    T in[W], in2[W], out[W];
    for (int64_t k = 0; k < W; ++k) in[k] = i + k < n ? a[i + k] : T(1), in2[k] = i + k < n ? b[i + k] : T(1);
    V x, z, r;
    std::memcpy(&x, in, sizeof x);
    std::memcpy(&z, in2, sizeof z);
    r = F(x, z);
    std::memcpy(out, &r, sizeof r);
    std::memcpy(y + i, out, static_cast<size_t>(n - i) * sizeof(T));
  }
}

const bool kWide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");

}  // namespace

void sleef_exp(int64_t n, const double* a, double* y) {
  kWide ? loop1<__m512d, double, Sleef_expd8_u10avx512f>(n, a, y) : loop1<__m256d, double, Sleef_expd4_u10avx2>(n, a, y);
}
void sleef_log(int64_t n, const double* a, double* y) {
  kWide ? loop1<__m512d, double, Sleef_logd8_u10avx512f>(n, a, y) : loop1<__m256d, double, Sleef_logd4_u10avx2>(n, a, y);
}
void sleef_sin(int64_t n, const float* a, float* y) {
  kWide ? loop1<__m512, float, Sleef_sinf16_u10avx512f>(n, a, y) : loop1<__m256, float, Sleef_sinf8_u10avx2>(n, a, y);
}
void sleef_pow(int64_t n, const double* a, const double* b, double* y) {
  kWide ? loop2<__m512d, double, Sleef_powd8_u10avx512f>(n, a, b, y)
        : loop2<__m256d, double, Sleef_powd4_u10avx2>(n, a, b, y);
}
void sleef_powf(int64_t n, const float* a, const float* b, float* y) {
  kWide ? loop2<__m512, float, Sleef_powf16_u10avx512f>(n, a, b, y)
        : loop2<__m256, float, Sleef_powf8_u10avx2>(n, a, b, y);
}
