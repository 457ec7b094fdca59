// The LAPACK wrappers of the first single complex auxiliaries, from their table.
#include "frame.hpp"

#include "lapack/single_complex_aux1.def"
