// The vector-function wrapper frame for the shapes beyond one input and one
// output: two inputs, two outputs, scalar arguments, and pack and unpack,
// whose kernel is called directly and once.
//
// The steps are those of the one-argument frame (frame.hpp), whose caches,
// names, error report and lookups these bodies share: the count test, the
// array addresses tested in argument order, the kernel library, the two
// tables, a vm variant's mode, the table index asked for on every call, the
// chunks, the mode restored. A row with the notice rule sets the VML error
// status 1000 once per call, right after the index lookup, when the index
// is not 2; the call goes on with that index. Scalars travel by value with
// every chunk: the Fortran-convention variants read them through the
// caller's addresses again for each chunk.
#pragma once

#include <cstddef>

#include "frame.hpp"
#include "rvn/core_vml2.h"
#include "rvn/vml2_shapes.h"
#include "rvn_vml.h"

namespace rvn::vml {

// The last argument of every pack and unpack kernel.
inline constexpr int32_t kPackKernelForm = 2;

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

// y[i] = F(a[i], b[i]).
template <class T, IndexRule Rule, auto Thread>
[[gnu::always_inline]] inline void two_in(Caches& c, const Names& names, rvn_int n, const T* a, const T* b, T* y,
                                          const int32_t* mode) {
  if (!accepted(names.name, n, {Array{a, 2}, Array{b, 3}, Array{y, 4}})) return;
  chunked<Rule>(c, names, n, mode, [&](const void* kernel, int32_t count, rvn_int done, void* handle, float k) {
    Thread(kernel, count, a + done, b + done, y + done, handle, k);
  });
}

// y1[i], y2[i] from a[i].
template <class T, IndexRule Rule, auto Thread>
[[gnu::always_inline]] inline void two_out(Caches& c, const Names& names, rvn_int n, const T* a, T* y1, T* y2,
                                           const int32_t* mode) {
  if (!accepted(names.name, n, {Array{a, 2}, Array{y1, 3}, Array{y2, 4}})) return;
  chunked<Rule>(c, names, n, mode, [&](const void* kernel, int32_t count, rvn_int done, void* handle, float k) {
    Thread(kernel, count, a + done, y1 + done, y2 + done, handle, k);
  });
}

// y[i] = a[i] to the power *b; b, the third argument, is never tested.
template <class T, IndexRule Rule, auto Thread>
[[gnu::always_inline]] inline void scalar_power(Caches& c, const Names& names, rvn_int n, const T* a, const T* b,
                                                T* y, const int32_t* mode) {
  if (!accepted(names.name, n, {Array{a, 2}, Array{y, 4}})) return;
  chunked<Rule>(c, names, n, mode, [&](const void* kernel, int32_t count, rvn_int done, void* handle, float k) {
    pass_exponent(Thread, kernel, count, a + done, y + done, handle, *b, k);
  });
}

// y[i] from a[i], b[i] and the coefficients (positions 4 to 7, never
// tested); y is argument 8.
template <class T, IndexRule Rule, auto Thread>
[[gnu::always_inline]] inline void linear_fraction(Caches& c, const Names& names, rvn_int n, const T* a, const T* b,
                                                   const T* k1, const T* k2, const T* k3, const T* k4, T* y,
                                                   const int32_t* mode) {
  if (!accepted(names.name, n, {Array{a, 2}, Array{b, 3}, Array{y, 8}})) return;
  chunked<Rule>(c, names, n, mode, [&](const void* kernel, int32_t count, rvn_int done, void* handle, float k) {
    Thread(kernel, count, a + done, b + done, y + done, handle, *k1, *k2, *k3, *k4, k);
  });
}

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
  with_index<IndexRule::plain>(c, names, mode, [&](rvn_int index) {
    using Kernel = void (*)(rvn_int, const T*, decltype(value_of(third)), decltype(value_of(fourth)), int32_t);
    reinterpret_cast<Kernel>(c.ttab.load(std::memory_order_relaxed)[index])(n, a, value_of(third), value_of(fourth),
                                                                            kPackKernelForm);
  });
}

}  // namespace rvn::vml

// A row's compile-time checks, its caches and names.
#define RVN_VML2_ROW(p, P, F, UF, lf, NAME)                                                                   \
  static_assert(rvn::is_upper_of(#P, #p), "precision letters of v" #p #F);                                   \
  static_assert(rvn::is_upper_of(#UF, #F), "upper-case name of v" #p #F);                                    \
  static_assert(rvn::vml::is_lower_of(#lf, #F), "lower-case name of v" #p #F);                               \
  static_assert(rvn::same_text(NAME, "v" #p #F), "reported name of v" #p #F);                               \
  namespace {                                                                                                 \
  constinit rvn::vml::Caches p##F##_caches;                                                                   \
  constexpr rvn::vml::Names p##F##_names{NAME, "rvn_vml_kernel_" #p #F "_ttab", "rvn_vml_kernel_" #p #F "_ctab"}; \
  }

// The six name variants of a row of the given form, each handing its
// arguments to the row's frame function p<F>_frame(n, ..., mode): the C
// names as RVN_VML_CFWD_<form>, the Fortran names as RVN_VML_FFWD_<form>.
#define RVN_VML2_SIX(p, P, F, UF, lf, FORM)                                                                 \
  extern "C" RVN_EXPORT void v##p##F(rvn_int n, RVN_VML_CARGS_##FORM(RVN_VML_ELEM_##p)) {                  \
    p##F##_frame(n, RVN_VML_CFWD_##FORM, nullptr);                                                          \
  }                                                                                                         \
  extern "C" RVN_EXPORT void vm##p##F(rvn_int n, RVN_VML_CARGS_##FORM(RVN_VML_ELEM_##p), int64_t mode) {   \
    const int64_t m = mode; /* VMLSETMODE_ reads the low half */                                           \
    p##F##_frame(n, RVN_VML_CFWD_##FORM, reinterpret_cast<const int32_t*>(&m));                             \
  }                                                                                                         \
  extern "C" RVN_EXPORT void V##P##UF##_(const rvn_int* n, RVN_VML_FARGS_##FORM(RVN_VML_ELEM_##p)) {       \
    p##F##_frame(*n, RVN_VML_FFWD_##FORM, nullptr);                                                         \
  }                                                                                                         \
  extern "C" RVN_EXPORT void VM##P##UF##_(const rvn_int* n, RVN_VML_FARGS_##FORM(RVN_VML_ELEM_##p),        \
                                          const int32_t* mode) {                                            \
    p##F##_frame(*n, RVN_VML_FFWD_##FORM, mode);                                                            \
  }                                                                                                         \
  extern "C" RVN_EXPORT void v##p##lf##_(const rvn_int* n, RVN_VML_FARGS_##FORM(RVN_VML_ELEM_##p)) {       \
    p##F##_frame(*n, RVN_VML_FFWD_##FORM, nullptr);                                                         \
  }                                                                                                         \
  extern "C" RVN_EXPORT void vm##p##lf##_(const rvn_int* n, RVN_VML_FARGS_##FORM(RVN_VML_ELEM_##p),        \
                                          const int32_t* mode) {                                            \
    p##F##_frame(*n, RVN_VML_FFWD_##FORM, mode);                                                            \
  }

// How each form's names hand their arguments on: scalars as addresses (a
// C name's own parameter), read when a chunk is handed on; the increment of
// pack and unpack as a value, or as its address, read when the kernel is
// called.
#define RVN_VML_CFWD_2 a, b, y
#define RVN_VML_FFWD_2 a, b, y
#define RVN_VML_CFWD_1_2 a, y1, y2
#define RVN_VML_FFWD_1_2 a, y1, y2
#define RVN_VML_CFWD_POWX a, &b, y
#define RVN_VML_FFWD_POWX a, b, y
#define RVN_VML_CFWD_LINFRAC a, b, &k1, &k2, &k3, &k4, y
#define RVN_VML_FFWD_LINFRAC a, b, k1, k2, k3, k4, y
#define RVN_VML_CFWD_PackI a, inc, y
#define RVN_VML_FFWD_PackI a, rvn::vml::ByAddress{inc}, y
#define RVN_VML_CFWD_PackV a, index, y
#define RVN_VML_FFWD_PackV a, index, y
#define RVN_VML_CFWD_PackM a, mask, y
#define RVN_VML_FFWD_PackM a, mask, y
#define RVN_VML_CFWD_UnpackI a, y, inc
#define RVN_VML_FFWD_UnpackI a, y, rvn::vml::ByAddress{inc}
#define RVN_VML_CFWD_UnpackV a, y, index
#define RVN_VML_FFWD_UnpackV a, y, index
#define RVN_VML_CFWD_UnpackM a, y, mask
#define RVN_VML_FFWD_UnpackM a, y, mask

#define RVN_VML_2_FRAME(p, P, F, UF, lf, NAME, S, RULE)                                                       \
  RVN_VML2_ROW(p, P, F, UF, lf, NAME)                                                                        \
  namespace {                                                                                                 \
  using p##F##_t = RVN_VML_ELEM_##p;                                                                          \
  [[gnu::always_inline]] inline void p##F##_frame(rvn_int n, const p##F##_t* a, const p##F##_t* b, p##F##_t* y, \
                                                  const int32_t* mode) {                                     \
    rvn::vml::two_in<p##F##_t, RVN_VML_RULE_##RULE, rvn_vml_serv_threader_##S>(p##F##_caches, p##F##_names, n, a, \
                                                                                  b, y, mode);                  \
  }                                                                                                           \
  }                                                                                                           \
  RVN_VML2_SIX(p, P, F, UF, lf, 2)

#define RVN_VML_1_2_FRAME(p, P, F, UF, lf, NAME, S, RULE)                                                     \
  RVN_VML2_ROW(p, P, F, UF, lf, NAME)                                                                        \
  namespace {                                                                                                 \
  using p##F##_t = RVN_VML_ELEM_##p;                                                                          \
  [[gnu::always_inline]] inline void p##F##_frame(rvn_int n, const p##F##_t* a, p##F##_t* y1, p##F##_t* y2,    \
                                                  const int32_t* mode) {                                     \
    rvn::vml::two_out<p##F##_t, RVN_VML_RULE_##RULE, rvn_vml_serv_threader_##S>(p##F##_caches, p##F##_names, n, \
                                                                                   a, y1, y2, mode);           \
  }                                                                                                           \
  }                                                                                                           \
  RVN_VML2_SIX(p, P, F, UF, lf, 1_2)

#define RVN_VML_POWX_FRAME(p, P, F, UF, lf, NAME, S, RULE)                                                    \
  RVN_VML2_ROW(p, P, F, UF, lf, NAME)                                                                        \
  namespace {                                                                                                 \
  using p##F##_t = RVN_VML_ELEM_##p;                                                                          \
  [[gnu::always_inline]] inline void p##F##_frame(rvn_int n, const p##F##_t* a, const p##F##_t* b, p##F##_t* y, \
                                                  const int32_t* mode) {                                     \
    rvn::vml::scalar_power<p##F##_t, RVN_VML_RULE_##RULE, rvn_vml_serv_threader_##S>(p##F##_caches,           \
                                                                                        p##F##_names, n, a, b, \
                                                                                        y, mode);             \
  }                                                                                                           \
  }                                                                                                           \
  RVN_VML2_SIX(p, P, F, UF, lf, POWX)

#define RVN_VML_LINFRAC_FRAME(p, P, F, UF, lf, NAME, S, RULE)                                                 \
  RVN_VML2_ROW(p, P, F, UF, lf, NAME)                                                                        \
  namespace {                                                                                                 \
  using p##F##_t = RVN_VML_ELEM_##p;                                                                          \
  [[gnu::always_inline]] inline void p##F##_frame(rvn_int n, const p##F##_t* a, const p##F##_t* b,            \
                                                  const p##F##_t* k1, const p##F##_t* k2, const p##F##_t* k3, \
                                                  const p##F##_t* k4, p##F##_t* y, const int32_t* mode) {     \
    rvn::vml::linear_fraction<p##F##_t, RVN_VML_RULE_##RULE, rvn_vml_serv_threader_##S>(                      \
        p##F##_caches, p##F##_names, n, a, b, k1, k2, k3, k4, y, mode);                                       \
  }                                                                                                           \
  }                                                                                                           \
  RVN_VML2_SIX(p, P, F, UF, lf, LINFRAC)

// Pack and unpack: the frame function takes the third and fourth arguments
// as the kernel does.
#define RVN_VML_PACK_FRAME(p, P, F, UF, lf, NAME)                                                             \
  RVN_VML2_ROW(p, P, F, UF, lf, NAME)                                                                        \
  namespace {                                                                                                 \
  template <class Third, class Fourth>                                                                        \
  [[gnu::always_inline]] inline void p##F##_frame(rvn_int n, const RVN_VML_ELEM_##p* a, Third third,          \
                                                  Fourth fourth, const int32_t* mode) {                      \
    rvn::vml::packed(p##F##_caches, p##F##_names, n, a, third, fourth, mode);                                 \
  }                                                                                                           \
  }                                                                                                           \
  RVN_VML2_SIX(p, P, F, UF, lf, F)
