// The stand-in kernels and tables of the complex one-argument functions and
// of those with a real input or a real output.

#include "complex_lanes.hpp"
#include "kernel_common.hpp"
#include "ops_complex.hpp"

namespace rvn::standin::vml {

// The kernel at table index Index: the block form where the table of forms
// gives one, else the element kernel.
template <int Index, class In, class Out, class Vec, auto Op>
consteval auto complex_one_kernel() {
  if constexpr (Vec::listed) return &complex_one<Index, In, Out, Vec, Op>;
  else return &one_in<Index, In, Out, Op>;
}
template <int Index, class In, class Out, class Vec, auto Op>
inline constexpr auto complex_one_or_element = complex_one_kernel<Index, In, Out, Vec, Op>();

#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S)                                                     \
  RVN_CX_VECTOR(p, F)                                                                                  \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, complex_one_or_element, RVN_VML_IN_##S, RVN_VML_OUT_##S, \
                     vector_##p##F, &Z::F)
#include "rvn/vml/complex.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
