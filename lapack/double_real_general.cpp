// The LAPACK double real general rows, from their table.
#include "frame.hpp"

#include "lapack/double_real_general.def"
