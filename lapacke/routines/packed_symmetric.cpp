// The packed symmetric and Hermitian routines of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/packed_symmetric.def"
