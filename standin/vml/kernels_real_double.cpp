// The stand-in kernels and tables of the double-precision real
// one-argument functions.

#include "kernel_common.hpp"
#include "ops_d.hpp"

namespace rvn::standin::vml {

#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, one_in, RVN_VML_IN_##S, RVN_VML_OUT_##S, &D::F)
#include "rvn/vml/real_double.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
