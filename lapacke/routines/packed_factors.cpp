// The factors of the packed tridiagonal reduction of the C LAPACK
// interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/packed_factors.def"
