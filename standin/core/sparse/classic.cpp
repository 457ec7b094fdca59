// Classic sparse BLAS entries of the core stand-in: products, triangular
// solves and the CSR sparse-matrix operations in every storage format and
// precision, computed by the generic engine (the converters are in
// convert.cpp).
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

}  // namespace

#define RVN_SP_PRECISIONS(X) X(s, float) X(d, double) X(c, RVN_Complex8) X(z, RVN_Complex16)
#define E(T) elem_t<T>

// ------------------------------------------------------------------ CSR, CSC
#define RVN_SP_CSX(p, T, F, RAW)                                                                                       \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##F##mv(const char* op, const rvn_int* m, const rvn_int* k, const T* alpha,   \
                                                 const char* d, const T* val, const rvn_int* indx,                     \
                                                 const rvn_int* pb, const rvn_int* pe, const T* x, const T* beta,      \
                                                 T* y, int32_t, int32_t) {                                             \
    if (#F[2] == 'r' && csr_fast(op, d, *m, alpha, val, indx, pb, pe, x, beta, y)) return;                             \
    mv<T>(op, d, *m, *k, alpha, [&](rvn_int b) { return RAW(T, *m, *k); }, x, beta, y);                                   \
  }                                                                                                                    \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##F##mm(const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* k, \
                                                 const T* alpha, const char* d, const T* val, const rvn_int* indx,     \
                                                 const rvn_int* pb, const rvn_int* pe, const T* bm, const rvn_int* ldb, \
                                                 const T* beta, T* c, const rvn_int* ldc, int32_t, int32_t) {          \
    mm<T>(op, d, *m, *k, *n, alpha, [&](rvn_int b) { return RAW(T, *m, *k); }, bm, *ldb, beta, c, *ldc);                  \
  }                                                                                                                    \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##F##sv(const char* op, const rvn_int* m, const T* alpha, const char* d,      \
                                                 const T* val, const rvn_int* indx, const rvn_int* pb,                 \
                                                 const rvn_int* pe, const T* x, T* y, int32_t, int32_t) {              \
    sv<T>(op, d, *m, alpha, [&](rvn_int b) { return RAW(T, *m, *m); }, x, y);                                             \
  }                                                                                                                    \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##F##sm(const char* op, const rvn_int* m, const rvn_int* n, const T* alpha,   \
                                                 const char* d, const T* val, const rvn_int* indx,                     \
                                                 const rvn_int* pb, const rvn_int* pe, const T* bm, const rvn_int* ldb, \
                                                 T* c, const rvn_int* ldc, int32_t, int32_t) {                         \
    sm<T>(op, d, *m, *n, alpha, [&](rvn_int b) { return RAW(T, *m, *m); }, bm, *ldb, c, *ldc);                            \
  }
#define RVN_SP_CSR_RAW(T, rows, cols) from_csr<E(T)>(rows, el(val), indx, pb, pe, b)
#define RVN_SP_CSC_RAW(T, rows, cols) from_csc<E(T)>(cols, el(val), indx, pb, pe, b)
#define RVN_SP_CSR(p, T) RVN_SP_CSX(p, T, csr, RVN_SP_CSR_RAW)
#define RVN_SP_CSC(p, T) RVN_SP_CSX(p, T, csc, RVN_SP_CSC_RAW)
RVN_SP_PRECISIONS(RVN_SP_CSR)
RVN_SP_PRECISIONS(RVN_SP_CSC)

// ---------------------------------------------------------------------- COO
#define RVN_SP_COO(p, T)                                                                                             \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##coomv(const char* op, const rvn_int* m, const rvn_int* k, const T* alpha, \
                                                 const char* d, const T* val, const rvn_int* ri, const rvn_int* ci,  \
                                                 const rvn_int* nnz, const T* x, const T* beta, T* y, int32_t,       \
                                                 int32_t) {                                                          \
    mv<T>(op, d, *m, *k, alpha, [&](rvn_int b) { return from_coo<E(T)>(*nnz, el(val), ri, ci, b); }, x, beta, y);    \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##coomm(                                                                    \
      const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* k, const T* alpha, const char* d,           \
      const T* val, const rvn_int* ri, const rvn_int* ci, const rvn_int* nnz, const T* bm, const rvn_int* ldb,       \
      const T* beta, T* c, const rvn_int* ldc, int32_t, int32_t) {                                                   \
    mm<T>(op, d, *m, *k, *n, alpha, [&](rvn_int b) { return from_coo<E(T)>(*nnz, el(val), ri, ci, b); }, bm, *ldb,  \
          beta, c, *ldc);                                                                                            \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##coosv(const char* op, const rvn_int* m, const T* alpha, const char* d,    \
                                                 const T* val, const rvn_int* ri, const rvn_int* ci,                 \
                                                 const rvn_int* nnz, const T* x, T* y, int32_t, int32_t) {           \
    sv<T>(op, d, *m, alpha, [&](rvn_int b) { return from_coo<E(T)>(*nnz, el(val), ri, ci, b); }, x, y);              \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##coosm(const char* op, const rvn_int* m, const rvn_int* n, const T* alpha, \
                                                 const char* d, const T* val, const rvn_int* ri, const rvn_int* ci,  \
                                                 const rvn_int* nnz, const T* bm, const rvn_int* ldb, T* c,          \
                                                 const rvn_int* ldc, int32_t, int32_t) {                             \
    sm<T>(op, d, *m, *n, alpha, [&](rvn_int b) { return from_coo<E(T)>(*nnz, el(val), ri, ci, b); }, bm, *ldb, c,   \
          *ldc);                                                                                                     \
  }
RVN_SP_PRECISIONS(RVN_SP_COO)

// ---------------------------------------------------------------------- BSR
#define RVN_SP_BSR(p, T)                                                                                             \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##bsrmv(const char* op, const rvn_int* m, const rvn_int* k,                 \
                                                 const rvn_int* lb, const T* alpha, const char* d, const T* val,     \
                                                 const rvn_int* indx, const rvn_int* pb, const rvn_int* pe,          \
                                                 const T* x, const T* beta, T* y, int32_t, int32_t) {                \
    mv<T>(op, d, *m * *lb, *k * *lb, alpha,                                                                          \
          [&](rvn_int b) { return from_bsr<E(T)>(*m, *lb, el(val), indx, pb, pe, b); }, x, beta, y);                 \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##bsrmm(                                                                    \
      const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* k, const rvn_int* lb, const T* alpha,       \
      const char* d, const T* val, const rvn_int* indx, const rvn_int* pb, const rvn_int* pe, const T* bm,           \
      const rvn_int* ldb, const T* beta, T* c, const rvn_int* ldc, int32_t, int32_t) {                               \
    mm<T>(op, d, *m * *lb, *k * *lb, *n, alpha,                                                                      \
          [&](rvn_int b) { return from_bsr<E(T)>(*m, *lb, el(val), indx, pb, pe, b); }, bm, *ldb, beta, c, *ldc);    \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##bsrsv(const char* op, const rvn_int* m, const rvn_int* lb,                \
                                                 const T* alpha, const char* d, const T* val, const rvn_int* indx,   \
                                                 const rvn_int* pb, const rvn_int* pe, const T* x, T* y, int32_t,    \
                                                 int32_t) {                                                          \
    sv<T>(op, d, *m * *lb, alpha, [&](rvn_int b) { return from_bsr<E(T)>(*m, *lb, el(val), indx, pb, pe, b); }, x,  \
          y);                                                                                                        \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##bsrsm(                                                                    \
      const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* lb, const T* alpha, const char* d,          \
      const T* val, const rvn_int* indx, const rvn_int* pb, const rvn_int* pe, const T* bm, const rvn_int* ldb,      \
      T* c, const rvn_int* ldc, int32_t, int32_t) {                                                                  \
    sm<T>(op, d, *m * *lb, *n, alpha,                                                                                \
          [&](rvn_int b) { return from_bsr<E(T)>(*m, *lb, el(val), indx, pb, pe, b); }, bm, *ldb, c, *ldc);          \
  }
RVN_SP_PRECISIONS(RVN_SP_BSR)

// ---------------------------------------------------------------------- DIA
#define RVN_SP_DIA(p, T)                                                                                             \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##diamv(const char* op, const rvn_int* m, const rvn_int* k, const T* alpha, \
                                                 const char* d, const T* val, const rvn_int* lval,                   \
                                                 const rvn_int* idiag, const rvn_int* ndiag, const T* x,             \
                                                 const T* beta, T* y, int32_t, int32_t) {                            \
    mv<T>(op, d, *m, *k, alpha, [&](rvn_int) { return from_dia<E(T)>(*m, *k, el(val), *lval, idiag, *ndiag); }, x,  \
          beta, y);                                                                                                  \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##diamm(                                                                    \
      const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* k, const T* alpha, const char* d,           \
      const T* val, const rvn_int* lval, const rvn_int* idiag, const rvn_int* ndiag, const T* bm,                    \
      const rvn_int* ldb, const T* beta, T* c, const rvn_int* ldc, int32_t, int32_t) {                               \
    mm<T>(op, d, *m, *k, *n, alpha,                                                                                  \
          [&](rvn_int) { return from_dia<E(T)>(*m, *k, el(val), *lval, idiag, *ndiag); }, bm, *ldb, beta, c, *ldc);  \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##diasv(const char* op, const rvn_int* m, const T* alpha, const char* d,    \
                                                 const T* val, const rvn_int* lval, const rvn_int* idiag,            \
                                                 const rvn_int* ndiag, const T* x, T* y, int32_t, int32_t) {         \
    sv<T>(op, d, *m, alpha, [&](rvn_int) { return from_dia<E(T)>(*m, *m, el(val), *lval, idiag, *ndiag); }, x, y);   \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##diasm(const char* op, const rvn_int* m, const rvn_int* n, const T* alpha, \
                                                 const char* d, const T* val, const rvn_int* lval,                   \
                                                 const rvn_int* idiag, const rvn_int* ndiag, const T* bm,            \
                                                 const rvn_int* ldb, T* c, const rvn_int* ldc, int32_t, int32_t) {   \
    sm<T>(op, d, *m, *n, alpha, [&](rvn_int) { return from_dia<E(T)>(*m, *m, el(val), *lval, idiag, *ndiag); }, bm, \
          *ldb, c, *ldc);                                                                                            \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##diagemv(const char* op, const rvn_int* m, const T* val,                   \
                                                   const rvn_int* lval, const rvn_int* idiag, const rvn_int* ndiag,  \
                                                   const T* x, T* y, int32_t) {                                      \
    gemv<T>(op, *m, [&] { return from_dia<E(T)>(*m, *m, el(val), *lval, idiag, *ndiag); }, x, y);                    \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##diasymv(const char* uplo, const rvn_int* m, const T* val,                 \
                                                   const rvn_int* lval, const rvn_int* idiag, const rvn_int* ndiag,  \
                                                   const T* x, T* y, int32_t) {                                      \
    symv<T>(uplo, *m, [&] { return from_dia<E(T)>(*m, *m, el(val), *lval, idiag, *ndiag); }, x, y);                  \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##diatrsv(const char* uplo, const char* op, const char* diag,               \
                                                   const rvn_int* m, const T* val, const rvn_int* lval,              \
                                                   const rvn_int* idiag, const rvn_int* ndiag, const T* x, T* y,     \
                                                   int32_t, int32_t, int32_t) {                                      \
    trsv<T>(uplo, op, diag, *m, [&] { return from_dia<E(T)>(*m, *m, el(val), *lval, idiag, *ndiag); }, x, y);        \
  }
RVN_SP_PRECISIONS(RVN_SP_DIA)

// ------------------------------------------------------------------ skyline
#define RVN_SP_SKY(p, T)                                                                                             \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##skymv(const char* op, const rvn_int* m, const rvn_int* k, const T* alpha, \
                                                 const char* d, const T* val, const rvn_int* pntr, const T* x,       \
                                                 const T* beta, T* y, int32_t, int32_t) {                            \
    mv<T>(op, d, *m, *k, alpha, [&](rvn_int b) { return from_sky<E(T)>(*m, el(val), pntr, d[1], b); }, x, beta, y); \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##skymm(const char* op, const rvn_int* m, const rvn_int* n,                 \
                                                 const rvn_int* k, const T* alpha, const char* d, const T* val,      \
                                                 const rvn_int* pntr, const T* bm, const rvn_int* ldb,               \
                                                 const T* beta, T* c, const rvn_int* ldc, int32_t, int32_t) {        \
    mm<T>(op, d, *m, *k, *n, alpha, [&](rvn_int b) { return from_sky<E(T)>(*m, el(val), pntr, d[1], b); }, bm, *ldb, \
          beta, c, *ldc);                                                                                            \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##skysv(const char* op, const rvn_int* m, const T* alpha, const char* d,    \
                                                 const T* val, const rvn_int* pntr, const T* x, T* y, int32_t,       \
                                                 int32_t) {                                                          \
    sv<T>(op, d, *m, alpha, [&](rvn_int b) { return from_sky<E(T)>(*m, el(val), pntr, d[1], b); }, x, y);            \
  }                                                                                                                  \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##p##skysm(const char* op, const rvn_int* m, const rvn_int* n, const T* alpha, \
                                                 const char* d, const T* val, const rvn_int* pntr, const T* bm,      \
                                                 const rvn_int* ldb, T* c, const rvn_int* ldc, int32_t, int32_t) {   \
    sm<T>(op, d, *m, *n, alpha, [&](rvn_int b) { return from_sky<E(T)>(*m, el(val), pntr, d[1], b); }, bm, *ldb, c,  \
          *ldc);                                                                                                     \
  }
RVN_SP_PRECISIONS(RVN_SP_SKY)

// ------------------------------------- gemv, symv, trsv, one- and zero-based
#define RVN_SP_SIMPLE(p, T, NAME, B, PARAMS, RAW)                                                                     \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##NAME##gemv(const char* op, PARAMS(T), const T* x, T* y, int32_t) {                \
    gemv<T>(op, m_, [&] { return RAW; }, x, y);                                                                        \
  }                                                                                                                    \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##NAME##symv(const char* uplo, PARAMS(T), const T* x, T* y, int32_t) {              \
    symv<T>(uplo, m_, [&] { return RAW; }, x, y);                                                                      \
  }                                                                                                                    \
  RVN_CORE_EXPORT void rvn_spblas_rvn_##NAME##trsv(const char* uplo, const char* op, const char* diag, PARAMS(T),         \
                                                   const T* x, T* y, int32_t, int32_t, int32_t) {                      \
    trsv<T>(uplo, op, diag, m_, [&] { return RAW; }, x, y);                                                            \
  }
#define RVN_SP_CSR3_PARAMS(T) const rvn_int *m, const T *a, const rvn_int *ia, const rvn_int *ja
#define RVN_SP_COO3_PARAMS(T) \
  const rvn_int *m, const T *val, const rvn_int *ri, const rvn_int *ci, const rvn_int *nnz
#define RVN_SP_BSR3_PARAMS(T) const rvn_int *mb, const rvn_int *lb, const T *a, const rvn_int *ia, const rvn_int *ja
#define m_ (*m)
#define RVN_SP_CSR3(p, T, NAME, B) \
  RVN_SP_SIMPLE(p, T, NAME, B, RVN_SP_CSR3_PARAMS, (from_csr<E(T)>(*m, el(a), ja, ia, ia + 1, B)))
#define RVN_SP_COO3(p, T, NAME, B) \
  RVN_SP_SIMPLE(p, T, NAME, B, RVN_SP_COO3_PARAMS, (from_coo<E(T)>(*nnz, el(val), ri, ci, B)))
#define RVN_SP_ONE(p, T) RVN_SP_CSR3(p, T, p##csr, 1) RVN_SP_COO3(p, T, p##coo, 1)
#define RVN_SP_ZERO(p, T) RVN_SP_CSR3(p, T, cspblas_##p##csr, 0) RVN_SP_COO3(p, T, cspblas_##p##coo, 0)
RVN_SP_PRECISIONS(RVN_SP_ONE)
RVN_SP_PRECISIONS(RVN_SP_ZERO)
#undef m_
#define m_ (*mb * *lb)
#define RVN_SP_BSR3(p, T, NAME, B) \
  RVN_SP_SIMPLE(p, T, NAME, B, RVN_SP_BSR3_PARAMS, (from_bsr<E(T)>(*mb, *lb, el(a), ja, ia, ia + 1, B)))
#define RVN_SP_BSR_ONE(p, T) RVN_SP_BSR3(p, T, p##bsr, 1)
#define RVN_SP_BSR_ZERO(p, T) RVN_SP_BSR3(p, T, cspblas_##p##bsr, 0)
RVN_SP_PRECISIONS(RVN_SP_BSR_ONE)
RVN_SP_PRECISIONS(RVN_SP_BSR_ZERO)
#undef m_
