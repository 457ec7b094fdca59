// The LAPACK functions of a complex result in the core stand-in, single
// and double complex (?ladiv, ?larnd, ?latm2, ?latm3): the engine's
// Fortran routines return the value in registers, and the core's entries
// store it through the hidden result pointer.

#include "export.hpp"
#include "rvn/core/lapack.h"

// Each precision's routines (p the letter, C the complex type, R the
// real type of the sparsity argument, W the type of ?latm2's IWORK in the
// core's declaration) and the entries that store their results.
#define RVN_COMPLEX_RESULTS(p, C, R, W)                                                                          \
  extern "C" {                                                                                                   \
  C p##ladiv_(const C* x, const C* y);                                                                           \
  C p##larnd_(const rvn_int* idist, rvn_int* iseed);                                                             \
  C p##latm2_(const rvn_int* m, const rvn_int* n, const rvn_int* i, const rvn_int* j, const rvn_int* kl,         \
              const rvn_int* ku, const rvn_int* idist, rvn_int* iseed, const C* d, const rvn_int* igrade,        \
              const C* dl, const C* dr, const rvn_int* ipvtng, const rvn_int* iwork, const R* sparse);           \
  C p##latm3_(const rvn_int* m, const rvn_int* n, const rvn_int* i, const rvn_int* j, rvn_int* isub,             \
              rvn_int* jsub, const rvn_int* kl, const rvn_int* ku, const rvn_int* idist, rvn_int* iseed,         \
              const C* d, const rvn_int* igrade, const C* dl, const C* dr, const rvn_int* ipvtng,                \
              const rvn_int* iwork, const R* sparse);                                                            \
  }                                                                                                              \
  RVN_CORE_EXPORT void rvn_lapack_##p##ladiv(C* res, const C* x, const C* y) { *res = p##ladiv_(x, y); }         \
  RVN_CORE_EXPORT void rvn_lapack_##p##larnd(C* res, const rvn_int* idist, rvn_int* iseed) {                     \
    *res = p##larnd_(idist, iseed);                                                                              \
  }                                                                                                              \
  RVN_CORE_EXPORT void rvn_lapack_##p##latm2(C* res, const rvn_int* m, const rvn_int* n, const rvn_int* i,       \
                                             const rvn_int* j, const rvn_int* kl, const rvn_int* ku,             \
                                             const rvn_int* idist, rvn_int* iseed, const C* d,                   \
                                             const rvn_int* igrade, const C* dl, const C* dr,                    \
                                             const rvn_int* ipvtng, W* iwork, const R* sparse) {                 \
    *res = p##latm2_(m, n, i, j, kl, ku, idist, iseed, d, igrade, dl, dr, ipvtng, iwork, sparse);                \
  }                                                                                                              \
  RVN_CORE_EXPORT void rvn_lapack_##p##latm3(C* res, const rvn_int* m, const rvn_int* n, const rvn_int* i,       \
                                             const rvn_int* j, rvn_int* isub, rvn_int* jsub, const rvn_int* kl,  \
                                             const rvn_int* ku, const rvn_int* idist, rvn_int* iseed,            \
                                             const C* d, const rvn_int* igrade, const C* dl, const C* dr,        \
                                             const rvn_int* ipvtng, const rvn_int* iwork, const R* sparse) {     \
    *res = p##latm3_(m, n, i, j, isub, jsub, kl, ku, idist, iseed, d, igrade, dl, dr, ipvtng, iwork, sparse);    \
  }
RVN_COMPLEX_RESULTS(c, RVN_Complex8, float, rvn_int)
RVN_COMPLEX_RESULTS(z, RVN_Complex16, double, const rvn_int)
#undef RVN_COMPLEX_RESULTS
