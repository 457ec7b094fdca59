// LAPACK entries of the core stand-in: each computes through the private
// 64-bit-integer OpenBLAS archive. The entries are generated from the
// layer's tables; the routines that OpenBLAS lacks, and the library's
// extensions, are computed in lapack_ext.cpp and lapack_missing.cpp and
// marked here.
//
// OpenBLAS's entries take no hidden lengths from us: every option letter of
// these routines is a one-character argument whose length they never read.

#include "export.hpp"
#include "lapack/core_decls.hpp"

// Routines computed by the stand-in's own code.
#define RVN_SI_OWN_sdttrsb ~, 1
#define RVN_SI_OWN_cdttrsb ~, 1
#define RVN_SI_OWN_slasr3 ~, 1
// Routines computed, or answered as not computed, in lapack_missing.cpp.
#define RVN_SI_OWN_slasd9 ~, 1
#define RVN_SI_OWN_ssyrdb ~, 1
#define RVN_SI_OWN_sla_syrfsx_extended ~, 1
#define RVN_SI_OWN_sporfsx ~, 1
#define RVN_SI_OWN_sposvxx ~, 1
#define RVN_SI_OWN_ssyrfsx ~, 1
#define RVN_SI_OWN_ssysvxx ~, 1
#define RVN_SI_OWN_cgbrfsx ~, 1
#define RVN_SI_OWN_cgbsvxx ~, 1
#define RVN_SI_OWN_slarfp ~, 1
#define RVN_SI_OWN_csyswapr1 ~, 1
#define RVN_SI_OWN_cheswapr1 ~, 1
#define RVN_SI_OWN_sla_gerpvgrw ~, 1
#define RVN_SI_OWN_sla_syrpvgrw ~, 1
#define RVN_SI_OWN_sla_syrcond ~, 1
#define RVN_SI_OWN_sla_wwaddw ~, 1
#define RVN_SI_OWN_slascl2 ~, 1
#define RVN_SI_OWN_slarscl2 ~, 1
#define RVN_SI_OWN_sla_syamv ~, 1

#define RVN_SI_SECOND_(a, b, ...) b
#define RVN_SI_SECOND(...) RVN_SI_SECOND_(__VA_ARGS__)
#define RVN_SI_IS_OWN(l) RVN_SI_SECOND(RVN_SI_OWN_##l, 0, ~)
// RVN_SI_IF_OPENBLAS(l, m, (args)): m(args) unless the stand-in computes l.
#define RVN_SI_IF_OPENBLAS_(flag, m, args) RVN_PP_CAT(RVN_SI_IF_OPENBLAS_, flag)(m, args)
#define RVN_SI_IF_OPENBLAS_0(m, args) m args
#define RVN_SI_IF_OPENBLAS_1(m, args)
#define RVN_SI_IF_OPENBLAS(l, m, args) RVN_SI_IF_OPENBLAS_(RVN_SI_IS_OWN(l), m, args)

extern "C" {
#define RVN_SI_DECL(l, R, ...) RVN_RESULT(R) l##_(RVN_PARAMS(__VA_ARGS__));
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DECL, (l, R, __VA_ARGS__))
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DECL, (l, R, __VA_ARGS__))
#define RVN_LAPACK_CHK(...)
#define RVN_LAPACK_X(...)
#include "rvn/lapack.def"
#undef RVN_LAPACK
#undef RVN_LAPACK_CK
}

#define RVN_SI_DEF(l, R, ...)                                                                   \
  RVN_CORE_EXPORT RVN_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return l##_(RVN_ARGS(__VA_ARGS__));                                                          \
  }
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DEF, (l, R, __VA_ARGS__))
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DEF, (l, R, __VA_ARGS__))
#include "rvn/lapack.def"
