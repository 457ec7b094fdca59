// The BLAS entries the stand-in computes with a body of its own over the
// element type (core: body in blas/routines.rows): each entry, written from
// its row of blas/core.def, hands the name it reports under, the OpenBLAS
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

#include "body_entries.hpp"

// A batched entry takes a 64-bit 0 between its arguments and its lengths.
#define RVN_CORE_BATCH_BODY(l, ENTRY, R, BODY, NAME, ...)                                                    \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) ENTRY(RVN_PARAMS(__VA_ARGS__), int64_t RVN_HPARAMS(__VA_ARGS__)) { \
    return rvn_own::BODY(NAME, RVN_ARGS(__VA_ARGS__));                                                       \
  }
#define RVN_CORE_BATCH_BODY_OVER(l, ENTRY, R, BODY, NAME, ROUTINES, ...)                                     \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) ENTRY(RVN_PARAMS(__VA_ARGS__), int64_t RVN_HPARAMS(__VA_ARGS__)) { \
    return rvn_own::BODY(NAME, RVN_CORE_ROUTINES_ ROUTINES, RVN_ARGS(__VA_ARGS__));                          \
  }
#include "blas/core.def"
