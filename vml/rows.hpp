// From a table row to the six exported names of its function.
//
// Each row macro below checks the row's columns at compile time, gives the
// function its caches and names, defines its frame function
// p<F>_frame(n, <the Fortran-convention arguments of its form>, mode) over
// the shape's body in frame.hpp, and stamps the six names of
// RVN_VML_VARIANTS (rvn/vml_variants.h), each handing its arguments to the
// frame function: the C names as RVN_VML_CFWD_<form>, the Fortran names as
// RVN_VML_FFWD_<form>.
#pragma once

#include "frame.hpp"
#include "rvn/vml_variants.h"

#define RVN_VML_RULE_plain rvn::vml::IndexRule::plain
#define RVN_VML_RULE_notice rvn::vml::IndexRule::notice

// A row's compile-time checks, its caches and names.
#define RVN_VML_ROW(p, P, F, UF, lf, NAME)                                                                        \
  static_assert(rvn::is_upper_of(#P, #p), "precision letters of v" #p #F);                                        \
  static_assert(rvn::is_upper_of(#UF, #F), "upper-case name of v" #p #F);                                         \
  static_assert(rvn::vml::is_lower_of(#lf, #F), "lower-case name of v" #p #F);                                    \
  static_assert(rvn::same_text(NAME, "v" #p #F), "reported name of v" #p #F);                                     \
  namespace {                                                                                                     \
  constinit rvn::vml::Caches p##F##_caches;                                                                       \
  constexpr rvn::vml::Names p##F##_names{NAME, "rvn_vml_kernel_" #p #F "_ttab", "rvn_vml_kernel_" #p #F "_ctab"}; \
  }

// One exported name of the calling shape call (RVN_VML_VARIANTS).
#define RVN_VML_DEFINE(name, call, frame, form, p, S) \
  extern "C" RVN_EXPORT void name(RVN_VML_PARAMS(call, form, p, S)) { RVN_VML_FORWARD_##call(frame, form); }
#define RVN_VML_FORWARD_C(frame, form) frame(n, RVN_VML_CFWD_##form, nullptr)
#define RVN_VML_FORWARD_C_MODE(frame, form)                    \
  const int64_t m = mode; /* VMLSETMODE_ reads the low half */ \
  frame(n, RVN_VML_CFWD_##form, reinterpret_cast<const int32_t*>(&m))
#define RVN_VML_FORWARD_FORTRAN(frame, form) frame(*n, RVN_VML_FFWD_##form, nullptr)
#define RVN_VML_FORWARD_FORTRAN_MODE(frame, form) frame(*n, RVN_VML_FFWD_##form, mode)

// The six names of a row of the given form.
#define RVN_VML_STAMP(p, P, F, UF, lf, form, S) \
  RVN_VML_VARIANTS(RVN_VML_DEFINE, p, P, F, UF, lf, p##F##_frame, form, p, S)

// How each form's names hand their arguments on: scalars as addresses (a
// C name's own parameter), read when a chunk is handed on; the increment of
// pack and unpack as a value, or as its address, read when the kernel is
// called.
#define RVN_VML_CFWD_1 a, y
#define RVN_VML_FFWD_1 a, y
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

// A threaded row: its frame function takes the Fortran-convention
// arguments of the form and runs the shape's body (frame.hpp) on the
// shape's threader under the row's index rule.
#define RVN_VML_THREADED_FRAME(p, P, F, UF, lf, NAME, S, RULE, form, body)                                      \
  RVN_VML_ROW(p, P, F, UF, lf, NAME)                                                                            \
  namespace {                                                                                                   \
  [[gnu::always_inline]] inline void p##F##_frame(rvn_int n, RVN_VML_FARGS_##form(p, S), const int32_t* mode) { \
    rvn::vml::body<rvn_vml_serv_threader_##S, RVN_VML_RULE_##RULE>(p##F##_caches, p##F##_names, n,              \
                                                                    RVN_VML_FFWD_##form, mode);                 \
  }                                                                                                             \
  }                                                                                                             \
  RVN_VML_STAMP(p, P, F, UF, lf, form, S)

#define RVN_VML_1_FRAME(p, P, F, UF, lf, NAME, S, RULE) \
  RVN_VML_THREADED_FRAME(p, P, F, UF, lf, NAME, S, RULE, 1, one_arg)
#define RVN_VML_2_FRAME(p, P, F, UF, lf, NAME, S, RULE) \
  RVN_VML_THREADED_FRAME(p, P, F, UF, lf, NAME, S, RULE, 2, two_in)
#define RVN_VML_1_2_FRAME(p, P, F, UF, lf, NAME, S, RULE) \
  RVN_VML_THREADED_FRAME(p, P, F, UF, lf, NAME, S, RULE, 1_2, two_out)
#define RVN_VML_POWX_FRAME(p, P, F, UF, lf, NAME, S, RULE) \
  RVN_VML_THREADED_FRAME(p, P, F, UF, lf, NAME, S, RULE, POWX, scalar_power)
#define RVN_VML_LINFRAC_FRAME(p, P, F, UF, lf, NAME, S, RULE) \
  RVN_VML_THREADED_FRAME(p, P, F, UF, lf, NAME, S, RULE, LINFRAC, linear_fraction)

// Pack and unpack: the frame function takes the third and fourth arguments
// as the kernel does; the function part is the form.
#define RVN_VML_PACK_FRAME(p, P, F, UF, lf, NAME)                                                    \
  RVN_VML_ROW(p, P, F, UF, lf, NAME)                                                                 \
  namespace {                                                                                        \
  template <class Third, class Fourth>                                                               \
  [[gnu::always_inline]] inline void p##F##_frame(rvn_int n, const RVN_VML_ELEM_##p* a, Third third, \
                                                  Fourth fourth, const int32_t* mode) {              \
    rvn::vml::packed(p##F##_caches, p##F##_names, n, a, third, fourth, mode);                        \
  }                                                                                                  \
  }                                                                                                  \
  RVN_VML_STAMP(p, P, F, UF, lf, F, none)
