// The triangular solve and inverse in rectangular full packed storage of
// the C LAPACK interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/rfp_triangular.def"
