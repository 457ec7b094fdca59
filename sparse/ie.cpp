// The inspector-executor entries, from the table: the C-convention name
// hands its arguments on unchanged; the Fortran-convention name reads the
// values at the addresses it receives and hands them on with the remaining
// addresses. Neither checks, reports, traces or keeps anything.
#include "rvn/core/sparse_ie.h"
#include "rvn/export.h"
#include "rvn/names.h"

// A Fortran-convention argument: the value read at its address, or the
// address passed on.
#define RVN_SPF_VAL_READ(n) *n
#define RVN_SPF_VAL_PASS(n) n
#define RVN_SPF_ARG_(k, n) RVN_PP_CAT(RVN_SPF_VAL_, RVN_KBYADDR(k))(n)
#define RVN_SPF_ARGS(...) RVN_PP_FOR_EACH(RVN_SPF_ARG_, RVN_PP_COMMA, __VA_ARGS__)

#define RVN_SPIE_C(name, ctx) RVN_SPIE_C_(name, RVN_PP_UNPACK ctx)
#define RVN_SPIE_C_(...) RVN_SPIE_C__(__VA_ARGS__)
#define RVN_SPIE_C__(name, l, ...)                                                      \
  extern "C" RVN_EXPORT rvn_sparse_status_t name(RVN_PARAMS(__VA_ARGS__)) {               \
    return rvn_sparse_##l##_i8(RVN_ARGS(__VA_ARGS__));                                     \
  }
#define RVN_SPIE_F(name, ctx) RVN_SPIE_F_(name, RVN_PP_UNPACK ctx)
#define RVN_SPIE_F_(...) RVN_SPIE_F__(__VA_ARGS__)
#define RVN_SPIE_F__(name, l, ...)                                                      \
  extern "C" RVN_EXPORT rvn_sparse_status_t name(RVN_BYADDR_PARAMS(__VA_ARGS__)) {           \
    return rvn_sparse_##l##_i8(RVN_SPF_ARGS(__VA_ARGS__));                                 \
  }

#define RVN_SPIE(l, U, ...)                                       \
  RVN_NAMES_SPARSE_C(RVN_SPIE_C, (l, __VA_ARGS__), l, U)          \
  RVN_NAMES_SPARSE_F(RVN_SPIE_F, (l, __VA_ARGS__), l, U)
#include "sparse/ie.def"
