// The kernel-library loader: finds, opens and checks the per-CPU kernel
// library once per process and resolves its symbols by name.
//
// The tier's file is looked for in this library's directory, then in the
// executable's, then by bare name through the system's search; a tier
// without a file of its own falls back to the tier-3 file. Failures print a
// numbered catalogue message and go to the exit path, once per failure
// (a library that cannot be opened is not reported again as not loaded);
// when a registered
// exit handler returns, the loader goes on, and whatever it could not
// provide comes back as a null handle or a null address.

#include <atomic>
#include <cstring>

#include <dlfcn.h>

#include "cpu_tier.hpp"
#include "platform.hpp"
#include "rvn/core/service.h"
#include "rvn/core/vml.h"
#include "rvn/export.h"
#include "rvn_vml.h"
#include "services.hpp"

// Written under the core's lock. The handle goes once from null to the
// opened library, which is never closed.
constinit std::atomic<void*> rvn::vml::kernel_handle{nullptr};

namespace {

namespace platform = rvn::vml::platform;
constexpr size_t kPath = platform::kPathSize;

// Lazy binding, symbols global: later kernel libraries and the core see
// this library's symbols.
constexpr int kOpenMode = RTLD_LAZY | RTLD_GLOBAL;

// By CPU tier index. No library exists for tiers 0 to 2; the placeholder
// is told by its fifth character, 'x'.
constexpr char kPlaceholder[] = "libxxxxxxxxxx.so";
constexpr const char* dll_def_names_vml[10] = {
    kPlaceholder,       kPlaceholder,       kPlaceholder,       "librvn_vml_t3.so", "librvn_vml_t4.so",
    "librvn_vml_t5.so", "librvn_vml_t6.so", "librvn_vml_t7.so", "librvn_vml_t7.so", "librvn_vml_t9.so"};
constexpr char kFallback[] = "librvn_vml_t3.so";
constexpr char kLoaderName[] = "<rvn-loader>";

char DispLibPath[kPath];  // this library's directory with a trailing '/'
char EXEPath[kPath];      // the executable's directory with a trailing '/'
int32_t vml_cpu = -1;
constinit std::atomic<int32_t (*)(void)> dll_cpu_versionn{nullptr};
// Set once a load has failed and an exit handler returned: no later call
// tries again, prints again or calls the handler again.
constinit std::atomic<bool> vml_dll_failed{false};

enum : int32_t {
  kMsgNoDirectory = 1,
  kMsgNoTierLibrary = 754,
  kMsgCannotOpen = 755,
  kMsgCannotOpenEither = 756,
  kMsgWrongProcessor = 757,
  kMsgNotLoaded = 758,
  kMsgNoSymbol = 759,
  kMsgBadTierSetting = 760,
  kMsgTierBeyondProcessor = 753,
};

template <class... Args>
RVN_COLD void fail(int32_t id, int32_t status, Args... args) {
  rvn_serv_print(1, id, static_cast<int32_t>(sizeof...(args)), args...);
  rvn_serv_iface_exit(status);
}

const char* tier_file(int32_t tier) {
  return tier >= 0 && tier < 10 ? dll_def_names_vml[tier] : kPlaceholder;
}

// Ends the path right after its last '/'; a path without one, or one of
// 4095 characters or more, stays whole.
void cut_to_directory(char* path) {
  const size_t len = rvn_serv_strnlen_s(path, kPath);
  char* slash = strrchr(path, '/');
  if (slash != nullptr && len < kPath - 1) slash[1] = '\0';
}

// The two search directories. Its own address tells dladdr which file
// holds this library.
void Init_RVN_Loader() {
  const char* own = nullptr;
  if (platform::image_path(reinterpret_cast<const void*>(&Init_RVN_Loader), &own)) {
    if (own != nullptr && own[0] != '\0') {
      rvn_serv_strncpy_s(DispLibPath, kPath, own, kPath);
    } else {
      char exe[kPath];
      if (!platform::executable_path(exe) || !platform::canonical_path(exe, DispLibPath)) {
        fail(kMsgNoDirectory, 2, kLoaderName);
        return;
      }
    }
    cut_to_directory(DispLibPath);
  }
  char exe[kPath];
  if (!platform::executable_path(exe) || !platform::canonical_path(exe, EXEPath)) {
    fail(kMsgNoDirectory, 2, kLoaderName);
    return;
  }
  cut_to_directory(EXEPath);
}

void* open_in(const char* directory, const char* name) {
  char path[kPath] = {};
  rvn_serv_strncpy_s(path, kPath, directory, kPath);
  rvn_serv_strncat_s(path, kPath, name, kPath);
  void* h = dlopen(path, kOpenMode);
  if (h == nullptr) dlerror();
  return h;
}

bool same_directory(const char* a, const char* b) {
  return rvn_serv_strnlen_s(a, kPath) == rvn_serv_strnlen_s(b, kPath) && strncmp(a, b, kPath) == 0;
}

// Own directory, then the executable's (unless it is the same), then the
// bare name; a name with a '/' only as given.
void* open_library(const char* name) {
  if (rvn_serv_libc_is_static() != 0) return nullptr;
  if (strchr(name, '/') == nullptr) {
    if (void* h = open_in(DispLibPath, name)) return h;
    if (!same_directory(EXEPath, DispLibPath)) {
      if (void* h = open_in(EXEPath, name)) return h;
    }
  }
  void* h = dlopen(name, kOpenMode);
  if (h == nullptr) dlerror();
  return h;
}

// Opens the tier's library; called with the lock held and no handle set.
void* open_for_tier() {
  if (DispLibPath[0] == '\0') Init_RVN_Loader();
  vml_cpu = rvn_vml_serv_cpu_detect();
  const char* name = tier_file(vml_cpu);
  // A tier without a library of its own: a setting that names one is the
  // setting's fault, not the processor's.
  if (name[4] == 'x') {
    if (rvn::vml::tier_overridden()) fail(kMsgBadTierSetting, 1, rvn::vml::kTierOverride);
    else fail(kMsgNoTierLibrary, 1);
  } else if (rvn::vml::tier_overridden()) {
    // A forced tier above what the processor runs would end the process at
    // its first kernel with an illegal instruction: the setting is refused
    // before anything is opened, and when the exit handler returns the
    // processor's own tier serves instead.
    const int32_t runs = rvn::vml::processor_tier();
    if (vml_cpu > runs) {
      fail(kMsgTierBeyondProcessor, 1, rvn::vml::kTierOverride);
      vml_cpu = runs;
      name = tier_file(vml_cpu);
    }
  }
  void* h = open_library(name);
  if (h != nullptr) return h;
  if (vml_cpu == 0) {
    fail(kMsgCannotOpen, 2, kPlaceholder);
    return nullptr;
  }
  h = open_library(kFallback);
  if (h == nullptr) fail(kMsgCannotOpenEither, 2, name, kFallback);
  return h;
}

RVN_NOINLINE void load_under_lock() {
  rvn_serv_lock(&RVN_Detect_Cpu_Global_Lock);
  void* h = rvn::vml::kernel_handle.load(std::memory_order_relaxed);
  if (h == nullptr) {
    h = open_for_tier();
    rvn::vml::kernel_handle.store(h, std::memory_order_release);
  }
  rvn_serv_unlock(&RVN_Detect_Cpu_Global_Lock);

  // Without a library there is nothing to check (and a lookup in a null
  // handle would search the whole process). Every way of opening none has
  // printed why and called the exit path already: one failure, one report.
  if (h == nullptr) {
    vml_dll_failed.store(true, std::memory_order_release);
    return;
  }
  dlerror();
  auto version = reinterpret_cast<int32_t (*)(void)>(dlsym(h, "dll_cpu_version"));
  if (dlerror() != nullptr || version == nullptr) {
    fail(kMsgNoSymbol, 2, "dll_cpu_version");
    return;
  }
  dll_cpu_versionn.store(version, std::memory_order_relaxed);
  if (version() > vml_cpu) fail(kMsgWrongProcessor, 2, tier_file(vml_cpu));
}

}  // namespace

bool rvn::vml::kernel_library_failed() {
  return rvn::vml::kernel_handle.load(std::memory_order_acquire) == nullptr &&
         vml_dll_failed.load(std::memory_order_acquire);
}

extern "C" {

RVN_EXPORT void rvn_vml_serv_load_vml_dll(void) {
  if (rvn::vml::kernel_handle.load(std::memory_order_acquire) != nullptr) [[likely]]
    return;
  if (rvn::vml::kernel_library_failed()) return;
  load_under_lock();
}

RVN_EXPORT void* rvn_vml_serv_load_vml_func(const char* name) {
  void* h = rvn::vml::kernel_handle.load(std::memory_order_acquire);
  if (h == nullptr) {
    if (rvn::vml::kernel_library_failed()) return nullptr;  // reported when it failed
    fail(kMsgNotLoaded, 2);
    h = rvn::vml::kernel_handle.load(std::memory_order_acquire);
    if (h == nullptr) return nullptr;
  }
  dlerror();
  void* address = dlsym(h, name);
  if (dlerror() != nullptr || address == nullptr) {
    fail(kMsgNoSymbol, 2, name);
    return nullptr;
  }
  return address;
}

RVN_EXPORT void* rvn_vml_serv_get_dll_handle(void) { return rvn::vml::kernel_handle.load(std::memory_order_relaxed); }

void rvn_vml_own_load_vml_dll(void) __attribute__((alias("rvn_vml_serv_load_vml_dll")));
void* rvn_vml_own_get_dll_handle(void) __attribute__((alias("rvn_vml_serv_get_dll_handle")));

}  // extern "C"
