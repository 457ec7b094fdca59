/* BLAS, Fortran convention, 64-bit integers: every argument by address.
   Each routine is declared under each of its names: ddot, ddot_, DDOT and
   rvn_blas__ddot (the direct dispatchers without the last).
   Option letters take no hidden length from C callers. Complex dot
   products return their value through the first argument. */
#ifndef RVN_BLAS_H
#define RVN_BLAS_H

#include "rvn_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#include "blas/declarations.h" /* written by the build from blas/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
