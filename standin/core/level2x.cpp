// The complex ?gemv and ?hemv of the shapes whose engine kernels read
// past an operand (reads_past_x, hemv_reads_past below): every call of
// cgemv_, zgemv_, chemv_ and zhemv_ in the core, the BLAS entries' and the
// LAPACK routines' alike, comes here first (the link wraps the four
// names, CMakeLists.txt).

#include "rvn/core/blas.h"
#include "elem.hpp"
#include "export.hpp"
#include "gemv_loops.hpp"

namespace {

using namespace rvn_standin;

// The engine's complex kernel for y := alpha*A*x + beta*y reads columns
// in groups ahead of the one it is at: with a remainder of two rows after
// its four-row blocks it reads an element beyond the last of x (before the
// first for a negative stride), whatever the column count, leading
// dimension and processor. Those shapes are split: the rows of the whole
// blocks go to the engine, the last two rows are computed here. The other
// shapes, and the transposed products, which stay within their operands,
// go to the engine whole.
bool reads_past_x(const char* trans, rvn_int m, rvn_int n, rvn_int lda, rvn_int incx, rvn_int incy) {
  const bool plain = *trans == 'N' || *trans == 'n';
  const bool valid = m > 0 && n > 0 && lda >= m && incx != 0 && incy != 0;
  return plain && valid && m % 4 == 2;
}

// The engine's Hermitian kernels with unit strides read beyond y (double,
// the upper triangle of an odd order) or beyond x (single, orders of 6
// modulo 8), on every processor it has kernels for.
template <class T> bool hemv_reads_past(const char* uplo, rvn_int n, rvn_int lda, rvn_int incx, rvn_int incy) {
  const bool upper = *uplo == 'U' || *uplo == 'u';
  const bool valid = (upper || *uplo == 'L' || *uplo == 'l') && n > 0 && lda >= n;
  if (!valid || incx != 1 || incy != 1) return false;
  return sizeof(T) == sizeof(RVN_Complex16) ? upper && n % 2 == 1 : n % 8 == 6;
}

// Those orders are split: the engine's entry for the leading block of
// order k (one or two less, an order it keeps within its operands), the
// stand-in's loops for the last rows and columns. With A = [A11 A12; A12^H
// A22]: y1 = engine's beta y1 + alpha A11 x1, then + alpha A12 x2; y2 =
// beta y2 + alpha (A12^H x1 + A22 x2), the diagonal's imaginary parts
// taken as zero, as the standard routine does.
template <class T, class E>
void complex_hemv(E engine, const char* uplo, const rvn_int* n, const T* alpha, const T* a, const rvn_int* lda,
                  const T* x, const rvn_int* incx, const T* beta, T* y, const rvn_int* incy) {
  const bool upper = *uplo == 'U' || *uplo == 'u';
  const rvn_int k = *n - (sizeof(T) == sizeof(RVN_Complex16) ? 1 : 2), ld = *lda;
  if (k > 0) engine(uplo, &k, alpha, a, lda, x, incx, beta, y, incy);
  using C = elem_t<T>;
  const C al = *el(alpha), be = *el(beta), zero{};
  const C* A = el(a);
  const C* X = el(x);
  C* Y = el(y);
  // Element (i, j) of the Hermitian matrix from the stored triangle.
  auto h = [&](rvn_int i, rvn_int j) {
    if (i == j) return C(A[i + i * ld].real());
    return (i < j) == upper ? A[i + j * ld] : std::conj(A[j + i * ld]);
  };
  for (rvn_int i = k; i < *n; ++i) {
    C sum = zero;
    if (al != zero)
      for (rvn_int j = 0; j < *n; ++j) sum += h(i, j) * X[j];
    Y[i] = (be == zero ? zero : be * Y[i]) + al * sum;
  }
  if (al == zero) return;
  for (rvn_int j = k; j < *n; ++j) {
    const C t = al * X[j];
    for (rvn_int i = 0; i < k; ++i) Y[i] += t * h(i, j);
  }
}

// The split product: the engine's entry for the first m - 2 rows (whole
// blocks of four), the stand-in's loops for the last two. A vector at a
// negative stride holds its last elements first.
template <class T, class E>
void complex_gemv(E engine, const char* trans, const rvn_int* m, const rvn_int* n, const T* alpha, const T* a,
                  const rvn_int* lda, const T* x, const rvn_int* incx, const T* beta, T* y, const rvn_int* incy) {
  const rvn_int head = *m - 2, step = *incy > 0 ? *incy : -*incy;
  T* y_head = *incy > 0 ? y : y + 2 * step;
  T* y_tail = *incy > 0 ? y + head * step : y;
  if (head > 0) engine(trans, &head, n, alpha, a, lda, x, incx, beta, y_head, incy);
  gemv(false, false, rvn_int{2}, *n, *el(alpha), el(a) + head, *lda, el(x), *incx, *el(beta), el(y_tail), *incy);
}

}  // namespace

// The engine's entries and the core's wrapped names for them.
template <class T>
using gemv_fn = void(const char*, const rvn_int*, const rvn_int*, const T*, const T*, const rvn_int*, const T*,
                     const rvn_int*, const T*, T*, const rvn_int*);
template <class T>
using hemv_fn = void(const char*, const rvn_int*, const T*, const T*, const rvn_int*, const T*, const rvn_int*,
                     const T*, T*, const rvn_int*);
extern "C" {
gemv_fn<RVN_Complex8> __real_cgemv_;
gemv_fn<RVN_Complex16> __real_zgemv_;
hemv_fn<RVN_Complex8> __real_chemv_;
hemv_fn<RVN_Complex16> __real_zhemv_;
}

namespace {

// The engine's product, or the split one where the engine reads past x.
template <class T>
void gemv_entry(gemv_fn<T>* real, const char* trans, const rvn_int* m, const rvn_int* n, const T* alpha, const T* a,
                const rvn_int* lda, const T* x, const rvn_int* incx, const T* beta, T* y, const rvn_int* incy) {
  if (reads_past_x(trans, *m, *n, *lda, *incx, *incy))
    complex_gemv(real, trans, m, n, alpha, a, lda, x, incx, beta, y, incy);
  else
    real(trans, m, n, alpha, a, lda, x, incx, beta, y, incy);
}
template <class T>
void hemv_entry(hemv_fn<T>* real, const char* uplo, const rvn_int* n, const T* alpha, const T* a, const rvn_int* lda,
                const T* x, const rvn_int* incx, const T* beta, T* y, const rvn_int* incy) {
  if (hemv_reads_past<T>(uplo, *n, *lda, *incx, *incy))
    complex_hemv(real, uplo, n, alpha, a, lda, x, incx, beta, y, incy);
  else
    real(uplo, n, alpha, a, lda, x, incx, beta, y, incy);
}

}  // namespace

extern "C" {
void __wrap_cgemv_(const char* trans, const rvn_int* m, const rvn_int* n, const RVN_Complex8* alpha,
                   const RVN_Complex8* a, const rvn_int* lda, const RVN_Complex8* x, const rvn_int* incx,
                   const RVN_Complex8* beta, RVN_Complex8* y, const rvn_int* incy) {
  gemv_entry(__real_cgemv_, trans, m, n, alpha, a, lda, x, incx, beta, y, incy);
}
void __wrap_zgemv_(const char* trans, const rvn_int* m, const rvn_int* n, const RVN_Complex16* alpha,
                   const RVN_Complex16* a, const rvn_int* lda, const RVN_Complex16* x, const rvn_int* incx,
                   const RVN_Complex16* beta, RVN_Complex16* y, const rvn_int* incy) {
  gemv_entry(__real_zgemv_, trans, m, n, alpha, a, lda, x, incx, beta, y, incy);
}
void __wrap_chemv_(const char* uplo, const rvn_int* n, const RVN_Complex8* alpha, const RVN_Complex8* a,
                   const rvn_int* lda, const RVN_Complex8* x, const rvn_int* incx, const RVN_Complex8* beta,
                   RVN_Complex8* y, const rvn_int* incy) {
  hemv_entry(__real_chemv_, uplo, n, alpha, a, lda, x, incx, beta, y, incy);
}
void __wrap_zhemv_(const char* uplo, const rvn_int* n, const RVN_Complex16* alpha, const RVN_Complex16* a,
                   const rvn_int* lda, const RVN_Complex16* x, const rvn_int* incx, const RVN_Complex16* beta,
                   RVN_Complex16* y, const rvn_int* incy) {
  hemv_entry(__real_zhemv_, uplo, n, alpha, a, lda, x, incx, beta, y, incy);
}
}
