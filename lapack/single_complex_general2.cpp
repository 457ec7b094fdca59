// The LAPACK wrappers of the second run of the single complex general routines, from their table.
#include "frame.hpp"

#include "lapack/single_complex_general2.def"
