/* The LAPACK auxiliaries the library exports under their plain names:
   the option-letter comparison lsame, the timers second (single
   precision) and dsecnd (double), in their lower-case, upper-case and
   trailing-underscore names, and the top of the replaceable error-report
   chain, xerbla. Programs often define names like these themselves, so
   they are declared here alone: include this header to call them. (A
   program that defines xerbla, xerbla_, XERBLA_ or XERBLA receives the
   error reports that enter the chain above it; rvn_service.h tells how.) */
#ifndef RVN_LAPACK_AUX_H
#define RVN_LAPACK_AUX_H

#include <stdint.h>
#include "rvn_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#include "service/aux_declarations.h" /* written by the build from service/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
