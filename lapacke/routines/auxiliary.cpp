// The copy, set and bidiagonal-block auxiliaries of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/auxiliary.def"
