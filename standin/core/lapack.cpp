// LAPACK entries of the core stand-in: each computes through the private
// 64-bit-integer OpenBLAS archive. The entries are generated from the
// layer's tables; the routines that OpenBLAS lacks, and the library's
// extensions, are computed in lapack_ext.cpp and marked here.
//
// OpenBLAS's entries take no hidden lengths from us: every option letter of
// these routines is a one-character argument whose length they never read.

#include <limits>
#include <type_traits>

#include "export.hpp"
#include "lapack/core_decls.hpp"

extern "C" void rvn_standin_unavailable(const char* name, rvn_int* info);  // lapack_ext.cpp

// Routines computed by the stand-in's own code (lapack_ext.cpp).
#define RVN_SI_OWN_sdttrsb ~, 1
#define RVN_SI_OWN_cdttrsb ~, 1
#define RVN_SI_OWN_slasr3 ~, 1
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

// Routines whose entries call the renamed reference copy
// rvn_ref_<routine>_ (standin/core/CMakeLists.txt tells why).
#define RVN_SI_REF_ssyev_2stage ~, 1
#define RVN_SI_REF_ssyevd_2stage ~, 1
#define RVN_SI_REF_ssyevr_2stage ~, 1
#define RVN_SI_REF_ssyevx_2stage ~, 1
#define RVN_SI_REF_ssbev_2stage ~, 1
#define RVN_SI_REF_ssbevd_2stage ~, 1
#define RVN_SI_REF_ssbevx_2stage ~, 1
#define RVN_SI_REF_ssygv_2stage ~, 1
#define RVN_SI_REF_ssytrd_2stage ~, 1
#define RVN_SI_REF_ssytrd_sy2sb ~, 1
#define RVN_SI_REF_ssytrd_sb2st ~, 1
#define RVN_SI_REF_ssb2st_kernels ~, 1
#define RVN_SI_REF_cheev_2stage ~, 1
#define RVN_SI_REF_cheevd_2stage ~, 1
#define RVN_SI_REF_cheevr_2stage ~, 1
#define RVN_SI_REF_cheevx_2stage ~, 1
#define RVN_SI_REF_chbev_2stage ~, 1
#define RVN_SI_REF_chbevd_2stage ~, 1
#define RVN_SI_REF_chbevx_2stage ~, 1
#define RVN_SI_REF_chegv_2stage ~, 1
#define RVN_SI_REF_chetrd_2stage ~, 1
#define RVN_SI_REF_chetrd_he2hb ~, 1
#define RVN_SI_REF_chetrd_hb2st ~, 1
#define RVN_SI_REF_chb2st_kernels ~, 1

// Routines that neither OpenBLAS nor the reference archives have and that
// the stand-in does not compute: their entries answer with a failure the
// caller sees (RVN_SI_UNAVAILABLE, below).
#define RVN_SI_NONE_dgbrfsx ~, 1
#define RVN_SI_NONE_dgbsvxx ~, 1
#define RVN_SI_NONE_dgerfsx ~, 1
#define RVN_SI_NONE_dgesvxx ~, 1
#define RVN_SI_NONE_dlaq5 ~, 1
#define RVN_SI_NONE_dlaq6 ~, 1
#define RVN_SI_NONE_dla_gbrcond ~, 1
#define RVN_SI_NONE_dla_gbrfsx_extended ~, 1
#define RVN_SI_NONE_dla_gbrpvgrw ~, 1
#define RVN_SI_NONE_dla_gercond ~, 1
#define RVN_SI_NONE_dla_gerfsx_extended ~, 1
#define RVN_SI_NONE_dla_porcond ~, 1
#define RVN_SI_NONE_dla_porfsx_extended ~, 1
#define RVN_SI_NONE_dla_porpvgrw ~, 1
#define RVN_SI_NONE_dlasd9 ~, 1
#define RVN_SI_NONE_dla_syrcond ~, 1
#define RVN_SI_NONE_dla_syrfsx_extended ~, 1
#define RVN_SI_NONE_dla_syrpvgrw ~, 1
#define RVN_SI_NONE_dporfsx ~, 1
#define RVN_SI_NONE_dposvxx ~, 1
#define RVN_SI_NONE_dsyrdb ~, 1
#define RVN_SI_NONE_dsyrfsx ~, 1
#define RVN_SI_NONE_dsysvxx ~, 1
#define RVN_SI_NONE_zgerfsx ~, 1
#define RVN_SI_NONE_zgesvxx ~, 1
#define RVN_SI_NONE_zgbrfsx ~, 1
#define RVN_SI_NONE_zgbsvxx ~, 1

#define RVN_SI_SECOND_(a, b, ...) b
#define RVN_SI_SECOND(...) RVN_SI_SECOND_(__VA_ARGS__)
#define RVN_SI_IS_OWN(l) RVN_SI_SECOND(RVN_SI_OWN_##l, RVN_SI_SECOND(RVN_SI_NONE_##l, 0, ~), ~)
#define RVN_SI_IS_NONE(l) RVN_SI_SECOND(RVN_SI_NONE_##l, 0, ~)
// RVN_SI_IF_OPENBLAS(l, m, (args)): m(args) unless the stand-in computes l.
#define RVN_SI_IF_OPENBLAS_(flag, m, args) RVN_PP_CAT(RVN_SI_IF_OPENBLAS_, flag)(m, args)
#define RVN_SI_IF_OPENBLAS_0(m, args) m args
#define RVN_SI_IF_OPENBLAS_1(m, args)
#define RVN_SI_IF_OPENBLAS(l, m, args) RVN_SI_IF_OPENBLAS_(RVN_SI_IS_OWN(l), m, args)

// The Fortran routine an entry calls: <routine>_, or the reference copy.
#define RVN_SI_FORTRAN_0(l) l##_
#define RVN_SI_FORTRAN_1(l) rvn_ref_##l##_
#define RVN_SI_FORTRAN(l) RVN_PP_CAT(RVN_SI_FORTRAN_, RVN_SI_SECOND(RVN_SI_REF_##l, 0, ~))(l)

extern "C" {
#define RVN_SI_DECL(l, R, ...) RVN_RESULT(R) RVN_SI_FORTRAN(l)(RVN_PARAMS(__VA_ARGS__));
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DECL, (l, R, __VA_ARGS__))
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DECL, (l, R, __VA_ARGS__))
#define RVN_LAPACK_CHK(...)
#define RVN_LAPACK_X(...)
#include "rvn/lapack.def"
#undef RVN_LAPACK
#undef RVN_LAPACK_CK
}

// An int32 routine's Fortran function returns an API-integer logical or
// integer; its entry hands on the low 32 bits.
#define RVN_SI_DEF(l, R, ...)                                                                        \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return static_cast<RVN_CORE_RESULT(R)>(RVN_SI_FORTRAN(l)(RVN_ARGS(__VA_ARGS__)));                \
  }
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DEF, (l, R, __VA_ARGS__))
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) RVN_SI_IF_OPENBLAS(l, RVN_SI_DEF, (l, R, __VA_ARGS__))
#include "rvn/lapack.def"
#undef RVN_LAPACK
#undef RVN_LAPACK_CK

// An unavailable routine: its last written integer (INFO, where it has
// one) becomes -1000; one without a written integer reports its first
// argument through xerbla. A double result is a NaN.
namespace {
template <class T>
T unavailable_result() {
  if constexpr (std::is_floating_point_v<T>) return std::numeric_limits<T>::quiet_NaN();
  else if constexpr (!std::is_void_v<T>) return T(-1000);
}
}  // namespace
#define RVN_SI_IS_IW_IW ~, 1
#define RVN_SI_LASTW_1(n) rvn_si_last = n;
#define RVN_SI_LASTW_0(n)
#define RVN_SI_LASTW_(k, n) RVN_PP_CAT(RVN_SI_LASTW_, RVN_SI_SECOND(RVN_SI_IS_IW_##k, 0, ~))(n)
#define RVN_SI_UNAVAILABLE(l, R, ...)                                                                  \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    rvn_int* rvn_si_last = nullptr;                                                                    \
    RVN_PP_FOR_EACH(RVN_SI_LASTW_, RVN_PP_NOTHING, __VA_ARGS__)                                        \
    rvn_standin_unavailable(#l, rvn_si_last);                                                          \
    return unavailable_result<RVN_CORE_RESULT(R)>();                                                   \
  }
#define RVN_SI_IF_NONE_(flag, m, args) RVN_PP_CAT(RVN_SI_IF_NONE_, flag)(m, args)
#define RVN_SI_IF_NONE_1(m, args) m args
#define RVN_SI_IF_NONE_0(m, args)
#define RVN_SI_IF_NONE(l, m, args) RVN_SI_IF_NONE_(RVN_SI_IS_NONE(l), m, args)
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_SI_IF_NONE(l, RVN_SI_UNAVAILABLE, (l, R, __VA_ARGS__))
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) RVN_SI_IF_NONE(l, RVN_SI_UNAVAILABLE, (l, R, __VA_ARGS__))
#include "rvn/lapack.def"
