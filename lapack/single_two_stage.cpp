// The LAPACK single two stage rows, from their table.
#include "frame.hpp"

#include "lapack/single_two_stage.def"
