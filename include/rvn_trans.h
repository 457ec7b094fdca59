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

#include "rvn/names.h"
#include "rvn/trans_kinds.h"

#ifdef __cplusplus
extern "C" {
#endif

/* table: begin */
#define RVN_TRANS_DECL_C_(name, args) void name(RVN_TRK_CPARAMS args);
#define RVN_TRANS_DECL_F_(name, args) void name(RVN_TRK_FPARAMS args RVN_TRK_HPARAMS args);
#define RVN_TRANS(p, P, op, OP, ...)                                              \
  RVN_NAMES_TRANS_C(RVN_TRANS_DECL_C_, (__VA_ARGS__), p, P, op, OP)              \
  RVN_NAMES_TRANS_F(RVN_TRANS_DECL_F_, (__VA_ARGS__), p, P, op, OP)
#include "transpose/transpose.def"
#undef RVN_TRANS
#undef RVN_TRANS_DECL_C_
#undef RVN_TRANS_DECL_F_
/* table: end */

#ifdef __cplusplus
}
#endif
#endif
