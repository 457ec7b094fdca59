// The row macros of the entries that hand their arguments to a body of the
// stand-in (core: body, the rows of blas/, lapack/ and transpose/core.def):
// the entry calls rvn_own::<body> with the name it reports under first,
// then the engine routines the record names, in its order, then its
// arguments.
// The including file includes a core.def after this; the table ends the
// macros, so this has no include guard.
#include "export.hpp"
#include "rvn/kinds.h"

#define RVN_CORE_BODY(l, ENTRY, R, BODY, NAME, ...)                                                 \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) ENTRY(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return rvn_own::BODY(NAME, RVN_ARGS(__VA_ARGS__));                                              \
  }
// The rows before a body over engine routines declare them (the engine's
// routines take no hidden lengths).
#define RVN_CORE_CALLEE(ROUTINE, R, ...) extern "C" RVN_CORE_RESULT(R) ROUTINE(RVN_PARAMS(__VA_ARGS__));
#define RVN_CORE_ROUTINES_(...) __VA_ARGS__
#define RVN_CORE_BODY_OVER(l, ENTRY, R, BODY, NAME, ROUTINES, ...)                                  \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) ENTRY(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return rvn_own::BODY(NAME, RVN_CORE_ROUTINES_ ROUTINES, RVN_ARGS(__VA_ARGS__));                 \
  }
