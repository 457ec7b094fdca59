// The LAPACK adapters32 rows, from their table.
#include "frame.hpp"

#include "lapack/adapters32.def"
