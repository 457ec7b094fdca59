// The LAPACK wrappers of the single real orthogonal and positive-definite routines, from their table.
#include "frame.hpp"

#include "lapack/single_real_orth_po.def"
