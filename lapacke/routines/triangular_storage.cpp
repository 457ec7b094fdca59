// Conversions between full, packed and rectangular full packed triangles.
#include "lapacke/frame.hpp"
#include "lapacke/routines/triangular_storage.def"
