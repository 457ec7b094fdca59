/* LAPACK, Fortran convention, 64-bit integers: every argument by address
   but for the compact-layout extensions, which take their integers by
   value. Each routine is also exported with a trailing underscore, in upper
   case and as rvn_lapack__<routine>_; the library's extensions as
   rvn_<routine>, rvn_<routine>_, RVN_<ROUTINE> and
   rvn_lapack__rvn_<routine>_. Every name is declared here, and the
   32-bit integer adapters <routine>_4dfl. Option letters take no hidden
   length from C callers; the strings of ilaenv,
   iparmq and lsamen do (their lengths as 32-bit integers after the last
   argument), and chla_transtype takes its result buffer and the buffer's
   length first. */
#ifndef RVN_LAPACK_H
#define RVN_LAPACK_H

#include "rvn_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#include "lapack/declarations.h" /* written by the build from lapack/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
