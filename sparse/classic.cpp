// The classic sparse BLAS: every routine's checker and its three name
// variants, from the table.
#include "frame.hpp"

#define RVN_SPB(l, U, REP, XN, TESTS, ...)          \
  RVN_SPB_CHECKER(l, U, XN, TESTS, __VA_ARGS__)     \
  RVN_NAMES_SPBLAS(RVN_SPB_VARIANT, (l, __VA_ARGS__), l, U)
#include "sparse/classic.def"
