/* The core's BLAS entries, declared by the generator
   (tools/rowgen/rowgen.py, one plain declaration each): each regular entry
   takes the wrapper's arguments and one hidden length per option letter;
   each x-kernel takes its dispatcher's whole argument list. The layer and
   the core's stand-in both include this header. */
#ifndef RVN_CORE_BLAS_H
#define RVN_CORE_BLAS_H

#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif
#include "blas/core_entries.h" /* written by the build from blas/routines.rows */
#ifdef __cplusplus
}
#endif
#endif
