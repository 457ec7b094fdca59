// The library's tridiagonal LU without pivoting, A = L U: L unit lower
// bidiagonal with the multipliers in DL, U upper bidiagonal with diagonal
// D and superdiagonal DU (left as it is). ?dttrfb factors, ?dttrsb solves
// with the factors (A, its transpose or its conjugate transpose), ?dtsvb
// factors and solves. The factorisation and ?dtsvb leave their argument
// tests to the layer's checker; ?dttrsb makes its own.
#pragma once

#include "bodies/arguments.hpp"
#include "elem.hpp"

namespace rvn_own {

// A zero pivot ends the elimination with INFO at its position; a zero last
// pivot completes the factors with INFO = N. Local to the entries' file, so
// that the compiler knows which registers a call of it keeps.
template <class E>
static void tridiagonal_factor(rvn_int n, E* dl, E* d, const E* du, rvn_int* info) {
  *info = 0;
  for (rvn_int k = 0; k + 1 < n; ++k) {
    if (d[k] == E(0)) {
      *info = k + 1;
      return;
    }
    dl[k] /= d[k];
    d[k + 1] -= dl[k] * du[k];
  }
  if (n > 0 && d[n - 1] == E(0)) *info = n;
}

template <class T>
void dttrfb(const char*, const rvn_int* n, T* dl, T* d, T* du, rvn_int* info) {
  tridiagonal_factor(*n, rvn_standin::el(dl), rvn_standin::el(d), rvn_standin::el(du), info);
}

template <class E>
void tridiagonal_factor_solve(rvn_int n, rvn_int nrhs, E* dl, E* d, E* du, E* b, rvn_int ldb, rvn_int* info) {
  tridiagonal_factor(n, dl, d, du, info);
  if (*info != 0) return;
  for (rvn_int col = 0; col < nrhs; ++col) {
    E* x = b + col * ldb;
    for (rvn_int k = 1; k < n; ++k) x[k] -= dl[k - 1] * x[k - 1];
    if (n > 0) x[n - 1] /= d[n - 1];
    for (rvn_int k = n - 2; k >= 0; --k) x[k] = (x[k] - du[k] * x[k + 1]) / d[k];
  }
}

template <class T>
void dtsvb(const char*, const rvn_int* n, const rvn_int* nrhs, T* dl, T* d, T* du, T* b, const rvn_int* ldb,
           rvn_int* info) {
  tridiagonal_factor_solve(*n, *nrhs, rvn_standin::el(dl), rvn_standin::el(d), rvn_standin::el(du),
                           rvn_standin::el(b), *ldb, info);
}

template <class T>
void dttrsb(const char* name, const char* trans, const rvn_int* n, const rvn_int* nrhs, const T* dl_, const T* d_,
            const T* du_, T* b_, const rvn_int* ldb, rvn_int* info) {
  using rvn_standin::conj_if;
  const auto* dl = rvn_standin::el(dl_);
  const auto* d = rvn_standin::el(d_);
  const auto* du = rvn_standin::el(du_);
  auto* b = rvn_standin::el(b_);
  *info = 0;
  const bool plain = is(trans, 'N');
  const bool conj = is(trans, 'C');
  rvn_int pos = (!plain && !is(trans, 'T') && !conj) ? 1 : *n < 0 ? 2 : *nrhs < 0 ? 3 : *ldb < max1(*n) ? 8 : 0;
  if (report(name, pos, info) || *n == 0) return;
  const rvn_int nn = *n;
  for (rvn_int col = 0; col < *nrhs; ++col) {
    auto* x = b + col * *ldb;
    if (plain) {
      for (rvn_int k = 1; k < nn; ++k) x[k] -= dl[k - 1] * x[k - 1];
      x[nn - 1] /= d[nn - 1];
      for (rvn_int k = nn - 2; k >= 0; --k) x[k] = (x[k] - du[k] * x[k + 1]) / d[k];
    } else {
      x[0] /= conj_if(d[0], conj);
      for (rvn_int k = 1; k < nn; ++k) x[k] = (x[k] - conj_if(du[k - 1], conj) * x[k - 1]) / conj_if(d[k], conj);
      for (rvn_int k = nn - 2; k >= 0; --k) x[k] -= conj_if(dl[k], conj) * x[k + 1];
    }
  }
}

}  // namespace rvn_own
