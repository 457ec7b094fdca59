// The LAPACK family on the one wrapper frame.
//
// A source file of the family includes this header and then one table
// (lapack/*.def, rows described in lapack/lapack.def); every row becomes
// its row type and its four name variants, and a row with checker tests
// also its checker rvn_lapack_errchk_<name>. The family takes its second
// timer reading while the timing value is nonzero: a first reading of
// exactly 0.0 leaves -0.0, which counts as zero.
#pragma once

#include <climits>

#include "rvn/core/lapack.h"
#include "service/frame.hpp"

namespace rvn::lapack {

// c0 + c1*n + c2*n*n for the minimum workspace sizes, saturating at the
// largest API integer so that no workspace passes for a huge n. A linear
// minimum (c2 = 0) never forms n*n, which may overflow where it fits.
constexpr rvn_int work_poly(rvn_int n, rvn_int c0, rvn_int c1, rvn_int c2) {
  rvn_int sq = 0, a = 0, b = 0, r = 0;
  if ((c2 != 0 && (__builtin_mul_overflow(n, n, &sq) || __builtin_mul_overflow(c2, sq, &a))) ||
      __builtin_mul_overflow(c1, n, &b) || __builtin_add_overflow(a, b, &r) || __builtin_add_overflow(r, c0, &r))
    return LLONG_MAX;
  return r;
}

constexpr rvn_int min2(rvn_int a, rvn_int b) { return a < b ? a : b; }
constexpr rvn_int max2(rvn_int a, rvn_int b) { return a > b ? a : b; }

}  // namespace rvn::lapack

// Checker prototypes, for the wrappers and the tests.
#define RVN_LAPACK_CHECKER_DECL(l, ...) \
  extern "C" int32_t rvn_lapack_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));

// The checker: tests in row order, the first failure stores minus its
// position in INFO and is reported once under the routine's upper-case
// name; otherwise INFO is 0.
#define RVN_LAPACK_CHECKER(l, U, TESTS, ...)                                                   \
  extern "C" RVN_EXPORT int32_t rvn_lapack_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    RVN_CHECKER_PROLOGUE(__VA_ARGS__)                                                          \
    *info = 0;                                                                                 \
    RVN_PP_UNPACK TESTS                                                                        \
    if (pos != 0) {                                                                            \
      *info = -pos;                                                                            \
      cdecl_xerbla(#U, &pos, static_cast<int32_t>(sizeof(#U) - 1));                            \
      return 1;                                                                                \
    }                                                                                          \
    return 0;                                                                                  \
  }

// The hooks column names the hooks and, where it is not the family's
// rule, the timing rule: XERBLA, PROGRESS or NOHOOK take the second timer
// reading while the timing value is nonzero; XERBLA_M1, PROGRESS_M1 and
// NOHOOK_M1 whenever the mode is 1.
#define RVN_LAPACK_HOOK_XERBLA XERBLA
#define RVN_LAPACK_HOOK_PROGRESS PROGRESS
#define RVN_LAPACK_HOOK_NOHOOK NOHOOK
#define RVN_LAPACK_HOOK_XERBLA_M1 XERBLA
#define RVN_LAPACK_HOOK_PROGRESS_M1 PROGRESS
#define RVN_LAPACK_HOOK_NOHOOK_M1 NOHOOK
#define RVN_LAPACK_TIMING_XERBLA NZ
#define RVN_LAPACK_TIMING_PROGRESS NZ
#define RVN_LAPACK_TIMING_NOHOOK NZ
#define RVN_LAPACK_TIMING_XERBLA_M1 M1
#define RVN_LAPACK_TIMING_PROGRESS_M1 M1
#define RVN_LAPACK_TIMING_NOHOOK_M1 M1

// A row's row type and its name variants of the given set.
#define RVN_LAPACK_ROW(SET, l, U, R, H, CHECK, FMT, ...) \
  RVN_LAPACK_ROW_(SET, l, U, R, RVN_LAPACK_TIMING_##H, RVN_LAPACK_HOOK_##H, CHECK, FMT, __VA_ARGS__)
#define RVN_LAPACK_ROW_(SET, l, U, R, TM, H, CHECK, FMT, ...)                                    \
  RVN_FRAME_ROW(rvn_row_##l, R, TM, H, CHECK, rvn_lapack_##l, (), (), FMT, __VA_ARGS__)          \
  SET(RVN_FRAME_VARIANT, (rvn_row_##l, R, __VA_ARGS__), l, U)

// The row macros, as a family source file expands them.
#define RVN_LAPACK(l, U, R, H, FMT, ...) \
  RVN_ROW_CHECKS(l, U, FMT, __VA_ARGS__) \
  RVN_LAPACK_ROW(RVN_NAMES_LAPACK, l, U, R, H, rvn::no_check, FMT, __VA_ARGS__)

#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) \
  RVN_ROW_CHECKS(l, U, FMT, __VA_ARGS__)           \
  RVN_LAPACK_CHECKER(l, U, TESTS, __VA_ARGS__)     \
  RVN_LAPACK_ROW(RVN_NAMES_LAPACK, l, U, R, H, rvn_lapack_errchk_##l, FMT, __VA_ARGS__)

#define RVN_LAPACK_CHK(l, U, TESTS, ...)                                 \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l); \
  RVN_LAPACK_CHECKER(l, U, TESTS, __VA_ARGS__)

// An extension's trace names it RVN_<NAME>.
#define RVN_LAPACK_X(l, U, R, H, FMT, ...)                  \
  RVN_ROW_CHECKS_AS(l, U, "RVN_" #U, FMT, __VA_ARGS__)      \
  RVN_LAPACK_ROW(RVN_NAMES_LAPACK_X, l, U, R, H, rvn::no_check, FMT, __VA_ARGS__)

// A 32-bit integer adapter of a routine, exported as <name>_4dfl: it widens
// its 32-bit integers (kinds S32 read, S32W written) into API-integer
// temporaries, calls the routine's core entry with the temporaries in
// their places and one hidden length of 1 per option letter, and narrows
// the written ones back; it returns the narrowed INFO. A written temporary
// starts at 0, so a core that stores nothing reports success rather than
// whatever the stack held. No hook, no checker, no trace.
#define RVN_A32_ISS32_S32 ~, 1
#define RVN_A32_ISS32_S32W ~, 2
#define RVN_A32_SECOND_(a, b, ...) b
#define RVN_A32_SECOND(...) RVN_A32_SECOND_(__VA_ARGS__)
#define RVN_A32_CLASS(k) RVN_PP_CAT(RVN_A32_C, RVN_A32_SECOND(RVN_A32_ISS32_##k, 0, ~))
// Per class (0 passed through, 1 read, 2 written): the core parameter
// type, the temporary, the argument handed on and the store back.
#define RVN_A32_C0_PT(k) RVN_KTYPE(k)
#define RVN_A32_C1_PT(k) const rvn_int*
#define RVN_A32_C2_PT(k) rvn_int*
#define RVN_A32_C0_TMP(n)
#define RVN_A32_C1_TMP(n) const rvn_int n##_wide = *n;
#define RVN_A32_C2_TMP(n) rvn_int n##_wide = 0;
#define RVN_A32_C0_ARG(n) n
#define RVN_A32_C1_ARG(n) &n##_wide
#define RVN_A32_C2_ARG(n) &n##_wide
#define RVN_A32_C0_BACK(n)
#define RVN_A32_C1_BACK(n)
#define RVN_A32_C2_BACK(n) *n = static_cast<int32_t>(n##_wide);
#define RVN_A32_PT_(k, n) RVN_PP_CAT(RVN_A32_CLASS(k), _PT)(k)
#define RVN_A32_TMP_(k, n) RVN_PP_CAT(RVN_A32_CLASS(k), _TMP)(n)
#define RVN_A32_ARG_(k, n) RVN_PP_CAT(RVN_A32_CLASS(k), _ARG)(n)
#define RVN_A32_BACK_(k, n) RVN_PP_CAT(RVN_A32_CLASS(k), _BACK)(n)

// The core entry is reached under a name of the adapter's own, bound to
// the entry's symbol, so that the adapter needs no row of the routine in
// the same table; the call stays an interposable call by name.
#define RVN_LAPACK_A32(l, ...)                                                                \
  extern "C" void rvn_a32_core_##l(RVN_PP_FOR_EACH(RVN_A32_PT_, RVN_PP_COMMA, __VA_ARGS__)   \
                                       RVN_HPARAMS(__VA_ARGS__)) __asm__("rvn_lapack_" #l);  \
  extern "C" RVN_EXPORT int32_t l##_4dfl(RVN_PARAMS(__VA_ARGS__)) {                           \
    RVN_PP_FOR_EACH(RVN_A32_TMP_, RVN_PP_NOTHING, __VA_ARGS__)                               \
    rvn_a32_core_##l(RVN_PP_FOR_EACH(RVN_A32_ARG_, RVN_PP_COMMA, __VA_ARGS__)                 \
                         RVN_HARGS(__VA_ARGS__));                                             \
    RVN_PP_FOR_EACH(RVN_A32_BACK_, RVN_PP_NOTHING, __VA_ARGS__)                              \
    return *info;                                                                            \
  }
