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

// A row's row type and its name variants of the given set.
#define RVN_LAPACK_ROW(SET, l, U, R, H, CHECK, FMT, ...)                                         \
  RVN_FRAME_ROW(rvn_row_##l, R, NZ, H, CHECK, rvn_lapack_##l, (), (), FMT, __VA_ARGS__)          \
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
