// The packed and RFP positive-definite family of the C LAPACK interface, from its table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/packed_cholesky.def"
