// The entries of solvers/iterative.def, every name of every row through the
// solver callback frame.
#include "solvers/frame.hpp"
#include "solvers/iterative.def"
