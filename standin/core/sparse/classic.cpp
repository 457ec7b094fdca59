// Classic sparse BLAS entries of the core stand-in: the products and
// triangular solves in every storage format and precision, computed by the
// generic engine (the converters and the CSR sparse-matrix operations are
// in convert.cpp). Each entry, written from its record (sparse/
// core_products.inc), hands its arguments to its storage's body below,
// <storage>::<op>, over the element type they give; a body reads the
// storage into the engine's entries and runs the operation's step.
#include "engine.hpp"
#include "export.hpp"
#include "rvn/core/sparse.h"

namespace {

using namespace rvn_sparse;
using rvn_standin::el;

constexpr rvn_int at_least1(rvn_int v) { return v > 1 ? v : 1; }

template <class U>
Dense<const U> vec(const U* p) {
  return {p, 1, false};
}
template <class U>
Dense<U> vec(U* p) {
  return {p, 1, false};
}

namespace step {

// mv/mm: C = alpha op(A) B + beta C with A rows x cols as the descriptor says.
template <class T, class Raw>
void mm(const char* op, const char* descr, rvn_int rows, rvn_int cols, rvn_int n, const T* alpha, Raw&& raw,
        const T* b, rvn_int ldb, const T* beta, T* c, rvn_int ldc) {
  using U = elem_t<T>;
  const Shape s = from_descr(descr);
  const Entries<U> a = effective(raw(s.base), s, rows, cols);
  const bool rm = s.base == 0;
  multiply<U>(*op, a, rows, cols, *el(alpha), {el(b), at_least1(ldb), rm}, *el(beta), {el(c), at_least1(ldc), rm}, n);
}

template <class T, class Raw>
void mv(const char* op, const char* descr, rvn_int rows, rvn_int cols, const T* alpha, Raw&& raw, const T* x,
        const T* beta, T* y) {
  using U = elem_t<T>;
  const Shape s = from_descr(descr);
  const Entries<U> a = effective(raw(s.base), s, rows, cols);
  multiply<U>(*op, a, rows, cols, *el(alpha), vec(el(x)), *el(beta), vec(el(y)), 1);
}

// sv/sm: solve op(A) C = alpha B, A triangular or diagonal of order n.
template <class T, class Raw>
void sm(const char* op, const char* descr, rvn_int n, rvn_int nrhs, const T* alpha, Raw&& raw, const T* b, rvn_int ldb,
        T* c, rvn_int ldc) {
  using U = elem_t<T>;
  const Shape s = from_descr(descr);
  const Entries<U> a = effective(raw(s.base), s, n, n);
  const bool rm = s.base == 0;
  solve<U>(*op, a, s, n, *el(alpha), {el(b), at_least1(ldb), rm}, {el(c), at_least1(ldc), rm}, nrhs);
}

template <class T, class Raw>
void sv(const char* op, const char* descr, rvn_int n, const T* alpha, Raw&& raw, const T* x, T* y) {
  sm<T>(op, descr, n, 1, alpha, raw, x, 1, y, 1);
}

// gemv/symv/trsv of the simplified interface: y = op(A) x, y = A x with A
// symmetric from one triangle, and op(A) y = x with A triangular.
template <class T, class Raw>
void gemv(const char* op, rvn_int m, Raw&& raw, const T* x, T* y) {
  using U = elem_t<T>;
  multiply<U>(*op, raw(), m, m, U(1), vec(el(x)), U(0), vec(el(y)), 1);
}

template <class T, class Raw>
void symv(const char* uplo, rvn_int m, Raw&& raw, const T* x, T* y) {
  using U = elem_t<T>;
  Shape s;
  s.kind = 'S';
  s.tri = up(*uplo);
  multiply<U>('N', effective(raw(), s, m, m), m, m, U(1), vec(el(x)), U(0), vec(el(y)), 1);
}

template <class T, class Raw>
void trsv(const char* uplo, const char* op, const char* diag, rvn_int m, Raw&& raw, const T* x, T* y) {
  using U = elem_t<T>;
  Shape s;
  s.kind = 'T';
  s.tri = up(*uplo);
  s.diag = up(*diag);
  solve<U>(*op, effective(raw(), s, m, m), s, m, U(1), vec(el(x)), vec(el(y)), 1);
}

}  // namespace step

// The plain CSR product without a descriptor change, the common case.
template <class T>
bool csr_fast(const char* op, const char* descr, rvn_int m, const T* alpha, const T* val, const rvn_int* col,
              const rvn_int* pb, const rvn_int* pe, const T* x, const T* beta, T* y) {
  using U = elem_t<T>;
  if (up(*op) != 'N') return false;
  const Shape s = from_descr(descr);
  if (s.kind != 'G') return false;
  const rvn_int base = s.base;
  const U a = *el(alpha), b = *el(beta);
  const U* v = el(val);
  const U* xx = el(x) - base;
  U* yy = el(y);
  for (rvn_int i = 0; i < m; ++i) {
    U sum(0);
    const rvn_int end = pe[i] - base;
    for (rvn_int q = pb[i] - base; q < end; ++q) sum += v[q] * xx[col[q]];
    yy[i] = b == U(0) ? a * sum : a * sum + b * yy[i];
  }
  return true;
}


// The storages' bodies, one per operation, forced inline so that each entry
// stays the one function it computes in. rows and cols are A's order as the
// operation reads it, base the index base the descriptor gives.

// CSR and CSC: values, indices and the rows' (columns') begins and ends.
template <bool Csc>
struct compressed {
  template <class T>
  static Entries<elem_t<T>> raw(rvn_int rows, rvn_int cols, const T* val, const rvn_int* indx, const rvn_int* pb,
                                const rvn_int* pe, rvn_int base) {
    if constexpr (Csc)
      return from_csc<elem_t<T>>(cols, el(val), indx, pb, pe, base);
    else
      return from_csr<elem_t<T>>(rows, el(val), indx, pb, pe, base);
  }
  template <class T>
  [[gnu::always_inline]] static void mv(const char* op, const rvn_int* m, const rvn_int* k, const T* alpha,
                                        const char* d, const T* val, const rvn_int* indx, const rvn_int* pb,
                                        const rvn_int* pe, const T* x, const T* beta, T* y) {
    if (!Csc && csr_fast(op, d, *m, alpha, val, indx, pb, pe, x, beta, y)) return;
    step::mv<T>(op, d, *m, *k, alpha, [&](rvn_int b) { return raw(*m, *k, val, indx, pb, pe, b); }, x, beta, y);
  }
  template <class T>
  [[gnu::always_inline]] static void mm(const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* k,
                                        const T* alpha, const char* d, const T* val, const rvn_int* indx,
                                        const rvn_int* pb, const rvn_int* pe, const T* bm, const rvn_int* ldb,
                                        const T* beta, T* c, const rvn_int* ldc) {
    step::mm<T>(op, d, *m, *k, *n, alpha, [&](rvn_int b) { return raw(*m, *k, val, indx, pb, pe, b); }, bm, *ldb,
                beta, c, *ldc);
  }
  template <class T>
  [[gnu::always_inline]] static void sv(const char* op, const rvn_int* m, const T* alpha, const char* d,
                                        const T* val, const rvn_int* indx, const rvn_int* pb, const rvn_int* pe,
                                        const T* x, T* y) {
    step::sv<T>(op, d, *m, alpha, [&](rvn_int b) { return raw(*m, *m, val, indx, pb, pe, b); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void sm(const char* op, const rvn_int* m, const rvn_int* n, const T* alpha,
                                        const char* d, const T* val, const rvn_int* indx, const rvn_int* pb,
                                        const rvn_int* pe, const T* bm, const rvn_int* ldb, T* c, const rvn_int* ldc) {
    step::sm<T>(op, d, *m, *n, alpha, [&](rvn_int b) { return raw(*m, *m, val, indx, pb, pe, b); }, bm, *ldb, c,
                *ldc);
  }
};

// CSR of the simplified interface, three arrays at base B: values, the
// rows' begins (one more than the rows) and the columns.
template <int B>
struct csr3 {
  template <class T>
  [[gnu::always_inline]] static void gemv(const char* op, const rvn_int* m, const T* a, const rvn_int* ia,
                                          const rvn_int* ja, const T* x, T* y) {
    step::gemv<T>(op, *m, [&] { return from_csr<elem_t<T>>(*m, el(a), ja, ia, ia + 1, B); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void symv(const char* uplo, const rvn_int* m, const T* a, const rvn_int* ia,
                                          const rvn_int* ja, const T* x, T* y) {
    step::symv<T>(uplo, *m, [&] { return from_csr<elem_t<T>>(*m, el(a), ja, ia, ia + 1, B); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void trsv(const char* uplo, const char* op, const char* diag, const rvn_int* m,
                                          const T* a, const rvn_int* ia, const rvn_int* ja, const T* x, T* y) {
    step::trsv<T>(uplo, op, diag, *m, [&] { return from_csr<elem_t<T>>(*m, el(a), ja, ia, ia + 1, B); }, x, y);
  }
};

struct csr : compressed<false>, csr3<1> {};
using csc = compressed<true>;
using cspblas_csr = csr3<0>;

// COO: values, row and column indices, nnz entries; the simplified
// interface's at base B.
template <int B>
struct coo3 {
  template <class T>
  [[gnu::always_inline]] static void gemv(const char* op, const rvn_int* m, const T* val, const rvn_int* ri,
                                          const rvn_int* ci, const rvn_int* nnz, const T* x, T* y) {
    step::gemv<T>(op, *m, [&] { return from_coo<elem_t<T>>(*nnz, el(val), ri, ci, B); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void symv(const char* uplo, const rvn_int* m, const T* val, const rvn_int* ri,
                                          const rvn_int* ci, const rvn_int* nnz, const T* x, T* y) {
    step::symv<T>(uplo, *m, [&] { return from_coo<elem_t<T>>(*nnz, el(val), ri, ci, B); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void trsv(const char* uplo, const char* op, const char* diag, const rvn_int* m,
                                          const T* val, const rvn_int* ri, const rvn_int* ci, const rvn_int* nnz,
                                          const T* x, T* y) {
    step::trsv<T>(uplo, op, diag, *m, [&] { return from_coo<elem_t<T>>(*nnz, el(val), ri, ci, B); }, x, y);
  }
};

struct coo : coo3<1> {
  template <class T>
  [[gnu::always_inline]] static void mv(const char* op, const rvn_int* m, const rvn_int* k, const T* alpha,
                                        const char* d, const T* val, const rvn_int* ri, const rvn_int* ci,
                                        const rvn_int* nnz, const T* x, const T* beta, T* y) {
    step::mv<T>(op, d, *m, *k, alpha, [&](rvn_int b) { return from_coo<elem_t<T>>(*nnz, el(val), ri, ci, b); }, x,
                beta, y);
  }
  template <class T>
  [[gnu::always_inline]] static void mm(const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* k,
                                        const T* alpha, const char* d, const T* val, const rvn_int* ri,
                                        const rvn_int* ci, const rvn_int* nnz, const T* bm, const rvn_int* ldb,
                                        const T* beta, T* c, const rvn_int* ldc) {
    step::mm<T>(op, d, *m, *k, *n, alpha, [&](rvn_int b) { return from_coo<elem_t<T>>(*nnz, el(val), ri, ci, b); },
                bm, *ldb, beta, c, *ldc);
  }
  template <class T>
  [[gnu::always_inline]] static void sv(const char* op, const rvn_int* m, const T* alpha, const char* d,
                                        const T* val, const rvn_int* ri, const rvn_int* ci, const rvn_int* nnz,
                                        const T* x, T* y) {
    step::sv<T>(op, d, *m, alpha, [&](rvn_int b) { return from_coo<elem_t<T>>(*nnz, el(val), ri, ci, b); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void sm(const char* op, const rvn_int* m, const rvn_int* n, const T* alpha,
                                        const char* d, const T* val, const rvn_int* ri, const rvn_int* ci,
                                        const rvn_int* nnz, const T* bm, const rvn_int* ldb, T* c,
                                        const rvn_int* ldc) {
    step::sm<T>(op, d, *m, *n, alpha, [&](rvn_int b) { return from_coo<elem_t<T>>(*nnz, el(val), ri, ci, b); }, bm,
                *ldb, c, *ldc);
  }
};
using cspblas_coo = coo3<0>;

// BSR: m block rows of lb by lb blocks, the blocks' columns and the block
// rows' begins and ends; the simplified interface's at base B.
template <int B>
struct bsr3 {
  template <class T>
  [[gnu::always_inline]] static void gemv(const char* op, const rvn_int* mb, const rvn_int* lb, const T* a,
                                          const rvn_int* ia, const rvn_int* ja, const T* x, T* y) {
    step::gemv<T>(op, *mb * *lb, [&] { return from_bsr<elem_t<T>>(*mb, *lb, el(a), ja, ia, ia + 1, B); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void symv(const char* uplo, const rvn_int* mb, const rvn_int* lb, const T* a,
                                          const rvn_int* ia, const rvn_int* ja, const T* x, T* y) {
    step::symv<T>(uplo, *mb * *lb, [&] { return from_bsr<elem_t<T>>(*mb, *lb, el(a), ja, ia, ia + 1, B); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void trsv(const char* uplo, const char* op, const char* diag, const rvn_int* mb,
                                          const rvn_int* lb, const T* a, const rvn_int* ia, const rvn_int* ja,
                                          const T* x, T* y) {
    step::trsv<T>(uplo, op, diag, *mb * *lb,
                  [&] { return from_bsr<elem_t<T>>(*mb, *lb, el(a), ja, ia, ia + 1, B); }, x, y);
  }
};

struct bsr : bsr3<1> {
  template <class T>
  [[gnu::always_inline]] static void mv(const char* op, const rvn_int* m, const rvn_int* k, const rvn_int* lb,
                                        const T* alpha, const char* d, const T* val, const rvn_int* indx,
                                        const rvn_int* pb, const rvn_int* pe, const T* x, const T* beta, T* y) {
    step::mv<T>(op, d, *m * *lb, *k * *lb, alpha,
                [&](rvn_int b) { return from_bsr<elem_t<T>>(*m, *lb, el(val), indx, pb, pe, b); }, x, beta, y);
  }
  template <class T>
  [[gnu::always_inline]] static void mm(const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* k,
                                        const rvn_int* lb, const T* alpha, const char* d, const T* val,
                                        const rvn_int* indx, const rvn_int* pb, const rvn_int* pe, const T* bm,
                                        const rvn_int* ldb, const T* beta, T* c, const rvn_int* ldc) {
    step::mm<T>(op, d, *m * *lb, *k * *lb, *n, alpha,
                [&](rvn_int b) { return from_bsr<elem_t<T>>(*m, *lb, el(val), indx, pb, pe, b); }, bm, *ldb, beta, c,
                *ldc);
  }
  template <class T>
  [[gnu::always_inline]] static void sv(const char* op, const rvn_int* m, const rvn_int* lb, const T* alpha,
                                        const char* d, const T* val, const rvn_int* indx, const rvn_int* pb,
                                        const rvn_int* pe, const T* x, T* y) {
    step::sv<T>(op, d, *m * *lb, alpha,
                [&](rvn_int b) { return from_bsr<elem_t<T>>(*m, *lb, el(val), indx, pb, pe, b); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void sm(const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* lb,
                                        const T* alpha, const char* d, const T* val, const rvn_int* indx,
                                        const rvn_int* pb, const rvn_int* pe, const T* bm, const rvn_int* ldb, T* c,
                                        const rvn_int* ldc) {
    step::sm<T>(op, d, *m * *lb, *n, alpha,
                [&](rvn_int b) { return from_bsr<elem_t<T>>(*m, *lb, el(val), indx, pb, pe, b); }, bm, *ldb, c, *ldc);
  }
};
using cspblas_bsr = bsr3<0>;

// DIA: ndiag diagonals of lval values each, their distances from the main
// one in idiag; no index base.
struct dia {
  template <class T>
  static Entries<elem_t<T>> raw(rvn_int rows, rvn_int cols, const T* val, const rvn_int* lval, const rvn_int* idiag,
                                const rvn_int* ndiag) {
    return from_dia<elem_t<T>>(rows, cols, el(val), *lval, idiag, *ndiag);
  }
  template <class T>
  [[gnu::always_inline]] static void mv(const char* op, const rvn_int* m, const rvn_int* k, const T* alpha,
                                        const char* d, const T* val, const rvn_int* lval, const rvn_int* idiag,
                                        const rvn_int* ndiag, const T* x, const T* beta, T* y) {
    step::mv<T>(op, d, *m, *k, alpha, [&](rvn_int) { return raw(*m, *k, val, lval, idiag, ndiag); }, x, beta, y);
  }
  template <class T>
  [[gnu::always_inline]] static void mm(const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* k,
                                        const T* alpha, const char* d, const T* val, const rvn_int* lval,
                                        const rvn_int* idiag, const rvn_int* ndiag, const T* bm, const rvn_int* ldb,
                                        const T* beta, T* c, const rvn_int* ldc) {
    step::mm<T>(op, d, *m, *k, *n, alpha, [&](rvn_int) { return raw(*m, *k, val, lval, idiag, ndiag); }, bm, *ldb,
                beta, c, *ldc);
  }
  template <class T>
  [[gnu::always_inline]] static void sv(const char* op, const rvn_int* m, const T* alpha, const char* d,
                                        const T* val, const rvn_int* lval, const rvn_int* idiag,
                                        const rvn_int* ndiag, const T* x, T* y) {
    step::sv<T>(op, d, *m, alpha, [&](rvn_int) { return raw(*m, *m, val, lval, idiag, ndiag); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void sm(const char* op, const rvn_int* m, const rvn_int* n, const T* alpha,
                                        const char* d, const T* val, const rvn_int* lval, const rvn_int* idiag,
                                        const rvn_int* ndiag, const T* bm, const rvn_int* ldb, T* c,
                                        const rvn_int* ldc) {
    step::sm<T>(op, d, *m, *n, alpha, [&](rvn_int) { return raw(*m, *m, val, lval, idiag, ndiag); }, bm, *ldb, c,
                *ldc);
  }
  template <class T>
  [[gnu::always_inline]] static void gemv(const char* op, const rvn_int* m, const T* val, const rvn_int* lval,
                                          const rvn_int* idiag, const rvn_int* ndiag, const T* x, T* y) {
    step::gemv<T>(op, *m, [&] { return raw(*m, *m, val, lval, idiag, ndiag); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void symv(const char* uplo, const rvn_int* m, const T* val, const rvn_int* lval,
                                          const rvn_int* idiag, const rvn_int* ndiag, const T* x, T* y) {
    step::symv<T>(uplo, *m, [&] { return raw(*m, *m, val, lval, idiag, ndiag); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void trsv(const char* uplo, const char* op, const char* diag, const rvn_int* m,
                                          const T* val, const rvn_int* lval, const rvn_int* idiag,
                                          const rvn_int* ndiag, const T* x, T* y) {
    step::trsv<T>(uplo, op, diag, *m, [&] { return raw(*m, *m, val, lval, idiag, ndiag); }, x, y);
  }
};

// Skyline: one triangle's values by rows (lower) or columns (upper) as the
// descriptor's second letter says, each one's start in pntr.
struct sky {
  template <class T>
  [[gnu::always_inline]] static void mv(const char* op, const rvn_int* m, const rvn_int* k, const T* alpha,
                                        const char* d, const T* val, const rvn_int* pntr, const T* x, const T* beta,
                                        T* y) {
    step::mv<T>(op, d, *m, *k, alpha, [&](rvn_int b) { return from_sky<elem_t<T>>(*m, el(val), pntr, d[1], b); }, x,
                beta, y);
  }
  template <class T>
  [[gnu::always_inline]] static void mm(const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* k,
                                        const T* alpha, const char* d, const T* val, const rvn_int* pntr,
                                        const T* bm, const rvn_int* ldb, const T* beta, T* c, const rvn_int* ldc) {
    step::mm<T>(op, d, *m, *k, *n, alpha,
                [&](rvn_int b) { return from_sky<elem_t<T>>(*m, el(val), pntr, d[1], b); }, bm, *ldb, beta, c, *ldc);
  }
  template <class T>
  [[gnu::always_inline]] static void sv(const char* op, const rvn_int* m, const T* alpha, const char* d,
                                        const T* val, const rvn_int* pntr, const T* x, T* y) {
    step::sv<T>(op, d, *m, alpha, [&](rvn_int b) { return from_sky<elem_t<T>>(*m, el(val), pntr, d[1], b); }, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void sm(const char* op, const rvn_int* m, const rvn_int* n, const T* alpha,
                                        const char* d, const T* val, const rvn_int* pntr, const T* bm,
                                        const rvn_int* ldb, T* c, const rvn_int* ldc) {
    step::sm<T>(op, d, *m, *n, alpha, [&](rvn_int b) { return from_sky<elem_t<T>>(*m, el(val), pntr, d[1], b); },
                bm, *ldb, c, *ldc);
  }
};

}  // namespace

#include "sparse/core_products.inc"
