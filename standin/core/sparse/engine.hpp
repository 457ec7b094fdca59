// The stand-in's sparse arithmetic, generic over the element type: every
// storage format is read into a list of entries of the matrix as the
// descriptor describes it, and the products and triangular solves work on
// that list. Dense operands are column-major with 1-based index arrays and
// row-major with 0-based ones (the descriptor's fourth character 'C').
#pragma once

#include <algorithm>
#include <cctype>
#include <complex>
#include <cstdint>
#include <vector>

#include "elem.hpp"
#include "rvn_types.h"

namespace rvn_sparse {

using rvn_standin::elem_t;

template <class U>
struct Entry {
  rvn_int i, j;  // 0-based
  U v;
};
template <class U>
using Entries = std::vector<Entry<U>>;

inline char up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

template <class U>
U conj_of(U v) {
  return v;
}
template <class R>
std::complex<R> conj_of(std::complex<R> v) {
  return std::conj(v);
}

// What a descriptor (or the routine's own letters) says about the matrix.
struct Shape {
  char kind = 'G';  // G S H T D A
  char tri = 'L';   // L U
  char diag = 'N';  // N U
  rvn_int base = 1;
};

// A descriptor is read up to its fourth character, and not past the end
// of a shorter string.
inline Shape from_descr(const char* d) {
  Shape s;
  char c[4] = {'G', 'L', 'N', 'F'};
  for (int i = 0; i < 4 && d[i] != '\0'; ++i) c[i] = up(d[i]);
  s.kind = c[0];
  if (s.kind != 'G') {
    s.tri = c[1];
    s.diag = c[2];
  }
  // The fourth character chooses the index base: 'C' counts from 0.
  s.base = c[3] == 'C' ? 0 : 1;
  return s;
}

inline bool in_tri(const Shape& s, rvn_int i, rvn_int j, bool strict) {
  if (strict && i == j) return false;
  return s.tri == 'L' ? i >= j : i <= j;
}

// The entries of a list, one at a time, as the visitors below take them.
template <class U>
auto each_of(const Entries<U>& a) {
  return [&a](auto&& f) {
    for (const auto& e : a) f(e);
  };
}

// The full matrix that stored entries (each visits them) stand for under
// the shape, one entry at a time.
template <class U, class Each, class F>
void each_effective(Each&& each, const Shape& s, rvn_int rows, rvn_int cols, F&& f) {
  const rvn_int dn = std::min(rows, cols);
  switch (s.kind) {
    case 'S':
    case 'H':
      each([&](const Entry<U>& e) {
        if (!in_tri(s, e.i, e.j, false)) return;
        f(e);
        if (e.i != e.j) f(Entry<U>{e.j, e.i, s.kind == 'H' ? conj_of(e.v) : e.v});
      });
      break;
    case 'A':
      each([&](const Entry<U>& e) {
        if (!in_tri(s, e.i, e.j, true)) return;
        f(e);
        f(Entry<U>{e.j, e.i, -e.v});
      });
      break;
    case 'T':
      each([&](const Entry<U>& e) {
        if (in_tri(s, e.i, e.j, s.diag == 'U')) f(e);
      });
      if (s.diag == 'U')
        for (rvn_int i = 0; i < dn; ++i) f(Entry<U>{i, i, U(1)});
      break;
    case 'D':
      if (s.diag == 'U') {
        for (rvn_int i = 0; i < dn; ++i) f(Entry<U>{i, i, U(1)});
      } else {
        each([&](const Entry<U>& e) {
          if (e.i == e.j) f(e);
        });
      }
      break;
    default:
      each(f);
  }
}

// The full matrix that stored entries stand for under the shape.
template <class U>
Entries<U> effective(const Entries<U>& a, const Shape& s, rvn_int rows, rvn_int cols) {
  Entries<U> out;
  out.reserve(a.size() * (s.kind == 'S' || s.kind == 'H' || s.kind == 'A' ? 2 : 1));
  each_effective<U>(each_of(a), s, rows, cols, [&](const Entry<U>& e) { out.push_back(e); });
  return out;
}

// Dense operand access: column-major (base 1) or row-major (base 0).
template <class U>
struct Dense {
  U* p;
  rvn_int ld;
  bool row_major;
  U& at(rvn_int i, rvn_int j) const { return row_major ? p[i * ld + j] : p[i + j * ld]; }
};

// y = alpha op(A) x + beta y for nvec right-hand sides; A is rows x cols,
// its entries visited by each.
template <class U, class Each>
void multiply_each(char op, Each&& each, rvn_int rows, rvn_int cols, U alpha, Dense<const U> x, U beta, Dense<U> y,
                   rvn_int nvec) {
  op = up(op);
  const rvn_int out_rows = op == 'N' ? rows : cols;
  for (rvn_int c = 0; c < nvec; ++c)
    for (rvn_int i = 0; i < out_rows; ++i) y.at(i, c) = beta == U(0) ? U(0) : beta * y.at(i, c);
  each([&](const Entry<U>& e) {
    if (e.i < 0 || e.i >= rows || e.j < 0 || e.j >= cols) return;
    for (rvn_int c = 0; c < nvec; ++c) {
      if (op == 'N')
        y.at(e.i, c) += alpha * e.v * x.at(e.j, c);
      else
        y.at(e.j, c) += alpha * (op == 'C' ? conj_of(e.v) : e.v) * x.at(e.i, c);
    }
  });
}

template <class U>
void multiply(char op, const Entries<U>& a, rvn_int rows, rvn_int cols, U alpha, Dense<const U> x, U beta, Dense<U> y,
              rvn_int nvec) {
  multiply_each<U>(op, each_of(a), rows, cols, alpha, x, beta, y, nvec);
}

// Solve op(A) y = alpha x, A triangular (kind T or D) of order n.
template <class U>
void solve(char op, const Entries<U>& a_eff, const Shape& s, rvn_int n, U alpha, Dense<const U> x, Dense<U> y,
           rvn_int nvec) {
  op = up(op);
  // Rows of op(A), with its diagonal apart.
  std::vector<rvn_int> start(static_cast<size_t>(n) + 1, 0);
  std::vector<U> diag(static_cast<size_t>(n), U(0));
  std::vector<Entry<U>> off;
  for (const auto& e : a_eff) {
    rvn_int i = e.i, j = e.j;
    U v = e.v;
    if (op != 'N') std::swap(i, j);
    if (op == 'C') v = conj_of(v);
    if (i < 0 || i >= n || j < 0 || j >= n) continue;
    if (i == j)
      diag[static_cast<size_t>(i)] += v;
    else
      off.push_back({i, j, v});
  }
  for (const auto& e : off) ++start[static_cast<size_t>(e.i) + 1];
  for (rvn_int i = 0; i < n; ++i) start[static_cast<size_t>(i) + 1] += start[static_cast<size_t>(i)];
  std::vector<Entry<U>> rows(off.size());
  std::vector<rvn_int> fill(start.begin(), start.end() - 1);
  for (const auto& e : off) rows[static_cast<size_t>(fill[static_cast<size_t>(e.i)]++)] = e;
  const bool lower = (s.tri == 'L') == (op == 'N');
  for (rvn_int c = 0; c < nvec; ++c) {
    for (rvn_int t = 0; t < n; ++t) {
      const rvn_int i = lower ? t : n - 1 - t;
      U sum = alpha * x.at(i, c);
      for (rvn_int q = start[static_cast<size_t>(i)]; q < start[static_cast<size_t>(i) + 1]; ++q)
        sum -= rows[static_cast<size_t>(q)].v * y.at(rows[static_cast<size_t>(q)].j, c);
      y.at(i, c) = sum / diag[static_cast<size_t>(i)];
    }
  }
}

// ------------------------------------------------------ storage formats

template <class U>
Entries<U> from_csr(rvn_int m, const U* val, const rvn_int* col, const rvn_int* pb, const rvn_int* pe, rvn_int base) {
  Entries<U> a;
  if (m <= 0) return a;
  a.reserve(static_cast<size_t>(pe[m - 1] - pb[0]));
  for (rvn_int i = 0; i < m; ++i)
    for (rvn_int q = pb[i] - base; q < pe[i] - base; ++q) a.push_back({i, col[q] - base, val[q]});
  return a;
}

template <class U>
Entries<U> from_csc(rvn_int n, const U* val, const rvn_int* row, const rvn_int* pb, const rvn_int* pe, rvn_int base) {
  Entries<U> a;
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int q = pb[j] - base; q < pe[j] - base; ++q) a.push_back({row[q] - base, j, val[q]});
  return a;
}

template <class U>
Entries<U> from_coo(rvn_int nnz, const U* val, const rvn_int* ri, const rvn_int* ci, rvn_int base) {
  Entries<U> a;
  a.reserve(static_cast<size_t>(std::max<rvn_int>(nnz, 0)));
  for (rvn_int q = 0; q < nnz; ++q) a.push_back({ri[q] - base, ci[q] - base, val[q]});
  return a;
}

// Block rows mb of lb x lb blocks; blocks column-major with base 1,
// row-major with base 0.
template <class U>
Entries<U> from_bsr(rvn_int mb, rvn_int lb, const U* val, const rvn_int* col, const rvn_int* pb, const rvn_int* pe,
                    rvn_int base) {
  Entries<U> a;
  const rvn_int bs = lb * lb;
  for (rvn_int ib = 0; ib < mb; ++ib)
    for (rvn_int q = pb[ib] - base; q < pe[ib] - base; ++q) {
      const rvn_int jb = col[q] - base;
      for (rvn_int r = 0; r < lb; ++r)
        for (rvn_int c = 0; c < lb; ++c) {
          const U v = val[q * bs + (base == 1 ? r + c * lb : r * lb + c)];
          if (v != U(0)) a.push_back({ib * lb + r, jb * lb + c, v});
        }
    }
  return a;
}

// Diagonals: val(i, l) holds A(i, i + idiag(l)), val column-major.
template <class U>
Entries<U> from_dia(rvn_int rows, rvn_int cols, const U* val, rvn_int lval, const rvn_int* idiag, rvn_int ndiag) {
  Entries<U> a;
  for (rvn_int l = 0; l < ndiag; ++l)
    for (rvn_int i = 0; i < rows; ++i) {
      const rvn_int j = i + idiag[l];
      if (j < 0 || j >= cols) continue;
      const U v = val[i + l * lval];
      if (v != U(0)) a.push_back({i, j, v});
    }
  return a;
}

// Skyline: the lower triangle by rows (row i from its first stored column
// to the diagonal) or the upper triangle by columns.
template <class U>
Entries<U> from_sky(rvn_int n, const U* val, const rvn_int* pntr, char tri, rvn_int base) {
  Entries<U> a;
  for (rvn_int i = 0; i < n; ++i) {
    const rvn_int len = pntr[i + 1] - pntr[i];
    for (rvn_int t = 0; t < len; ++t) {
      const rvn_int other = i - (len - 1) + t;
      const U v = val[pntr[i] - base + t];
      if (up(tri) == 'L')
        a.push_back({i, other, v});
      else
        a.push_back({other, i, v});
    }
  }
  return a;
}

}  // namespace rvn_sparse
