// The LAPACK wrappers of the routines whose arguments the layer checks and every rvn_lapack_errchk_* checker, from their table.
#include "frame.hpp"

#include "lapack/checked.def"
