// The LAPACK wrappers of the second single complex auxiliaries, from their table.
#include "frame.hpp"

#include "lapack/single_complex_aux2.def"
