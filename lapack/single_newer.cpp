// The LAPACK wrappers of the single-precision newer routines, from their table.
#include "frame.hpp"

#include "lapack/single_newer.def"
