// LAPACK entries of the core stand-in computed by its own short code: the
// legacy machine-parameter routines (from the C floating-point model), the
// double real error-bound products, the failure answer of the routines
// the stand-in cannot compute, and the generalized Schur reordering with
// room for its inner solves.

#include <cfloat>
#include <cmath>
#include <complex>
#include <exception>
#include <limits>
#include <vector>

#include "elem.hpp"
#include "engine_threads.hpp"
#include "export.hpp"
#include "rvn_standin.h"
#include "rvn/core/lapack.h"
#include "workspace_query.hpp"

extern "C" {
void xerbla_(const char* name, const rvn_int* info, int64_t len);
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





// The error-bound helpers of the extra-precise refinement that need no
// extra precision: y := alpha |op(A)| |x| + beta |y| in general, band and
// symmetric storage; the componentwise backward error; the reciprocal
// pivot growth of an LU factorisation. A result entry that has a nonzero
// term is moved away from zero by (N+1) times the underflow threshold, so
// that a later division by it is safe; one whose terms are all zero stays
// exactly zero.
namespace {

constexpr rvn_int kNoTrans = 111, kTrans = 112, kConjTrans = 113;  // BLAS transpose codes
constexpr rvn_int kUpper = 121, kLower = 122;                       // BLAS triangle codes

rvn_int start(rvn_int len, rvn_int inc) { return inc > 0 ? 0 : (1 - len) * inc; }

double safe1(rvn_int n) { return static_cast<double>(n + 1) * DBL_MIN; }

// |A| entry (i, j), 0-based, or a negative value outside the stored part.
template <class Entry>
void abs_mv(rvn_int leny, rvn_int lenx, double alpha, const double* x, rvn_int incx, double beta, double* y,
            rvn_int incy, rvn_int n, Entry entry) {
  const double tiny = safe1(n);
  rvn_int iy = start(leny, incy);
  for (rvn_int i = 0; i < leny; ++i, iy += incy) {
    bool zero = true;
    double t;
    if (beta == 0.0) {
      t = 0.0;
    } else {
      t = beta * std::fabs(y[iy]);
      zero = y[iy] == 0.0;
    }
    if (alpha != 0.0) {
      rvn_int jx = start(lenx, incx);
      for (rvn_int j = 0; j < lenx; ++j, jx += incx) {
        const double a = entry(i, j);
        if (a < 0.0) continue;
        zero = zero && (a == 0.0 || x[jx] == 0.0);
        t += alpha * a * std::fabs(x[jx]);
      }
    }
    if (!zero) t += t < 0 ? -tiny : tiny;
    y[iy] = t;
  }
}

bool trans_ok(rvn_int t) { return t == kNoTrans || t == kTrans || t == kConjTrans; }

}  // namespace

RVN_CORE_EXPORT void rvn_lapack_dla_geamv(const rvn_int* trans, const rvn_int* m, const rvn_int* n,
                                          const double* alpha, const double* a, const rvn_int* lda, const double* x,
                                          const rvn_int* incx, const double* beta, double* y, const rvn_int* incy) {
  rvn_int info = 0;
  const rvn_int pos = !trans_ok(*trans) ? 1 : *m < 0 ? 2 : *n < 0 ? 3 : *lda < max1(*m) ? 6 : *incx == 0 ? 8
                      : *incy == 0 ? 11 : 0;
  if (report("DLA_GEAMV", pos, &info)) return;
  if (*m == 0 || *n == 0 || (*alpha == 0.0 && *beta == 1.0)) return;
  const bool plain = *trans == kNoTrans;
  const rvn_int ld = *lda;
  abs_mv(plain ? *m : *n, plain ? *n : *m, *alpha, x, *incx, *beta, y, *incy, *n,
         [&](rvn_int i, rvn_int j) { return std::fabs(plain ? a[i + j * ld] : a[j + i * ld]); });
}

RVN_CORE_EXPORT void rvn_lapack_dla_gbamv(const rvn_int* trans, const rvn_int* m, const rvn_int* n,
                                          const rvn_int* kl, const rvn_int* ku, const double* alpha,
                                          const double* ab, const rvn_int* ldab, const double* x, const rvn_int* incx,
                                          const double* beta, double* y, const rvn_int* incy) {
  rvn_int info = 0;
  const rvn_int pos = !trans_ok(*trans) ? 1 : *m < 0 ? 2 : *n < 0 ? 3 : *kl < 0 ? 4 : *ku < 0 ? 5
                      : *ldab < *kl + *ku + 1 ? 8 : *incx == 0 ? 10 : *incy == 0 ? 13 : 0;
  if (report("DLA_GBAMV", pos, &info)) return;
  if (*m == 0 || *n == 0 || (*alpha == 0.0 && *beta == 1.0)) return;
  const bool plain = *trans == kNoTrans;
  const rvn_int ld = *ldab, lo = *kl, up = *ku;
  // Element (r, c) of the band matrix sits at AB(ku + r - c, c), 0-based.
  auto band = [&](rvn_int r, rvn_int c) { return (r - c > lo || c - r > up) ? -1.0 : std::fabs(ab[up + r - c + c * ld]); };
  abs_mv(plain ? *m : *n, plain ? *n : *m, *alpha, x, *incx, *beta, y, *incy, *n,
         [&](rvn_int i, rvn_int j) { return plain ? band(i, j) : band(j, i); });
}

RVN_CORE_EXPORT void rvn_lapack_dla_syamv(const rvn_int* uplo, const rvn_int* n, const double* alpha,
                                          const double* a, const rvn_int* lda, const double* x, const rvn_int* incx,
                                          const double* beta, double* y, const rvn_int* incy) {
  rvn_int info = 0;
  const rvn_int pos = (*uplo != kUpper && *uplo != kLower) ? 1 : *n < 0 ? 2 : *lda < max1(*n) ? 5
                      : *incx == 0 ? 7 : *incy == 0 ? 10 : 0;
  if (report("DLA_SYAMV", pos, &info)) return;
  if (*n == 0 || (*alpha == 0.0 && *beta == 1.0)) return;
  const bool upper = *uplo == kUpper;
  const rvn_int ld = *lda;
  abs_mv(*n, *n, *alpha, x, *incx, *beta, y, *incy, *n, [&](rvn_int i, rvn_int j) {
    const bool stored = upper ? i <= j : i >= j;
    return std::fabs(stored ? a[i + j * ld] : a[j + i * ld]);
  });
}

RVN_CORE_EXPORT void rvn_lapack_dla_lin_berr(const rvn_int* n, const rvn_int* nz, const rvn_int* nrhs,
                                             const double* res, const double* ayb, double* berr) {
  const double tiny = safe1(*nz);
  for (rvn_int j = 0; j < *nrhs; ++j) {
    double worst = 0.0;
    for (rvn_int i = 0; i < *n; ++i) {
      const double d = ayb[i + j * *n];
      if (d != 0.0) {
        const double t = (tiny + std::fabs(res[i + j * *n])) / d;
        if (t > worst) worst = t;
      }
    }
    berr[j] = worst;
  }
}

// The reordering of a generalized Schur form with its condition estimates.
// The engine's ?tgsen hands its inner ?tgsyl calls what is left of the
// workspace after its own 2m(n - m) elements, which is nothing when the
// caller's workspace is exactly the minimum it answers: the inner calls
// then refuse their workspace and PL, PR and DIF are never computed. The
// entry runs the routine on a workspace of the caller's size and the
// minimum again, so that the inner calls always have it, and answers
// WORK(1) from it; a workspace query, a call the routine refuses and
// IJOB = 0 (no estimates) go to the routine as they are.
extern "C" {
void stgsen_(const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, float*, const rvn_int*,
             float*, const rvn_int*, float*, float*, float*, float*, const rvn_int*, float*, const rvn_int*, rvn_int*,
             float*, float*, float*, float*, const rvn_int*, rvn_int*, const rvn_int*, rvn_int*);
void dtgsen_(const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, double*,
             const rvn_int*, double*, const rvn_int*, double*, double*, double*, double*, const rvn_int*, double*,
             const rvn_int*, rvn_int*, double*, double*, double*, double*, const rvn_int*, rvn_int*, const rvn_int*,
             rvn_int*);
void ctgsen_(const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, RVN_Complex8*,
             const rvn_int*, RVN_Complex8*, const rvn_int*, RVN_Complex8*, RVN_Complex8*, RVN_Complex8*,
             const rvn_int*, RVN_Complex8*, const rvn_int*, rvn_int*, float*, float*, float*, RVN_Complex8*,
             const rvn_int*, rvn_int*, const rvn_int*, rvn_int*);
void ztgsen_(const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, const rvn_int*, RVN_Complex16*,
             const rvn_int*, RVN_Complex16*, const rvn_int*, RVN_Complex16*, RVN_Complex16*, RVN_Complex16*,
             const rvn_int*, RVN_Complex16*, const rvn_int*, rvn_int*, double*, double*, double*, RVN_Complex16*,
             const rvn_int*, rvn_int*, const rvn_int*, rvn_int*);
}

namespace {

// run(work, lwork, iwork, liwork, m, info) calls the routine with the
// caller's other arguments.
template <class T, class Run>
void tgsen_with_room(const rvn_int* ijob, T* work, const rvn_int* lwork, rvn_int* iwork, const rvn_int* liwork,
                     rvn_int* m, rvn_int* info, Run run) {
  if (*ijob < 1 || *ijob > 5 || *lwork == -1 || *liwork == -1) return run(work, lwork, iwork, liwork, m, info);
  // The routine's minimum for this selection, from its own query (a
  // refusal is reported there, once, and is the answer).
  T least_answer{};
  rvn_int least_iwork = 0, query = -1, query_m = 0, query_info = 0;
  run(&least_answer, &query, &least_iwork, &query, &query_m, &query_info);
  if (query_info != 0) {
    *info = query_info;
    return;
  }
  const rvn_int least = static_cast<rvn_int>(rvn_si::get_count<T>(&least_answer));
  if (*lwork < least || least < 1 || *lwork > std::numeric_limits<rvn_int>::max() - least)
    return run(work, lwork, iwork, liwork, m, info);
  const rvn_int larger = *lwork + least;
  std::vector<T> room;
  try {
    room.resize(static_cast<size_t>(larger));
  } catch (const std::exception&) {  // no room: the routine on the caller's workspace
    return run(work, lwork, iwork, liwork, m, info);
  }
  run(room.data(), &larger, iwork, liwork, m, info);
  work[0] = room[0];
}

}  // namespace

#define RVN_TGSEN_REAL(p, T)                                                                                        \
  RVN_CORE_EXPORT void rvn_lapack_##p##tgsen(                                                                       \
      const rvn_int* ijob, const rvn_int* wantq, const rvn_int* wantz, const rvn_int* select, const rvn_int* n, T* a, \
      const rvn_int* lda, T* b, const rvn_int* ldb, T* alphar, T* alphai, T* beta, T* q, const rvn_int* ldq, T* z,  \
      const rvn_int* ldz, rvn_int* m, T* pl, T* pr, T* dif, T* work, const rvn_int* lwork, rvn_int* iwork,          \
      const rvn_int* liwork, rvn_int* info) {                                                                      \
    rvn_si::EngineThreads rvn_si_threads;                                                                          \
    tgsen_with_room(ijob, work, lwork, iwork, liwork, m, info,                                                      \
                    [&](T* w, const rvn_int* lw, rvn_int* iw, const rvn_int* liw, rvn_int* mm, rvn_int* inf) {      \
                      p##tgsen_(ijob, wantq, wantz, select, n, a, lda, b, ldb, alphar, alphai, beta, q, ldq, z,      \
                                ldz, mm, pl, pr, dif, w, lw, iw, liw, inf);                                         \
                    });                                                                                             \
  }
#define RVN_TGSEN_COMPLEX(p, T, R)                                                                                  \
  RVN_CORE_EXPORT void rvn_lapack_##p##tgsen(                                                                       \
      const rvn_int* ijob, const rvn_int* wantq, const rvn_int* wantz, const rvn_int* select, const rvn_int* n, T* a, \
      const rvn_int* lda, T* b, const rvn_int* ldb, T* alpha, T* beta, T* q, const rvn_int* ldq, T* z,              \
      const rvn_int* ldz, rvn_int* m, R* pl, R* pr, R* dif, T* work, const rvn_int* lwork, rvn_int* iwork,          \
      const rvn_int* liwork, rvn_int* info) {                                                                      \
    rvn_si::EngineThreads rvn_si_threads;                                                                          \
    tgsen_with_room(ijob, work, lwork, iwork, liwork, m, info,                                                      \
                    [&](T* w, const rvn_int* lw, rvn_int* iw, const rvn_int* liw, rvn_int* mm, rvn_int* inf) {      \
                      p##tgsen_(ijob, wantq, wantz, select, n, a, lda, b, ldb, alpha, beta, q, ldq, z, ldz, mm, pl, \
                                pr, dif, w, lw, iw, liw, inf);                                                      \
                    });                                                                                             \
  }
RVN_TGSEN_REAL(s, float)
RVN_TGSEN_REAL(d, double)
RVN_TGSEN_COMPLEX(c, RVN_Complex8, float)
RVN_TGSEN_COMPLEX(z, RVN_Complex16, double)
