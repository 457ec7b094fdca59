// The stand-in kernels and tables of the double-precision real
// one-argument functions.

#include "kernel_common.hpp"
#include "ops_d.hpp"
#include "quiet_kernel.hpp"
#include "sleef_kernel.hpp"

namespace rvn::standin::vml {

// The functions the table of forms lists (forms.hpp) run its vector form
// of each table index's accuracy; their element kernels stay for the
// special values.
template <int Index, const auto& Row, auto Op>
void vector_one_in(int32_t n, const double* a, double* y) {
  constexpr auto element = &one_in<Index, double, double, Op>;
  simd::kernel_exact<double, Row.at(Index), element, Row.exact(), Row.calls(Index)>(n, a, y);
}

// The kernel at table index Index: the vector one, or the element kernel.
template <int Index, class In, class Out, const auto& Row, auto Op>
consteval auto one_kernel() {
  if constexpr (simd::forms::listed<Row>) return &vector_one_in<Index, Row, Op>;
  else return &one_in<Index, In, Out, Op>;
}
template <int Index, class In, class Out, const auto& Row, auto Op>
inline constexpr auto double_kernel = one_kernel<Index, In, Out, Row, Op>();

#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S)                                            \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, double_kernel, RVN_VML_IN_##S, RVN_VML_OUT_##S, \
                     simd::forms::one<double, #F>, &D::F)
#include "rvn/vml/real_double.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
