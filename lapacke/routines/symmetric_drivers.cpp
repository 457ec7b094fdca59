// The symmetric and Hermitian indefinite solve drivers of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/symmetric_drivers.def"
