// The symmetric and Hermitian condition, equilibration, storage and reduction routines of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/symmetric_utilities.def"
