// Nonsymmetric eigenvalue drivers, balancing and Hessenberg reduction.
#include "lapacke/frame.hpp"
#include "lapacke/routines/nonsymmetric_eigen.def"
