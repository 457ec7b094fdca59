// The mixed-precision solvers of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/mixed.def"
