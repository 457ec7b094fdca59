// The LAPACK wrappers of one table.
#include "lapack_frame.hpp"

#include "lapack/double_newer.def"
