// The positive-definite full-storage family of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/cholesky.def"
