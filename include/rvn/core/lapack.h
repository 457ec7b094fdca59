/* The core's LAPACK entries, declared from the tables: each takes the
   wrapper's arguments and one hidden length per option letter; an
   extension's entry drops the extension's own prefix. The layer and the
   core's stand-in both include this header. */
#ifndef RVN_CORE_LAPACK_H
#define RVN_CORE_LAPACK_H

#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_CORE_RESULT(R) rvn_lapack_##l(RVN_RESULT_PARAMS(R) RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) \
  RVN_CORE_RESULT(R) rvn_lapack_##l(RVN_RESULT_PARAMS(R) RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_LAPACK_X(l, U, R, H, FMT, ...) RVN_CORE_RESULT(R) rvn_lapack_##l(RVN_RESULT_PARAMS(R) RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_LAPACK_PS(l, U, ...) void rvn_lapack_ps_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...) void rvn_lapack_ps_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#include "lapack/lapack.def"
#ifdef __cplusplus
}
#endif
#endif
