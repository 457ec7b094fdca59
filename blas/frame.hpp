// The BLAS family on the one wrapper frame: its rows as row types and
// name variants, its checkers, and the checker convention.
//
//   RVN_BLAS_NC(name, NAME, result, timing, trace format, (kind, argument)...)
//       a traced routine without a checker and without hooks;
//   RVN_BLAS_CK(name, NAME, result, timing, trace format, xerbla name,
//               (checker tests), (kind, argument)...)
//       a traced routine whose checker rvn_blas_errchk_<name> runs first,
//       after the xerbla hook;
//   RVN_BLAS_BATCH(...)     the batched shape (blas/batch.cpp);
//   RVN_BLAS_DIRECT(...), RVN_BLAS_DIRECT3(...)  dispatchers (blas/direct.cpp).
//
// timing: NZ (second reading while the timing value is nonzero) or M1
// (whenever the mode is 1). Each routine answers to the BLAS name set.
#pragma once

#include "rvn/core/blas.h"
#include "service/frame.hpp"

// A row's row type and its four name variants.
#define RVN_BLAS_ROW(l, U, R, TM, H, CHECK, EXTRA, PRELUDE, FMT, ...)                                \
  RVN_FRAME_ROW(rvn_row_##l, R, TM, H, CHECK, rvn_blas_##l, EXTRA, PRELUDE, FMT, __VA_ARGS__)        \
  RVN_NAMES_BLAS(RVN_FRAME_VARIANT, (rvn_row_##l, R, __VA_ARGS__), l, U)

// Checker prototype.
#define RVN_BLAS_CHECKER_DECL(l, ...) \
  extern "C" int32_t rvn_blas_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));

// The checker: tests in row order; the first failure is reported once
// through cdecl_xerbla under the row's xerbla name literal (its padded
// length given), and the checker returns 1; otherwise 0.
#define RVN_BLAS_REPORT(XN)                                         \
  if (pos != 0) {                                                   \
    cdecl_xerbla(XN, &pos, static_cast<int32_t>(sizeof(XN) - 1));   \
    return 1;                                                       \
  }                                                                 \
  return 0;

#define RVN_BLAS_CHECKER(l, U, XN, TESTS, ...)                                                          \
  static_assert(rvn::is_padded_name(XN, #U), "xerbla name of " #l);                                   \
  extern "C" RVN_EXPORT int32_t rvn_blas_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    RVN_CHECKER_PROLOGUE(__VA_ARGS__)                                                                   \
    RVN_PP_UNPACK TESTS                                                                                 \
    RVN_BLAS_REPORT(XN)                                                                                 \
  }
