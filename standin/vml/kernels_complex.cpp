// The stand-in kernels and tables of the complex one-argument functions and
// of those with a real input or a real output.

#include "kernel_common.hpp"
#include "ops_complex.hpp"

namespace rvn::standin::vml {

#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, one_in, RVN_VML_IN_##S, RVN_VML_OUT_##S, &Z::F)
#include "rvn/vml/complex.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
