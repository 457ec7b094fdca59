// The test-matrix generators of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/generators.def"
