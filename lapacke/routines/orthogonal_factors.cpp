// Orthogonal and unitary factors and the multiplication by them.
#include "lapacke/frame.hpp"
#include "lapacke/routines/orthogonal_factors.def"
