// The BLAS argument checkers rvn_blas_errchk_<routine>, from the tables.
// Each reports the 1-based position of the first bad argument through
// cdecl_xerbla and returns 1, or returns 0.
#include "frame.hpp"

#define RVN_BLAS_CK(l, U, R, TM, FMT, XN, TESTS, ...) RVN_BLAS_CHECKER(l, U, XN, TESTS, __VA_ARGS__)
#include "blas/blas.def"
