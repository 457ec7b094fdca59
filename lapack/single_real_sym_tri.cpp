// The LAPACK wrappers of the single real symmetric and triangular routines, from their table.
#include "lapack_frame.hpp"

#include "lapack/single_real_sym_tri.def"
