// BLAS entries of the core stand-in: each computes through the private
// 64-bit-integer OpenBLAS archive. The entries are generated from the
// layer's own tables. Tables of routines that OpenBLAS lacks are computed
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
#include "blas/level1.def"
#include "blas/level2.def"
#include "blas/rotation_setup.def"
#include "blas/level2_banded_packed.def"
#include "blas/level3.def"
#include "blas/gemm_plain.def"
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
#include "blas/level1.def"
#include "blas/level2.def"
#include "blas/rotation_setup.def"
#include "blas/level2_banded_packed.def"
#include "blas/level3.def"
#include "blas/gemm_plain.def"
#include "blas/direct.def"

// Complex dot products store their value through the hidden result
// pointer. OpenBLAS's complex dot kernels read before the vector when an
// increment is negative, so those calls are summed here, in the order of
// the reference definition: element i of a vector with increment inc < 0
// is at (n - 1 - i) |inc|.
namespace {
template <class C, bool Conj>
bool dot_negative(C* res, const rvn_int* n, const C* x, const rvn_int* incx, const C* y, const rvn_int* incy) {
  if (*n <= 0 || (*incx >= 0 && *incy >= 0)) return false;
  using R = decltype(x->real);
  auto at = [&](const C* v, rvn_int inc, rvn_int i) -> const C& {
    const uint64_t step = inc < 0 ? 0 - static_cast<uint64_t>(inc) : static_cast<uint64_t>(inc);
    return v[static_cast<uint64_t>(inc < 0 ? *n - 1 - i : i) * step];
  };
  R re = 0, im = 0;
  for (rvn_int i = 0; i < *n; ++i) {
    const C& a = at(x, *incx, i);
    const C& b = at(y, *incy, i);
    const R ai = Conj ? -a.imag : a.imag;
    re += a.real * b.real - ai * b.imag;
    im += a.real * b.imag + ai * b.real;
  }
  *res = C{re, im};
  return true;
}
}  // namespace

RVN_CORE_EXPORT void rvn_blas_cdotc(RVN_Complex8* res, const rvn_int* n, const RVN_Complex8* x, const rvn_int* incx,
                                    const RVN_Complex8* y, const rvn_int* incy) {
  if (dot_negative<RVN_Complex8, true>(res, n, x, incx, y, incy)) return;
  *res = cdotc_(n, x, incx, y, incy);
}
RVN_CORE_EXPORT void rvn_blas_cdotu(RVN_Complex8* res, const rvn_int* n, const RVN_Complex8* x, const rvn_int* incx,
                                    const RVN_Complex8* y, const rvn_int* incy) {
  if (dot_negative<RVN_Complex8, false>(res, n, x, incx, y, incy)) return;
  *res = cdotu_(n, x, incx, y, incy);
}
RVN_CORE_EXPORT void rvn_blas_zdotc(RVN_Complex16* res, const rvn_int* n, const RVN_Complex16* x, const rvn_int* incx,
                                    const RVN_Complex16* y, const rvn_int* incy) {
  if (dot_negative<RVN_Complex16, true>(res, n, x, incx, y, incy)) return;
  *res = zdotc_(n, x, incx, y, incy);
}
RVN_CORE_EXPORT void rvn_blas_zdotu(RVN_Complex16* res, const rvn_int* n, const RVN_Complex16* x, const rvn_int* incx,
                                    const RVN_Complex16* y, const rvn_int* incy) {
  if (dot_negative<RVN_Complex16, false>(res, n, x, incx, y, incy)) return;
  *res = zdotu_(n, x, incx, y, incy);
}
