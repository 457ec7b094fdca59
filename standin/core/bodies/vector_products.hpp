// The library's own general matrix-vector products: the real-complex
// products scgemv/dzgemv (a real matrix, complex scalars and vectors) and
// the two-vector products ?gem2vu/?gem2vc (y1 from A, y2 from its
// transpose, conjugated in the complex forms), on the reference loop of
// gemv_loops.hpp. The layer has checked the arguments before these are
// reached.
#pragma once

#include <type_traits>

#include "elem.hpp"
#include "gemv_loops.hpp"
#include "rvn/core/blas.h"

// The computations; internal to the one file that includes this.
namespace {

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

namespace rvn_own {

// y := alpha op(A) x + beta y with a real A.
template <class TA, class T>
[[gnu::always_inline]] inline void mixed_gemv(const char*, const char* trans, const rvn_int* m, const rvn_int* n,
                                              const T* alpha, const TA* a, const rvn_int* lda, const T* x,
                                              const rvn_int* incx, const T* beta, T* y, const rvn_int* incy) {
  real_complex_gemv(trans, m, n, alpha, a, lda, x, incx, beta, y, incy);
}

// y1 from A, y2 from its transpose, conjugated for a complex T (?gem2vc;
// ?gem2vu is the real one).
template <class T>
[[gnu::always_inline]] inline void gem2v(const char*, const rvn_int* m, const rvn_int* n, const T* alpha, const T* a,
                                         const rvn_int* lda, const T* x1, const rvn_int* incx1, const T* x2,
                                         const rvn_int* incx2, const T* beta, T* y1, const rvn_int* incy1, T* y2,
                                         const rvn_int* incy2) {
  constexpr bool conj = !std::is_floating_point<T>::value;
  ::gem2v(conj, m, n, alpha, a, lda, x1, incx1, x2, incx2, beta, y1, incy1, y2, incy2);
}

}  // namespace rvn_own
