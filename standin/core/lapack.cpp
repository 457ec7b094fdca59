// LAPACK entries of the core stand-in: each computes through the private
// 64-bit-integer OpenBLAS archive. The entries are generated from the
// layer's tables; the routines that OpenBLAS lacks, and the library's
// extensions, are computed in lapack_ext.cpp and lapack_missing.cpp and
// marked here, and those nothing here computes (not_computed.def) answer
// so below.
//
// OpenBLAS's entries take no hidden lengths from us: every option letter of
// these routines is a one-character argument whose length they never read.

#include <initializer_list>
#include <limits>
#include <type_traits>

#include "export.hpp"
#include "lapack/core_floors.hpp"  // the checkers' tests, for the queries
#include "rvn/core/lapack.h"
#include "rvn_standin.h"
#include "workspace_query.hpp"

// Routines computed by the stand-in's own code (lapack_ext.cpp): those
// OpenBLAS lacks and those whose strings need their lengths.
#define RVN_SI_OWN_sdttrsb ~, 1
#define RVN_SI_OWN_cdttrsb ~, 1
#define RVN_SI_OWN_slasr3 ~, 1
#define RVN_SI_OWN_ddttrsb ~, 1
#define RVN_SI_OWN_zdttrsb ~, 1
#define RVN_SI_OWN_dlasr3 ~, 1
#define RVN_SI_OWN_ilaenv ~, 1
#define RVN_SI_OWN_iparmq ~, 1
#define RVN_SI_OWN_lsamen ~, 1
#define RVN_SI_OWN_chla_transtype ~, 1
#define RVN_SI_OWN_slamc1 ~, 1
#define RVN_SI_OWN_slamc2 ~, 1
#define RVN_SI_OWN_slamc4 ~, 1
#define RVN_SI_OWN_slamc5 ~, 1
#define RVN_SI_OWN_dlamc1 ~, 1
#define RVN_SI_OWN_dlamc2 ~, 1
#define RVN_SI_OWN_dlamc4 ~, 1
#define RVN_SI_OWN_dlamc5 ~, 1
#define RVN_SI_OWN_dsyswapr1 ~, 1
#define RVN_SI_OWN_dlarfp ~, 1
#define RVN_SI_OWN_dlascl2 ~, 1
#define RVN_SI_OWN_dlarscl2 ~, 1
#define RVN_SI_OWN_dla_wwaddw ~, 1
#define RVN_SI_OWN_dla_gerpvgrw ~, 1
#define RVN_SI_OWN_dla_lin_berr ~, 1
#define RVN_SI_OWN_dla_syamv ~, 1
#define RVN_SI_OWN_dla_gbamv ~, 1
#define RVN_SI_OWN_dla_geamv ~, 1
#define RVN_SI_OWN_zsyswapr1 ~, 1
#define RVN_SI_OWN_zheswapr1 ~, 1
#define RVN_SI_OWN_stprfb ~, 1
#define RVN_SI_OWN_dtprfb ~, 1
#define RVN_SI_OWN_ctprfb ~, 1
#define RVN_SI_OWN_ztprfb ~, 1

#include "not_computed.def"
// Routines whose entries test their arguments first (lapack_guards.cpp).
#include "lapack_guarded.def"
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
#define RVN_SI_OWN_zla_gbamv ~, 1
#define RVN_SI_OWN_zla_geamv ~, 1
#define RVN_SI_OWN_zla_heamv ~, 1
#define RVN_SI_OWN_zla_syamv ~, 1
#define RVN_SI_OWN_zla_lin_berr ~, 1
#define RVN_SI_OWN_zlarscl2 ~, 1
#define RVN_SI_OWN_zlascl2 ~, 1
#define RVN_SI_OWN_zla_gbrpvgrw ~, 1
#define RVN_SI_OWN_zla_gerpvgrw ~, 1
#define RVN_SI_OWN_zla_wwaddw ~, 1
// Routines computed, or answered as not computed, in lapack_missing.cpp.
#define RVN_SI_OWN_slarfp ~, 1
#define RVN_SI_OWN_ssyswapr1 ~, 1
#define RVN_SI_OWN_csyswapr1 ~, 1
#define RVN_SI_OWN_cheswapr1 ~, 1
#define RVN_SI_OWN_sla_gerpvgrw ~, 1
#define RVN_SI_OWN_sla_syrpvgrw ~, 1
#define RVN_SI_OWN_sla_syrcond ~, 1
#define RVN_SI_OWN_sla_wwaddw ~, 1
#define RVN_SI_OWN_slascl2 ~, 1
#define RVN_SI_OWN_slarscl2 ~, 1
#define RVN_SI_OWN_sla_syamv ~, 1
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
// The reduction to tridiagonal form through a band matrix (lapack_syrdb.cpp).
#define RVN_SI_OWN_ssyrdb ~, 1
#define RVN_SI_OWN_dsyrdb ~, 1
#define RVN_SI_OWN_cherdb ~, 1
#define RVN_SI_OWN_zherdb ~, 1
// Computed in workspace_query.cpp.
#define RVN_SI_OWN_sgeesx ~, 1
#define RVN_SI_OWN_dgeesx ~, 1

// The extra-precise refinement family (lapack_refine.cpp).
#define RVN_SI_OWN_cgbrfsx ~, 1
#define RVN_SI_OWN_cgbsvxx ~, 1
#define RVN_SI_OWN_cgerfsx ~, 1
#define RVN_SI_OWN_cgesvxx ~, 1
#define RVN_SI_OWN_cherfsx ~, 1
#define RVN_SI_OWN_chesvxx ~, 1
#define RVN_SI_OWN_cla_gbamv ~, 1
#define RVN_SI_OWN_cla_gbrcond_c ~, 1
#define RVN_SI_OWN_cla_gbrcond_x ~, 1
#define RVN_SI_OWN_cla_gbrfsx_extended ~, 1
#define RVN_SI_OWN_cla_gbrpvgrw ~, 1
#define RVN_SI_OWN_cla_geamv ~, 1
#define RVN_SI_OWN_cla_gercond_c ~, 1
#define RVN_SI_OWN_cla_gercond_x ~, 1
#define RVN_SI_OWN_cla_gerfsx_extended ~, 1
#define RVN_SI_OWN_cla_gerpvgrw ~, 1
#define RVN_SI_OWN_cla_heamv ~, 1
#define RVN_SI_OWN_cla_hercond_c ~, 1
#define RVN_SI_OWN_cla_hercond_x ~, 1
#define RVN_SI_OWN_cla_herfsx_extended ~, 1
#define RVN_SI_OWN_cla_herpvgrw ~, 1
#define RVN_SI_OWN_cla_lin_berr ~, 1
#define RVN_SI_OWN_cla_porcond_c ~, 1
#define RVN_SI_OWN_cla_porcond_x ~, 1
#define RVN_SI_OWN_cla_porfsx_extended ~, 1
#define RVN_SI_OWN_cla_porpvgrw ~, 1
#define RVN_SI_OWN_cla_syamv ~, 1
#define RVN_SI_OWN_cla_syrcond_c ~, 1
#define RVN_SI_OWN_cla_syrcond_x ~, 1
#define RVN_SI_OWN_cla_syrfsx_extended ~, 1
#define RVN_SI_OWN_cla_syrpvgrw ~, 1
#define RVN_SI_OWN_cporfsx ~, 1
#define RVN_SI_OWN_cposvxx ~, 1
#define RVN_SI_OWN_csyrfsx ~, 1
#define RVN_SI_OWN_csysvxx ~, 1
#define RVN_SI_OWN_dgbrfsx ~, 1
#define RVN_SI_OWN_dgbsvxx ~, 1
#define RVN_SI_OWN_dgerfsx ~, 1
#define RVN_SI_OWN_dgesvxx ~, 1
#define RVN_SI_OWN_dla_gbrcond ~, 1
#define RVN_SI_OWN_dla_gbrfsx_extended ~, 1
#define RVN_SI_OWN_dla_gbrpvgrw ~, 1
#define RVN_SI_OWN_dla_gercond ~, 1
#define RVN_SI_OWN_dla_gerfsx_extended ~, 1
#define RVN_SI_OWN_dla_porcond ~, 1
#define RVN_SI_OWN_dla_porfsx_extended ~, 1
#define RVN_SI_OWN_dla_porpvgrw ~, 1
#define RVN_SI_OWN_dla_syrcond ~, 1
#define RVN_SI_OWN_dla_syrfsx_extended ~, 1
#define RVN_SI_OWN_dla_syrpvgrw ~, 1
#define RVN_SI_OWN_dporfsx ~, 1
#define RVN_SI_OWN_dposvxx ~, 1
#define RVN_SI_OWN_dsyrfsx ~, 1
#define RVN_SI_OWN_dsysvxx ~, 1
#define RVN_SI_OWN_sgbrfsx ~, 1
#define RVN_SI_OWN_sgbsvxx ~, 1
#define RVN_SI_OWN_sgerfsx ~, 1
#define RVN_SI_OWN_sgesvxx ~, 1
#define RVN_SI_OWN_sla_gbamv ~, 1
#define RVN_SI_OWN_sla_gbrcond ~, 1
#define RVN_SI_OWN_sla_gbrfsx_extended ~, 1
#define RVN_SI_OWN_sla_gbrpvgrw ~, 1
#define RVN_SI_OWN_sla_geamv ~, 1
#define RVN_SI_OWN_sla_gercond ~, 1
#define RVN_SI_OWN_sla_gerfsx_extended ~, 1
#define RVN_SI_OWN_sla_lin_berr ~, 1
#define RVN_SI_OWN_sla_porcond ~, 1
#define RVN_SI_OWN_sla_porfsx_extended ~, 1
#define RVN_SI_OWN_sla_porpvgrw ~, 1
#define RVN_SI_OWN_sla_syrfsx_extended ~, 1
#define RVN_SI_OWN_sporfsx ~, 1
#define RVN_SI_OWN_sposvxx ~, 1
#define RVN_SI_OWN_ssyrfsx ~, 1
#define RVN_SI_OWN_ssysvxx ~, 1
#define RVN_SI_OWN_zgbrfsx ~, 1
#define RVN_SI_OWN_zgbsvxx ~, 1
#define RVN_SI_OWN_zgerfsx ~, 1
#define RVN_SI_OWN_zgesvxx ~, 1
#define RVN_SI_OWN_zherfsx ~, 1
#define RVN_SI_OWN_zhesvxx ~, 1
#define RVN_SI_OWN_zla_gbrcond_c ~, 1
#define RVN_SI_OWN_zla_gbrcond_x ~, 1
#define RVN_SI_OWN_zla_gbrfsx_extended ~, 1
#define RVN_SI_OWN_zla_gercond_c ~, 1
#define RVN_SI_OWN_zla_gercond_x ~, 1
#define RVN_SI_OWN_zla_gerfsx_extended ~, 1
#define RVN_SI_OWN_zla_hercond_c ~, 1
#define RVN_SI_OWN_zla_hercond_x ~, 1
#define RVN_SI_OWN_zla_herfsx_extended ~, 1
#define RVN_SI_OWN_zla_herpvgrw ~, 1
#define RVN_SI_OWN_zla_porcond_c ~, 1
#define RVN_SI_OWN_zla_porcond_x ~, 1
#define RVN_SI_OWN_zla_porfsx_extended ~, 1
#define RVN_SI_OWN_zla_porpvgrw ~, 1
#define RVN_SI_OWN_zla_syrcond_c ~, 1
#define RVN_SI_OWN_zla_syrcond_x ~, 1
#define RVN_SI_OWN_zla_syrfsx_extended ~, 1
#define RVN_SI_OWN_zla_syrpvgrw ~, 1
#define RVN_SI_OWN_zporfsx ~, 1
#define RVN_SI_OWN_zposvxx ~, 1
#define RVN_SI_OWN_zsyrfsx ~, 1
#define RVN_SI_OWN_zsysvxx ~, 1

#define RVN_SI_SECOND_(a, b, ...) b
#define RVN_SI_SECOND(...) RVN_SI_SECOND_(__VA_ARGS__)
#define RVN_SI_IS_NC(l) RVN_SI_SECOND(RVN_SI_NC_##l, 0, ~)
#define RVN_SI_IF_NC_(flag, m, args) RVN_PP_CAT(RVN_SI_IF_NC_, flag)(m, args)
#define RVN_SI_IF_NC_0(m, args)
#define RVN_SI_IF_NC_1(m, args) m args
// RVN_SI_IF_NC(l, m, (args)): m(args) when the stand-in does not compute l.
#define RVN_SI_IF_NC(l, m, args) RVN_SI_IF_NC_(RVN_SI_IS_NC(l), m, args)

// The entries computed by the engine's routine of the same name, or by
// the renamed reference copy rvn_ref_<routine>_ (standin/core/CMakeLists.txt
// tells why), as the records say (lapack/core.def).
extern "C" {
#define RVN_CORE_ENGINE(l, R, FLOOR, ROUTINE, ...) RVN_CORE_RESULT(R) ROUTINE(RVN_PARAMS(__VA_ARGS__));
#define RVN_CORE_PS(l, ROUTINE, ...) void ROUTINE(RVN_PARAMS(__VA_ARGS__));
#include "lapack/core.def"
}

// A routine with a workspace query settles the answers of a query that
// succeeded (workspace_query.hpp) against its checker's tests, generated
// from its record (lapack/core_floors.hpp), or the floor of its own.
#define RVN_SI_DEF_T(l, R, ROUTINE, TESTS_FN, ...)                                                    \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    static constexpr const char* rvn_si_names[] = RVN_ARGNAMES(__VA_ARGS__);                          \
    if constexpr (std::is_void_v<RVN_CORE_RESULT(R)> && rvn_si::has_query(rvn_si_names)) {           \
      ROUTINE(RVN_ARGS(__VA_ARGS__));                                                                 \
      rvn_si::Slot rvn_si_slots[] = {RVN_PP_FOR_EACH(RVN_SI_SLOT_OF_, RVN_PP_COMMA, __VA_ARGS__)};     \
      rvn_si::settle(rvn_si_names, rvn_si_slots, TESTS_FN);                                           \
    } else {                                                                                          \
      return static_cast<RVN_CORE_RESULT(R)>(ROUTINE(RVN_ARGS(__VA_ARGS__)));                         \
    }                                                                                                 \
  }
#define RVN_SI_FLOOR_checker(l, ...) (rvn_floor::l{RVN_ARGS(__VA_ARGS__)})
#define RVN_SI_FLOOR_none(l, ...) RVN_SI_QUERY_TESTS(l)
#define RVN_CORE_ENGINE(l, R, FLOOR, ROUTINE, ...) \
  RVN_SI_DEF_T(l, R, ROUTINE, RVN_SI_FLOOR_##FLOOR(l, __VA_ARGS__), __VA_ARGS__)
// The untraced rows' entries: the hidden lengths are not passed on either.
#define RVN_CORE_PS(l, ROUTINE, ...)                                                              \
  RVN_CORE_EXPORT void rvn_lapack_ps_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) {      \
    ROUTINE(RVN_ARGS(__VA_ARGS__));                                                               \
  }
#include "lapack/core.def"

// The routines the stand-in does not compute.
namespace {
extern "C" void xerbla_(const char* name, const rvn_int* info, int64_t len);

template <class T>
rvn_int* info_slot(const char*, T) { return nullptr; }
rvn_int* info_slot(const char* name, rvn_int* p) { return __builtin_strcmp(name, "info") == 0 ? p : nullptr; }

template <class R>
R not_computed(const char* name, std::initializer_list<rvn_int*> slots) {
  bool told = false;
  for (rvn_int* p : slots)
    if (p) *p = RVN_STANDIN_NOT_COMPUTED, told = true;
  if (!told) {
    const rvn_int pos = RVN_STANDIN_NOT_COMPUTED;
    xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
  }
  if constexpr (std::is_floating_point_v<R>) return std::numeric_limits<R>::quiet_NaN();
  else if constexpr (std::is_integral_v<R>) return static_cast<R>(RVN_STANDIN_NOT_COMPUTED);
}
}  // namespace

#define RVN_SI_SLOT_(k, n) info_slot(#n, n)
#define RVN_SI_NCDEF(l, U, R, ...)                                                               \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return not_computed<RVN_CORE_RESULT(R)>(U, {RVN_PP_FOR_EACH(RVN_SI_SLOT_, RVN_PP_COMMA, __VA_ARGS__)}); \
  }
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_SI_IF_NC(l, RVN_SI_NCDEF, (l, #U, R, __VA_ARGS__))
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) RVN_SI_IF_NC(l, RVN_SI_NCDEF, (l, #U, R, __VA_ARGS__))
#define RVN_LAPACK_X(l, U, R, H, FMT, ...) RVN_SI_IF_NC(l, RVN_SI_NCDEF, (l, "RVN_" #U, R, __VA_ARGS__))
#include "lapack/lapack.def"
