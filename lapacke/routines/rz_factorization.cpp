// The RZ factorisation and its factor of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/rz_factorization.def"
