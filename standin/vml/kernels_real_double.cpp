// The stand-in kernels and tables of the double-precision real
// one-argument functions.

#include "kernel_common.hpp"
#include "ops_d.hpp"
#include "quiet_kernel.hpp"
#include "sleef_kernel.hpp"

namespace rvn::standin::vml {

// The functions of sleef.def run SLEEF's vector functions, each table
// index its accuracy; their element kernels stay for the special values.
template <int Index, class Vec, auto Op>
void vector_one_in(int32_t n, const double* a, double* y) {
  simd::kernel_exact<double, Vec::template at<Index>, &one_in<Index, double, double, Op>, Vec::exact,
                     Vec::template calls<Index>>(n, a, y);
}

#define RVN_DKERNEL_0(p, F, S) \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, one_in, RVN_VML_IN_##S, RVN_VML_OUT_##S, &D::F)
#define RVN_DKERNEL_1(p, F, S)                                          \
  struct vector_##p##F {                                                \
    template <int I> static constexpr auto at = RVN_SLEEF_VEC(d, F, I); \
    static constexpr bool exact = RVN_SLEEF_EXACT(F);                   \
    template <int I> static constexpr bool calls = RVN_SLEEF_CALLS(F, I); \
  };                                                                    \
  RVN_STANDIN_TABLES(p, F, rvn_vml_kernel_##S, vector_one_in, vector_##p##F, &D::F)
#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S) RVN_SL_CAT(RVN_DKERNEL_, RVN_SLEEF_HAS(F))(p, F, S)
#include "rvn/vml/real_double.def"
#undef RVN_VML_FUNCTION

}  // namespace rvn::standin::vml
