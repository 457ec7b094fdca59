// Expansion of the LAPACK table rows into wrappers and argument checkers.
//
// A source file of the family includes this header and then one table
// (include/rvn/lapack_*.def); every row becomes its four name variants,
// and a row with checker tests also its checker rvn_lapack_errchk_<name>.
#pragma once

#include <climits>

#include "blas/blas_frame.hpp"  // the checker-test vocabulary RVN_T_*
#include "core_decls.hpp"
#include "service/trace_rows.hpp"

namespace rvn::lapack {

// The second timer reading is taken while the timing value is nonzero: a
// first reading of exactly 0.0 leaves -0.0, which counts as zero.
inline constexpr Timing kTiming = Timing::WhileNonzero;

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

// A workspace size below its minimum, unless it is -1 (a workspace query).
#define RVN_T_WORK(p, a, minimum) RVN_T_IF(p, a, *a < (minimum) && *a != -1)

// The checker: tests in row order, the first failure stores minus its
// position in INFO and is reported once under the routine's upper-case
// name; otherwise INFO is 0.
#define RVN_LAPACK_CHECKER(l, U, TESTS, ...) RVN_LAPACK_CHECKER_AS(rvn_lapack_errchk_##l, U, TESTS, __VA_ARGS__)
#define RVN_LAPACK_CHECKER_AS(fn, U, TESTS, ...)                                               \
  extern "C" RVN_EXPORT int32_t fn(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) {         \
    [[maybe_unused]] static constexpr const char* rvn_names[] = RVN_ARGNAMES(__VA_ARGS__);     \
    rvn_int pos = 0;                                                                           \
    *info = 0;                                                                                 \
    RVN_PP_UNPACK TESTS                                                                        \
    if (pos != 0) {                                                                            \
      *info = -pos;                                                                            \
      cdecl_xerbla(#U, &pos, static_cast<int32_t>(sizeof(#U) - 1));                            \
      return 1;                                                                                \
    }                                                                                          \
    return 0;                                                                                  \
  }

// Hooks, installed before anything else on every call.
#define RVN_LAPACK_HOOK_NOHOOK
#define RVN_LAPACK_HOOK_XERBLA rvn_serv_set_xerbla_interface(cdecl_xerbla);
#define RVN_LAPACK_HOOK_PROGRESS \
  rvn_serv_set_xerbla_interface(cdecl_xerbla);  \
  rvn_serv_set_progress_interface(cdecl_progress);
#define RVN_LAPACK_HOOKS(H) RVN_LAPACK_HOOK_##H

// Traced body shared by a routine's name variants.
#define RVN_LAPACK_TRACED(l, R, FMT, ...)                                                      \
  static RVN_NOINLINE RVN_RESULT(R) rvn_lapack_traced_##l(rvn::ModeAddr& cache, int32_t first, \
                                                          RVN_PARAMS(__VA_ARGS__)) {           \
    return rvn::traced_call<rvn::lapack::kTiming, RVN_RESULT(R)>(                              \
        cache, first,                                                                          \
        [&]() -> RVN_RESULT(R) { return rvn_lapack_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__)); }, \
        [&](char* line) { rvn_serv_snprintf_s(line, 200, 199, FMT, RVN_TVALS(__VA_ARGS__)); });       \
  }

#define RVN_LAPACK_REJECTED(l, FMT, ...)                                                       \
  static RVN_COLD void rvn_lapack_rejected_##l(rvn::ModeAddr& cache, int32_t first, RVN_PARAMS(__VA_ARGS__)) { \
    rvn::rejected_call<rvn::lapack::kTiming>(                                                  \
        cache, first,                                                                          \
        [&](char* line) { rvn_serv_snprintf_s(line, 200, 199, FMT, RVN_TVALS(__VA_ARGS__)); });  \
  }

// Non-checking wrapper, one name variant.
#define RVN_LAPACK_NC_VARIANT(name, l, R, H, ...)                                        \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__)) {                    \
    RVN_MODE_CACHE(cache);                                                               \
    RVN_LAPACK_HOOKS(H)                                                                  \
    const int32_t first = rvn::read_mode(cache);                                         \
    if (first == 0) [[likely]]                                                           \
      return rvn_lapack_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));               \
    return rvn_lapack_traced_##l(cache, first, RVN_ARGS(__VA_ARGS__));                   \
  }

// Argument-checking wrapper, one name variant.
#define RVN_LAPACK_CK_VARIANT(name, l, R, H, ...)                                        \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__)) {                    \
    RVN_MODE_CACHE(cache);                                                               \
    RVN_LAPACK_HOOKS(H)                                                                  \
    const int32_t first = rvn::read_mode(cache);                                         \
    if (rvn_lapack_errchk_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__)) == 0) {      \
      if (first == 0) [[likely]]                                                         \
        return rvn_lapack_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));             \
      return rvn_lapack_traced_##l(cache, first, RVN_ARGS(__VA_ARGS__));                 \
    }                                                                                    \
    rvn_lapack_rejected_##l(cache, first, RVN_ARGS(__VA_ARGS__));                        \
    return RVN_RESULT(R)();                                                              \
  }

// The four name variants of a published routine and of an extension.
#define RVN_LAPACK_VARIANTS(V, l, U, R, H, ...) \
  V(l, l, R, H, __VA_ARGS__)                    \
  V(l##_, l, R, H, __VA_ARGS__)                 \
  V(U, l, R, H, __VA_ARGS__)                    \
  V(rvn_lapack__##l##_, l, R, H, __VA_ARGS__)
#define RVN_LAPACK_X_VARIANTS(V, l, U, R, H, ...) \
  V(rvn_##l, l, R, H, __VA_ARGS__)                \
  V(rvn_##l##_, l, R, H, __VA_ARGS__)             \
  V(RVN_##U, l, R, H, __VA_ARGS__)                \
  V(rvn_lapack__rvn_##l##_, l, R, H, __VA_ARGS__)

// Compile-time checks of an extension row: its trace names it RVN_<NAME>.
#define RVN_LAPACK_X_CHECKS(l, U, FMT, ...)                                            \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l);                 \
  static_assert(                                                                      \
      [] {                                                                            \
        constexpr char kinds[] = RVN_KINDCHARS(__VA_ARGS__);                         \
        return rvn::format_matches(FMT, "RVN_" #U, kinds);                            \
      }(),                                                                            \
      "trace format of rvn_" #l " disagrees with its argument kinds");

// The row macros, as a family source file expands them.
#define RVN_LAPACK(l, U, R, H, FMT, ...)          \
  RVN_ROW_CHECKS(l, U, FMT, __VA_ARGS__)          \
  RVN_LAPACK_TRACED(l, R, FMT, __VA_ARGS__)       \
  RVN_LAPACK_VARIANTS(RVN_LAPACK_NC_VARIANT, l, U, R, H, __VA_ARGS__)

#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) \
  RVN_ROW_CHECKS(l, U, FMT, __VA_ARGS__)           \
  RVN_LAPACK_CHECKER(l, U, TESTS, __VA_ARGS__)     \
  RVN_LAPACK_TRACED(l, R, FMT, __VA_ARGS__)        \
  RVN_LAPACK_REJECTED(l, FMT, __VA_ARGS__)         \
  RVN_LAPACK_VARIANTS(RVN_LAPACK_CK_VARIANT, l, U, R, H, __VA_ARGS__)

#define RVN_LAPACK_CHK(l, U, TESTS, ...)                                   \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l);   \
  RVN_LAPACK_CHECKER(l, U, TESTS, __VA_ARGS__)

#define RVN_LAPACK_X(l, U, R, H, FMT, ...)        \
  RVN_LAPACK_X_CHECKS(l, U, FMT, __VA_ARGS__)     \
  RVN_LAPACK_TRACED(l, R, FMT, __VA_ARGS__)       \
  RVN_LAPACK_X_VARIANTS(RVN_LAPACK_NC_VARIANT, l, U, R, H, __VA_ARGS__)

// Untraced rows. They read no verbose mode, time nothing and write no
// trace line; their core entry is rvn_lapack_ps_<name>.
//
// RVN_LAPACK_PS: a forwarder with no hook and no check, which hands the
// core its own caller's hidden lengths, one 32-bit length per option
// letter. A caller that passes none (a C caller) leaves their values
// unspecified, as for any Fortran routine called without them.
#define RVN_LAPACK_HSECOND_(a, b, ...) b
#define RVN_LAPACK_HSECOND(...) RVN_LAPACK_HSECOND_(__VA_ARGS__)
#define RVN_LAPACK_HOF(k) RVN_LAPACK_HSECOND(~ RVN_KH_##k, 0)
#define RVN_LAPACK_HNP_int32_t(n) , int32_t n##_len
#define RVN_LAPACK_HNP_0(n)
#define RVN_LAPACK_HNA_int32_t(n) , n##_len
#define RVN_LAPACK_HNA_0(n)
#define RVN_LAPACK_HNPARAM_(k, n) RVN_PP_CAT(RVN_LAPACK_HNP_, RVN_LAPACK_HOF(k))(n)
#define RVN_LAPACK_HNARG_(k, n) RVN_PP_CAT(RVN_LAPACK_HNA_, RVN_LAPACK_HOF(k))(n)
// The caller's hidden lengths as named parameters, and as arguments.
#define RVN_LAPACK_HNPARAMS(...) RVN_PP_FOR_EACH(RVN_LAPACK_HNPARAM_, RVN_PP_NOTHING, __VA_ARGS__)
#define RVN_LAPACK_HNARGS(...) RVN_PP_FOR_EACH(RVN_LAPACK_HNARG_, RVN_PP_NOTHING, __VA_ARGS__)

#define RVN_LAPACK_PS_VARIANT(name, l, ...)                                                  \
  extern "C" RVN_EXPORT void name(RVN_PARAMS(__VA_ARGS__) RVN_LAPACK_HNPARAMS(__VA_ARGS__)) { \
    rvn_lapack_ps_##l(RVN_ARGS(__VA_ARGS__) RVN_LAPACK_HNARGS(__VA_ARGS__));                 \
  }
#define RVN_LAPACK_PS_VARIANTS(V, l, U, ...) \
  V(l, l, __VA_ARGS__)                       \
  V(l##_, l, __VA_ARGS__)                    \
  V(U, l, __VA_ARGS__)                       \
  V(rvn_lapack__##l##_, l, __VA_ARGS__)

#define RVN_LAPACK_PS(l, U, ...)                                       \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l); \
  RVN_LAPACK_PS_VARIANTS(RVN_LAPACK_PS_VARIANT, l, U, __VA_ARGS__)

// RVN_LAPACK_PSCK: the xerbla hook, then the checker
// rvn_lapack_ps_errchk_<name>, then, when it passed, the core with the
// hidden lengths of 1. A32 adds the 32-bit integer adapter <name>_4dfl,
// NOA32 does not.
#define RVN_LAPACK_PSCK_VARIANT(name, l, ...)                                                    \
  extern "C" RVN_EXPORT void name(RVN_PARAMS(__VA_ARGS__)) {                                     \
    rvn_serv_set_xerbla_interface(cdecl_xerbla);                                                 \
    if (rvn_lapack_ps_errchk_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__)) != 0) return;     \
    rvn_lapack_ps_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));                             \
  }

// The 32-bit integer adapter: every API integer argument (kind I or IW)
// arrives as a 32-bit integer, is widened into a copy of the adapter's own
// (a written one starts at 0) and narrowed back after the call; the
// result is the narrowed info value.
#define RVN_LAPACK_A32IS_I ~, I
#define RVN_LAPACK_A32IS_IW ~, IW
#define RVN_LAPACK_A32OF(k) RVN_LAPACK_HSECOND(RVN_LAPACK_A32IS_##k, P, ~)
#define RVN_LAPACK_A32P_I(k, n) const int32_t* n
#define RVN_LAPACK_A32P_IW(k, n) int32_t* n
#define RVN_LAPACK_A32P_P(k, n) RVN_KT_##k n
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
#define RVN_LAPACK_ADAPTER_A32(l, ...)                                                                    \
  extern "C" RVN_EXPORT int32_t l##_4dfl(RVN_PP_FOR_EACH(RVN_LAPACK_A32PARAM_, RVN_PP_COMMA, __VA_ARGS__)) { \
    RVN_PP_FOR_EACH(RVN_LAPACK_A32COPY_, RVN_PP_NOTHING, __VA_ARGS__)                                     \
    rvn_serv_set_xerbla_interface(cdecl_xerbla);                                                          \
    if (rvn_lapack_ps_errchk_##l(RVN_PP_FOR_EACH(RVN_LAPACK_A32ARG_, RVN_PP_COMMA, __VA_ARGS__)            \
                                     RVN_HARGS(__VA_ARGS__)) == 0)                                        \
      rvn_lapack_ps_##l(RVN_PP_FOR_EACH(RVN_LAPACK_A32ARG_, RVN_PP_COMMA, __VA_ARGS__) RVN_HARGS(__VA_ARGS__)); \
    RVN_PP_FOR_EACH(RVN_LAPACK_A32BACK_, RVN_PP_NOTHING, __VA_ARGS__)                                     \
    return static_cast<int32_t>(info_api);                                                                \
  }

#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...)                                     \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l);           \
  RVN_LAPACK_CHECKER_AS(rvn_lapack_ps_errchk_##l, U, TESTS, __VA_ARGS__)        \
  RVN_LAPACK_PS_VARIANTS(RVN_LAPACK_PSCK_VARIANT, l, U, __VA_ARGS__)            \
  RVN_LAPACK_ADAPTER_##A32(l, __VA_ARGS__)
