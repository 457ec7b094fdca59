// The LAPACK wrappers of one table.
#include "frame.hpp"

#include "lapack/single_real_drivers.def"
