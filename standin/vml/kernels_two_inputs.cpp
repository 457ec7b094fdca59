// The stand-in kernels and tables of the functions of two real or two
// complex vectors.

#include "complex_lanes.hpp"
#include "kernel_common.hpp"
#include "ops_complex.hpp"
#include "ops_two.hpp"
#include "quiet_kernel.hpp"
#include "sleef_kernel.hpp"

namespace rvn::standin::vml {

// The real functions the table of forms lists (forms.hpp) run its vector
// form of each table index's accuracy; their element kernels stay for the
// special values.
template <int Index, class T, const auto& Row, auto Op>
void vector_two_in(int32_t n, const T* a, const T* b, T* y) {
  simd::run_exact<T, Row.at(Index), &two_in<Index, T, Op>, Row.positive(), Row.exact(), Row.calls(Index)>(n, a, y, b);
}

// The kernel at table index Index: the vector one, or the element kernel.
template <int Index, class T, const auto& Row, auto Op>
consteval auto real_two_kernel() {
  if constexpr (simd::forms::listed<Row>) return &vector_two_in<Index, T, Row, Op>;
  else return &two_in<Index, T, Op>;
}
template <int Index, class T, const auto& Row, auto Op>
inline constexpr auto real_two = real_two_kernel<Index, T, Row, Op>();

// The same for the complex functions, by the block form of the table's kind.
template <int Index, class T, class Vec, auto Op>
consteval auto complex_two_kernel() {
  if constexpr (Vec::listed) return &complex_two<Index, T, Vec, Op>;
  else return &two_in<Index, T, Op>;
}
template <int Index, class T, class Vec, auto Op>
inline constexpr auto complex_two_or_element = complex_two_kernel<Index, T, Vec, Op>();

#define RVN_TWO_KERNEL_s(p, F, S)                                                                        \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, real_two, RVN_ELEM(p), simd::forms::two<RVN_ELEM(p), #F>, \
                     RVN_STANDIN_OP_##p(F))
#define RVN_TWO_KERNEL_d RVN_TWO_KERNEL_s
#define RVN_TWO_KERNEL_c(p, F, S)                                                                  \
  RVN_CX_VECTOR(p, F)                                                                              \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, complex_two_or_element, RVN_ELEM(p), vector_##p##F, \
                     RVN_STANDIN_OP_##p(F))
#define RVN_TWO_KERNEL_z RVN_TWO_KERNEL_c
#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S) RVN_TWO_KERNEL_##p(p, F, S)
#include "rvn/vml/two_inputs.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
