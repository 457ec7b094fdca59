// Balancing, Hessenberg-triangular reduction and QZ iteration of the C
// LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/generalized_reduction.def"
