// The tile kernels of the core's out-of-place transposition, one build a
// processor tier (transpose_sse2.cpp, transpose_avx2.cpp,
// transpose_avx512.cpp), and which one a processor runs.
//
// A panel is rows i0 .. i1 - 1 and columns j0 .. j1 - 1 of a column-major
// A moved into columns i0 .. i1 - 1 and rows j0 .. j1 - 1 of B = A^T,
// column-major too, in tiles (tile_rows by tile_columns elements of A)
// that stay in the second-level cache while both their rows and their
// columns are touched, each tile in square register blocks. Elements are moved as bits: 4-byte (real single), 8-byte
// (real double, complex single) and 16-byte (complex double) ones; flip
// conjugates a complex element by flipping the sign of its imaginary part,
// the last half of its bytes, and changes nothing else (NaN payloads
// included). stream writes B past the caches (for a B too large to stay in
// them, which nothing reads soon); the caller has made sure the address
// of B(j0, 0) and ldb * bytes are multiples of 16.
#pragma once

#include <cstdint>

namespace rvn_core_kernels {

using TransposePanel = void (*)(int bytes, bool flip, bool stream, const void* a, int64_t lda, void* b, int64_t ldb,
                                int64_t i0, int64_t i1, int64_t j0, int64_t j1);

// A tile's rows and columns (of A) in elements of the given size: a
// quarter of a kilobyte of each column of A, four kilobytes of each
// column of B.
constexpr int64_t tile_rows(int bytes) { return 256 / bytes; }
constexpr int64_t tile_columns(int bytes) { return 4096 / bytes; }

void transpose_panel_sse2(int bytes, bool flip, bool stream, const void* a, int64_t lda, void* b, int64_t ldb,
                          int64_t i0, int64_t i1, int64_t j0, int64_t j1);
void transpose_panel_avx2(int bytes, bool flip, bool stream, const void* a, int64_t lda, void* b, int64_t ldb,
                          int64_t i0, int64_t i1, int64_t j0, int64_t j1);
void transpose_panel_avx512(int bytes, bool flip, bool stream, const void* a, int64_t lda, void* b, int64_t ldb,
                            int64_t i0, int64_t i1, int64_t j0, int64_t j1);

// What the core's processor question sees: whether the processor and its
// operating system run each tier's instructions, and whether the core's
// switches of those levels permit them (a test states them by hand).
struct Processor {
  bool avx2 = false;    // the AVX2 class: AVX2, FMA, BMI, the vector state saved
  bool avx512 = false;  // the AVX-512 class besides: F, DQ, BW and VL, the wide state saved
  bool avx2_on = true;
  bool avx512_on = true;
};

// This processor, as the tier ladder answers (rvn/tier_ladder.hpp): its
// tier's levels, with the core's switches already applied.
Processor this_processor();

// The tier a processor runs the transposition's tiles on: 9 (AVX-512), 7
// (AVX2) or 0 (SSE2, every x86-64 processor).
constexpr int transpose_tier(const Processor& p) {
  if (p.avx512 && p.avx512_on) return 9;
  if (p.avx2 && p.avx2_on) return 7;
  return 0;
}

// The panel kernel of a tier (0, 7 or 9).
TransposePanel transpose_panel(int tier);

// The panel kernel this process runs, chosen once.
TransposePanel transpose_panel();

}  // namespace rvn_core_kernels
