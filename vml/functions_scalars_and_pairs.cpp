// Power with a scalar exponent, simultaneous sine and cosine, the integer
// and fraction split and the linear fraction, from their rows.

#include "rows.hpp"

#define RVN_VML_POWX(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_POWX_FRAME(p, P, F, UF, lf, NAME, S, RULE)
#define RVN_VML_1_2(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_1_2_FRAME(p, P, F, UF, lf, NAME, S, RULE)
#define RVN_VML_LINFRAC(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_LINFRAC_FRAME(p, P, F, UF, lf, NAME, S, RULE)
#include "tables/scalars_and_pairs.def"
#undef RVN_VML_POWX
#undef RVN_VML_1_2
#undef RVN_VML_LINFRAC
