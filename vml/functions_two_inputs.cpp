// The element-wise functions of two real or two complex vectors, from their
// rows.

#include "rows.hpp"

#define RVN_VML_2(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_2_FRAME(p, P, F, UF, lf, NAME, S, RULE)
#include "tables/two_inputs.def"
#undef RVN_VML_2
