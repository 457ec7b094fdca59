// The entries of solvers/direct.def, every name of every row through the
// solver callback frame.
#include "solvers/frame.hpp"
#include "solvers/direct.def"
