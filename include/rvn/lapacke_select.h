/* Selection functions that C callers hand to the generalized Schur
   drivers: the core calls them with the addresses of one generalized
   eigenvalue (alphar, alphai and beta of the real routines, alpha and
   beta of the complex ones) and reads a nonzero result as selected. */
#ifndef RVN_LAPACKE_SELECT_H
#define RVN_LAPACKE_SELECT_H

#include "rvn_types.h"

typedef rvn_int (*LAPACK_S_SELECT3)(const float *, const float *, const float *);
typedef rvn_int (*LAPACK_D_SELECT3)(const double *, const double *, const double *);
typedef rvn_int (*LAPACK_C_SELECT2)(const RVN_Complex8 *, const RVN_Complex8 *);
typedef rvn_int (*LAPACK_Z_SELECT2)(const RVN_Complex16 *, const RVN_Complex16 *);

#endif
