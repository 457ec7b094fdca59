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

namespace {

// Every wrapper call reads the mode: keep the state in the static TLS block
// (a few bytes) rather than behind a lookup per access.
[[gnu::tls_model("initial-exec")]] thread_local int32_t t_mode = RVN_VML_DEFAULT_MODE;
[[gnu::tls_model("initial-exec")]] thread_local int32_t t_status = 0;
[[gnu::tls_model("initial-exec")]] thread_local rvn_vml_error_callback t_callback = nullptr;

int32_t table_index(int32_t mode) {
  switch (mode & RVN_VML_ACCURACY_MASK) {
    case RVN_VML_LA: return 0;
    case RVN_VML_EP: return 1;
    default: return 2;
  }
}

}  // namespace

extern "C" {

[[gnu::visibility("default")]] int32_t dll_cpu_version(void) { return RVN_VML_TIER; }

[[gnu::visibility("default")]] int32_t rvn_vml_kernel_GetTTableIndex(int32_t tier) {
  return table_index(t_mode);
}

[[gnu::visibility("default")]] int32_t rvn_vml_kernel_SetMode(int32_t mode) { return std::exchange(t_mode, mode); }
[[gnu::visibility("default")]] int32_t rvn_vml_kernel_GetMode(void) { return t_mode; }

[[gnu::visibility("default")]] int32_t rvn_vml_kernel_SetErrStatus(int32_t status) {
  return std::exchange(t_status, status);
}
[[gnu::visibility("default")]] int32_t rvn_vml_kernel_GetErrStatus(void) { return t_status; }
[[gnu::visibility("default")]] int32_t rvn_vml_kernel_ClearErrStatus(void) { return std::exchange(t_status, 0); }

[[gnu::visibility("default")]] rvn_vml_error_callback
rvn_vml_kernel_SetErrorCallBack(rvn_vml_error_callback callback) {
  return std::exchange(t_callback, callback);
}
[[gnu::visibility("default")]] rvn_vml_error_callback rvn_vml_kernel_GetErrorCallBack(void) { return t_callback; }
[[gnu::visibility("default")]] int32_t rvn_vml_kernel_ClearErrorCallBack(void) {
  t_callback = nullptr;
  return 0;
}

}  // extern "C"

namespace rvn::standin::vml {
namespace {

// One kernel per function and table index. The caller's floating-point
// exception flags are left as they were; the errors of this call go to the
// error status. A NaN argument gives a quiet NaN (a signalling one is a
// domain error). Each (Op, Index) pair is a function of its own, so every
// table entry has an address of its own.
template <double (*Op)(double), int Index>
void kernel_s_1i_1o(int32_t n, const float* a, float* y) {
  with_error_status([&] {
    for (int32_t i = 0; i < n; ++i) {
      const float x = a[i];
      y[i] = std::isnan(x) ? x + x : static_cast<float>(Op(static_cast<double>(x)));
    }
  });
}

// The kernel of function F at table index I: where its row in the table of
// forms (forms.hpp) names a vector form, that form of the index's accuracy
// with the element kernel for the special values, else the element kernel.
template <simd::forms::Name F, double (*Op)(double), int I>
consteval auto single_kernel() {
  constexpr auto& row = simd::forms::one<float, F>;
  constexpr auto element = &kernel_s_1i_1o<Op, I>;
  if constexpr (simd::forms::vector_form<float, F, row>())
    return &simd::kernel_exact<float, row.at(I), element, row.exact(), row.calls(I)>;
  else return element;
}

// The tables of the single-precision function F, Op its operation in
// double (S of ops_s.hpp).
template <simd::forms::Name F, double (*Op)(double)>
struct single_table {
  using kernel = rvn_vml_kernel_s_1i_1o;
  template <int I> static constexpr kernel at = single_kernel<F, Op, I>();
};

}  // namespace

#include "vml/kernel_tables/real_single.inc"

}  // namespace rvn::standin::vml
