// The stand-in kernels and tables of power with a scalar exponent, the
// functions of one input and two outputs, and the linear fraction.

#include "kernel_common.hpp"
#include "ops_complex.hpp"
#include "ops_two.hpp"

namespace rvn::standin::vml {

#define RVN_VML_POWX(p, P, F, UF, lf, NAME, S, RULE) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, scalar_in, RVN_VML_ELEM_##p, RVN_STANDIN_OP_##p(F))
#define RVN_VML_1_2(p, P, F, UF, lf, NAME, S, RULE) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, two_out, RVN_VML_ELEM_##p, RVN_STANDIN_OP_##p(F))
#define RVN_VML_LINFRAC(p, P, F, UF, lf, NAME, S, RULE) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, four_scalars_in, RVN_VML_ELEM_##p, RVN_STANDIN_OP_##p(F))
#include "rvn/vml_shaped.def"
#undef RVN_VML_POWX
#undef RVN_VML_1_2
#undef RVN_VML_LINFRAC

}  // namespace rvn::standin::vml
