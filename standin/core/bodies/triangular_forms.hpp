// Level 3 triangular forms that OpenBLAS lacks, computed here: the packed
// triangular multiply ?ptrmm, the compact triangular solve ?trsm_compact and
// the batched triangular solve ?trsm_batch. The packed and compact forms run
// on the triangular kernels below; a batch hands each of its problems to
// OpenBLAS's ?trsm of the precision.
//
// The layer checks ?ptrmm and ?trsm_batch before calling, but the 32-bit
// adapters, the compact solve and a group's size reach these unchecked, so
// each body tests what it relies on and reports a bad argument through
// xerbla_ (the adapter the layer installed) instead of computing.
#pragma once

#include "compact.hpp"
#include "elem.hpp"
#include "gemm_common.hpp"
#include "rvn/core/blas.h"

// The computations; internal to the one file that includes this.
namespace {

using namespace rvn_standin;

bool is(const char* letter, char c) { return upper(*letter) == c; }
rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }

// The option letters of one triangular operation, already validated.
struct TriShape {
  bool left, upper, trans, conj, unit;
  TriShape(const char* side, const char* uplo, const char* transa, const char* diag)
      : left(is(side, 'L')),
        upper(is(uplo, 'U')),
        trans(!is(transa, 'N')),
        conj(is(transa, 'C')),
        unit(is(diag, 'U')) {}
  // op(A) is upper triangular.
  bool op_upper() const { return upper != trans; }
};

// Position of the first bad letter among side, uplo, transa and diag
// (first at position first), or 0.
rvn_int bad_letter(rvn_int first, const char* side, const char* uplo, const char* transa, const char* diag) {
  if (!is(side, 'L') && !is(side, 'R')) return first;
  if (!is(uplo, 'U') && !is(uplo, 'L')) return first + 1;
  if (!is(transa, 'N') && !is(transa, 'T') && !is(transa, 'C')) return first + 2;
  if (!is(diag, 'U') && !is(diag, 'N')) return first + 3;
  return 0;
}

// Element (i, j) of op(A), A read from its stored triangle through a(r, c).
template <class T, class A>
T op_at(const TriShape& s, const A& a, rvn_int i, rvn_int j) {
  if (i == j && s.unit) return T(1);
  const rvn_int r = s.trans ? j : i, c = s.trans ? i : j;
  if (s.upper ? r > c : r < c) return T(0);
  return conj_if(T(a(r, c)), s.conj);
}

// Runs f(x, order) on every column (side L) or row (side R) of the m by n
// matrix B reached through b(i, j), x(k) being its element k and order the
// order of A. An alpha of 0 sets B to 0 without reading it.
template <class T, class B, class F>
void each_line(const TriShape& s, rvn_int m, rvn_int n, T alpha, const B& b, F&& f) {
  if (m <= 0 || n <= 0) return;
  if (alpha == T(0)) {
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < m; ++i) b(i, j) = T(0);
    return;
  }
  const rvn_int order = s.left ? m : n, lines = s.left ? n : m;
  for (rvn_int line = 0; line < lines; ++line) {
    auto x = [&](rvn_int k) -> T& { return s.left ? b(k, line) : b(line, k); };
    f(x, order);
  }
}

// Element (i, k) of the operator applied to a line: op(A) itself on the
// left, its transpose on the right (x := x op(A) reads column i of op(A)).
template <class T, class A>
T line_op(const TriShape& s, const A& a, rvn_int i, rvn_int k) {
  return s.left ? op_at<T>(s, a, i, k) : op_at<T>(s, a, k, i);
}

// B := alpha op(A) B (side L) or alpha B op(A) (side R), each line
// transformed in place in the order that reads every element before it is
// overwritten: ascending when the operator is upper triangular.
template <class T, class A, class B>
void tri_multiply(const TriShape& s, rvn_int m, rvn_int n, T alpha, const A& a, const B& b) {
  const bool up = s.left == s.op_upper();
  each_line(s, m, n, alpha, b, [&](auto& x, rvn_int order) {
    for (rvn_int t = 0; t < order; ++t) {
      const rvn_int i = up ? t : order - 1 - t;
      T sum = T(0);
      for (rvn_int k = up ? i : 0; k <= (up ? order - 1 : i); ++k) sum += line_op<T>(s, a, i, k) * x(k);
      x(i) = alpha * sum;
    }
  });
}

// Solves op(A) X = alpha B (side L) or X op(A) = alpha B (side R); X
// overwrites B. Substitution starts at the end with a single unknown:
// backwards when the operator is upper triangular.
template <class T, class A, class B>
void tri_solve(const TriShape& s, rvn_int m, rvn_int n, T alpha, const A& a, const B& b) {
  const bool up = s.left == s.op_upper();
  each_line(s, m, n, alpha, b, [&](auto& x, rvn_int order) {
    for (rvn_int t = 0; t < order; ++t) {
      const rvn_int i = up ? order - 1 - t : t;
      T v = alpha * x(i);
      for (rvn_int k = up ? i + 1 : 0; k <= (up ? order - 1 : i - 1); ++k) v -= line_op<T>(s, a, i, k) * x(k);
      x(i) = s.unit ? v : v / op_at<T>(s, a, i, i);
    }
  });
}

}  // namespace

namespace {

// A is packed by columns: the upper triangle's column c holds rows 0..c,
// the lower triangle's rows c..order-1.
template <class T>
void ptrmm(const char* name, const char* side, const char* uplo, const char* transa, const char* diag, const rvn_int* m,
           const rvn_int* n, const T* alpha, const T* ap, T* b, const rvn_int* ldb) {
  rvn_int pos = bad_letter(1, side, uplo, transa, diag);
  if (!pos && *m < 0) pos = 5;
  if (!pos && *n < 0) pos = 6;
  if (!pos && *ldb < max1(*m)) pos = 10;
  if (pos) return report(name, pos);
  const TriShape s(side, uplo, transa, diag);
  const rvn_int order = s.left ? *m : *n, ld = *ldb;
  auto a = [&](rvn_int r, rvn_int c) {
    return s.upper ? ap[r + c * (c + 1) / 2] : ap[r + c * (2 * order - c - 1) / 2];
  };
  auto bm = [&](rvn_int i, rvn_int j) -> T& { return b[i + j * ld]; };
  tri_multiply<T>(s, *m, *n, *alpha, a, bm);
}

}  // namespace

namespace {

template <class T>
void trsm_compact(const char* name, const char* layout, const char* side, const char* uplo, const char* transa,
                  const char* diag, const rvn_int* m, const rvn_int* n, const T* alpha, const T* a, const rvn_int* lda,
                  T* b, const rvn_int* ldb, const rvn_int* format, const rvn_int* nm) {
  const bool row = is(layout, 'R');
  rvn_int pos = !row && !is(layout, 'C') ? 1 : bad_letter(2, side, uplo, transa, diag);
  if (!pos && *m < 0) pos = 6;
  if (!pos && *n < 0) pos = 7;
  const bool left = is(side, 'L');
  const rvn_int order = left ? *m : *n;
  if (!pos && *lda < max1(order)) pos = 10;
  if (!pos && *ldb < max1(row ? *n : *m)) pos = 12;
  const rvn_int pack = compact_pack<T>(*format);
  if (!pos && pack == 0) pos = 13;
  if (!pos && *nm < 0) pos = 14;
  if (pos) return report(name, pos);

  using E = elem_t<T>;
  const TriShape s(side, uplo, transa, diag);
  const CompactView<const E> av(el(a), row, order, order, *lda, pack);
  const CompactView<E> bv(el(b), row, *m, *n, *ldb, pack);
  const E alpha_e = *el(alpha);
  for (rvn_int mat = 0; mat < *nm; ++mat) {
    tri_solve<E>(
        s, *m, *n, alpha_e, [&](rvn_int r, rvn_int c) { return av.at(mat, r, c); },
        [&](rvn_int i, rvn_int j) -> E& { return bv.at(mat, i, j); });
  }
}

}  // namespace

namespace {

template <class T>
using trsm_fn = void (*)(const char*, const char*, const char*, const char*, const rvn_int*, const rvn_int*, const T*,
                         const T*, const rvn_int*, T*, const rvn_int*);

// Every group size is tested before anything is solved.
template <class T>
void trsm_batch(const char* name, trsm_fn<T> solve, const char* side, const char* uplo, const char* transa,
                const char* diag, const rvn_int* m, const rvn_int* n, const T* alpha, const void* a, const rvn_int* lda,
                void* b, const rvn_int* ldb, const rvn_int* group_count, const rvn_int* group_size) {
  const rvn_int groups = *group_count;
  if (groups < 0) return report(name, 12);
  for (rvn_int g = 0; g < groups; ++g) {
    if (group_size[g] < 0) return report(name, 13);
  }
  const T* const* as = static_cast<const T* const*>(a);
  T* const* bs = static_cast<T* const*>(b);
  rvn_int p = 0;
  for (rvn_int g = 0; g < groups; ++g) {
    for (rvn_int k = 0; k < group_size[g]; ++k, ++p) {
      solve(side + g, uplo + g, transa + g, diag + g, m + g, n + g, alpha + g, as[p], lda + g, bs[p], ldb + g);
    }
  }
}

}  // namespace

namespace rvn_own {

template <class T>
[[gnu::always_inline]] inline void ptrmm(const char* name, const char* side, const char* uplo, const char* transa,
                                         const char* diag, const rvn_int* m, const rvn_int* n, const T* alpha,
                                         const T* a, T* b, const rvn_int* ldb) {
  ::ptrmm(name, side, uplo, transa, diag, m, n, alpha, a, b, ldb);
}

template <class T>
[[gnu::always_inline]] inline void trsm_compact(const char* name, const char* layout, const char* side,
                                                const char* uplo, const char* transa, const char* diag,
                                                const rvn_int* m, const rvn_int* n, const T* alpha, const T* a,
                                                const rvn_int* lda, T* b, const rvn_int* ldb, const rvn_int* format,
                                                const rvn_int* nm) {
  ::trsm_compact(name, layout, side, uplo, transa, diag, m, n, alpha, a, lda, b, ldb, format, nm);
}

// Every problem of every group through solve, OpenBLAS's ?trsm of the
// precision.
template <class T>
[[gnu::always_inline]] inline void trsm_batch(const char* name, trsm_fn<T> solve, const char* side, const char* uplo,
                                              const char* transa, const char* diag, const rvn_int* m,
                                              const rvn_int* n, const T* alpha, const void* a, const rvn_int* lda,
                                              void* b, const rvn_int* ldb, const rvn_int* group_count,
                                              const rvn_int* group_size) {
  ::trsm_batch<T>(name, solve, side, uplo, transa, diag, m, n, alpha, a, lda, b, ldb, group_count, group_size);
}

}  // namespace rvn_own
