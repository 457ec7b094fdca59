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

// The kernel of function F at table index Index: the vector one where
// its row in the table of forms names a vector form, or the element kernel.
template <int Index, class T, simd::forms::Name F, auto Op>
consteval auto real_two_kernel() {
  constexpr auto& row = simd::forms::two<T, F>;
  if constexpr (simd::forms::vector_form<T, F, row>()) return &vector_two_in<Index, T, row, Op>;
  else return &two_in<Index, T, Op>;
}

// The same for the complex functions, by the block form of the table's kind.
template <int Index, class T, class Vec, auto Op>
consteval auto complex_two_kernel() {
  if constexpr (Vec::listed) return &complex_two<Index, T, Vec, Op>;
  else return &two_in<Index, T, Op>;
}

// The tables of the real function F of element type T, Op its operation
// (R2 of ops_two.hpp); of the complex one, Op its element operation (Z of
// ops_complex.hpp) and Names its members in cx::Exact and cx::Ops
// (simd::forms::ComplexForm).
template <simd::forms::Name F, class T, auto Op>
struct two_table {
  using kernel = void (*)(int32_t, const T*, const T*, T*);
  template <int I> static constexpr kernel at = real_two_kernel<I, T, F, Op>();
};
template <simd::forms::Name F, class T, auto Op, class Names>
struct complex_two_table {
  using kernel = void (*)(int32_t, const T*, const T*, T*);
  template <int I> static constexpr kernel at = complex_two_kernel<I, T, simd::forms::ComplexForm<F, Names>, Op>();
};

#include "vml/kernel_tables/two_inputs.inc"

}  // namespace rvn::standin::vml
