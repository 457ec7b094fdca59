// The LAPACK wrappers of one table.
#include "lapack_frame.hpp"

#include "lapack/single_real_front2.def"
