// The entries of solvers/cluster.def, every name of every row through the
// solver callback frame.
#include "solvers/frame.hpp"
#include "solvers/cluster.def"
