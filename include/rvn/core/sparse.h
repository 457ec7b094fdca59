/* The core's classic sparse BLAS entries, declared from the table the
   build generates from sparse/routines.rows: each takes the wrapper's
   arguments, every one an address, then one 32-bit hidden length per
   option letter and matrix descriptor. The layer and the core's stand-in
   both include this header. */
#ifndef RVN_CORE_SPARSE_H
#define RVN_CORE_SPARSE_H

#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif
#define RVN_SPB(l, U, REP, XN, TESTS, ...) void rvn_spblas_rvn_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#include "sparse/classic.def"
#ifdef __cplusplus
}
#endif
#endif
