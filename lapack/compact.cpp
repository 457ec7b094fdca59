// The LAPACK wrappers of the compact-layout extensions, from their table.
#include "frame.hpp"

#include "lapack/compact.def"
