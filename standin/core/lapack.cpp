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
#define RVN_SI_OWN_cherdb ~, 1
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
#define RVN_SI_OWN_cgerfsx ~, 1
#define RVN_SI_OWN_cgesvxx ~, 1
#define RVN_SI_OWN_cherfsx ~, 1
#define RVN_SI_OWN_chesvxx ~, 1
#define RVN_SI_OWN_cla_gbrfsx_extended ~, 1
#define RVN_SI_OWN_cla_gerfsx_extended ~, 1
#define RVN_SI_OWN_cla_herfsx_extended ~, 1
#define RVN_SI_OWN_cla_porfsx_extended ~, 1
#define RVN_SI_OWN_cla_syrfsx_extended ~, 1
#define RVN_SI_OWN_cporfsx ~, 1
#define RVN_SI_OWN_cposvxx ~, 1
#define RVN_SI_OWN_csyrfsx ~, 1
#define RVN_SI_OWN_csysvxx ~, 1
#define RVN_SI_OWN_cla_gbrcond_c ~, 1
#define RVN_SI_OWN_cla_gbrcond_x ~, 1
#define RVN_SI_OWN_cla_gercond_c ~, 1
#define RVN_SI_OWN_cla_gercond_x ~, 1
#define RVN_SI_OWN_cla_hercond_c ~, 1
#define RVN_SI_OWN_cla_hercond_x ~, 1
#define RVN_SI_OWN_cla_porcond_c ~, 1
#define RVN_SI_OWN_cla_porcond_x ~, 1
#define RVN_SI_OWN_cla_syrcond_c ~, 1
#define RVN_SI_OWN_cla_syrcond_x ~, 1
#define RVN_SI_OWN_cla_gbrpvgrw ~, 1
#define RVN_SI_OWN_cla_gerpvgrw ~, 1
#define RVN_SI_OWN_cla_herpvgrw ~, 1
#define RVN_SI_OWN_cla_porpvgrw ~, 1
#define RVN_SI_OWN_cla_syrpvgrw ~, 1
#define RVN_SI_OWN_cla_gbamv ~, 1
#define RVN_SI_OWN_cla_geamv ~, 1
#define RVN_SI_OWN_cla_heamv ~, 1
#define RVN_SI_OWN_cla_lin_berr ~, 1
#define RVN_SI_OWN_cla_syamv ~, 1
#define RVN_SI_OWN_cla_wwaddw ~, 1
#define RVN_SI_OWN_clarfp ~, 1
#define RVN_SI_OWN_clarscl2 ~, 1
#define RVN_SI_OWN_clascl2 ~, 1
#define RVN_SI_OWN_cladiv ~, 1
#define RVN_SI_OWN_clarnd ~, 1
#define RVN_SI_OWN_clatm2 ~, 1
#define RVN_SI_OWN_clatm3 ~, 1
#define RVN_SI_OWN_sdtsvb ~, 1
#define RVN_SI_OWN_ddtsvb ~, 1
#define RVN_SI_OWN_cdtsvb ~, 1
#define RVN_SI_OWN_zdtsvb ~, 1
#define RVN_SI_OWN_sdttrfb ~, 1
#define RVN_SI_OWN_ddttrfb ~, 1
#define RVN_SI_OWN_cdttrfb ~, 1
#define RVN_SI_OWN_zdttrfb ~, 1
#define RVN_SI_OWN_dapply_2hv ~, 1
#define RVN_SI_OWN_zapply_2hv ~, 1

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
#define RVN_LAPACK_PS(l, U, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DECL, (l, void, __VA_ARGS__))
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DECL, (l, void, __VA_ARGS__))
#include "rvn/lapack.def"
#undef RVN_LAPACK
#undef RVN_LAPACK_CK
#undef RVN_LAPACK_PS
#undef RVN_LAPACK_PSCK
}

#define RVN_SI_DEF(l, R, ...)                                                                   \
  RVN_CORE_EXPORT RVN_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return l##_(RVN_ARGS(__VA_ARGS__));                                                          \
  }
// The untraced rows' entries: the hidden lengths are not passed on either.
#define RVN_SI_PSDEF(l, ...)                                                                      \
  RVN_CORE_EXPORT void rvn_lapack_ps_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) {      \
    l##_(RVN_ARGS(__VA_ARGS__));                                                                  \
  }
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DEF, (l, R, __VA_ARGS__))
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DEF, (l, R, __VA_ARGS__))
#define RVN_LAPACK_PS(l, U, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_PSDEF, (l, __VA_ARGS__))
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_PSDEF, (l, __VA_ARGS__))
#include "rvn/lapack.def"
