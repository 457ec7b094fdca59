/* The core's LAPACK entries, declared by the generator
   (tools/rowgen/rowgen.py, one plain declaration each): each takes the
   wrapper's arguments and one hidden length per option letter; an
   extension's entry drops the extension's own prefix. The layer and the
   core's stand-in both include this header. */
#ifndef RVN_CORE_LAPACK_H
#define RVN_CORE_LAPACK_H

#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif
#include "lapack/core_entries.h" /* written by the build from lapack/routines.rows */
#ifdef __cplusplus
}
#endif
#endif
