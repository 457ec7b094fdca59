// CBLAS sparse Level 1, computed here: n stored elements x at the 0-based
// positions indx of the full vector y. The loops run in increasing i, so
// repeated positions act in that order. Arithmetic stays in the element
// precision with every product rounded before it is added.
#pragma once

#pragma GCC optimize("fp-contract=off")

#include "cblas_frame.hpp"

namespace rvn::cblas {

namespace {

// Real and imaginary parts of a complex sum.
template <class R>
struct Parts {
  R re{}, im{};
  Parts& operator+=(const Parts& o) {
    re += o.re;
    im += o.im;
    return *this;
  }
};

// Sum of term(0) ... term(n-1): P partial sums over blocks of P
// consecutive terms, added in order, then the remaining terms.
template <int P, class S, class Term>
S blocked_sum(rvn_int n, Term term) {
  S part[P] = {};
  rvn_int i = 0;
  for (; n - i >= P; i += P)
    for (int j = 0; j < P; ++j) part[j] += term(i + j);
  S sum = part[0];
  for (int j = 1; j < P; ++j) sum += part[j];
  for (; i < n; ++i) sum += term(i);
  return sum;
}

template <class T>
bool is_zero(const T& a) {
  if constexpr (kComplex<T>) return a.real == 0 && a.imag == 0;
  else return a == 0;
}

template <class T>
T& at(T* y, const rvn_int* indx, rvn_int i) {
  return y[indx[i]];
}

}  // namespace

// y[indx[i]] = a x[i] + y[indx[i]]; nothing when a is zero.
template <class S, class T>
void axpyi(const char*, rvn_int n, S a_in, const T* x, const rvn_int* indx, T* y) {
  if (n <= 0) return;
  const T a = *pass(a_in);
  if (is_zero(a)) return;
  for (rvn_int i = 0; i < n; ++i) {
    T& yi = at(y, indx, i);
    if constexpr (kComplex<T>) {
      const auto re = (a.real * x[i].real - a.imag * x[i].imag) + yi.real;
      const auto im = (a.real * x[i].imag + a.imag * x[i].real) + yi.imag;
      yi.real = re;
      yi.imag = im;
    } else {
      yi = (a * x[i]) + yi;
    }
  }
}

template <class T>
T doti(const char*, rvn_int n, const T* x, const rvn_int* indx, const T* y) {
  if (n <= 0) return 0;
  return blocked_sum<8, T>(n, [&](rvn_int i) { return x[i] * at(y, indx, i); });
}

// Complex dot products; the single-precision ones keep one running sum
// per part.
template <class T>
constexpr int kComplexPartials = std::is_same_v<T, RVN_Complex8> ? 1 : 4;

template <bool Conj, class T>
void complex_doti(rvn_int n, const T* x, const rvn_int* indx, const T* y, T* result) {
  using R = decltype(T{}.real);
  Parts<R> sum{};
  if (n > 0) {
    sum = blocked_sum<kComplexPartials<T>, Parts<R>>(n, [&](rvn_int i) {
      const R xr = x[i].real, xi = x[i].imag;
      const R yr = at(y, indx, i).real, yi = at(y, indx, i).imag;
      if constexpr (Conj) return Parts<R>{xr * yr + yi * xi, xr * yi - yr * xi};
      else return Parts<R>{xr * yr - yi * xi, xr * yi + yr * xi};
    });
  }
  result->real = sum.re;
  result->imag = sum.im;
}

template <class T>
void dotci(const char*, rvn_int n, const T* x, const rvn_int* indx, const T* y, T* result) {
  complex_doti<true>(n, x, indx, y, result);
}

template <class T>
void dotui(const char*, rvn_int n, const T* x, const rvn_int* indx, const T* y, T* result) {
  complex_doti<false>(n, x, indx, y, result);
}

template <class T>
void gthr(const char*, rvn_int n, const T* y, T* x, const rvn_int* indx) {
  for (rvn_int i = 0; i < n; ++i) x[i] = at(y, indx, i);
}

// Each gathered element is zeroed before the next is read.
template <class T>
void gthrz(const char*, rvn_int n, T* y, T* x, const rvn_int* indx) {
  for (rvn_int i = 0; i < n; ++i) {
    x[i] = at(y, indx, i);
    at(y, indx, i) = T{};
  }
}

template <class T>
void sctr(const char*, rvn_int n, const T* x, const rvn_int* indx, T* y) {
  for (rvn_int i = 0; i < n; ++i) at(y, indx, i) = x[i];
}

// x[i] = c x[i] + s y[indx[i]], y[indx[i]] = c y[indx[i]] - s x[i], both
// from the old values; nothing for the identity rotation.
template <class T>
void roti(const char*, rvn_int n, T* x, const rvn_int* indx, T* y, T c, T s) {
  if (n <= 0 || (c == 1 && s == 0)) return;
  for (rvn_int i = 0; i < n; ++i) {
    const T xi = x[i];
    T& yr = at(y, indx, i);
    const T yi = yr;
    x[i] = (c * xi) + (s * yi);
    yr = (-(s * xi)) + (c * yi);
  }
}

}  // namespace rvn::cblas
