// The LAPACK family on the one wrapper frame.
//
// The routine records (lapack/routines.rows) give the tables and one
// source per table (tools/rowgen): the traced routines and their checkers
// rvn_lapack_errchk_<name> as plain code, then the table's untraced shapes
// through the row macros below. The family takes its second timer reading
// while the timing value is nonzero (a first reading of exactly 0.0 leaves
// -0.0, which counts as zero) unless the row's hooks column names another
// rule.
#pragma once

#include "rvn/core/lapack.h"
#include "service/frame.hpp"

// The workspace minima of the records' tests (rvn::lapack::work_poly,
// min2, max2) are in rvn/check_terms.hpp, which service/frame.hpp includes.

// The checker: tests in row order, the first failure stores minus its
// position in INFO and is reported once under the routine's upper-case
// name; otherwise INFO is 0.
#define RVN_LAPACK_CHECKER(l, U, TESTS, ...) RVN_LAPACK_CHECKER_AS(rvn_lapack_errchk_##l, U, TESTS, __VA_ARGS__)
#define RVN_LAPACK_CHECKER_AS(fn, U, TESTS, ...)                                               \
  extern "C" RVN_EXPORT int32_t fn(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) {         \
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

// The hooks column of the records (read by tools/rowgen) names the hooks
// and, where it is not the family's rule, the timing rule: XERBLA,
// PROGRESS or NOHOOK take the second timer reading while the timing value
// is nonzero; XERBLA_M1, PROGRESS_M1 and
// NOHOOK_M1 whenever the mode is 1; XERBLA_RM1 and PROGRESS_RM1 while the
// value is nonzero after a core call but whenever the mode is 1 after the
// checker rejected the call.
#define RVN_LAPACK_HOOK_XERBLA XERBLA
#define RVN_LAPACK_HOOK_PROGRESS PROGRESS
#define RVN_LAPACK_HOOK_NOHOOK NOHOOK
#define RVN_LAPACK_HOOK_XERBLA_M1 XERBLA
#define RVN_LAPACK_HOOK_PROGRESS_M1 PROGRESS
#define RVN_LAPACK_HOOK_NOHOOK_M1 NOHOOK
#define RVN_LAPACK_HOOK_XERBLA_RM1 XERBLA
#define RVN_LAPACK_HOOK_PROGRESS_RM1 PROGRESS
#define RVN_LAPACK_TIMING_XERBLA NZ
#define RVN_LAPACK_TIMING_PROGRESS NZ
#define RVN_LAPACK_TIMING_NOHOOK NZ
#define RVN_LAPACK_TIMING_XERBLA_M1 M1
#define RVN_LAPACK_TIMING_PROGRESS_M1 M1
#define RVN_LAPACK_TIMING_NOHOOK_M1 M1
#define RVN_LAPACK_TIMING_XERBLA_RM1 NZM1
#define RVN_LAPACK_TIMING_PROGRESS_RM1 NZM1

// A checker whose routine's wrappers come with another row.
#define RVN_LAPACK_CHK(l, U, TESTS, ...)                                 \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l); \
  RVN_LAPACK_CHECKER(l, U, TESTS, __VA_ARGS__)

// A 32-bit integer adapter of a routine (kinds S32 and S32W), exported as
// <name>_4dfl: the core entry with the widened integers and one hidden
// length of 1 per option letter; no hook, no checker, no trace. The core
// entry is reached under a name of the adapter's own, bound to the entry's
// symbol, so that the adapter needs no row of the routine in the same
// table; the call stays an interposable call by name.
#define RVN_LAPACK_A32(l, ...)                                                                \
  extern "C" void rvn_a32_core_##l(RVN_PP_FOR_EACH(RVN_A32_PT_, RVN_PP_COMMA, __VA_ARGS__)   \
                                       RVN_HPARAMS(__VA_ARGS__)) __asm__("rvn_lapack_" #l);  \
  RVN_UNTRACED_ROW(rvn_a32row_##l, void, NOHOOK, rvn::no_check, rvn_a32_core_##l, (RVN_HARGS(__VA_ARGS__))) \
  RVN_ADAPTER32(l, rvn_a32row_##l, __VA_ARGS__)

// ------------------------------------------------------------ untraced rows
// Their core entry is rvn_lapack_ps_<name>, reached under the LAPACK name
// set.
//
// RVN_LAPACK_PS: a forwarder with no hook and no check, which hands the
// core its own caller's hidden lengths.
#define RVN_LAPACK_PS(l, U, ...)                                                   \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l);             \
  RVN_UNTRACED_ROW(rvn_psrow_##l, void, NOHOOK, rvn::no_check, rvn_lapack_ps_##l, ()) \
  RVN_NAMES_LAPACK(RVN_UNTRACED_VARIANT, (rvn_psrow_##l, void, PASSED, __VA_ARGS__), l, U)

// RVN_LAPACK_PSCK: the xerbla hook, then the checker
// rvn_lapack_ps_errchk_<name>, then, when it passed, the core, both with
// the hidden lengths of 1. A32 adds the 32-bit integer adapter
// <name>_4dfl (kinds I and IW arrive as 32-bit integers), NOA32 does not.
#define RVN_LAPACK_ADAPTER_NOA32(l, ...)
#define RVN_LAPACK_ADAPTER_A32(l, ...) RVN_ADAPTER32(l, rvn_psrow_##l, __VA_ARGS__)

#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...)                                                         \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l);                               \
  RVN_LAPACK_CHECKER_AS(rvn_lapack_ps_errchk_##l, U, TESTS, __VA_ARGS__)                            \
  RVN_UNTRACED_ROW(rvn_psrow_##l, void, XERBLA, rvn_lapack_ps_errchk_##l, rvn_lapack_ps_##l,           \
                   (RVN_HARGS(__VA_ARGS__)))                                                         \
  RVN_NAMES_LAPACK(RVN_UNTRACED_VARIANT, (rvn_psrow_##l, void, NONE, __VA_ARGS__), l, U)             \
  RVN_LAPACK_ADAPTER_##A32(l, __VA_ARGS__)
