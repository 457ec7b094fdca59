// The symmetric and Hermitian eigensolvers of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/symmetric_eigen.def"
