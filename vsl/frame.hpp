// The step sequence of the random-number, stream, statistics and
// data-fitting entries, told once.
//
// A row names the routine's three names, its family, its kernel, its
// checks, what the kernel receives and its (kind, argument) list. Each name
// variant reads its arguments as its kinds say (rvn/kinds.h) and enters the
// row's one body, the untraced step sequence (service/frame.hpp) of the
// row's type:
//
//   screen: run the checks in order; the first failure returns its status
//   (STREAM rows report it through xerbla first, with the C name and
//   position);
//   hooks: creation and loading make the core's dynamic query;
//   core: resolve the kernel through its cache on first use (the loader's
//   lazy lookup) and call it once, returning its 32-bit result.
//
// STREAM rows keep one kernel cache per routine, shared by the names; TASK
// rows one per name variant. A lookup that comes back empty (an exit
// handler returned from a failed load) calls nothing and returns
// RVN_VSL_NO_KERNEL.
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

// Argument values, by read rule: C convention, then Fortran convention.
#define RVN_VSL_CV_(k, n) RVN_PP_CAT(RVN_VSL_CV_, RVN_VSK_RULE(k))(n)
#define RVN_VSL_CV_VAL(n) n
#define RVN_VSL_CV_VAL0(n) n
#define RVN_VSL_CV_LOW(n) n
#define RVN_VSL_CV_ADDR(n) n
#define RVN_VSL_CV_SEED(n) &n
#define RVN_VSL_CV_FNAME(n) n, -1
#define RVN_VSL_FV_(k, n) RVN_PP_CAT(RVN_VSL_FV_, RVN_VSK_RULE(k))(n)
#define RVN_VSL_FV_VAL(n) *n
#define RVN_VSL_FV_VAL0(n) (n ? *n : 0)
#define RVN_VSL_FV_LOW(n) rvn::vsl::read_low32(n)
#define RVN_VSL_FV_ADDR(n) n
#define RVN_VSL_FV_SEED(n) n
#define RVN_VSL_FV_FNAME(n) n, rvn_hidden_len
// The body's parameters.
#define RVN_VSL_BP_(k, n) RVN_PP_CAT(RVN_VSL_BP_, RVN_VSK_RULE(k))(RVN_VSK_VALUE(k), n)
#define RVN_VSL_BP_VAL(t, n) t n
#define RVN_VSL_BP_VAL0(t, n) t n
#define RVN_VSL_BP_LOW(t, n) t n
#define RVN_VSL_BP_ADDR(t, n) t n
#define RVN_VSL_BP_SEED(t, n) t n
#define RVN_VSL_BP_FNAME(t, n) t n, int32_t n##_len
// The body's arguments, as it hands them on.
#define RVN_VSL_BA_(k, n) RVN_PP_CAT(RVN_VSL_BA_, RVN_VSK_RULE(k))(n)
#define RVN_VSL_BA_VAL(n) n
#define RVN_VSL_BA_VAL0(n) n
#define RVN_VSL_BA_LOW(n) n
#define RVN_VSL_BA_ADDR(n) n
#define RVN_VSL_BA_SEED(n) n
#define RVN_VSL_BA_FNAME(n) n, n##_len
// The hidden length of a Fortran-convention file name.
#define RVN_VSL_TAIL_PLAIN
#define RVN_VSL_TAIL_HIDDEN , int32_t rvn_hidden_len

// Checks: (IF, condition, position, status), (STREAM, handle, position),
// (NONE).
#define RVN_VSL_CK_(tag, ...) RVN_VSL_CK_##tag(__VA_ARGS__)
#define RVN_VSL_CK_NONE()
#define RVN_VSL_CK_IF(cond, pos, st) \
  if (cond) return RVN_VSL_REFUSE_(pos, st);
#define RVN_VSL_CK_STREAM(h, pos)                                          \
  if (const int32_t st_ = rvn_vml_service_IsStreamValid(h); st_ < 0) [[unlikely]] \
    return RVN_VSL_REFUSE_(pos, st_);
#define RVN_VSL_REFUSE_(pos, st) rvn::answer(status_, rvn::vsl::refuse(row_name_, pos, st))

// The hooks column: NONE, or DYN, the core's dynamic query of stream
// creation and loading.
#define RVN_VSL_HOOK_NONE NOHOOK
#define RVN_VSL_HOOK_DYN DYNAMIC
#define RVN_VSL_HOOK_(h) RVN_VSL_HOOK__(RVN_VSL_HOOK_##h)
#define RVN_VSL_HOOK__(h) RVN_VSL_HOOK___(h)
#define RVN_VSL_HOOK___(h) RVN_HOOK_##h

// The cache a name variant uses.
#define RVN_VSL_VCACHE_STREAM
#define RVN_VSL_VCACHE_TASK static constinit rvn::vsl::Cache cache_{nullptr};
#define RVN_VSL_CACHE_STREAM(M) rvn_vsl_cache_##M
#define RVN_VSL_CACHE_TASK(M) cache_

// A row's body and its three entries.
#define RVN_VSL_ROW_ENTRIES(M, l, U, fam, sym, hooks, tail, checks, kargs, ...)                         \
  namespace {                                                                                          \
  [[maybe_unused]] constinit rvn::vsl::Cache rvn_vsl_cache_##M{nullptr};                                \
  struct rvn_vslrow_##M {                                                                              \
    using result = int32_t;                                                                            \
    static constexpr rvn::Hook hook = RVN_VSL_HOOK_(hooks);                                            \
    static constexpr char row_name_[] = #M;                                                            \
    [[gnu::always_inline]] static bool screen(int32_t& status_, rvn::vsl::Cache*,                                \
                                                      RVN_PP_FOR_EACH(RVN_VSL_BP_, RVN_PP_COMMA, __VA_ARGS__)) { \
      RVN_PP_FOR_EACH(RVN_VSL_CK_, RVN_PP_NOTHING, RVN_PP_UNPACK checks)                                \
      return true;                                                                  \
    }                                                                                                  \
    [[gnu::always_inline]] static int32_t core(rvn::vsl::Cache* cache_,                                \
                                               RVN_PP_FOR_EACH(RVN_VSL_BP_, RVN_PP_COMMA, __VA_ARGS__)) { \
      return rvn::vsl::call(*cache_, #sym, RVN_PP_UNPACK kargs);                                        \
    }                                                                                                  \
  };                                                                                                   \
  }                                                                                                    \
  RVN_VSL_ENTRIES_(M, l, U, fam, tail, , __VA_ARGS__)
// The body of row type rvn_vslrow_<M>, the C-convention entry M and the
// Fortran-convention entries. A distribution's body stays out of line
// (INL RVN_NOINLINE): its entries only read their arguments and jump.
#define RVN_VSL_ENTRIES_(M, l, U, fam, tail, INL, ...)                                                  \
  namespace {                                                                                          \
  INL inline int32_t rvn_vsl_body_##M(rvn::vsl::Cache& cache_,                                              \
                                  RVN_PP_FOR_EACH(RVN_VSL_BP_, RVN_PP_COMMA, __VA_ARGS__)) {           \
    return rvn::enter<rvn_vslrow_##M>(rvn::Untraced{}, &cache_,                                         \
                                      RVN_PP_FOR_EACH(RVN_VSL_BA_, RVN_PP_COMMA, __VA_ARGS__));        \
  }                                                                                                    \
  }                                                                                                    \
  extern "C" RVN_EXPORT int32_t M(RVN_VSK_PARAMS_C(__VA_ARGS__)) {                                      \
    RVN_VSL_VCACHE_##fam return rvn_vsl_body_##M(RVN_VSL_CACHE_##fam(M),                                \
                                                 RVN_PP_FOR_EACH(RVN_VSL_CV_, RVN_PP_COMMA, __VA_ARGS__)); \
  }                                                                                                    \
  RVN_NAMES_VSL_F(RVN_VSL_ENTRY_F_, (M, fam, tail, __VA_ARGS__), l, U)
#define RVN_VSL_ENTRY_F_(name, row) RVN_VSL_ENTRY_F__(name, RVN_PP_UNPACK row)
#define RVN_VSL_ENTRY_F__(...) RVN_VSL_ENTRY_F___(__VA_ARGS__)
#define RVN_VSL_ENTRY_F___(name, M, fam, tail, ...)                                                     \
  extern "C" RVN_EXPORT int32_t name(RVN_VSK_PARAMS_F(__VA_ARGS__) RVN_VSL_TAIL_##tail) {               \
    RVN_VSL_VCACHE_##fam return rvn_vsl_body_##M(RVN_VSL_CACHE_##fam(M),                                \
                                                 RVN_PP_FOR_EACH(RVN_VSL_FV_, RVN_PP_COMMA, __VA_ARGS__)); \
  }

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
