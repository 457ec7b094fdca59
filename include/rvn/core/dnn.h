/* The core's neural-network entries rvn_dnn_<Name>_F32 and _F64,
   declared from the table the build writes from dnn/routines.rows. */
#ifndef RVN_CORE_DNN_H
#define RVN_CORE_DNN_H

#include <stddef.h>

#include "rvn/dnn_types.h"
#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif
#define RVN_DNN_REAL float
#define RVN_DNN(N, R, ...) RVN_RESULT(R) rvn_dnn_##N##_F32(RVN_PARAMS(__VA_ARGS__));
#include "dnn/dnn.def"
#undef RVN_DNN_REAL
#define RVN_DNN_REAL double
#define RVN_DNN(N, R, ...) RVN_RESULT(R) rvn_dnn_##N##_F64(RVN_PARAMS(__VA_ARGS__));
#include "dnn/dnn.def"
#undef RVN_DNN_REAL
#ifdef __cplusplus
}
#endif
#endif
