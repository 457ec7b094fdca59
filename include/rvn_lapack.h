/* LAPACK, Fortran convention, 64-bit integers: every argument by address
   but for the compact-layout extensions, which take their integers by
   value. Each routine is also exported with a trailing underscore, in upper
   case and as rvn_lapack__<routine>_; the library's extensions as
   rvn_<routine>, rvn_<routine>_, RVN_<ROUTINE> and
   rvn_lapack__rvn_<routine>_. The first names are declared here. Option
   letters take no hidden length from C callers. */
#ifndef RVN_LAPACK_H
#define RVN_LAPACK_H

#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif

#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_RESULT(R) l(RVN_PARAMS(__VA_ARGS__));
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) RVN_RESULT(R) l(RVN_PARAMS(__VA_ARGS__));
#define RVN_LAPACK_X(l, U, R, H, FMT, ...) RVN_RESULT(R) rvn_##l(RVN_PARAMS(__VA_ARGS__));
#define RVN_LAPACK_PS(l, U, ...) void l(RVN_PARAMS(__VA_ARGS__));
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...) void l(RVN_PARAMS(__VA_ARGS__));
#include "rvn/lapack.def"
#undef RVN_LAPACK
#undef RVN_LAPACK_CK
#undef RVN_LAPACK_X
#undef RVN_LAPACK_PS
#undef RVN_LAPACK_PSCK

#ifdef __cplusplus
}
#endif
#endif
