// The LAPACK adapters32 rows, from their table.
#include "lapack_frame.hpp"

#include "lapack/adapters32.def"
