// The CS decomposition routines of the C LAPACK interface, from their
// table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/cs_decomposition.def"
