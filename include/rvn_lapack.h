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

#include "rvn/kinds.h"
#include "rvn/names.h"

#ifdef __cplusplus
extern "C" {
#endif

/* table: begin */
#define RVN_LAPACK_H_DECL(SET, l, U, R, ...) \
  RVN_DECLARE_NAMES(SET, l, U, RVN_RESULT(R), (RVN_RESULT_PARAMS(R) RVN_PARAMS(__VA_ARGS__) RVN_LPARAMS(__VA_ARGS__)))
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_LAPACK_H_DECL(LAPACK, l, U, R, __VA_ARGS__)
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) RVN_LAPACK_H_DECL(LAPACK, l, U, R, __VA_ARGS__)
#define RVN_LAPACK_X(l, U, R, H, FMT, ...) RVN_LAPACK_H_DECL(LAPACK_X, l, U, R, __VA_ARGS__)
#define RVN_LAPACK_A32(l, ...) int32_t l##_4dfl(RVN_PARAMS(__VA_ARGS__));
#define RVN_LAPACK_PS(l, U, ...) RVN_DECLARE_NAMES(LAPACK, l, U, void, (RVN_PARAMS(__VA_ARGS__)))
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...) RVN_DECLARE_NAMES(LAPACK, l, U, void, (RVN_PARAMS(__VA_ARGS__)))
#include "lapack/lapack.def"
#undef RVN_LAPACK_H_DECL
/* table: end */

#ifdef __cplusplus
}
#endif
#endif
