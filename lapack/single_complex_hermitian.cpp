// The LAPACK wrappers of the single complex Hermitian routines, from their table.
#include "frame.hpp"

#include "lapack/single_complex_hermitian.def"
