/* Complex dot products in the register-return convention, for test
   programs that declare CDOTC and kin as COMPLEX functions and expect the
   value in registers. The library returns a complex value through a hidden
   result pointer (first argument); each entry here forwards to the
   library's internal name variant and hands the stored value back in
   registers. Preloaded in front of the library, test use only. */
#include <complex.h>

#include "rvn_types.h"

void rvn_blas__cdotc(rvn_complex8 *res, const rvn_int *n, const rvn_complex8 *x, const rvn_int *incx,
                     const rvn_complex8 *y, const rvn_int *incy);
void rvn_blas__cdotu(rvn_complex8 *res, const rvn_int *n, const rvn_complex8 *x, const rvn_int *incx,
                     const rvn_complex8 *y, const rvn_int *incy);
void rvn_blas__zdotc(rvn_complex16 *res, const rvn_int *n, const rvn_complex16 *x, const rvn_int *incx,
                     const rvn_complex16 *y, const rvn_int *incy);
void rvn_blas__zdotu(rvn_complex16 *res, const rvn_int *n, const rvn_complex16 *x, const rvn_int *incx,
                     const rvn_complex16 *y, const rvn_int *incy);

#define RVN_REGISTER_RETURN(name, ctype, elem, make)                                                    \
  ctype name##_(const rvn_int *n, const elem *x, const rvn_int *incx, const elem *y, const rvn_int *incy) { \
    elem r = {0, 0};                                                                                  \
    rvn_blas__##name(&r, n, x, incx, y, incy);                                                        \
    return make(r.real, r.imag);                                                                      \
  }

RVN_REGISTER_RETURN(cdotc, float complex, rvn_complex8, CMPLXF)
RVN_REGISTER_RETURN(cdotu, float complex, rvn_complex8, CMPLXF)
RVN_REGISTER_RETURN(zdotc, double complex, rvn_complex16, CMPLX)
RVN_REGISTER_RETURN(zdotu, double complex, rvn_complex16, CMPLX)
