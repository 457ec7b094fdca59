// The library's own general matrix-vector products, computed here: the
// real-complex products scgemv/dzgemv (a real matrix, complex scalars and
// vectors) and the two-vector products ?gem2vu/?gem2vc (y1 from A, y2 from
// its transpose, conjugated in the complex forms). The layer has checked
// the arguments before these are reached.

#include "rvn/core/blas.h"
#include "elem.hpp"
#include "export.hpp"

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

inline bool is_trans(const char* t) { return *t != 'N' && *t != 'n'; }

template <class TA, class T>
void real_complex_gemv(const char* trans, const rvn_int* m, const rvn_int* n, const T* alpha, const TA* a,
                       const rvn_int* lda, const T* x, const rvn_int* incx, const T* beta, T* y, const rvn_int* incy) {
  gemv(is_trans(trans), false, *m, *n, *el(alpha), a, *lda, el(x), *incx, *el(beta), el(y), *incy);
}

template <class T>
void gem2v(bool conj, const rvn_int* m, const rvn_int* n, const T* alpha, const T* a, const rvn_int* lda,
           const T* x1, const rvn_int* incx1, const T* x2, const rvn_int* incx2, const T* beta, T* y1,
           const rvn_int* incy1, T* y2, const rvn_int* incy2) {
  gemv(false, conj, *m, *n, *el(alpha), el(a), *lda, el(x1), *incx1, *el(beta), el(y1), *incy1);
  gemv(true, conj, *m, *n, *el(alpha), el(a), *lda, el(x2), *incx2, *el(beta), el(y2), *incy2);
}

}  // namespace

#define RVN_RC_GEMV(l, TA, T)                                                                                  \
  RVN_CORE_EXPORT void rvn_blas_##l(const char* trans, const rvn_int* m, const rvn_int* n, const T* alpha,    \
                                    const TA* a, const rvn_int* lda, const T* x, const rvn_int* incx,         \
                                    const T* beta, T* y, const rvn_int* incy, int32_t) {                      \
    real_complex_gemv(trans, m, n, alpha, a, lda, x, incx, beta, y, incy);                                    \
  }
RVN_RC_GEMV(scgemv, float, RVN_Complex8)
RVN_RC_GEMV(dzgemv, double, RVN_Complex16)

#define RVN_GEM2V(l, T, CONJ)                                                                                    \
  RVN_CORE_EXPORT void rvn_blas_##l(const rvn_int* m, const rvn_int* n, const T* alpha, const T* a,             \
                                    const rvn_int* lda, const T* x1, const rvn_int* incx1, const T* x2,         \
                                    const rvn_int* incx2, const T* beta, T* y1, const rvn_int* incy1, T* y2,    \
                                    const rvn_int* incy2) {                                                     \
    gem2v(CONJ, m, n, alpha, a, lda, x1, incx1, x2, incx2, beta, y1, incy1, y2, incy2);                         \
  }
RVN_GEM2V(sgem2vu, float, false)
RVN_GEM2V(dgem2vu, double, false)
RVN_GEM2V(cgem2vc, RVN_Complex8, true)
RVN_GEM2V(zgem2vc, RVN_Complex16, true)
