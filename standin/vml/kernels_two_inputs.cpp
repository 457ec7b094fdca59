// The stand-in kernels and tables of the functions of two real or two
// complex vectors.

#include "kernel_common.hpp"
#include "ops_complex.hpp"
#include "ops_two.hpp"

namespace rvn::standin::vml {

#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, two_in, RVN_VML_ELEM_##p, RVN_STANDIN_OP_##p(F))
#include "rvn/vml/two_inputs.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
