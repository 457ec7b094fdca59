// BLAS entries of the core stand-in that compute through the private
// 64-bit-integer OpenBLAS archive: the routines whose records say
// core: openblas (blas/routines.rows), whose entries the generator writes
// as plain C++ in blas/core_openblas.inc, with the dispatchers' x-kernels.
// The routines whose records say core: body are computed by the stand-in's
// bodies (blas_bodies.cpp), those that say core: own by code of its own in
// files beside this one.
//
// Each entry calls OpenBLAS's Fortran-convention routine, which takes no
// hidden lengths; a complex result it returns by value (the complex dot
// products, which are the core's own, complex_dot.cpp), which the entry
// stores through its hidden first argument (rvn_si::stored). An x-kernel
// is the same computation as the regular entry (rvn_si::as_regular).

#include "entry_steps.hpp"
#include "engine_threads.hpp"
#include "export.hpp"
#include "rvn/core/blas.h"

#include "blas/core_openblas.inc"
