// Sparse Level 1 entries of the core stand-in, computed here: OpenBLAS has
// none of them. A sparse vector is nz values x with 1-based positions indx
// in the full vector y; a count of zero or less does nothing (and the dot
// products give zero).

#include "rvn/core/blas.h"
#include "elem.hpp"
#include "export.hpp"

namespace {

using namespace rvn_standin;

// Five small loops over the nonzeros do the arithmetic, and the macros and hand-written functions
// below wrap them in one exported entry for each name and element type. Counts and scalars arrive
// by pointer; the complex arrays pass through el, so that the templates compute on its element
// type. Each loop walks i from 0 and reaches y only through indx[i] - 1, with no check of the
// index against the length of y. Elements are handled strictly in order, which decides the result
// when a position occurs twice.
template <class T>
void axpyi(const rvn_int* nz, const T* a, const T* x, const rvn_int* indx, T* y) {
  for (rvn_int i = 0; i < *nz; ++i) y[indx[i] - 1] += *a * x[i];
}

// The sum starts from a value-initialized T, so an empty vector gives zero. With conj set, the
// conjugation falls on x and never on y; x = i and y = i then give 1 instead of -1.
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
  // Each element is cleared right after it is copied, so a repeated position yields its value once
  // and zero afterwards: y = {5, 7} with indx = {2, 2} gives x = {7, 0} and leaves y = {5, 0}.
  for (rvn_int i = 0; i < *nz; ++i) {
    x[i] = y[indx[i] - 1];
    y[indx[i] - 1] = T{};
  }
}

template <class T>
void sctr(const rvn_int* nz, const T* x, const rvn_int* indx, T* y) {
  // Plain assignment: for a repeated position the last x wins, where axpyi would add up both
  // contributions.
  for (rvn_int i = 0; i < *nz; ++i) y[indx[i] - 1] = x[i];
}

template <class T>
void roti(const rvn_int* nz, T* x, const rvn_int* indx, T* y, const T* c, const T* s) {
  for (rvn_int i = 0; i < *nz; ++i) {
    // The old x[i] is kept because the next assignment overwrites it and the update of yi still
    // needs it. With c = 0, s = 1, x = 2 and y = 5, x becomes 5 and y becomes -2.
    const T t = x[i];
    T& yi = y[indx[i] - 1];
    x[i] = *c * t + *s * yi;
    yi = *c * yi - *s * t;
  }
}

}  // namespace

#define RVN_SP_AXPYI(l, T) \
  RVN_CORE_EXPORT void rvn_blas_##l(const rvn_int* nz, const T* a, const T* x, const rvn_int* indx, T* y) { \
    axpyi(nz, el(a), el(x), indx, el(y));                                                                  \
  }
#define RVN_SP_GTHR(l, T)                                                                        \
  RVN_CORE_EXPORT void rvn_blas_##l(const rvn_int* nz, const T* y, T* x, const rvn_int* indx) { \
    gthr(nz, el(y), el(x), indx);                                                               \
  }
#define RVN_SP_GTHRZ(l, T)                                                                 \
  RVN_CORE_EXPORT void rvn_blas_##l(const rvn_int* nz, T* y, T* x, const rvn_int* indx) { \
    gthrz(nz, el(y), el(x), indx);                                                        \
  }
#define RVN_SP_SCTR(l, T) \
  RVN_CORE_EXPORT void rvn_blas_##l(const rvn_int* nz, const T* x, const rvn_int* indx, T* y) { \
    sctr(nz, el(x), indx, el(y));                                                              \
  }
// The complex dot products give their result through the leading pointer res; the real ones below
// return it by value. CONJ is fixed for each entry, so the c and u names differ only in that
// argument.
#define RVN_SP_DOTI_HRP(l, T, CONJ)                                                                          \
  RVN_CORE_EXPORT void rvn_blas_##l(T* res, const rvn_int* nz, const T* x, const rvn_int* indx, const T* y) { \
    *el(res) = doti(nz, el(x), indx, el(y), CONJ);                                                           \
  }

RVN_SP_AXPYI(saxpyi, float)
RVN_SP_AXPYI(daxpyi, double)
RVN_SP_AXPYI(caxpyi, RVN_Complex8)
RVN_SP_AXPYI(zaxpyi, RVN_Complex16)

RVN_CORE_EXPORT float rvn_blas_sdoti(const rvn_int* nz, const float* x, const rvn_int* indx, const float* y) {
  return doti(nz, x, indx, y, false);
}
RVN_CORE_EXPORT double rvn_blas_ddoti(const rvn_int* nz, const double* x, const rvn_int* indx, const double* y) {
  return doti(nz, x, indx, y, false);
}
RVN_SP_DOTI_HRP(cdotci, RVN_Complex8, true)
RVN_SP_DOTI_HRP(cdotui, RVN_Complex8, false)
RVN_SP_DOTI_HRP(zdotci, RVN_Complex16, true)
RVN_SP_DOTI_HRP(zdotui, RVN_Complex16, false)

RVN_SP_GTHR(sgthr, float)
RVN_SP_GTHR(dgthr, double)
RVN_SP_GTHR(cgthr, RVN_Complex8)
RVN_SP_GTHR(zgthr, RVN_Complex16)
RVN_SP_GTHRZ(sgthrz, float)
RVN_SP_GTHRZ(dgthrz, double)
RVN_SP_GTHRZ(cgthrz, RVN_Complex8)
RVN_SP_GTHRZ(zgthrz, RVN_Complex16)

RVN_SP_SCTR(ssctr, float)
RVN_SP_SCTR(dsctr, double)
RVN_SP_SCTR(csctr, RVN_Complex8)
RVN_SP_SCTR(zsctr, RVN_Complex16)

RVN_CORE_EXPORT void rvn_blas_sroti(const rvn_int* nz, float* x, const rvn_int* indx, float* y, const float* c,
                                    const float* s) {
  roti(nz, x, indx, y, c, s);
}
RVN_CORE_EXPORT void rvn_blas_droti(const rvn_int* nz, double* x, const rvn_int* indx, double* y, const double* c,
                                    const double* s) {
  roti(nz, x, indx, y, c, s);
}
