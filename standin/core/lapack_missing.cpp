// LAPACK entries of the core stand-in for published routines that neither
// the OpenBLAS archive nor the reference archives define: older names of
// routines that were renamed since, a few short helpers of the expert
// drivers computed here, and the routines the stand-in cannot compute,
// which answer INFO = -1000 (a NaN result where the routine has no INFO
// value to set).

#include <cmath>
#include <cstddef>
#include <limits>

#include "export.hpp"
#include "lapack/core_decls.hpp"
#include "rvn_standin.h"

extern "C" {
void slarfgp_(const rvn_int* n, float* alpha, float* x, const rvn_int* incx, float* tau);
void csyswapr_(const char* uplo, const rvn_int* n, RVN_Complex8* a, const rvn_int* lda, const rvn_int* i1,
               const rvn_int* i2, size_t uplo_len);
void cheswapr_(const char* uplo, const rvn_int* n, RVN_Complex8* a, const rvn_int* lda, const rvn_int* i1,
               const rvn_int* i2, size_t uplo_len);
void xerbla_(const char* name, const rvn_int* info, int64_t len);
}

namespace {

constexpr float kNotComputed = std::numeric_limits<float>::quiet_NaN();

inline rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }

void report(const char* name, rvn_int pos) {
  xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
}

// The routines the stand-in does not compute, each with an INFO argument.
#define RVN_MISSING_UNCOMPUTED_slasd9 ~, 1
#define RVN_MISSING_UNCOMPUTED_ssyrdb ~, 1
#define RVN_MISSING_UNCOMPUTED_cherdb ~, 1
#define RVN_MISSING_UNCOMPUTED_sla_syrfsx_extended ~, 1
#define RVN_MISSING_UNCOMPUTED_sporfsx ~, 1
#define RVN_MISSING_UNCOMPUTED_sposvxx ~, 1
#define RVN_MISSING_UNCOMPUTED_ssyrfsx ~, 1
#define RVN_MISSING_UNCOMPUTED_ssysvxx ~, 1
#define RVN_MISSING_UNCOMPUTED_cgbrfsx ~, 1
#define RVN_MISSING_UNCOMPUTED_cgbsvxx ~, 1

}  // namespace

#define RVN_MISSING_SECOND_(a, b, ...) b
#define RVN_MISSING_SECOND(...) RVN_MISSING_SECOND_(__VA_ARGS__)
#define RVN_MISSING_IF_(flag, m, args) RVN_PP_CAT(RVN_MISSING_IF_, flag)(m, args)
#define RVN_MISSING_IF_0(m, args)
#define RVN_MISSING_IF_1(m, args) m args
#define RVN_MISSING_IF(l, m, args) \
  RVN_MISSING_IF_(RVN_MISSING_SECOND(RVN_MISSING_UNCOMPUTED_##l, 0, ~), m, args)

#define RVN_MISSING_DEF(l, R, ...)                                                                 \
  RVN_CORE_EXPORT RVN_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    *info = RVN_STANDIN_NOT_COMPUTED;                                                              \
  }
#define RVN_LAPACK(l, U, R, H, FMT, ...) RVN_MISSING_IF(l, RVN_MISSING_DEF, (l, R, __VA_ARGS__))
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) RVN_MISSING_IF(l, RVN_MISSING_DEF, (l, R, __VA_ARGS__))
#define RVN_LAPACK_CHK(...)
#define RVN_LAPACK_X(...)
#include "rvn/lapack.def"
#undef RVN_LAPACK
#undef RVN_LAPACK_CK
#undef RVN_LAPACK_CHK
#undef RVN_LAPACK_X

// Older names of renamed routines: the same computation under the new name.
RVN_CORE_EXPORT void rvn_lapack_slarfp(const rvn_int* n, float* alpha, float* x, const rvn_int* incx, float* tau) {
  slarfgp_(n, alpha, x, incx, tau);
}
RVN_CORE_EXPORT void rvn_lapack_csyswapr1(const char* uplo, const rvn_int* n, RVN_Complex8* a, const rvn_int* lda,
                                          const rvn_int* i1, const rvn_int* i2, int32_t) {
  csyswapr_(uplo, n, a, lda, i1, i2, 1);
}
RVN_CORE_EXPORT void rvn_lapack_cheswapr1(const char* uplo, const rvn_int* n, RVN_Complex8* a, const rvn_int* lda,
                                          const rvn_int* i1, const rvn_int* i2, int32_t) {
  cheswapr_(uplo, n, a, lda, i1, i2, 1);
}

// Reciprocal pivot growth of an LU factorisation: the smallest ratio, over
// the first NCOLS columns, of the largest element of A to the largest
// element of U.
RVN_CORE_EXPORT float rvn_lapack_sla_gerpvgrw(const rvn_int* n, const rvn_int* ncols, const float* a,
                                              const rvn_int* lda, const float* af, const rvn_int* ldaf) {
  float rpvgrw = 1.0f;
  for (rvn_int j = 0; j < *ncols; ++j) {
    float amax = 0.0f, umax = 0.0f;
    for (rvn_int i = 0; i < *n; ++i) amax = std::fmax(std::fabs(a[i + j * *lda]), amax);
    for (rvn_int i = 0; i <= j && i < *n; ++i) umax = std::fmax(std::fabs(af[i + j * *ldaf]), umax);
    if (umax != 0.0f) rpvgrw = std::fmin(amax / umax, rpvgrw);
  }
  return rpvgrw;
}

// Pivot growth of a symmetric indefinite factorisation, and the condition
// estimate of the expert drivers: not computed here.
RVN_CORE_EXPORT float rvn_lapack_sla_syrpvgrw(const char*, const rvn_int*, const rvn_int*, const float*,
                                              const rvn_int*, const float*, const rvn_int*, const rvn_int*,
                                              float*, int32_t) {
  return kNotComputed;
}
RVN_CORE_EXPORT float rvn_lapack_sla_syrcond(const char*, const rvn_int*, const float*, const rvn_int*, const float*,
                                             const rvn_int*, const rvn_int*, const rvn_int*, const float*,
                                             rvn_int* info, float*, rvn_int*, int32_t) {
  *info = RVN_STANDIN_NOT_COMPUTED;
  return kNotComputed;
}

// Doubled-single accumulation: (X, W) + Y, with X the leading part and Y
// the trailing one afterwards.
RVN_CORE_EXPORT void rvn_lapack_sla_wwaddw(const rvn_int* n, float* x, float* y, const float* w) {
  for (rvn_int i = 0; i < *n; ++i) {
    volatile float s = x[i] + w[i];
    s = (s + s) - s;
    y[i] = ((x[i] - s) + w[i]) + y[i];
    x[i] = s;
  }
}

// Row scaling of an M-by-N matrix by the vector D, and its inverse.
RVN_CORE_EXPORT void rvn_lapack_slascl2(const rvn_int* m, const rvn_int* n, const float* d, float* x,
                                        const rvn_int* ldx) {
  for (rvn_int j = 0; j < *n; ++j)
    for (rvn_int i = 0; i < *m; ++i) x[i + j * *ldx] *= d[i];
}
RVN_CORE_EXPORT void rvn_lapack_slarscl2(const rvn_int* m, const rvn_int* n, const float* d, float* x,
                                         const rvn_int* ldx) {
  for (rvn_int j = 0; j < *n; ++j)
    for (rvn_int i = 0; i < *m; ++i) x[i + j * *ldx] /= d[i];
}

// y := alpha |A| |x| + beta |y| for symmetric A, the triangle chosen by
// UPLO (121 upper, 122 lower). An element that is not exactly zero in
// exact arithmetic is moved away from zero by (N+1) times the safe minimum.
RVN_CORE_EXPORT void rvn_lapack_sla_syamv(const rvn_int* uplo, const rvn_int* n, const float* alpha, const float* a,
                                          const rvn_int* lda, const float* x, const rvn_int* incx,
                                          const float* beta, float* y, const rvn_int* incy) {
  const rvn_int nn = *n;
  rvn_int pos = (*uplo != 121 && *uplo != 122) ? 1 : nn < 0 ? 2 : *lda < max1(nn) ? 5 : *incx == 0 ? 7
              : *incy == 0 ? 10 : 0;
  if (pos != 0) {
    report("SLA_SYAMV", pos);
    return;
  }
  if (nn == 0 || (*alpha == 0.0f && *beta == 1.0f)) return;
  const bool upper = *uplo == 121;
  const float safe1 = static_cast<float>(nn + 1) * std::numeric_limits<float>::min();
  const rvn_int kx = *incx > 0 ? 0 : -(nn - 1) * *incx;
  const rvn_int ky = *incy > 0 ? 0 : -(nn - 1) * *incy;
  auto elem = [&](rvn_int i, rvn_int j) {
    const bool stored = upper ? i <= j : i >= j;
    return std::fabs(stored ? a[i + j * *lda] : a[j + i * *lda]);
  };
  for (rvn_int i = 0; i < nn; ++i) {
    float& yi = y[ky + i * *incy];
    bool symb_zero;
    if (*beta == 0.0f) {
      symb_zero = true;
      yi = 0.0f;
    } else if (yi == 0.0f) {
      symb_zero = true;
    } else {
      symb_zero = false;
      yi = *beta * std::fabs(yi);
    }
    if (*alpha != 0.0f) {
      for (rvn_int j = 0; j < nn; ++j) {
        const float xj = x[kx + j * *incx];
        const float t = elem(i, j);
        symb_zero = symb_zero && (xj == 0.0f || t == 0.0f);
        yi += *alpha * std::fabs(xj) * t;
      }
    }
    if (!symb_zero) yi += std::copysign(safe1, yi);
  }
}
