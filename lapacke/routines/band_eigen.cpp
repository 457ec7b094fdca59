// The symmetric and Hermitian band eigensolvers of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/band_eigen.def"
