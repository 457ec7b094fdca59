// The traced BLAS wrappers in all their name variants, from the tables.
#include "frame.hpp"

#define RVN_BLAS_NC(l, U, R, TM, FMT, ...) \
  RVN_ROW_CHECKS(l, U, FMT, __VA_ARGS__)   \
  RVN_BLAS_ROW(l, U, R, TM, NOHOOK, rvn::no_check, (), (), FMT, __VA_ARGS__)

#define RVN_BLAS_CK(l, U, R, TM, FMT, XN, TESTS, ...) \
  RVN_ROW_CHECKS(l, U, FMT, __VA_ARGS__)              \
  RVN_BLAS_CHECKER_DECL(l, __VA_ARGS__)               \
  RVN_BLAS_ROW(l, U, R, TM, XERBLA, rvn_blas_errchk_##l, (), (), FMT, __VA_ARGS__)

#include "blas/blas.def"
