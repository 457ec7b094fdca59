// The LAPACK wrappers of the single real routines of the first block, from their table.
#include "lapack_frame.hpp"

#include "rvn/lapack_front_s.def"
