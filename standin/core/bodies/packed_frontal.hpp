// The partial factorisations of a packed symmetric frontal matrix
// (?spffrt2, ?spffrtx). The stand-in has no computation for them: the
// result says so, and the arguments are left as they were.
#pragma once

#include "rvn/core/lapack.h"
#include "rvn_standin.h"

namespace rvn_own {

template <class T>
[[gnu::always_inline]] inline rvn_int spffrt2(const char*, T*, const rvn_int*, const rvn_int*, T*, T*) {
  return RVN_STANDIN_NOT_COMPUTED;
}
template <class T>
[[gnu::always_inline]] inline rvn_int spffrtx(const char*, T*, const rvn_int*, const rvn_int*, T*, T*) {
  return RVN_STANDIN_NOT_COMPUTED;
}

}  // namespace rvn_own
