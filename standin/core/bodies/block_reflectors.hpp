// The triangular-pentagonal block reflector. The Fortran routine's left,
// forward, row-wise branch addresses its workspace with ldb instead of
// ldwork in one of its products: it writes past a workspace of the size
// its documentation asks for and mixes rows of two layouts, so its result
// depends on ldb. That branch runs here on a workspace and a copy of B
// that share one leading dimension (at least k and m), so that every
// access agrees; the caller's workspace is left alone. The other branches
// use ldwork throughout and go straight through.
// The reference ?tpmlqt copies apply their blocks through it too (core:
// body ?tprfb redirect).
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "bodies/arguments.hpp"
#include "rvn/core/lapack.h"

// The computation; internal to the one file that includes this.
namespace {

template <class T, class F>
void sound_tprfb(F fortran, const char* name, const char* side, const char* trans, const char* direct,
                 const char* storev, const rvn_int* m, const rvn_int* n, const rvn_int* k, const rvn_int* l,
                 const T* v, const rvn_int* ldv, const T* t, const rvn_int* ldt, T* a, const rvn_int* lda, T* b,
                 const rvn_int* ldb, T* work, const rvn_int* ldwork) {
  auto is = [](const char* c, char upper) { return (*c & ~0x20) == upper; };
  if (!(is(side, 'L') && is(direct, 'F') && is(storev, 'R')) || *m <= 0 || *n <= 0 || *k <= 0) {
    fortran(side, trans, direct, storev, m, n, k, l, v, ldv, t, ldt, a, lda, b, ldb, work, ldwork);
    return;
  }
  rvn_int ld = *ldb > *k ? *ldb : *k;
  const bool copy_b = ld != *ldb;
  const size_t cells = static_cast<size_t>(ld) * static_cast<size_t>(*n);
  std::vector<T> space;
  try {
    space.resize(copy_b ? 2 * cells : cells);
  } catch (const std::bad_alloc&) {
    // No info argument: the workspace the routine needs is reported.
    const rvn_int pos = 17;
    xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
    return;
  }
  T* own_work = space.data();
  T* bb = b;
  if (copy_b) {
    bb = own_work + cells;
    for (rvn_int j = 0; j < *n; ++j)
      for (rvn_int i = 0; i < *m; ++i) bb[i + j * ld] = b[i + j * *ldb];
  }
  fortran(side, trans, direct, storev, m, n, k, l, v, ldv, t, ldt, a, lda, bb, &ld, own_work, &ld);
  if (copy_b)
    for (rvn_int j = 0; j < *n; ++j)
      for (rvn_int i = 0; i < *m; ++i) b[i + j * *ldb] = bb[i + j * ld];
}

}  // namespace

namespace rvn_own {

// The block reflector through fortran, the engine's ?tprfb of the precision.
template <class T, class F>
[[gnu::always_inline]] inline void tprfb(const char* name, F fortran, const char* side, const char* trans,
                                         const char* direct, const char* storev, const rvn_int* m, const rvn_int* n,
                                         const rvn_int* k, const rvn_int* l, const T* v, const rvn_int* ldv,
                                         const T* t, const rvn_int* ldt, T* a, const rvn_int* lda, T* b,
                                         const rvn_int* ldb, T* work, const rvn_int* ldwork) {
  sound_tprfb(fortran, name, side, trans, direct, storev, m, n, k, l, v, ldv, t, ldt, a, lda, b, ldb, work, ldwork);
}

}  // namespace rvn_own
