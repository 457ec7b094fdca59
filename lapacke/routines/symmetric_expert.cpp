// The symmetric and Hermitian expert drivers and refinement of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/symmetric_expert.def"
