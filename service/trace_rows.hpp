// Row-expansion helpers shared by every traced family: trace values, hidden
// length arguments, kind strings and argument-name lists of a table row.
#pragma once

#include "rvn/kinds.h"
#include "trace_frame.hpp"

#define RVN_TV_I(n) rvn::trace_int(n)
#define RVN_TV_IW(n) rvn::trace_int(n)
#define RVN_TV_C(n) rvn::trace_letter(n)
#define RVN_TV_F(n) rvn::trace_addr(n)
#define RVN_TV_FW(n) rvn::trace_addr(n)
#define RVN_TV_D(n) rvn::trace_addr(n)
#define RVN_TV_DW(n) rvn::trace_addr(n)
#define RVN_TV_CX(n) rvn::trace_addr(n)
#define RVN_TV_CXW(n) rvn::trace_addr(n)
#define RVN_TV_Z(n) rvn::trace_addr(n)
#define RVN_TV_ZW(n) rvn::trace_addr(n)
#define RVN_TV_V(n) rvn::trace_addr(n)
#define RVN_TV_VW(n) rvn::trace_addr(n)
#define RVN_TV_IA(n) rvn::trace_addr(n)
#define RVN_TV_IAW(n) rvn::trace_addr(n)
// Per-group arrays of batched rows: the trace body holds the group count
// in rvn_groups.
#define RVN_TV_CG(n) rvn::trace_group_letter(n, rvn_groups)
#define RVN_TV_IG(n) rvn::trace_group_int(n, rvn_groups)
#define RVN_TV_S8(n) rvn::trace_addr(n)
#define RVN_TV_U8(n) rvn::trace_addr(n)
#define RVN_TV_S16(n) rvn::trace_addr(n)
#define RVN_TV_S32(n) rvn::trace_addr(n)
#define RVN_TV_S32W(n) rvn::trace_addr(n)
#define RVN_TV_(k, n) RVN_TV_##k(n)
// The trace values of a row, in argument order.
#define RVN_TVALS(...) RVN_PP_FOR_EACH(RVN_TV_, RVN_PP_COMMA, __VA_ARGS__)

// One hidden length argument of value 1 per option letter, each with a
// leading comma.
#define RVN_HA_I
#define RVN_HA_IW
#define RVN_HA_C , 1
#define RVN_HA_F
#define RVN_HA_FW
#define RVN_HA_D
#define RVN_HA_DW
#define RVN_HA_CX
#define RVN_HA_CXW
#define RVN_HA_Z
#define RVN_HA_ZW
#define RVN_HA_V
#define RVN_HA_VW
#define RVN_HA_IA
#define RVN_HA_IAW
#define RVN_HA_CG , 1
#define RVN_HA_IG
#define RVN_HA_S8
#define RVN_HA_U8
#define RVN_HA_S16
#define RVN_HA_S32
#define RVN_HA_S32W
#define RVN_HA_(k, n) RVN_HA_##k
#define RVN_HARGS(...) RVN_PP_FOR_EACH(RVN_HA_, RVN_PP_NOTHING, __VA_ARGS__)

// The conversion classes of a row as a string literal initializer.
#define RVN_KCH_(k, n) RVN_KC_##k
#define RVN_KINDCHARS(...) {RVN_PP_FOR_EACH(RVN_KCH_, RVN_PP_COMMA, __VA_ARGS__), '\0'}

// The argument names of a row, as strings.
#define RVN_ANAME_(k, n) #n
#define RVN_ARGNAMES(...) {RVN_PP_FOR_EACH(RVN_ANAME_, RVN_PP_COMMA, __VA_ARGS__)}

// Compile-time checks of a row: the upper-case name matches the lower-case
// one and the trace format has one conversion of the right class per
// argument.
#define RVN_ROW_CHECKS(l, U, FMT, ...)                                                  \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l);                 \
  static_assert(                                                                      \
      [] {                                                                            \
        constexpr char kinds[] = RVN_KINDCHARS(__VA_ARGS__);                         \
        return rvn::format_matches(FMT, #U, kinds);                                   \
      }(),                                                                            \
      "trace format of " #l " disagrees with its argument kinds");

// Per-variant statics: the read-only -1 and the cached mode address.
#define RVN_MODE_CACHE(var)                       \
  static constexpr int32_t var##_unresolved = -1; \
  constinit static rvn::ModeAddr var{&var##_unresolved}

// By-value integers print their value, widened to 64 bits; selection
// functions print their address.
#define RVN_TV_IV(n) static_cast<long long>(n)
#define RVN_TV_I4V(n) static_cast<long long>(n)
#define RVN_TV_SELS(n) rvn::trace_addr(reinterpret_cast<const void*>(n))
#define RVN_TV_SELC(n) rvn::trace_addr(reinterpret_cast<const void*>(n))
#define RVN_TV_SELC1(n) rvn::trace_addr(reinterpret_cast<const void*>(n))
#define RVN_HA_IV
#define RVN_HA_I4V
#define RVN_HA_SELS
#define RVN_HA_SELC
#define RVN_HA_SELC1
