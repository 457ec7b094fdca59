// The LAPACK double complex general rows, from their table.
#include "lapack_frame.hpp"

#include "lapack/double_complex_general.def"
