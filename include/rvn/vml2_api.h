/* Declarations of the vector functions of the rows in rvn/vml2.def that
   are not one input, one output (those come with rvn_vml.h's own), in
   their six name variants; see rvn/vml2_shapes.h for the argument lists.
   Included by rvn_vml.h.

   A negative count is reported to xerbla as argument 1, and the first null
   array by its place in the C-convention list (a, b, y: 2, 3, 4; a, y1,
   y2: 2, 3, 4; Powx a, y: 2, 4; LinearFrac a, b, y: 2, 3, 8), under the
   name v<p><F> in all six variants; the scalars are never tested. Pack and
   unpack test only the count. A count of 0 returns at once. */
#ifndef RVN_VML2_API_H
#define RVN_VML2_API_H

#include "rvn/vml2_shapes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Set by vzPow, vzPowx, vsLinearFrac and vdLinearFrac, which still compute
   every element, when a call runs under a table index other than 2 (with
   the stand-in kernel library: any mode but the high-accuracy one). */
#define RVN_VML_STATUS_INDEX_NOTICE 1000

#define RVN_VML2_DECL(p, P, F, UF, lf, FORM)                                               \
  void v##p##F(rvn_int n, RVN_VML_CARGS_##FORM(RVN_VML_ELEM_##p));                       \
  void vm##p##F(rvn_int n, RVN_VML_CARGS_##FORM(RVN_VML_ELEM_##p), int64_t mode);        \
  void V##P##UF##_(const rvn_int *n, RVN_VML_FARGS_##FORM(RVN_VML_ELEM_##p));            \
  void VM##P##UF##_(const rvn_int *n, RVN_VML_FARGS_##FORM(RVN_VML_ELEM_##p), const int32_t *mode); \
  void v##p##lf##_(const rvn_int *n, RVN_VML_FARGS_##FORM(RVN_VML_ELEM_##p));            \
  void vm##p##lf##_(const rvn_int *n, RVN_VML_FARGS_##FORM(RVN_VML_ELEM_##p), const int32_t *mode);

#define RVN_VML_2(p, P, F, UF, lf, NAME, S, RULE) RVN_VML2_DECL(p, P, F, UF, lf, 2)
#define RVN_VML_POWX(p, P, F, UF, lf, NAME, S, RULE) RVN_VML2_DECL(p, P, F, UF, lf, POWX)
#define RVN_VML_1_2(p, P, F, UF, lf, NAME, S, RULE) RVN_VML2_DECL(p, P, F, UF, lf, 1_2)
#define RVN_VML_LINFRAC(p, P, F, UF, lf, NAME, S, RULE) RVN_VML2_DECL(p, P, F, UF, lf, LINFRAC)
#define RVN_VML_PACK(p, P, F, UF, lf, NAME) RVN_VML2_DECL(p, P, F, UF, lf, F)
#include "rvn/vml2.def"
#undef RVN_VML_2
#undef RVN_VML_POWX
#undef RVN_VML_1_2
#undef RVN_VML_LINFRAC
#undef RVN_VML_PACK
#undef RVN_VML2_DECL

#ifdef __cplusplus
}
#endif
#endif
