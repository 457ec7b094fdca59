// The LAPACK wrappers of the single complex positive-definite and symmetric routines, from their table.
#include "frame.hpp"

#include "lapack/single_complex_po_sy.def"
