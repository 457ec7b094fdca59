// LAPACK entries of the core stand-in: each computes through the private
// 64-bit-integer OpenBLAS archive. The entries are generated from the
// layer's tables; the routines that OpenBLAS lacks, and the library's
// extensions, are computed in lapack_ext.cpp and marked here.
//
// OpenBLAS's entries take no hidden lengths from us: every option letter of
// these routines is a one-character argument whose length they never read.

#include "export.hpp"
#include "lapack/core_decls.hpp"

// Routines computed by the stand-in's own code.
#define RVN_SI_OWN_sdttrsb ~, 1
#define RVN_SI_OWN_cdttrsb ~, 1
#define RVN_SI_OWN_slasr3 ~, 1
// Results through a hidden pointer, strings with their true lengths, a
// deprecated name; and routines that neither OpenBLAS nor the reference
// archive has (the extra-precise refinement family and its kernels, a
// routine of the library's own).
#define RVN_SI_OWN_zladiv ~, 1
#define RVN_SI_OWN_zlarnd ~, 1
#define RVN_SI_OWN_zlatm2 ~, 1
#define RVN_SI_OWN_zlatm3 ~, 1
#define RVN_SI_OWN_iparam2stage ~, 1
#define RVN_SI_OWN_zlarfp ~, 1
#define RVN_SI_OWN_zherdb ~, 1
#define RVN_SI_OWN_zherfsx ~, 1
#define RVN_SI_OWN_zhesvxx ~, 1
#define RVN_SI_OWN_zla_gbamv ~, 1
#define RVN_SI_OWN_zla_geamv ~, 1
#define RVN_SI_OWN_zla_heamv ~, 1
#define RVN_SI_OWN_zla_syamv ~, 1
#define RVN_SI_OWN_zla_gbrfsx_extended ~, 1
#define RVN_SI_OWN_zla_gerfsx_extended ~, 1
#define RVN_SI_OWN_zla_herfsx_extended ~, 1
#define RVN_SI_OWN_zla_porfsx_extended ~, 1
#define RVN_SI_OWN_zla_lin_berr ~, 1
#define RVN_SI_OWN_zlarscl2 ~, 1
#define RVN_SI_OWN_zlascl2 ~, 1
#define RVN_SI_OWN_zla_gbrcond_c ~, 1
#define RVN_SI_OWN_zla_gbrcond_x ~, 1
#define RVN_SI_OWN_zla_gercond_c ~, 1
#define RVN_SI_OWN_zla_gercond_x ~, 1
#define RVN_SI_OWN_zla_hercond_c ~, 1
#define RVN_SI_OWN_zla_hercond_x ~, 1
#define RVN_SI_OWN_zla_porcond_c ~, 1
#define RVN_SI_OWN_zla_porcond_x ~, 1
#define RVN_SI_OWN_zla_gbrpvgrw ~, 1
#define RVN_SI_OWN_zla_gerpvgrw ~, 1
#define RVN_SI_OWN_zla_herpvgrw ~, 1
#define RVN_SI_OWN_zla_porpvgrw ~, 1
#define RVN_SI_OWN_zla_syrcond_c ~, 1
#define RVN_SI_OWN_zla_syrcond_x ~, 1
#define RVN_SI_OWN_zla_syrfsx_extended ~, 1
#define RVN_SI_OWN_zla_syrpvgrw ~, 1
#define RVN_SI_OWN_zla_wwaddw ~, 1
#define RVN_SI_OWN_zporfsx ~, 1
#define RVN_SI_OWN_zposvxx ~, 1
#define RVN_SI_OWN_zsyrfsx ~, 1
#define RVN_SI_OWN_zsysvxx ~, 1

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
