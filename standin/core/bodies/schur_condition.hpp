// The real Schur drivers with condition numbers (?geesx): the engine's
// routine stores the integer workspace size in iwork[0] on every call,
// query or not, while a caller that asks for no condition number of the
// invariant subspace (sense neither 'B' nor 'V') owes no integer workspace
// and may pass none (the C interface's high level does). Such a call gets
// a one-element integer workspace of its own.
#pragma once

#include "rvn/core/lapack.h"

namespace rvn_own {

inline bool owes_iwork(const char* sense) {
  const char s = *sense;
  return s == 'B' || s == 'b' || s == 'V' || s == 'v';
}

template <class F, class S, class T>
[[gnu::always_inline]] inline void geesx(const char*, F routine, const char* jobvs, const char* sort, S select,
                                         const char* sense, const rvn_int* n, T* a, const rvn_int* lda,
                                         rvn_int* sdim, T* wr, T* wi, T* vs, const rvn_int* ldvs, T* rconde,
                                         T* rcondv, T* work, const rvn_int* lwork, rvn_int* iwork,
                                         const rvn_int* liwork, rvn_int* bwork, rvn_int* info) {
  rvn_int own_iwork = 0;
  const rvn_int one = 1;
  if (!iwork && !owes_iwork(sense)) iwork = &own_iwork, liwork = *liwork == -1 ? liwork : &one;
  routine(jobvs, sort, select, sense, n, a, lda, sdim, wr, wi, vs, ldvs, rconde, rcondv, work, lwork, iwork, liwork,
          bwork, info);
}

}  // namespace rvn_own
