/* BLAS, Fortran convention, 64-bit integers: every argument by address.
   Each routine is declared under each of its names: ddot, ddot_, DDOT and
   rvn_blas__ddot (the direct dispatchers without the last).
   Option letters take no hidden length from C callers. Complex dot
   products return their value through the first argument. */
#ifndef RVN_BLAS_H
#define RVN_BLAS_H

#include "rvn/kinds.h"
#include "rvn/names.h"

#ifdef __cplusplus
extern "C" {
#endif

/* table: begin */
#define RVN_BLAS_NC(l, U, R, TM, FMT, ...) RVN_DECLARE_NAMES(BLAS, l, U, RVN_RESULT(R), (RVN_PARAMS(__VA_ARGS__)))
#define RVN_BLAS_CK(l, U, R, TM, FMT, XN, TESTS, ...) RVN_DECLARE_NAMES(BLAS, l, U, RVN_RESULT(R), (RVN_PARAMS(__VA_ARGS__)))
#define RVN_BLAS_DIRECT(l, U, R, REG, XK, WHEN, ...) \
  RVN_DECLARE_NAMES(BLAS_DIRECT, l, U, RVN_RESULT(R), (RVN_PARAMS(__VA_ARGS__)))
#define RVN_BLAS_BATCH(l, U, R, TM, FMT, XN, COUNT, TESTS, ...) \
  RVN_DECLARE_NAMES(BLAS, l, U, RVN_RESULT(R), (RVN_PARAMS(__VA_ARGS__)))
#define RVN_BLAS_DIRECT3(l, U, R, REG, XK, WHEN, ...) \
  RVN_DECLARE_NAMES(BLAS_DIRECT, l, U, RVN_RESULT(R), (RVN_PARAMS(__VA_ARGS__), const void *flag))
#include "blas/blas.def"
/* table: end */

#ifdef __cplusplus
}
#endif
#endif
