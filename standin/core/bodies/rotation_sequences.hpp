// The blocked application of rotation sequences (?lasr3). The stand-in
// has no computation for it: LAST, its status, says so, and the matrices
// are left as they were.
#pragma once

#include "rvn/core/lapack.h"
#include "rvn_standin.h"

namespace rvn_own {

template <class T>
[[gnu::always_inline]] inline void lasr3(const char*, const char*, const char*, const char*, const rvn_int*,
                                         const rvn_int*, const rvn_int*, T*, const rvn_int*, T*, const rvn_int*, T*,
                                         const rvn_int*, rvn_int* last) {
  *last = RVN_STANDIN_NOT_COMPUTED;
}

}  // namespace rvn_own
