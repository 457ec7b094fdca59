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

// ------------------------------------------------------------ untraced rows
// They read no verbose mode, time nothing and write no trace line; their
// core entry is rvn_lapack_ps_<name>, reached under the LAPACK name set.
//
// RVN_LAPACK_PS: a forwarder with no hook and no check, which hands the
// core its own caller's hidden lengths, one 32-bit length per option
// letter. A caller that passes none (a C caller) leaves their values
// unspecified, as for any Fortran routine called without them.
#define RVN_LAPACK_PS_LEN_PARAM_0(n)
#define RVN_LAPACK_PS_LEN_PARAM_1(n) , int32_t n##_len
#define RVN_LAPACK_PS_LEN_PARAM_2(n) , int32_t n##_len
#define RVN_LAPACK_PS_LEN_ARG_0(n)
#define RVN_LAPACK_PS_LEN_ARG_1(n) , n##_len
#define RVN_LAPACK_PS_LEN_ARG_2(n) , n##_len
#define RVN_LAPACK_PS_LP_(k, n) RVN_PP_CAT(RVN_LAPACK_PS_LEN_PARAM_, RVN_KHIDDEN(k))(n)
#define RVN_LAPACK_PS_LA_(k, n) RVN_PP_CAT(RVN_LAPACK_PS_LEN_ARG_, RVN_KHIDDEN(k))(n)
#define RVN_LAPACK_PS_LPARAMS(...) RVN_PP_FOR_EACH(RVN_LAPACK_PS_LP_, RVN_PP_NOTHING, __VA_ARGS__)
#define RVN_LAPACK_PS_LARGS(...) RVN_PP_FOR_EACH(RVN_LAPACK_PS_LA_, RVN_PP_NOTHING, __VA_ARGS__)

#define RVN_LAPACK_PS_VARIANT(name, ctx) RVN_LAPACK_PS_VARIANT_(name, RVN_PP_UNPACK ctx)
#define RVN_LAPACK_PS_VARIANT_(name, ...) RVN_LAPACK_PS_VARIANT__(name, __VA_ARGS__)
#define RVN_LAPACK_PS_VARIANT__(name, l, ...)                                                      \
  extern "C" RVN_EXPORT void name(RVN_PARAMS(__VA_ARGS__) RVN_LAPACK_PS_LPARAMS(__VA_ARGS__)) {    \
    rvn_lapack_ps_##l(RVN_ARGS(__VA_ARGS__) RVN_LAPACK_PS_LARGS(__VA_ARGS__));                     \
  }

#define RVN_LAPACK_PS(l, U, ...)                                       \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l); \
  RVN_NAMES_LAPACK(RVN_LAPACK_PS_VARIANT, (l, __VA_ARGS__), l, U)

// RVN_LAPACK_PSCK: the xerbla hook, then the checker
// rvn_lapack_ps_errchk_<name>, then, when it passed, the core with the
// hidden lengths of 1. A32 adds the 32-bit integer adapter <name>_4dfl,
// NOA32 does not.
#define RVN_LAPACK_PSCK_VARIANT(name, ctx) RVN_LAPACK_PSCK_VARIANT_(name, RVN_PP_UNPACK ctx)
#define RVN_LAPACK_PSCK_VARIANT_(name, ...) RVN_LAPACK_PSCK_VARIANT__(name, __VA_ARGS__)
#define RVN_LAPACK_PSCK_VARIANT__(name, l, ...)                                                  \
  extern "C" RVN_EXPORT void name(RVN_PARAMS(__VA_ARGS__)) {                                     \
    rvn_serv_set_xerbla_interface(cdecl_xerbla);                                                 \
    if (rvn_lapack_ps_errchk_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__)) != 0) return;     \
    rvn_lapack_ps_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));                             \
  }

// The 32-bit integer adapter of a checked untraced row: every API integer
// argument (kind I or IW) arrives as a 32-bit integer, is widened into a
// copy of the adapter's own (a written one starts at 0) and narrowed back
// after the call; the result is the narrowed info value.
#define RVN_LAPACK_A32IS_I ~, I
#define RVN_LAPACK_A32IS_IW ~, IW
#define RVN_LAPACK_A32OF(k) RVN_A32_SECOND(RVN_LAPACK_A32IS_##k, P, ~)
#define RVN_LAPACK_A32P_I(k, n) const int32_t* n
#define RVN_LAPACK_A32P_IW(k, n) int32_t* n
#define RVN_LAPACK_A32P_P(k, n) RVN_KTYPE(k) n
#define RVN_LAPACK_A32C_I(n) const rvn_int n##_api = *n;
#define RVN_LAPACK_A32C_IW(n) rvn_int n##_api = 0;
#define RVN_LAPACK_A32C_P(n)
#define RVN_LAPACK_A32A_I(n) &n##_api
#define RVN_LAPACK_A32A_IW(n) &n##_api
#define RVN_LAPACK_A32A_P(n) n
#define RVN_LAPACK_A32B_I(n)
#define RVN_LAPACK_A32B_IW(n) *n = static_cast<int32_t>(n##_api);
#define RVN_LAPACK_A32B_P(n)
#define RVN_LAPACK_A32PARAM_(k, n) RVN_PP_CAT(RVN_LAPACK_A32P_, RVN_LAPACK_A32OF(k))(k, n)
#define RVN_LAPACK_A32COPY_(k, n) RVN_PP_CAT(RVN_LAPACK_A32C_, RVN_LAPACK_A32OF(k))(n)
#define RVN_LAPACK_A32ARG_(k, n) RVN_PP_CAT(RVN_LAPACK_A32A_, RVN_LAPACK_A32OF(k))(n)
#define RVN_LAPACK_A32BACK_(k, n) RVN_PP_CAT(RVN_LAPACK_A32B_, RVN_LAPACK_A32OF(k))(n)
#define RVN_LAPACK_ADAPTER_NOA32(l, ...)
#define RVN_LAPACK_ADAPTER_A32(l, ...)                                                                      \
  extern "C" RVN_EXPORT int32_t l##_4dfl(RVN_PP_FOR_EACH(RVN_LAPACK_A32PARAM_, RVN_PP_COMMA, __VA_ARGS__)) { \
    RVN_PP_FOR_EACH(RVN_LAPACK_A32COPY_, RVN_PP_NOTHING, __VA_ARGS__)                                       \
    rvn_serv_set_xerbla_interface(cdecl_xerbla);                                                            \
    if (rvn_lapack_ps_errchk_##l(RVN_PP_FOR_EACH(RVN_LAPACK_A32ARG_, RVN_PP_COMMA, __VA_ARGS__)              \
                                     RVN_HARGS(__VA_ARGS__)) == 0)                                          \
      rvn_lapack_ps_##l(RVN_PP_FOR_EACH(RVN_LAPACK_A32ARG_, RVN_PP_COMMA, __VA_ARGS__) RVN_HARGS(__VA_ARGS__)); \
    RVN_PP_FOR_EACH(RVN_LAPACK_A32BACK_, RVN_PP_NOTHING, __VA_ARGS__)                                       \
    return static_cast<int32_t>(info_api);                                                                  \
  }

#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...)                                     \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l);           \
  RVN_LAPACK_CHECKER_AS(rvn_lapack_ps_errchk_##l, U, TESTS, __VA_ARGS__)        \
  RVN_NAMES_LAPACK(RVN_LAPACK_PSCK_VARIANT, (l, __VA_ARGS__), l, U)            \
  RVN_LAPACK_ADAPTER_##A32(l, __VA_ARGS__)
