// The LAPACK double real aux2 rows, from their table.
#include "frame.hpp"

#include "lapack/double_real_aux2.def"
