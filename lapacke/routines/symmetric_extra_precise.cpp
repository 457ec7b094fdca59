// The symmetric and Hermitian drivers and refinement with error bounds of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/symmetric_extra_precise.def"
