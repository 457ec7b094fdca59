// The positive-definite band family of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/band_cholesky.def"
