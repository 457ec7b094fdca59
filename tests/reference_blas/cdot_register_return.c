/* Complex dot products (and the single and double complex LAPACK
   functions at the end) in the register-return convention, for test
   programs that declare CDOTC and kin as COMPLEX functions and expect the
   value in registers. The library returns a complex value through a hidden
   result pointer (first argument); each entry here forwards to the
   library's internal name variant and hands the stored value back in
   registers. Preloaded in front of the library, test use only. */
#include <complex.h>

#include "rvn_types.h"

/* These prototypes are written by hand, and a C linker does not compare types: a parameter changed
   in the library must be changed here too, or the call goes wrong without a diagnostic. */
void rvn_blas__cdotc(rvn_complex8 *res, const rvn_int *n, const rvn_complex8 *x, const rvn_int *incx,
                     const rvn_complex8 *y, const rvn_int *incy);
void rvn_blas__cdotu(rvn_complex8 *res, const rvn_int *n, const rvn_complex8 *x, const rvn_int *incx,
                     const rvn_complex8 *y, const rvn_int *incy);
void rvn_blas__zdotc(rvn_complex16 *res, const rvn_int *n, const rvn_complex16 *x, const rvn_int *incx,
                     const rvn_complex16 *y, const rvn_int *incy);
void rvn_blas__zdotu(rvn_complex16 *res, const rvn_int *n, const rvn_complex16 *x, const rvn_int *incx,
                     const rvn_complex16 *y, const rvn_int *incy);

/* For name cdotc this defines cdotc_, which calls rvn_blas__cdotc. The parts are joined by make
   and not by real + imag * I, because that product can turn an infinite imaginary part into a NaN
   real part and can lose the sign of a zero. */
#define RVN_REGISTER_RETURN(name, ctype, elem, make)                                                    \
  ctype name##_(const rvn_int *n, const elem *x, const rvn_int *incx, const elem *y, const rvn_int *incy) { \
    elem r = {0, 0};                                                                                  \
    rvn_blas__##name(&r, n, x, incx, y, incy);                                                        \
    return make(r.real, r.imag);                                                                      \
  }

/* ctype, elem and make must agree in precision, since the caller finds the value by its type:
   under the x86-64 System V convention a float complex comes back packed in xmm0, a double complex
   in xmm0 and xmm1. The c and u forms differ in conjugating x: for x = y = i, cdotc gives 1 and
   cdotu gives -1. */
RVN_REGISTER_RETURN(cdotc, float complex, rvn_complex8, CMPLXF)
RVN_REGISTER_RETURN(cdotu, float complex, rvn_complex8, CMPLXF)
RVN_REGISTER_RETURN(zdotc, double complex, rvn_complex16, CMPLX)
RVN_REGISTER_RETURN(zdotu, double complex, rvn_complex16, CMPLX)

/* The double complex LAPACK functions of the same convention: the division,
   the random number and the test-matrix element generators. */
void rvn_lapack__zladiv_(rvn_complex16 *res, const rvn_complex16 *x, const rvn_complex16 *y);
/* iseed is not const: the generator advances the seed in place, so successive calls yield
   successive numbers. */
void rvn_lapack__zlarnd_(rvn_complex16 *res, const rvn_int *idist, rvn_int *iseed);
void rvn_lapack__zlatm2_(rvn_complex16 *res, const rvn_int *m, const rvn_int *n, const rvn_int *i, const rvn_int *j,
                         const rvn_int *kl, const rvn_int *ku, const rvn_int *idist, rvn_int *iseed,
                         const rvn_complex16 *d, const rvn_int *igrade, const rvn_complex16 *dl,
                         const rvn_complex16 *dr, const rvn_int *ipvtng, const rvn_int *iwork, const double *sparse);
/* Differs from zlatm2 by isub and jsub, two outputs placed between j and kl, which move every
   later argument back by two positions. */
void rvn_lapack__zlatm3_(rvn_complex16 *res, const rvn_int *m, const rvn_int *n, const rvn_int *i, const rvn_int *j,
                         rvn_int *isub, rvn_int *jsub, const rvn_int *kl, const rvn_int *ku, const rvn_int *idist,
                         rvn_int *iseed, const rvn_complex16 *d, const rvn_int *igrade, const rvn_complex16 *dl,
                         const rvn_complex16 *dr, const rvn_int *ipvtng, const rvn_int *iwork,
                         const double *sparse);

/* Written out and not made by the macro above, whose parameter list is fixed to that of a dot
   product and whose target name has no trailing underscore. As an example, 1 divided by i stores
   {0, -1} in r, returned as -i. */
double complex zladiv_(const rvn_complex16 *x, const rvn_complex16 *y) {
  /* Starting from zero keeps the returned value defined even if the callee were to return without
     storing a result. */
  rvn_complex16 r = {0, 0};
  rvn_lapack__zladiv_(&r, x, y);
  return CMPLX(r.real, r.imag);
}
/* The caller's iseed pointer goes straight through, with no local copy, so the advanced seed is
   there for the caller's next call. */
double complex zlarnd_(const rvn_int *idist, rvn_int *iseed) {
  rvn_complex16 r = {0, 0};
  rvn_lapack__zlarnd_(&r, idist, iseed);
  return CMPLX(r.real, r.imag);
}
/* The extra result pointer moves every argument one place on: ku is sixth here, in the last
   integer register under x86-64 System V, but seventh in the library call and so on the stack. A
   plain jump to the library's entry could therefore not replace this call. */
double complex zlatm2_(const rvn_int *m, const rvn_int *n, const rvn_int *i, const rvn_int *j, const rvn_int *kl,
                       const rvn_int *ku, const rvn_int *idist, rvn_int *iseed, const rvn_complex16 *d,
                       const rvn_int *igrade, const rvn_complex16 *dl, const rvn_complex16 *dr, const rvn_int *ipvtng,
                       const rvn_int *iwork, const double *sparse) {
  rvn_complex16 r = {0, 0};
  /* Many neighbours share a type (m and n, kl and ku, dl and dr), so the compiler would accept a
     swapped pair; compare the order with the prototype by eye. */
  rvn_lapack__zlatm2_(&r, m, n, i, j, kl, ku, idist, iseed, d, igrade, dl, dr, ipvtng, iwork, sparse);
  return CMPLX(r.real, r.imag);
}
/* Three results leave this function by two routes: the element through r and the registers, and
   the subscripts through the caller's own isub and jsub, which the library writes directly. */
double complex zlatm3_(const rvn_int *m, const rvn_int *n, const rvn_int *i, const rvn_int *j, rvn_int *isub,
                       rvn_int *jsub, const rvn_int *kl, const rvn_int *ku, const rvn_int *idist, rvn_int *iseed,
                       const rvn_complex16 *d, const rvn_int *igrade, const rvn_complex16 *dl,
                       const rvn_complex16 *dr, const rvn_int *ipvtng, const rvn_int *iwork, const double *sparse) {
  rvn_complex16 r = {0, 0};
  rvn_lapack__zlatm3_(&r, m, n, i, j, isub, jsub, kl, ku, idist, iseed, d, igrade, dl, dr, ipvtng, iwork, sparse);
  return CMPLX(r.real, r.imag);
}

/* The single complex LAPACK functions in the same convention. */
void rvn_lapack__cladiv_(rvn_complex8 *res, const rvn_complex8 *x, const rvn_complex8 *y);
void rvn_lapack__clarnd_(rvn_complex8 *res, const rvn_int *idist, rvn_int *iseed);
/* iwork is not const here, unlike in zlatm2 and clatm3. The wrapper below repeats that, so the
   pointer passes without a cast. */
void rvn_lapack__clatm2_(rvn_complex8 *res, const rvn_int *m, const rvn_int *n, const rvn_int *i, const rvn_int *j,
                         const rvn_int *kl, const rvn_int *ku, const rvn_int *idist, rvn_int *iseed,
                         const rvn_complex8 *d, const rvn_int *igrade, const rvn_complex8 *dl, const rvn_complex8 *dr,
                         const rvn_int *ipvtng, rvn_int *iwork, const float *sparse);
void rvn_lapack__clatm3_(rvn_complex8 *res, const rvn_int *m, const rvn_int *n, const rvn_int *i, const rvn_int *j,
                         rvn_int *isub, rvn_int *jsub, const rvn_int *kl, const rvn_int *ku, const rvn_int *idist,
                         rvn_int *iseed, const rvn_complex8 *d, const rvn_int *igrade, const rvn_complex8 *dl,
                         const rvn_complex8 *dr, const rvn_int *ipvtng, const rvn_int *iwork, const float *sparse);

/* Both float parts share one register on return, so this needs CMPLXF and a float complex type; a
   double complex return would place them where a caller expecting the single type does not look. */
float complex cladiv_(const rvn_complex8 *x, const rvn_complex8 *y) {
  rvn_complex8 r = {0, 0};
  rvn_lapack__cladiv_(&r, x, y);
  return CMPLXF(r.real, r.imag);
}
float complex clarnd_(const rvn_int *idist, rvn_int *iseed) {
  rvn_complex8 r = {0, 0};
  rvn_lapack__clarnd_(&r, idist, iseed);
  return CMPLXF(r.real, r.imag);
}
/* The single-precision twin of zlatm2_: sparse is a const float * here, and a caller passing the
   address of a double would have its bytes read as a float. */
float complex clatm2_(const rvn_int *m, const rvn_int *n, const rvn_int *i, const rvn_int *j, const rvn_int *kl,
                      const rvn_int *ku, const rvn_int *idist, rvn_int *iseed, const rvn_complex8 *d,
                      const rvn_int *igrade, const rvn_complex8 *dl, const rvn_complex8 *dr, const rvn_int *ipvtng,
                      rvn_int *iwork, const float *sparse) {
  rvn_complex8 r = {0, 0};
  rvn_lapack__clatm2_(&r, m, n, i, j, kl, ku, idist, iseed, d, igrade, dl, dr, ipvtng, iwork, sparse);
  return CMPLXF(r.real, r.imag);
}
/* As in zlatm3_, isub and jsub must point to writable integers of the full rvn_int width, since
   the library stores through them. */
float complex clatm3_(const rvn_int *m, const rvn_int *n, const rvn_int *i, const rvn_int *j, rvn_int *isub,
                      rvn_int *jsub, const rvn_int *kl, const rvn_int *ku, const rvn_int *idist, rvn_int *iseed,
                      const rvn_complex8 *d, const rvn_int *igrade, const rvn_complex8 *dl, const rvn_complex8 *dr,
                      const rvn_int *ipvtng, const rvn_int *iwork, const float *sparse) {
  rvn_complex8 r = {0, 0};
  rvn_lapack__clatm3_(&r, m, n, i, j, isub, jsub, kl, ku, idist, iseed, d, igrade, dl, dr, ipvtng, iwork, sparse);
  return CMPLXF(r.real, r.imag);
}
