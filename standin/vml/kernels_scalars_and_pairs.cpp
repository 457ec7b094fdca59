// The stand-in kernels and tables of power with a scalar exponent, the
// functions of one input and two outputs, and the linear fraction.

#include "kernel_common.hpp"
#include "ops_complex.hpp"
#include "ops_two.hpp"

namespace rvn::standin::vml {

// The kernel body of each form.
#define RVN_STANDIN_BODY_POWX scalar_in
#define RVN_STANDIN_BODY_1_2 two_out
#define RVN_STANDIN_BODY_LINFRAC four_scalars_in
#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, RVN_STANDIN_BODY_##form, RVN_VML_ELEM_##p, RVN_STANDIN_OP_##p(F))
#include "rvn/vml/scalars_and_pairs.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
