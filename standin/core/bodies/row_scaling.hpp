// Scaling the rows of a matrix by a vector of reals: ?lascl2 multiplies row
// i of the M-by-N matrix X by D(i), ?larscl2 divides it by D(i). One body
// each over the element type (real, or the interface's complex struct seen
// as std::complex), the real type of D following from it.
#pragma once

#include "elem.hpp"
#include "rvn/core/lapack.h"

namespace rvn_own {

template <class T, class R>
void lascl2(const char*, const rvn_int* m, const rvn_int* n, const R* d, T* x, const rvn_int* ldx) {
  auto* e = rvn_standin::el(x);
  for (rvn_int j = 0; j < *n; ++j)
    for (rvn_int i = 0; i < *m; ++i) e[i + j * *ldx] *= d[i];
}

template <class T, class R>
void larscl2(const char*, const rvn_int* m, const rvn_int* n, const R* d, T* x, const rvn_int* ldx) {
  auto* e = rvn_standin::el(x);
  for (rvn_int j = 0; j < *n; ++j)
    for (rvn_int i = 0; i < *m; ++i) e[i + j * *ldx] /= d[i];
}

}  // namespace rvn_own
