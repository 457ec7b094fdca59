// LU without pivoting, the inverse from its factors, Cholesky and
// Householder QR of many small matrices in the compact layout
// (?getrfnp_compact, ?getrinp_compact, ?potrf_compact, ?geqrf_compact).
// They work on nm matrices in the layout of compact.hpp, one matrix at a
// time. The layout value is 101 (rows) or 102 (columns), the format value
// 181 to 183. INFO reports the first matrix, in matrix order, whose
// computation fails (a zero pivot, a matrix not positive definite). TAU of
// the QR factorisation holds each matrix's min(m, n) scalars in the compact
// layout of a min(m, n)-by-1 column.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "bodies/arguments.hpp"
#include "compact.hpp"
#include "elem.hpp"

// The computations, over the element type the code computes on; internal
// to the one file that includes this.
namespace {

using rvn_standin::conj_if;
using rvn_standin::compact_pack;
using rvn_standin::CompactView;

template <class T>
rvn_int pack_of(int32_t format) {
  return format >= 181 && format <= 183 ? compact_pack<T>(format - 181) : 0;
}

// The real type of an element, and a complex value as an element of type T
// (its real part for a real T).
template <class T>
using real_of = decltype(std::real(T{}));

template <class T>
T element(std::complex<real_of<T>> z) {
  if constexpr (std::is_floating_point_v<T>) return z.real();
  else return z;
}

// LU factorisation without pivoting of one matrix; the position of the first
// zero pivot, or 0.
template <class V>
rvn_int lu_nopivot(const V& a, rvn_int mat, rvn_int m, rvn_int n) {
  for (rvn_int k = 0; k < m && k < n; ++k) {
    const auto pivot = a.at(mat, k, k);
    if (pivot == decltype(pivot)(0)) return k + 1;
    for (rvn_int i = k + 1; i < m; ++i) a.at(mat, i, k) /= pivot;
    for (rvn_int j = k + 1; j < n; ++j)
      for (rvn_int i = k + 1; i < m; ++i) a.at(mat, i, j) -= a.at(mat, i, k) * a.at(mat, k, j);
  }
  return 0;
}

template <class T>
void getrfnp_compact_on(const char* name, int32_t layout, rvn_int m, rvn_int n, T* a, rvn_int lda, rvn_int* info,
                     int32_t format, rvn_int nm) {
  *info = 0;
  const bool row = layout == 101;
  const rvn_int pack = pack_of<T>(format);
  rvn_int pos = (layout != 101 && layout != 102) ? 1 : m < 0 ? 2 : n < 0 ? 3 : lda < rvn_own::max1(row ? n : m) ? 5
              : pack == 0 ? 7 : nm < 0 ? 8 : 0;
  if (rvn_own::report(name, pos, info)) return;
  const CompactView<T> v(a, row, m, n, lda, pack);
  for (rvn_int mat = 0; mat < nm; ++mat) {
    const rvn_int bad = lu_nopivot(v, mat, m, n);
    if (bad && *info == 0) *info = bad;
  }
}

// Inverse from the factors of getrfnp: inv(A) = inv(U) inv(L).
template <class T>
void getrinp_compact_on(const char* name, int32_t layout, rvn_int n, T* a, rvn_int lda, T* work, rvn_int lwork,
                     rvn_int* info, int32_t format, rvn_int nm) {
  *info = 0;
  const rvn_int pack = pack_of<T>(format);
  rvn_int pos = (layout != 101 && layout != 102) ? 1 : n < 0 ? 2 : lda < rvn_own::max1(n) ? 4
              : (lwork < 1 && lwork != -1) ? 6 : pack == 0 ? 8 : nm < 0 ? 9 : 0;
  if (rvn_own::report(name, pos, info)) return;
  if (lwork == -1) {
    work[0] = T(1);  // no workspace needed
    return;
  }
  const CompactView<T> v(a, layout == 101, n, n, lda, pack);
  std::vector<T> lu(static_cast<size_t>(n * n)), inv_u(lu.size()), inv_l(lu.size());
  auto at = [n](std::vector<T>& m, rvn_int i, rvn_int j) -> T& { return m[static_cast<size_t>(i + j * n)]; };
  for (rvn_int mat = 0; mat < nm; ++mat) {
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < n; ++i) at(lu, i, j) = v.at(mat, i, j);
    rvn_int bad = 0;
    for (rvn_int k = 0; k < n && !bad; ++k)
      if (at(lu, k, k) == T(0)) bad = k + 1;
    if (bad) {
      if (*info == 0) *info = bad;
      continue;
    }
    std::fill(inv_u.begin(), inv_u.end(), T(0));
    std::fill(inv_l.begin(), inv_l.end(), T(0));
    for (rvn_int j = 0; j < n; ++j) {
      at(inv_u, j, j) = T(1) / at(lu, j, j);
      for (rvn_int i = j - 1; i >= 0; --i) {
        T s(0);
        for (rvn_int k = i + 1; k <= j; ++k) s += at(lu, i, k) * at(inv_u, k, j);
        at(inv_u, i, j) = -s / at(lu, i, i);
      }
      at(inv_l, j, j) = T(1);
      for (rvn_int i = j + 1; i < n; ++i) {
        T s(0);
        for (rvn_int k = j; k < i; ++k) s += at(lu, i, k) * at(inv_l, k, j);
        at(inv_l, i, j) = -s;
      }
    }
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < n; ++i) {
        T s(0);
        for (rvn_int k = std::max(i, j); k < n; ++k) s += at(inv_u, i, k) * at(inv_l, k, j);
        v.at(mat, i, j) = s;
      }
  }
}

// Cholesky factorisation: uplo 121 gives A = U^H U, 122 A = L L^H.
template <class T>
void potrf_compact_on(const char* name, int32_t layout, int32_t uplo, rvn_int n, T* a, rvn_int lda, rvn_int* info,
                   int32_t format, rvn_int nm) {
  *info = 0;
  const rvn_int pack = pack_of<T>(format);
  rvn_int pos = (layout != 101 && layout != 102) ? 1 : (uplo != 121 && uplo != 122) ? 2 : n < 0 ? 3
              : lda < rvn_own::max1(n) ? 5 : pack == 0 ? 7 : nm < 0 ? 8 : 0;
  if (rvn_own::report(name, pos, info)) return;
  const CompactView<T> v(a, layout == 101, n, n, lda, pack);
  const bool upper = uplo == 121;
  // Element (i, j) of the stored triangle seen as the lower factor.
  auto low = [&](rvn_int mat, rvn_int i, rvn_int j) -> T& { return upper ? v.at(mat, j, i) : v.at(mat, i, j); };
  for (rvn_int mat = 0; mat < nm; ++mat) {
    for (rvn_int j = 0; j < n; ++j) {
      real_of<T> d = std::real(low(mat, j, j));
      for (rvn_int k = 0; k < j; ++k) d -= std::norm(low(mat, j, k));
      if (!(d > 0)) {
        if (*info == 0) *info = j + 1;
        break;
      }
      const real_of<T> r = std::sqrt(d);
      low(mat, j, j) = T(r);
      for (rvn_int i = j + 1; i < n; ++i) {
        // Through the upper triangle the stored element is the conjugate.
        T s = conj_if(low(mat, i, j), upper);
        for (rvn_int k = 0; k < j; ++k) s -= conj_if(low(mat, i, k), upper) * conj_if(low(mat, j, k), !upper);
        low(mat, i, j) = conj_if(s / r, upper);
      }
    }
  }
}

// Householder QR as the published geqr2 computes it, one matrix at a time.
template <class T>
void geqrf_compact_on(const char* name, int32_t layout, rvn_int m, rvn_int n, T* a, rvn_int lda, T* tau, T* work,
                   rvn_int lwork, rvn_int* info, int32_t format, rvn_int nm) {
  using R = real_of<T>;
  using C = std::complex<R>;
  *info = 0;
  const bool row = layout == 101;
  const rvn_int pack = pack_of<T>(format);
  rvn_int pos = (layout != 101 && layout != 102) ? 1 : m < 0 ? 2 : n < 0 ? 3 : lda < rvn_own::max1(row ? n : m) ? 5
              : (lwork < 1 && lwork != -1) ? 8 : pack == 0 ? 10 : nm < 0 ? 11 : 0;
  if (rvn_own::report(name, pos, info)) return;
  if (lwork == -1) {
    work[0] = T(1);
    return;
  }
  const rvn_int mn = m < n ? m : n;
  const CompactView<T> v(a, row, m, n, lda, pack);
  const CompactView<T> t(tau, false, mn, 1, mn > 0 ? mn : 1, pack);
  for (rvn_int mat = 0; mat < nm; ++mat) {
    for (rvn_int k = 0; k < mn; ++k) {
      const C alpha(v.at(mat, k, k));
      R xnorm2 = 0;
      for (rvn_int i = k + 1; i < m; ++i) xnorm2 += std::norm(v.at(mat, i, k));
      T tk(0);
      if (xnorm2 > 0 || alpha.imag() != 0) {
        const R beta = -std::copysign(std::sqrt(std::norm(alpha) + xnorm2), alpha.real());
        const C tc((beta - alpha.real()) / beta, -alpha.imag() / beta);
        const C scale = R(1) / (alpha - beta);
        for (rvn_int i = k + 1; i < m; ++i) v.at(mat, i, k) = element<T>(C(v.at(mat, i, k)) * scale);
        v.at(mat, k, k) = T(beta);
        tk = element<T>(tc);
        // A := (I - conj(tau) u u^H) A on the trailing columns, u = (1, A(k+1:m, k)).
        for (rvn_int j = k + 1; j < n; ++j) {
          T w = v.at(mat, k, j);
          for (rvn_int i = k + 1; i < m; ++i) w += conj_if(v.at(mat, i, k), true) * v.at(mat, i, j);
          const T f = conj_if(tk, true) * w;
          v.at(mat, k, j) -= f;
          for (rvn_int i = k + 1; i < m; ++i) v.at(mat, i, j) -= v.at(mat, i, k) * f;
        }
      }
      t.at(mat, k, 0) = tk;
    }
  }
}

}  // namespace

// The routines' bodies, over the element types as the entries have them.
namespace rvn_own {

template <class T>
[[gnu::always_inline]] inline void getrfnp_compact(const char* name, int32_t layout, rvn_int m, rvn_int n, T* a,
                                                   rvn_int lda, rvn_int* info, int32_t format, rvn_int nm) {
  getrfnp_compact_on(name, layout, m, n, rvn_standin::el(a), lda, info, format, nm);
}
template <class T>
[[gnu::always_inline]] inline void getrinp_compact(const char* name, int32_t layout, rvn_int n, T* a, rvn_int lda,
                                                   T* work, rvn_int lwork, rvn_int* info, int32_t format, rvn_int nm) {
  getrinp_compact_on(name, layout, n, rvn_standin::el(a), lda, rvn_standin::el(work), lwork, info, format, nm);
}
template <class T>
[[gnu::always_inline]] inline void potrf_compact(const char* name, int32_t layout, int32_t uplo, rvn_int n, T* a,
                                                 rvn_int lda, rvn_int* info, int32_t format, rvn_int nm) {
  potrf_compact_on(name, layout, uplo, n, rvn_standin::el(a), lda, info, format, nm);
}
template <class T>
[[gnu::always_inline]] inline void geqrf_compact(const char* name, int32_t layout, rvn_int m, rvn_int n, T* a,
                                                 rvn_int lda, T* tau, T* work, rvn_int lwork, rvn_int* info,
                                                 int32_t format, rvn_int nm) {
  geqrf_compact_on(name, layout, m, n, rvn_standin::el(a), lda, rvn_standin::el(tau), rvn_standin::el(work), lwork,
                   info, format, nm);
}

}  // namespace rvn_own
