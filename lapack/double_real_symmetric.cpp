// The LAPACK double real symmetric rows, from their table.
#include "frame.hpp"

#include "lapack/double_real_symmetric.def"
