// The transposition's tiles on AVX2: 8 x 8 blocks of 4-byte elements
// (two at a time), 4 x 4 of 8-byte ones and 2 x 2 of 16-byte ones held in
// registers (transpose_panel.hpp). transpose_avx512.cpp follows this file
// line for line at twice the width, where each block's column of B is a
// whole cache line.
#include <immintrin.h>

#include <cstdint>

#include "transpose_panel.hpp"

namespace rvn_core_kernels {
namespace {

void put(void* to, __m256 v) { _mm256_storeu_ps(static_cast<float*>(to), v); }
void put(void* to, __m256d v) { _mm256_storeu_pd(static_cast<double*>(to), v); }
__m256i get(const void* from) { return _mm256_loadu_si256(static_cast<const __m256i*>(from)); }
__m256 get_s(const void* from) { return _mm256_loadu_ps(static_cast<const float*>(from)); }
__m256d get_d(const void* from) { return _mm256_loadu_pd(static_cast<const double*>(from)); }

template <class E>
struct Blocks;

// The 8 x 8 block of 4-byte elements at a, transposed: out[c] is column
// c of the block of B.
void transpose8x8(const uint32_t* a, int64_t lda, __m256 out[8]) {
  // r[c]: column c of the block; within each 128-bit lane, 4 x 4
  // transposes of the pairs of rows (t, then s) ...
  __m256 r[8], t[8], s[8];
#pragma GCC unroll 16
  for (int c = 0; c < 8; ++c) r[c] = get_s(a + c * lda);
#pragma GCC unroll 16
  for (int g = 0; g < 8; g += 4) {
    t[g] = _mm256_unpacklo_ps(r[g], r[g + 1]);
    t[g + 1] = _mm256_unpackhi_ps(r[g], r[g + 1]);
    t[g + 2] = _mm256_unpacklo_ps(r[g + 2], r[g + 3]);
    t[g + 3] = _mm256_unpackhi_ps(r[g + 2], r[g + 3]);
    s[g] = _mm256_shuffle_ps(t[g], t[g + 2], 0x44);
    s[g + 1] = _mm256_shuffle_ps(t[g], t[g + 2], 0xee);
    s[g + 2] = _mm256_shuffle_ps(t[g + 1], t[g + 3], 0x44);
    s[g + 3] = _mm256_shuffle_ps(t[g + 1], t[g + 3], 0xee);
  }
  // ... then the lanes: row 4 L + k of the block is lane L of s[k] and
  // of s[4 + k]
#pragma GCC unroll 16
  for (int k = 0; k < 4; ++k) {
    out[k] = _mm256_permute2f128_ps(s[k], s[4 + k], 0x20);
    out[4 + k] = _mm256_permute2f128_ps(s[k], s[4 + k], 0x31);
  }
}

// 8 rows by 16 columns of A: two 8 x 8 blocks side by side, each column
// of B written 64 bytes at a time.
template <>
struct Blocks<uint32_t> {
  static constexpr int64_t kRows = 8, kColumns = 16;
  static void move(const uint32_t* a, int64_t lda, uint32_t* b, int64_t ldb, uint64_t) {
    __m256 first[8], second[8];
    transpose8x8(a, lda, first);
    transpose8x8(a + 8 * lda, lda, second);
#pragma GCC unroll 16
    for (int c = 0; c < 8; ++c) {
      put(b + c * ldb, first[c]);
      put(b + c * ldb + 8, second[c]);
    }
  }
};

template <>
struct Blocks<uint64_t> {
  static constexpr int64_t kRows = 4, kColumns = 4;
  static void move(const uint64_t* a, int64_t lda, uint64_t* b, int64_t ldb, uint64_t mask) {
    const __m256d f = _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<int64_t>(mask)));
    // r[c]: column c; t: 2 x 2 transposes within the 128-bit lanes; then
    // the lanes: row L * 2 + k of the block is lane L of t[k] and t[2 + k]
    __m256d r[4], t[4];
    #pragma GCC unroll 16
    for (int c = 0; c < 4; ++c) r[c] = get_d(a + c * lda);
    #pragma GCC unroll 16
    for (int g = 0; g < 4; g += 2) {
      t[g] = _mm256_unpacklo_pd(r[g], r[g + 1]);
      t[g + 1] = _mm256_unpackhi_pd(r[g], r[g + 1]);
    }
    #pragma GCC unroll 16
    for (int k = 0; k < 2; ++k) {
      put(b + k * ldb, _mm256_xor_pd(_mm256_permute2f128_pd(t[k], t[2 + k], 0x20), f));
      put(b + (2 + k) * ldb, _mm256_xor_pd(_mm256_permute2f128_pd(t[k], t[2 + k], 0x31), f));
    }
  }
};

template <>
struct Blocks<Bits128> {
  static constexpr int64_t kRows = 2, kColumns = 2;
  static void move(const Bits128* a, int64_t lda, Bits128* b, int64_t ldb, uint64_t mask) {
    const int64_t m = static_cast<int64_t>(mask);
    const __m256d f = _mm256_castsi256_pd(_mm256_set_epi64x(m, 0, m, 0));
    // r[c]: column c, one element a lane; row L of the block is lane L
    // of r[0] and r[1]
    __m256d r[2];
    #pragma GCC unroll 16
    for (int c = 0; c < 2; ++c) r[c] = get_d(a + c * lda);
    put(b, _mm256_xor_pd(_mm256_permute2f128_pd(r[0], r[1], 0x20), f));
    put(b + ldb, _mm256_xor_pd(_mm256_permute2f128_pd(r[0], r[1], 0x31), f));
  }
};

struct Isa {
  template <class E>
  using Block = Blocks<E>;
  static constexpr uintptr_t kWide = 32;
  static void stream16(unsigned char* to, const unsigned char* from) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
  }
  static void stream_wide(unsigned char* to, const unsigned char* from) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to), get(from));
  }
  static void fence() { _mm_sfence(); }
};

}  // namespace

void transpose_panel_avx2(int bytes, bool flip, bool stream, const void* a, int64_t lda, void* b, int64_t ldb,
                          int64_t i0, int64_t i1, int64_t j0, int64_t j1) {
  panel_of_tier<Isa>(bytes, flip, stream, a, lda, b, ldb, i0, i1, j0, j1);
}

}  // namespace rvn_core_kernels
