// Classic sparse BLAS entries of the core stand-in: the products and
// triangular solves in every storage format and precision, computed by the
// generic engine (the converters and the CSR sparse-matrix operations are
// in convert.cpp). Each entry, written from its record (sparse/
// core_products.inc), hands its arguments to its storage's body below,
// <storage>::<op>, over the element type they give; a body reads the
// storage into the engine's entries and runs the operation's step.
#include <new>
#include <type_traits>

#include "csr_tiers.hpp"
#include "engine.hpp"
#include "export.hpp"
#include "memory_limit.hpp"
#include "rvn/core/sparse.h"

// Argument errors the core finds reach the hook the layer installed.
extern "C" void xerbla_(const char* name, const rvn_int* info, int64_t len);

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

// ------------------------------------------------------------------- CSR
// A CSR matrix's stored rows: row i's entries from pb[i] - base to
// pe[i] - base. The products read them as they are stored, with no list of
// entries made: each entry visited in the order from_csr() lists them, so
// that the sums are the engine's.
template <class U>
struct Rows {
  rvn_int m;
  const U* val;
  const rvn_int* col;
  const rvn_int* pb;
  const rvn_int* pe;
  rvn_int base;
  template <class F>
  void operator()(F&& f) const {
    for (rvn_int i = 0; i < m; ++i) row(i, [&](rvn_int j, U v) { f(Entry<U>{i, j, v}); });
  }
  template <class F>
  void row(rvn_int i, F&& f) const {
    for (rvn_int q = pb[i] - base; q < pe[i] - base; ++q) f(col[q] - base, val[q]);
  }
};

template <class T>
Rows<elem_t<T>> rows_of(rvn_int m, const T* val, const rvn_int* col, const rvn_int* pb, const rvn_int* pe,
                        rvn_int base) {
  return {m, el(val), col, pb, pe, base};
}

// Whether an index of c[0..len) less the base lies below 0 or at cols or
// beyond: the sign of v or of ~(v - cols) for v the index less the base,
// gathered in one word by subtractions and ors alone, which every vector
// unit does on 64-bit lanes.
inline bool any_outside(const rvn_int* c, rvn_int len, rvn_int base, rvn_int cols) {
  uint64_t o = 0;
  for (rvn_int q = 0; q < len; ++q) {
    const uint64_t v = static_cast<uint64_t>(c[q]) - static_cast<uint64_t>(base);
    o |= v | ~(v - static_cast<uint64_t>(cols));
  }
  return (o >> 63) != 0;
}

// Whether rows reaching reach entries would hold more than memory could.
template <class U>
bool beyond_memory(rvn_int reach) {
  return static_cast<double>(reach) * static_cast<double>(sizeof(U) + sizeof(rvn_int)) > rvn_standin::machine_bytes();
}

// Where CSR arrays fail to describe a matrix of cols columns that can be
// read: 1 a row begins below the base, 2 a row ends before it begins or
// the rows reach more entries than memory could hold, 3 a column lies
// outside; 0 where they describe one.
template <class U>
int misfit(const Rows<U>& a, rvn_int cols, bool columns = true) {
  rvn_int reach = 0;
  bool packed = true;  // each row begins where the one before ends
  for (rvn_int i = 0; i < a.m; ++i) {
    if (a.pb[i] < a.base) return 1;
    if (a.pe[i] < a.pb[i]) return 2;
    reach = std::max(reach, a.pe[i] - a.base);
    packed = packed && (i == 0 || a.pb[i] == a.pe[i - 1]);
  }
  if (beyond_memory<U>(reach)) return 2;
  if (!columns) return 0;
  // A column outside, found without a branch per entry: this pass reads
  // the indices once more before the product reads them, in one run where
  // the rows are packed.
  bool outside = false;
  auto span = [&](const rvn_int* c, rvn_int len) { outside = outside || any_outside(c, len, a.base, cols); };
  if (packed && a.m > 0)
    span(a.col + (a.pb[0] - a.base), a.pe[a.m - 1] - a.pb[0]);
  else
    for (rvn_int i = 0; i < a.m; ++i) span(a.col + (a.pb[i] - a.base), a.pe[i] - a.pb[i]);
  return outside ? 3 : 0;
}

template <class T> constexpr char letter = 0;
template <> constexpr char letter<float> = 'S';
template <> constexpr char letter<double> = 'D';
template <> constexpr char letter<RVN_Complex8> = 'C';
template <> constexpr char letter<RVN_Complex16> = 'Z';

// Arrays that describe no matrix are reported as the checkers report a
// bad argument (the routine's name literal, the position of the begins',
// the ends' or the indices' array), and the routine computes nothing.
struct Positions {
  rvn_int begins, ends, indices;
};
template <class T>
void report_misfit(bool zero_based, const char* op, rvn_int pos) {
  char name[32] = "RVN_";
  int len = 4;
  if (zero_based)
    for (const char* p = "CSPBLAS_"; *p; ++p) name[len++] = *p;
  name[len++] = letter<T>;
  for (const char* p = op; *p; ++p) name[len++] = *p;
  xerbla_(name, &pos, len);
}
// columns false leaves the columns to the caller's own test.
template <class T>
bool refused(const Rows<elem_t<T>>& a, rvn_int cols, bool zero_based, const char* op, Positions at,
             bool columns = true) {
  const int bad = misfit(a, cols, columns);
  if (bad == 0) return false;
  report_misfit<T>(zero_based, op, bad == 1 ? at.begins : bad == 2 ? at.ends : at.indices);
  return true;
}

// The entries a shape makes of the stored rows, visited in turn.
template <class U>
auto described(const Rows<U>& a, const Shape& s, rvn_int rows, rvn_int cols) {
  return [&a, s, rows, cols](auto&& f) { each_effective<U>(a, s, rows, cols, f); };
}

// op(A) Y = alpha X for the triangle or diagonal s names, from the stored
// rows with no work array: for op N each row in turn (the sums solve()
// forms, in its order), for T and C each solved value scattered into the
// rows still to come. The solves take this way where solve()'s arrays
// cannot be had.
template <class U>
void solve_rows(char op, const Rows<U>& a, const Shape& s, rvn_int n, U alpha, Dense<const U> x, Dense<U> y,
                rvn_int nvec) {
  op = up(op);
  const bool unit = s.diag == 'U';
  auto of = [&](U v) { return op == 'C' ? conj_of(v) : v; };
  // Whether stored (i, j) is off the diagonal and in the triangle.
  auto off = [&](rvn_int i, rvn_int j) { return s.kind == 'T' && i != j && in_tri(s, i, j, true); };
  auto pivot = [&](rvn_int i) {
    U d(0);
    if (unit) return d + U(1);
    a.row(i, [&](rvn_int j, U v) {
      if (j == i) d += of(v);
    });
    return d;
  };
  const bool lower = (s.tri == 'L') == (op == 'N');
  for (rvn_int c = 0; c < nvec; ++c) {
    if (op == 'N') {
      for (rvn_int t = 0; t < n; ++t) {
        const rvn_int i = lower ? t : n - 1 - t;
        U sum = alpha * x.at(i, c);
        a.row(i, [&](rvn_int j, U v) {
          if (off(i, j)) sum -= v * y.at(j, c);
        });
        y.at(i, c) = sum / pivot(i);
      }
    } else {
      for (rvn_int i = 0; i < n; ++i) y.at(i, c) = alpha * x.at(i, c);
      for (rvn_int t = 0; t < n; ++t) {
        const rvn_int i = lower ? t : n - 1 - t;
        const U yi = y.at(i, c) / pivot(i);
        y.at(i, c) = yi;
        a.row(i, [&](rvn_int j, U v) {
          if (off(i, j)) y.at(j, c) -= of(v) * yi;
        });
      }
    }
  }
}

namespace step {

template <class T>
void mm_rows(const char* op, const char* descr, rvn_int rows, rvn_int cols, rvn_int n, const T* alpha,
             const Rows<elem_t<T>>& a, const T* b, rvn_int ldb, const T* beta, T* c, rvn_int ldc) {
  using U = elem_t<T>;
  const Shape s = from_descr(descr);
  const bool rm = s.base == 0;
  multiply_each<U>(*op, described(a, s, rows, cols), rows, cols, *el(alpha), {el(b), at_least1(ldb), rm}, *el(beta),
                   {el(c), at_least1(ldc), rm}, n);
}

template <class T>
void sm_rows(const char* op, const char* descr, rvn_int n, rvn_int nrhs, const T* alpha, const Rows<elem_t<T>>& a,
             const T* b, rvn_int ldb, T* c, rvn_int ldc) {
  using U = elem_t<T>;
  const Shape s = from_descr(descr);
  const bool rm = s.base == 0;
  try {
    solve<U>(*op, effective(from_csr<U>(a.m, a.val, a.col, a.pb, a.pe, a.base), s, n, n), s, n,
             *el(alpha), {el(b), at_least1(ldb), rm}, {el(c), at_least1(ldc), rm}, nrhs);
  } catch (const std::bad_alloc&) {  // nothing written yet
    solve_rows<U>(*op, a, s, n, *el(alpha), {el(b), at_least1(ldb), rm}, {el(c), at_least1(ldc), rm}, nrhs);
  }
}

template <class T>
void gemv_rows(const char* op, rvn_int m, const Rows<elem_t<T>>& a, const T* x, T* y) {
  using U = elem_t<T>;
  multiply_each<U>(*op, a, m, m, U(1), vec(el(x)), U(0), vec(el(y)), 1);
}

template <class T>
void symv_rows(const char* uplo, rvn_int m, const Rows<elem_t<T>>& a, const T* x, T* y) {
  using U = elem_t<T>;
  Shape s;
  s.kind = 'S';
  s.tri = up(*uplo);
  multiply_each<U>('N', described(a, s, m, m), m, m, U(1), vec(el(x)), U(0), vec(el(y)), 1);
}

template <class T>
void trsv_rows(const char* uplo, const char* op, const char* diag, rvn_int m, const Rows<elem_t<T>>& a, const T* x,
               T* y) {
  using U = elem_t<T>;
  Shape s;
  s.kind = 'T';
  s.tri = up(*uplo);
  s.diag = up(*diag);
  try {
    solve<U>(*op, effective(from_csr<U>(a.m, a.val, a.col, a.pb, a.pe, a.base), s, m, m), s, m, U(1), vec(el(x)),
             vec(el(y)), 1);
  } catch (const std::bad_alloc&) {  // nothing written yet
    solve_rows<U>(*op, a, s, m, U(1), vec(el(x)), vec(el(y)), 1);
  }
}

}  // namespace step

// The plain CSR product without a descriptor change, the common case, for
// a matrix of at least one column.
inline bool csr_fast_takes(const char* op, const char* descr, rvn_int cols) {
  return up(*op) == 'N' && from_descr(descr).kind == 'G' && cols > 0;
}

// That product: the rows' begins and ends tested first, as the other
// routines test them, then the columns as the entries are read
// (checked_mv()), so that a bad column is reported as the checkers report
// it, the rows before its own holding their products and nothing else
// written. Where the processor runs the sparse kernels' AVX2 build, a real
// product takes that build's tests and sums, which store the same rows
// with the same bits; rows it finds out of order are reported by misfit()
// as before.
template <class T>
void csr_fast(const Rows<elem_t<T>>& a, rvn_int cols, const T* alpha, const T* x, const T* beta, T* y) {
  using U = elem_t<T>;
  const Positions at{8, 9, 7};
  const U al = *el(alpha), be = *el(beta);
  if constexpr (std::is_floating_point_v<U>) {
    rvn_int last = a.base;
    bool packed = false;
    if (tiers::avx2() && tiers::rows_ordered_avx2(a.m, a.pb, a.pe, a.base, last, packed) &&
        !beyond_memory<U>(last - a.base)) {
      if (!tiers::checked_mv_avx2(a.m, cols, a.base, al, a.val, a.col, a.pb, a.pe, el(x), be, el(y), packed))
        report_misfit<T>(false, "CSRMV", at.indices);
      return;
    }
  }
  if (refused<T>(a, cols, false, "CSRMV", at, false)) return;
  if (!checked_mv(a.m, cols, a.base, al, a.val, a.col, a.pb, a.pe, el(x), be, el(y)))
    report_misfit<T>(false, "CSRMV", at.indices);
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
    if constexpr (!Csc) {
      const auto a = rows_of(*m, val, indx, pb, pe, from_descr(d).base);
      if (csr_fast_takes(op, d, *k)) return csr_fast<T>(a, *k, alpha, x, beta, y);
      if (refused<T>(a, *k, false, "CSRMV", {8, 9, 7})) return;
      step::mm_rows<T>(op, d, *m, *k, 1, alpha, a, x, 1, beta, y, 1);
    } else {
      step::mv<T>(op, d, *m, *k, alpha, [&](rvn_int b) { return raw(*m, *k, val, indx, pb, pe, b); }, x, beta, y);
    }
  }
  template <class T>
  [[gnu::always_inline]] static void mm(const char* op, const rvn_int* m, const rvn_int* n, const rvn_int* k,
                                        const T* alpha, const char* d, const T* val, const rvn_int* indx,
                                        const rvn_int* pb, const rvn_int* pe, const T* bm, const rvn_int* ldb,
                                        const T* beta, T* c, const rvn_int* ldc) {
    if constexpr (!Csc) {
      const auto a = rows_of(*m, val, indx, pb, pe, from_descr(d).base);
      if (refused<T>(a, *k, false, "CSRMM", {9, 10, 8})) return;
      step::mm_rows<T>(op, d, *m, *k, *n, alpha, a, bm, *ldb, beta, c, *ldc);
    } else {
      step::mm<T>(op, d, *m, *k, *n, alpha, [&](rvn_int b) { return raw(*m, *k, val, indx, pb, pe, b); }, bm, *ldb,
                  beta, c, *ldc);
    }
  }
  template <class T>
  [[gnu::always_inline]] static void sv(const char* op, const rvn_int* m, const T* alpha, const char* d,
                                        const T* val, const rvn_int* indx, const rvn_int* pb, const rvn_int* pe,
                                        const T* x, T* y) {
    if constexpr (!Csc) {
      const auto a = rows_of(*m, val, indx, pb, pe, from_descr(d).base);
      if (refused<T>(a, *m, false, "CSRSV", {7, 8, 6})) return;
      step::sm_rows<T>(op, d, *m, 1, alpha, a, x, 1, y, 1);
    } else {
      step::sv<T>(op, d, *m, alpha, [&](rvn_int b) { return raw(*m, *m, val, indx, pb, pe, b); }, x, y);
    }
  }
  template <class T>
  [[gnu::always_inline]] static void sm(const char* op, const rvn_int* m, const rvn_int* n, const T* alpha,
                                        const char* d, const T* val, const rvn_int* indx, const rvn_int* pb,
                                        const rvn_int* pe, const T* bm, const rvn_int* ldb, T* c, const rvn_int* ldc) {
    if constexpr (!Csc) {
      const auto a = rows_of(*m, val, indx, pb, pe, from_descr(d).base);
      if (refused<T>(a, *m, false, "CSRSM", {8, 9, 7})) return;
      step::sm_rows<T>(op, d, *m, *n, alpha, a, bm, *ldb, c, *ldc);
    } else {
      step::sm<T>(op, d, *m, *n, alpha, [&](rvn_int b) { return raw(*m, *m, val, indx, pb, pe, b); }, bm, *ldb, c,
                  *ldc);
    }
  }
};

// CSR of the simplified interface, three arrays at base B: values, the
// rows' begins (one more than the rows) and the columns.
template <int B>
struct csr3 {
  template <class T>
  [[gnu::always_inline]] static void gemv(const char* op, const rvn_int* m, const T* a, const rvn_int* ia,
                                          const rvn_int* ja, const T* x, T* y) {
    const auto rows = rows_of(*m, a, ja, ia, ia + 1, B);
    if (refused<T>(rows, *m, B == 0, "CSRGEMV", {4, 4, 5})) return;
    step::gemv_rows<T>(op, *m, rows, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void symv(const char* uplo, const rvn_int* m, const T* a, const rvn_int* ia,
                                          const rvn_int* ja, const T* x, T* y) {
    const auto rows = rows_of(*m, a, ja, ia, ia + 1, B);
    if (refused<T>(rows, *m, B == 0, "CSRSYMV", {4, 4, 5})) return;
    step::symv_rows<T>(uplo, *m, rows, x, y);
  }
  template <class T>
  [[gnu::always_inline]] static void trsv(const char* uplo, const char* op, const char* diag, const rvn_int* m,
                                          const T* a, const rvn_int* ia, const rvn_int* ja, const T* x, T* y) {
    const auto rows = rows_of(*m, a, ja, ia, ia + 1, B);
    if (refused<T>(rows, *m, B == 0, "CSRTRSV", {6, 6, 7})) return;
    step::trsv_rows<T>(uplo, op, diag, *m, rows, x, y);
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
