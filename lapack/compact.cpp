// The LAPACK wrappers of the compact-layout extensions, from their table.
#include "lapack_frame.hpp"

#include "rvn/lapack_compact.def"
