// The pack and unpack functions, from their rows.

#include "rows.hpp"

#define RVN_VML_PACK(p, P, F, UF, lf, NAME) RVN_VML_PACK_FRAME(p, P, F, UF, lf, NAME)
#include "tables/pack.def"
#undef RVN_VML_PACK
