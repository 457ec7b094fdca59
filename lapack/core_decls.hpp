// Declarations of the core's LAPACK entries, generated from the tables:
// each takes the wrapper's arguments and one hidden length per option
// letter; an extension's entry drops the extension's own prefix, and an
// untraced row's entry is rvn_lapack_ps_<name>.
#pragma once

#include "rvn/kinds.h"

extern "C" {
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) \
  RVN_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_LAPACK_X(l, U, R, H, FMT, ...) RVN_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_LAPACK_PS(l, U, ...) void rvn_lapack_ps_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...) \
  void rvn_lapack_ps_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#include "rvn/lapack.def"
#undef RVN_LAPACK
#undef RVN_LAPACK_CK
#undef RVN_LAPACK_X
#undef RVN_LAPACK_PS
#undef RVN_LAPACK_PSCK
}
