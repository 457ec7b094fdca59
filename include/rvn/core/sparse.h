/* The core's classic sparse BLAS entries, declared by the declarations
   the build generates from sparse/routines.rows: each takes the wrapper's
   arguments, every one an address, then one 32-bit hidden length per
   option letter and matrix descriptor. The layer and the core's stand-in
   both include this header. */
#ifndef RVN_CORE_SPARSE_H
#define RVN_CORE_SPARSE_H

#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif
#include "sparse/core_classic.h" /* written by the build from sparse/routines.rows */
#ifdef __cplusplus
}
#endif
#endif
