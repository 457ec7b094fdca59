/* The core's inspector-executor entries rvn_sparse_<op>_i8, declared from
   the table the build generates from sparse/routines.rows: the
   C-convention parameter list of each operation. The layer and the core's
   stand-in both include this header. */
#ifndef RVN_CORE_SPARSE_IE_H
#define RVN_CORE_SPARSE_IE_H

#include "rvn/kinds.h"
#include "rvn/sparse_types.h"

#ifdef __cplusplus
extern "C" {
#endif
#include "sparse/core_ie.h" /* written by the build from sparse/routines.rows */
#ifdef __cplusplus
}
#endif
#endif
