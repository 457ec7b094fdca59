// The tall-skinny products and least squares of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/tall_skinny.def"
