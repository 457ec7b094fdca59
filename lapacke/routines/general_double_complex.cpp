// The double complex general-matrix routines of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/general_double_complex.def"
