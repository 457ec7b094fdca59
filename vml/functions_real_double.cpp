// The double-precision real one-argument vector functions, from their rows.

#include "rows.hpp"

#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_1_FRAME(p, P, F, UF, lf, NAME, S, RULE)
#include "tables/real_double.def"
#undef RVN_VML_1
