// The stand-in per-CPU kernel library, built once per CPU tier (RVN_VML_TIER).
//
// It holds the vector-math state per thread (mode, error status, error
// callback) and, for every vector function, its kernel table and constant
// table indexed by the table index that the mode selects. The kernels of
// the functions the table of forms lists (forms.hpp) run over blocks of
// lanes, on SLEEF's vector functions or the library's own lane forms
// (sleef_kernel.hpp); the others, and the elements a block sends back
// (special values, domain and range errors), run element by element on
// the C++ math library. An element that meets a domain or range error sets
// the error status of the calling thread.

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <utility>

#include <xmmintrin.h>

#include "kernel_common.hpp"
#include "ops_s.hpp"
#include "rvn_vml.h"
#include "rvn_vml_kernel.h"
#include "quiet_kernel.hpp"
#include "sleef_kernel.hpp"

#ifndef RVN_VML_TIER
#error "RVN_VML_TIER names the lowest CPU tier this library runs on"
#endif

#define RVN_KERNEL_EXPORT __attribute__((visibility("default")))

namespace {

// Every wrapper call reads the mode: keep the state in the static TLS block
// (a few bytes) rather than behind a lookup per access.
#define RVN_KERNEL_TLS thread_local __attribute__((tls_model("initial-exec")))
RVN_KERNEL_TLS int32_t t_mode = RVN_VML_DEFAULT_MODE;
RVN_KERNEL_TLS int32_t t_status = 0;
RVN_KERNEL_TLS rvn_vml_error_callback t_callback = nullptr;

int32_t table_index(int32_t mode) {
  switch (mode & RVN_VML_ACCURACY_MASK) {
    case RVN_VML_LA: return 0;
    case RVN_VML_EP: return 1;
    default: return 2;
  }
}

// One kernel per function and table index. The caller's floating-point
// exception flags are left as they were; the errors of this call go to the
// error status. A NaN argument gives a quiet NaN (a signalling one is a
// domain error). Each (Op, Index) pair is a function of its own, so every
// table entry has an address of its own.
template <double (*Op)(double), int Index>
void kernel_s_1i_1o(int32_t n, const float* a, float* y) {
  rvn::standin::vml::with_error_status([&] {
    for (int32_t i = 0; i < n; ++i) {
      const float x = a[i];
      y[i] = std::isnan(x) ? x + x : static_cast<float>(Op(static_cast<double>(x)));
    }
  });
}

// The kernel of a function at table index I: for the functions the table
// of forms lists (forms.hpp), its vector form of the index's accuracy with
// the element kernel for the special values, else the element kernel.
template <const auto& Row, auto Element, int I>
consteval auto single_kernel() {
  if constexpr (rvn::standin::vml::simd::forms::listed<Row>)
    return &rvn::standin::vml::simd::kernel_exact<float, Row.at(I), Element, Row.exact(), Row.calls(I)>;
  else return Element;
}

}  // namespace

extern "C" {

RVN_KERNEL_EXPORT int32_t dll_cpu_version(void) { return RVN_VML_TIER; }

RVN_KERNEL_EXPORT int32_t rvn_vml_kernel_GetTTableIndex(int32_t tier) { return table_index(t_mode); }

RVN_KERNEL_EXPORT int32_t rvn_vml_kernel_SetMode(int32_t mode) { return std::exchange(t_mode, mode); }
RVN_KERNEL_EXPORT int32_t rvn_vml_kernel_GetMode(void) { return t_mode; }

RVN_KERNEL_EXPORT int32_t rvn_vml_kernel_SetErrStatus(int32_t status) { return std::exchange(t_status, status); }
RVN_KERNEL_EXPORT int32_t rvn_vml_kernel_GetErrStatus(void) { return t_status; }
RVN_KERNEL_EXPORT int32_t rvn_vml_kernel_ClearErrStatus(void) { return std::exchange(t_status, 0); }

RVN_KERNEL_EXPORT rvn_vml_error_callback rvn_vml_kernel_SetErrorCallBack(rvn_vml_error_callback callback) {
  return std::exchange(t_callback, callback);
}
RVN_KERNEL_EXPORT rvn_vml_error_callback rvn_vml_kernel_GetErrorCallBack(void) { return t_callback; }
RVN_KERNEL_EXPORT int32_t rvn_vml_kernel_ClearErrorCallBack(void) {
  t_callback = nullptr;
  return 0;
}

// Tables of every function. The constant table holds a relative cost per
// element, by table index, that a threader may use to split a chunk.
#define RVN_KERNEL_P_s rvn::standin::vml::S
#define RVN_SKERNEL(p, F, S, I) \
  single_kernel<rvn::standin::vml::simd::forms::one<float, #F>, &kernel_##S<RVN_KERNEL_P_##p::F, I>, I>()
#define RVN_VML_FUNCTION(p, P, F, UF, lf, form, S)                                                   \
  extern RVN_KERNEL_EXPORT const rvn_vml_kernel_##S rvn_vml_kernel_##p##F##_ttab[RVN_VML_TABLE_SIZE];  \
  const rvn_vml_kernel_##S rvn_vml_kernel_##p##F##_ttab[RVN_VML_TABLE_SIZE] = {                        \
      RVN_SKERNEL(p, F, S, 0), RVN_SKERNEL(p, F, S, 1), RVN_SKERNEL(p, F, S, 2)};                      \
  extern RVN_KERNEL_EXPORT const float rvn_vml_kernel_##p##F##_ctab[RVN_VML_TABLE_SIZE];               \
  const float rvn_vml_kernel_##p##F##_ctab[RVN_VML_TABLE_SIZE] = {1.0f, 0.5f, 1.5f};
#include "rvn/vml/real_single.def"
#undef RVN_VML_FUNCTION

}  // extern "C"
