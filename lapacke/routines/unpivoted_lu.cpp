// LU without pivoting and its inverse, from the table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/unpivoted_lu.def"
