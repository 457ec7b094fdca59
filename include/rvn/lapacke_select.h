/* The selection functions that the Schur-form drivers of the C LAPACK
   interface hand to the core: a real eigenvalue as the addresses of its
   real and imaginary parts, a complex one as the address of the value;
   the result is a logical. */
#ifndef RVN_LAPACKE_SELECT_H
#define RVN_LAPACKE_SELECT_H

#include "rvn_types.h"

typedef rvn_int (*RVN_LAPACK_S_SELECT2)(const float *, const float *);
typedef rvn_int (*RVN_LAPACK_D_SELECT2)(const double *, const double *);
typedef rvn_int (*RVN_LAPACK_C_SELECT1)(const RVN_Complex8 *);
typedef rvn_int (*RVN_LAPACK_Z_SELECT1)(const RVN_Complex16 *);

#endif
