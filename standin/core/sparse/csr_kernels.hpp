// Products and triangular solves that run on a handle's arrays as they are
// stored: 0-based CSR with the columns of each row sorted. A vector is
// anything indexable (a plain pointer for one column, a strided view for a
// column of a row-major block), so the one-column forms compile to plain
// loops.
//
// The kernels are built once for every x86-64 processor and once more for
// those with AVX2 and AVX-512 (kernels/csr_avx2.cpp, kernels/csr_avx512.cpp,
// the caller choosing by what csr_tiers.hpp says of the processor). Each build's copies are in an
// inline namespace of their own, RVN_SPARSE_ISA, so that neither build's
// instances can stand in for the other's at link time.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine.hpp"

#ifndef RVN_SPARSE_ISA
#define RVN_SPARSE_ISA generic
#endif

namespace rvn_sparse {

template <class U>
struct CsrView {
  rvn_int rows, cols;
  const rvn_int* ptr;
  const rvn_int* col;
  const U* val;
};

inline namespace RVN_SPARSE_ISA {

// Element i of a vector stored every step elements.
template <class U>
struct Strided {
  U* p;
  rvn_int step;
  U& operator[](rvn_int i) const { return p[i * step]; }
};

template <bool Conj, class U>
U maybe_conj(U v) {
  if constexpr (Conj)
    return conj_of(v);
  else
    return v;
}

// s + v x: one rounded product and one rounded sum, or with Fused one
// fused multiply-add (only the builds for processors that have it
// instantiate that form).
template <bool Fused, class U>
U madd(U s, U v, U x) {
  if constexpr (Fused)
    return std::fma(v, x, s);
  else
    return s + v * x;
}

// y = beta y (y = 0 for beta 0: what y held is not read).
template <class U, class Y>
void scale(rvn_int n, U beta, Y y) {
  if (beta == U(0))
    for (rvn_int i = 0; i < n; ++i) y[i] = U(0);
  else if (beta != U(1))
    for (rvn_int i = 0; i < n; ++i) y[i] *= beta;
}

// y = alpha A x + beta y, row by row.
template <bool Conj, class U, class X, class Y>
void gather_mv(const CsrView<U>& a, U alpha, X x, U beta, Y y) {
  const rvn_int* __restrict ptr = a.ptr;
  const rvn_int* __restrict col = a.col;
  const U* __restrict val = a.val;
  if (beta == U(0)) {
    for (rvn_int i = 0; i < a.rows; ++i) {
      U s(0);
      for (rvn_int q = ptr[i]; q < ptr[i + 1]; ++q) s += maybe_conj<Conj>(val[q]) * x[col[q]];
      y[i] = alpha * s;
    }
  } else {
    for (rvn_int i = 0; i < a.rows; ++i) {
      U s(0);
      for (rvn_int q = ptr[i]; q < ptr[i + 1]; ++q) s += maybe_conj<Conj>(val[q]) * x[col[q]];
      y[i] = alpha * s + beta * y[i];
    }
  }
}

// y = alpha A x + beta y for CSR arrays as the caller stores them: row i's
// entries from pb[i] - base to pe[i] - base, its columns less base, the
// begins and ends already tested. Each column is tested as it is read: one
// outside [0, cols) is read as column 0 and stops the product before its
// row is stored (the rows before it hold their products, that row and the
// rest are untouched), answering false.
template <class U>
bool checked_mv(rvn_int m, rvn_int cols, rvn_int base, U alpha, const U* val, const rvn_int* col, const rvn_int* pb,
                const rvn_int* pe, const U* x, U beta, U* y) {
  const auto n = static_cast<uint64_t>(cols);
  for (rvn_int i = 0; i < m; ++i) {
    U sum(0);
    bool outside = false;
    const rvn_int end = pe[i] - base;
    for (rvn_int q = pb[i] - base; q < end; ++q) {
      const uint64_t j = static_cast<uint64_t>(col[q]) - static_cast<uint64_t>(base);
      outside |= j >= n;
      sum += val[q] * x[j < n ? j : 0];
    }
    if (outside) return false;
    y[i] = beta == U(0) ? alpha * sum : alpha * sum + beta * y[i];
  }
  return true;
}

// y = alpha A^T x + beta y (A^H with Conj), scattering each row.
template <bool Conj, class U, class X, class Y>
void scatter_mv(const CsrView<U>& a, U alpha, X x, U beta, Y y) {
  scale(a.cols, beta, y);
  for (rvn_int i = 0; i < a.rows; ++i) {
    const U t = alpha * x[i];
    for (rvn_int q = a.ptr[i]; q < a.ptr[i + 1]; ++q) y[a.col[q]] += maybe_conj<Conj>(a.val[q]) * t;
  }
}

// A dense block of vectors: element (i, k) is p[i * row + k * column], so
// a row-major block steps 1 between its columns and a column-major one 1
// between its rows.
template <class U>
struct Block {
  U* p;
  rvn_int row, column;
  U& operator()(rvn_int i, rvn_int k) const { return p[i * row + k * column]; }
};

// The columns of a block taken at a time: enough for the row's entries to
// be read once for all of them, few enough to stay in registers.
inline constexpr rvn_int kBlockColumns = 8;

// C = alpha A B + beta C over nvec columns, each stored row read once for
// a block of columns. W is the block's width (0: the last block, of
// width columns); Rows says that both blocks are row-major, their columns
// one element apart.
template <bool Conj, rvn_int W, bool Rows, bool Fused, class U>
void gather_block(const CsrView<U>& a, U alpha, rvn_int k0, rvn_int width, Block<const U> b, U beta, Block<U> c) {
  const rvn_int* __restrict ptr = a.ptr;
  const rvn_int* __restrict col = a.col;
  const U* __restrict val = a.val;
  const rvn_int nk = W > 0 ? W : width;
  const rvn_int bs = Rows ? 1 : b.column, cs = Rows ? 1 : c.column;
  for (rvn_int i = 0; i < a.rows; ++i) {
    U s[kBlockColumns] = {};
    for (rvn_int q = ptr[i]; q < ptr[i + 1]; ++q) {
      const U v = maybe_conj<Conj>(val[q]);
      const U* __restrict bj = &b(col[q], k0);
      if constexpr (Rows) {
        for (rvn_int k = 0; k < nk; ++k) s[k] = madd<Fused>(s[k], v, bj[k]);
      } else {  // unrolled, so that the sums stay in registers
#pragma GCC unroll 8
        for (rvn_int k = 0; k < nk; ++k) s[k] = madd<Fused>(s[k], v, bj[k * bs]);
      }
    }
    // unrolled too, so that the sums go from their registers to C
    U* __restrict ci = &c(i, k0);
    if (beta == U(0)) {
#pragma GCC unroll 8
      for (rvn_int k = 0; k < nk; ++k) ci[k * cs] = alpha * s[k];
    } else {
#pragma GCC unroll 8
      for (rvn_int k = 0; k < nk; ++k) ci[k * cs] = alpha * s[k] + beta * ci[k * cs];
    }
  }
}

template <bool Conj, bool Rows, bool Fused, class U>
void gather_mm_of(const CsrView<U>& a, U alpha, rvn_int nvec, Block<const U> b, U beta, Block<U> c) {
  rvn_int k0 = 0;
  for (; k0 + kBlockColumns <= nvec; k0 += kBlockColumns)
    gather_block<Conj, kBlockColumns, Rows, Fused>(a, alpha, k0, 0, b, beta, c);
  if (k0 < nvec) gather_block<Conj, 0, Rows, Fused>(a, alpha, k0, nvec - k0, b, beta, c);
}

template <bool Conj, bool Fused = false, class U>
void gather_mm(const CsrView<U>& a, U alpha, rvn_int nvec, Block<const U> b, U beta, Block<U> c) {
  if (b.column == 1 && c.column == 1)
    gather_mm_of<Conj, true, Fused>(a, alpha, nvec, b, beta, c);
  else
    gather_mm_of<Conj, false, Fused>(a, alpha, nvec, b, beta, c);
}

// C = alpha A^T B + beta C (A^H with Conj), each stored row scattered once
// for every column.
template <bool Conj, class U>
void scatter_mm(const CsrView<U>& a, U alpha, rvn_int nvec, Block<const U> b, U beta, Block<U> c) {
  for (rvn_int k = 0; k < nvec; ++k) scale(a.cols, beta, Strided<U>{&c(0, k), c.row});
  for (rvn_int k0 = 0; k0 < nvec; k0 += kBlockColumns) {
    const rvn_int nk = std::min(kBlockColumns, nvec - k0);
    for (rvn_int i = 0; i < a.rows; ++i) {
      U t[kBlockColumns];
      for (rvn_int k = 0; k < nk; ++k) t[k] = alpha * b(i, k0 + k);
      for (rvn_int q = a.ptr[i]; q < a.ptr[i + 1]; ++q) {
        const U v = maybe_conj<Conj>(a.val[q]);
        U* __restrict cj = &c(a.col[q], k0);
        for (rvn_int k = 0; k < nk; ++k) cj[k * c.column] += v * t[k];
      }
    }
  }
}

// The matrix a descriptor makes of the stored one, times x: symmetric and
// Hermitian from one triangle, triangular from one triangle with a stored
// or unit diagonal, diagonal from the diagonal. cj conjugates every stored
// value first (op(A) = conj(A) for the symmetric kind under C and for the
// Hermitian kind under T); herm mirrors a triangle conjugated; trans
// applies the transpose of a triangular matrix.
template <class U, class X, class Y>
void described_mv(const CsrView<U>& a, const Shape& s, bool trans, bool cj, U alpha, X x, U beta, Y y) {
  const rvn_int n_out = trans ? a.cols : a.rows;
  scale(n_out, beta, y);
  const bool lower = s.tri == 'L';
  auto v_of = [&](rvn_int q) { return cj ? conj_of(a.val[q]) : a.val[q]; };
  const rvn_int dn = std::min(a.rows, a.cols);
  switch (s.kind) {
    case 'S':
    case 'H':
      for (rvn_int i = 0; i < a.rows; ++i) {
        U yi(0);
        const U xi = alpha * x[i];
        for (rvn_int q = a.ptr[i]; q < a.ptr[i + 1]; ++q) {
          const rvn_int j = a.col[q];
          if (lower ? j > i : j < i) continue;
          const U v = v_of(q);
          if (j == i) {
            yi += v * x[i];
          } else {
            yi += v * x[j];
            if (j < n_out) y[j] += (s.kind == 'H' ? conj_of(v) : v) * xi;
          }
        }
        if (i < n_out) y[i] += alpha * yi;
      }
      break;
    case 'T':
    case 'D':
      for (rvn_int i = 0; i < a.rows; ++i) {
        const U xi = alpha * x[i];
        U yi(0);
        for (rvn_int q = a.ptr[i]; q < a.ptr[i + 1]; ++q) {
          const rvn_int j = a.col[q];
          const bool counts = j == i ? s.diag != 'U' : s.kind == 'T' && (lower ? j < i : j > i);
          if (!counts) continue;
          if (trans)
            y[j] += v_of(q) * xi;
          else
            yi += v_of(q) * x[j];
        }
        if (!trans) y[i] += alpha * yi;
      }
      if (s.diag == 'U')
        for (rvn_int i = 0; i < dn; ++i) y[i] += alpha * x[i];
      break;
    default:
      break;
  }
}

// The position of row i's diagonal entry, or -1.
template <class U>
rvn_int diag_at(const CsrView<U>& a, rvn_int i) {
  const rvn_int* b = a.col + a.ptr[i];
  const rvn_int* e = a.col + a.ptr[i + 1];
  const rvn_int* p = std::lower_bound(b, e, i);
  return p != e && *p == i ? static_cast<rvn_int>(p - a.col) : -1;
}

// The position in row i of its first entry on or right of the diagonal:
// split[i] when optimize() has prepared it, else found by reading the
// row's left part.
template <class U>
rvn_int first_right(const CsrView<U>& a, const rvn_int* split, rvn_int i) {
  if (split) return split[i];
  rvn_int k = a.ptr[i];
  while (k < a.ptr[i + 1] && a.col[k] < i) ++k;
  return k;
}

// What optimize() prepares for solves: each row's split at the diagonal
// (null when not prepared) and whether the rows hold one triangle with the
// diagonal at their end ('L') or start ('U').
struct Prepared {
  const rvn_int* split;
  char one_triangle;
};

// 'L' when every row of the n x n pattern ends at its diagonal, 'U' when
// every row starts at it, else 0 (sorted rows).
inline char one_triangle(rvn_int n, const rvn_int* ptr, const rvn_int* col) {
  bool lower = true, upper = true;
  for (rvn_int i = 0; i < n && (lower || upper); ++i) {
    const rvn_int b = ptr[i], e = ptr[i + 1];
    lower = lower && e > b && col[e - 1] == i;
    upper = upper && e > b && col[b] == i;
  }
  return lower ? 'L' : upper ? 'U' : 0;
}

// Solves op(T) y = alpha x for the triangle (or diagonal) of the square
// matrix a that s names; trans applies T^T (T^H with Conj). Sorted rows
// hold the lower triangle's entries left of the diagonal and the upper
// one's right of it, so each row reads only its part of the triangle. A
// missing diagonal entry of a non-unit triangle divides by zero, as a
// zero pivot would.
template <bool Conj, class U, class X, class Y>
void triangular_solve_of(const CsrView<U>& a, const Prepared& prep, const Shape& s, bool trans, U alpha, X x, Y y) {
  const rvn_int n = a.rows;
  const rvn_int* split = prep.split;
  const bool unit = s.diag == 'U';
  const rvn_int* __restrict ptr = a.ptr;
  const rvn_int* __restrict col = a.col;
  const U* __restrict val = a.val;
  // The diagonal entry of row i, k its first entry on or right of it.
  auto pivot = [&](rvn_int i, rvn_int k) { return k < ptr[i + 1] && col[k] == i ? maybe_conj<Conj>(val[k]) : U(0); };
  if (s.kind == 'D') {
    for (rvn_int i = 0; i < n; ++i) {
      const rvn_int d = diag_at(a, i);
      y[i] = unit ? alpha * x[i] : alpha * x[i] / (d < 0 ? U(0) : maybe_conj<Conj>(val[d]));
    }
    return;
  }
  const bool lower = s.tri == 'L';
  if (!trans && lower && prep.one_triangle == 'L') {  // the rows end at their diagonals
    for (rvn_int i = 0; i < n; ++i) {
      const rvn_int e = ptr[i + 1] - 1;
      U sum = alpha * x[i];
      for (rvn_int q = ptr[i]; q < e; ++q) sum -= maybe_conj<Conj>(val[q]) * y[col[q]];
      y[i] = unit ? sum : sum / maybe_conj<Conj>(val[e]);
    }
  } else if (!trans && lower) {  // forward substitution by rows
    for (rvn_int i = 0; i < n; ++i) {
      const rvn_int k = first_right(a, split, i);
      U sum = alpha * x[i];
      for (rvn_int q = ptr[i]; q < k; ++q) sum -= maybe_conj<Conj>(val[q]) * y[col[q]];
      y[i] = unit ? sum : sum / pivot(i, k);
    }
  } else if (!trans && prep.one_triangle == 'U') {  // the rows start at their diagonals
    for (rvn_int i = n - 1; i >= 0; --i) {
      const rvn_int b = ptr[i];
      U sum = alpha * x[i];
      for (rvn_int q = b + 1; q < ptr[i + 1]; ++q) sum -= maybe_conj<Conj>(val[q]) * y[col[q]];
      y[i] = unit ? sum : sum / maybe_conj<Conj>(val[b]);
    }
  } else if (!trans) {  // back substitution by rows
    for (rvn_int i = n - 1; i >= 0; --i) {
      const rvn_int k = first_right(a, split, i), e = ptr[i + 1];
      U sum = alpha * x[i];
      for (rvn_int q = k < e && col[k] == i ? k + 1 : k; q < e; ++q) sum -= maybe_conj<Conj>(val[q]) * y[col[q]];
      y[i] = unit ? sum : sum / pivot(i, k);
    }
  } else {
    // The transpose by columns: each solved value is scattered into the
    // rows still to come (upward for a lower triangle).
    for (rvn_int i = 0; i < n; ++i) y[i] = alpha * x[i];
    for (rvn_int t = 0; t < n; ++t) {
      const rvn_int i = lower ? n - 1 - t : t;
      const rvn_int b = ptr[i], e = ptr[i + 1], k = first_right(a, split, i);
      const bool has_diag = k < e && col[k] == i;
      const U yi = unit ? y[i] : y[i] / pivot(i, k);
      y[i] = yi;
      const rvn_int from = lower ? b : (has_diag ? k + 1 : k), to = lower ? k : e;
      for (rvn_int q = from; q < to; ++q) y[col[q]] -= maybe_conj<Conj>(val[q]) * yi;
    }
  }
}

template <class U, class X, class Y>
void triangular_solve(const CsrView<U>& a, const Prepared& prep, const Shape& s, bool trans, bool cj, U alpha, X x,
                      Y y) {
  if (cj)
    triangular_solve_of<true>(a, prep, s, trans, alpha, x, y);
  else
    triangular_solve_of<false>(a, prep, s, trans, alpha, x, y);
}

}  // inline namespace RVN_SPARSE_ISA

}  // namespace rvn_sparse
