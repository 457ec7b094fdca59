/* Vector mathematics: element-wise functions of vectors, and the service
   entries for the VML mode, the VML error status and the error callback.

   Each function F of precision p comes under six names:
     v<p><F>(n, a, y)             C convention, count by value
     vm<p><F>(n, a, y, mode)      the same with a VML mode in force for this
                                  call only (its low 32 bits are used)
     V<P><F>_(&n, a, y), v<p><f>_(&n, a, y)
     VM<P><F>_(&n, a, y, &mode), vm<p><f>_(&n, a, y, &mode)
                                  Fortran convention: the count (64-bit) and
                                  the mode (32-bit) by address
   A negative count is reported to xerbla as argument 1 and a null array as
   argument 2 or 3, under the name v<p><F>, and sets the VML error status;
   a count of 0 returns at once. The mode values and the statuses that the
   kernels set belong to the kernel library. */
#ifndef RVN_VML_H
#define RVN_VML_H

#include <stdint.h>
#include "rvn_types.h"
#include "rvn/vml_shapes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* VML error statuses set by the interface itself. */
#define RVN_VML_STATUS_OK 0
#define RVN_VML_STATUS_BADSIZE (-1)  /* negative count */
#define RVN_VML_STATUS_BADMEM (-2)   /* null array */
#define RVN_VML_STATUS_NOKERNEL (-3) /* the kernel library lacks the function; nothing was computed */

/* The error callback kept by the kernel library. */
typedef int (*rvn_vml_error_callback)(void *context);

#define RVN_VML_SR_int32_t int32_t
#define RVN_VML_SR_CB rvn_vml_error_callback
#define RVN_VML_SC_NONE void
#define RVN_VML_SC_I32 int64_t value
#define RVN_VML_SC_CB rvn_vml_error_callback callback
#define RVN_VML_SF_NONE void
#define RVN_VML_SF_I32 const int32_t *value
#define RVN_VML_SF_CB rvn_vml_error_callback callback
#define RVN_VML_SERV(c, U, l, ENTRY, R, A)     \
  RVN_VML_SR_##R c(RVN_VML_SC_##A);            \
  RVN_VML_SR_##R U(RVN_VML_SF_##A);            \
  RVN_VML_SR_##R l(RVN_VML_SF_##A);
#include "rvn/vml_service.def"
#undef RVN_VML_SERV

#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE)                                                  \
  void v##p##F(rvn_int n, const RVN_VML_IN_##S *a, RVN_VML_OUT_##S *y);                            \
  void vm##p##F(rvn_int n, const RVN_VML_IN_##S *a, RVN_VML_OUT_##S *y, int64_t mode);             \
  void V##P##UF##_(const rvn_int *n, const RVN_VML_IN_##S *a, RVN_VML_OUT_##S *y);                 \
  void VM##P##UF##_(const rvn_int *n, const RVN_VML_IN_##S *a, RVN_VML_OUT_##S *y, const int32_t *mode); \
  void v##p##lf##_(const rvn_int *n, const RVN_VML_IN_##S *a, RVN_VML_OUT_##S *y);                 \
  void vm##p##lf##_(const rvn_int *n, const RVN_VML_IN_##S *a, RVN_VML_OUT_##S *y, const int32_t *mode);
#include "rvn/vml.def"
#include "rvn/vml2.def"
#undef RVN_VML_1
#include "rvn/vml2_api.h"

#ifdef __cplusplus
}
#endif
#endif
