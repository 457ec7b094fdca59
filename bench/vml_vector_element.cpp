// The vector kernels of the real functions against their own element
// kernels, both built here from the kernel library's sources for the
// AVX-512 tier (the one the library loads on such a processor), so that
// one process times the path a block takes and the element-by-element
// loop that stays as its fallback, on the same data.
#include <cstdint>
#include <vector>

#include "standin/vml/complex_lanes.hpp"
#include "standin/vml/kernel_common.hpp"
#include "standin/vml/ops_complex.hpp"
#include "standin/vml/ops_d.hpp"
#include "standin/vml/ops_two.hpp"
#include "standin/vml/sleef_kernel.hpp"
#include "bench/vml_vector_element.hpp"

// The kernels' error status, this program's own (hidden: the kernel
// libraries loaded beside it keep theirs).
extern "C" __attribute__((visibility("hidden"))) int32_t rvn_vml_kernel_SetErrStatus(int32_t status) {
  static thread_local int32_t s = 0;
  const int32_t before = s;
  s = status;
  return before;
}

namespace {

namespace v = rvn::standin::vml;
namespace forms = rvn::standin::vml::simd::forms;
constexpr int kHigh = 2;  // the high-accuracy table index

template <auto Vec, auto Op>
void one_vector(int32_t n, const double* a, const double*, double* y) {
  v::simd::kernel<double, Vec, &v::one_in<kHigh, double, double, Op>>(n, a, y);
}
template <auto Op>
void one_element(int32_t n, const double* a, const double*, double* y) {
  v::one_in<kHigh, double, double, Op>(n, a, y);
}
template <auto Vec, auto Op, bool Positive>
void two_vector(int32_t n, const double* a, const double* b, double* y) {
  v::simd::run<double, Vec, &v::two_in<kHigh, double, Op>, Positive>(n, a, y, b);
}
template <auto Op>
void two_element(int32_t n, const double* a, const double* b, double* y) {
  v::two_in<kHigh, double, Op>(n, a, b, y);
}

// The double complex functions, over n complex elements of the vectors of
// 2n doubles.
using Cz = RVN_Complex16;
template <class Vec, auto Op>
void z_one_vector(int32_t n, const double* a, const double*, double* y) {
  v::complex_one<kHigh, Cz, Cz, Vec, Op>(n, reinterpret_cast<const Cz*>(a), reinterpret_cast<Cz*>(y));
}
template <auto Op>
void z_one_element(int32_t n, const double* a, const double*, double* y) {
  v::one_in<kHigh, Cz, Cz, Op>(n, reinterpret_cast<const Cz*>(a), reinterpret_cast<Cz*>(y));
}
template <class Vec, auto Op>
void z_two_vector(int32_t n, const double* a, const double* b, double* y) {
  v::complex_two<kHigh, Cz, Vec, Op>(n, reinterpret_cast<const Cz*>(a), reinterpret_cast<const Cz*>(b),
                                     reinterpret_cast<Cz*>(y));
}
template <auto Op>
void z_two_element(int32_t n, const double* a, const double* b, double* y) {
  v::two_in<kHigh, Cz, Op>(n, reinterpret_cast<const Cz*>(a), reinterpret_cast<const Cz*>(b), reinterpret_cast<Cz*>(y));
}

}  // namespace

// The block form of function F in precision p, named vector_<p><F>, as the
// kernel tables name it: cx::Exact's member F or cx::Ops's at table index I.
#define RVN_CX_VECTOR(p, F)                                                   \
  struct vector_##p##F : cx::VectorOf<simd::forms::complex<#F>> {             \
    template <int I, class Exact = cx::Exact, class Ops = cx::Ops>            \
    static consteval auto entry() {                                           \
      if constexpr (exact) return &Exact::F;                                  \
      else return &Ops::template F<I>;                                        \
    }                                                                         \
    template <int I> static constexpr auto at = entry<I>();                   \
  };

namespace rvn::standin::vml {
RVN_CX_VECTOR(z, Exp)
RVN_CX_VECTOR(z, Ln)
RVN_CX_VECTOR(z, Sqrt)
RVN_CX_VECTOR(z, Sin)
RVN_CX_VECTOR(z, Tanh)
RVN_CX_VECTOR(z, Atanh)
RVN_CX_VECTOR(z, Mul)
RVN_CX_VECTOR(z, Div)
RVN_CX_VECTOR(z, Pow)
}  // namespace rvn::standin::vml

#define RVN_VE_ONE(F, lo, hi) \
  {"vd" #F, lo, hi, 0, 0, one_vector<forms::one<double, #F>.at(kHigh), &v::D::F>, one_element<&v::D::F>},
#define RVN_VE_TWO(F, lo, hi, lo2, hi2)                                                                  \
  {"vd" #F, lo, hi, lo2, hi2,                                                                            \
   two_vector<forms::two<double, #F>.at(kHigh), &v::R2::F<double>, forms::two<double, #F>.positive()>, \
   two_element<&v::R2::F<double>>},
#define RVN_VE_Z1(F, lo, hi) {"vz" #F, lo, hi, 0, 0, z_one_vector<v::vector_z##F, &v::Z::F>, z_one_element<&v::Z::F>, 2},
#define RVN_VE_Z2(F, lo, hi, lo2, hi2) \
  {"vz" #F, lo, hi, lo2, hi2, z_two_vector<v::vector_z##F, &v::Z::F>, z_two_element<&v::Z::F>, 2},

const std::vector<VectorElementRow>& vector_element_rows() {
  static const std::vector<VectorElementRow> rows = {
      RVN_VE_ONE(Rint, -1e6, 1e6) RVN_VE_ONE(NearbyInt, -1e6, 1e6) RVN_VE_ONE(Frac, -1e6, 1e6)
      RVN_VE_ONE(Logb, 3, 1e6) RVN_VE_ONE(InvSqrt, 1e-3, 1e3) RVN_VE_ONE(InvCbrt, -1e3, 1e3)
      RVN_VE_ONE(Pow2o3, -1e3, 1e3) RVN_VE_ONE(Pow3o2, 1e-3, 1e3) RVN_VE_ONE(CdfNorm, -8, 8)
      RVN_VE_ONE(Asinpi, -0.99, 0.99) RVN_VE_ONE(Acospi, -0.99, 0.99) RVN_VE_ONE(Atanpi, -50, 50)
      RVN_VE_ONE(Sind, -720, 720) RVN_VE_ONE(Cosd, -720, 720) RVN_VE_ONE(Tanpi, -3.3, 3.3)
      RVN_VE_ONE(Tand, -700, 700) RVN_VE_ONE(ErfInv, -0.999, 0.999) RVN_VE_ONE(ErfcInv, 1e-3, 1.999)
      RVN_VE_ONE(CdfNormInv, 1e-4, 0.9999) RVN_VE_ONE(ExpInt1, 0.1, 20)
      RVN_VE_TWO(Pow, 0.1, 10, -3, 3) RVN_VE_TWO(Atan2pi, -5, 5, 0.5, 3) RVN_VE_TWO(MaxMag, -5, 5, 0.5, 3)
      RVN_VE_TWO(MinMag, -5, 5, 0.5, 3)
      RVN_VE_Z1(Exp, -5, 5) RVN_VE_Z1(Ln, -5, 5) RVN_VE_Z1(Sqrt, -5, 5) RVN_VE_Z1(Sin, -5, 5)
      RVN_VE_Z1(Tanh, -5, 5) RVN_VE_Z1(Atanh, -5, 5) RVN_VE_Z2(Mul, -5, 5, 0.5, 3) RVN_VE_Z2(Div, -5, 5, 0.5, 3)
      RVN_VE_Z2(Pow, 0.1, 10, -3, 3)};
  return rows;
}
