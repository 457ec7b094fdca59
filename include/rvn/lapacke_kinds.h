/* Precision sets and argument kinds of the C LAPACK interface tables.
   Plain C: the public header and the export list expand the same rows.

   RVN_LKP_<SET>(M, ...) expands M(p, ...) for each precision letter p of
   the set. RVN_LK_T(p, kind) is the C type of an argument of that kind in
   precision p:
     L   the matrix layout, int        C   an option letter, char
     I   an API integer                CE / WE  element array, read / written
     CR  real array, read             WR  real array, written
   The element type of p is RVN_LK_E_<p>, its real type RVN_LK_R_<p>. */
#ifndef RVN_LAPACKE_PRECISIONS_H
#define RVN_LAPACKE_PRECISIONS_H

#include "rvn/pp.h"
/* The types come from rvn_types.h, which the includer provides. */

#define RVN_LKP_SDCZ(M, ...) M(s, __VA_ARGS__) M(d, __VA_ARGS__) M(c, __VA_ARGS__) M(z, __VA_ARGS__)
#define RVN_LKP_SD(M, ...) M(s, __VA_ARGS__) M(d, __VA_ARGS__)
#define RVN_LKP_CZ(M, ...) M(c, __VA_ARGS__) M(z, __VA_ARGS__)
#define RVN_LKP_SDC(M, ...) M(s, __VA_ARGS__) M(d, __VA_ARGS__) M(c, __VA_ARGS__)

#define RVN_LK_E_s float
#define RVN_LK_E_d double
#define RVN_LK_E_c RVN_Complex8
#define RVN_LK_E_z RVN_Complex16
#define RVN_LK_R_s float
#define RVN_LK_R_d double
#define RVN_LK_R_c float
#define RVN_LK_R_z double

#define RVN_LK_T_L(p) int
#define RVN_LK_T_C(p) char
#define RVN_LK_T_I(p) rvn_int
#define RVN_LK_T_CE(p) const RVN_LK_E_##p *
#define RVN_LK_T_WE(p) RVN_LK_E_##p *
#define RVN_LK_T_CR(p) const RVN_LK_R_##p *
#define RVN_LK_T_WR(p) RVN_LK_R_##p *
#define RVN_LK_T(p, kind) RVN_LK_T_##kind(p)

/* Parameter and argument lists of a utility row. */
#define RVN_LK_PARAM_(p, kind, name) RVN_LK_T(p, kind) name
#define RVN_LK_PARAMS(p, ...) RVN_PP_FOR_EACH_C(RVN_LK_PARAM_, p, RVN_PP_COMMA, __VA_ARGS__)
#define RVN_LK_NAME_(kind, name) name
#define RVN_LK_NAMES(...) RVN_PP_FOR_EACH(RVN_LK_NAME_, RVN_PP_COMMA, __VA_ARGS__)

/* The exported name of a utility row in precision p. */
#define RVN_LK_UNAME(p, suffix) LAPACKE_##p##suffix

#endif
