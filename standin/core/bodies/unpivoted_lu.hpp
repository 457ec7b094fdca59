// LU factorisation without pivoting of the leading NFACT columns
// (?getrfnpi); the trailing part is left as the Schur complement of the
// eliminated block. A zero pivot ends the elimination with INFO at its
// position. ?getrfnp eliminates every column; ?getrinp inverts from its
// factors.
#pragma once

#include "bodies/arguments.hpp"
#include "elem.hpp"
#include "rvn_standin.h"
#include "workspace_query.hpp"

namespace rvn_own {

// One copy for each precision, which the entry and the double real and
// double complex ?getrfnp call.
template <class T>
[[gnu::noinline]] void getrfnpi(const char* name, const rvn_int* m, const rvn_int* n, const rvn_int* nfact, T* a_,
                                const rvn_int* lda, rvn_int* info) {
  using E = rvn_standin::elem_t<T>;
  E* a = rvn_standin::el(a_);
  *info = 0;
  const rvn_int mn = *m < *n ? *m : *n;
  rvn_int pos = *m < 0 ? 1 : *n < 0 ? 2 : (*nfact < 0 || *nfact > mn) ? 3 : *lda < max1(*m) ? 5 : 0;
  if (report(name, pos, info)) return;
  const rvn_int ld = *lda;
  for (rvn_int k = 0; k < *nfact; ++k) {
    const E pivot = a[k + k * ld];
    if (pivot == E(0)) {
      *info = k + 1;
      return;
    }
    for (rvn_int i = k + 1; i < *m; ++i) a[i + k * ld] /= pivot;
    for (rvn_int j = k + 1; j < *n; ++j)
      for (rvn_int i = k + 1; i < *m; ++i) a[i + j * ld] -= a[i + k * ld] * a[k + j * ld];
  }
}

template <class T>
[[gnu::always_inline]] inline void getrfnp(const char* name, const rvn_int* m, const rvn_int* n, T* a,
                                           const rvn_int* lda, rvn_int* info) {
  *info = 0;
  const rvn_int pos = *m < 0 ? 1 : *n < 0 ? 2 : *lda < max1(*m) ? 4 : 0;
  if (report(name, pos, info)) return;
  const rvn_int mn = *m < *n ? *m : *n;
  getrfnpi(name, m, n, &mn, a, lda, info);
}

// The inverse from the factors of ?getrfnp: the pivoted inverse of the
// engine's GETRI with the identity permutation, so its workspace rules
// (query included) are those of ?getri.
template <class F, class T>
[[gnu::always_inline]] inline void getrinp(const char* name, F getri, const rvn_int* n, T* a, const rvn_int* lda,
                                           T* work, const rvn_int* lwork, rvn_int* info) {
  *info = 0;
  const rvn_int pos = *n < 0 ? 1 : *lda < max1(*n) ? 3 : (*lwork < max1(*n) && *lwork != -1) ? 5 : 0;
  if (report(name, pos, info)) return;
  if (!rvn_si::inverse_without_interchanges(getri, n, a, lda, work, lwork, info)) *info = RVN_STANDIN_NO_MEMORY;
}

}  // namespace rvn_own
