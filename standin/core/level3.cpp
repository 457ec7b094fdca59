// The x-kernels of the Level 3 direct dispatchers: each computes as the
// regular entry the dispatcher would choose (OpenBLAS's, blas.cpp), which
// it calls with its arguments and their hidden lengths (written from the
// records as plain C++, blas/core_level3.inc).

#include "rvn/core/blas.h"
#include "engine_threads.hpp"
#include "export.hpp"

#include "blas/core_level3.inc"
