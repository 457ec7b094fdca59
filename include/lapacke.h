/* The C interface to LAPACK under its usual header name, with 64-bit
   integers: lapack_int and lapack_logical are 64 bits wide, the layouts are
   LAPACK_ROW_MAJOR (101) and LAPACK_COL_MAJOR (102), and the declarations
   are those of rvn_lapacke.h.

   Complex elements: a program may define lapack_complex_float and
   lapack_complex_double before inclusion (any type laid out as real part,
   then imaginary part, such as std::complex<double> in C++). Otherwise
   they are float _Complex and double _Complex in C, and the library's
   records RVN_Complex8 and RVN_Complex16 (rvn_types.h) in C++. */
#ifndef LAPACKE_H
#define LAPACKE_H

#include <stdint.h>

#ifndef lapack_int
#define lapack_int int64_t
#endif
#ifndef lapack_logical
#define lapack_logical lapack_int
#endif

#ifdef __cplusplus
/* C++: the library's complex records unless the program chose a type. */
#include "rvn_types.h"
#else
#ifndef lapack_complex_float
#define lapack_complex_float float _Complex
#endif
#ifndef lapack_complex_double
#define lapack_complex_double double _Complex
#endif
#endif
/* The declarations below, and those of the headers included after this
   one, take the chosen complex types. */
#ifdef lapack_complex_float
#undef RVN_Complex8
#define RVN_Complex8 lapack_complex_float
#else
#define lapack_complex_float RVN_Complex8
#endif
#ifdef lapack_complex_double
#undef RVN_Complex16
#define RVN_Complex16 lapack_complex_double
#else
#define lapack_complex_double RVN_Complex16
#endif

#include "rvn_lapacke.h"

/* The selection functions of the Schur routines. */
typedef rvn_sselect2 LAPACK_S_SELECT2;
typedef rvn_sselect3 LAPACK_S_SELECT3;
typedef rvn_dselect2 LAPACK_D_SELECT2;
typedef rvn_dselect3 LAPACK_D_SELECT3;
typedef rvn_cselect1 LAPACK_C_SELECT1;
typedef rvn_cselect2 LAPACK_C_SELECT2;
typedef rvn_zselect1 LAPACK_Z_SELECT1;
typedef rvn_zselect2 LAPACK_Z_SELECT2;

/* C programs get the complex arithmetic of their default types. */
#if !defined(__cplusplus)
#include <complex.h>
#endif

#endif
