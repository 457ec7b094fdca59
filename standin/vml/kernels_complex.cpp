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

// The tables of the complex function F with kernels of type K, Op its
// element operation (Z of ops_complex.hpp), Names its members in cx::Exact
// and cx::Ops (simd::forms::ComplexForm).
template <simd::forms::Name F, class K, auto Op, class Names>
struct complex_table {
  using kernel = K;
  using Vec = simd::forms::ComplexForm<F, Names>;
  template <int I>
  static constexpr kernel at = complex_one_kernel<I, typename Arrays<K>::in, typename Arrays<K>::out, Vec, Op>();
};

#include "vml/kernel_tables/complex.inc"

}  // namespace rvn::standin::vml
