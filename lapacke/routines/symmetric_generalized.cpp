// The symmetric and Hermitian generalized eigensolvers of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/symmetric_generalized.def"
