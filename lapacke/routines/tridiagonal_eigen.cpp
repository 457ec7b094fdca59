// The symmetric tridiagonal eigenvalue routines of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/tridiagonal_eigen.def"
