// The generalized factorisations, least-squares problems and generalized
// SVD of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/generalized_factor.def"
