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

namespace {

// A zeroed column of n elements for the routine to use as b, or null.
template <class T> T* column(rvn_int n) {
  return static_cast<T*>(std::calloc(static_cast<size_t>(std::max<rvn_int>(1, n)), sizeof(T)));
}

bool upper_or_lower(const char* uplo) { return *uplo == 'U' || *uplo == 'u' || *uplo == 'L' || *uplo == 'l'; }

}  // namespace

#define RVN_GTSV_WRAP(p, T)                                                                                     \
  extern "C" void __real_##p##gtsv_(const rvn_int*, const rvn_int*, T*, T*, T*, T*, const rvn_int*, rvn_int*); \
  extern "C" void __wrap_##p##gtsv_(const rvn_int* n, const rvn_int* nrhs, T* dl, T* d, T* du, T* b,            \
                                    const rvn_int* ldb, rvn_int* info) {                                        \
    if (*nrhs == 0 && *n > 0 && *ldb >= *n)                                                                     \
      if (T* own = column<T>(*n)) {                                                                             \
        __real_##p##gtsv_(n, nrhs, dl, d, du, own, n, info);                                                    \
        return std::free(own);                                                                                  \
      }                                                                                                         \
    __real_##p##gtsv_(n, nrhs, dl, d, du, b, ldb, info);                                                        \
  }
RVN_GTSV_WRAP(s, float)
RVN_GTSV_WRAP(d, double)
RVN_GTSV_WRAP(c, RVN_Complex8)
RVN_GTSV_WRAP(z, RVN_Complex16)

// The real and the complex forms differ by the complex ones' rwork.
#define RVN_GELSS_WRAP(p, T, R)                                                             \
  extern "C" void __real_##p##gelss_(const rvn_int*, const rvn_int*, const rvn_int*, T*, const rvn_int*, T*,   \
                                     const rvn_int*, R*, const R*, rvn_int*, T*, const rvn_int* RVN_RWORK_PARAM_##p, \
                                     rvn_int*);                                                                \
  extern "C" void __wrap_##p##gelss_(const rvn_int* m, const rvn_int* n, const rvn_int* nrhs, T* a,            \
                                     const rvn_int* lda, T* b, const rvn_int* ldb, R* s, const R* rcond,       \
                                     rvn_int* rank, T* work, const rvn_int* lwork RVN_RWORK_PARAM_##p, rvn_int* info) { \
    const rvn_int rows = std::max<rvn_int>({1, *m, *n});                                                       \
    if (*nrhs == 0 && *m >= 0 && *n >= 0 && *ldb >= rows)                                                      \
      if (T* own = column<T>(rows)) {                                                                          \
        __real_##p##gelss_(m, n, nrhs, a, lda, own, &rows, s, rcond, rank, work, lwork RVN_RWORK_##p, info);           \
        return std::free(own);                                                                                 \
      }                                                                                                        \
    __real_##p##gelss_(m, n, nrhs, a, lda, b, ldb, s, rcond, rank, work, lwork RVN_RWORK_##p, info);                   \
  }
#define RVN_RWORK_PARAM_s
#define RVN_RWORK_PARAM_d
#define RVN_RWORK_PARAM_c , float* rwork
#define RVN_RWORK_PARAM_z , double* rwork
#define RVN_RWORK_s
#define RVN_RWORK_d
#define RVN_RWORK_c , rwork
#define RVN_RWORK_z , rwork
RVN_GELSS_WRAP(s, float, float)
RVN_GELSS_WRAP(d, double, double)
RVN_GELSS_WRAP(c, RVN_Complex8, float)
RVN_GELSS_WRAP(z, RVN_Complex16, double)

#define RVN_PBSTF_WRAP(p, T)                                                                                   \
  extern "C" void __real_##p##pbstf_(const char*, const rvn_int*, const rvn_int*, T*, const rvn_int*, rvn_int*); \
  extern "C" void p##pbtf2_(const char*, const rvn_int*, const rvn_int*, T*, const rvn_int*, rvn_int*);        \
  extern "C" void __wrap_##p##pbstf_(const char* uplo, const rvn_int* n, const rvn_int* kd, T* ab,             \
                                     const rvn_int* ldab, rvn_int* info) {                                     \
    if (upper_or_lower(uplo) && *n > 0 && *kd >= *n && *ldab > *kd) return p##pbtf2_(uplo, n, kd, ab, ldab, info); \
    __real_##p##pbstf_(uplo, n, kd, ab, ldab, info);                                                           \
  }
RVN_PBSTF_WRAP(s, float)
RVN_PBSTF_WRAP(d, double)
RVN_PBSTF_WRAP(c, RVN_Complex8)
RVN_PBSTF_WRAP(z, RVN_Complex16)

#define RVN_LASET_WRAP(p, T)                                                                                   \
  extern "C" void __real_##p##laset_(const char*, const rvn_int*, const rvn_int*, const T*, const T*, T*,       \
                                     const rvn_int*, int64_t);                                                 \
  extern "C" void __wrap_##p##laset_(const char* uplo, const rvn_int* m, const rvn_int* n, const T* alpha,     \
                                     const T* beta, T* a, const rvn_int* lda, int64_t uplo_len) {              \
    if (*m > 0 && *n > 0) __real_##p##laset_(uplo, m, n, alpha, beta, a, lda, uplo_len);                       \
  }
RVN_LASET_WRAP(s, float)
RVN_LASET_WRAP(d, double)
RVN_LASET_WRAP(c, RVN_Complex8)
RVN_LASET_WRAP(z, RVN_Complex16)

bool upper(const char* uplo) { return *uplo == 'U' || *uplo == 'u'; }

// The reduction of the real forms takes 2n elements of work, the complex
// forms' n and n real ones.
#define RVN_SBGST_WRAP(l, p, T)                                                                    \
  extern "C" void __real_##l##_(const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*, T*,   \
                                const rvn_int*, const T*, const rvn_int*, T*, const rvn_int*, T* RVN_RWORK_PARAM_##p, \
                                rvn_int*, int64_t, int64_t);                                                   \
  extern "C" void __wrap_##l##_(const char* vect, const char* uplo, const rvn_int* n, const rvn_int* ka,       \
                                const rvn_int* kb, T* ab, const rvn_int* ldab, const T* bb, const rvn_int* ldbb, \
                                T* x, const rvn_int* ldx, T* work RVN_RWORK_PARAM_##p, rvn_int* info,          \
                                int64_t vect_len, int64_t uplo_len) {                                          \
    if (upper_or_lower(uplo) && *n > 0 && *kb > *n && *ka >= *kb && *ldab > *ka && *ldbb > *kb) {              \
      const rvn_int split = *n;                                                                                \
      const T* s = upper(uplo) ? bb + (*kb - *n) : bb;                                                         \
      return __real_##l##_(vect, uplo, n, ka, &split, ab, ldab, s, ldbb, x, ldx, work RVN_RWORK_##p, info, vect_len, uplo_len); \
    }                                                                                                          \
    __real_##l##_(vect, uplo, n, ka, kb, ab, ldab, bb, ldbb, x, ldx, work RVN_RWORK_##p, info, vect_len, uplo_len); \
  }
RVN_SBGST_WRAP(ssbgst, s, float)
RVN_SBGST_WRAP(dsbgst, d, double)
RVN_SBGST_WRAP(chbgst, c, RVN_Complex8)
RVN_SBGST_WRAP(zhbgst, z, RVN_Complex16)

// Order 1: the reduction's 2 elements, the eigenvector's 1 and one more
// for the tridiagonal solver, as 1 + 5n + 2n^2 and 3 + 5n of larger
// orders give them; the caller's arrays hold what the routine answers.
#define RVN_SBGVD_WRAP(p, T)                                                                                   \
  extern "C" void __real_##p##sbgvd_(const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*, \
                                     T*, const rvn_int*, T*, const rvn_int*, T*, T*, const rvn_int*, T*,       \
                                     const rvn_int*, rvn_int*, const rvn_int*, rvn_int*, int64_t, int64_t);    \
  extern "C" void __wrap_##p##sbgvd_(const char* jobz, const char* uplo, const rvn_int* n, const rvn_int* ka,  \
                                     const rvn_int* kb, T* ab, const rvn_int* ldab, T* bb, const rvn_int* ldbb, \
                                     T* w, T* z, const rvn_int* ldz, T* work, const rvn_int* lwork,            \
                                     rvn_int* iwork, const rvn_int* liwork, rvn_int* info, int64_t jobz_len,   \
                                     int64_t uplo_len) {                                                       \
    if (*n == 1 && *lwork >= 1 && *liwork >= 1) {                                                             \
      T own[8] = {};                                                                                           \
      rvn_int iown[8] = {};                                                                                    \
      const rvn_int lown = 8;                                                                                  \
      __real_##p##sbgvd_(jobz, uplo, n, ka, kb, ab, ldab, bb, ldbb, w, z, ldz, own, &lown, iown, &lown, info,  \
                         jobz_len, uplo_len);                                                                  \
      if (*info >= 0) work[0] = 1, iwork[0] = 1;                                                               \
      return;                                                                                                  \
    }                                                                                                          \
    __real_##p##sbgvd_(jobz, uplo, n, ka, kb, ab, ldab, bb, ldbb, w, z, ldz, work, lwork, iwork, liwork, info, \
                       jobz_len, uplo_len);                                                                    \
  }
RVN_SBGVD_WRAP(s, float)
RVN_SBGVD_WRAP(d, double)

#define RVN_SBEVX_2STAGE_WRAP(l, T)                                                                            \
  extern "C" void __real_##l##_(const char*, const char*, const char*, const rvn_int*, const rvn_int*, T*,     \
                                const rvn_int*, T*, const rvn_int*, const T*, const T*, const rvn_int*,         \
                                const rvn_int*, const T*, rvn_int*, T*, T*, const rvn_int*, T*, const rvn_int*, \
                                rvn_int*, rvn_int*, rvn_int*);                                                 \
  extern "C" void __wrap_##l##_(const char* jobz, const char* range, const char* uplo, const rvn_int* n,       \
                                const rvn_int* kd, T* ab, const rvn_int* ldab, T* q, const rvn_int* ldq,       \
                                const T* vl, const T* vu, const rvn_int* il, const rvn_int* iu, const T* abstol, \
                                rvn_int* m, T* w, T* z, const rvn_int* ldz, T* work, const rvn_int* lwork,     \
                                rvn_int* iwork, rvn_int* ifail, rvn_int* info) {                               \
    __real_##l##_(jobz, range, uplo, n, kd, ab, ldab, q, ldq, vl, vu, il, iu, abstol, m, w, z, ldz, work, lwork, \
                  iwork, ifail, info);                                                                         \
    if (*lwork == -1 && *info == 0 && *n > 1) work[0] += static_cast<T>(4 * *n);                               \
  }
RVN_SBEVX_2STAGE_WRAP(rvn_ref_ssbevx_2stage, float)
RVN_SBEVX_2STAGE_WRAP(dsbevx_2stage, double)
