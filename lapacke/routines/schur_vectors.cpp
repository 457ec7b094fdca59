// The Schur-form eigenvectors and condition numbers of the C LAPACK
// interface, from their table.
#include "lapacke/frame.hpp"

#include "lapacke/routines/schur_vectors.def"
