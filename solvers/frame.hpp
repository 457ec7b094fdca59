// The solver callback frame, told once for every solver table: each name
// of a row's set enters the one step sequence (service/frame.hpp)
// untraced, with no checker: it installs the row's hooks in the order
// error report, progress, pivot, then calls the row's core entry
// rvn_<core>_<name> with every argument as it came (and, for a row whose
// tail is ONE, the 32-bit 1 after them), and returns the core entry's
// result unchanged. Nothing is read, tested, traced or kept.
#ifndef RVN_SOLVERS_FRAME_HPP
#define RVN_SOLVERS_FRAME_HPP

#include "rvn/core/service.h"
#include "rvn/core/solvers.h"
#include "rvn/export.h"
#include "rvn/kinds.h"
#include "rvn/names.h"
#include "service/checks.hpp"
#include "service/frame.hpp"

namespace rvn::solvers {

// The name of a row whose upper-case name keeps its letter group in lower
// case still spells the same letters.
constexpr bool same_letters(const char* a, const char* b) {
  auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (; *a && *b; ++a, ++b)
    if (up(*a) != up(*b)) return false;
  return *a == *b;
}

}  // namespace rvn::solvers

#define RVN_SOLVER_SPELLING_UP(l, U) rvn::is_upper_of(#U, #l)
#define RVN_SOLVER_SPELLING_KEEP(l, U) (rvn::solvers::same_letters(#U, #l) && !rvn::is_upper_of(#U, #l))

// The hooks column: XPP the error-report, progress and pivot adapters, P
// the progress adapter alone, NONE none.
#define RVN_SOLVER_HOOK_XPP PIVOT
#define RVN_SOLVER_HOOK_P PROGRESS_ONLY
#define RVN_SOLVER_HOOK_NONE NOHOOK

#define RVN_SOLVER(l, U, spelling, names, core, hooks, tail, R, ...)                                   \
  static_assert(RVN_SOLVER_SPELLING_##spelling(l, U), "upper-case name of " #l);                      \
  RVN_SOLVER_ROW_(rvn_solverrow_##l, R, RVN_SOLVER_HOOK_##hooks, rvn_##core##_##l, tail)              \
  RVN_NAMES_##names(RVN_UNTRACED_VARIANT, (rvn_solverrow_##l, R, NONE, __VA_ARGS__), l, U)
#define RVN_SOLVER_ROW_(ID, R, H, CORE, tail) \
  RVN_UNTRACED_ROW(ID, R, H, rvn::no_check, CORE, (RVN_SOLVER_TAIL_ARG_##tail))

#endif
