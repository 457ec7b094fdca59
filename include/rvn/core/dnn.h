/* The core's neural-network entries rvn_dnn_<Name>_F32 and _F64,
   declared by the declarations the build writes from dnn/routines.rows. */
#ifndef RVN_CORE_DNN_H
#define RVN_CORE_DNN_H

#include <stddef.h>

#include "rvn/dnn_types.h"
#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif
#include "dnn/core_entries.h" /* written by the build from dnn/routines.rows */
#ifdef __cplusplus
}
#endif
#endif
