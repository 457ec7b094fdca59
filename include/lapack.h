/* The Fortran-convention LAPACK routines under their usual header name,
   with 64-bit integers: lapack_int and lapack_logical are 64 bits wide
   (as in lapacke.h), and the declarations are those of rvn_lapack.h,
   every argument by address. The auxiliaries lsame, second and dsecnd and
   the error handler xerbla are declared in rvn_lapack_aux.h. */
#ifndef LAPACK_H
#define LAPACK_H

#include <stdint.h>

#ifndef lapack_int
#define lapack_int int64_t
#endif
#ifndef lapack_logical
#define lapack_logical lapack_int
#endif

#include "rvn_lapack.h"

#endif
