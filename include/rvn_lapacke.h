/* The C interface to LAPACK with 64-bit integers: the utilities (error
   printing, option comparison, version, the NaN-check switch, the NaN
   checks and layout conversions of every matrix kind) and, for each
   routine, the high-level LAPACKE_<p><routine> and the middle-level
   LAPACKE_<p><routine>_work. Layouts: 101 row-major, 102 column-major. */
#ifndef RVN_LAPACKE_H
#define RVN_LAPACKE_H

#include "rvn_types.h"
#include "rvn/kinds.h"
#include "rvn/lapacke_kinds.h"

#define LAPACK_ROW_MAJOR 101
#define LAPACK_COL_MAJOR 102

#ifdef __cplusplus
extern "C" {
#endif

void LAPACKE_xerbla(const char *name, rvn_int info);
rvn_int LAPACKE_lsame(char ca, char cb);
void LAPACKE_ilaver(rvn_int *vers_major, rvn_int *vers_minor, rvn_int *vers_patch);
void LAPACKE_set_nancheck(int flag);
int LAPACKE_get_nancheck(void);

#include "lapacke/declarations.h" /* written by the build from lapacke/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
