// Vector-math service entries: the VML mode, error status and error
// callback live in the kernel library. Each row is a row type entered by
// its three names through the one step sequence (service/frame.hpp),
// untraced and unchecked: its core loads the kernel library (a test of the
// handle where the loader's services are this library's own), resolves
// the kernel entry once and hands the call on.

#include <atomic>
#include <type_traits>

#include "rvn/core/vml.h"
#include "rvn/export.h"
#include "rvn_vml.h"
#include "service/frame.hpp"
#include "vml/services.hpp"

namespace {

// Loads the kernel library and returns the operation's kernel entry, null
// only when a registered exit handler returned from a failed lookup.
template <class Fn>
inline Fn entry(std::atomic<Fn>& cache, const char* name) {
  rvn::vml::load_kernel_library(rvn::vml::own_services());
  Fn fn = cache.load(std::memory_order_relaxed);
  if (fn == nullptr) [[unlikely]] {
    fn = reinterpret_cast<Fn>(rvn_vml_serv_load_vml_func(name));
    cache.store(fn, std::memory_order_relaxed);
  }
  return fn;
}

// What an entry answers when the kernel library could not be loaded: the
// error status says so; the other entries answer 0 or no callback.
#define RVN_VML_NOKERNEL_int32_t 0
#define RVN_VML_NOKERNEL_STATUS RVN_VML_STATUS_NOKERNEL
#define RVN_VML_NOKERNEL_CB nullptr

// Each entry's result type, and its parameter in the C and the Fortran
// convention, by the record's columns (as the public header declares them).
#define RVN_VML_SR_int32_t int32_t
#define RVN_VML_SR_STATUS int32_t
#define RVN_VML_SR_CB rvn_vml_error_callback
#define RVN_VML_SC_NONE void
#define RVN_VML_SC_I32 int64_t value
#define RVN_VML_SC_CB rvn_vml_error_callback callback
#define RVN_VML_SF_NONE void
#define RVN_VML_SF_I32 const int32_t *value
#define RVN_VML_SF_CB rvn_vml_error_callback callback

// The kernel entry's argument.
#define RVN_VML_SK_NONE void
#define RVN_VML_SK_I32 int32_t
#define RVN_VML_SK_CB rvn_vml_error_callback

}  // namespace

// The kernel caches the three names of each row share, the mode setter's
// read by the vector functions' frame too (services.hpp).
#define RVN_VML_SERV(c, U, l, ENTRY, R, A)                                \
  using c##_entry = RVN_VML_SR_##R (*)(RVN_VML_SK_##A);                   \
  constinit std::atomic<c##_entry> c##_cache{nullptr};
namespace rvn::vml {
#include "vml/tables/service.def"
}  // namespace rvn::vml
#undef RVN_VML_SERV
static_assert(std::is_same_v<rvn::vml::vmlSetMode_entry, rvn::vml::ModeEntry>);

namespace {

// The row type of each.
#define RVN_VML_SERV(c, U, l, ENTRY, R, A)                                \
  struct c##_row {                                                        \
    using result = RVN_VML_SR_##R;                                        \
    static constexpr rvn::Hook hook = rvn::Hook::none;                    \
    template <class... V>                                                 \
    [[gnu::always_inline]] static bool accepted(V...) {                   \
      return true;                                                        \
    }                                                                     \
    template <class... V>                                                 \
    [[gnu::always_inline]] static result core(V... v) {                   \
      rvn::vml::c##_entry fn = entry(rvn::vml::c##_cache, #ENTRY);        \
      return fn != nullptr ? fn(v...) : result{RVN_VML_NOKERNEL_##R};     \
    }                                                                     \
  };
#include "vml/tables/service.def"
#undef RVN_VML_SERV

}  // namespace

// The C name reads its 64-bit value's low half; the Fortran names read a
// 32-bit integer through the address. The callback passes unchanged.
#define RVN_VML_SVC_NONE
#define RVN_VML_SVC_I32 , static_cast<int32_t>(value)
#define RVN_VML_SVC_CB , callback
#define RVN_VML_SVF_NONE
#define RVN_VML_SVF_I32 , *value
#define RVN_VML_SVF_CB , callback
#define RVN_VML_SERV(c, U, l, ENTRY, R, A)                                                         \
  extern "C" RVN_EXPORT RVN_VML_SR_##R c(RVN_VML_SC_##A) {                                         \
    return rvn::enter<c##_row>(rvn::Untraced{} RVN_VML_SVC_##A);                                   \
  }                                                                                                \
  extern "C" RVN_EXPORT RVN_VML_SR_##R U(RVN_VML_SF_##A) {                                         \
    return rvn::enter<c##_row>(rvn::Untraced{} RVN_VML_SVF_##A);                                   \
  }                                                                                                \
  extern "C" RVN_EXPORT RVN_VML_SR_##R l(RVN_VML_SF_##A) {                                         \
    return rvn::enter<c##_row>(rvn::Untraced{} RVN_VML_SVF_##A);                                   \
  }
#include "vml/tables/service.def"
#undef RVN_VML_SERV

extern "C" int32_t rvn_vml_own_set_mode(const int32_t* mode) __attribute__((alias("VMLSETMODE_")));
