// The LAPACK double real aux1 rows, from their table.
#include "frame.hpp"

#include "lapack/double_real_aux1.def"
