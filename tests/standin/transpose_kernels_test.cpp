// The core's transposition tiles, every build this processor runs (SSE2
// always; AVX2 and AVX-512 where the processor has them), against the
// plain loop, bit for bit: element sizes 4, 8 and 16 bytes, conjugated
// (the imaginary part's sign flipped) or not, stored or streamed, over
// shapes that end inside a register block and inside a tile, leading
// dimensions above the rows, panels that start past the first tile's
// rows or columns (the widest 1100 elements, past a tile's 1024), and
// random bits (NaNs with payloads among them). And the choice of build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "kernels/transpose_tiles.hpp"

namespace {

using namespace rvn_core_kernels;

// Bytes aligned to 64, the first `offset` skipped.
struct Buffer {
  Buffer(size_t bytes, size_t offset)
      : base(static_cast<unsigned char*>(std::aligned_alloc(64, (bytes + 127) / 64 * 64))), at(base + offset) {}
  ~Buffer() { std::free(base); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  unsigned char* base;
  unsigned char* at;
};

// The m x n A (column-major, lda) into B = A^T (ldb), one element at a
// time, the sign bit of the last 8 bytes of each element flipped for flip.
void plain(int bytes, bool flip, const unsigned char* a, int64_t lda, unsigned char* b, int64_t ldb, int64_t m,
           int64_t n) {
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < n; ++j) {
      unsigned char* to = b + (j + i * ldb) * bytes;
      std::memcpy(to, a + (i + j * lda) * bytes, bytes);
      if (flip) to[bytes - 1] ^= 0x80;
    }
}

struct Build {
  int tier;
  const char* name;
};

std::vector<Build> runnable() {
  const Processor p = this_processor();
  std::vector<Build> builds{{0, "SSE2"}};
  if (p.avx2) builds.push_back({7, "AVX2"});
  if (p.avx512) builds.push_back({9, "AVX-512"});
  return builds;
}

TEST(TransposeKernels, EveryBuildMovesTheBitsThePlainLoopMoves) {
  const int64_t sizes[] = {0, 1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 31, 33, 64, 65, 130, 1100};
  std::mt19937_64 g(11);
  for (const Build& build : runnable()) {
    const TransposePanel panel = transpose_panel(build.tier);
    for (int bytes : {4, 8, 16})
      for (bool flip : {false, true}) {
        if (flip && bytes == 4) continue;  // a real element is never conjugated
        for (bool stream : {false, true})
          for (int64_t m : sizes)
            for (int64_t n : sizes) {
              // ldb a multiple of 16 bytes when streamed (the caller's
              // condition), else one element past the rows; B 16 bytes
              // past a 64-byte boundary half the time
              const int64_t per16 = 16 / bytes;
              const int64_t lda = m + 3, ldb = stream ? (n + per16) / per16 * per16 + per16 : n + 1;
              const size_t offset = (m + n) % 2 ? 16 : 0;
              const size_t a_bytes = static_cast<size_t>(lda * (n ? n : 1) * bytes);
              const size_t b_bytes = static_cast<size_t>(ldb * (m ? m : 1) * bytes);
              Buffer a(a_bytes, 0), got(b_bytes, offset), want(b_bytes, 0);
              for (size_t k = 0; k < a_bytes; ++k) a.at[k] = static_cast<unsigned char>(g());
              std::memset(got.at, 0xa5, b_bytes);
              std::memset(want.at, 0xa5, b_bytes);
              // in four panels, split after the first tile's rows (as the
              // threads take them, or in the middle) and after the first
              // tile's columns (a streamed panel's rows start aligned)
              const int64_t i0 = m > tile_rows(bytes) ? tile_rows(bytes) : m / 2;
              const int64_t j0 = n > tile_columns(bytes) ? tile_columns(bytes) : stream ? 0 : n / 2;
              for (const auto& [from_i, to_i] : {std::pair{int64_t{0}, i0}, std::pair{i0, m}})
                for (const auto& [from_j, to_j] : {std::pair{int64_t{0}, j0}, std::pair{j0, n}})
                  panel(bytes, flip, stream, a.at, lda, got.at, ldb, from_i, to_i, from_j, to_j);
              plain(bytes, flip, a.at, lda, want.at, ldb, m, n);
              ASSERT_EQ(std::memcmp(got.at, want.at, b_bytes), 0)
                  << build.name << " bytes " << bytes << " flip " << flip << " stream " << stream << " m " << m
                  << " n " << n;
            }
      }
  }
}

// The build each processor runs: the widest it has and the core's
// switches permit; SSE2 on any other.
TEST(TransposeKernels, TheWidestPermittedBuildIsChosen) {
  struct Case {
    Processor p;
    int tier;
  } cases[] = {
      {{false, false, true, true}, 0},  {{true, false, true, true}, 7},   {{true, true, true, true}, 9},
      {{true, true, true, false}, 7},   {{true, true, false, false}, 0},  {{true, false, false, true}, 0},
      {{true, true, false, true}, 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(transpose_tier(c.p), c.tier)
        << "avx2 " << c.p.avx2 << " avx512 " << c.p.avx512 << " on " << c.p.avx2_on << c.p.avx512_on;
  EXPECT_EQ(transpose_panel(9), &transpose_panel_avx512);
  EXPECT_EQ(transpose_panel(7), &transpose_panel_avx2);
  EXPECT_EQ(transpose_panel(0), &transpose_panel_sse2);
  EXPECT_EQ(transpose_panel(), transpose_panel(transpose_tier(this_processor())));
}

}  // namespace
