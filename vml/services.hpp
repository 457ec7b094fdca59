// The loader's and the tier detection's state as this library's own callers
// may read it, and the test that says whether they may.
//
// Every vector-function call that passes its tests calls the exported
// services rvn_vml_serv_load_vml_dll, rvn_vml_serv_cpu_detect and, per
// chunk, rvn_vml_serv_get_dll_handle. A program may define any of them
// itself, and the library's calls then go to its definitions. Where all
// three names are bound to this library's own definitions, each of them,
// once the kernel library is loaded and the tier known, only returns a
// value this library holds: the callers read that value instead of making
// the call, and make the call through the name where the value is not
// there yet. Whether the names are this library's own is read once, from
// the addresses the dynamic loader bound them to for this library.
#pragma once

#include <atomic>
#include <cstdint>

#include "rvn/core/vml.h"
#include "rvn/export.h"
#include "rvn_vml.h"

namespace rvn::vml {

// The kernel library's handle (loader.cpp): null until it is loaded.
extern std::atomic<void*> kernel_handle;
// The CPU tier index (cpu_detect.cpp): -1 until it is worked out.
extern std::atomic<int32_t> cpu_tier;

// The kernel library's mode setter as VMLSETMODE_ resolved it
// (service.cpp): null until then.
using ModeEntry = int32_t (*)(int32_t);
extern std::atomic<ModeEntry> vmlSetMode_cache;

enum class Services : uint8_t { unknown, own, replaced };
// The three loader services, and VMLSETMODE_ on its own.
extern std::atomic<Services> services;
extern std::atomic<Services> mode_setter;
// Work out whether the names are this library's and keep the answer;
// racing first callers store the same answer.
RVN_COLD bool find_own_services();
RVN_COLD bool find_own_mode_setter();

[[gnu::always_inline]] inline bool own_services() {
  const Services s = services.load(std::memory_order_relaxed);
  if (s == Services::own) [[likely]]
    return true;
  return s == Services::unknown && find_own_services();
}

// rvn_vml_serv_load_vml_dll(): nothing to do once the library is loaded.
[[gnu::always_inline]] inline void load_kernel_library(bool own) {
  if (own && kernel_handle.load(std::memory_order_acquire) != nullptr) [[likely]]
    return;
  rvn_vml_serv_load_vml_dll();
}

// rvn_vml_serv_cpu_detect(): the kept tier once there is one.
[[gnu::always_inline]] inline int32_t cpu_tier_index(bool own) {
  if (own) {
    const int32_t tier = cpu_tier.load(std::memory_order_relaxed);
    if (tier != -1) [[likely]]
      return tier;
  }
  return rvn_vml_serv_cpu_detect();
}

// rvn_vml_serv_get_dll_handle(): the handle as the loader stored it.
[[gnu::always_inline]] inline void* kernel_library_handle(bool own) {
  if (own) return kernel_handle.load(std::memory_order_relaxed);
  return rvn_vml_serv_get_dll_handle();
}

// VMLSETMODE_(mode) once the kernel library is loaded: where the name is
// this library's and its entry resolved, and the loader's names are the
// library's too (own, as own_services() gave it: VMLSETMODE_ tests the
// library through them), VMLSETMODE_ would only hand the value to that
// entry.
[[gnu::always_inline]] inline int32_t set_mode(const int32_t* mode, bool own) {
  const Services s = mode_setter.load(std::memory_order_relaxed);
  if (own && (s == Services::own || (s == Services::unknown && find_own_mode_setter()))) [[likely]] {
    if (const ModeEntry fn = vmlSetMode_cache.load(std::memory_order_relaxed)) [[likely]]
      return fn(*mode);
  }
  return VMLSETMODE_(mode);
}

}  // namespace rvn::vml

// This library's own definitions of the three names, by names that no
// other image can take over (hidden aliases).
extern "C" {
[[gnu::visibility("hidden")]] void rvn_vml_own_load_vml_dll(void);
[[gnu::visibility("hidden")]] int32_t rvn_vml_own_cpu_detect(void);
[[gnu::visibility("hidden")]] void* rvn_vml_own_get_dll_handle(void);
[[gnu::visibility("hidden")]] int32_t rvn_vml_own_set_mode(const int32_t* mode);
}
