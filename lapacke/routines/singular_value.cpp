// Singular value drivers and bidiagonal reduction.
#include "lapacke/frame.hpp"
#include "lapacke/routines/singular_value.def"
