// The terms the argument tests of the routine records are written in: the
// option-letter comparisons, max(1, x) and the LAPACK workspace minima.
// The layer's checkers and the core's workspace floors, both generated
// from the records, read them.
#pragma once

#include <climits>

#include "rvn/core/service.h"

namespace rvn {

// Option-letter test: rvn_serv_lsame against every accepted letter, all
// calls made before deciding.
template <class... L>
inline bool letter_in(const char* arg, L... letters) {
  bool ok = false;
  ((ok = (rvn_serv_lsame(arg, letters, 1, 1) != 0) || ok), ...);
  return ok;
}

inline bool letter_is(const char* arg, const char* letter) { return rvn_serv_lsame(arg, letter, 1, 1) != 0; }

constexpr rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }

}  // namespace rvn

namespace rvn::lapack {

// c0 + c1*n + c2*n*n for the minimum workspace sizes, saturating at the
// largest API integer so that no workspace passes for a huge n. A linear
// minimum (c2 = 0) never forms n*n, which may overflow where it fits.
constexpr rvn_int work_poly(rvn_int n, rvn_int c0, rvn_int c1, rvn_int c2) {
  rvn_int sq = 0, a = 0, b = 0, r = 0;
  if ((c2 != 0 && (__builtin_mul_overflow(n, n, &sq) || __builtin_mul_overflow(c2, sq, &a))) ||
      __builtin_mul_overflow(c1, n, &b) || __builtin_add_overflow(a, b, &r) || __builtin_add_overflow(r, c0, &r))
    return LLONG_MAX;
  return r;
}

constexpr rvn_int min2(rvn_int a, rvn_int b) { return a < b ? a : b; }
constexpr rvn_int max2(rvn_int a, rvn_int b) { return a > b ? a : b; }

}  // namespace rvn::lapack
