// Triangular band and packed routines.
#include "lapacke/frame.hpp"
#include "lapacke/routines/triangular_band_packed.def"
