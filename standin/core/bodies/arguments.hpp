// What the stand-in's own bodies share about their arguments: the option
// letter comparison, the least leading dimension, and the report of a bad
// argument, which goes where the engine's go (the adapter the layer
// installed, services.cpp).
#pragma once

#include <cstdint>

#include "rvn/core/lapack.h"

extern "C" void xerbla_(const char* name, const rvn_int* info, int64_t len);

namespace rvn_own {

inline bool is(const char* letter, char upper) { return (*letter & ~0x20) == upper; }
inline rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }

// Stores minus the position in INFO and reports it; returns true when
// there was a bad argument.
inline bool report(const char* name, rvn_int pos, rvn_int* info) {
  if (pos == 0) return false;
  *info = -pos;
  rvn_int p = pos;
  xerbla_(name, &p, static_cast<int64_t>(__builtin_strlen(name)));
  return true;
}

}  // namespace rvn_own
