// The orthogonal and unitary factors of reductions of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/reduction_factors.def"
