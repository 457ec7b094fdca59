// The symmetric and Hermitian factorisations, inverses and solves of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/symmetric_factors.def"
