// SFMT19937 (Saito and Matsumoto, 2006): period 2^19937 - 1, parameters
// POS1 122, SL1 18, SL2 1, SR1 11, SR2 1, the masks and the period
// certificate below. Each 128-bit word is four 32-bit lanes, lane 0 the
// least significant; the words are handed out lane by lane.
//
// Seeding: one word (or none: 5489) by the published linear recurrence,
// several by the published array initialisation; then the period check.
#include <cstring>

#include "rng_stream.hpp"

namespace rvn::standin::rng::sfmt {
namespace {

constexpr int kN = 156, kN32 = 624;
constexpr int kPos1 = 122, kSl1 = 18, kSl2 = 1, kSr1 = 11, kSr2 = 1;
constexpr uint32_t kMask[4] = {0xdfffffefu, 0xddfecb7fu, 0xbffaffffu, 0xbffffff6u};
constexpr uint32_t kParity[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};

struct W128 {
  uint32_t u[4];
};

// The 128-bit word shifted left (right) by whole bytes.
W128 shl_bytes(const W128& in, int bytes) {
  const uint64_t hi = (uint64_t{in.u[3]} << 32) | in.u[2], lo = (uint64_t{in.u[1]} << 32) | in.u[0];
  const int s = 8 * bytes;
  const uint64_t oh = (hi << s) | (lo >> (64 - s)), ol = lo << s;
  return W128{{static_cast<uint32_t>(ol), static_cast<uint32_t>(ol >> 32), static_cast<uint32_t>(oh),
               static_cast<uint32_t>(oh >> 32)}};
}
W128 shr_bytes(const W128& in, int bytes) {
  const uint64_t hi = (uint64_t{in.u[3]} << 32) | in.u[2], lo = (uint64_t{in.u[1]} << 32) | in.u[0];
  const int s = 8 * bytes;
  const uint64_t ol = (lo >> s) | (hi << (64 - s)), oh = hi >> s;
  return W128{{static_cast<uint32_t>(ol), static_cast<uint32_t>(ol >> 32), static_cast<uint32_t>(oh),
               static_cast<uint32_t>(oh >> 32)}};
}

// w_i = a ^ (a << 8 SL2) ^ ((b >> SR1) & mask) ^ (c >> 8 SR2) ^ (d << SL1),
// the last shift per lane as the third.
W128 recursion(const W128& a, const W128& b, const W128& c, const W128& d) {
  const W128 x = shl_bytes(a, kSl2), y = shr_bytes(c, kSr2);
  W128 r;
  for (int k = 0; k < 4; ++k) r.u[k] = a.u[k] ^ x.u[k] ^ ((b.u[k] >> kSr1) & kMask[k]) ^ y.u[k] ^ (d.u[k] << kSl1);
  return r;
}

void next_block(State& s) {
  W128 w[kN];
  std::memcpy(w, s.w, sizeof w);
  W128 r1 = w[kN - 2], r2 = w[kN - 1];
  for (int i = 0; i < kN; ++i) {
    w[i] = recursion(w[i], w[(i + kPos1) % kN], r1, r2);
    r1 = r2;
    r2 = w[i];
  }
  std::memcpy(s.w, w, sizeof w);
  s.next = 0;
}

// Makes the period 2^19937 - 1: the state's inner product with the
// certificate must be odd; otherwise one bit of the certificate is flipped.
void certify(State& s) {
  uint32_t inner = 0;
  for (int i = 0; i < 4; ++i) inner ^= s.w[i] & kParity[i];
  for (int i = 16; i > 0; i >>= 1) inner ^= inner >> i;
  if (inner & 1) return;
  for (int i = 0; i < 4; ++i)
    for (uint32_t bit = 1; bit != 0; bit <<= 1)
      if (bit & kParity[i]) {
        s.w[i] ^= bit;
        return;
      }
}

uint32_t mix1(uint32_t x) { return (x ^ (x >> 27)) * 1664525u; }
uint32_t mix2(uint32_t x) { return (x ^ (x >> 27)) * 1566083941u; }

void seed_array(State& s, int32_t len, const uint32_t* key) {
  constexpr int lag = 11, mid = (kN32 - lag) / 2;
  uint32_t* w = s.w;
  std::memset(w, 0x8b, sizeof s.w);
  const int count = len + 1 > kN32 ? len + 1 : kN32;
  uint32_t r = mix1(w[0] ^ w[mid] ^ w[kN32 - 1]);
  w[mid] += r;
  r += static_cast<uint32_t>(len);
  w[mid + lag] += r;
  w[0] = r;
  int i = 1, j = 0;
  for (; j < count - 1; ++j) {
    r = mix1(w[i] ^ w[(i + mid) % kN32] ^ w[(i + kN32 - 1) % kN32]);
    w[(i + mid) % kN32] += r;
    r += (j < len ? key[j] : 0u) + static_cast<uint32_t>(i);
    w[(i + mid + lag) % kN32] += r;
    w[i] = r;
    i = (i + 1) % kN32;
  }
  for (j = 0; j < kN32; ++j) {
    r = mix2(w[i] + w[(i + mid) % kN32] + w[(i + kN32 - 1) % kN32]);
    w[(i + mid) % kN32] ^= r;
    r -= static_cast<uint32_t>(i);
    w[(i + mid + lag) % kN32] ^= r;
    w[i] = r;
    i = (i + 1) % kN32;
  }
}

State& state(Record& r) { return *reinterpret_cast<State*>(r.user_state()); }

}  // namespace

void seed(Record& r, int32_t n, const uint32_t* words) {
  State& s = state(r);
  if (n <= 1) {
    s.w[0] = n == 1 ? words[0] : 5489u;
    for (int i = 1; i < kN32; ++i) s.w[i] = 1812433253u * (s.w[i - 1] ^ (s.w[i - 1] >> 30)) + static_cast<uint32_t>(i);
  } else {
    seed_array(s, n, words);
  }
  certify(s);
  s.next = kN32;
}

bool valid(const Record& r) {
  const auto& s = *reinterpret_cast<const State*>(const_cast<Record&>(r).user_state());
  return s.next >= 0 && s.next <= kN32;
}

uint32_t next(Record& r) {
  State& s = state(r);
  if (s.next >= kN32) next_block(s);
  return s.w[s.next++];
}

}  // namespace rvn::standin::rng::sfmt
