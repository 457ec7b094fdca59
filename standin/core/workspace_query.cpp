// The real Schur drivers with condition numbers: their LAPACK routine
// stores the integer workspace size in iwork[0] on every call, query or
// not, while a caller that asks for no condition number of the invariant
// subspace (sense neither 'B' nor 'V') owes no integer workspace and may
// pass none (the C interface's high level does). Such a call gets a
// one-element integer workspace of its own.
#include "export.hpp"
#include "rvn/core/lapack.h"

extern "C" {
void sgeesx_(const char* jobvs, const char* sort, rvn_sselect2 select, const char* sense, const rvn_int* n,
             float* a, const rvn_int* lda, rvn_int* sdim, float* wr, float* wi, float* vs, const rvn_int* ldvs,
             float* rconde, float* rcondv, float* work, const rvn_int* lwork, rvn_int* iwork, const rvn_int* liwork,
             rvn_int* bwork, rvn_int* info);
void dgeesx_(const char* jobvs, const char* sort, rvn_dselect2 select, const char* sense, const rvn_int* n,
             double* a, const rvn_int* lda, rvn_int* sdim, double* wr, double* wi, double* vs, const rvn_int* ldvs,
             double* rconde, double* rcondv, double* work, const rvn_int* lwork, rvn_int* iwork,
             const rvn_int* liwork, rvn_int* bwork, rvn_int* info);
}

namespace {
bool owes_iwork(const char* sense) {
  const char s = *sense;
  return s == 'B' || s == 'b' || s == 'V' || s == 'v';
}

template <class F, class T, class S>
void geesx(F routine, const char* jobvs, const char* sort, S select, const char* sense, const rvn_int* n, T* a,
           const rvn_int* lda, rvn_int* sdim, T* wr, T* wi, T* vs, const rvn_int* ldvs, T* rconde, T* rcondv,
           T* work, const rvn_int* lwork, rvn_int* iwork, const rvn_int* liwork, rvn_int* bwork, rvn_int* info) {
  rvn_int own_iwork = 0;
  const rvn_int one = 1;
  if (!iwork && !owes_iwork(sense)) iwork = &own_iwork, liwork = *liwork == -1 ? liwork : &one;
  routine(jobvs, sort, select, sense, n, a, lda, sdim, wr, wi, vs, ldvs, rconde, rcondv, work, lwork, iwork, liwork,
          bwork, info);
}
}  // namespace

#define RVN_SI_GEESX(p, T, S)                                                                                  \
  RVN_CORE_EXPORT void rvn_lapack_##p##geesx(const char* jobvs, const char* sort, S select, const char* sense,      \
                                             const rvn_int* n, T* a, const rvn_int* lda, rvn_int* sdim, T* wr,      \
                                             T* wi, T* vs, const rvn_int* ldvs, T* rconde, T* rcondv, T* work,      \
                                             const rvn_int* lwork, rvn_int* iwork, const rvn_int* liwork,           \
                                             rvn_int* bwork, rvn_int* info, int32_t, int32_t, int32_t) {            \
    geesx(p##geesx_, jobvs, sort, select, sense, n, a, lda, sdim, wr, wi, vs, ldvs, rconde, rcondv, work, lwork, \
          iwork, liwork, bwork, info);                                                                           \
  }
RVN_SI_GEESX(s, float, rvn_sselect2)
RVN_SI_GEESX(d, double, rvn_dselect2)
