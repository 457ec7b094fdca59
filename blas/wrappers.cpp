// The traced BLAS wrappers in all their name variants, from the tables.
#include "blas_frame.hpp"

#define RVN_BLAS_NC(l, U, R, FMT, ...)        \
  RVN_ROW_CHECKS(l, U, FMT, __VA_ARGS__)      \
  RVN_BLAS_TRACED(l, U, R, FMT, __VA_ARGS__)  \
  RVN_BLAS_VARIANTS(RVN_BLAS_NC_VARIANT, l, U, R, __VA_ARGS__)

#define RVN_BLAS_CK(l, U, R, FMT, XN, TESTS, ...) \
  RVN_ROW_CHECKS(l, U, FMT, __VA_ARGS__)          \
  RVN_BLAS_CHECKER_DECL(l, __VA_ARGS__)           \
  RVN_BLAS_TRACED(l, U, R, FMT, __VA_ARGS__)      \
  RVN_BLAS_REJECTED(l, U, R, FMT, __VA_ARGS__)    \
  RVN_BLAS_VARIANTS(RVN_BLAS_CK_VARIANT, l, U, R, __VA_ARGS__)

#include "rvn/blas.def"
