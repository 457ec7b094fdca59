// BLAS entries of the core stand-in that compute through the private
// 64-bit-integer OpenBLAS archive: the routines whose records say
// core: openblas (blas/routines.rows), whose rows the generator gathers in
// blas/openblas.def. The routines whose records say core: own are computed
// by code of the stand-in's own in files beside this one.

#include "rvn/core/blas.h"
#include "export.hpp"
#include "rvn/entry_as.hpp"

// OpenBLAS's Fortran-convention entries, taking no hidden lengths.
extern "C" {
#define RVN_SI_DECL_void(l, ...) void l##_(RVN_PARAMS(__VA_ARGS__));
#define RVN_SI_DECL_float(l, ...) float l##_(RVN_PARAMS(__VA_ARGS__));
#define RVN_SI_DECL_double(l, ...) double l##_(RVN_PARAMS(__VA_ARGS__));
#define RVN_SI_DECL_rvn_int(l, ...) rvn_int l##_(RVN_PARAMS(__VA_ARGS__));
#define RVN_SI_DECL_HRP(l, ...)
#define RVN_BLAS_NC(l, U, R, TM, FMT, ...) RVN_SI_DECL_##R(l, __VA_ARGS__)
#define RVN_BLAS_CK(l, U, R, TM, FMT, XN, TESTS, ...) RVN_SI_DECL_##R(l, __VA_ARGS__)
#include "blas/openblas.def"
#undef RVN_BLAS_NC
#undef RVN_BLAS_CK

RVN_Complex8 cdotc_(const rvn_int*, const RVN_Complex8*, const rvn_int*, const RVN_Complex8*, const rvn_int*);
RVN_Complex8 cdotu_(const rvn_int*, const RVN_Complex8*, const rvn_int*, const RVN_Complex8*, const rvn_int*);
RVN_Complex16 zdotc_(const rvn_int*, const RVN_Complex16*, const rvn_int*, const RVN_Complex16*, const rvn_int*);
RVN_Complex16 zdotu_(const rvn_int*, const RVN_Complex16*, const rvn_int*, const RVN_Complex16*, const rvn_int*);
}

#define RVN_SI_BODY_void(l, ...) { l##_(RVN_ARGS(__VA_ARGS__)); }
#define RVN_SI_BODY_float(l, ...) { return l##_(RVN_ARGS(__VA_ARGS__)); }
#define RVN_SI_BODY_double RVN_SI_BODY_float
#define RVN_SI_BODY_rvn_int RVN_SI_BODY_float
#define RVN_SI_DEF(l, R, ...) \
  RVN_CORE_EXPORT RVN_RESULT(R) rvn_blas_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) RVN_SI_BODY_##R(l, __VA_ARGS__)
#define RVN_SI_DEF_void(l, ...) RVN_SI_DEF(l, void, __VA_ARGS__)
#define RVN_SI_DEF_float(l, ...) RVN_SI_DEF(l, float, __VA_ARGS__)
#define RVN_SI_DEF_double(l, ...) RVN_SI_DEF(l, double, __VA_ARGS__)
#define RVN_SI_DEF_rvn_int(l, ...) RVN_SI_DEF(l, rvn_int, __VA_ARGS__)
#define RVN_SI_DEF_HRP(l, ...)

#define RVN_BLAS_NC(l, U, R, TM, FMT, ...) RVN_SI_DEF_##R(l, __VA_ARGS__)
#define RVN_BLAS_CK(l, U, R, TM, FMT, XN, TESTS, ...) RVN_SI_DEF_##R(l, __VA_ARGS__)
// x-kernels: the same computation as the regular entry; the flag is not
// the core's to act on here.
#define RVN_BLAS_DIRECT(l, U, R, REG, XK, WHEN, ...)                         \
  RVN_CORE_EXPORT RVN_RESULT(R) XK(RVN_PARAMS(__VA_ARGS__)) {                 \
    using entry = RVN_RESULT(R) (*)(RVN_PTYPES(__VA_ARGS__));                 \
    return rvn::entry_as<entry>(&REG)(RVN_ARGS(__VA_ARGS__));              \
  }
#include "blas/openblas.def"
#include "blas/direct.def"

// Complex dot products store their value through the hidden result
// pointer; the products themselves are the core's own (complex_dot.cpp).
RVN_CORE_EXPORT void rvn_blas_cdotc(RVN_Complex8* res, const rvn_int* n, const RVN_Complex8* x, const rvn_int* incx,
                                    const RVN_Complex8* y, const rvn_int* incy) {
  *res = cdotc_(n, x, incx, y, incy);
}
RVN_CORE_EXPORT void rvn_blas_cdotu(RVN_Complex8* res, const rvn_int* n, const RVN_Complex8* x, const rvn_int* incx,
                                    const RVN_Complex8* y, const rvn_int* incy) {
  *res = cdotu_(n, x, incx, y, incy);
}
RVN_CORE_EXPORT void rvn_blas_zdotc(RVN_Complex16* res, const rvn_int* n, const RVN_Complex16* x, const rvn_int* incx,
                                    const RVN_Complex16* y, const rvn_int* incy) {
  *res = zdotc_(n, x, incx, y, incy);
}
RVN_CORE_EXPORT void rvn_blas_zdotu(RVN_Complex16* res, const rvn_int* n, const RVN_Complex16* x, const rvn_int* incx,
                                    const RVN_Complex16* y, const rvn_int* incy) {
  *res = zdotu_(n, x, incx, y, incy);
}
