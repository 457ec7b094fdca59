// The LAPACK wrappers of the single real symmetric and triangular routines, from their table.
#include "frame.hpp"

#include "lapack/single_real_sym_tri.def"
