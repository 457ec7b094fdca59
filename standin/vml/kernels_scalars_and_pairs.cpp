// The stand-in kernels and tables of power with a scalar exponent, the
// functions of one input and two outputs, and the linear fraction.

#include "complex_lanes.hpp"
#include "kernel_common.hpp"
#include "ops_complex.hpp"
#include "ops_two.hpp"
#include "sleef_kernel.hpp"

namespace rvn::standin::vml {

// Real power with a scalar exponent runs SLEEF's vector power, each table
// index its accuracy; its element kernel stays for the special values.
template <int Index, class T, class Vec, auto Op>
void vector_scalar_in(int32_t n, const T* a, T b, T* y) {
  simd::run<T, Vec::template at<Index>, &scalar_in<Index, T, Op>, Vec::positive>(n, a, y, b);
}

// The kernel body of each form.
#define RVN_STANDIN_BODY_POWX scalar_in
#define RVN_STANDIN_BODY_1_2 two_out
#define RVN_STANDIN_BODY_LINFRAC four_scalars_in
#define RVN_PAIRS_ELEMENT(p, F, S, form) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, RVN_STANDIN_BODY_##form, RVN_VML_ELEM_##p, RVN_STANDIN_OP_##p(F))
#define RVN_PAIRS_REAL_0 RVN_PAIRS_ELEMENT
#define RVN_PAIRS_REAL_1(p, F, S, form)                                            \
  struct vector_##p##F {                                                           \
    template <int I> static constexpr auto at = RVN_SLEEF2_VEC(p, F, I);           \
    static constexpr bool positive = RVN_SLEEF2_POSITIVE(F);                       \
  };                                                                               \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, vector_scalar_in, RVN_VML_ELEM_##p, vector_##p##F, RVN_STANDIN_OP_##p(F))
#define RVN_PAIRS_KERNEL_s(p, F, S, form) RVN_SL_CAT(RVN_PAIRS_REAL_, RVN_SLEEF2_HAS(F))(p, F, S, form)
#define RVN_PAIRS_KERNEL_d RVN_PAIRS_KERNEL_s
#define RVN_PAIRS_KERNEL_c(p, F, S, form) \
  RVN_CX_VECTOR(p, F)                     \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, complex_scalar, RVN_VML_ELEM_##p, vector_##p##F, RVN_STANDIN_OP_##p(F))
#define RVN_PAIRS_KERNEL_z RVN_PAIRS_KERNEL_c
#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S) RVN_PAIRS_KERNEL_##p(p, F, S, form)
#include "rvn/vml/scalars_and_pairs.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
