// The solver callback frame, told once for every solver table: each name
// of a row's set installs the row's hooks in the order error report,
// progress, pivot, then calls the row's core entry rvn_<core>_<name> with
// every argument as it came (and, for a row whose tail is ONE, the 32-bit
// 1 after them), and returns the core entry's result unchanged. Nothing is
// read, tested, traced or kept.
#ifndef RVN_SOLVERS_FRAME_HPP
#define RVN_SOLVERS_FRAME_HPP

#include "rvn/core/service.h"
#include "rvn/core/solvers.h"
#include "rvn/export.h"
#include "rvn/kinds.h"
#include "rvn/names.h"
#include "service/checks.hpp"

namespace rvn::solvers {

enum class Hooks { XPP, P, NONE };

// The adapters' addresses are taken through their exported names, so a
// definition elsewhere in the process is what the core receives.
template <Hooks H>
inline void install_hooks() {
  if constexpr (H == Hooks::XPP) {
    rvn_serv_set_xerbla_interface(cdecl_xerbla);
    rvn_serv_set_progress_interface(cdecl_progress);
    rvn_serv_set_pardiso_pivot(cdecl_pardiso_pivot);
  } else if constexpr (H == Hooks::P) {
    rvn_serv_set_progress_interface(cdecl_progress);
  }
}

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

#define RVN_SOLVER_VARIANT(name, ctx) RVN_SOLVER_VARIANT_(name, RVN_PP_UNPACK ctx)
#define RVN_SOLVER_VARIANT_(...) RVN_SOLVER_VARIANT__(__VA_ARGS__)
#define RVN_SOLVER_VARIANT__(name, l, core, hooks, tail, R, ...)                       \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__)) {                   \
    rvn::solvers::install_hooks<rvn::solvers::Hooks::hooks>();                          \
    return rvn_##core##_##l(RVN_ARGS(__VA_ARGS__) RVN_SOLVER_TAIL_ARG_##tail);          \
  }

#define RVN_SOLVER(l, U, spelling, names, core, hooks, tail, R, ...)                    \
  static_assert(RVN_SOLVER_SPELLING_##spelling(l, U), "upper-case name of " #l);       \
  RVN_NAMES_##names(RVN_SOLVER_VARIANT, (l, core, hooks, tail, R, __VA_ARGS__), l, U)

#endif
