/* Sparse BLAS with 64-bit integers.

   Classic routines (Fortran convention, every argument by address): each
   is exported as rvn_<routine>, RVN_<ROUTINE> and rvn_<routine>_, and its
   argument checker as rvn_spblas_errchk_rvn_<routine> (0: accepted, 1:
   refused and reported through xerbla with the 1-based position). Option
   letters and the matrix descriptor take no hidden length from C callers.
   The matrix descriptor is a character array: kind (G, T, S, H, D, A),
   triangle (L, U), diagonal (N, U); one-based index arrays except in the
   rvn_cspblas_* routines, which count from 0.

   Inspector-executor entries: rvn_sparse_<op> takes its values by value;
   RVN_SPARSE_<OP> takes every parameter by address. Both return a status.
   Matrices are created from arrays the caller keeps alive and unchanged
   while the handle is in use, and released with rvn_sparse_destroy. */
#ifndef RVN_SPBLAS_H
#define RVN_SPBLAS_H

#include "rvn/kinds.h"
#include "rvn/sparse_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#include "sparse/declarations.h" /* written by the build from sparse/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
