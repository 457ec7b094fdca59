// The transposition's tiles on AVX-512: 16 x 16 blocks of 4-byte
// elements, 8 x 8 of 8-byte ones and 4 x 4 of 16-byte ones held in
// registers (transpose_panel.hpp), line for line transpose_avx2.cpp at
// twice the width: the same steps within the 128-bit lanes, then the
// lanes exchanged in two steps where AVX2 takes one.
// GCC 12 takes the undefined vectors that the shuffles' masked forms
// start from (all lanes then written) for uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <cstdint>

#include "transpose_panel.hpp"

namespace rvn_core_kernels {
namespace {

void put(void* to, __m512 v) { _mm512_storeu_ps(to, v); }
void put(void* to, __m512d v) { _mm512_storeu_pd(to, v); }
__m512i get(const void* from) { return _mm512_loadu_si512(from); }
__m512 get_s(const void* from) { return _mm512_loadu_ps(from); }
__m512d get_d(const void* from) { return _mm512_loadu_pd(from); }

template <class E>
struct Blocks;

template <>
struct Blocks<uint32_t> {
  static constexpr int64_t kRows = 16, kColumns = 16;
  static void move(const uint32_t* a, int64_t lda, uint32_t* b, int64_t ldb, uint64_t) {
    // r[c]: column c of the block; within each 128-bit lane, 4 x 4
    // transposes of the pairs of rows (t, then s) ...
    __m512 r[16], t[16], s[16];
    #pragma GCC unroll 16
    for (int c = 0; c < 16; ++c) r[c] = get_s(a + c * lda);
    #pragma GCC unroll 16
    for (int g = 0; g < 16; g += 4) {
      t[g] = _mm512_unpacklo_ps(r[g], r[g + 1]);
      t[g + 1] = _mm512_unpackhi_ps(r[g], r[g + 1]);
      t[g + 2] = _mm512_unpacklo_ps(r[g + 2], r[g + 3]);
      t[g + 3] = _mm512_unpackhi_ps(r[g + 2], r[g + 3]);
      s[g] = _mm512_shuffle_ps(t[g], t[g + 2], 0x44);
      s[g + 1] = _mm512_shuffle_ps(t[g], t[g + 2], 0xee);
      s[g + 2] = _mm512_shuffle_ps(t[g + 1], t[g + 3], 0x44);
      s[g + 3] = _mm512_shuffle_ps(t[g + 1], t[g + 3], 0xee);
    }
    // ... then the lanes: row 4 L + k of the block is lane L of s[k],
    // s[4 + k], s[8 + k] and s[12 + k] (v: their lanes paired first)
    #pragma GCC unroll 16
    for (int k = 0; k < 4; ++k) {
      const __m512 v0 = _mm512_shuffle_f32x4(s[k], s[4 + k], 0x44), v1 = _mm512_shuffle_f32x4(s[k], s[4 + k], 0xee),
                   v2 = _mm512_shuffle_f32x4(s[8 + k], s[12 + k], 0x44),
                   v3 = _mm512_shuffle_f32x4(s[8 + k], s[12 + k], 0xee);
      put(b + k * ldb, _mm512_shuffle_f32x4(v0, v2, 0x88));
      put(b + (4 + k) * ldb, _mm512_shuffle_f32x4(v0, v2, 0xdd));
      put(b + (8 + k) * ldb, _mm512_shuffle_f32x4(v1, v3, 0x88));
      put(b + (12 + k) * ldb, _mm512_shuffle_f32x4(v1, v3, 0xdd));
    }
  }
};

template <>
struct Blocks<uint64_t> {
  static constexpr int64_t kRows = 8, kColumns = 8;
  static void move(const uint64_t* a, int64_t lda, uint64_t* b, int64_t ldb, uint64_t mask) {
    const __m512d f = _mm512_castsi512_pd(_mm512_set1_epi64(static_cast<int64_t>(mask)));
    // r[c]: column c; t: 2 x 2 transposes within the 128-bit lanes; then
    // the lanes: row L * 2 + k of the block is lane L of t[k], t[2 + k],
    // t[4 + k] and t[6 + k] (v: their lanes paired first)
    __m512d r[8], t[8];
    #pragma GCC unroll 16
    for (int c = 0; c < 8; ++c) r[c] = get_d(a + c * lda);
    #pragma GCC unroll 16
    for (int g = 0; g < 8; g += 2) {
      t[g] = _mm512_unpacklo_pd(r[g], r[g + 1]);
      t[g + 1] = _mm512_unpackhi_pd(r[g], r[g + 1]);
    }
    #pragma GCC unroll 16
    for (int k = 0; k < 2; ++k) {
      const __m512d v0 = _mm512_shuffle_f64x2(t[k], t[2 + k], 0x44), v1 = _mm512_shuffle_f64x2(t[k], t[2 + k], 0xee),
                    v2 = _mm512_shuffle_f64x2(t[4 + k], t[6 + k], 0x44),
                    v3 = _mm512_shuffle_f64x2(t[4 + k], t[6 + k], 0xee);
      put(b + k * ldb, _mm512_xor_pd(_mm512_shuffle_f64x2(v0, v2, 0x88), f));
      put(b + (2 + k) * ldb, _mm512_xor_pd(_mm512_shuffle_f64x2(v0, v2, 0xdd), f));
      put(b + (4 + k) * ldb, _mm512_xor_pd(_mm512_shuffle_f64x2(v1, v3, 0x88), f));
      put(b + (6 + k) * ldb, _mm512_xor_pd(_mm512_shuffle_f64x2(v1, v3, 0xdd), f));
    }
  }
};

template <>
struct Blocks<Bits128> {
  static constexpr int64_t kRows = 4, kColumns = 4;
  static void move(const Bits128* a, int64_t lda, Bits128* b, int64_t ldb, uint64_t mask) {
    const int64_t m = static_cast<int64_t>(mask);
    const __m512d f = _mm512_castsi512_pd(_mm512_set_epi64(m, 0, m, 0, m, 0, m, 0));
    // r[c]: column c, one element a lane; row L of the block is lane L
    // of r[0], r[1], r[2] and r[3] (v: their lanes paired first)
    __m512d r[4];
    #pragma GCC unroll 16
    for (int c = 0; c < 4; ++c) r[c] = get_d(a + c * lda);
    const __m512d v0 = _mm512_shuffle_f64x2(r[0], r[1], 0x44), v1 = _mm512_shuffle_f64x2(r[0], r[1], 0xee),
                  v2 = _mm512_shuffle_f64x2(r[2], r[3], 0x44), v3 = _mm512_shuffle_f64x2(r[2], r[3], 0xee);
    put(b, _mm512_xor_pd(_mm512_shuffle_f64x2(v0, v2, 0x88), f));
    put(b + ldb, _mm512_xor_pd(_mm512_shuffle_f64x2(v0, v2, 0xdd), f));
    put(b + 2 * ldb, _mm512_xor_pd(_mm512_shuffle_f64x2(v1, v3, 0x88), f));
    put(b + 3 * ldb, _mm512_xor_pd(_mm512_shuffle_f64x2(v1, v3, 0xdd), f));
  }
};

struct Isa {
  template <class E>
  using Block = Blocks<E>;
  static constexpr uintptr_t kWide = 64;
  static void stream16(unsigned char* to, const unsigned char* from) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
  }
  static void stream_wide(unsigned char* to, const unsigned char* from) {
    _mm512_stream_si512(reinterpret_cast<__m512i*>(to), get(from));
  }
  static void fence() { _mm_sfence(); }
};

}  // namespace

void transpose_panel_avx512(int bytes, bool flip, bool stream, const void* a, int64_t lda, void* b, int64_t ldb,
                            int64_t i0, int64_t i1, int64_t j0, int64_t j1) {
  panel_of_tier<Isa>(bytes, flip, stream, a, lda, b, ldb, i0, i1, j0, j1);
}

}  // namespace rvn_core_kernels
