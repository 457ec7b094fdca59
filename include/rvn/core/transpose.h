// The core's matrix transposition entries rvn_trans_rvn_<p><op>, with their
// C-convention arguments, as the build writes them from the records.
#pragma once

#include "transpose/core.h"
