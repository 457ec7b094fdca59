// The LAPACK wrappers of the single complex triangular and unitary routines, from their table.
#include "frame.hpp"

#include "lapack/single_complex_tr_un.def"
