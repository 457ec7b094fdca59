// The non-deterministic generator's sources of words, each checked to be
// live before and while it is used. A raw source draws one word, or
// answers that it has none (after the retries of its own); a checked
// source drops a raw one for good once it has no word or repeats one: the
// repetition count test with its cutoff at two for words of full entropy
// (a live 32-bit source gives a word equal to the one before once in 2^32
// words; a stuck one, or one returning stale values, does so at once or
// within a few thousand). The first word is checked against one drawn at
// the start and dropped. This header needs nothing of the kernels, so
// that the check itself can be driven by a source that repeats.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rvn::standin::rng::entropy {

// Draws one word into w; false: none to give.
using Draw = bool (*)(uint32_t& w);

class Checked {
 public:
  // A source the processor or the system does not have is dead at once.
  constexpr Checked(Draw draw, bool present) : draw_(draw), dead_(!present) {}
  // The next word, or false once the source is dropped.
  bool next(uint32_t& w) {
    if (dead_) return false;
    if (!started_) {
      if (!draw_(last_)) return drop();
      started_ = true;
    }
    uint32_t v = 0;
    if (!draw_(v) || v == last_) return drop();
    w = last_ = v;
    return true;
  }
  bool dead() const { return dead_; }

 private:
  bool drop() {
    dead_ = true;
    return false;
  }
  Draw draw_;
  uint32_t last_ = 0;
  bool started_ = false, dead_;
};

// Where a source does not repeat words by nature (the kernel's, a
// cryptographic generator whose words are not raw samples), it serves
// unchecked: its word or its failure.
class Unchecked {
 public:
  constexpr explicit Unchecked(Draw draw) : draw_(draw) {}
  bool next(uint32_t& w) { return draw_(w); }

 private:
  Draw draw_;
};

// A word from the first of the sources that gives one; false when none
// does.
template <class... Sources>
bool first_word(uint32_t& w, Sources&... sources) {
  return (sources.next(w) || ...);
}

}  // namespace rvn::standin::rng::entropy
