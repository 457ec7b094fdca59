/* Neural-network primitive entries, in two precisions: dnn<Name>_F32 and
   dnn<Name>_F64. Layouts, primitives and attribute sets are opaque objects
   of the core, passed as addresses. Every entry returns the core's status
   (or, for the layout size queries, a byte count). */
#ifndef RVN_DNN_H
#define RVN_DNN_H

#include <stddef.h>
#include <stdint.h>

#include "rvn/dnn_types.h"
#include "rvn_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#include "dnn/declarations.h" /* written by the build from dnn/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
