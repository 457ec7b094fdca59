// BLAS entries of the core stand-in that compute through the private
// 64-bit-integer OpenBLAS archive: the routines whose records say
// core: openblas (blas/routines.rows), whose rows the generator gathers in
// blas/core.def. The routines whose records say core: body are computed by
// the stand-in's bodies (blas_bodies.cpp), those that say core: own by code
// of its own in files beside this one.

#include "rvn/core/blas.h"
#include "export.hpp"
#include "rvn/entry_as.hpp"

// OpenBLAS's Fortran-convention entries, taking no hidden lengths; a
// complex result it returns by value (the complex dot products, which are
// the core's own, complex_dot.cpp).
extern "C" {
#define RVN_CORE_OPENBLAS(l, ENTRY, R, ROUTINE, ...) RVN_CORE_RESULT(R) ROUTINE(RVN_PARAMS(__VA_ARGS__));
#define RVN_CORE_OPENBLAS_HRP(l, ENTRY, P, ROUTINE, RES, ...) RVN_ELEM(P) ROUTINE(RVN_PARAMS(__VA_ARGS__));
#include "blas/core.def"
}

#define RVN_CORE_OPENBLAS(l, ENTRY, R, ROUTINE, ...)                                            \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) ENTRY(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return ROUTINE(RVN_ARGS(__VA_ARGS__));                                                      \
  }
// The entry stores the complex result through the hidden first argument.
#define RVN_CORE_OPENBLAS_HRP(l, ENTRY, P, ROUTINE, RES, ...)                                        \
  RVN_CORE_EXPORT void ENTRY(RVN_PARAM_ RES, RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    *RVN_ARG_ RES = ROUTINE(RVN_ARGS(__VA_ARGS__));                                                \
  }
#include "blas/core.def"

// x-kernels: the same computation as the regular entry; the flag is not
// the core's to act on here.
#define RVN_BLAS_DIRECT(l, U, R, REG, XK, WHEN, ...)                         \
  RVN_CORE_EXPORT RVN_RESULT(R) XK(RVN_PARAMS(__VA_ARGS__)) {                 \
    using entry = RVN_RESULT(R) (*)(RVN_PTYPES(__VA_ARGS__));                 \
    return rvn::entry_as<entry>(&REG)(RVN_ARGS(__VA_ARGS__));              \
  }
#include "blas/direct.def"
