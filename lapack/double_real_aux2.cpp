// The LAPACK double real aux2 rows, from their table.
#include "lapack_frame.hpp"

#include "lapack/double_real_aux2.def"
