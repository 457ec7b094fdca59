/* Argument kinds of the C-convention BLAS tables (include/rvn/cblas*.def).

   A CBLAS row lists its C arguments as (KIND, name) pairs; the kind fixes
   the C type of the argument. Besides the kinds of rvn/kinds.h (pointers to
   typed data, IV for an API integer by value):

     CBLAYOUT CBTRANS CBUPLO CBDIAG CBSIDE    32-bit enumeration values
     CBIDENT CBOFFSET CBFORMAT                32-bit enumeration values
     CBTRANS64   transpose or packed-operand value held in an API integer
     CBFV CBDV   float, double by value
     CBS8V CBS16V   8-bit, 16-bit signed integer by value
     CXV CXVW ZV ZVW   single and double complex data through untyped
                       addresses (read / written)
     CBTRANSA CBUPLOA CBDIAGA CBSIDEA   arrays of enumeration values
     PFA PDA PVA        arrays of matrix addresses, matrices read
     PFAW PDAW PVAW     arrays of matrix addresses, matrices written
     PFC PDC PVC        arrays of addresses of read matrices, array constant
     PFCW PDCW PVCW     arrays of addresses of written matrices, array constant

   The including file has the enumeration types declared (rvn_cblas.h). */
#ifndef RVN_CBLAS_KINDS_H
#define RVN_CBLAS_KINDS_H

#include "rvn/kinds.h"

#define RVN_KT_CBLAYOUT CBLAS_LAYOUT
#define RVN_KT_CBTRANS CBLAS_TRANSPOSE
#define RVN_KT_CBUPLO CBLAS_UPLO
#define RVN_KT_CBDIAG CBLAS_DIAG
#define RVN_KT_CBSIDE CBLAS_SIDE
#define RVN_KT_CBIDENT RVN_CBLAS_IDENTIFIER
#define RVN_KT_CBOFFSET RVN_CBLAS_OFFSET
#define RVN_KT_CBFORMAT RVN_COMPACT_FORMAT
#define RVN_KT_CBTRANS64 rvn_int
#define RVN_KT_CBFV float
#define RVN_KT_CBDV double
#define RVN_KT_CBS8V int8_t
#define RVN_KT_CBS16V int16_t
#define RVN_KT_CXV const void *
#define RVN_KT_CXVW void *
#define RVN_KT_ZV const void *
#define RVN_KT_ZVW void *
#define RVN_KT_CBTRANSA const CBLAS_TRANSPOSE *
#define RVN_KT_CBUPLOA const CBLAS_UPLO *
#define RVN_KT_CBDIAGA const CBLAS_DIAG *
#define RVN_KT_CBSIDEA const CBLAS_SIDE *
#define RVN_KT_PFA const float **
#define RVN_KT_PDA const double **
#define RVN_KT_PVA const void **
#define RVN_KT_PFAW float **
#define RVN_KT_PDAW double **
#define RVN_KT_PVAW void **
#define RVN_KT_PFC const float *const *
#define RVN_KT_PDC const double *const *
#define RVN_KT_PVC const void *const *
#define RVN_KT_PFCW float *const *
#define RVN_KT_PDCW double *const *
#define RVN_KT_PVCW void *const *

/* Result kind of the compact format query. */
#define RVN_RT_CBFORMAT RVN_COMPACT_FORMAT

#endif
