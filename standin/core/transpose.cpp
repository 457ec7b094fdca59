// The matrix transposition entries of the core stand-in (transpose/
// routines.rows): each entry, written from its record as plain C++
// (transpose/core_bodies.inc), hands the name it reports under, the
// OpenBLAS routines its record names and its values to the routine's one
// body (bodies/transpositions.hpp), instantiated for its precision; this
// is the one file that includes it.

#include "bodies/transpositions.hpp"
#include "engine_threads.hpp"
#include "export.hpp"
#include "rvn/core/transpose.h"

#include "transpose/core_bodies.inc"
