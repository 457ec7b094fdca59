// The generalized Schur-form routines of the C LAPACK interface, from
// their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/generalized_schur.def"
