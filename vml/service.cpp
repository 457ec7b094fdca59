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

}  // namespace

// The entries, their kernel caches (the mode setter's read by the vector
// functions' frame too, services.hpp) and row types, from the records:
// each core answers what its kernel entry answers, or, when the kernel
// library could not be loaded, the no-kernel status as an error status, 0
// or no callback as the other entries.
#include "vml/service_entries.inc" /* written by the build from vml/routines.rows */
static_assert(std::is_same_v<rvn::vml::vmlSetMode_entry, rvn::vml::ModeEntry>);

extern "C" int32_t rvn_vml_own_set_mode(const int32_t* mode) __attribute__((alias("VMLSETMODE_")));
