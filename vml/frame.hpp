// The vector-function wrapper frame: the steps every wrapper takes, told
// once, and the body of each shape (one input and one output, two inputs,
// two outputs, a scalar exponent, the linear fraction, pack and unpack).
// The generated sources (tools/rowgen/vml_gen.py) define the six exported
// names of each function over these.
//
// A wrapper tests its count and arrays (a bad one goes to xerbla under the
// function's C name and sets the VML error status), makes sure the kernel
// library is loaded, finds the function's kernel and constant tables by
// lazy lookup, puts a vm variant's mode in force, asks the kernel library
// for the table index on every call and hands the arrays to the core's
// threader in chunks of at most 2,147,483,647 elements. The mode of a vm
// variant is restored after the last chunk. The loader's test, the tier
// and the handle are read from this library's state where the names of
// those services are bound to its own definitions, and asked for through
// the names where a program defines any of them (services.hpp).
//
// Each function keeps its own caches, shared by its six name variants: the
// kernel table, the constant table and its own copy of the table-index
// entry. A lookup that comes back empty (an exit handler returned from a
// failed load or lookup) ends the call with the VML error status set;
// nothing is called through a null address.
//
// A row with the notice rule sets the VML error status 1000 once per call,
// right after the index lookup, when the index is not 2; the call goes on
// with that index. Scalars travel by value with every chunk: the
// Fortran-convention variants read them through the caller's addresses
// again for each chunk. Pack and unpack call their kernel directly and
// once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "rvn/core/service.h"
#include "rvn/core/vml.h"
#include "rvn/export.h"
#include "rvn_vml.h"
#include "service/checks.hpp"
#include "vml/services.hpp"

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
// more than one input).
enum class IndexRule { plain, notice };

// Error path: the report first, then the status.
RVN_COLD void report(const char* name, rvn_int position, int32_t status);
// A table or the index entry could not be resolved.
RVN_COLD void missing_kernel();

// Fills the empty table caches; false when a lookup came back empty.
RVN_COLD bool resolve_tables(Caches& c, const Names& names);
RVN_COLD IndexEntry resolve_index(Caches& c);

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
[[gnu::always_inline]] inline bool present(const char* name, const void* address, rvn_int position) {
  if (address == nullptr) [[unlikely]] {
    report(name, position, RVN_VML_STATUS_BADMEM);
    return false;
  }
  return true;
}
template <std::size_t K, std::size_t... I>
[[gnu::always_inline]] inline bool all_present(const char* name, const Array (&arrays)[K], std::index_sequence<I...>) {
  return (present(name, arrays[I].address, arrays[I].position) && ...);
}
template <std::size_t K>
[[gnu::always_inline]] inline bool accepted(const char* name, rvn_int n, const Array (&arrays)[K]) {
  return counted(name, n) && all_present(name, arrays, std::make_index_sequence<K>());
}

// Everything between the tests and the kernel: the library, the tables, a
// vm variant's mode (mode not null), the table index and the row's rule;
// then work(index, own), then the previous mode again. own: the loader's
// services are this library's, so that their values are read in place of
// the calls (services.hpp).
template <IndexRule Rule, class Work>
[[gnu::always_inline]] inline void with_index(Caches& c, const Names& names, const int32_t* mode, Work&& work) {
  const bool own = own_services();
  load_kernel_library(own);
  if (c.ttab.load(std::memory_order_relaxed) == nullptr || c.ctab.load(std::memory_order_relaxed) == nullptr)
      [[unlikely]] {
    if (!resolve_tables(c, names)) return missing_kernel();
  }

  int32_t previous = 0;
  if (mode != nullptr) previous = set_mode(mode, own);

  IndexEntry index_of = c.func_adr1.load(std::memory_order_relaxed);
  if (index_of == nullptr) [[unlikely]] {
    index_of = resolve_index(c);
    if (index_of == nullptr) {
      if (mode != nullptr) set_mode(&previous, own);
      return missing_kernel();
    }
  }
  const int32_t index = index_of(cpu_tier_index(own));
  if constexpr (Rule == IndexRule::notice) {
    if (index != kUsualIndex) notice();
  }

  work(static_cast<rvn_int>(index), own);

  if (mode != nullptr) set_mode(&previous, own);
}

// A count of more than one chunk, out of the way of the usual call: run
// (as chunked takes it) for each chunk.
template <class Run>
[[gnu::cold, gnu::noinline]] void many_chunks(Caches& c, rvn_int n, rvn_int index, Run run) {
  for (rvn_int rem = n; rem > 0; rem -= kChunk) {
    const int32_t count = static_cast<int32_t>(rem <= kChunk ? rem : kChunk);
    const rvn_int done = n - rem;
    void* handle = rvn_vml_serv_get_dll_handle();
    run(c.ttab.load(std::memory_order_relaxed)[index], count, done, handle,
        c.ctab.load(std::memory_order_relaxed)[index]);
  }
}

// The count chunks: run(kernel entry, count, elements done, handle,
// constant) for each. A count of one chunk makes its one call straight,
// as the last thing the wrapper does.
template <IndexRule Rule, class Run>
[[gnu::always_inline]] inline void chunked(Caches& c, const Names& names, rvn_int n, const int32_t* mode, Run&& run) {
  with_index<Rule>(c, names, mode, [&](rvn_int index, bool own) __attribute__((always_inline)) {
    if (n <= kChunk) [[likely]] {
      void* handle = kernel_library_handle(own);
      return run(c.ttab.load(std::memory_order_relaxed)[index], static_cast<int32_t>(n), rvn_int{0}, handle,
                 c.ctab.load(std::memory_order_relaxed)[index]);
    }
    many_chunks(c, n, index, run);
  });
}

// The bodies of the threaded shapes. Thread is the shape's threader; mode
// is null in the variants without one, else the address whose 32 bits
// VMLSETMODE_ reads. Array positions are those of the C-convention list.

// y[i] = F(a[i]).
template <auto Thread, IndexRule Rule, class In, class Out>
[[gnu::always_inline]] inline void one_arg(Caches& c, const Names& names, rvn_int n, const In* a, Out* y,
                                           const int32_t* mode) {
  if (!accepted(names.name, n, {Array{a, 2}, Array{y, 3}})) return;
  chunked<Rule>(c, names, n, mode, [=](const void* kernel, int32_t count, rvn_int done, void* handle, float k) {
    Thread(kernel, count, a + done, y + done, handle, k);
  });
}

// y[i] = F(a[i], b[i]).
template <auto Thread, IndexRule Rule, class T>
[[gnu::always_inline]] inline void two_in(Caches& c, const Names& names, rvn_int n, const T* a, const T* b, T* y,
                                          const int32_t* mode) {
  if (!accepted(names.name, n, {Array{a, 2}, Array{b, 3}, Array{y, 4}})) return;
  chunked<Rule>(c, names, n, mode, [=](const void* kernel, int32_t count, rvn_int done, void* handle, float k) {
    Thread(kernel, count, a + done, b + done, y + done, handle, k);
  });
}

// y1[i], y2[i] from a[i].
template <auto Thread, IndexRule Rule, class T>
[[gnu::always_inline]] inline void two_out(Caches& c, const Names& names, rvn_int n, const T* a, T* y1, T* y2,
                                           const int32_t* mode) {
  if (!accepted(names.name, n, {Array{a, 2}, Array{y1, 3}, Array{y2, 4}})) return;
  chunked<Rule>(c, names, n, mode, [=](const void* kernel, int32_t count, rvn_int done, void* handle, float k) {
    Thread(kernel, count, a + done, y1 + done, y2 + done, handle, k);
  });
}

// The exponent as the shape's threader takes it: one value of the element
// type, or for double complex its two parts.
template <class T>
inline void pass_exponent(void (*thread)(const void*, int32_t, const T*, T*, void*, T, float), const void* kernel,
                          int32_t n, const T* a, T* y, void* handle, const T& b, float constant) {
  thread(kernel, n, a, y, handle, b, constant);
}
inline void pass_exponent(void (*thread)(const void*, int32_t, const RVN_Complex16*, RVN_Complex16*, void*, double,
                                         double, float),
                          const void* kernel, int32_t n, const RVN_Complex16* a, RVN_Complex16* y, void* handle,
                          const RVN_Complex16& b, float constant) {
  thread(kernel, n, a, y, handle, b.real, b.imag, constant);
}

// y[i] = a[i] to the power *b; b, the third argument, is never tested.
template <auto Thread, IndexRule Rule, class T>
[[gnu::always_inline]] inline void scalar_power(Caches& c, const Names& names, rvn_int n, const T* a, const T* b,
                                                T* y, const int32_t* mode) {
  if (!accepted(names.name, n, {Array{a, 2}, Array{y, 4}})) return;
  chunked<Rule>(c, names, n, mode, [=](const void* kernel, int32_t count, rvn_int done, void* handle, float k) {
    pass_exponent(Thread, kernel, count, a + done, y + done, handle, *b, k);
  });
}

// y[i] from a[i], b[i] and the coefficients (positions 4 to 7, never
// tested); y is argument 8.
template <auto Thread, IndexRule Rule, class T>
[[gnu::always_inline]] inline void linear_fraction(Caches& c, const Names& names, rvn_int n, const T* a, const T* b,
                                                   const T* k1, const T* k2, const T* k3, const T* k4, T* y,
                                                   const int32_t* mode) {
  if (!accepted(names.name, n, {Array{a, 2}, Array{b, 3}, Array{y, 8}})) return;
  chunked<Rule>(c, names, n, mode, [=](const void* kernel, int32_t count, rvn_int done, void* handle, float k) {
    Thread(kernel, count, a + done, b + done, y + done, handle, *k1, *k2, *k3, *k4, k);
  });
}

// The last argument of every pack and unpack kernel.
inline constexpr int32_t kPackKernelForm = 2;

// The increment of a Fortran-convention pack or unpack name: read through
// its address only when the kernel is called.
struct ByAddress {
  const rvn_int* address;
};
inline rvn_int value_of(ByAddress x) { return *x.address; }
template <class X>
inline X value_of(X x) {
  return x;
}

// Pack and unpack: only the count is tested; the kernel of the table gets
// the whole count, the other arguments as they came (the increment as a
// value) and the form constant, once.
template <class T, class Third, class Fourth>
[[gnu::always_inline]] inline void packed(Caches& c, const Names& names, rvn_int n, const T* a, Third third,
                                          Fourth fourth, const int32_t* mode) {
  if (!counted(names.name, n)) return;
  with_index<IndexRule::plain>(c, names, mode, [&](rvn_int index, bool) {
    using Kernel = void (*)(rvn_int, const T*, decltype(value_of(third)), decltype(value_of(fourth)), int32_t);
    reinterpret_cast<Kernel>(c.ttab.load(std::memory_order_relaxed)[index])(n, a, value_of(third), value_of(fourth),
                                                                            kPackKernelForm);
  });
}

}  // namespace rvn::vml
