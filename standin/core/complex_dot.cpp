// The complex dot products of the core, in place of OpenBLAS's: its strided
// kernel loads one element past the last one, which faults when that
// element's address lies on an unmapped page (a triangular solve such as
// ztrsyl takes rows of a matrix with the leading dimension as stride, and
// the last row ends at the end of the caller's array). These definitions
// serve the layer's ?dotu/?dotc and every call the core's own LAPACK makes;
// they read exactly n elements.
#include <complex>

#include "rvn_types.h"

namespace {

template <class T, class R, bool Conj>
T dot(const rvn_int* n, const T* x, const rvn_int* incx, const T* y, const rvn_int* incy) {
  using C = std::complex<R>;
  const C* xs = reinterpret_cast<const C*>(x);
  const C* ys = reinterpret_cast<const C*>(y);
  const rvn_int count = *n;
  T out{};
  if (count <= 0) return out;
  // Negative increments walk the vectors from their far ends, as BLAS does.
  rvn_int ix = *incx < 0 ? (1 - count) * *incx : 0;
  rvn_int iy = *incy < 0 ? (1 - count) * *incy : 0;
  R re = 0, im = 0;
  for (rvn_int i = 0; i < count; ++i, ix += *incx, iy += *incy) {
    const C a = Conj ? std::conj(xs[ix]) : xs[ix];
    const C b = ys[iy];
    re += a.real() * b.real() - a.imag() * b.imag();
    im += a.real() * b.imag() + a.imag() * b.real();
  }
  out.real = re;
  out.imag = im;
  return out;
}

}  // namespace

// Fortran-convention names, hidden inside the core (no export): the
// archives linked after this object resolve their calls here.
extern "C" {
RVN_Complex16 zdotu_(const rvn_int* n, const RVN_Complex16* x, const rvn_int* incx, const RVN_Complex16* y,
                     const rvn_int* incy) {
  return dot<RVN_Complex16, double, false>(n, x, incx, y, incy);
}
RVN_Complex16 zdotc_(const rvn_int* n, const RVN_Complex16* x, const rvn_int* incx, const RVN_Complex16* y,
                     const rvn_int* incy) {
  return dot<RVN_Complex16, double, true>(n, x, incx, y, incy);
}
RVN_Complex8 cdotu_(const rvn_int* n, const RVN_Complex8* x, const rvn_int* incx, const RVN_Complex8* y,
                    const rvn_int* incy) {
  return dot<RVN_Complex8, float, false>(n, x, incx, y, incy);
}
RVN_Complex8 cdotc_(const rvn_int* n, const RVN_Complex8* x, const rvn_int* incx, const RVN_Complex8* y,
                    const rvn_int* incy) {
  return dot<RVN_Complex8, float, true>(n, x, incx, y, incy);
}
}
