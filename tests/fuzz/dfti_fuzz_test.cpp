// DFTI descriptors with random and edge settings (lengths, strides,
// offsets, distances, batch counts, domain, placement, packed storage):
// commit answers a status and never aborts; a committed descriptor whose
// arrays are small computes both directions on arrays that end where an
// inaccessible page begins, so that a write past the last element a
// layout reaches faults. RVN_FUZZ_CALLS sets the number of descriptors.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "rvn_dfti.h"

namespace {

rvn_int draw(std::mt19937_64& g, const std::vector<rvn_int>& edges) {
  if (g() % 3 != 0) return static_cast<rvn_int>(g() % 7) - 1;
  return edges[g() % edges.size()];
}

// Every edge is either small or too large for 64-bit byte offsets, so no
// draw asks for an allocation the machine cannot make.
const std::vector<rvn_int> kLengths = {0, -1, 9, 16, INT64_MIN, INT64_MAX, rvn_int{1} << 61, (rvn_int{1} << 62) + 1};
const std::vector<rvn_int> kSteps = {0, -3, 5, INT64_MIN, INT64_MAX, rvn_int{1} << 61, -(rvn_int{1} << 62)};

// A page-guarded array whose last element is the last byte before an
// inaccessible page; index 0 is `reach_lo` elements below the start.
struct Guarded {
  unsigned char* base = nullptr;
  size_t bytes = 0;
  explicit Guarded(size_t need) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    bytes = (need + page - 1) / page * page + page;
    base = static_cast<unsigned char*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(base + bytes - page, page, PROT_NONE);
    end = base + bytes - page;
  }
  ~Guarded() { munmap(base, bytes); }
  unsigned char* end = nullptr;
};

// The element offsets [lo, hi] a layout reaches, false when they are
// large or negative (no compute then).
bool reach(rvn_int rank, const rvn_int* n, const rvn_int* s, rvn_int howmany, rvn_int dist, rvn_int* hi) {
  rvn_int lo = s[0];
  *hi = s[0];
  for (rvn_int k = 0; k <= rank; ++k) {
    const rvn_int count = k < rank ? n[k] : howmany, step = k < rank ? s[k + 1] : dist;
    if (count < 1 || count > 64 || step < -64 || step > 64) return false;
    (step < 0 ? lo : *hi) += (count - 1) * step;
  }
  return lo >= 0 && *hi < 4096;
}

TEST(DftiFuzz, CommitAnswersAndComputeStaysInside) {
  const char* env = std::getenv("RVN_FUZZ_CALLS");
  const int calls = env ? std::atoi(env) : 50000;
  std::mt19937_64 g(38);
  int committed = 0, computed = 0;
  for (int call = 0; call < calls; ++call) {
    const rvn_int rank = 1 + static_cast<rvn_int>(g() % 3);
    rvn_int n[3];
    for (rvn_int k = 0; k < rank; ++k) n[k] = draw(g, kLengths);
    const bool real = g() % 2, in_place = g() % 2, packed = real && g() % 4 == 0;
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    const rvn_int st = rank == 1 ? DftiCreateDescriptor(&h, DFTI_DOUBLE, real ? DFTI_REAL : DFTI_COMPLEX, 1, n[0])
                                 : DftiCreateDescriptor(&h, DFTI_DOUBLE, real ? DFTI_REAL : DFTI_COMPLEX, rank, n);
    if (st != 0) continue;
    if (!in_place) DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
    if (packed) {
      DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_REAL);
      DftiSetValue(h, DFTI_PACKED_FORMAT, g() % 2 ? DFTI_PACK_FORMAT : DFTI_CCS_FORMAT);
    } else if (real) {
      DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX);
    }
    // Equal input and output layouts (counted in each side's elements).
    rvn_int strides[4] = {static_cast<rvn_int>(g() % 3), 1, n[0], 0};
    const bool set_strides = g() % 2 && !real;
    if (set_strides) {
      for (rvn_int k = 0; k <= rank; ++k) strides[k] = k == 0 ? std::abs(draw(g, kSteps) % 5) : draw(g, kSteps);
      DftiSetValue(h, DFTI_INPUT_STRIDES, strides);
      DftiSetValue(h, DFTI_OUTPUT_STRIDES, strides);
    }
    rvn_int howmany = 1, dist = 0;
    if (g() % 3 == 0 && !real) {
      howmany = draw(g, kSteps);
      dist = draw(g, kSteps);
      DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, howmany);
      DftiSetValue(h, DFTI_INPUT_DISTANCE, dist);
      DftiSetValue(h, DFTI_OUTPUT_DISTANCE, dist);
    }
    const rvn_int commit = DftiCommitDescriptor(h);
    EXPECT_TRUE(commit == 0 || commit == DFTI_MEMORY_ERROR || commit == DFTI_INCONSISTENT_CONFIGURATION ||
                commit == DFTI_INVALID_CONFIGURATION || commit == DFTI_UNIMPLEMENTED || commit == DFTI_BAD_ARGUMENT)
        << "status " << commit;
    rvn_int hi = 0;
    // Complex layouts the test reaches itself; real ones by their defaults.
    if (commit == 0) ++committed;
    if (commit == 0 && set_strides && reach(rank, n, strides, howmany, dist, &hi)) {
      const size_t bytes = 16 * static_cast<size_t>(hi + 1);
      Guarded a(bytes), b(bytes);
      auto* pa = reinterpret_cast<double*>(a.end - bytes);
      auto* pb = reinterpret_cast<double*>(b.end - bytes);
      for (size_t i = 0; i < bytes / 8; ++i) pa[i] = static_cast<double>(i % 5);
      EXPECT_EQ(in_place ? DftiComputeForward(h, pa) : DftiComputeForward(h, pa, pb), 0);
      EXPECT_EQ(in_place ? DftiComputeBackward(h, pa) : DftiComputeBackward(h, pb, pa), 0);
      ++computed;
    }
    DftiFreeDescriptor(&h);
  }
  // The draws reach both outcomes.
  EXPECT_GT(committed, 0);
  EXPECT_GT(computed, 0);
}

}  // namespace
