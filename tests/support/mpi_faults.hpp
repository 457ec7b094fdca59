// Allocation failure on one process of an MPI job: the program's malloc
// family fails its k-th call counted since arm(k), within windows,
// counting only the calls that the libraries under test make themselves
// (the caller is the library, or the C++ library's operator new), so that
// MPI's own allocations, which it does not take back, go through. Include
// in one file of a program; the sanitizers' allocators would not let it
// replace malloc, so such programs are left out of those builds.
#pragma once

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace rvt::faults {

inline std::atomic<bool> g_open{false};
inline std::atomic<long> g_calls{0};
inline std::atomic<long> g_fail_at{0};  // 0: none fails
inline const char* const* g_libraries = nullptr;  // the objects whose calls count

// Whether the call from `caller` is one of the counted ones.
inline bool counted(void* caller) {
  Dl_info info;
  if (dladdr(caller, &info) == 0 || info.dli_fname == nullptr) return false;
  if (std::strstr(info.dli_fname, "libstdc++")) return true;
  for (const char* const* l = g_libraries; l && *l; ++l)
    if (std::strstr(info.dli_fname, *l)) return true;
  return false;
}

inline bool refused(void* caller) {
  if (!g_open.load(std::memory_order_relaxed) || !counted(caller)) return false;
  const long call = g_calls.fetch_add(1, std::memory_order_relaxed) + 1;
  if (call != g_fail_at.load(std::memory_order_relaxed)) return false;
  errno = ENOMEM;
  return true;
}

// Counting from the start: the k-th counted call fails (none where k is
// 0); calls() tells how many were made since.
inline void arm(long k) {
  g_calls = 0;
  g_fail_at = k;
}
inline long calls() { return g_calls.load(); }
// A window of counted calls (the library calls of a test).
struct Window {
  Window() { g_open = true; }
  ~Window() { g_open = false; }
};

}  // namespace rvt::faults

#define RVT_CALLER __builtin_extract_return_addr(__builtin_return_address(0))
extern "C" {
void* malloc(size_t n) { return rvt::faults::refused(RVT_CALLER) ? nullptr : __libc_malloc(n); }
void* calloc(size_t k, size_t n) { return rvt::faults::refused(RVT_CALLER) ? nullptr : __libc_calloc(k, n); }
void* realloc(void* p, size_t n) { return rvt::faults::refused(RVT_CALLER) ? nullptr : __libc_realloc(p, n); }
void* memalign(size_t a, size_t n) { return rvt::faults::refused(RVT_CALLER) ? nullptr : __libc_memalign(a, n); }
void* aligned_alloc(size_t a, size_t n) { return rvt::faults::refused(RVT_CALLER) ? nullptr : __libc_memalign(a, n); }
int posix_memalign(void** out, size_t a, size_t n) {
  if (rvt::faults::refused(RVT_CALLER)) return ENOMEM;
  void* p = __libc_memalign(a, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#undef RVT_CALLER
