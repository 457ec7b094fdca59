// The LAPACK entries the stand-in computes with a body of its own over the
// element type (core: body in lapack/routines.rows): each entry, written
// from its record, hands the name it reports under and its
// arguments to rvn_own::<routine>, instantiated for its precision. The
// bodies are filed by what they compute (bodies/*.hpp); this is the one
// file that includes them, so that what they compute may stay internal to
// it.

#include "bodies/band_tridiagonal_reduction.hpp"
#include "bodies/block_reflectors.hpp"
#include "bodies/compact_factorisations.hpp"
#include "bodies/doubled_sums.hpp"
#include "bodies/extra_precise_refinement.hpp"
#include "bodies/packed_blocks.hpp"
#include "bodies/packed_frontal.hpp"
#include "bodies/rotation_sequences.hpp"
#include "bodies/row_scaling.hpp"
#include "bodies/schur_condition.hpp"
#include "bodies/tridiagonal_lu.hpp"
#include "bodies/unpivoted_lu.hpp"
#include "rvn/core/lapack.h"

#include "engine_threads.hpp"
#include "export.hpp"

// The entries (lapack/core_bodies.inc): each calls rvn_own::<body> with
// the name it reports under first, then the engine routines the record
// names, in its order, then its arguments. A body the renamed reference
// copies reach in place of the engine's routine (core: body ?ROUTINE
// redirect) is rvn_si_<name>_, of the engine routine's arguments; the
// entry reaches the body through it.
#include "lapack/core_bodies.inc"
