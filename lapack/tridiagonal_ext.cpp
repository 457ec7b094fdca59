// The untraced LAPACK entries: the tridiagonal extensions and the
// auxiliary forwarders, from their table.
#include "frame.hpp"

#include "lapack/tridiagonal_ext.def"
