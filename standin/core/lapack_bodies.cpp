// The LAPACK entries the stand-in computes with a body of its own over the
// element type (core: body in lapack/routines.rows): each entry, written
// from its row of lapack/core.def, hands the name it reports under and its
// arguments to rvn_own::<routine>, instantiated for its precision. The
// bodies are filed by what they compute (bodies/*.hpp).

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
#include "export.hpp"
#include "rvn/core/lapack.h"

#define RVN_CORE_BODY(l, ENTRY, R, BODY, NAME, ...)                                                 \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) ENTRY(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return rvn_own::BODY(NAME, RVN_ARGS(__VA_ARGS__));                                              \
  }
// A body that computes with an engine's routine of another record takes it
// after the name; the row before it declares the routine.
#define RVN_CORE_CALLEE(ROUTINE, R, ...) extern "C" RVN_CORE_RESULT(R) ROUTINE(RVN_PARAMS(__VA_ARGS__));
#define RVN_CORE_BODY_OVER(l, ENTRY, R, BODY, NAME, ROUTINE, ...)                                   \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) ENTRY(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return rvn_own::BODY(NAME, ROUTINE, RVN_ARGS(__VA_ARGS__));                                     \
  }
#include "lapack/core.def"
