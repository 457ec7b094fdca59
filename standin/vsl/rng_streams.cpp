// The stand-in's stream kernels: creation, copying, deletion, leapfrog and
// skip-ahead, the generator registry and stream persistence.
//
// Basic generators: MCG31 (x' = 1132489760 x mod 2^31 - 1), R250
// (x[n] = x[n - 103] xor x[n - 250] on 32-bit words), MCG59
// (x' = 13^13 x mod 2^59), MRG32k3a (the combined multiple recursive
// generator of order 3), MT19937 (the standard library's engine, seeded from
// several words by its authors' init_by_array), Philox4x32-10
// (from the Random123 headers), SFMT19937 (rng_sfmt.cpp), ARS-5
// (rng_ars.cpp, where the processor has the AES instructions), the
// quasi-random Sobol and Niederreiter sequences (rng_quasi.cpp) and a
// non-deterministic source (the processor's RDRAND or RDSEED while they
// are live, else the kernel's getrandom; rng_entropy.hpp).
// Leapfrog: the MCG generators and, by coordinate, the quasi-random ones;
// skip-ahead: all but R250 and the non-deterministic one (MT19937 and
// SFMT19937 by generating the numbers skipped, up to 2^31 - 1 of them). Abstract streams read the caller's buffer
// and call its call-back to refill it; registered generators run the
// caller's functions on a state of their own size.
//
// A saved image: a 24-byte header (magic, version, image size, payload
// checksum) and the record. Loading refuses an image that is short, of
// another format or version, whose size word is not the size of its
// generator's state (checked before anything past the record is read), or
// whose checksum or record does not hold.
#include <Random123/philox.h>
#include <cpuid.h>
#include <immintrin.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fork_locks.hpp"
#include "rng_entropy.hpp"
#include "rng_stream.hpp"

namespace rvn::standin::rng {
namespace {

constexpr uint64_t kMcg31M = 2147483647, kMcg31A = 1132489760;
constexpr uint64_t kMcg59M = uint64_t{1} << 59, kMcg59A = 302875106592253ull;  // 13^13
constexpr int64_t kM1 = 4294967087, kM2 = 4294944443;
constexpr int64_t kA12 = 1403580, kA13n = 810728, kA21 = 527612, kA23n = 1370589;
constexpr double kMrgNorm = 2.328306549295727688e-10;  // 1 / (m1 + 1)

struct Builtin {
  int32_t brng;
  Kind kind;
  int32_t nseeds;
  int32_t nbits;
};
constexpr Builtin kBuiltin[] = {
    {VSL_BRNG_MCG31, Kind::mcg31, 1, 31},         {VSL_BRNG_R250, Kind::r250, 1, 32},
    {VSL_BRNG_MRG32K3A, Kind::mrg32k3a, 6, 32},
    {VSL_BRNG_MCG59, Kind::mcg59, 2, 59},         {VSL_BRNG_MT19937, Kind::mt19937, 1, 32},
    {VSL_BRNG_PHILOX4X32X10, Kind::philox, 6, 32}, {VSL_BRNG_NONDETERM, Kind::nondeterm, 0, 32},
    {VSL_BRNG_SOBOL, Kind::sobol, 1, 32},          {VSL_BRNG_NIEDERR, Kind::niederr, 1, 32},
    {VSL_BRNG_SFMT19937, Kind::sfmt19937, 1, 32},  {VSL_BRNG_ARS5, Kind::ars5, 8, 32},
};
// Generator numbers of this family that the stand-in does not compute.
// (WH and MT2203 need their published tables of generator families, which
// nothing here ships.)
constexpr int32_t kKnownOnly[] = {VSL_BRNG_WH, VSL_BRNG_MT2203};
// The largest skip of a generator skipped by generating its numbers.
constexpr uint64_t kMaxSkipByGeneration = (uint64_t{1} << 31) - 1;
constexpr int32_t kFirstUser = VSL_BRNG_PHILOX4X32X10 + VSL_BRNG_INC;
constexpr int kMaxUser = VSL_MAX_REG_BRNGS - 16;

std::mutex g_registry_lock;
std::mutex g_device_lock;
// A fork waits for a registration or a device read in progress.
const bool g_fork_safe =
    rvn_fork::guard(g_registry_lock, rvn_fork::kLeaf) && rvn_fork::guard(g_device_lock, rvn_fork::kLeaf);
std::vector<UserBrng> g_user;

const Builtin* builtin(int32_t brng) {
  for (const auto& b : kBuiltin)
    if (b.brng == brng) return &b;
  return nullptr;
}

uint64_t mulmod(uint64_t a, uint64_t b, uint64_t m) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b % m);
}
uint64_t powmod(uint64_t a, uint64_t e, uint64_t m) {
  uint64_t r = 1 % m;
  for (; e; e >>= 1, a = mulmod(a, a, m))
    if (e & 1) r = mulmod(r, a, m);
  return r;
}

// MRG32k3a's transition matrices, applied to (s0, s1, s2).
using Mat = int64_t[3][3];
void matmul(const Mat a, const Mat b, Mat out, int64_t m) {
  Mat t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      __int128 s = 0;
      for (int k = 0; k < 3; ++k) s += static_cast<__int128>(a[i][k]) * b[k][j];
      int64_t v = static_cast<int64_t>(s % m);
      t[i][j] = v < 0 ? v + m : v;
    }
  std::memcpy(out, t, sizeof t);
}
void matpow_apply(const Mat a, uint64_t e, uint64_t* s, int64_t m) {
  Mat r = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, p;
  std::memcpy(p, a, sizeof p);
  for (; e; e >>= 1) {
    if (e & 1) matmul(r, p, r, m);
    matmul(p, p, p, m);
  }
  uint64_t out[3];
  for (int i = 0; i < 3; ++i) {
    __int128 v = 0;
    for (int k = 0; k < 3; ++k) v += static_cast<__int128>(r[i][k]) * static_cast<int64_t>(s[k]);
    int64_t w = static_cast<int64_t>(v % m);
    out[i] = static_cast<uint64_t>(w < 0 ? w + m : w);
  }
  std::memcpy(s, out, sizeof out);
}
constexpr Mat kA1 = {{0, 1, 0}, {0, 0, 1}, {-kA13n, kA12, 0}};
constexpr Mat kA2 = {{0, 1, 0}, {0, 0, 1}, {-kA23n, 0, kA21}};

// MRG32k3a: the integer output in [1, m1].
uint64_t mrg_step(Record& r) {
  int64_t p1 = (kA12 * static_cast<int64_t>(r.s1[1]) - kA13n * static_cast<int64_t>(r.s1[0])) % kM1;
  if (p1 < 0) p1 += kM1;
  r.s1[0] = r.s1[1];
  r.s1[1] = r.s1[2];
  r.s1[2] = static_cast<uint64_t>(p1);
  int64_t p2 = (kA21 * static_cast<int64_t>(r.s2[2]) - kA23n * static_cast<int64_t>(r.s2[0])) % kM2;
  if (p2 < 0) p2 += kM2;
  r.s2[0] = r.s2[1];
  r.s2[1] = r.s2[2];
  r.s2[2] = static_cast<uint64_t>(p2);
  return static_cast<uint64_t>(p1 > p2 ? p1 - p2 : p1 - p2 + kM1);
}

// R250: the newest word is the xor of the words 250 and 103 back.
uint32_t r250_word(Record& r) {
  auto& g = r.r250;
  const int32_t j = g.i < 103 ? g.i + 147 : g.i - 103;
  g.w[g.i] ^= g.w[j];
  const uint32_t v = g.w[g.i];
  g.i = g.i == 249 ? 0 : g.i + 1;
  return v;
}

unsigned __int128 philox_counter(const Record& r) { return counter_of(r.philox.index, r.philox.top); }
void philox_advance(Record& r, unsigned __int128 n) { advance_words(r.philox.index, r.philox.top, n); }

using Philox = r123::Philox4x32_R<10>;

Philox::ctr_type philox_ctr(unsigned __int128 block) {
  return {{static_cast<uint32_t>(block), static_cast<uint32_t>(block >> 32), static_cast<uint32_t>(block >> 64),
           static_cast<uint32_t>(block >> 96)}};
}

uint32_t philox_word(Record& r) {
  const auto lane = static_cast<int>(r.philox.index & 3);
  const Philox::ctr_type c = philox_ctr(philox_counter(r));
  philox_advance(r, 1);
  const Philox::key_type k = {{r.philox.key[0], r.philox.key[1]}};
  return Philox()(c, k)[lane];
}

// The non-deterministic generator's raw sources: the processor's RDRAND
// and RDSEED, each step's carry flag checked and a step that has no word
// tried again (10 times for RDRAND, as its maker advises; RDSEED runs dry
// under load, so 100 times with a pause between), and the kernel's
// getrandom, tried again when a signal cuts it short.
__attribute__((target("rdrnd,rdseed"))) bool processor_word(bool seed, uint32_t& w) {
  for (int i = 0; i < (seed ? 100 : 10); ++i) {
    unsigned v = 0;
    if (seed ? _rdseed32_step(&v) : _rdrand32_step(&v)) {
      w = v;
      return true;
    }
    if (seed) _mm_pause();
  }
  return false;
}
bool rdrand_word(uint32_t& w) { return processor_word(false, w); }
bool rdseed_word(uint32_t& w) { return processor_word(true, w); }
bool system_word(uint32_t& w) {
  for (;;) {
    const ssize_t got = getrandom(&w, sizeof w, 0);
    if (got == static_cast<ssize_t>(sizeof w)) return true;
    if (got >= 0 || errno != EINTR) return false;
  }
}
bool has_rdrand() {
  unsigned a, b, c, d;
  return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_RDRND) != 0;
}
bool has_rdseed() {
  unsigned a, b, c, d;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_RDSEED) != 0;
}

// The process's sources, in the order they serve: RDRAND, RDSEED, then
// the kernel's. One set for the process, under the device lock (the
// kernel library's thread-local block is kept small).
bool nondeterministic_word(uint32_t& w) {
  static entropy::Checked rdrand(rdrand_word, has_rdrand()), rdseed(rdseed_word, has_rdseed());
  static entropy::Unchecked system(system_word);
  std::lock_guard<std::mutex> g(g_device_lock);
  return entropy::first_word(w, rdrand, rdseed, system);
}
// A word of a non-deterministic stream; none: the stream's failure.
uint32_t nondeterministic_word(Record& r) {
  uint32_t w = 0;
  if (!nondeterministic_word(w)) r.failed = VSL_RNG_ERROR_NONDETERM_NOT_SUPPORTED;
  return w;
}

// The next value of an abstract stream's buffer, as a number in (0, 1) or
// a word; the call-back refills the buffer when it is used up.
template <class T>
bool abstract_next(Record& r, T& out) {
  Abstract& a = r.abs;
  if (a.index >= a.n) {
    using Callback = int32_t (*)(void*, rvn_int*, T*, rvn_int*, rvn_int*, rvn_int*);
    if (a.callback == nullptr) return false;
    rvn_int n = a.n, nmin = 0, nmax = a.n - 1, idx = 0;
    const int32_t got = reinterpret_cast<Callback>(a.callback)(&r, &n, const_cast<T*>(static_cast<const T*>(a.buffer)),
                                                                &nmin, &nmax, &idx);
    if (got <= 0) return false;
    a.index = 0;
  }
  out = static_cast<const T*>(a.buffer)[a.index++];
  return true;
}

double user_u(Record& r) {
  const UserBrng* u = user_brng(r.brng);
  double v = 0.5;
  if (u == nullptr || u->d == nullptr ||
      reinterpret_cast<rvn_vsl_drng>(u->d)(r.user_state(), 1, &v, 0.0, 1.0) < 0) {
    r.failed = VSL_RNG_ERROR_BAD_UPDATE;
  }
  return v;
}
uint32_t user_word(Record& r) {
  const UserBrng* u = user_brng(r.brng);
  uint32_t v = 0;
  if (u != nullptr && u->i != nullptr) {
    if (reinterpret_cast<rvn_vsl_irng>(u->i)(r.user_state(), 1, &v) < 0) r.failed = VSL_RNG_ERROR_BAD_UPDATE;
    return v;
  }
  return static_cast<uint32_t>(user_u(r) * 4294967296.0);
}

// Maps a word to (0, 1).
double word_u(uint32_t w) { return (static_cast<double>(w) + 0.5) * (1.0 / 4294967296.0); }

}  // namespace

const UserBrng* user_brng(int32_t brng) {
  const int64_t i = (static_cast<int64_t>(brng) - kFirstUser) / VSL_BRNG_INC;
  if (brng < kFirstUser || (brng - kFirstUser) % VSL_BRNG_INC != 0) return nullptr;
  std::lock_guard<std::mutex> g(g_registry_lock);
  return i < static_cast<int64_t>(g_user.size()) ? &g_user[static_cast<size_t>(i)] : nullptr;
}

double next_u(Record& r) {
  switch (r.kind) {
    case Kind::mcg31: {
      r.x = r.x * r.mult % kMcg31M;
      return static_cast<double>(r.x) / static_cast<double>(kMcg31M);
    }
    case Kind::mcg59: {
      r.x = (r.x * r.mult) & (kMcg59M - 1);
      return (static_cast<double>(r.x) + 0.5) / static_cast<double>(kMcg59M);
    }
    case Kind::mrg32k3a: return static_cast<double>(mrg_step(r)) * kMrgNorm;
    case Kind::r250: return word_u(r250_word(r));
    case Kind::mt19937: return word_u(static_cast<uint32_t>(r.mt()));
    case Kind::philox: return word_u(philox_word(r));
    case Kind::sfmt19937: return word_u(sfmt::next(r));
    case Kind::ars5: return word_u(ars::next(r));
    case Kind::sobol:
    case Kind::niederr: {
      // The points themselves, k / 2^32 (the origin never comes).
      const uint32_t w = quasi::next(r);
      return w ? static_cast<double>(w) * 0x1p-32 : 0x1p-33;
    }
    case Kind::nondeterm: return word_u(nondeterministic_word(r));
    case Kind::iabstract: {
      uint32_t w = 0;
      if (!abstract_next(r, w)) r.failed = VSL_RNG_ERROR_NO_NUMBERS;
      return word_u(w);
    }
    case Kind::dabstract:
    case Kind::sabstract: {
      double v = 0;
      bool ok;
      if (r.kind == Kind::dabstract) {
        ok = abstract_next(r, v);
      } else {
        float f = 0;
        ok = abstract_next(r, f);
        v = f;
      }
      if (!ok) r.failed = VSL_RNG_ERROR_NO_NUMBERS;
      double u = (v - r.abs.a) / (r.abs.b - r.abs.a);
      if (!(u > 0.0)) u = 0x1p-53;
      if (!(u < 1.0)) u = 1.0 - 0x1p-53;
      return u;
    }
    case Kind::user: return user_u(r);
  }
  return 0.5;
}

uint32_t next_raw(Record& r) {
  switch (r.kind) {
    case Kind::mcg31: {
      r.x = r.x * r.mult % kMcg31M;
      return static_cast<uint32_t>(r.x);
    }
    case Kind::mrg32k3a: return static_cast<uint32_t>(mrg_step(r) - 1);
    default: return next_bits32(r);
  }
}

uint32_t next_bits32(Record& r) {
  switch (r.kind) {
    case Kind::mt19937: return static_cast<uint32_t>(r.mt());
    case Kind::philox: return philox_word(r);
    case Kind::sfmt19937: return sfmt::next(r);
    case Kind::ars5: return ars::next(r);
    case Kind::sobol:
    case Kind::niederr: return quasi::next(r);
    case Kind::r250: return r250_word(r);
    case Kind::nondeterm: return nondeterministic_word(r);
    case Kind::mcg59: {
      r.x = (r.x * r.mult) & (kMcg59M - 1);
      return static_cast<uint32_t>(r.x >> 27);
    }
    case Kind::iabstract: {
      uint32_t w = 0;
      if (!abstract_next(r, w)) r.failed = VSL_RNG_ERROR_NO_NUMBERS;
      return w;
    }
    case Kind::user: return user_word(r);
    default: return static_cast<uint32_t>(next_u(r) * 4294967296.0);
  }
}

namespace {

// Philox blocks from the stream's current block on, put(k, words) for the
// k-th; the stream moves past them.
template <class Put>
void philox_blocks(Record& r, int32_t nblocks, Put put) {
  const Philox::key_type k = {{r.philox.key[0], r.philox.key[1]}};
  const unsigned __int128 first = philox_counter(r);
  // The counter's high half stays fixed while the low half does not wrap
  // (a plain loop the compiler can keep in registers); otherwise block by
  // block in 128 bits.
  const auto lo = static_cast<uint64_t>(first);
  const auto hi = static_cast<uint64_t>(first >> 64);
  if (lo + static_cast<uint64_t>(nblocks) >= lo) {
    const auto h0 = static_cast<uint32_t>(hi), h1 = static_cast<uint32_t>(hi >> 32);
    for (int32_t b = 0; b < nblocks; ++b) {
      const uint64_t c = lo + static_cast<uint64_t>(b);
      put(b, Philox()(Philox::ctr_type{{static_cast<uint32_t>(c), static_cast<uint32_t>(c >> 32), h0, h1}}, k));
    }
  } else {
    for (int32_t b = 0; b < nblocks; ++b) put(b, Philox()(philox_ctr(first + static_cast<uint32_t>(b)), k));
  }
  philox_advance(r, static_cast<unsigned __int128>(nblocks) * 4);
}

// MT19937 in blocks. The record keeps the standard engine, whose state
// is 624 words, each in a 64-bit cell, then the index of the next one; the
// blocks work on that state in place, with the engine's own arithmetic on
// the whole cells, so that a stream moves on exactly as the engine would
// (a single word still comes from the engine itself). Several cells at a
// time in the compiler's vector arithmetic, as wide as the tier's integer
// registers (four from tier 7 on, AVX2; two below): integer operations
// alone, the same words on every tier. Where the engine is laid out
// otherwise, its own calls serve.
namespace mt {

using Cell = std::mt19937::result_type;
constexpr size_t kN = 624, kM = 397;
constexpr bool kLaidOut = std::is_standard_layout_v<std::mt19937> && sizeof(Cell) == 8 &&
                          sizeof(std::mt19937) == kN * sizeof(Cell) + sizeof(size_t);
constexpr Cell kUpper = ~Cell{0} << 31, kLower = ~kUpper, kMatrix = 0x9908b0dfu;

#if RVN_VML_TIER >= 7
constexpr int kLanes = 4;
#else
constexpr int kLanes = 2;
#endif
using Lanes = uint64_t __attribute__((vector_size(8 * kLanes)));
using Doubles = double __attribute__((vector_size(8 * kLanes)));
inline Lanes load(const Cell* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store(Cell* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// The cells (the engine's array is its first member) and its index.
inline Cell* cells(Record& r) { return reinterpret_cast<Cell*>(&r.mt); }
inline size_t index(const Record& r) {
  size_t p;
  std::memcpy(&p, reinterpret_cast<const unsigned char*>(&r.mt) + kN * sizeof(Cell), sizeof p);
  return p;
}
inline void set_index(Record& r, size_t p) {
  std::memcpy(reinterpret_cast<unsigned char*>(&r.mt) + kN * sizeof(Cell), &p, sizeof p);
}

// x[k] from x[k], x[k + 1] and the cell m ahead (k + 397 or k - 227).
inline Cell twist_one(Cell xk, Cell xk1, Cell xm) {
  const Cell y = (xk & kUpper) | (xk1 & kLower);
  return xm ^ (y >> 1) ^ ((y & 1) ? kMatrix : 0);
}
inline Lanes twist_lanes(Lanes xk, Lanes xk1, Lanes xm) {
  const Lanes y = (xk & kUpper) | (xk1 & kLower);
  return xm ^ (y >> 1) ^ (-(y & 1) & kMatrix);
}
// The engine's refill: cells 0 to 226 from the old cells 397 on, 227 to
// 622 from the new cells 227 back, 623 from the new cell 0. The lanes of
// cells k on read the cells from k to one past the last lane before any
// of them is written, as one by one would; the groups whose reads would
// cross 227 or the end go one by one.
inline void twist(Cell* x) {
  size_t k = 0;
  for (; k + kLanes <= kN - kM; k += kLanes)
    store(x + k, twist_lanes(load(x + k), load(x + k + 1), load(x + k + kM)));
  for (; k < kN - kM; ++k) x[k] = twist_one(x[k], x[k + 1], x[k + kM]);
  for (; k % kLanes != 0; ++k) x[k] = twist_one(x[k], x[k + 1], x[k - (kN - kM)]);
  for (; k + kLanes < kN; k += kLanes)
    store(x + k, twist_lanes(load(x + k), load(x + k + 1), load(x + k - (kN - kM))));
  for (; k < kN - 1; ++k) x[k] = twist_one(x[k], x[k + 1], x[k - (kN - kM)]);
  x[kN - 1] = twist_one(x[kN - 1], x[0], x[kM - 1]);
}

template <class V>
inline V temper(V z) {
  z ^= (z >> 11) & 0xffffffffu;
  z ^= (z << 7) & 0x9d2c5680u;
  z ^= (z << 15) & 0xefc60000u;
  return z ^ (z >> 18);
}

// n outputs from the cells on, each tempered cell through put (one by
// one) or put_lanes (a register of them), refilling as the engine does.
template <class Put, class PutLanes>
void blocks(Record& r, int32_t n, Put put, PutLanes put_lanes) {
  Cell* x = cells(r);
  size_t p = index(r);
  for (int32_t i = 0; i < n;) {
    if (p >= kN) {
      twist(x);
      p = 0;
    }
    const int32_t m = static_cast<int32_t>(std::min<size_t>(kN - p, static_cast<size_t>(n - i)));
    int32_t k = 0;
    for (; k + kLanes <= m; k += kLanes) put_lanes(i + k, temper(load(x + p + static_cast<size_t>(k))));
    for (; k < m; ++k) put(i + k, temper(x[p + static_cast<size_t>(k)]));
    i += m;
    p += static_cast<size_t>(m);
  }
  set_index(r, p);
}

void words(Record& r, uint32_t* out, int32_t n) {
  if constexpr (!kLaidOut) {
    for (int32_t i = 0; i < n; ++i) out[i] = static_cast<uint32_t>(r.mt());
  } else {
    blocks(
        r, n, [&](int32_t i, Cell z) { out[i] = static_cast<uint32_t>(z); },
        [&](int32_t i, Lanes z) {
          for (int j = 0; j < kLanes; ++j) out[i + j] = static_cast<uint32_t>(z[j]);
        });
  }
}

// The numbers (w + 1/2) 2^-32 of the words w, as word_u makes them: the
// double of exponent 19 whose 52-bit fraction is 2 w + 1 is
// 2^19 + (w + 1/2) 2^-32, and taking 2^19 away is exact.
void numbers(Record& r, double* out, int32_t n) {
  if constexpr (!kLaidOut) {
    for (int32_t i = 0; i < n; ++i) out[i] = word_u(static_cast<uint32_t>(r.mt()));
  } else {
    blocks(
        r, n, [&](int32_t i, Cell z) { out[i] = word_u(static_cast<uint32_t>(z)); },
        [&](int32_t i, Lanes z) {
          const Lanes bits = ((z & 0xffffffffu) << 1 | 1) | 0x4120000000000000u;
          Doubles d;
          std::memcpy(&d, &bits, sizeof d);
          d -= 0x1p19;
          std::memcpy(out + i, &d, sizeof d);
        });
  }
}

// The engine's seeding from several words by its authors' init_by_array
// (Matsumoto and Nishimura, 2002), as a seed sequence: the engine takes
// the 624 words it generates as its state, word 0 first, and draws on
// from there, as the published generator does after init_by_array.
struct InitByArray {
  using result_type = uint32_t;
  const uint32_t* key;
  size_t n;
  template <class It>
  void generate(It first, It last) const {
    uint32_t mt[kN];
    mt[0] = 19650218u;
    for (size_t i = 1; i < kN; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
    size_t i = 1, j = 0;
    const auto step = [&] {
      if (++i >= kN) {
        mt[0] = mt[kN - 1];
        i = 1;
      }
    };
    for (size_t k = std::max(kN, n); k > 0; --k) {
      mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<uint32_t>(j);
      step();
      if (++j >= n) j = 0;
    }
    for (size_t k = kN - 1; k > 0; --k) {
      mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
      step();
    }
    mt[0] = 0x80000000u;  // the state is never all zero
    for (size_t k = 0; first != last; ++first, ++k) *first = mt[k % kN];
  }
};

}  // namespace mt

}  // namespace

void next_words(Record& r, uint32_t* out, int32_t n) {
  int32_t i = 0;
  switch (r.kind) {
    case Kind::philox: {
      for (; i < n && (r.philox.index & 3) != 0; ++i) out[i] = philox_word(r);
      const int32_t blocks = (n - i) / 4;
      philox_blocks(r, blocks, [&](int32_t b, const auto& v) { std::memcpy(out + i + 4 * b, v.v, sizeof v.v); });
      i += 4 * blocks;
      break;
    }
    case Kind::ars5: ars::words(r, out, n); return;
    case Kind::mt19937: mt::words(r, out, n); return;
    default: break;
  }
  for (; i < n; ++i) out[i] = next_bits32(r);
}

void next_us(Record& r, double* out, int32_t n, double a, double width) {
  if (r.kind == Kind::philox) {
    // Whole blocks straight into numbers (on (0, 1) itself without the
    // scaling, which would change nothing).
    const auto blocks_of = [&](auto scale) {
      int32_t i = 0;
      for (; i < n && (r.philox.index & 3) != 0; ++i) out[i] = scale(word_u(philox_word(r)));
      const int32_t blocks = (n - i) / 4;
      double* at = out + i;
      philox_blocks(r, blocks, [&](int32_t b, const auto& v) {
        for (int k = 0; k < 4; ++k) at[4 * b + k] = scale(word_u(v.v[k]));
      });
      for (i += 4 * blocks; i < n; ++i) out[i] = scale(word_u(philox_word(r)));
    };
    if (a == 0.0 && width == 1.0) {
      blocks_of([](double u) { return u; });
    } else {
      blocks_of([&](double u) { return a + width * u; });
    }
    return;
  }
  next_us(r, out, n);
  for (int32_t i = 0; i < n; ++i) out[i] = a + width * out[i];
}

void next_us(Record& r, double* out, int32_t n) {
  switch (r.kind) {
    case Kind::philox: next_us(r, out, n, 0.0, 1.0); return;
    case Kind::mt19937: mt::numbers(r, out, n); return;
    case Kind::sfmt19937:
    case Kind::ars5: {
      // Words of a block, then their numbers.
      constexpr int32_t kBlock = 256;
      uint32_t w[kBlock];
      for (int32_t i = 0; i < n; i += kBlock) {
        const int32_t m = n - i < kBlock ? n - i : kBlock;
        next_words(r, w, m);
        for (int32_t k = 0; k < m; ++k) out[i + k] = word_u(w[k]);
      }
      return;
    }
    default:
      for (int32_t i = 0; i < n; ++i) out[i] = next_u(r);
  }
}

namespace {

Record* allocate(int32_t user_size) {
  void* p = std::calloc(1, sizeof(Record) + static_cast<size_t>(user_size));
  if (p == nullptr) return nullptr;
  auto* r = new (p) Record{};
  r->head.lead = kRecordLead;
  r->head.tag = RVN_VSL_STREAM_TAG;
  r->user_size = user_size;
  return r;
}

void release(Record* r) {
  if (r == nullptr) return;
  r->head.tag = 0;
  std::free(r);
}

// Seeds a built-in generator from n words.
void seed(Record& r, const Builtin& b, int32_t n, const uint32_t* w) {
  const auto word = [&](int i, uint64_t otherwise) -> uint64_t { return i < n ? w[i] : otherwise; };
  switch (b.kind) {
    case Kind::mcg31:
      r.x = word(0, 1) % kMcg31M;
      if (r.x == 0) r.x = 1;
      r.mult = kMcg31A;
      break;
    case Kind::r250: {
      // Words of an MCG31 sequence from the seed, 32 of them made linearly
      // independent (bit b the leading bit of word 7 b + 3).
      uint64_t x = word(0, 1) % kMcg31M;
      if (x == 0) x = 1;
      for (auto& w : r.r250.w) {
        x = x * kMcg31A % kMcg31M;
        uint64_t y = x * kMcg31A % kMcg31M;
        x = y;
        w = static_cast<uint32_t>((x << 1) ^ (y >> 15));
      }
      uint32_t mask = 0xffffffffu, msb = 0x80000000u;
      for (int b = 0; b < 32; ++b, mask >>= 1, msb >>= 1) {
        uint32_t& w = r.r250.w[7 * b + 3];
        w = (w & mask) | msb;
      }
      r.r250.i = 0;
      break;
    }
    case Kind::mcg59:
      r.x = (word(0, 1) | (word(1, 0) << 32)) & (kMcg59M - 1);
      if (r.x == 0) r.x = 1;
      r.mult = kMcg59A;
      break;
    case Kind::mrg32k3a:
      for (int i = 0; i < 3; ++i) r.s1[i] = word(i, 1) % static_cast<uint64_t>(kM1);
      for (int i = 0; i < 3; ++i) r.s2[i] = word(3 + i, 1) % static_cast<uint64_t>(kM2);
      if (r.s1[0] == 0 && r.s1[1] == 0 && r.s1[2] == 0) r.s1[0] = 1;
      if (r.s2[0] == 0 && r.s2[1] == 0 && r.s2[2] == 0) r.s2[0] = 1;
      break;
    case Kind::mt19937:
      // One word (or none: the engine's default): init_genrand.
      if (n <= 1) {
        r.mt.seed(static_cast<uint32_t>(word(0, 5489)));
      } else {
        mt::InitByArray s{w, static_cast<size_t>(n)};
        r.mt.seed(s);
      }
      break;
    case Kind::sfmt19937: sfmt::seed(r, n, w); break;
    case Kind::ars5: ars::seed(r, n, w); break;
    case Kind::philox:
      r.philox.key[0] = static_cast<uint32_t>(word(0, 0));
      r.philox.key[1] = static_cast<uint32_t>(word(1, 0));
      {
        unsigned __int128 counter = 0;
        for (int i = 0; i < 4; ++i) counter |= static_cast<unsigned __int128>(word(2 + i, 0)) << (32 * i);
        r.philox.index = counter << 2;
        r.philox.top = static_cast<uint32_t>(counter >> 126);
      }
      break;
    default: break;
  }
}

int32_t new_abstract(void** stream, Kind kind, int32_t brng, int32_t n, const void* buffer, double a, double b,
                     void* callback) {
  if (stream == nullptr) return VSL_ERROR_NULL_PTR;
  if (n <= 0 || buffer == nullptr || callback == nullptr || !(a < b)) return VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM;
  Record* r = allocate(0);
  if (r == nullptr) return VSL_ERROR_MEM_FAILURE;
  r->brng = brng;
  r->kind = kind;
  r->abs = Abstract{n, buffer, a, b, callback, 0};
  *stream = r;
  return VSL_STATUS_OK;
}

bool abstract_kind(Kind k) { return k == Kind::iabstract || k == Kind::dabstract || k == Kind::sabstract; }
bool quasi_kind(Kind k) { return k == Kind::sobol || k == Kind::niederr; }

// ---------------------------------------------------------------- images

struct ImageHeader {
  char magic[8];
  uint32_t version;
  uint32_t size;  // header and record
  uint64_t checksum;
};
constexpr char kMagic[8] = {'R', 'V', 'N', 'S', 'T', 'R', 'M', '\0'};
constexpr uint32_t kVersion = 1;

uint64_t checksum(const unsigned char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

int32_t image_size(const Record& r) { return static_cast<int32_t>(sizeof(ImageHeader) + r.bytes()); }

int32_t save_to(const Record& r, unsigned char* out) {
  if (abstract_kind(r.kind) || r.kind == Kind::nondeterm) return VSL_RNG_ERROR_BRNG_NOT_SUPPORTED;
  ImageHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.size = static_cast<uint32_t>(image_size(r));
  h.checksum = checksum(reinterpret_cast<const unsigned char*>(&r), r.bytes());
  std::memcpy(out, &h, sizeof h);
  std::memcpy(out + sizeof h, &r, r.bytes());
  return VSL_STATUS_OK;
}

// Checks a header read from an image; the payload size it promises, or a
// status. The payload holds at least a record.
int32_t check_header(const ImageHeader& h, int32_t bad_format) {
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return bad_format;
  if (h.version != kVersion) return VSL_RNG_ERROR_UNSUPPORTED_FILE_VER;
  if (h.size < sizeof(ImageHeader) + sizeof(Record) || h.size > sizeof(ImageHeader) + sizeof(Record) + (1u << 24))
    return bad_format;
  return static_cast<int32_t>(h.size - sizeof(ImageHeader));
}

// Checks the record at the head of a payload of the given size: a valid
// stream of a generator this library knows, whose state is as large as
// that generator's state and fills the payload exactly. Nothing past the
// record is read before this holds.
int32_t check_record(const Record& head, size_t bytes, int32_t bad_format) {
  if (head.head.lead != kRecordLead || head.head.tag != RVN_VSL_STREAM_TAG || head.user_size < 0 ||
      head.bytes() != bytes)
    return bad_format;
  if (head.kind == Kind::user) {
    const UserBrng* u = user_brng(head.brng);
    if (u == nullptr || u->state_size != head.user_size) return VSL_RNG_ERROR_INVALID_BRNG_INDEX;
    return VSL_STATUS_OK;
  }
  const Builtin* b = builtin(head.brng);
  if (b == nullptr || b->kind != head.kind) return bad_format;
  if (quasi_kind(head.kind)) {
    // A quasi-random state: its size is one of a dimension's (the
    // dimension itself is compared once the checksum holds).
    return quasi::tail_dimension(head.kind, head.user_size) > 0 ? VSL_STATUS_OK : bad_format;
  }
  if (head.kind == Kind::ars5 && !ars::available()) return VSL_RNG_ERROR_BRNG_NOT_SUPPORTED;
  if (head.kind == Kind::ars5 && head.user_size == ars::kShortTail) return VSL_STATUS_OK;
  return head.user_size == fixed_tail_bytes(head.kind) ? VSL_STATUS_OK : bad_format;
}

// Makes a stream of a payload whose record check_record accepted.
int32_t load_from(void** stream, const ImageHeader& h, const unsigned char* payload, size_t bytes, int32_t bad_format) {
  if (checksum(payload, bytes) != h.checksum) return bad_format;
  Record head;
  std::memcpy(&head, payload, sizeof head);
  // An ARS-5 image of the shorter tail gets the whole one, its counter's
  // top bits 0.
  const int32_t tail = head.kind == Kind::ars5 ? fixed_tail_bytes(head.kind) : head.user_size;
  Record* r = allocate(tail);
  if (r == nullptr) return VSL_ERROR_MEM_FAILURE;
  std::memcpy(static_cast<void*>(r), payload, bytes);
  r->user_size = tail;
  if ((quasi_kind(r->kind) && !quasi::valid(*r)) || (r->kind == Kind::sfmt19937 && !sfmt::valid(*r))) {
    release(r);
    return bad_format;
  }
  *stream = r;
  return VSL_STATUS_OK;
}

std::string file_name(const char* name, int32_t len) {
  if (len < 0) return name;
  std::string s(name, static_cast<size_t>(len));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace
}  // namespace rvn::standin::rng

using namespace rvn::standin::rng;

RVN_RNG_EXPORT int32_t __vslNewStreamEx(void** stream, int32_t brng, int32_t n, const uint32_t* words) {
  if (stream == nullptr) return VSL_ERROR_NULL_PTR;
  if (n < 0 || (n > 0 && words == nullptr)) return VSL_ERROR_BADARGS;
  if (const Builtin* b = builtin(brng)) {
    if (b->kind == Kind::ars5 && !ars::available()) return VSL_RNG_ERROR_BRNG_NOT_SUPPORTED;
    // A non-deterministic stream only where some source gives words.
    if (uint32_t w = 0; b->kind == Kind::nondeterm && !nondeterministic_word(w))
      return VSL_RNG_ERROR_NONDETERM_NOT_SUPPORTED;
    int32_t tail = fixed_tail_bytes(b->kind);
    if (quasi_kind(b->kind)) {
      const int64_t dim = quasi::dimension(b->kind, n, words);
      if (dim < 0) return static_cast<int32_t>(dim);
      tail = quasi::tail_bytes(b->kind, dim);
    }
    Record* r = allocate(tail);
    if (r == nullptr) return VSL_ERROR_MEM_FAILURE;
    r->brng = brng;
    r->kind = b->kind;
    // The built-in Niederreiter table allocates.
    const int32_t st = guarded([&] {
      if (quasi_kind(b->kind)) return quasi::init(*r, b->kind, n, words);
      seed(*r, *b, n, words);
      return VSL_STATUS_OK;
    });
    if (st != 0) {
      release(r);
      return st;
    }
    *stream = r;
    return VSL_STATUS_OK;
  }
  if (const UserBrng* u = user_brng(brng)) {
    Record* r = allocate(u->state_size);
    if (r == nullptr) return VSL_ERROR_MEM_FAILURE;
    r->brng = brng;
    r->kind = Kind::user;
    if (u->init != nullptr) {
      const int32_t st = reinterpret_cast<rvn_vsl_init_stream>(u->init)(0, r->user_state(), n, words);
      if (st < 0) {
        release(r);
        return st;
      }
    }
    *stream = r;
    return VSL_STATUS_OK;
  }
  for (int32_t k : kKnownOnly)
    if (k == brng) return VSL_RNG_ERROR_BRNG_NOT_SUPPORTED;
  return VSL_RNG_ERROR_INVALID_BRNG_INDEX;
}

RVN_RNG_EXPORT int32_t __vsliNewAbstractStream(void** stream, int32_t n, const uint32_t* ibuf, void* callback) {
  return new_abstract(stream, Kind::iabstract, VSL_BRNG_IABSTRACT, n, ibuf, 0.0, 1.0, callback);
}
RVN_RNG_EXPORT int32_t __vsldNewAbstractStream(void** stream, int32_t n, const double* dbuf, double a, double b,
                                               void* callback) {
  return new_abstract(stream, Kind::dabstract, VSL_BRNG_DABSTRACT, n, dbuf, a, b, callback);
}
RVN_RNG_EXPORT int32_t __vslsNewAbstractStream(void** stream, int32_t n, const float* sbuf, float a, float b,
                                               void* callback) {
  return new_abstract(stream, Kind::sabstract, VSL_BRNG_SABSTRACT, n, sbuf, a, b, callback);
}

RVN_RNG_EXPORT int32_t __vslDeleteStream(void** stream) {
  release(static_cast<Record*>(*stream));
  *stream = nullptr;
  return VSL_STATUS_OK;
}

RVN_RNG_EXPORT int32_t __vslCopyStream(void** newstream, const void* src) {
  if (newstream == nullptr) return VSL_ERROR_NULL_PTR;
  const Record& s = *static_cast<const Record*>(src);
  Record* r = allocate(s.user_size);
  if (r == nullptr) return VSL_ERROR_MEM_FAILURE;
  std::memcpy(static_cast<void*>(r), &s, s.bytes());
  *newstream = r;
  return VSL_STATUS_OK;
}

RVN_RNG_EXPORT int32_t __vslCopyStreamState(void* dest, const void* src) {
  Record& d = record(dest);
  const Record& s = *static_cast<const Record*>(src);
  if (d.brng != s.brng || d.user_size != s.user_size) return VSL_RNG_ERROR_BRNGS_INCOMPATIBLE;
  std::memcpy(static_cast<void*>(&d), &s, s.bytes());
  return VSL_STATUS_OK;
}

RVN_RNG_EXPORT int32_t __vslLeapfrogStream(void* stream, int32_t k, int32_t nstreams) {
  Record& r = record(stream);
  if (quasi_kind(r.kind)) return quasi::leapfrog(r, k, nstreams);
  if (r.kind != Kind::mcg31 && r.kind != Kind::mcg59) return VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED;
  if (nstreams < 1 || k < 0 || k >= nstreams) return VSL_ERROR_BADARGS;
  const uint64_t m = r.kind == Kind::mcg31 ? kMcg31M : kMcg59M;
  // The stream gives x(k + 1), x(k + 1 + nstreams), ...: the state becomes
  // x(k + 1) stepped back by the new multiplier a^nstreams (a and its
  // powers are invertible modulo either modulus).
  const uint64_t step = powmod(r.mult, static_cast<uint64_t>(nstreams), m);
  const uint64_t inverse = powmod(step, r.kind == Kind::mcg31 ? m - 2 : (m >> 1) - 1, m);
  r.x = mulmod(mulmod(r.x, powmod(r.mult, static_cast<uint64_t>(k) + 1, m), m), inverse, m);
  r.mult = step;
  return VSL_STATUS_OK;
}

RVN_RNG_EXPORT int32_t __vslSkipAheadStream(void* stream, int64_t nskip) {
  Record& r = record(stream);
  if (nskip < 0) return VSL_ERROR_BADARGS;
  const auto n = static_cast<uint64_t>(nskip);
  switch (r.kind) {
    case Kind::mcg31: r.x = mulmod(r.x, powmod(r.mult, n, kMcg31M), kMcg31M); return VSL_STATUS_OK;
    case Kind::mcg59: r.x = mulmod(r.x, powmod(r.mult, n, kMcg59M), kMcg59M); return VSL_STATUS_OK;
    case Kind::mrg32k3a:
      matpow_apply(kA1, n, r.s1, kM1);
      matpow_apply(kA2, n, r.s2, kM2);
      return VSL_STATUS_OK;
    case Kind::mt19937:
    case Kind::sfmt19937:
      // Skipped by generating the numbers: refused where that would not end
      // in reasonable time.
      if (n > kMaxSkipByGeneration) return VSL_RNG_ERROR_SKIPAHEAD_UNSUPPORTED;
      if (r.kind == Kind::mt19937) {
        r.mt.discard(n);
      } else {
        for (uint64_t i = 0; i < n; ++i) sfmt::next(r);
      }
      return VSL_STATUS_OK;
    case Kind::ars5: ars::skip(r, n); return VSL_STATUS_OK;
    case Kind::philox: philox_advance(r, n); return VSL_STATUS_OK;
    case Kind::sobol:
    case Kind::niederr: return quasi::skip(r, n);
    default: return VSL_RNG_ERROR_SKIPAHEAD_UNSUPPORTED;
  }
}

RVN_RNG_EXPORT int32_t __vslGetStreamStateBrng(const void* stream) {
  return static_cast<const Record*>(stream)->brng;
}

RVN_RNG_EXPORT int32_t __vslGetNumRegBrngs(void) {
  std::lock_guard<std::mutex> g(g_registry_lock);
  return static_cast<int32_t>(sizeof kBuiltin / sizeof kBuiltin[0] + 3 + g_user.size());
}

RVN_RNG_EXPORT int32_t __vslRegisterBrng(const VSLBRngProperties* p) {
  if (p == nullptr) return VSL_ERROR_NULL_PTR;
  if (p->StreamStateSize < 0 || p->StreamStateSize > (1 << 20)) return VSL_RNG_ERROR_BAD_STREAM_STATE_SIZE;
  if (p->NSeeds < 0) return VSL_RNG_ERROR_BAD_NSEEDS;
  if (p->WordSize != 4 && p->WordSize != 8) return VSL_RNG_ERROR_BAD_WORD_SIZE;
  if (p->NBits <= 0 || p->NBits > 8 * p->WordSize) return VSL_RNG_ERROR_BAD_NBITS;
  if (p->dBRng == nullptr) return VSL_ERROR_NULL_PTR;
  std::lock_guard<std::mutex> g(g_registry_lock);
  if (static_cast<int>(g_user.size()) >= kMaxUser) return VSL_RNG_ERROR_BRNG_TABLE_FULL;
  g_user.push_back(UserBrng{p->StreamStateSize, p->NSeeds, p->IncludesZero, p->WordSize, p->NBits,
                            reinterpret_cast<void*>(p->InitStream), reinterpret_cast<void*>(p->sBRng),
                            reinterpret_cast<void*>(p->dBRng), reinterpret_cast<void*>(p->iBRng)});
  return kFirstUser + static_cast<int32_t>(g_user.size() - 1) * VSL_BRNG_INC;
}

RVN_RNG_EXPORT int32_t __vslGetBrngProperties(int32_t brng, VSLBRngProperties* p) {
  if (p == nullptr) return VSL_ERROR_NULL_PTR;
  if (const Builtin* b = builtin(brng)) {
    *p = VSLBRngProperties{static_cast<int32_t>(sizeof(Record)) + fixed_tail_bytes(b->kind), b->nseeds, 0, 4, b->nbits,
                           nullptr, nullptr, nullptr, nullptr};
    return VSL_STATUS_OK;
  }
  if (const UserBrng* u = user_brng(brng)) {
    *p = VSLBRngProperties{u->state_size, u->nseeds, u->includes_zero, u->word_size, u->nbits,
                           reinterpret_cast<rvn_vsl_init_stream>(u->init), reinterpret_cast<rvn_vsl_srng>(u->s),
                           reinterpret_cast<rvn_vsl_drng>(u->d), reinterpret_cast<rvn_vsl_irng>(u->i)};
    return VSL_STATUS_OK;
  }
  return VSL_RNG_ERROR_INVALID_BRNG_INDEX;
}

RVN_RNG_EXPORT int32_t __vslGetStreamSize(const void* stream) { return image_size(*static_cast<const Record*>(stream)); }

RVN_RNG_EXPORT int32_t __vslSaveStreamM(const void* stream, char* memptr) {
  return save_to(*static_cast<const Record*>(stream), reinterpret_cast<unsigned char*>(memptr));
}

RVN_RNG_EXPORT int32_t __vslLoadStreamM(void** stream, const char* memptr) {
  if (stream == nullptr) return VSL_ERROR_NULL_PTR;
  constexpr int32_t bad = VSL_RNG_ERROR_BAD_MEM_FORMAT;
  ImageHeader h;
  std::memcpy(&h, memptr, sizeof h);
  const int32_t bytes = check_header(h, bad);
  if (bytes < 0) return bytes;
  const auto* payload = reinterpret_cast<const unsigned char*>(memptr) + sizeof h;
  Record head;
  std::memcpy(&head, payload, sizeof head);
  if (const int32_t st = check_record(head, static_cast<size_t>(bytes), bad); st != 0) return st;
  return load_from(stream, h, payload, static_cast<size_t>(bytes), bad);
}

// A file that cannot be opened for want of memory (the stream's buffer
// or its record) answers the memory status.
int32_t open_failure() { return errno == ENOMEM ? VSL_ERROR_MEM_FAILURE : VSL_RNG_ERROR_FILE_OPEN; }

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

RVN_RNG_EXPORT int32_t __vslSaveStreamF(const void* stream, const char* fname, int32_t len) {
  return guarded([&] {
    const Record& r = *static_cast<const Record*>(stream);
    std::vector<unsigned char> image(static_cast<size_t>(image_size(r)));
    if (const int32_t st = save_to(r, image.data()); st != 0) return st;
    errno = 0;
    FILE* f = std::fopen(file_name(fname, len).c_str(), "wb");
    if (f == nullptr) return open_failure();
    const bool written = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    if (std::fclose(f) != 0) return VSL_RNG_ERROR_FILE_CLOSE;
    return written ? VSL_STATUS_OK : VSL_RNG_ERROR_FILE_WRITE;
  });
}

RVN_RNG_EXPORT int32_t __vslLoadStreamF(void** stream, const char* fname, int32_t len) {
  if (stream == nullptr) return VSL_ERROR_NULL_PTR;
  return guarded([&] {
    errno = 0;
    const std::unique_ptr<FILE, FileCloser> f(std::fopen(file_name(fname, len).c_str(), "rb"));
    if (f == nullptr) return open_failure();
    ImageHeader h;
    if (std::fread(&h, 1, sizeof h, f.get()) != sizeof h) return VSL_RNG_ERROR_BAD_FILE_FORMAT;
    const int32_t bytes = check_header(h, VSL_RNG_ERROR_BAD_FILE_FORMAT);
    if (bytes < 0) return bytes;
    std::vector<unsigned char> payload(static_cast<size_t>(bytes));
    if (std::fread(payload.data(), 1, payload.size(), f.get()) != payload.size() || std::fgetc(f.get()) != EOF)
      return VSL_RNG_ERROR_BAD_FILE_FORMAT;
    Record head;
    std::memcpy(&head, payload.data(), sizeof head);
    if (const int32_t st = check_record(head, payload.size(), VSL_RNG_ERROR_BAD_FILE_FORMAT); st != 0) return st;
    return load_from(stream, h, payload.data(), payload.size(), VSL_RNG_ERROR_BAD_FILE_FORMAT);
  });
}
