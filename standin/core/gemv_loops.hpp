// The stand-in's reference loop of the general matrix-vector product,
// which its own products (bodies/vector_products.hpp) and the split
// engine products of level2x.cpp compute with; internal to each file that
// includes it.
#pragma once

#include "elem.hpp"
#include "rvn_types.h"

namespace {

using namespace rvn_standin;

// Offset of the first element of a strided vector of len elements: a
// negative stride walks it from its far end.
inline rvn_int start(rvn_int len, rvn_int inc) { return inc > 0 ? 0 : (1 - len) * inc; }

// y := alpha*op(A)*x + beta*y with A m by n in column order; op(A) is A, or
// its transpose (conjugated when conj is set). As in the standard routine,
// an empty A leaves y alone and a beta of zero sets y without reading it.
template <class TA, class T>
void gemv(bool trans, bool conj, rvn_int m, rvn_int n, T alpha, const TA* a, rvn_int lda, const T* x, rvn_int incx,
          T beta, T* y, rvn_int incy) {
  const T zero{}, one{1};
  if (m <= 0 || n <= 0 || (alpha == zero && beta == one)) return;
  const rvn_int leny = trans ? n : m, lenx = trans ? m : n;
  const rvn_int x0 = start(lenx, incx), y0 = start(leny, incy);
  if (beta != one) {
    rvn_int iy = y0;
    for (rvn_int i = 0; i < leny; ++i, iy += incy) y[iy] = beta == zero ? zero : beta * y[iy];
  }
  if (alpha == zero) return;
  if (!trans) {
    rvn_int jx = x0;
    for (rvn_int j = 0; j < n; ++j, jx += incx) {
      const T t = alpha * x[jx];
      rvn_int i_y = y0;
      for (rvn_int i = 0; i < m; ++i, i_y += incy) y[i_y] += t * T(a[i + j * lda]);
    }
  } else {
    rvn_int jy = y0;
    for (rvn_int j = 0; j < n; ++j, jy += incy) {
      T sum = zero;
      rvn_int ix = x0;
      for (rvn_int i = 0; i < m; ++i, ix += incx) sum += conj_if(T(a[i + j * lda]), conj) * x[ix];
      y[jy] += alpha * sum;
    }
  }
}

}  // namespace
