// Expansion of the BLAS table rows into wrappers, checkers and dispatchers.
#pragma once

#include "core_decls.hpp"
#include "service/trace_rows.hpp"

namespace rvn::blas {
// Default timing rule: RVN_BLAS_TIMING expands to this constant, which becomes a template argument
// of traced_call and rejected_call, so it has to stay a compile-time constant. The row macros look
// the macro up when a row is expanded, not when they are defined, so a redefinition affects just
// the rows expanded while it is in force.
inline constexpr Timing kTiming = Timing::WhileNonzero;
}

// The second-reading rule of the rows being expanded. A table whose
// routines read the timer a second time whenever the mode is 1 redefines
// it around its rows (push_macro / pop_macro).
#define RVN_BLAS_TIMING rvn::blas::kTiming

// Traced body shared by a routine's name variants.
#define RVN_BLAS_TRACED(l, U, R, FMT, ...)                                                   \
  static RVN_NOINLINE RVN_RESULT(R) rvn_traced_##l(rvn::ModeAddr& cache, int32_t first,      \
                                                   RVN_PARAMS(__VA_ARGS__)) {                 \
    return rvn::traced_call<RVN_BLAS_TIMING, RVN_RESULT(R)>(                                   \
        cache, first,                                                                         \
        [&]() -> RVN_RESULT(R) { return rvn_blas_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__)); }, \
        [&](char* line) { rvn_serv_snprintf_s(line, 200, 199, FMT, RVN_TVALS(__VA_ARGS__)); });      \
  }

// Counterpart of the traced body for a call the checker refused: it formats the same trace line
// from the same arguments but never calls the core routine. The checking wrapper comes here
// whatever mode it read, so first may be 0. All name variants of a routine share this one static
// function, each passing its own mode cache, and it must be expanded before them.
#define RVN_BLAS_REJECTED(l, U, R, FMT, ...)                                                  \
  static RVN_COLD void rvn_rejected_##l(rvn::ModeAddr& cache, int32_t first, RVN_PARAMS(__VA_ARGS__)) { \
    rvn::rejected_call<RVN_BLAS_TIMING>(                                                       \
        cache, first,                                                                         \
        [&](char* line) { rvn_serv_snprintf_s(line, 200, 199, FMT, RVN_TVALS(__VA_ARGS__)); }); \
  }

// Non-checking wrapper, one name variant.
#define RVN_BLAS_NC_VARIANT(name, l, R, ...)                                              \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__)) {                     \
    RVN_MODE_CACHE(cache);                                                                \
    const int32_t first = rvn::read_mode(cache);                                          \
    if (first == 0) [[likely]]                                                            \
      return rvn_blas_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));                  \
    return rvn_traced_##l(cache, first, RVN_ARGS(__VA_ARGS__));                           \
  }

// Argument-checking wrapper, one name variant.
#define RVN_BLAS_CK_VARIANT(name, l, R, ...)                                              \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__)) {                     \
    RVN_MODE_CACHE(cache);                                                                \
    rvn_serv_set_xerbla_interface(cdecl_xerbla);                                          \
    const int32_t first = rvn::read_mode(cache);                                          \
    if (rvn_blas_errchk_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__)) == 0) {         \
      if (first == 0) [[likely]]                                                          \
        return rvn_blas_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));                \
      return rvn_traced_##l(cache, first, RVN_ARGS(__VA_ARGS__));                         \
    }                                                                                     \
    rvn_rejected_##l(cache, first, RVN_ARGS(__VA_ARGS__));                                \
    return static_cast<RVN_RESULT(R)>(0); /* null for an address result */                 \
  }

// The four name variants of a routine.
#define RVN_BLAS_VARIANTS(V, l, U, R, ...) \
  V(l, l, R, __VA_ARGS__)                  \
  V(l##_, l, R, __VA_ARGS__)               \
  V(U, l, R, __VA_ARGS__)                  \
  V(rvn_blas__##l, l, R, __VA_ARGS__)

// Checker prototype.
#define RVN_BLAS_CHECKER_DECL(l, ...) \
  extern "C" int32_t rvn_blas_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));

// Checker tests. Each names its argument; its position must be that
// argument's place in the row. Tests stop at the first failure.
#define RVN_T_POS(p, a) \
  static_assert(rvn::arg_position(rvn_names, #a) == (p), "checker position of " #a);
// Expands to a static_assert followed by an unbraced if, so tests can stand side by side in a row
// without separators. It needs pos and rvn_names in scope. Because pos == 0 is evaluated first,
// cond is not evaluated after a failure, and a later test may rely on what earlier ones
// established.
#define RVN_T_IF(p, a, cond) \
  RVN_T_POS(p, a) if (pos == 0 && (cond)) pos = (p);
// Hands the pointer itself to letter_in with the accepted letters; the test fails when that
// returns false.
#define RVN_T_LET(p, a, ...) RVN_T_IF(p, a, !rvn::letter_in(a, __VA_ARGS__))
// Zero passes: a size of 0 is accepted, -1 is refused. The argument is read through its pointer
// with no null test.
#define RVN_T_NEG(p, a) RVN_T_IF(p, a, *a < 0)
// Refuses exactly 0, so a negative value such as an increment of -1 passes.
#define RVN_T_ZERO(p, a) RVN_T_IF(p, a, *a == 0)
// A value equal to the bound passes: with a bound of 5, 5 is accepted and 4 refused. rows may be
// an expression over other arguments, whose own tests belong earlier in the row.
#define RVN_T_LD(p, a, rows) RVN_T_IF(p, a, *a < rvn::max1(rows))

// TESTS arrives in parentheses so that its commas survive as one macro argument, and is unpacked
// into statements that set pos. XN must be a string literal: sizeof counts its padding, so "DGEMV
// " gives 7 - 1 = 6, where a pointer would give the pointer's size. If arguments 2 and 6 are both
// bad and tested in that order, pos stays 2, and the nonzero result keeps the wrapper from calling
// the core.
#define RVN_BLAS_CHECKER(l, U, XN, TESTS, ...)                                                \
  static_assert(rvn::is_padded_name(XN, #U), "xerbla name of " #l);                         \
  extern "C" RVN_EXPORT int32_t rvn_blas_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    [[maybe_unused]] static constexpr const char* rvn_names[] = RVN_ARGNAMES(__VA_ARGS__);    \
    rvn_int pos = 0;                                                                          \
    RVN_PP_UNPACK TESTS                                                                       \
    if (pos != 0) {                                                                           \
      cdecl_xerbla(XN, &pos, static_cast<int32_t>(sizeof(XN) - 1));                           \
      return 1;                                                                               \
    }                                                                                         \
    return 0;                                                                                 \
  }
