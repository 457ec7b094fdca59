// Doubled-precision accumulation of the extra-precise refinement:
// ?la_wwaddw adds W into the vector (X, Y) held as leading and trailing
// parts, X taking the rounded sum x + w and Y what that rounding lost.
// Complex elements are summed part by part, as the arithmetic does.
#pragma once

#include "elem.hpp"
#include "rvn/core/lapack.h"

namespace rvn_own {

template <class T>
void la_wwaddw(const char*, const rvn_int* n, T* x, T* y, const T* w) {
  auto* xs = rvn_standin::el(x);
  auto* ys = rvn_standin::el(y);
  const auto* ws = rvn_standin::el(w);
  for (rvn_int i = 0; i < *n; ++i) {
    // (s + s) - s is not s: it rounds s to the leading part (no contraction
    // or reassociation applies to sums in IEEE arithmetic)
    auto s = xs[i] + ws[i];
    s = (s + s) - s;
    ys[i] = ((xs[i] - s) + ws[i]) + ys[i];
    xs[i] = s;
  }
}

}  // namespace rvn_own
