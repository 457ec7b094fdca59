// The core's matrix transposition entries rvn_trans_rvn_<p><op>, declared
// from the table with their C-convention arguments.
#pragma once

#include "rvn/trans_kinds.h"

extern "C" {
#define RVN_TRANS(p, P, op, OP, ...) void rvn_trans_rvn_##p##op(RVN_TRK_CPARAMS(__VA_ARGS__));
#include "transpose/transpose.def"
#undef RVN_TRANS
}
