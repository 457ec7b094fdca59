/* The core's BLAS entries, declared from the tables: each regular entry
   takes the wrapper's arguments and one hidden length per option letter;
   each x-kernel takes its dispatcher's whole argument list. The layer and
   the core's stand-in both include this header. */
#ifndef RVN_CORE_BLAS_H
#define RVN_CORE_BLAS_H

#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif
#define RVN_BLAS_NC(l, U, R, TM, FMT, ...) RVN_CORE_RESULT(R) rvn_blas_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_BLAS_CK(l, U, R, TM, FMT, XN, TESTS, ...) \
  RVN_CORE_RESULT(R) rvn_blas_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_BLAS_DIRECT(l, U, R, REG, XK, WHEN, ...) RVN_RESULT(R) XK(RVN_PARAMS(__VA_ARGS__));
/* Batched entries take a 64-bit 0 between the arguments and the lengths. */
#define RVN_BLAS_BATCH(l, U, R, TM, FMT, XN, COUNT, TESTS, ...) \
  RVN_CORE_RESULT(R) rvn_blas_##l(RVN_PARAMS(__VA_ARGS__), int64_t RVN_HPARAMS(__VA_ARGS__));
/* Level 3 x-kernels take the regular entry's arguments and lengths. */
#define RVN_BLAS_DIRECT3(l, U, R, REG, XK, WHEN, ...) \
  RVN_RESULT(R) XK(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#include "blas/blas.def"
#ifdef __cplusplus
}
#endif
#endif
