// The generalized Schur and eigenvalue drivers of the C LAPACK interface,
// from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/generalized_eigen.def"
