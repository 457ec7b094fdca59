// CBLAS Level 1: C-convention adapters of the Fortran-convention vector
// routines, the index searches, and the complex dot products, which call
// the core directly and are not traced.
#pragma once

#include "cblas_frame.hpp"

namespace rvn::cblas {

// The callee's 1-based index less 1; 0 without a call for an empty vector
// or an increment of 0 or less.
template <auto F, class T>
rvn_int iamax(const char*, rvn_int n, const T* x, rvn_int incx) {
  if (n <= 0 || incx <= 0) return 0;
  return F(&n, x, &incx) - 1;
}

template <auto F, class T>
void dotsub(const char*, rvn_int n, const T* x, rvn_int incx, const T* y, rvn_int incy, T* result) {
  F(result, &n, x, &incx, y, &incy);
}

}  // namespace rvn::cblas
