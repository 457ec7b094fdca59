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
#define RVN_LAPACK_CHECKER(l, U, TESTS, ...)                                                   \
  extern "C" RVN_EXPORT int32_t rvn_lapack_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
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
                                                          RVN_PARAMS(__VA_ARGS__) RVN_CPARAMS(__VA_ARGS__)) { \
    return rvn::traced_call<rvn::lapack::kTiming, RVN_RESULT(R)>(                              \
        cache, first,                                                                          \
        [&]() -> RVN_RESULT(R) { return rvn_lapack_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__)); }, \
        [&](char* line) { rvn_serv_snprintf_s(line, 200, 199, FMT, RVN_TVALS(__VA_ARGS__)); });       \
  }

#define RVN_LAPACK_REJECTED(l, FMT, ...)                                                       \
  static RVN_COLD void rvn_lapack_rejected_##l(rvn::ModeAddr& cache, int32_t first, RVN_PARAMS(__VA_ARGS__) \
                                               RVN_CPARAMS(__VA_ARGS__)) {                         \
    rvn::rejected_call<rvn::lapack::kTiming>(                                                  \
        cache, first,                                                                          \
        [&](char* line) { rvn_serv_snprintf_s(line, 200, 199, FMT, RVN_TVALS(__VA_ARGS__)); });  \
  }

// Non-checking wrapper, one name variant. A string argument (kind STR)
// adds its caller's hidden length to the parameters, passed on unchanged.
#define RVN_LAPACK_NC_VARIANT(name, l, R, H, ...)                                        \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__) RVN_CPARAMS(__VA_ARGS__)) { \
    RVN_MODE_CACHE(cache);                                                               \
    RVN_LAPACK_HOOKS(H)                                                                  \
    const int32_t first = rvn::read_mode(cache);                                         \
    if (first == 0) [[likely]]                                                           \
      return rvn_lapack_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));               \
    return rvn_lapack_traced_##l(cache, first, RVN_ARGS(__VA_ARGS__) RVN_CARGS(__VA_ARGS__));                   \
  }

// Argument-checking wrapper, one name variant.
#define RVN_LAPACK_CK_VARIANT(name, l, R, H, ...)                                        \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__) RVN_CPARAMS(__VA_ARGS__)) { \
    RVN_MODE_CACHE(cache);                                                               \
    RVN_LAPACK_HOOKS(H)                                                                  \
    const int32_t first = rvn::read_mode(cache);                                         \
    if (rvn_lapack_errchk_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__)) == 0) {      \
      if (first == 0) [[likely]]                                                         \
        return rvn_lapack_##l(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));             \
      return rvn_lapack_traced_##l(cache, first, RVN_ARGS(__VA_ARGS__) RVN_CARGS(__VA_ARGS__));                 \
    }                                                                                    \
    rvn_lapack_rejected_##l(cache, first, RVN_ARGS(__VA_ARGS__) RVN_CARGS(__VA_ARGS__));                        \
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
