// Expert LU drivers and refinement.
#include "lapacke/frame.hpp"
#include "lapacke/routines/lu_expert.def"
