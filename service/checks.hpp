// The checker vocabulary shared by every family that checks its arguments
// in the layer, and the compile-time checks of table rows.
#pragma once

#include <cstdint>

#include "rvn/check_terms.hpp"
#include "rvn/core/service.h"
#include "rvn/dims.hpp"

namespace rvn {

// Compile-time check of a trace format literal: "NAME(" then one conversion
// per argument in order ("%lli" integer, "%c" letter, "%p" address),
// separated by commas, then ")".
constexpr bool format_matches(const char* fmt, const char* name, const char* kinds) {
  while (*name) {
    if (*fmt++ != *name++) return false;
  }
  if (*fmt++ != '(') return false;
  for (const char* k = kinds; *k; ++k) {
    if (k != kinds && *fmt++ != ',') return false;
    const char* conv = *k == 'i' ? "%lli" : *k == 'c' ? "%c" : *k == 'p' ? "%p" : nullptr;
    if (!conv) return false;
    while (*conv) {
      if (*fmt++ != *conv++) return false;
    }
  }
  return fmt[0] == ')' && fmt[1] == '\0';
}

constexpr bool is_upper_of(const char* upper, const char* lower) {
  for (; *lower; ++upper, ++lower) {
    char c = *lower >= 'a' && *lower <= 'z' ? static_cast<char>(*lower - 'a' + 'A') : *lower;
    if (*upper != c) return false;
  }
  return *upper == '\0';
}

// An xerbla name literal is the upper-case routine name, possibly padded
// with blanks.
constexpr bool is_padded_name(const char* literal, const char* name) {
  while (*name) {
    if (*literal++ != *name++) return false;
  }
  while (*literal == ' ') ++literal;
  return *literal == '\0';
}

constexpr bool same_text(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// 1-based position of an argument name in a row's argument list, 0 if absent.
template <int N>
constexpr int arg_position(const char* const (&names)[N], const char* name) {
  for (int i = 0; i < N; ++i) {
    if (same_text(names[i], name)) return i + 1;
  }
  return 0;
}

// The option-letter comparisons and max1 are the records' terms
// (rvn/check_terms.hpp).

}  // namespace rvn

// Compile-time checks of a row: the upper-case name matches the lower-case
// one and the trace format, which names the routine TRACE_NAME, has one
// conversion of the right class per argument.
#define RVN_ROW_CHECKS_AS(l, U, TRACE_NAME, FMT, ...)                             \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l);                 \
  static_assert(                                                                      \
      [] {                                                                            \
        constexpr char kinds[] = RVN_KINDCHARS(__VA_ARGS__);                         \
        return rvn::format_matches(FMT, TRACE_NAME, kinds);                           \
      }(),                                                                            \
      "trace format of " #l " disagrees with its argument kinds");
#define RVN_ROW_CHECKS(l, U, FMT, ...) RVN_ROW_CHECKS_AS(l, U, #U, FMT, __VA_ARGS__)

// Checker tests. Each names its argument; its position must be that
// argument's place in the row. The first failing test decides.
#define RVN_T_POS(p, a) \
  static_assert(rvn::arg_position(rvn_names, #a) == (p), "checker position of " #a);
#define RVN_T_IF(p, a, cond) \
  RVN_T_POS(p, a) if (pos == 0 && (cond)) pos = (p);
#define RVN_T_LET(p, a, ...) RVN_T_IF(p, a, !rvn::letter_in(a, __VA_ARGS__))
#define RVN_T_NEG(p, a) RVN_T_IF(p, a, *a < 0)
#define RVN_T_ZERO(p, a) RVN_T_IF(p, a, *a == 0)
#define RVN_T_LD(p, a, rows) RVN_T_IF(p, a, *a < rvn::max1(rows))
// A workspace size below its minimum, unless it is -1 (a workspace query).
#define RVN_T_WORK(p, a, minimum) RVN_T_IF(p, a, *a < (minimum) && *a != -1)

// The start of every checker body: the row's argument names for the
// position checks and the position of the first failing test, 0 if none.
#define RVN_CHECKER_PROLOGUE(...)                                                           \
  [[maybe_unused]] static constexpr const char* rvn_names[] = RVN_ARGNAMES(__VA_ARGS__); \
  rvn_int pos = 0;
