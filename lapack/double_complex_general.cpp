// The LAPACK double complex general rows, from their table.
#include "frame.hpp"

#include "lapack/double_complex_general.def"
