// The element-wise functions of two real or two complex vectors, from their
// rows.

#include "frame_shapes.hpp"

#define RVN_VML_2(p, P, F, UF, lf, NAME, S, RULE) RVN_VML_2_FRAME(p, P, F, UF, lf, NAME, S, RULE)
#include "rvn/vml_two_arg.def"
#undef RVN_VML_2
