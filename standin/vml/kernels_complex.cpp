// The stand-in kernels and tables of the complex one-argument functions and
// of those with a real input or a real output.

#include "complex_lanes.hpp"
#include "kernel_common.hpp"
#include "ops_complex.hpp"

namespace rvn::standin::vml {

#define RVN_CX_ONE_0(p, F, S) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, one_in, RVN_VML_IN_##S, RVN_VML_OUT_##S, &Z::F)
#define RVN_CX_ONE_1(p, F, S) \
  RVN_CX_VECTOR(p, F)         \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, complex_one, RVN_VML_IN_##S, RVN_VML_OUT_##S, vector_##p##F, &Z::F)
#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S) RVN_SL_CAT(RVN_CX_ONE_, RVN_CX_HAS(F))(p, F, S)
#include "rvn/vml/complex.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
