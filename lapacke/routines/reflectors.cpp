// The reflector and rotation routines of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/reflectors.def"
