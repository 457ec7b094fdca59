// The LAPACK double real symmetric rows, from their table.
#include "lapack_frame.hpp"

#include "lapack/double_real_symmetric.def"
