// The LAPACK entries the stand-in computes with a body of its own over the
// element type (core: body in lapack/routines.rows): each entry, written
// from its row of lapack/core.def, hands the name it reports under and its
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

#include "body_entries.hpp"

// A body the renamed reference copies reach in place of the engine's
// routine (core: body ?ROUTINE redirect): rvn_si_<name>_, of the engine
// routine's arguments, computes; the entry reaches the body through it.
#define RVN_CORE_BODY_REDIRECT(l, ENTRY, R, BODY, NAME, REDIRECT, ROUTINES, ...)                    \
  extern "C" RVN_CORE_EXPORT RVN_CORE_RESULT(R) REDIRECT(RVN_PARAMS(__VA_ARGS__)) {                  \
    return rvn_own::BODY(NAME, RVN_CORE_ROUTINES_ ROUTINES, RVN_ARGS(__VA_ARGS__));                 \
  }                                                                                                 \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) ENTRY(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return REDIRECT(RVN_ARGS(__VA_ARGS__));                                                         \
  }
#include "lapack/core.def"
