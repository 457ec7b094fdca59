/* Matrix transposition and copy with 64-bit integers.

     ?imatcopy   AB := alpha op(AB) in place; lda before, ldb after
     ?omatcopy   B := alpha op(A)
     ?omatcopy2  B := alpha op(A), with distances stridea and strideb
                 between neighbouring elements of a column (ordering 'C')
                 or a row (ordering 'R')
     ?omatadd    C := alpha op(A) + beta op(B)

   ordering is 'C' (column-major) or 'R' (row-major); trans, transa and
   transb are 'N' (op(X) = X), 'T' (transpose), 'C' (conjugate transpose)
   or 'R' (conjugate, no transpose). rows and cols are the sizes of A for
   ?imatcopy, ?omatcopy and ?omatcopy2, and of C for ?omatadd.

   RVN_<P><op> (RVN_Domatcopy) take values. rvn_<p><op>, rvn_<p><op>_ and
   RVN_<P><OP> (rvn_domatcopy) take every argument by address, followed by
   the length of each letter argument. */
#ifndef RVN_TRANS_H
#define RVN_TRANS_H

#include "rvn_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#include "transpose/declarations.h" /* written by the build from transpose/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
