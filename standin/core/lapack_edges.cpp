// LAPACK routines of the engine that read outside the extents their
// arguments describe at edge sizes. The link wraps their names
// (CMakeLists.txt), so every call in the core comes here first, the
// entries' and the other routines' alike; each edge is computed within the
// caller's arrays and every other call goes to the routine unchanged.
//   - ?gtsv and ?gelss with no right-hand sides still read (and ?gtsv
//     writes) the first column of b, which then holds no element: they
//     work on a column of their own instead, once the caller's ldb passes
//     the routine's test.
//   - ?pbstf with kd above n - 1 splits the matrix at (n + kd) / 2, past
//     its last column, and walks the band beyond it: with the split at n,
//     as the routine means, its steps are those of the unblocked band
//     Cholesky factorisation ?pbtf2, which is computed instead.
//   - ?sbgst and ?hbgst split S at (n + kb) / 2 as ?pbstf does, and walk
//     the bands beyond their last column when kb is above n + 1: with kb
//     above n, the factor of ?pbstf is the one split at n (see above), and
//     so is the reduction's with kb = n, the band of S then starting kb - n
//     rows further down in upper storage; that is computed instead.
//   - The real divide-and-conquer generalized band drivers ?sbgvd of order
//     1 take the one element of work their documentation asks for (and
//     their query answers) and use 2n of it in the reduction, n^2 more for
//     the eigenvectors and one after them: such a call computes on work
//     arrays of its own of the sizes the routine takes for larger orders.
//   - ?laset walks every column of an empty matrix whose other count is
//     huge, as the least-squares drivers meet it for no rows and a huge
//     count of right-hand sides: an empty matrix returns at once.
//   - The real two-stage band expert drivers ?sbevx_2stage answer a
//     workspace query with 2n plus the two reduction stages' sizes, while
//     the bisection after them takes 4n more than the second stage's part
//     after the first 2n and the first stage's: the answer is raised by 4n,
//     which covers it.

#include <algorithm>
#include <cstdlib>

#include "rvn/kinds.h"
#include "rvn_types.h"

// The engine's routines, in the four precisions (the real ones for the
// drivers that have no complex form), and the unblocked band factorisation.
template <class T>
using gtsv_fn = void(const rvn_int*, const rvn_int*, T*, T*, T*, T*, const rvn_int*, rvn_int*);
template <class T, class R, class... Rwork>
using gelss_fn = void(const rvn_int*, const rvn_int*, const rvn_int*, T*, const rvn_int*, T*, const rvn_int*, R*,
                      const R*, rvn_int*, T*, const rvn_int*, Rwork*..., rvn_int*);
template <class T>
using pbstf_fn = void(const char*, const rvn_int*, const rvn_int*, T*, const rvn_int*, rvn_int*);
template <class T>
using laset_fn = void(const char*, const rvn_int*, const rvn_int*, const T*, const T*, T*, const rvn_int*, int64_t);
template <class T, class... Rwork>
using sbgst_fn = void(const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*, T*, const rvn_int*,
                      const T*, const rvn_int*, T*, const rvn_int*, T*, Rwork*..., rvn_int*, int64_t, int64_t);
template <class T>
using sbgvd_fn = void(const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*, T*, const rvn_int*,
                      T*, const rvn_int*, T*, T*, const rvn_int*, T*, const rvn_int*, rvn_int*, const rvn_int*,
                      rvn_int*, int64_t, int64_t);
template <class T>
using sbevx_2stage_fn = void(const char*, const char*, const char*, const rvn_int*, const rvn_int*, T*,
                             const rvn_int*, T*, const rvn_int*, const T*, const T*, const rvn_int*, const rvn_int*,
                             const T*, rvn_int*, T*, T*, const rvn_int*, T*, const rvn_int*, rvn_int*, rvn_int*,
                             rvn_int*);

extern "C" {
gtsv_fn<float> __real_sgtsv_;
gtsv_fn<double> __real_dgtsv_;
gtsv_fn<RVN_Complex8> __real_cgtsv_;
gtsv_fn<RVN_Complex16> __real_zgtsv_;
gelss_fn<float, float> __real_sgelss_;
gelss_fn<double, double> __real_dgelss_;
gelss_fn<RVN_Complex8, float, float> __real_cgelss_;
gelss_fn<RVN_Complex16, double, double> __real_zgelss_;
pbstf_fn<float> __real_spbstf_, spbtf2_;
pbstf_fn<double> __real_dpbstf_, dpbtf2_;
pbstf_fn<RVN_Complex8> __real_cpbstf_, cpbtf2_;
pbstf_fn<RVN_Complex16> __real_zpbstf_, zpbtf2_;
laset_fn<float> __real_slaset_;
laset_fn<double> __real_dlaset_;
laset_fn<RVN_Complex8> __real_claset_;
laset_fn<RVN_Complex16> __real_zlaset_;
sbgst_fn<float> __real_ssbgst_;
sbgst_fn<double> __real_dsbgst_;
sbgst_fn<RVN_Complex8, float> __real_chbgst_;
sbgst_fn<RVN_Complex16, double> __real_zhbgst_;
sbgvd_fn<float> __real_ssbgvd_;
sbgvd_fn<double> __real_dsbgvd_;
sbevx_2stage_fn<float> __real_rvn_ref_ssbevx_2stage_;
sbevx_2stage_fn<double> __real_dsbevx_2stage_;
}

namespace {

// A zeroed column of n elements for the routine to use as b, or null.
template <class T> T* column(rvn_int n) {
  return static_cast<T*>(std::calloc(static_cast<size_t>(std::max<rvn_int>(1, n)), sizeof(T)));
}

bool upper_or_lower(const char* uplo) { return *uplo == 'U' || *uplo == 'u' || *uplo == 'L' || *uplo == 'l'; }

template <auto real, class T>
void gtsv(const rvn_int* n, const rvn_int* nrhs, T* dl, T* d, T* du, T* b, const rvn_int* ldb, rvn_int* info) {
  if (*nrhs == 0 && *n > 0 && *ldb >= *n)
    if (T* own = column<T>(*n)) {
      real(n, nrhs, dl, d, du, own, n, info);
      return std::free(own);
    }
  real(n, nrhs, dl, d, du, b, ldb, info);
}

// The real and the complex forms differ by the complex ones' rwork, which
// passes through (Rwork is empty for the real ones).
template <auto real, class T, class R, class... Rwork>
void gelss(const rvn_int* m, const rvn_int* n, const rvn_int* nrhs, T* a, const rvn_int* lda, T* b,
           const rvn_int* ldb, R* s, const R* rcond, rvn_int* rank, T* work, const rvn_int* lwork, rvn_int* info,
           Rwork*... rwork) {
  const rvn_int rows = std::max<rvn_int>({1, *m, *n});
  if (*nrhs == 0 && *m >= 0 && *n >= 0 && *ldb >= rows)
    if (T* own = column<T>(rows)) {
      real(m, n, nrhs, a, lda, own, &rows, s, rcond, rank, work, lwork, rwork..., info);
      return std::free(own);
    }
  real(m, n, nrhs, a, lda, b, ldb, s, rcond, rank, work, lwork, rwork..., info);
}

template <auto real, auto pbtf2, class T>
void pbstf(const char* uplo, const rvn_int* n, const rvn_int* kd, T* ab, const rvn_int* ldab, rvn_int* info) {
  if (upper_or_lower(uplo) && *n > 0 && *kd >= *n && *ldab > *kd) return pbtf2(uplo, n, kd, ab, ldab, info);
  real(uplo, n, kd, ab, ldab, info);
}

template <auto real, class T>
void laset(const char* uplo, const rvn_int* m, const rvn_int* n, const T* alpha, const T* beta, T* a,
           const rvn_int* lda, int64_t uplo_len) {
  if (*m > 0 && *n > 0) real(uplo, m, n, alpha, beta, a, lda, uplo_len);
}

}  // namespace

bool upper(const char* uplo) { return *uplo == 'U' || *uplo == 'u'; }

namespace {

// The reduction of the real forms takes 2n elements of work, the complex
// forms' n and n real ones (rwork, empty for the real forms).
template <auto real, class T, class... Rwork>
void sbgst(const char* vect, const char* uplo, const rvn_int* n, const rvn_int* ka, const rvn_int* kb, T* ab,
           const rvn_int* ldab, const T* bb, const rvn_int* ldbb, T* x, const rvn_int* ldx, T* work, rvn_int* info,
           int64_t vect_len, int64_t uplo_len, Rwork*... rwork) {
  if (upper_or_lower(uplo) && *n > 0 && *kb > *n && *ka >= *kb && *ldab > *ka && *ldbb > *kb) {
    const rvn_int split = *n;
    const T* s = upper(uplo) ? bb + (*kb - *n) : bb;
    return real(vect, uplo, n, ka, &split, ab, ldab, s, ldbb, x, ldx, work, rwork..., info, vect_len, uplo_len);
  }
  real(vect, uplo, n, ka, kb, ab, ldab, bb, ldbb, x, ldx, work, rwork..., info, vect_len, uplo_len);
}

// Order 1: the reduction's 2 elements, the eigenvector's 1 and one more
// for the tridiagonal solver, as 1 + 5n + 2n^2 and 3 + 5n of larger
// orders give them; the caller's arrays hold what the routine answers.
template <auto real, class T>
void sbgvd(const char* jobz, const char* uplo, const rvn_int* n, const rvn_int* ka, const rvn_int* kb, T* ab,
           const rvn_int* ldab, T* bb, const rvn_int* ldbb, T* w, T* z, const rvn_int* ldz, T* work,
           const rvn_int* lwork, rvn_int* iwork, const rvn_int* liwork, rvn_int* info, int64_t jobz_len,
           int64_t uplo_len) {
  if (*n == 1 && *lwork >= 1 && *liwork >= 1) {
    T own[8] = {};
    rvn_int iown[8] = {};
    const rvn_int lown = 8;
    real(jobz, uplo, n, ka, kb, ab, ldab, bb, ldbb, w, z, ldz, own, &lown, iown, &lown, info, jobz_len, uplo_len);
    if (*info >= 0) work[0] = 1, iwork[0] = 1;
    return;
  }
  real(jobz, uplo, n, ka, kb, ab, ldab, bb, ldbb, w, z, ldz, work, lwork, iwork, liwork, info, jobz_len, uplo_len);
}

template <auto real, class T>
void sbevx_2stage(const char* jobz, const char* range, const char* uplo, const rvn_int* n, const rvn_int* kd, T* ab,
                  const rvn_int* ldab, T* q, const rvn_int* ldq, const T* vl, const T* vu, const rvn_int* il,
                  const rvn_int* iu, const T* abstol, rvn_int* m, T* w, T* z, const rvn_int* ldz, T* work,
                  const rvn_int* lwork, rvn_int* iwork, rvn_int* ifail, rvn_int* info) {
  real(jobz, range, uplo, n, kd, ab, ldab, q, ldq, vl, vu, il, iu, abstol, m, w, z, ldz, work, lwork, iwork, ifail,
       info);
  if (*lwork == -1 && *info == 0 && *n > 1) work[0] += static_cast<T>(4 * *n);
}

}  // namespace

// The wrapped names, one per routine and precision.
extern "C" {
using C8 = RVN_Complex8;
using C16 = RVN_Complex16;
using I = rvn_int;

void __wrap_sgtsv_(const I* n, const I* nrhs, float* dl, float* d, float* du, float* b, const I* ldb, I* info) {
  gtsv<__real_sgtsv_>(n, nrhs, dl, d, du, b, ldb, info);
}
void __wrap_dgtsv_(const I* n, const I* nrhs, double* dl, double* d, double* du, double* b, const I* ldb, I* info) {
  gtsv<__real_dgtsv_>(n, nrhs, dl, d, du, b, ldb, info);
}
void __wrap_cgtsv_(const I* n, const I* nrhs, C8* dl, C8* d, C8* du, C8* b, const I* ldb, I* info) {
  gtsv<__real_cgtsv_>(n, nrhs, dl, d, du, b, ldb, info);
}
void __wrap_zgtsv_(const I* n, const I* nrhs, C16* dl, C16* d, C16* du, C16* b, const I* ldb, I* info) {
  gtsv<__real_zgtsv_>(n, nrhs, dl, d, du, b, ldb, info);
}

void __wrap_sgelss_(const I* m, const I* n, const I* nrhs, float* a, const I* lda, float* b, const I* ldb, float* s,
                    const float* rcond, I* rank, float* work, const I* lwork, I* info) {
  gelss<__real_sgelss_>(m, n, nrhs, a, lda, b, ldb, s, rcond, rank, work, lwork, info);
}
void __wrap_dgelss_(const I* m, const I* n, const I* nrhs, double* a, const I* lda, double* b, const I* ldb, double* s,
                    const double* rcond, I* rank, double* work, const I* lwork, I* info) {
  gelss<__real_dgelss_>(m, n, nrhs, a, lda, b, ldb, s, rcond, rank, work, lwork, info);
}
void __wrap_cgelss_(const I* m, const I* n, const I* nrhs, C8* a, const I* lda, C8* b, const I* ldb, float* s,
                    const float* rcond, I* rank, C8* work, const I* lwork, float* rwork, I* info) {
  gelss<__real_cgelss_>(m, n, nrhs, a, lda, b, ldb, s, rcond, rank, work, lwork, info, rwork);
}
void __wrap_zgelss_(const I* m, const I* n, const I* nrhs, C16* a, const I* lda, C16* b, const I* ldb, double* s,
                    const double* rcond, I* rank, C16* work, const I* lwork, double* rwork, I* info) {
  gelss<__real_zgelss_>(m, n, nrhs, a, lda, b, ldb, s, rcond, rank, work, lwork, info, rwork);
}

void __wrap_spbstf_(const char* uplo, const I* n, const I* kd, float* ab, const I* ldab, I* info) {
  pbstf<__real_spbstf_, spbtf2_>(uplo, n, kd, ab, ldab, info);
}
void __wrap_dpbstf_(const char* uplo, const I* n, const I* kd, double* ab, const I* ldab, I* info) {
  pbstf<__real_dpbstf_, dpbtf2_>(uplo, n, kd, ab, ldab, info);
}
void __wrap_cpbstf_(const char* uplo, const I* n, const I* kd, C8* ab, const I* ldab, I* info) {
  pbstf<__real_cpbstf_, cpbtf2_>(uplo, n, kd, ab, ldab, info);
}
void __wrap_zpbstf_(const char* uplo, const I* n, const I* kd, C16* ab, const I* ldab, I* info) {
  pbstf<__real_zpbstf_, zpbtf2_>(uplo, n, kd, ab, ldab, info);
}

void __wrap_slaset_(const char* uplo, const I* m, const I* n, const float* alpha, const float* beta, float* a,
                    const I* lda, int64_t uplo_len) {
  laset<__real_slaset_>(uplo, m, n, alpha, beta, a, lda, uplo_len);
}
void __wrap_dlaset_(const char* uplo, const I* m, const I* n, const double* alpha, const double* beta, double* a,
                    const I* lda, int64_t uplo_len) {
  laset<__real_dlaset_>(uplo, m, n, alpha, beta, a, lda, uplo_len);
}
void __wrap_claset_(const char* uplo, const I* m, const I* n, const C8* alpha, const C8* beta, C8* a, const I* lda,
                    int64_t uplo_len) {
  laset<__real_claset_>(uplo, m, n, alpha, beta, a, lda, uplo_len);
}
void __wrap_zlaset_(const char* uplo, const I* m, const I* n, const C16* alpha, const C16* beta, C16* a, const I* lda,
                    int64_t uplo_len) {
  laset<__real_zlaset_>(uplo, m, n, alpha, beta, a, lda, uplo_len);
}

void __wrap_ssbgst_(const char* vect, const char* uplo, const I* n, const I* ka, const I* kb, float* ab, const I* ldab,
                    const float* bb, const I* ldbb, float* x, const I* ldx, float* work, I* info, int64_t vect_len,
                    int64_t uplo_len) {
  sbgst<__real_ssbgst_>(vect, uplo, n, ka, kb, ab, ldab, bb, ldbb, x, ldx, work, info, vect_len, uplo_len);
}
void __wrap_dsbgst_(const char* vect, const char* uplo, const I* n, const I* ka, const I* kb, double* ab,
                    const I* ldab, const double* bb, const I* ldbb, double* x, const I* ldx, double* work, I* info,
                    int64_t vect_len, int64_t uplo_len) {
  sbgst<__real_dsbgst_>(vect, uplo, n, ka, kb, ab, ldab, bb, ldbb, x, ldx, work, info, vect_len, uplo_len);
}
void __wrap_chbgst_(const char* vect, const char* uplo, const I* n, const I* ka, const I* kb, C8* ab, const I* ldab,
                    const C8* bb, const I* ldbb, C8* x, const I* ldx, C8* work, float* rwork, I* info,
                    int64_t vect_len, int64_t uplo_len) {
  sbgst<__real_chbgst_>(vect, uplo, n, ka, kb, ab, ldab, bb, ldbb, x, ldx, work, info, vect_len, uplo_len,
                                   rwork);
}
void __wrap_zhbgst_(const char* vect, const char* uplo, const I* n, const I* ka, const I* kb, C16* ab, const I* ldab,
                    const C16* bb, const I* ldbb, C16* x, const I* ldx, C16* work, double* rwork, I* info,
                    int64_t vect_len, int64_t uplo_len) {
  sbgst<__real_zhbgst_>(vect, uplo, n, ka, kb, ab, ldab, bb, ldbb, x, ldx, work, info, vect_len,
                                     uplo_len, rwork);
}

void __wrap_ssbgvd_(const char* jobz, const char* uplo, const I* n, const I* ka, const I* kb, float* ab, const I* ldab,
                    float* bb, const I* ldbb, float* w, float* z, const I* ldz, float* work, const I* lwork, I* iwork,
                    const I* liwork, I* info, int64_t jobz_len, int64_t uplo_len) {
  sbgvd<__real_ssbgvd_>(jobz, uplo, n, ka, kb, ab, ldab, bb, ldbb, w, z, ldz, work, lwork, iwork, liwork, info,
                               jobz_len, uplo_len);
}
void __wrap_dsbgvd_(const char* jobz, const char* uplo, const I* n, const I* ka, const I* kb, double* ab,
                    const I* ldab, double* bb, const I* ldbb, double* w, double* z, const I* ldz, double* work,
                    const I* lwork, I* iwork, const I* liwork, I* info, int64_t jobz_len, int64_t uplo_len) {
  sbgvd<__real_dsbgvd_>(jobz, uplo, n, ka, kb, ab, ldab, bb, ldbb, w, z, ldz, work, lwork, iwork, liwork, info,
                                jobz_len, uplo_len);
}

void __wrap_rvn_ref_ssbevx_2stage_(const char* jobz, const char* range, const char* uplo, const I* n, const I* kd,
                                   float* ab, const I* ldab, float* q, const I* ldq, const float* vl, const float* vu,
                                   const I* il, const I* iu, const float* abstol, I* m, float* w, float* z,
                                   const I* ldz, float* work, const I* lwork, I* iwork, I* ifail, I* info) {
  sbevx_2stage<__real_rvn_ref_ssbevx_2stage_>(jobz, range, uplo, n, kd, ab, ldab, q, ldq, vl, vu, il, iu, abstol,
                                                     m, w, z, ldz, work, lwork, iwork, ifail, info);
}
void __wrap_dsbevx_2stage_(const char* jobz, const char* range, const char* uplo, const I* n, const I* kd, double* ab,
                           const I* ldab, double* q, const I* ldq, const double* vl, const double* vu, const I* il,
                           const I* iu, const double* abstol, I* m, double* w, double* z, const I* ldz, double* work,
                           const I* lwork, I* iwork, I* ifail, I* info) {
  sbevx_2stage<__real_dsbevx_2stage_>(jobz, range, uplo, n, kd, ab, ldab, q, ldq, vl, vu, il, iu, abstol, m, w,
                                              z, ldz, work, lwork, iwork, ifail, info);
}
}
