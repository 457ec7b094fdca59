// The LAPACK wrappers of one table.
#include "frame.hpp"

#include "lapack/double_complex_structured.def"
