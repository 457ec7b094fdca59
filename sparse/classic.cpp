// The classic sparse BLAS: every routine's checker and its three name
// variants, from the table.
#include "frame.hpp"

#define RVN_SPB(l, U, REP, XN, TESTS, ...)          \
  RVN_SPB_CHECKER(l, U, XN, TESTS, __VA_ARGS__)     \
  RVN_SPB_ROW(l, U, __VA_ARGS__)
#include "sparse/classic.def"
