// The LAPACK wrappers of the second half of the single real auxiliaries, from their table.
#include "frame.hpp"

#include "lapack/single_real_aux2.def"
