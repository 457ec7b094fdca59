// The tridiagonal family of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/tridiagonal.def"
