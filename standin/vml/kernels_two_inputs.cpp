// The stand-in kernels and tables of the functions of two real or two
// complex vectors.

#include "complex_lanes.hpp"
#include "kernel_common.hpp"
#include "ops_complex.hpp"
#include "ops_two.hpp"
#include "quiet_kernel.hpp"
#include "sleef_kernel.hpp"

namespace rvn::standin::vml {

// The real functions of sleef.def run SLEEF's vector functions, each table
// index its accuracy; their element kernels stay for the special values.
template <int Index, class T, class Vec, auto Op>
void vector_two_in(int32_t n, const T* a, const T* b, T* y) {
  simd::run_exact<T, Vec::template at<Index>, &two_in<Index, T, Op>, Vec::positive, Vec::exact,
                  Vec::template calls<Index>>(n, a, y, b);
}

#define RVN_TWO_ELEMENT(p, F, S) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, two_in, RVN_ELEM(p), RVN_STANDIN_OP_##p(F))
#define RVN_TWO_REAL_0 RVN_TWO_ELEMENT
#define RVN_TWO_REAL_1(p, F, S)                                                    \
  struct vector_##p##F {                                                           \
    template <int I> static constexpr auto at = RVN_SLEEF2_VEC(p, F, I);           \
    static constexpr bool positive = RVN_SLEEF2_POSITIVE(F);                       \
    static constexpr bool exact = RVN_SLEEF_EXACT(F);                              \
    template <int I> static constexpr bool calls = RVN_SLEEF2_CALLS(F, I);         \
  };                                                                               \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, vector_two_in, RVN_ELEM(p), vector_##p##F, RVN_STANDIN_OP_##p(F))
#define RVN_TWO_KERNEL_s(p, F, S) RVN_SL_CAT(RVN_TWO_REAL_, RVN_SLEEF2_HAS(F))(p, F, S)
#define RVN_TWO_KERNEL_d RVN_TWO_KERNEL_s
#define RVN_TWO_COMPLEX_0 RVN_TWO_ELEMENT
#define RVN_TWO_COMPLEX_1(p, F, S) \
  RVN_CX_VECTOR(p, F)              \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, complex_two, RVN_ELEM(p), vector_##p##F, RVN_STANDIN_OP_##p(F))
#define RVN_TWO_KERNEL_c(p, F, S) RVN_SL_CAT(RVN_TWO_COMPLEX_, RVN_CX_HAS(F))(p, F, S)
#define RVN_TWO_KERNEL_z RVN_TWO_KERNEL_c
#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S) RVN_TWO_KERNEL_##p(p, F, S)
#include "rvn/vml/two_inputs.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
