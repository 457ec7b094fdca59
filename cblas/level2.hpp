// CBLAS Level 2. Each routine's argument tests are the check: list of its
// record (cblas/routines.rows), handed to its shape as tests(row), row the
// layout path; the shapes test the layout and option values themselves.
// A row-major call is the column-major call on the transposed matrix: the
// triangle letter swaps, a transpose letter turns into its opposite, the
// general shapes exchange their dimensions. The
// transposed problem of a Hermitian matrix or a conjugate transpose is the
// column-major problem on the conjugates, so the complex routines conjugate
// their scalars into locals, pass conjugated copies of input vectors
// (128-byte aligned blocks, released on every path) and conjugate the
// output vector in place before the call and back after it.
#pragma once

#include "cblas_frame.hpp"

namespace rvn::cblas {

namespace {

// Option letters of the two paths; 0 for a value outside its set.
char trans_letter(int32_t t, bool row) {
  if (t == 111) return row ? 'T' : 'N';
  if (t == 112) return row ? 'N' : 'T';
  if (t == 113) return row ? 'N' : 'C';
  return 0;
}
char uplo_letter(int32_t u, bool row) {
  if (u == 121) return row ? 'L' : 'U';
  if (u == 122) return row ? 'U' : 'L';
  return 0;
}
char diag_letter(int32_t d) { return d == 131 ? 'N' : d == 132 ? 'U' : 0; }

// A block for count elements, or null when the byte count does not fit
// an API integer or the core has no memory.
template <class T>
T* scratch(rvn_int count) {
  if (count > INT64_MAX / static_cast<rvn_int>(sizeof(T))) return nullptr;
  return static_cast<T*>(rvn_serv_iface_allocate(static_cast<uint64_t>(count) * sizeof(T), 128));
}
void release(void* block) {
  if (block) rvn_serv_iface_deallocate(block);
}

// copy[i] = conj(element i of v in logical order); increment 0 repeats v[0].
template <class T>
void conj_logical(T* copy, const T* v, rvn_int count, rvn_int inc) {
  const uint64_t step = magnitude(inc);
  for (rvn_int i = 0; i < count; ++i) copy[i] = conj(v[static_cast<uint64_t>(inc < 0 ? count - 1 - i : i) * step]);
}

// copy[i] = conj(v[i |inc|]): memory order.
template <class T>
void conj_memory(T* copy, const T* v, rvn_int count, rvn_int inc) {
  const uint64_t step = magnitude(inc);
  for (rvn_int i = 0; i < count; ++i) copy[i] = conj(v[static_cast<uint64_t>(i) * step]);
}

// Conjugates the count elements of v whatever the sign of inc; a second
// pass restores them.
template <class T>
void conj_in_place(T* v, rvn_int count, rvn_int inc) {
  const uint64_t step = magnitude(inc);
  for (rvn_int i = 0; i < count; ++i) v[static_cast<uint64_t>(i) * step].imag = -v[static_cast<uint64_t>(i) * step].imag;
}

template <class T, class S>
bool no_effect(S alpha, S beta) {
  if constexpr (kComplex<T>) return alpha->real == 0 && alpha->imag == 0 && beta->real == 1 && beta->imag == 0;
  else return alpha == 0 && beta == 1;
}

const rvn_int kOne = 1;

// General product (gemv, gbmv). tests(row) gives the failing position or
// 0; call(letter, row, alpha, x, incx, beta) calls the routine with the
// path's exchanges. The complex row-major path tests the sizes before it
// looks at the transpose value, and both come before the quick return.
template <class T, class S, class Tests, class Call>
void general_product(const char* name, int32_t layout, int32_t trans, rvn_int m, rvn_int n, S alpha, S beta,
                     const T* x, rvn_int incx, T* y, rvn_int incy, Tests tests, Call call) {
  const bool row = layout == kRowMajor;
  if (!layout_ok(layout)) return report(name, 1);
  const bool late_trans = kComplex<T> && row;
  char letter = trans_letter(trans, row);
  if (!late_trans && !letter) return report(name, 2);
  if (const int32_t pos = tests(row)) return report(name, pos);
  if (late_trans && !letter) return report(name, 2);
  if (m == 0 || n == 0 || no_effect<T>(alpha, beta)) return;
  if constexpr (kComplex<T>) {
    if (row && trans == 113) {
      // conj(y) := conj(alpha) A' conj(x) + conj(beta) conj(y), A' the
      // column-major view; x has m elements, y n.
      T* copy = scratch<T>(m);
      if (!copy) return cblas_xerbla_malloc_error(name);
      conj_logical(copy, x, m, incx);
      const T ca = conj(*alpha), cb = conj(*beta);
      conj_in_place(y, n, incy);
      const char no = 'N';
      call(&no, true, &ca, copy, &kOne, &cb);
      release(copy);
      conj_in_place(y, n, incy);
      return;
    }
  }
  call(&letter, row, pass(alpha), x, &incx, pass(beta));
}

// Symmetric and Hermitian products (symv, sbmv, spmv and the complex
// hemv, hbmv, hpmv). call(letter, alpha, x, incx, beta). Every test comes
// before the row-major complex path copies x or touches y.
template <class T, class S, class Tests, class Call>
void symmetric_product(const char* name, int32_t layout, int32_t uplo, rvn_int n, S alpha, S beta, const T* x,
                       rvn_int incx, T* y, rvn_int incy, Tests tests, Call call) {
  const bool row = layout == kRowMajor;
  if (!layout_ok(layout)) return report(name, 1);
  const char letter = uplo_letter(uplo, row);
  if (!letter) return report(name, 2);
  if (const int32_t pos = tests(row)) return report(name, pos);
  if constexpr (kComplex<T>) {
    if (row) {
      const T ca = conj(*alpha), cb = conj(*beta);
      if (n == 0) return call(&letter, &ca, x, &incx, &cb);
      T* copy = scratch<T>(n);
      if (!copy) return cblas_xerbla_malloc_error(name);
      conj_logical(copy, x, n, incx);
      conj_in_place(y, n, incy);
      call(&letter, &ca, copy, &kOne, &cb);
      release(copy);
      conj_in_place(y, n, incy);
      return;
    }
  }
  call(&letter, pass(alpha), x, &incx, pass(beta));
}

// Symmetric and Hermitian rank-1 updates (syr, spr, her, hpr); alpha is
// real in all of them and is never conjugated. call(letter, x, incx).
template <class T, class Tests, class Call>
void symmetric_rank1(const char* name, int32_t layout, int32_t uplo, rvn_int n, const T* x, rvn_int incx,
                     Tests tests, Call call) {
  const bool row = layout == kRowMajor;
  if (!layout_ok(layout)) return report(name, 1);
  const char letter = uplo_letter(uplo, row);
  if (!letter) return report(name, 2);
  if (const int32_t pos = tests(row)) return report(name, pos);
  if constexpr (kComplex<T>) {
    if (row && n > 0) {
      T* copy = scratch<T>(n);
      if (!copy) return cblas_xerbla_malloc_error(name);
      conj_logical(copy, x, n, incx);
      call(&letter, copy, &kOne);
      release(copy);
      return;
    }
  }
  call(&letter, x, &incx);
}

// Symmetric and Hermitian rank-2 updates (syr2, spr2, her2, hpr2). The
// row-major complex call passes conj(y) in the place of x and conj(x) in
// the place of y; the packed form copies in memory order and passes the
// sign of each increment. call(letter, x, incx, y, incy).
template <bool Packed, class T, class Tests, class Call>
void symmetric_rank2(const char* name, int32_t layout, int32_t uplo, rvn_int n, const T* x, rvn_int incx,
                     const T* y, rvn_int incy, Tests tests, Call call) {
  const bool row = layout == kRowMajor;
  if (!layout_ok(layout)) return report(name, 1);
  const char letter = uplo_letter(uplo, row);
  if (!letter) return report(name, 2);
  if (const int32_t pos = tests(row)) return report(name, pos);
  if constexpr (kComplex<T>) {
    if (row) {
      if (n == 0) return call(&letter, y, &incy, x, &incx);
      T* cx = scratch<T>(n);
      if (!cx) return cblas_xerbla_malloc_error(name);
      T* cy = scratch<T>(n);
      if (!cy) {
        release(cx);
        return cblas_xerbla_malloc_error(name);
      }
      if constexpr (Packed) {
        conj_memory(cx, x, n, incx);
        conj_memory(cy, y, n, incy);
      } else {
        conj_logical(cx, x, n, incx);
        conj_logical(cy, y, n, incy);
      }
      const rvn_int ix = Packed ? (incx > 0 ? 1 : -1) : 1;
      const rvn_int iy = Packed ? (incy > 0 ? 1 : -1) : 1;
      call(&letter, cy, &iy, cx, &ix);
      release(cx);
      release(cy);
      return;
    }
  }
  call(&letter, x, &incx, y, &incy);
}

// Triangular product and solve (trmv, trsv, tbmv, tbsv, tpmv, tpsv). A
// row-major complex call with the conjugate transpose works on conj(x),
// conjugated only once every test has passed.
// call(uplo letter, trans letter, diag letter).
template <class T, class Tests, class Call>
void triangular(const char* name, int32_t layout, int32_t uplo, int32_t trans, int32_t diag, rvn_int n, T* x,
                rvn_int incx, Tests tests, Call call) {
  const bool row = layout == kRowMajor;
  if (!layout_ok(layout)) return report(name, 1);
  const char u = uplo_letter(uplo, row);
  if (!u) return report(name, 2);
  const char t = trans_letter(trans, row);
  if (!t) return report(name, 3);
  const char d = diag_letter(diag);
  if (!d) return report(name, 4);
  if (const int32_t pos = tests(row)) return report(name, pos);
  const bool conjugated = kComplex<T> && row && trans == 113 && n > 0;
  if constexpr (kComplex<T>) {
    if (conjugated) conj_in_place(x, n, incx);
  }
  call(&u, &t, &d);
  if constexpr (kComplex<T>) {
    if (conjugated) conj_in_place(x, n, incx);
  }
}

}  // namespace

template <auto F, class T, class S, class Tests>
void gemv(const char* name, Tests tests, int32_t layout, int32_t trans, rvn_int m, rvn_int n, S alpha, const T* a,
          rvn_int lda, const T* x, rvn_int incx, S beta, T* y, rvn_int incy) {
  general_product<T>(name, layout, trans, m, n, alpha, beta, x, incx, y, incy, tests,
                     [&](const char* letter, bool row, auto al, const T* xv, const rvn_int* ix, auto be) {
                       F(letter, row ? &n : &m, row ? &m : &n, al, a, &lda, xv, ix, be, y, &incy);
                     });
}

template <auto F, class T, class S, class Tests>
void gbmv(const char* name, Tests tests, int32_t layout, int32_t trans, rvn_int m, rvn_int n, rvn_int kl, rvn_int ku,
          S alpha, const T* a, rvn_int lda, const T* x, rvn_int incx, S beta, T* y, rvn_int incy) {
  general_product<T>(name, layout, trans, m, n, alpha, beta, x, incx, y, incy, tests,
                     [&](const char* letter, bool row, auto al, const T* xv, const rvn_int* ix, auto be) {
                       F(letter, row ? &n : &m, row ? &m : &n, row ? &ku : &kl, row ? &kl : &ku, al, a, &lda, xv, ix,
                         be, y, &incy);
                     });
}

// A := alpha x y^H + A. Row-major: the unconjugated update G of the
// column-major view with conj(y) in the place of x, copied once every
// test has passed.
template <auto F, auto G, class T, class Tests>
void gerc(const char* name, Tests tests, int32_t layout, rvn_int m, rvn_int n, const T* alpha, const T* x, rvn_int incx,
          const T* y, rvn_int incy, T* a, rvn_int lda) {
  const bool row = layout == kRowMajor;
  if (!layout_ok(layout)) return report(name, 1);
  if (const int32_t pos = tests(row)) return report(name, pos);
  if (!row) return F(&m, &n, alpha, x, &incx, y, &incy, a, &lda);
  if (n == 0) return G(&n, &m, alpha, y, &incy, x, &incx, a, &lda);
  T* copy = scratch<T>(n);
  if (!copy) return cblas_xerbla_malloc_error(name);
  conj_logical(copy, y, n, incy);
  G(&n, &m, alpha, copy, &kOne, x, &incx, a, &lda);
  release(copy);
}

template <auto F, class T, class S, class Tests>
void symv(const char* name, Tests tests, int32_t layout, int32_t uplo, rvn_int n, S alpha, const T* a, rvn_int lda,
          const T* x, rvn_int incx, S beta, T* y, rvn_int incy) {
  symmetric_product<T>(name, layout, uplo, n, alpha, beta, x, incx, y, incy, tests,
                       [&](const char* letter, auto al, const T* xv, const rvn_int* ix, auto be) {
                         F(letter, &n, al, a, &lda, xv, ix, be, y, &incy);
                       });
}

template <auto F, class T, class S, class Tests>
void sbmv(const char* name, Tests tests, int32_t layout, int32_t uplo, rvn_int n, rvn_int k, S alpha, const T* a,
          rvn_int lda, const T* x, rvn_int incx, S beta, T* y, rvn_int incy) {
  symmetric_product<T>(name, layout, uplo, n, alpha, beta, x, incx, y, incy, tests,
                       [&](const char* letter, auto al, const T* xv, const rvn_int* ix, auto be) {
                         F(letter, &n, &k, al, a, &lda, xv, ix, be, y, &incy);
                       });
}

template <auto F, class T, class S, class Tests>
void spmv(const char* name, Tests tests, int32_t layout, int32_t uplo, rvn_int n, S alpha, const T* ap, const T* x,
          rvn_int incx, S beta, T* y, rvn_int incy) {
  symmetric_product<T>(name, layout, uplo, n, alpha, beta, x, incx, y, incy, tests,
                       [&](const char* letter, auto al, const T* xv, const rvn_int* ix, auto be) {
                         F(letter, &n, al, ap, xv, ix, be, y, &incy);
                       });
}

template <auto F, class T, class R, class Tests>
void syr(const char* name, Tests tests, int32_t layout, int32_t uplo, rvn_int n, R alpha, const T* x, rvn_int incx,
         T* a, rvn_int lda) {
  symmetric_rank1<T>(name, layout, uplo, n, x, incx, tests, [&](const char* letter, const T* xv, const rvn_int* ix) {
    F(letter, &n, &alpha, xv, ix, a, &lda);
  });
}

template <auto F, class T, class R, class Tests>
void spr(const char* name, Tests tests, int32_t layout, int32_t uplo, rvn_int n, R alpha, const T* x, rvn_int incx,
         T* ap) {
  symmetric_rank1<T>(name, layout, uplo, n, x, incx, tests,
                     [&](const char* letter, const T* xv, const rvn_int* ix) { F(letter, &n, &alpha, xv, ix, ap); });
}

template <auto F, class T, class S, class Tests>
void syr2(const char* name, Tests tests, int32_t layout, int32_t uplo, rvn_int n, S alpha, const T* x, rvn_int incx,
          const T* y, rvn_int incy, T* a, rvn_int lda) {
  symmetric_rank2<false, T>(name, layout, uplo, n, x, incx, y, incy, tests,
                            [&](const char* letter, const T* xv, const rvn_int* ix, const T* yv, const rvn_int* iy) {
                              F(letter, &n, pass(alpha), xv, ix, yv, iy, a, &lda);
                            });
}

template <auto F, class T, class S, class Tests>
void spr2(const char* name, Tests tests, int32_t layout, int32_t uplo, rvn_int n, S alpha, const T* x, rvn_int incx,
          const T* y, rvn_int incy, T* ap) {
  symmetric_rank2<true, T>(name, layout, uplo, n, x, incx, y, incy, tests,
                           [&](const char* letter, const T* xv, const rvn_int* ix, const T* yv, const rvn_int* iy) {
                             F(letter, &n, pass(alpha), xv, ix, yv, iy, ap);
                           });
}

template <auto F, class T, class Tests>
void trmv(const char* name, Tests tests, int32_t layout, int32_t uplo, int32_t trans, int32_t diag, rvn_int n,
          const T* a, rvn_int lda, T* x, rvn_int incx) {
  triangular<T>(name, layout, uplo, trans, diag, n, x, incx, tests,
                [&](const char* u, const char* t, const char* d) { F(u, t, d, &n, a, &lda, x, &incx); });
}

template <auto F, class T, class Tests>
void tbmv(const char* name, Tests tests, int32_t layout, int32_t uplo, int32_t trans, int32_t diag, rvn_int n,
          rvn_int k, const T* a, rvn_int lda, T* x, rvn_int incx) {
  triangular<T>(name, layout, uplo, trans, diag, n, x, incx, tests,
                [&](const char* u, const char* t, const char* d) { F(u, t, d, &n, &k, a, &lda, x, &incx); });
}

template <auto F, class T, class Tests>
void tpmv(const char* name, Tests tests, int32_t layout, int32_t uplo, int32_t trans, int32_t diag, rvn_int n,
          const T* ap, T* x, rvn_int incx) {
  triangular<T>(name, layout, uplo, trans, diag, n, x, incx, tests,
                [&](const char* u, const char* t, const char* d) { F(u, t, d, &n, ap, x, &incx); });
}

}  // namespace rvn::cblas
