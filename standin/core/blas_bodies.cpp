// The BLAS entries the stand-in computes with a body of its own over the
// element type (core: body in blas/routines.rows): each entry, written from
// its record, hands the name it reports under, the OpenBLAS
// routines the record names and its arguments to rvn_own::<body>,
// instantiated for its precision. The bodies are filed by what they compute
// (bodies/*.hpp); this is the one file that includes them, so that what
// they compute may stay internal to it.

#include "bodies/compact_products.hpp"
#include "bodies/matrix_products.hpp"
#include "bodies/packed_products.hpp"
#include "bodies/sparse_vectors.hpp"
#include "bodies/triangular_forms.hpp"
#include "bodies/vector_products.hpp"
#include "rvn/core/blas.h"

#include "engine_threads.hpp"
#include "export.hpp"

// The entries (blas/core_bodies.inc): each calls rvn_own::<body> with the
// name it reports under first, then the OpenBLAS routines the record
// names, in its order, then its arguments; a batched entry takes a 64-bit
// 0 between its arguments and its lengths.
#include "blas/core_bodies.inc"
