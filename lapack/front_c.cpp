// The LAPACK wrappers of the single complex routines of the first block, from their table.
#include "frame.hpp"

#include "lapack/front_c.def"
