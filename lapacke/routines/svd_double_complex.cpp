// The double complex singular value decompositions of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/svd_double_complex.def"
