// ARS-5 on Random123's AES-round generator: word i of the stream is word
// i mod 4 of the block for counter i / 4 under the stream's key. This file
// alone is built with the AES instructions; the streams create an ARS-5
// stream only where the processor has them.
//
// Seeding: words 0 to 3 the key (missing words 0), words 4 to 7 the block
// counter to start from, all 128 bits of it.
#include <Random123/ars.h>

#include "rng_stream.hpp"

namespace rvn::standin::rng::ars {
namespace {

using Engine = r123::ARS4x32_R<5>;

State& state(Record& r) { return *reinterpret_cast<State*>(r.user_state()); }

void fill_block(State& s, unsigned __int128 block) {
  const Engine::ctr_type c = {{static_cast<uint32_t>(block), static_cast<uint32_t>(block >> 32),
                               static_cast<uint32_t>(block >> 64), static_cast<uint32_t>(block >> 96)}};
  const Engine::key_type k = {{s.key[0], s.key[1], s.key[2], s.key[3]}};
  const Engine::ctr_type out = Engine()(c, k);
  for (int i = 0; i < 4; ++i) s.block[i] = out.v[i];
}

unsigned __int128 counter(const State& s) { return counter_of(s.index, s.top); }
void advance(State& s, unsigned __int128 n) { advance_words(s.index, s.top, n); }

}  // namespace

bool available() { return __builtin_cpu_supports("aes"); }

void seed(Record& r, int32_t n, const uint32_t* words) {
  State& s = state(r);
  for (int i = 0; i < 4; ++i) s.key[i] = i < n ? words[i] : 0;
  unsigned __int128 block = 0;
  for (int i = 0; i < 4; ++i)
    if (4 + i < n) block |= static_cast<unsigned __int128>(words[4 + i]) << (32 * i);
  s.index = block << 2;
  s.top = static_cast<uint32_t>(block >> 126);
}

uint32_t next(Record& r) {
  State& s = state(r);
  const auto lane = static_cast<int>(s.index & 3);
  if (lane == 0) fill_block(s, counter(s));
  advance(s, 1);
  return s.block[lane];
}

void words(Record& r, uint32_t* out, int32_t n) {
  State& s = state(r);
  int32_t i = 0;
  for (; i < n && (s.index & 3) != 0; ++i) out[i] = next(r);
  const Engine::key_type k = {{s.key[0], s.key[1], s.key[2], s.key[3]}};
  const unsigned __int128 first = counter(s);
  const int32_t blocks = (n - i) / 4;
  for (int32_t b = 0; b < blocks; ++b) {
    const unsigned __int128 block = first + static_cast<uint32_t>(b);
    const Engine::ctr_type c = {{static_cast<uint32_t>(block), static_cast<uint32_t>(block >> 32),
                                 static_cast<uint32_t>(block >> 64), static_cast<uint32_t>(block >> 96)}};
    const Engine::ctr_type v = Engine()(c, k);
    for (int j = 0; j < 4; ++j) out[i + 4 * b + j] = v.v[j];
  }
  advance(s, static_cast<unsigned __int128>(blocks) * 4);
  for (i += 4 * blocks; i < n; ++i) out[i] = next(r);
}

void skip(Record& r, uint64_t n) {
  State& s = state(r);
  advance(s, n);
  if (s.index & 3) fill_block(s, counter(s));
}

}  // namespace rvn::standin::rng::ars
