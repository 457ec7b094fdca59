// Triangular solve, inverse, condition and refinement.
#include "lapacke/frame.hpp"
#include "lapacke/routines/triangular.def"
