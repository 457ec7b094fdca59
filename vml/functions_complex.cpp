// The complex one-argument vector functions of both precisions, and those
// with a real input or a real output, from their rows.

#include "rows.hpp"

#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_1_FRAME(p, P, F, UF, lf, NAME, S, RULE)
#include "tables/complex.def"
#undef RVN_VML_1
