// The LAPACK wrappers of the single real routines of the first block, from their table.
#include "frame.hpp"

#include "lapack/front_s.def"
