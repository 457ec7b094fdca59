/* The C interface of the BLAS under its usual header name, with 64-bit
   integers: every count, dimension, leading dimension, increment and index
   is a CBLAS_INT (64 bits), cblas_i?amax and cblas_i?amin return a
   CBLAS_INDEX (64 bits), and the options are the usual enumerations
   (CblasRowMajor 101, CblasColMajor 102, CblasNoTrans 111, CblasTrans 112,
   CblasConjTrans 113, CblasUpper 121, CblasLower 122, CblasNonUnit 131,
   CblasUnit 132, CblasLeft 141, CblasRight 142). The declarations are
   those of rvn_cblas.h. */
#ifndef CBLAS_H
#define CBLAS_H

#include "rvn_cblas.h"

#ifndef CBLAS_INT
#define CBLAS_INT rvn_int
#endif
#ifndef CBLAS_INDEX
#define CBLAS_INDEX rvn_int
#endif

#endif
