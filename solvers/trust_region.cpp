// The entries of solvers/trust_region.def, every name of every row through the
// solver callback frame.
#include "solvers/frame.hpp"
#include "solvers/trust_region.def"
