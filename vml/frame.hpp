// The vector-function wrapper frame, told once for every one-argument
// function and every threader shape.
//
// A wrapper tests its count and arrays (a bad one goes to xerbla under the
// function's C name and sets the VML error status), makes sure the kernel
// library is loaded, finds the function's kernel and constant tables by
// lazy lookup, puts a vm variant's mode in force, asks the kernel library
// for the table index on every call and hands the arrays to the core's
// threader in chunks of at most 2,147,483,647 elements. The mode of a vm
// variant is restored after the last chunk.
//
// Each function keeps its own caches, shared by its six name variants: the
// kernel table, the constant table and its own copy of the table-index
// entry. A lookup that comes back empty (an exit handler returned from a
// failed load or lookup) ends the call with the VML error status set;
// nothing is called through a null address.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "rvn/core/service.h"
#include "rvn/core_vml.h"
#include "rvn/export.h"
#include "service/checks.hpp"

namespace rvn::vml {

inline constexpr rvn_int kChunk = 2147483647;  // the threader's count is 32-bit
inline constexpr int32_t kNameBound = 25;
inline constexpr char kIndexEntry[] = "rvn_vml_kernel_GetTTableIndex";

using IndexEntry = int32_t (*)(int32_t tier);

struct Caches {
  std::atomic<void* const*> ttab{nullptr};
  std::atomic<const float*> ctab{nullptr};
  std::atomic<IndexEntry> func_adr1{nullptr};
};

struct Names {
  const char* name;  // given to the error report
  const char* ttab;
  const char* ctab;
};

// What the table index adds to the frame's statuses. notice: the VML error
// status 1000 when the index is not 2, and the call goes on (used by rows of
// more than one input, frame_shapes.hpp).
enum class IndexRule { plain, notice };

// Error path: the report first, then the status.
RVN_COLD void report(const char* name, rvn_int position, int32_t status);
// A table or the index entry could not be resolved.
RVN_COLD void missing_kernel();

// Fills the empty table caches; false when a lookup came back empty.
RVN_COLD bool resolve_tables(Caches& c, const Names& names);
RVN_COLD IndexEntry resolve_index(Caches& c);

template <class In, class Out>
using Threader = void (*)(const void*, int32_t, const In*, Out*, void*, float);

inline constexpr int32_t kUsualIndex = 2;

// An array argument and its 1-based position in the C-convention list.
struct Array {
  const void* address;
  rvn_int position;
};

// Sets the VML error status 1000.
RVN_COLD void notice();

// The count test: true when the call goes on. A count of 0 ends the call
// without any call at all.
[[gnu::always_inline]] inline bool counted(const char* name, rvn_int n) {
  if (n < 0) [[unlikely]] {
    report(name, 1, RVN_VML_STATUS_BADSIZE);
    return false;
  }
  return n != 0;
}

// The count test, then the array addresses in argument order.
template <std::size_t K>
[[gnu::always_inline]] inline bool accepted(const char* name, rvn_int n, const Array (&arrays)[K]) {
  if (!counted(name, n)) return false;
  for (const Array& x : arrays) {
    if (x.address == nullptr) [[unlikely]] {
      report(name, x.position, RVN_VML_STATUS_BADMEM);
      return false;
    }
  }
  return true;
}

// Everything between the tests and the kernel: the library, the tables, a
// vm variant's mode (mode not null), the table index and the row's rule;
// then work(index), then the previous mode again.
template <IndexRule Rule, class Work>
[[gnu::always_inline]] inline void with_index(Caches& c, const Names& names, const int32_t* mode, Work&& work) {
  rvn_vml_serv_load_vml_dll();
  if (c.ttab.load(std::memory_order_relaxed) == nullptr || c.ctab.load(std::memory_order_relaxed) == nullptr)
      [[unlikely]] {
    if (!resolve_tables(c, names)) return missing_kernel();
  }

  int32_t previous = 0;
  if (mode != nullptr) previous = VMLSETMODE_(mode);

  IndexEntry index_of = c.func_adr1.load(std::memory_order_relaxed);
  if (index_of == nullptr) [[unlikely]] {
    index_of = resolve_index(c);
    if (index_of == nullptr) {
      if (mode != nullptr) VMLSETMODE_(&previous);
      return missing_kernel();
    }
  }
  const int32_t index = index_of(rvn_vml_serv_cpu_detect());
  if constexpr (Rule == IndexRule::notice) {
    if (index != kUsualIndex) notice();
  }

  work(static_cast<rvn_int>(index));

  if (mode != nullptr) VMLSETMODE_(&previous);
}

// The count chunks: run(kernel entry, count, elements done, handle,
// constant) for each.
template <IndexRule Rule, class Run>
[[gnu::always_inline]] inline void chunked(Caches& c, const Names& names, rvn_int n, const int32_t* mode, Run&& run) {
  with_index<Rule>(c, names, mode, [&](rvn_int index) {
    for (rvn_int rem = n; rem > 0; rem -= kChunk) {
      const int32_t count = static_cast<int32_t>(rem <= kChunk ? rem : kChunk);
      const rvn_int done = n - rem;
      void* handle = rvn_vml_serv_get_dll_handle();
      run(c.ttab.load(std::memory_order_relaxed)[index], count, done, handle,
          c.ctab.load(std::memory_order_relaxed)[index]);
    }
  });
}

// mode: null in the variants without one, else the address whose 32 bits
// VMLSETMODE_ reads.
template <class In, class Out, Threader<In, Out> Thread, IndexRule Rule>
[[gnu::always_inline]] inline void one_arg(Caches& c, const Names& names, rvn_int n, const In* a, Out* y,
                                           const int32_t* mode) {
  if (!accepted(names.name, n, {Array{a, 2}, Array{y, 3}})) return;
  chunked<Rule>(c, names, n, mode, [&](const void* kernel, int32_t count, rvn_int done, void* handle, float k) {
    Thread(kernel, count, a + done, y + done, handle, k);
  });
}

constexpr bool is_lower_of(const char* lower, const char* mixed) {
  for (; *mixed; ++lower, ++mixed) {
    char c = *mixed >= 'A' && *mixed <= 'Z' ? static_cast<char>(*mixed - 'A' + 'a') : *mixed;
    if (*lower != c) return false;
  }
  return *lower == '\0';
}

}  // namespace rvn::vml

#define RVN_VML_RULE_plain rvn::vml::IndexRule::plain
#define RVN_VML_RULE_notice rvn::vml::IndexRule::notice

// A one-argument row: its checks, caches and six name variants.
#define RVN_VML_1_FRAME(p, P, F, UF, lf, NAME, S, RULE)                                                       \
  static_assert(rvn::is_upper_of(#P, #p), "precision letters of v" #p #F);                                   \
  static_assert(rvn::is_upper_of(#UF, #F), "upper-case name of v" #p #F);                                    \
  static_assert(rvn::vml::is_lower_of(#lf, #F), "lower-case name of v" #p #F);                               \
  static_assert(rvn::same_text(NAME, "v" #p #F), "reported name of v" #p #F);                               \
  namespace {                                                                                                 \
  constinit rvn::vml::Caches p##F##_caches;                                                                   \
  constexpr rvn::vml::Names p##F##_names{NAME, "rvn_vml_kernel_" #p #F "_ttab", "rvn_vml_kernel_" #p #F "_ctab"}; \
  [[gnu::always_inline]] inline void p##F##_frame(rvn_int n, const RVN_VML_IN_##S* a, RVN_VML_OUT_##S* y,    \
                                                  const int32_t* mode) {                                     \
    rvn::vml::one_arg<RVN_VML_IN_##S, RVN_VML_OUT_##S, rvn_vml_serv_threader_##S, RVN_VML_RULE_##RULE>(       \
        p##F##_caches, p##F##_names, n, a, y, mode);                                                          \
  }                                                                                                           \
  }                                                                                                           \
  extern "C" RVN_EXPORT void v##p##F(rvn_int n, const RVN_VML_IN_##S* a, RVN_VML_OUT_##S* y) {                \
    p##F##_frame(n, a, y, nullptr);                                                                           \
  }                                                                                                           \
  extern "C" RVN_EXPORT void vm##p##F(rvn_int n, const RVN_VML_IN_##S* a, RVN_VML_OUT_##S* y, int64_t mode) { \
    const int64_t m = mode; /* VMLSETMODE_ reads the low half */                                             \
    p##F##_frame(n, a, y, reinterpret_cast<const int32_t*>(&m));                                              \
  }                                                                                                           \
  extern "C" RVN_EXPORT void V##P##UF##_(const rvn_int* n, const RVN_VML_IN_##S* a, RVN_VML_OUT_##S* y) {     \
    p##F##_frame(*n, a, y, nullptr);                                                                          \
  }                                                                                                           \
  extern "C" RVN_EXPORT void VM##P##UF##_(const rvn_int* n, const RVN_VML_IN_##S* a, RVN_VML_OUT_##S* y,      \
                                          const int32_t* mode) {                                              \
    p##F##_frame(*n, a, y, mode);                                                                             \
  }                                                                                                           \
  extern "C" RVN_EXPORT void v##p##lf##_(const rvn_int* n, const RVN_VML_IN_##S* a, RVN_VML_OUT_##S* y) {     \
    p##F##_frame(*n, a, y, nullptr);                                                                          \
  }                                                                                                           \
  extern "C" RVN_EXPORT void vm##p##lf##_(const rvn_int* n, const RVN_VML_IN_##S* a, RVN_VML_OUT_##S* y,      \
                                          const int32_t* mode) {                                              \
    p##F##_frame(*n, a, y, mode);                                                                             \
  }
