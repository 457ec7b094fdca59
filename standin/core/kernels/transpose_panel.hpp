// The loops of a transposition panel (transpose_tiles.hpp), the same in
// every tier's build: the tiles, their register blocks and the elements
// at a tile's edges, in one order. A tier supplies the block:
// Block::kRows by Block::kColumns elements of A, and Block::move(a, lda,
// b, ldb, mask), which moves one block of A at a into its place at b,
// transposed; and the streamed stores (panel_of_tier). Only those differ between the builds; this
// header holds no instruction of its own.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "transpose_tiles.hpp"

namespace rvn_core_kernels {

// A 16-byte element, moved as two halves.
struct Bits128 {
  uint64_t lo, hi;
};

// An element's bits, the imaginary part's sign flipped by mask (0 or the
// top bit of the last 8 bytes; real elements pass 0).
inline uint32_t flipped(uint32_t v, uint64_t) { return v; }
inline uint64_t flipped(uint64_t v, uint64_t mask) { return v ^ mask; }
inline Bits128 flipped(Bits128 v, uint64_t mask) { return {v.lo, v.hi ^ mask}; }

// A run of bytes streamed from the cache to a 16-byte aligned address:
// Isa::kWide bytes a store (Isa::stream_wide) from the first kWide-byte
// boundary on, 16 (Isa::stream16) before it and after the last; the last
// bytes short of 16 stored.
template <class Isa>
void stream_row(void* to, const void* from, size_t bytes) {
  auto* t = static_cast<unsigned char*>(to);
  const auto* f = static_cast<const unsigned char*>(from);
  size_t k = 0;
  for (; reinterpret_cast<uintptr_t>(t + k) % Isa::kWide != 0 && k + 16 <= bytes; k += 16) Isa::stream16(t + k, f + k);
  for (; k + Isa::kWide <= bytes; k += Isa::kWide) Isa::stream_wide(t + k, f + k);
  for (; k + 16 <= bytes; k += 16) Isa::stream16(t + k, f + k);
  std::memcpy(t + k, f + k, bytes - k);
}

// The tiles of rows i0 .. i1 - 1 and columns j0 .. j1 - 1 of A: kTileRows
// rows by kTileColumns columns each, the columns of A across a tile being
// the rows of B, so that each tile writes runs of kTileColumns elements
// into each of kTileRows columns of B (each run a page of memory that the
// processor's address translation keeps, where a run as short as a
// square tile's would translate a page for a quarter of a kilobyte).
// Streamed, each strip of a tile (a block's rows across the tile) is
// moved into a block of the cache first and its columns of B then
// streamed out one after the other, each from its first byte to its
// last: the processor joins the streamed stores of a cache line only
// while few lines are open, and a block's columns written side by side
// would keep one or two open for each.
template <class E, class Isa, bool Stream>
void transpose_tiles(const E* a, int64_t lda, E* b, int64_t ldb, int64_t i0, int64_t i1, int64_t j0, int64_t j1,
                     uint64_t mask) {
  using Block = typename Isa::template Block<E>;
  constexpr int64_t kRows = tile_rows(sizeof(E)), kColumns = tile_columns(sizeof(E));
  constexpr int64_t kr = Block::kRows, kc = Block::kColumns;
  static_assert(kRows % kr == 0 && kColumns % kc == 0, "a tile holds whole blocks");
  alignas(64) E strip[Stream ? kr * kColumns : 1];
  const auto move = [mask](const E* from, E* to) {
    E v;
    std::memcpy(&v, from, sizeof v);
    v = flipped(v, mask);
    std::memcpy(to, &v, sizeof v);
  };
  for (int64_t jt = j0; jt < j1; jt += kColumns) {
    const int64_t jt1 = jt + kColumns < j1 ? jt + kColumns : j1, je = jt + (jt1 - jt) / kc * kc;
    for (int64_t it = i0; it < i1; it += kRows) {
      const int64_t it1 = it + kRows < i1 ? it + kRows : i1, ie = it + (it1 - it) / kr * kr;
      // whole blocks: kc columns of A in, kr columns of B out, each run
      // of kc rows of B written from its first row to its last; the
      // columns past the last whole block one element at a time
      for (int64_t i = it; i < ie; i += kr) {
        E* to = Stream ? strip - jt : b + i * ldb;
        const int64_t ld = Stream ? kColumns : ldb;
        for (int64_t j = jt; j < je; j += kc) Block::move(a + i + j * lda, lda, to + j, ld, mask);
        for (int64_t j = je; j < jt1; ++j)
          for (int64_t c = 0; c < kr; ++c) move(a + i + c + j * lda, to + j + c * ld);
        if constexpr (Stream)
          for (int64_t c = 0; c < kr; ++c)
            stream_row<Isa>(b + jt + (i + c) * ldb, strip + c * kColumns, static_cast<size_t>(jt1 - jt) * sizeof(E));
      }
      // the rows past the last whole block, one element at a time
      for (int64_t j = jt; j < jt1; ++j)
        for (int64_t i = ie; i < it1; ++i) move(a + i + j * lda, b + j + i * ldb);
    }
  }
}

// The panel over the three element sizes, with Isa the tier's
// instructions: Isa::Block<E>, the register block of elements E; the
// streamed stores of stream_row; Isa::fence(), which drains them.
template <class Isa>
void panel_of_tier(int bytes, bool flip, bool stream, const void* a, int64_t lda, void* b, int64_t ldb, int64_t i0,
                   int64_t i1, int64_t j0, int64_t j1) {
  const uint64_t mask = flip ? uint64_t{1} << 63 : 0;
  const auto run = [&](auto* from, auto* to) {
    using E = std::remove_const_t<std::remove_pointer_t<decltype(from)>>;
    if (stream) transpose_tiles<E, Isa, true>(from, lda, to, ldb, i0, i1, j0, j1, mask);
    else transpose_tiles<E, Isa, false>(from, lda, to, ldb, i0, i1, j0, j1, mask);
  };
  if (bytes == 4) run(static_cast<const uint32_t*>(a), static_cast<uint32_t*>(b));
  else if (bytes == 8) run(static_cast<const uint64_t*>(a), static_cast<uint64_t*>(b));
  else run(static_cast<const Bits128*>(a), static_cast<Bits128*>(b));
  if (stream) Isa::fence();
}

}  // namespace rvn_core_kernels
