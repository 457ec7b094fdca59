// The transposition's tiles on SSE2, which every x86-64 processor runs:
// 4 x 4 blocks of 4-byte elements and 2 x 2 blocks of 8-byte ones held in
// registers, 16-byte elements one at a time (transpose_panel.hpp).
#include <emmintrin.h>

#include "transpose_panel.hpp"

namespace rvn_core_kernels {
namespace {

// Supplies the SSE2 register moves from which the shared tile loops build a transposed panel. The
// exported entry hands Isa to panel_of_tier, which picks the element type by size; the loops then
// call that type's block move and, when streaming, Isa's stores, with one fence at the end.
void put(void* to, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(to), v); }
__m128i get(const void* from) { return _mm_loadu_si128(static_cast<const __m128i*>(from)); }

template <class E>
struct Blocks;

template <>
struct Blocks<uint32_t> {
  static constexpr int64_t kRows = 4, kColumns = 4;
  static void move(const uint32_t* a, int64_t lda, uint32_t* b, int64_t ldb, uint64_t) {
    const __m128 r0 = _mm_castsi128_ps(get(a)), r1 = _mm_castsi128_ps(get(a + lda)),
                 r2 = _mm_castsi128_ps(get(a + 2 * lda)), r3 = _mm_castsi128_ps(get(a + 3 * lda));
    // Columns 0 and 1 interleave to t0 = a00 a01 a10 a11, columns 2 and 3 to t2 = a02 a03 a12 a13;
    // their low halves joined are row 0 of A.
    const __m128 t0 = _mm_unpacklo_ps(r0, r1), t1 = _mm_unpackhi_ps(r0, r1), t2 = _mm_unpacklo_ps(r2, r3),
                 t3 = _mm_unpackhi_ps(r2, r3);
    put(b, _mm_castps_si128(_mm_movelh_ps(t0, t2)));
    // movehl puts its second argument's high half first, so t0 is passed last to give a10 a11 a12
    // a13.
    put(b + ldb, _mm_castps_si128(_mm_movehl_ps(t2, t0)));
    put(b + 2 * ldb, _mm_castps_si128(_mm_movelh_ps(t1, t3)));
    put(b + 3 * ldb, _mm_castps_si128(_mm_movehl_ps(t3, t1)));
  }
};

template <>
struct Blocks<uint64_t> {
  static constexpr int64_t kRows = 2, kColumns = 2;
  static void move(const uint64_t* a, int64_t lda, uint64_t* b, int64_t ldb, uint64_t mask) {
    const __m128i f = _mm_set1_epi64x(static_cast<int64_t>(mask));
    const __m128i r0 = get(a), r1 = get(a + lda);
    put(b, _mm_xor_si128(_mm_unpacklo_epi64(r0, r1), f));
    put(b + ldb, _mm_xor_si128(_mm_unpackhi_epi64(r0, r1), f));
  }
};

template <>
struct Blocks<Bits128> {
  static constexpr int64_t kRows = 1, kColumns = 1;
  static void move(const Bits128* a, int64_t, Bits128* b, int64_t, uint64_t mask) {
    // The first argument fills the upper 8 bytes, so the mask reaches hi alone.
    const __m128i f = _mm_set_epi64x(static_cast<int64_t>(mask), 0);
    put(b, _mm_xor_si128(get(a), f));
  }
};

struct Isa {
  template <class E>
  using Block = Blocks<E>;
  // At 16, an aligned run of 40 bytes goes as two stores and an 8-byte memcpy.
  static constexpr uintptr_t kWide = 16;
  // The store faults unless to is 16-byte aligned; from may have any alignment.
  static void stream16(unsigned char* to, const unsigned char* from) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
  }
  static void stream_wide(unsigned char* to, const unsigned char* from) { stream16(to, from); }
  // Streamed stores are weakly ordered; the fence puts them before any later store.
  static void fence() { _mm_sfence(); }
};

}  // namespace

void transpose_panel_sse2(int bytes, bool flip, bool stream, const void* a, int64_t lda, void* b, int64_t ldb,
                          int64_t i0, int64_t i1, int64_t j0, int64_t j1) {
  panel_of_tier<Isa>(bytes, flip, stream, a, lda, b, ldb, i0, i1, j0, j1);
}

}  // namespace rvn_core_kernels
