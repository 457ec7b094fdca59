// Argument cells that end where an inaccessible page begins, and the
// random values the fuzz tests draw: a read one byte past a cell faults.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/blas_rows.hpp"

namespace fuzz {

// One readable page and one inaccessible page per argument position.
class Guarded {
 public:
  explicit Guarded(int positions) : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))), count_(positions + 1) {
    base_ = static_cast<unsigned char*>(
        mmap(nullptr, 2 * page_ * count_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    for (size_t i = 0; i < count_; ++i) mprotect(base_ + (2 * i + 1) * page_, page_, PROT_NONE);
  }
  ~Guarded() { munmap(base_, 2 * page_ * count_); }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  // The last `bytes` bytes of position pos's readable page.
  unsigned char* cell(int pos, size_t bytes) { return base_ + (2 * static_cast<size_t>(pos) + 1) * page_ - bytes; }
  // The whole readable page of position pos, zero-filled.
  unsigned char* block(int pos) {
    unsigned char* p = base_ + 2 * static_cast<size_t>(pos) * page_;
    std::memset(p, 0, page_);
    return p;
  }
  size_t page() const { return page_; }

 private:
  size_t page_;
  size_t count_;
  unsigned char* base_;
};

// A mapping of at least `bytes` bytes, whole pages, with an inaccessible
// page on each side: what walks off either end faults at once. A call that
// describes more than its cells (an order and a leading dimension near
// 2^63) may step backwards from its array through offsets that wrap, and
// would otherwise write into whatever mapping lies before it. Null when
// nothing can be mapped; `mapped` is what munmap takes, from `base`.
struct Fenced {
  unsigned char* base = nullptr;
  size_t mapped = 0;
  unsigned char* start = nullptr;  // the first accessible byte
  size_t bytes = 0;                // accessible bytes, whole pages
};
inline Fenced fenced(size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  Fenced f;
  f.bytes = (std::max<size_t>(bytes, 1) + page - 1) / page * page;
  f.mapped = f.bytes + 2 * page;
  void* at = mmap(nullptr, f.mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return Fenced{};
  f.base = static_cast<unsigned char*>(at);
  mprotect(f.base, page, PROT_NONE);
  mprotect(f.base + page + f.bytes, page, PROT_NONE);
  f.start = f.base + page;
  return f;
}

// Integers at and around the edges that checkers compare against.
inline rvn_int draw_int(std::mt19937_64& g) {
  static const rvn_int pool[] = {0, 1, 2, 3, 4, -1, -2, INT64_MIN, INT64_MAX, INT64_MIN + 1, INT64_MAX - 1,
                                 rvn_int{1} << 31, rvn_int{1} << 32, -(rvn_int{1} << 32), (rvn_int{1} << 62) + 1};
  if (g() % 2 == 0) return static_cast<rvn_int>(g() % 9) - 3;
  return pool[g() % (sizeof pool / sizeof pool[0])];
}

// Mostly the letters the checkers accept somewhere, in either case; now
// and then one accepted nowhere.
inline char draw_letter(std::mt19937_64& g) {
  static const char usual[] = "NTCULRnturlc";
  static const char other[] = "BAFPbaXYZ0 \x7f";
  if (g() % 8 == 0) return other[g() % (sizeof other - 1)];
  return usual[g() % (sizeof usual - 1)];
}

// Fills a row's arguments in guarded cells: integers (8 bytes) and
// letters (1 byte) end at their page, everything else is a zero page.
inline void fill(rvt::Args& a, Guarded& cells, const rvt::Row& r, std::mt19937_64& g) {
  for (int pos = 1; pos <= r.arity(); ++pos) {
    a.cls[pos] = r.classes[pos - 1];
    a.null[pos] = false;
    switch (a.cls[pos]) {
      case 'i': {
        a.ints[pos] = draw_int(g);
        std::memcpy(cells.cell(pos, sizeof(rvn_int)), &a.ints[pos], sizeof(rvn_int));
        a.where[pos] = cells.cell(pos, sizeof(rvn_int));
        break;
      }
      case 'c': {
        a.letters[pos] = std::string(1, draw_letter(g));
        *cells.cell(pos, 1) = static_cast<unsigned char>(a.letters[pos][0]);
        a.where[pos] = cells.cell(pos, 1);
        break;
      }
      default:
        a.where[pos] = cells.block(pos);
    }
  }
}

// True when every data page is still zero.
inline bool untouched(const rvt::Row& r, rvt::Args& a, Guarded& cells) {
  for (int pos = 1; pos <= r.arity(); ++pos) {
    if (a.cls[pos] == 'i' || a.cls[pos] == 'c') continue;
    const auto* p = static_cast<const unsigned char*>(a.where[pos]);
    for (size_t i = 0; i < cells.page(); ++i)
      if (p[i] != 0) return false;
  }
  return true;
}

// The number of calls per row: RVN_FUZZ_CALLS in the environment, or the
// default CI count.
inline int calls_per_row(int fallback) {
  const char* v = std::getenv("RVN_FUZZ_CALLS");
  return v && *v ? std::atoi(v) : fallback;
}

}  // namespace fuzz
