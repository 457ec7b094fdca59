/* Vector mathematics: element-wise functions of vectors, and the service
   entries for the VML mode, the VML error status and the error callback.

   Each function F of precision p comes under six names (rvn/vml_variants.h):
     v<p><F>(n, a, y)             C convention, count by value
     vm<p><F>(n, a, y, mode)      the same with a VML mode in force for this
                                  call only (its low 32 bits are used)
     V<P><F>_(&n, a, y), v<p><f>_(&n, a, y)
     VM<P><F>_(&n, a, y, &mode), vm<p><f>_(&n, a, y, &mode)
                                  Fortran convention: the count (64-bit),
                                  the scalars and the mode (32-bit) by
                                  address
   A negative count is reported to xerbla as argument 1, and the first null
   array by its place in the C-convention list (a, y: 2, 3; a, b, y: 2, 3,
   4; a, y1, y2: 2, 3, 4; Powx a, y: 2, 4; LinearFrac a, b, y: 2, 3, 8),
   under the name v<p><F> in all six variants, and sets the VML error
   status; the scalars are never tested. Pack and unpack test only the
   count. A count of 0 returns at once. The mode values and the statuses
   that the kernels set belong to the kernel library; those of the kernel
   libraries installed with this one are below.

   The function rows come from the layer's records of the vector
   functions, vml/routines.rows. */
#ifndef RVN_VML_H
#define RVN_VML_H

#include <stdint.h>
#include "rvn_types.h"
#include "rvn/kinds.h"
#include "rvn/vml_variants.h"

#ifdef __cplusplus
extern "C" {
#endif

/* VML error statuses set by the interface itself. */
#define RVN_VML_STATUS_OK 0
#define RVN_VML_STATUS_BADSIZE (-1)  /* negative count */
#define RVN_VML_STATUS_BADMEM (-2)   /* null array */
#define RVN_VML_STATUS_NOKERNEL (-3) /* the kernel library lacks the function; nothing was computed */
/* Set by vzPow, vzPowx, vsLinearFrac and vdLinearFrac, which still compute
   every element, when a call runs under a table index other than 2 (with
   the stand-in kernel library: any mode but the high-accuracy one). */
#define RVN_VML_STATUS_INDEX_NOTICE 1000

/* Accuracy modes of the installed kernel libraries: the low two bits of a
   VML mode (vmlSetMode, the vm<p><F> variants) choose the kernels; the
   other bits are kept and returned but choose nothing. An accuracy field
   of 0 also means high accuracy, the default. */
#define RVN_VML_LA 0x1 /* low accuracy */
#define RVN_VML_HA 0x2 /* high accuracy */
#define RVN_VML_EP 0x3 /* enhanced performance */
#define RVN_VML_ACCURACY_MASK 0x3
/* Statuses the installed kernels set when an element meets a domain or
   range error (the most severe of a call wins: domain, singularity,
   overflow, underflow). A call without such an element leaves the status
   as it was. */
#define RVN_VML_STATUS_DOMAIN 1
#define RVN_VML_STATUS_SING 2
#define RVN_VML_STATUS_OVERFLOW 3
#define RVN_VML_STATUS_UNDERFLOW 4

/* The error callback kept by the kernel library (vmlSetErrorCallBack,
   vmlGetErrorCallBack, vmlClearErrorCallBack). No vector function calls it:
   a call's errors are told by the error status alone. */
typedef int (*rvn_vml_error_callback)(void *context);

#include "vml/declarations.h" /* written by the build from vml/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
