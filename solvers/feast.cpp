// The entries of solvers/feast.def, every name of every row through the
// solver callback frame.
#include "solvers/frame.hpp"
#include "solvers/feast.def"
