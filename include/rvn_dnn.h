/* Neural-network primitive entries, in two precisions: dnn<Name>_F32 and
   dnn<Name>_F64. Layouts, primitives and attribute sets are opaque objects
   of the core, passed as addresses. Every entry returns the core's status
   (or, for the layout size queries, a byte count). */
#ifndef RVN_DNN_H
#define RVN_DNN_H

#include <stddef.h>
#include <stdint.h>

#include "rvn/dnn_types.h"
#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif

/* table: begin */
#define RVN_DNN_REAL float
#define RVN_DNN(N, R, ...) RVN_RESULT(R) dnn##N##_F32(RVN_PARAMS(__VA_ARGS__));
#include "dnn/dnn.def"
#undef RVN_DNN_REAL
#define RVN_DNN_REAL double
#define RVN_DNN(N, R, ...) RVN_RESULT(R) dnn##N##_F64(RVN_PARAMS(__VA_ARGS__));
#include "dnn/dnn.def"
#undef RVN_DNN_REAL
/* table: end */

#ifdef __cplusplus
}
#endif
#endif
