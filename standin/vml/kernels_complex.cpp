// The stand-in kernels and tables of the complex one-argument functions and
// of those with a real input or a real output.

#include "kernel_common.hpp"
#include "ops_complex.hpp"

namespace rvn::standin::vml {

#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, one_in, RVN_VML_IN_##S, RVN_VML_OUT_##S, &Z::F)
#include "rvn/vml_complex.def"
#undef RVN_VML_1

}  // namespace rvn::standin::vml
