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
#include "rvn/names.h"
#include "rvn/pp.h"

// ctx is (core entry, (kind, argument)...).
#define RVN_TRANS_C(name, ctx) RVN_TRANS_C_(name, RVN_PP_UNPACK ctx)
#define RVN_TRANS_C_(name, ...) RVN_TRANS_C__(name, __VA_ARGS__)
#define RVN_TRANS_C__(name, core, ...)                                  \
  extern "C" RVN_EXPORT void name(RVN_TRK_CPARAMS(__VA_ARGS__)) {       \
    core(RVN_TRK_NAMES(__VA_ARGS__));                                   \
  }
#define RVN_TRANS_FORTRAN(name, ctx) RVN_TRANS_FORTRAN_(name, RVN_PP_UNPACK ctx)
#define RVN_TRANS_FORTRAN_(name, ...) RVN_TRANS_FORTRAN__(name, __VA_ARGS__)
#define RVN_TRANS_FORTRAN__(name, core, ...)                                                             \
  extern "C" RVN_EXPORT void name(RVN_TRK_FPARAMS(__VA_ARGS__) RVN_TRK_HPARAMS(__VA_ARGS__)) {          \
    using with_lengths = void (*)(RVN_TRK_CTYPES(__VA_ARGS__) RVN_TRK_HPARAMS(__VA_ARGS__));            \
    rvn::entry_as<with_lengths>(&core)(RVN_TRK_LOADS(__VA_ARGS__) RVN_TRK_HNAMES(__VA_ARGS__));         \
  }

#define RVN_TRANS(p, P, op, OP, ...)                                                                   \
  RVN_NAMES_TRANS_C(RVN_TRANS_C, (rvn_trans_rvn_##p##op, __VA_ARGS__), p, P, op, OP)                  \
  RVN_NAMES_TRANS_F(RVN_TRANS_FORTRAN, (rvn_trans_rvn_##p##op, __VA_ARGS__), p, P, op, OP)

#include "transpose/transpose.def"
