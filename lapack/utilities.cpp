// The LAPACK wrappers of one table.
#include "lapack_frame.hpp"

#include "lapack/utilities.def"
