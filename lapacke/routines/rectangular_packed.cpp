// The rank-k updates in rectangular full packed storage of the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/rectangular_packed.def"
