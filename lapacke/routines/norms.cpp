// The floating-valued routines of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/norms.def"
