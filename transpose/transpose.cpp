// Matrix transposition and copy entries in their four name variants. They
// check, trace and compute nothing: the C-convention variant passes its
// arguments to the core entry untouched; a Fortran-convention variant
// reads the first character of each letter, each integer and each scalar
// through its address and passes them on by value with the matrices'
// addresses, followed by its caller's hidden lengths as received.
#include "rvn/core/transpose.h"
#include "rvn/export.h"
#include "rvn_trans.h"
#include "rvn/entry_as.hpp"

#define RVN_TRANS_FORTRAN(name, p, op, ...)                                                                   \
  extern "C" RVN_EXPORT void name(RVN_TRK_FPARAMS(__VA_ARGS__) RVN_TRK_HPARAMS(__VA_ARGS__)) {               \
    using with_lengths = void (*)(RVN_TRK_CTYPES(__VA_ARGS__) RVN_TRK_HPARAMS(__VA_ARGS__));                 \
    rvn::entry_as<with_lengths>(&rvn_trans_rvn_##p##op)(RVN_TRK_LOADS(__VA_ARGS__) RVN_TRK_HNAMES(__VA_ARGS__)); \
  }

#define RVN_TRANS(p, P, op, OP, ...)                                             \
  extern "C" RVN_EXPORT void RVN_##P##op(RVN_TRK_CPARAMS(__VA_ARGS__)) {         \
    rvn_trans_rvn_##p##op(RVN_TRK_NAMES(__VA_ARGS__));                            \
  }                                                                              \
  RVN_TRANS_FORTRAN(rvn_##p##op, p, op, __VA_ARGS__)                             \
  RVN_TRANS_FORTRAN(rvn_##p##op##_, p, op, __VA_ARGS__)                          \
  RVN_TRANS_FORTRAN(RVN_##P##OP, p, op, __VA_ARGS__)

#include "transpose/transpose.def"
