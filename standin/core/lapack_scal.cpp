// The vector scalings x := alpha x of the stand-in core, for every caller
// inside it: its BLAS entries and the LAPACK routines of both archives,
// whose calls of ?scal_ bind here at link time (the names stay hidden).
// OpenBLAS stores zeros when alpha is zero; the arithmetic the LAPACK
// routines are written for multiplies, so that an Inf or NaN element gives
// NaN, and their tests notice the difference (the scaled triangular
// solves, for one). A zero alpha is therefore computed here as the
// products; any other goes to OpenBLAS's kernels unchanged.

#include "rvn_types.h"

extern "C" {
void cblas_sscal(rvn_int n, float alpha, float* x, rvn_int incx);
void cblas_dscal(rvn_int n, double alpha, double* x, rvn_int incx);
void cblas_cscal(rvn_int n, const void* alpha, void* x, rvn_int incx);
void cblas_zscal(rvn_int n, const void* alpha, void* x, rvn_int incx);
void cblas_csscal(rvn_int n, float alpha, void* x, rvn_int incx);
void cblas_zdscal(rvn_int n, double alpha, void* x, rvn_int incx);
}

namespace {

// Elements 0, incx, ... of a vector of n (nothing for incx <= 0).
template <class F>
void each(rvn_int n, rvn_int incx, F f) {
  if (n <= 0 || incx <= 0) return;
  for (rvn_int i = 0; i < n; ++i) f(i * incx);
}

// (ar + i ai) (x0 + i x1) as the real products, without the special
// handling of infinities that the language's complex product has.
template <class R>
void complex_times(R ar, R ai, R* x) {
  const R re = ar * x[0] - ai * x[1];
  const R im = ar * x[1] + ai * x[0];
  x[0] = re;
  x[1] = im;
}

}  // namespace

extern "C" {

__attribute__((visibility("hidden"))) void sscal_(const rvn_int* n, const float* alpha, float* x, const rvn_int* incx) {
  if (*alpha != 0.0f) return cblas_sscal(*n, *alpha, x, *incx);
  each(*n, *incx, [&](rvn_int k) { x[k] *= *alpha; });
}

__attribute__((visibility("hidden"))) void dscal_(const rvn_int* n, const double* alpha, double* x,
                                                  const rvn_int* incx) {
  if (*alpha != 0.0) return cblas_dscal(*n, *alpha, x, *incx);
  each(*n, *incx, [&](rvn_int k) { x[k] *= *alpha; });
}

__attribute__((visibility("hidden"))) void cscal_(const rvn_int* n, const float* alpha, float* x,
                                                  const rvn_int* incx) {
  if (alpha[0] != 0.0f || alpha[1] != 0.0f) return cblas_cscal(*n, alpha, x, *incx);
  each(*n, *incx, [&](rvn_int k) { complex_times(alpha[0], alpha[1], x + 2 * k); });
}

__attribute__((visibility("hidden"))) void zscal_(const rvn_int* n, const double* alpha, double* x,
                                                  const rvn_int* incx) {
  if (alpha[0] != 0.0 || alpha[1] != 0.0) return cblas_zscal(*n, alpha, x, *incx);
  each(*n, *incx, [&](rvn_int k) { complex_times(alpha[0], alpha[1], x + 2 * k); });
}

__attribute__((visibility("hidden"))) void csscal_(const rvn_int* n, const float* alpha, float* x,
                                                   const rvn_int* incx) {
  if (*alpha != 0.0f) return cblas_csscal(*n, *alpha, x, *incx);
  each(*n, *incx, [&](rvn_int k) { x[2 * k] *= *alpha, x[2 * k + 1] *= *alpha; });
}

__attribute__((visibility("hidden"))) void zdscal_(const rvn_int* n, const double* alpha, double* x,
                                                   const rvn_int* incx) {
  if (*alpha != 0.0) return cblas_zdscal(*n, *alpha, x, *incx);
  each(*n, *incx, [&](rvn_int k) { x[2 * k] *= *alpha, x[2 * k + 1] *= *alpha; });
}

}  // extern "C"
