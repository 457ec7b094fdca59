// CSR sparse-matrix operations (sum, sparse and dense products) and the
// format converters of the core stand-in, generic over the element type.
//
// Sums and sparse products follow the request value: 0 computes everything
// within nzmax entries, 1 only the row pointers ic, 2 the columns and values
// after a call with 1. info is 0, or the row at which nzmax ran out.
//
// Converters: job(1) chooses the direction (0: from CSR, 1: into CSR; the
// COO converter also takes 2, into CSR with the columns of each row
// sorted), job(2) the CSR index base, job(3) the other format's index base
// (for dense storage 1 means column-major, 0 row-major); job(4) of the
// dense converter the part taken from the dense matrix (0 lower, 1 upper,
// 2 all); job(5) the room of the output arrays where a count is needed.
#include <map>
#include <vector>

#include "engine.hpp"
#include "export.hpp"
#include "rvn/core/sparse.h"

namespace {

using namespace rvn_sparse;
using rvn_standin::el;

// A CSR matrix of rows with sorted columns, 0-based.
template <class U>
using Rows = std::vector<std::map<rvn_int, U>>;

template <class U>
Rows<U> rows_of(char op, rvn_int m, rvn_int n, const U* a, const rvn_int* ja, const rvn_int* ia) {
  const bool t = up(op) != 'N';
  Rows<U> r(static_cast<size_t>(t ? n : m));
  for (rvn_int i = 0; i < m; ++i)
    for (rvn_int q = ia[i] - 1; q < ia[i + 1] - 1; ++q) {
      const rvn_int j = ja[q] - 1;
      const U v = up(op) == 'C' ? conj_of(a[q]) : a[q];
      if (t)
        r[static_cast<size_t>(j)][i] += v;
      else
        r[static_cast<size_t>(i)][j] += v;
    }
  return r;
}

template <class U>
void store(const Rows<U>& r, rvn_int request, rvn_int nzmax, U* c, rvn_int* jc, rvn_int* ic, rvn_int* info) {
  *info = 0;
  if (request == 1) {
    ic[0] = 1;
    for (size_t i = 0; i < r.size(); ++i) ic[i + 1] = ic[i] + static_cast<rvn_int>(r[i].size());
    return;
  }
  rvn_int q = 0;
  if (request == 0) ic[0] = 1;
  for (size_t i = 0; i < r.size(); ++i) {
    if (request == 0 && q + static_cast<rvn_int>(r[i].size()) > nzmax) {
      *info = static_cast<rvn_int>(i) + 1;
      return;
    }
    for (const auto& [j, v] : r[i]) {
      c[q] = v;
      jc[q] = j + 1;
      ++q;
    }
    if (request == 0) ic[i + 1] = q + 1;
  }
}

// The sort value of the sum and the sparse product is not read: the rows'
// columns come out sorted always.
template <class T>
void csradd(const char* trans, const rvn_int* request, const rvn_int*, const rvn_int* m, const rvn_int* n, const T* a,
            const rvn_int* ja, const rvn_int* ia, const T* beta, const T* b, const rvn_int* jb, const rvn_int* ib,
            T* c, rvn_int* jc, rvn_int* ic, const rvn_int* nzmax, rvn_int* info) {
  using U = elem_t<T>;
  Rows<U> r = rows_of<U>('N', *m, *n, el(a), ja, ia);
  const bool t = up(*trans) != 'N';
  const Rows<U> rb = rows_of<U>(*trans, t ? *n : *m, t ? *m : *n, el(b), jb, ib);
  for (size_t i = 0; i < r.size(); ++i)
    for (const auto& [j, v] : rb[i]) r[i][j] += *el(beta) * v;
  store<U>(r, *request, *nzmax, el(c), jc, ic, info);
}

// C = op(A) B with A m x n; B has as many rows as op(A) has columns, k
// columns.
template <class T>
void csrmultcsr(const char* trans, const rvn_int* request, const rvn_int*, const rvn_int* m, const rvn_int* n,
                const rvn_int* k, const T* a, const rvn_int* ja, const rvn_int* ia, const T* b, const rvn_int* jb,
                const rvn_int* ib, T* c, rvn_int* jc, rvn_int* ic, const rvn_int* nzmax, rvn_int* info) {
  using U = elem_t<T>;
  const bool t = up(*trans) != 'N';
  const Rows<U> ra = rows_of<U>(*trans, *m, *n, el(a), ja, ia);
  const Rows<U> rb = rows_of<U>('N', t ? *m : *n, *k, el(b), jb, ib);
  Rows<U> r(ra.size());
  for (size_t i = 0; i < ra.size(); ++i)
    for (const auto& [l, v] : ra[i])
      for (const auto& [j, w] : rb[static_cast<size_t>(l)]) r[i][j] += v * w;
  store<U>(r, *request, *nzmax, el(c), jc, ic, info);
}

template <class T>
void csrmultd(const char* trans, const rvn_int* m, const rvn_int* n, const rvn_int* k, const T* a, const rvn_int* ja,
              const rvn_int* ia, const T* b, const rvn_int* jb, const rvn_int* ib, T* c, const rvn_int* ldc) {
  using U = elem_t<T>;
  const bool t = up(*trans) != 'N';
  const Rows<U> ra = rows_of<U>(*trans, *m, *n, el(a), ja, ia);
  const Rows<U> rb = rows_of<U>('N', t ? *m : *n, *k, el(b), jb, ib);
  U* cc = el(c);
  for (size_t i = 0; i < ra.size(); ++i) {
    for (rvn_int j = 0; j < *k; ++j) cc[static_cast<rvn_int>(i) + j * *ldc] = U(0);
    for (const auto& [l, v] : ra[i])
      for (const auto& [j, w] : rb[static_cast<size_t>(l)]) cc[static_cast<rvn_int>(i) + j * *ldc] += v * w;
  }
}

// ----------------------------------------------------------- converters

template <class U>
Rows<U> csr_rows(rvn_int m, const U* a, const rvn_int* ja, const rvn_int* ia, rvn_int base) {
  Rows<U> r(static_cast<size_t>(m));
  for (rvn_int i = 0; i < m; ++i)
    for (rvn_int q = ia[i] - base; q < ia[i + 1] - base; ++q) r[static_cast<size_t>(i)][ja[q] - base] += a[q];
  return r;
}

template <class U>
void to_csr(const Rows<U>& r, U* a, rvn_int* ja, rvn_int* ia, rvn_int base) {
  rvn_int q = 0;
  ia[0] = base;
  for (size_t i = 0; i < r.size(); ++i) {
    for (const auto& [j, v] : r[i]) {
      a[q] = v;
      ja[q] = j + base;
      ++q;
    }
    ia[i + 1] = q + base;
  }
}

template <class T>
void csrcoo(const rvn_int* job, const rvn_int* n, T* acsr, rvn_int* ja, rvn_int* ia, rvn_int* nnz, T* acoo,
            rvn_int* ri, rvn_int* ci, rvn_int* info) {
  using U = elem_t<T>;
  const rvn_int bc = job[1], bo = job[2];
  *info = 0;
  if (job[0] == 0) {
    rvn_int q = 0;
    for (rvn_int i = 0; i < *n; ++i)
      for (rvn_int p = ia[i] - bc; p < ia[i + 1] - bc; ++p, ++q) {
        if (q >= job[4]) {
          *info = 1;
          return;
        }
        el(acoo)[q] = el(acsr)[p];
        ri[q] = i + bo;
        ci[q] = ja[p] - bc + bo;
      }
    *nnz = q;
    return;
  }
  Rows<U> r(static_cast<size_t>(*n));
  for (rvn_int q = 0; q < *nnz; ++q) r[static_cast<size_t>(ri[q] - bo)][ci[q] - bo] += el(acoo)[q];
  to_csr<U>(r, el(acsr), ja, ia, bc);
}

template <class T>
void csrcsc(const rvn_int* job, const rvn_int* m, T* acsr, rvn_int* ja, rvn_int* ia, T* acsc, rvn_int* ja1,
            rvn_int* ia1, rvn_int* info) {
  using U = elem_t<T>;
  *info = 0;
  // A transpose in CSR is the matrix in CSC.
  if (job[0] == 0) {
    const Rows<U> r = csr_rows<U>(*m, el(acsr), ja, ia, job[1]);
    Rows<U> t(static_cast<size_t>(*m));
    for (size_t i = 0; i < r.size(); ++i)
      for (const auto& [j, v] : r[i]) t[static_cast<size_t>(j)][static_cast<rvn_int>(i)] = v;
    to_csr<U>(t, el(acsc), ja1, ia1, job[2]);
  } else {
    const Rows<U> c = csr_rows<U>(*m, el(acsc), ja1, ia1, job[2]);
    Rows<U> t(static_cast<size_t>(*m));
    for (size_t j = 0; j < c.size(); ++j)
      for (const auto& [i, v] : c[j]) t[static_cast<size_t>(i)][static_cast<rvn_int>(j)] = v;
    to_csr<U>(t, el(acsr), ja, ia, job[1]);
  }
}

// Blocks of mblk x mblk, column-major, ldabsr elements apart.
template <class T>
void csrbsr(const rvn_int* job, const rvn_int* m, const rvn_int* mblk, const rvn_int* ldabsr, T* acsr, rvn_int* ja,
            rvn_int* ia, T* absr, rvn_int* jab, rvn_int* iab, rvn_int* info) {
  using U = elem_t<T>;
  const rvn_int lb = *mblk, bc = job[1], bb = job[2];
  *info = 0;
  if (lb < 1 || *ldabsr < lb * lb) {
    *info = -1;
    return;
  }
  const rvn_int mb = (*m + lb - 1) / lb;
  if (job[0] == 0) {
    const Rows<U> r = csr_rows<U>(*m, el(acsr), ja, ia, bc);
    std::vector<std::map<rvn_int, std::vector<U>>> blocks(static_cast<size_t>(mb));
    for (size_t i = 0; i < r.size(); ++i)
      for (const auto& [j, v] : r[i]) {
        auto& b = blocks[i / static_cast<size_t>(lb)][j / lb];
        b.resize(static_cast<size_t>(lb * lb), U(0));
        b[static_cast<size_t>(static_cast<rvn_int>(i) % lb + (j % lb) * lb)] = v;
      }
    rvn_int q = 0;
    iab[0] = bb;
    for (rvn_int ib = 0; ib < mb; ++ib) {
      for (const auto& [jb, b] : blocks[static_cast<size_t>(ib)]) {
        for (rvn_int e = 0; e < lb * lb; ++e) el(absr)[q * *ldabsr + e] = b[static_cast<size_t>(e)];
        jab[q] = jb + bb;
        ++q;
      }
      iab[ib + 1] = q + bb;
    }
    return;
  }
  Rows<U> r(static_cast<size_t>(*m));
  for (rvn_int ib = 0; ib < mb; ++ib)
    for (rvn_int q = iab[ib] - bb; q < iab[ib + 1] - bb; ++q)
      for (rvn_int c = 0; c < lb; ++c)
        for (rvn_int rr = 0; rr < lb; ++rr) {
          const U v = el(absr)[q * *ldabsr + rr + c * lb];
          const rvn_int i = ib * lb + rr;
          if (v != U(0) && i < *m) r[static_cast<size_t>(i)][(jab[q] - bb) * lb + c] = v;
        }
  to_csr<U>(r, el(acsr), ja, ia, bc);
}

// Diagonals: adia(i, l) = A(i, i + distance(l)), ndiag rows, idiag
// diagonals; the remainder arrays stay empty.
template <class T>
void csrdia(const rvn_int* job, const rvn_int* m, T* acsr, rvn_int* ja, rvn_int* ia, T* adia, const rvn_int* ndiag,
            rvn_int* distance, rvn_int* idiag, T* acsr_rem, rvn_int* ja_rem, rvn_int* ia_rem, rvn_int* info) {
  using U = elem_t<T>;
  const rvn_int bc = job[1];
  *info = 0;
  if (job[0] == 0) {
    const Rows<U> r = csr_rows<U>(*m, el(acsr), ja, ia, bc);
    std::map<rvn_int, rvn_int> slot;
    for (size_t i = 0; i < r.size(); ++i)
      for (const auto& [j, v] : r[i]) slot.emplace(j - static_cast<rvn_int>(i), 0);
    if (static_cast<rvn_int>(slot.size()) > *idiag) {
      *info = 1;
      return;
    }
    rvn_int l = 0;
    for (auto& [d, s] : slot) {
      s = l;
      distance[l] = d;
      for (rvn_int i = 0; i < *m; ++i) el(adia)[i + l * *ndiag] = U(0);
      ++l;
    }
    *idiag = l;
    for (size_t i = 0; i < r.size(); ++i)
      for (const auto& [j, v] : r[i]) el(adia)[static_cast<rvn_int>(i) + slot[j - static_cast<rvn_int>(i)] * *ndiag] = v;
    if (ia_rem)
      for (rvn_int i = 0; i <= *m; ++i) ia_rem[i] = bc;
    return;
  }
  Rows<U> r(static_cast<size_t>(*m));
  for (rvn_int l = 0; l < *idiag; ++l)
    for (rvn_int i = 0; i < *m; ++i) {
      const rvn_int j = i + distance[l];
      const U v = el(adia)[i + l * *ndiag];
      if (j >= 0 && j < *m && v != U(0)) r[static_cast<size_t>(i)][j] = v;
    }
  to_csr<U>(r, el(acsr), ja, ia, bc);
}

// Skyline: the lower triangle by rows, each row from its first nonzero
// column to the diagonal.
template <class T>
void csrsky(const rvn_int* job, const rvn_int* m, T* acsr, rvn_int* ja, rvn_int* ia, T* asky, rvn_int* pointers,
            rvn_int* info) {
  using U = elem_t<T>;
  const rvn_int bc = job[1], bs = job[2];
  *info = 0;
  if (job[0] == 0) {
    const Rows<U> r = csr_rows<U>(*m, el(acsr), ja, ia, bc);
    rvn_int q = 0;
    pointers[0] = bs;
    for (rvn_int i = 0; i < *m; ++i) {
      const auto& row = r[static_cast<size_t>(i)];
      rvn_int first = i;
      for (const auto& [j, v] : row)
        if (j <= i) first = std::min(first, j);
      if (q + (i - first + 1) > job[4]) {
        *info = 1;
        return;
      }
      for (rvn_int j = first; j <= i; ++j) {
        const auto it = row.find(j);
        el(asky)[q++] = it == row.end() ? U(0) : it->second;
      }
      pointers[i + 1] = q + bs;
    }
    return;
  }
  Rows<U> r(static_cast<size_t>(*m));
  for (const auto& e : from_sky<U>(*m, el(asky), pointers, 'L', bs))
    if (e.v != U(0)) r[static_cast<size_t>(e.i)][e.j] = e.v;
  to_csr<U>(r, el(acsr), ja, ia, bc);
}

template <class T>
void dnscsr(const rvn_int* job, const rvn_int* m, const rvn_int* n, T* adns, const rvn_int* lda, T* acsr, rvn_int* ja,
            rvn_int* ia, rvn_int* info) {
  using U = elem_t<T>;
  const rvn_int bc = job[1];
  const bool col_major = job[2] == 1;
  auto at = [&](rvn_int i, rvn_int j) -> U& { return col_major ? el(adns)[i + j * *lda] : el(adns)[i * *lda + j]; };
  *info = 0;
  if (job[0] == 0) {
    Rows<U> r(static_cast<size_t>(*m));
    rvn_int count = 0;
    for (rvn_int i = 0; i < *m; ++i)
      for (rvn_int j = 0; j < *n; ++j) {
        if ((job[3] == 0 && j > i) || (job[3] == 1 && j < i)) continue;
        if (at(i, j) != U(0)) {
          if (++count > job[4]) {
            *info = i + 1;
            return;
          }
          r[static_cast<size_t>(i)][j] = at(i, j);
        }
      }
    to_csr<U>(r, el(acsr), ja, ia, bc);
    return;
  }
  for (rvn_int i = 0; i < *m; ++i)
    for (rvn_int j = 0; j < *n; ++j) at(i, j) = U(0);
  for (rvn_int i = 0; i < *m; ++i)
    for (rvn_int q = ia[i] - bc; q < ia[i + 1] - bc; ++q) at(i, ja[q] - bc) = el(acsr)[q];
}

}  // namespace

// The entries of each precision (sparse_gen.py writes them from the
// records), each handing its arguments but the hidden lengths to the body
// of its name above.
#include "sparse/core_conversions.inc"
