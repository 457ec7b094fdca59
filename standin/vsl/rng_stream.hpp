// The stand-in's random streams: the stream record, the basic generators
// and the two outputs every distribution draws on (uniform numbers in the
// open interval (0, 1) and 32-bit words).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <random>
#include <stdexcept>
#include <type_traits>

#include "rvn/core/vsl.h"
#include "rvn_types.h"
#include "rvn_vsl_defs.h"

#define RVN_RNG_EXPORT extern "C" __attribute__((visibility("default")))

namespace rvn::standin::rng {

enum class Kind : int32_t {
  mcg31, r250, mrg32k3a, mcg59, mt19937, philox, nondeterm, iabstract, dabstract, sabstract, user, sobol, niederr,
  sfmt19937, ars5
};

// The state of an abstract stream: the caller's buffer and call-back.
struct Abstract {
  rvn_int n;
  const void* buffer;
  double a, b;
  void* callback;
  rvn_int index;
};

// Properties of a registered generator (the public record, here with
// untyped function addresses).
struct UserBrng {
  int32_t state_size, nseeds, includes_zero, word_size, nbits;
  void* init;
  void* s;
  void* d;
  void* i;
};

// Work arrays of more bytes than the machine has fail before they are
// asked for, as a refused allocation (std::bad_alloc), so that no
// allocator is handed a size it cannot grant.
inline void require_memory(size_t count, size_t size) {
  static const double machine = [] {
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? static_cast<double>(pages) * static_cast<double>(page) : 1e15;
  }();
  if (static_cast<double>(count) * static_cast<double>(size) > machine) throw std::bad_alloc();
}

// No exception leaves a kernel: an allocation that fails (a seed
// sequence, an image buffer, a work array, a task's arrays) is the
// family's memory status (the streams' by default; the statistics and
// data-fitting kernels name theirs).
template <int32_t MemoryStatus = VSL_ERROR_MEM_FAILURE, class F>
int32_t guarded(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return MemoryStatus;
  } catch (const std::length_error&) {
    return MemoryStatus;
  }
}

// The counter-based generators' position, a word index of 130 bits kept
// as its low 128 bits and the two above: the 128-bit block counter holding
// the next word, and the position moved on by n words (the counter
// wrapping at 2^128).
inline unsigned __int128 counter_of(unsigned __int128 index, uint32_t top) {
  return static_cast<unsigned __int128>(top) << 126 | index >> 2;
}
inline void advance_words(unsigned __int128& index, uint32_t& top, unsigned __int128 n) {
  const unsigned __int128 before = index;
  index += n;
  if (index < before) top = (top + 1) & 3;
}

struct Record {
  rvn_vsl_stream_head head;  // lead: kRecordLead; tag: 1 while valid
  int32_t brng;
  Kind kind;
  int32_t failed;  // a status an abstract or user stream met while drawing
  uint64_t x;      // MCG31, MCG59
  uint64_t mult;   // their multiplier (a power of it after leapfrog)
  uint64_t s1[3], s2[3];  // MRG32k3a
  std::mt19937 mt;
  struct {
    uint32_t w[250];
    int32_t i;  // the oldest word
  } r250;
  // Philox4x32-10's position, a word index of 130 bits: the counter is the
  // index over four, and a 128-bit counter needs the two bits above the low
  // word (kept in what was padding, so the record's size and the images
  // saved before stay as they were).
  struct {
    uint32_t key[2];
    uint32_t top;             // bits 128 and 129 of the word index
    unsigned __int128 index;  // its low 128 bits
  } philox;
  Abstract abs;
  int32_t user_size;  // bytes of the state after the record (its tail)
  // The tail follows, suitably aligned: a registered generator's state, or
  // the state of a built-in generator too large for the record.
  unsigned char* user_state() { return reinterpret_cast<unsigned char*>(this + 1); }
  size_t bytes() const { return sizeof(Record) + static_cast<size_t>(user_size); }
};
static_assert(std::is_trivially_copyable_v<Record>);
static_assert(offsetof(Record, head.tag) == 4);
static_assert(offsetof(Record, philox.index) - offsetof(Record, philox.key) == 16);

inline constexpr int32_t kRecordLead = 0x52564e31;

// The registry: the built-in generators, then the registered ones.
const UserBrng* user_brng(int32_t brng);

// One uniform number in (0, 1) and one 32-bit word.
double next_u(Record& r);
uint32_t next_bits32(Record& r);
// The generator's own integer output (31 bits for MCG31, 32 for most).
uint32_t next_raw(Record& r);
// n numbers of next_u, and n words of next_bits32, at once: the same
// numbers, with the generator chosen once per call (and the counter-based
// generators computing each block once).
void next_us(Record& r, double* out, int32_t n);
// a + width u of the same n numbers u.
void next_us(Record& r, double* out, int32_t n, double a, double width);
void next_words(Record& r, uint32_t* out, int32_t n);

inline Record& record(void* stream) { return *static_cast<Record*>(stream); }

// Quasi-random generators (Sobol, Niederreiter in base 2): digital
// sequences in Gray-code order whose state lies in the record's tail.
namespace quasi {
// The tail's bytes for a dimension, or -1 outside the generator's range.
int32_t tail_bytes(Kind kind, int64_t dimension);
// The dimension whose tail has that many bytes, or -1.
int64_t tail_dimension(Kind kind, int32_t bytes);
// Fills the tail of a record made with tail_bytes(kind, dimension) from
// the initialisation words; a status.
int32_t init(Record& r, Kind kind, int32_t n, const uint32_t* words);
// The dimension the initialisation words ask for, or a negative status.
int64_t dimension(Kind kind, int32_t n, const uint32_t* words);
// Whether a loaded tail is consistent with its size.
bool valid(const Record& r);
uint32_t next(Record& r);
int32_t skip(Record& r, uint64_t n);
int32_t leapfrog(Record& r, int32_t k, int32_t nstreams);
}  // namespace quasi

// SFMT19937, the SIMD-oriented fast Mersenne twister of Saito and
// Matsumoto: 156 words of 128 bits, handed out as 624 32-bit words.
namespace sfmt {
struct State {
  uint32_t w[624];
  int32_t next;  // the next word to hand out; 624: the block is used up
  int32_t reserved[3];
};
void seed(Record& r, int32_t n, const uint32_t* words);
uint32_t next(Record& r);
// Whether a loaded state is one the generator can go on from.
bool valid(const Record& r);
}  // namespace sfmt

// ARS-5 (Random123's AES-round counter-based generator, five rounds): a
// 128-bit key, a 128-bit block counter; each block gives four words.
namespace ars {
struct State {
  uint32_t key[4];
  uint32_t block[4];        // the block of the current counter
  unsigned __int128 index;  // the low 128 bits of the word index (the counter is the index over four)
  uint32_t top;             // its bits 128 and 129
  uint32_t reserved[3];
};
// The tail of the images saved before the word index had its top bits:
// the same state without them (they load with the top bits 0).
inline constexpr int32_t kShortTail = static_cast<int32_t>(offsetof(State, top));
// Whether the processor has the AES instructions the generator needs.
bool available();
void seed(Record& r, int32_t n, const uint32_t* words);
uint32_t next(Record& r);
// n words at once, whole blocks computed once.
void words(Record& r, uint32_t* out, int32_t n);
void skip(Record& r, uint64_t n);
}  // namespace ars

// The tail of a built-in generator whose state does not depend on its
// seed: its bytes (0 for those that keep all in the record).
constexpr int32_t fixed_tail_bytes(Kind kind) {
  return kind == Kind::sfmt19937 ? static_cast<int32_t>(sizeof(sfmt::State))
         : kind == Kind::ars5    ? static_cast<int32_t>(sizeof(ars::State))
                                 : 0;
}

// A uniform random bit generator over a stream, for the standard
// library's distributions.
struct Bits {
  using result_type = uint32_t;
  Record& r;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xffffffffu; }
  result_type operator()() { return next_bits32(r); }
};

}  // namespace rvn::standin::rng
