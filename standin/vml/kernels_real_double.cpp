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

// The kernel of function F at table index Index: the vector one where
// its row in the table of forms names a vector form, else the element
// kernel.
template <int Index, simd::forms::Name F, auto Op>
consteval auto double_kernel() {
  constexpr auto& row = simd::forms::one<double, F>;
  if constexpr (simd::forms::vector_form<double, F, row>()) return &vector_one_in<Index, row, Op>;
  else return &one_in<Index, double, double, Op>;
}

// The tables of the double-precision function F, Op its operation (D of
// ops_d.hpp).
template <simd::forms::Name F, auto Op>
struct double_table {
  using kernel = rvn_vml_kernel_d_1i_1o;
  template <int I> static constexpr kernel at = double_kernel<I, F, Op>();
};

#include "vml/kernel_tables/real_double.inc"

}  // namespace rvn::standin::vml
