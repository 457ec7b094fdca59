// LAPACK entries of the core stand-in computed by its own short code: the
// legacy machine-parameter routines (from the C floating-point model), the
// LU-without-pivoting extensions, renamed or companion routines that reach
// the Fortran routine doing the same work, the diagonal row scalings, and
// the failure answer of the routines the stand-in cannot compute.

#include <cfloat>
#include <complex>
#include <vector>

#include "elem.hpp"
#include "export.hpp"
#include "lapack/core_decls.hpp"

extern "C" {
void xerbla_(const char* name, const rvn_int* info, int64_t len);
void dsyswapr_(const char* uplo, const rvn_int* n, double* a, const rvn_int* lda, const rvn_int* i1,
               const rvn_int* i2);
void zsyswapr_(const char* uplo, const rvn_int* n, RVN_Complex16* a, const rvn_int* lda, const rvn_int* i1,
               const rvn_int* i2);
void zheswapr_(const char* uplo, const rvn_int* n, RVN_Complex16* a, const rvn_int* lda, const rvn_int* i1,
               const rvn_int* i2);
void dlarfgp_(const rvn_int* n, double* alpha, double* x, const rvn_int* incx, double* tau);
void sgetri_(const rvn_int* n, float* a, const rvn_int* lda, const rvn_int* ipiv, float* work, const rvn_int* lwork,
             rvn_int* info);
void cgetri_(const rvn_int* n, RVN_Complex8* a, const rvn_int* lda, const rvn_int* ipiv, RVN_Complex8* work,
             const rvn_int* lwork, rvn_int* info);
void rvn_lapack_sgetrfnpi(const rvn_int* m, const rvn_int* n, const rvn_int* nfact, float* a, const rvn_int* lda,
                          rvn_int* info);
void rvn_lapack_cgetrfnpi(const rvn_int* m, const rvn_int* n, const rvn_int* nfact, RVN_Complex8* a,
                          const rvn_int* lda, rvn_int* info);
}

namespace {

constexpr rvn_int kTrue = 1;

rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }

bool report(const char* name, rvn_int pos, rvn_int* info) {
  if (pos == 0) return false;
  *info = -pos;
  xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
  return true;
}

// The base, digits and rounding of double, as the C model states them;
// FLT_ROUNDS 1 is rounding to nearest, the IEEE default.
void machine(rvn_int* beta, rvn_int* t, rvn_int* rnd) {
  *beta = FLT_RADIX;
  *t = DBL_MANT_DIG;
  *rnd = FLT_ROUNDS == 1 ? kTrue : 0;
}

template <class T>
void getrinp(const char* name, const rvn_int* n, T* a, const rvn_int* lda, T* work, const rvn_int* lwork,
             rvn_int* info, void (*getri)(const rvn_int*, T*, const rvn_int*, const rvn_int*, T*, const rvn_int*,
                                          rvn_int*)) {
  *info = 0;
  const rvn_int pos = *n < 0 ? 1 : *lda < max1(*n) ? 3 : (*lwork < max1(*n) && *lwork != -1) ? 5 : 0;
  if (report(name, pos, info)) return;
  // Without interchanges the inverse from the factors is that of a
  // factorisation whose pivots are the identity.
  std::vector<rvn_int> ipiv(static_cast<size_t>(*n > 0 ? *n : 1));
  for (rvn_int i = 0; i < *n; ++i) ipiv[static_cast<size_t>(i)] = i + 1;
  getri(n, a, lda, ipiv.data(), work, lwork, info);
}

template <class T, class F>
void getrfnp(const char* name, const rvn_int* m, const rvn_int* n, T* a, const rvn_int* lda, rvn_int* info,
             F factor) {
  *info = 0;
  const rvn_int pos = *m < 0 ? 1 : *n < 0 ? 2 : *lda < max1(*m) ? 4 : 0;
  if (report(name, pos, info)) return;
  const rvn_int mn = *m < *n ? *m : *n;
  factor(m, n, &mn, a, lda, info);
}

template <bool Divide>
void diagonal_rows(const rvn_int* m, const rvn_int* n, const double* d, double* x, const rvn_int* ldx) {
  for (rvn_int j = 0; j < *n; ++j)
    for (rvn_int i = 0; i < *m; ++i) {
      double& e = x[i + j * *ldx];
      e = Divide ? e / d[i] : e * d[i];
    }
}

}  // namespace

// A routine the stand-in cannot compute: INFO, where there is one, holds
// -1000; otherwise the first argument is reported through xerbla.
RVN_CORE_EXPORT void rvn_standin_unavailable(const char* name, rvn_int* info) {
  if (info) {
    *info = -1000;
    return;
  }
  const rvn_int pos = 1;
  xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
}

RVN_CORE_EXPORT void rvn_lapack_dlamc1(rvn_int* beta, rvn_int* t, rvn_int* rnd, rvn_int* ieee1) {
  machine(beta, t, rnd);
  *ieee1 = (*rnd == kTrue && FLT_RADIX == 2) ? kTrue : 0;
}

RVN_CORE_EXPORT void rvn_lapack_dlamc2(rvn_int* beta, rvn_int* t, rvn_int* rnd, double* eps, rvn_int* emin,
                                       double* rmin, rvn_int* emax, double* rmax) {
  machine(beta, t, rnd);
  // With rounding the relative machine precision is half an ulp of 1.
  *eps = *rnd == kTrue ? DBL_EPSILON / 2 : DBL_EPSILON;
  *emin = DBL_MIN_EXP;
  *rmin = DBL_MIN;
  *emax = DBL_MAX_EXP;
  *rmax = DBL_MAX;
}

// The minimum exponent before gradual underflow: that of the smallest
// normalised double, whatever START and BASE say of the way there.
RVN_CORE_EXPORT void rvn_lapack_dlamc4(rvn_int* emin, const double* start, const rvn_int* base) {
  *emin = DBL_MIN_EXP;
}

RVN_CORE_EXPORT void rvn_lapack_dlamc5(const rvn_int* beta, const rvn_int* p, const rvn_int* emin,
                                       const rvn_int* ieee, rvn_int* emax, double* rmax) {
  *emax = DBL_MAX_EXP;
  *rmax = DBL_MAX;
}

RVN_CORE_EXPORT void rvn_lapack_dsyswapr1(const char* uplo, const rvn_int* n, double* a, const rvn_int* lda,
                                          const rvn_int* i1, const rvn_int* i2, int32_t) {
  dsyswapr_(uplo, n, a, lda, i1, i2);
}

// The reflector with a non-negative beta, under its earlier name.
RVN_CORE_EXPORT void rvn_lapack_dlarfp(const rvn_int* n, double* alpha, double* x, const rvn_int* incx,
                                       double* tau) {
  dlarfgp_(n, alpha, x, incx, tau);
}

RVN_CORE_EXPORT void rvn_lapack_dlascl2(const rvn_int* m, const rvn_int* n, const double* d, double* x,
                                        const rvn_int* ldx) {
  diagonal_rows<false>(m, n, d, x, ldx);
}
RVN_CORE_EXPORT void rvn_lapack_dlarscl2(const rvn_int* m, const rvn_int* n, const double* d, double* x,
                                         const rvn_int* ldx) {
  diagonal_rows<true>(m, n, d, x, ldx);
}

RVN_CORE_EXPORT void rvn_lapack_sgetrfnp(const rvn_int* m, const rvn_int* n, float* a, const rvn_int* lda,
                                         rvn_int* info) {
  getrfnp("RVN_SGETRFNP", m, n, a, lda, info, rvn_lapack_sgetrfnpi);
}
RVN_CORE_EXPORT void rvn_lapack_cgetrfnp(const rvn_int* m, const rvn_int* n, RVN_Complex8* a, const rvn_int* lda,
                                         rvn_int* info) {
  getrfnp("RVN_CGETRFNP", m, n, a, lda, info, rvn_lapack_cgetrfnpi);
}
RVN_CORE_EXPORT void rvn_lapack_sgetrinp(const rvn_int* n, float* a, const rvn_int* lda, float* work,
                                         const rvn_int* lwork, rvn_int* info) {
  getrinp("RVN_SGETRINP", n, a, lda, work, lwork, info, sgetri_);
}
RVN_CORE_EXPORT void rvn_lapack_cgetrinp(const rvn_int* n, RVN_Complex8* a, const rvn_int* lda, RVN_Complex8* work,
                                         const rvn_int* lwork, rvn_int* info) {
  getrinp("RVN_CGETRINP", n, a, lda, work, lwork, info, cgetri_);
}

// The double real tridiagonal solve with the factors of ddttrfb, which the
// 32-bit adapter ddttrsb_4dfl reaches. Weak: the entry generated with the
// routine's own row, where the stand-in has one, takes its place.
extern "C" __attribute__((weak, visibility("default"))) void rvn_lapack_ddttrsb(
    const char* trans, const rvn_int* n, const rvn_int* nrhs, const double* dl, const double* d, const double* du,
    double* b, const rvn_int* ldb, rvn_int* info, int32_t) {
  *info = 0;
  const bool plain = (*trans & ~0x20) == 'N';
  const bool other = (*trans & ~0x20) == 'T' || (*trans & ~0x20) == 'C';
  const rvn_int pos = (!plain && !other) ? 1 : *n < 0 ? 2 : *nrhs < 0 ? 3 : *ldb < max1(*n) ? 8 : 0;
  if (report("DDTTRSB", pos, info) || *n == 0) return;
  const rvn_int nn = *n;
  for (rvn_int col = 0; col < *nrhs; ++col) {
    double* x = b + col * *ldb;
    if (plain) {
      for (rvn_int k = 1; k < nn; ++k) x[k] -= dl[k - 1] * x[k - 1];
      x[nn - 1] /= d[nn - 1];
      for (rvn_int k = nn - 2; k >= 0; --k) x[k] = (x[k] - du[k] * x[k + 1]) / d[k];
    } else {
      x[0] /= d[0];
      for (rvn_int k = 1; k < nn; ++k) x[k] = (x[k] - du[k - 1] * x[k - 1]) / d[k];
      for (rvn_int k = nn - 2; k >= 0; --k) x[k] -= dl[k] * x[k + 1];
    }
  }
}

// Adds W into the doubled-single vector (X, Y): X takes the rounded sum,
// Y gathers what the rounding lost.
RVN_CORE_EXPORT void rvn_lapack_dla_wwaddw(const rvn_int* n, double* x, double* y, const double* w) {
  for (rvn_int i = 0; i < *n; ++i) {
    volatile double s = x[i] + w[i];
    s = (s + s) - s;
    y[i] = ((x[i] - s) + w[i]) + y[i];
    x[i] = s;
  }
}

RVN_CORE_EXPORT void rvn_lapack_zsyswapr1(const char* uplo, const rvn_int* n, RVN_Complex16* a, const rvn_int* lda,
                                          const rvn_int* i1, const rvn_int* i2, int32_t) {
  zsyswapr_(uplo, n, a, lda, i1, i2);
}
RVN_CORE_EXPORT void rvn_lapack_zheswapr1(const char* uplo, const rvn_int* n, RVN_Complex16* a, const rvn_int* lda,
                                          const rvn_int* i1, const rvn_int* i2, int32_t) {
  zheswapr_(uplo, n, a, lda, i1, i2);
}
