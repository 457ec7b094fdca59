// What the random-number, stream, statistics and data-fitting entries
// share: their kernel lookup and error report. The entries themselves are
// generated from the records (vsl/routines.rows, datafitting/routines.rows)
// as plain code: each name reads its arguments as its kinds say and enters
// its row's one body, the untraced step sequence (service/frame.hpp) of the
// row's type:
//
//   screen: run the checks in order; the first failure returns its status
//   (streams and distributions report it through xerbla first, with the C
//   name and position);
//   hooks: creation and loading make the core's dynamic query;
//   core: resolve the kernel through its cache on first use (the loader's
//   lazy lookup) and call it, returning its 32-bit result.
//
// Streams and distributions keep one kernel cache per routine, shared by
// the names; statistics and data-fitting tasks one per name. A lookup that
// comes back empty (an exit handler returned from a failed load) calls
// nothing and returns RVN_VSL_NO_KERNEL.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "rvn/core/service.h"
#include "rvn/core/vml.h"
#include "rvn/core/vsl.h"
#include "rvn/export.h"
#include "rvn/kinds.h"
#include "rvn/names.h"
#include "service/frame.hpp"

extern "C" int32_t rvn_vml_service_IsStreamValid(const void* stream);

namespace rvn::vsl {

using Cache = std::atomic<void*>;

// The low 32 bits of an API integer, as a signed value.
inline int32_t low32(rvn_int v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
// The 32-bit integer at a Fortran-convention address, widened.
inline rvn_int read_low32(const rvn_int* v) {
  int32_t out;
  std::memcpy(&out, v, sizeof out);
  return out;
}

constexpr size_t kNameBound = 50;

// Reports a bad argument through the xerbla chain; returns the status.
RVN_COLD int32_t refuse(const char* name, rvn_int position, int32_t status);

// The cache's kernel, resolved on first use; null when the lookup failed.
inline void* kernel(Cache& cache, const char* symbol) {
  void* k = cache.load(std::memory_order_relaxed);
  if (k == nullptr) [[unlikely]] {
    rvn_vml_serv_load_vml_dll();
    k = rvn_vml_serv_load_vml_func(symbol);
    cache.store(k, std::memory_order_relaxed);
  }
  return k;
}

// One kernel call with the arguments as given: their types are the
// kernel's parameter types.
template <class... A>
inline int32_t call(Cache& cache, const char* symbol, A... args) {
  void* k = kernel(cache, symbol);
  if (k == nullptr) return RVN_VSL_NO_KERNEL;
  return reinterpret_cast<int32_t (*)(A...)>(k)(args...);
}

}  // namespace rvn::vsl

// ---------------------------------------------------------------- distributions
//
// Every distribution entry takes (method, stream, n, r, P5 ...) and checks,
// the first failure winning: a negative method (position 1), the stream
// (position 2), a negative count (position 3); a count of 0 returns 0 at
// once; then a null output (position 4), a method the distribution does not
// know (position 1) and the distribution's own parameter tests. The kernel
// takes a 32-bit count: the values are drawn in chunks of at most
// 2,147,483,647, the output address advancing with each, and a negative
// kernel status ends the loop.
namespace rvn::vsl {

inline constexpr rvn_int kChunk = 2147483647;
inline constexpr rvn_int kAccurate = 0x40000000;

inline bool method_known(rvn_int method, rvn_int methods, bool accurate) {
  return method < methods || (accurate && method >= kAccurate && method < kAccurate + methods);
}

template <class... A>
inline int32_t invoke(void* k, A... args) {
  return reinterpret_cast<int32_t (*)(A...)>(k)(args...);
}

// Calls draw(done, count) once per chunk of n; the last status, or the
// first negative one.
template <class Draw>
inline int32_t in_chunks(rvn_int n, Draw draw) {
  int32_t status = 0;
  for (rvn_int rem = n; rem > 0; rem -= kChunk) {
    const rvn_int chunk = rem < kChunk ? rem : kChunk;
    status = draw(n - rem, static_cast<int32_t>(chunk));
    if (status < 0) return status;
  }
  return status;
}

}  // namespace rvn::vsl
