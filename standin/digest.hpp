// The digest of a collective call's configuration: each process of a
// cluster call reduces its status with the digest of what it was given,
// and the processes agree when every digest is the same (the largest
// equals the smallest). FNV-1a over 64-bit words, kept below 2^63 so that
// its negation is a 64-bit integer too.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace rvn::standin {

inline int64_t digest(std::initializer_list<int64_t> words, const int64_t* more = nullptr, int count = 0) {
  uint64_t h = 0xcbf29ce484222325u;
  auto mix = [&h](int64_t w) {
    for (int b = 0; b < 8; ++b) {
      h ^= (static_cast<uint64_t>(w) >> (8 * b)) & 0xffu;
      h *= 0x100000001b3u;
    }
  };
  for (int64_t w : words) mix(w);
  for (int i = 0; i < count; ++i) mix(more[i]);
  return static_cast<int64_t>(h >> 1);
}

}  // namespace rvn::standin
