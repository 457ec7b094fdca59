// The non-deterministic generator's check of its sources, driven by
// scripted sources: a source that repeats a word, or has none, is dropped
// for good and the next one serves; a stuck one never gives a word.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "standin/vsl/rng_entropy.hpp"

namespace {

using rvn::standin::rng::entropy::Checked;
using rvn::standin::rng::entropy::first_word;
using rvn::standin::rng::entropy::Unchecked;

// Source K's words in order; past the end it has none. draws[K] counts
// the draws asked of it.
std::vector<uint32_t> script[3];
size_t at[3], draws[3];
template <int K>
bool scripted(uint32_t& w) {
  ++draws[K];
  if (at[K] >= script[K].size()) return false;
  w = script[K][at[K]++];
  return true;
}
void play(std::vector<uint32_t> a, std::vector<uint32_t> b, std::vector<uint32_t> c) {
  script[0] = std::move(a), script[1] = std::move(b), script[2] = std::move(c);
  for (int k = 0; k < 3; ++k) at[k] = draws[k] = 0;
}
// The words the three sources give together, until none does.
std::vector<uint32_t> words(Checked& first, Checked& second, Unchecked& last) {
  std::vector<uint32_t> out;
  for (uint32_t w = 0; first_word(w, first, second, last);) out.push_back(w);
  return out;
}

TEST(Entropy, SourcesThatRepeatOrRunDryAreDroppedForTheNext) {
  struct Case {
    const char* what;
    std::vector<uint32_t> first, second, last, want;
  };
  const Case cases[] = {
      {"a live source serves alone, its first word dropped", {7, 1, 2, 3}, {50, 51}, {}, {1, 2, 3, 51}},
      {"a repeat drops it at the repeat", {7, 1, 2, 2, 3, 4}, {50, 51, 52}, {90}, {1, 2, 51, 52, 90}},
      {"a stuck source gives nothing", {0xffffffffu, 0xffffffffu, 0xffffffffu}, {5, 6}, {}, {6}},
      {"a source with no word after its retries is dropped", {7, 1}, {}, {90, 91}, {1, 90, 91}},
      {"words of the kernel's source pass as they come", {}, {}, {4, 4, 4}, {4, 4, 4}},
      {"each source is checked against its own words only", {7, 1}, {1, 1}, {1}, {1, 1}},
  };
  for (const Case& c : cases) {
    play(c.first, c.second, c.last);
    Checked first(scripted<0>, true), second(scripted<1>, true);
    Unchecked last(scripted<2>);
    EXPECT_EQ(words(first, second, last), c.want) << c.what;
    EXPECT_TRUE(first.dead() && second.dead()) << c.what;
    // A dropped source is not asked again.
    const size_t asked = draws[0];
    uint32_t w = 0;
    EXPECT_FALSE(first.next(w)) << c.what;
    EXPECT_EQ(draws[0], asked) << c.what;
  }
}

TEST(Entropy, AnAbsentSourceIsNeverDrawn) {
  play({1, 2, 3}, {}, {});
  Checked absent(scripted<0>, false);
  uint32_t w = 0;
  EXPECT_TRUE(absent.dead());
  EXPECT_FALSE(absent.next(w));
  EXPECT_EQ(draws[0], 0u);
}

}  // namespace
