// ARS-5 against Random123's function called directly (this file is built
// with the AES instructions and runs only where the processor has them),
// and the uniformity of the new pseudo-random generators' words.
#include <gtest/gtest.h>

#include <Random123/ars.h>

#include <cmath>
#include <vector>

#include "rvn_vsl.h"

namespace {

std::vector<uint32_t> words(void* s, rvn_int n) {
  std::vector<uint32_t> out(static_cast<size_t>(n));
  EXPECT_EQ(viRngUniformBits32(0, s, n, out.data()), 0);
  return out;
}

TEST(Ars5, BlocksOfTheEngineInOrder) {
  if (!__builtin_cpu_supports("aes")) {
    void* s = nullptr;
    EXPECT_EQ(vslNewStream(&s, VSL_BRNG_ARS5, 1), VSL_RNG_ERROR_BRNG_NOT_SUPPORTED);
    GTEST_SKIP() << "no AES instructions";
  }
  using Engine = r123::ARS4x32_R<5>;
  // Key words 0 to 3, the starting block counter in words 4 to 7.
  const uint32_t seed[6] = {0xdeadbeef, 0x12345678, 7, 0, 0xfffffffe, 0};
  void* s = nullptr;
  ASSERT_EQ(vslNewStreamEx(&s, VSL_BRNG_ARS5, 6, seed), 0);
  const auto w = words(s, 40);
  for (uint32_t b = 0; b < 10; ++b) {
    const uint64_t block = 0xfffffffeull + b;  // carries into the counter's second word
    const Engine::ctr_type c = {{static_cast<uint32_t>(block), static_cast<uint32_t>(block >> 32), 0, 0}};
    const auto ref = Engine()(c, {{seed[0], seed[1], seed[2], seed[3]}});
    for (int i = 0; i < 4; ++i) ASSERT_EQ(w[b * 4 + i], ref.v[i]) << b << " " << i;
  }
  // Skip-ahead by any count of words, and saved images.
  for (rvn_int skip : {1, 3, 4, 17}) {
    void* t = nullptr;
    ASSERT_EQ(vslNewStreamEx(&t, VSL_BRNG_ARS5, 6, seed), 0);
    ASSERT_EQ(vslSkipAheadStream(t, skip), 0);
    EXPECT_EQ(words(t, 10), std::vector<uint32_t>(w.begin() + skip, w.begin() + skip + 10)) << skip;
    vslDeleteStream(&t);
  }
  void* u = nullptr;
  ASSERT_EQ(vslNewStreamEx(&u, VSL_BRNG_ARS5, 6, seed), 0);
  words(u, 13);
  std::vector<char> image(static_cast<size_t>(vslGetStreamSize(u)));
  ASSERT_EQ(vslSaveStreamM(u, image.data()), 0);
  void* l = nullptr;
  ASSERT_EQ(vslLoadStreamM(&l, image.data()), 0);
  EXPECT_EQ(words(l, 20), std::vector<uint32_t>(w.begin() + 13, w.begin() + 33));
  for (void* x : {s, u, l}) vslDeleteStream(&x);

  // The whole 128-bit counter: across 2^126 and the wrap at 2^128, drawn
  // and skipped, and kept by a saved image.
  const auto block = [&](unsigned __int128 c) {
    const Engine::ctr_type ctr = {{static_cast<uint32_t>(c), static_cast<uint32_t>(c >> 32),
                                   static_cast<uint32_t>(c >> 64), static_cast<uint32_t>(c >> 96)}};
    const auto v = Engine()(ctr, {{seed[0], seed[1], seed[2], seed[3]}});
    return std::vector<uint32_t>(v.v, v.v + 4);
  };
  const unsigned __int128 below = (static_cast<unsigned __int128>(1) << 126) - 1, last = ~static_cast<unsigned __int128>(0);
  for (const unsigned __int128 start : {below, last}) {
    std::vector<uint32_t> want;
    for (int b = 0; b < 3; ++b) {
      const auto v = block(start + static_cast<unsigned __int128>(b));
      want.insert(want.end(), v.begin(), v.end());
    }
    uint32_t words8[8] = {seed[0], seed[1], seed[2], seed[3]};
    for (int i = 0; i < 4; ++i) words8[4 + i] = static_cast<uint32_t>(start >> (32 * i));
    for (rvn_int skip : {0, 4, 6}) {
      void* t = nullptr;
      ASSERT_EQ(vslNewStreamEx(&t, VSL_BRNG_ARS5, 8, words8), 0);
      ASSERT_EQ(vslSkipAheadStream(t, skip), 0);
      const auto n = static_cast<rvn_int>(want.size()) - skip;
      EXPECT_EQ(words(t, n), std::vector<uint32_t>(want.begin() + skip, want.end())) << skip;
      vslDeleteStream(&t);
    }
    void* t = nullptr;
    ASSERT_EQ(vslNewStreamEx(&t, VSL_BRNG_ARS5, 8, words8), 0);
    ASSERT_EQ(vslSkipAheadStream(t, 5), 0);
    std::vector<char> saved(static_cast<size_t>(vslGetStreamSize(t)));
    ASSERT_EQ(vslSaveStreamM(t, saved.data()), 0);
    void* back = nullptr;
    ASSERT_EQ(vslLoadStreamM(&back, saved.data()), 0);
    EXPECT_EQ(words(back, 7), std::vector<uint32_t>(want.begin() + 5, want.end()));
    vslDeleteStream(&t);
    vslDeleteStream(&back);
  }
}

// Each generator's top bytes spread evenly: a chi-square test on 256
// cells of 2^20 words (255 degrees of freedom; 350 is past the 0.0001
// point).
TEST(NewGenerators, WordsAreUniform) {
  for (rvn_int brng : {VSL_BRNG_SFMT19937, VSL_BRNG_ARS5}) {
    void* s = nullptr;
    const int32_t st = vslNewStream(&s, brng, 42);
    if (st == VSL_RNG_ERROR_BRNG_NOT_SUPPORTED) continue;  // ARS-5 without AES
    ASSERT_EQ(st, 0);
    const rvn_int n = 1 << 20;
    std::vector<double> cells(256, 0);
    for (uint32_t v : words(s, n)) cells[v >> 24] += 1;
    double chi2 = 0;
    for (double c : cells) chi2 += (c - n / 256.0) * (c - n / 256.0) / (n / 256.0);
    EXPECT_LT(chi2, 350) << brng;
    // Two seeds give different streams.
    void* t = nullptr;
    ASSERT_EQ(vslNewStream(&t, brng, 43), 0);
    EXPECT_NE(words(s, 8), words(t, 8)) << brng;
    vslDeleteStream(&s);
    vslDeleteStream(&t);
  }
}

}  // namespace
