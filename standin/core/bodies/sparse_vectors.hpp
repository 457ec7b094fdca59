// The sparse Level 1 operations of the core stand-in (OpenBLAS has none of
// them): ?axpyi, ?doti, ?dotci, ?dotui, ?gthr, ?gthrz, ?sctr, ?roti. A
// sparse vector is nz values x with 1-based positions indx in the full
// vector y; a count of zero or less does nothing (and the dot products give
// zero). One body each over the entry's element type.
#pragma once

#include "elem.hpp"
#include "rvn/core/blas.h"

// The computations; internal to the one file that includes this.
namespace {

using namespace rvn_standin;

template <class T>
void axpyi(const rvn_int* nz, const T* a, const T* x, const rvn_int* indx, T* y) {
  for (rvn_int i = 0; i < *nz; ++i) y[indx[i] - 1] += *a * x[i];
}

template <class T>
T doti(const rvn_int* nz, const T* x, const rvn_int* indx, const T* y, bool conj) {
  T sum{};
  for (rvn_int i = 0; i < *nz; ++i) sum += conj_if(x[i], conj) * y[indx[i] - 1];
  return sum;
}

template <class T>
void gthr(const rvn_int* nz, const T* y, T* x, const rvn_int* indx) {
  for (rvn_int i = 0; i < *nz; ++i) x[i] = y[indx[i] - 1];
}

template <class T>
void gthrz(const rvn_int* nz, T* y, T* x, const rvn_int* indx) {
  for (rvn_int i = 0; i < *nz; ++i) {
    x[i] = y[indx[i] - 1];
    y[indx[i] - 1] = T{};
  }
}

template <class T>
void sctr(const rvn_int* nz, const T* x, const rvn_int* indx, T* y) {
  for (rvn_int i = 0; i < *nz; ++i) y[indx[i] - 1] = x[i];
}

template <class T>
void roti(const rvn_int* nz, T* x, const rvn_int* indx, T* y, const T* c, const T* s) {
  for (rvn_int i = 0; i < *nz; ++i) {
    const T t = x[i];
    T& yi = y[indx[i] - 1];
    x[i] = *c * t + *s * yi;
    yi = *c * yi - *s * t;
  }
}

}  // namespace

namespace rvn_own {

template <class T>
[[gnu::always_inline]] inline void axpyi(const char*, const rvn_int* nz, const T* a, const T* x, const rvn_int* indx,
                                         T* y) {
  using rvn_standin::el;
  ::axpyi(nz, el(a), el(x), indx, el(y));
}

template <class T>
[[gnu::always_inline]] inline T doti(const char*, const rvn_int* nz, const T* x, const rvn_int* indx, const T* y) {
  return ::doti(nz, x, indx, y, false);
}

// The complex dot products store their value through the hidden result
// argument; ?dotci conjugates x.
template <class T>
[[gnu::always_inline]] inline void dotci(const char*, T* res, const rvn_int* nz, const T* x, const rvn_int* indx,
                                         const T* y) {
  using rvn_standin::el;
  *el(res) = ::doti(nz, el(x), indx, el(y), true);
}

template <class T>
[[gnu::always_inline]] inline void dotui(const char*, T* res, const rvn_int* nz, const T* x, const rvn_int* indx,
                                         const T* y) {
  using rvn_standin::el;
  *el(res) = ::doti(nz, el(x), indx, el(y), false);
}

template <class T>
[[gnu::always_inline]] inline void gthr(const char*, const rvn_int* nz, const T* y, T* x, const rvn_int* indx) {
  using rvn_standin::el;
  ::gthr(nz, el(y), el(x), indx);
}

template <class T>
[[gnu::always_inline]] inline void gthrz(const char*, const rvn_int* nz, T* y, T* x, const rvn_int* indx) {
  using rvn_standin::el;
  ::gthrz(nz, el(y), el(x), indx);
}

template <class T>
[[gnu::always_inline]] inline void sctr(const char*, const rvn_int* nz, const T* x, const rvn_int* indx, T* y) {
  using rvn_standin::el;
  ::sctr(nz, el(x), indx, el(y));
}

template <class T>
[[gnu::always_inline]] inline void roti(const char*, const rvn_int* nz, T* x, const rvn_int* indx, T* y, const T* c,
                                        const T* s) {
  ::roti(nz, x, indx, y, c, s);
}

}  // namespace rvn_own
