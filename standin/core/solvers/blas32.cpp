// The BLAS and LAPACK calls of the SuiteSparse factorisations, which count
// in 32 bits: their archives are copied with these calls renamed to
// rvn_blas32_* (blas32.syms), and each adapter widens the integers and
// calls the 64-bit routine. No character length arguments pass. Their
// code is position-dependent in its reads of the C library's stdout and
// stderr, which are renamed too: to the two streams defined here, inside
// the image that links them.
#include <cstdint>
#include <cstdio>

extern "C" {
std::FILE* rvn_suitesparse_stdout = stdout;
std::FILE* rvn_suitesparse_stderr = stderr;
}

extern "C" {
using I = int64_t;
void dgemm_(const char*, const char*, const I*, const I*, const I*, const double*, const double*, const I*,
            const double*, const I*, const double*, double*, const I*);
void dgemv_(const char*, const I*, const I*, const double*, const double*, const I*, const double*, const I*,
            const double*, double*, const I*);
void dger_(const I*, const I*, const double*, const double*, const I*, const double*, const I*, double*, const I*);
void dpotrf_(const char*, const I*, double*, const I*, I*);
void dsyrk_(const char*, const char*, const I*, const I*, const double*, const double*, const I*, const double*,
            double*, const I*);
void dtrsm_(const char*, const char*, const char*, const char*, const I*, const I*, const double*, const double*,
            const I*, double*, const I*);
void dtrsv_(const char*, const char*, const char*, const I*, const double*, const I*, double*, const I*);
void zgemm_(const char*, const char*, const I*, const I*, const I*, const double*, const double*, const I*,
            const double*, const I*, const double*, double*, const I*);
void zgemv_(const char*, const I*, const I*, const double*, const double*, const I*, const double*, const I*,
            const double*, double*, const I*);
void zgeru_(const I*, const I*, const double*, const double*, const I*, const double*, const I*, double*, const I*);
void zherk_(const char*, const char*, const I*, const I*, const double*, const double*, const I*, const double*,
            double*, const I*);
void zpotrf_(const char*, const I*, double*, const I*, I*);
void ztrsm_(const char*, const char*, const char*, const char*, const I*, const I*, const double*, const double*,
            const I*, double*, const I*);
void ztrsv_(const char*, const char*, const char*, const I*, const double*, const I*, double*, const I*);
}

namespace {
inline I w(const int* v) { return *v; }
}  // namespace

// The widened forms of each call, for real (d) and complex (z) elements
// (complex elements travel as pairs of doubles).
#define RVN_BLAS32_GEMM(p)                                                                                        \
  extern "C" void rvn_blas32_##p##gemm_(const char* ta, const char* tb, const int* m, const int* n, const int* k, \
                                        const double* al, const double* a, const int* lda, const double* b,      \
                                        const int* ldb, const double* be, double* c, const int* ldc) {           \
    const I M = w(m), N = w(n), K = w(k), LA = w(lda), LB = w(ldb), LC = w(ldc);                                 \
    p##gemm_(ta, tb, &M, &N, &K, al, a, &LA, b, &LB, be, c, &LC);                                                \
  }
#define RVN_BLAS32_GEMV(p)                                                                                       \
  extern "C" void rvn_blas32_##p##gemv_(const char* t, const int* m, const int* n, const double* al,            \
                                        const double* a, const int* lda, const double* x, const int* incx,      \
                                        const double* be, double* y, const int* incy) {                         \
    const I M = w(m), N = w(n), LA = w(lda), IX = w(incx), IY = w(incy);                                        \
    p##gemv_(t, &M, &N, al, a, &LA, x, &IX, be, y, &IY);                                                        \
  }
#define RVN_BLAS32_GER(name, target)                                                                              \
  extern "C" void rvn_blas32_##name##_(const int* m, const int* n, const double* al, const double* x,           \
                                       const int* incx, const double* y, const int* incy, double* a,            \
                                       const int* lda) {                                                        \
    const I M = w(m), N = w(n), IX = w(incx), IY = w(incy), LA = w(lda);                                        \
    target##_(&M, &N, al, x, &IX, y, &IY, a, &LA);                                                              \
  }
#define RVN_BLAS32_POTRF(p)                                                                                      \
  extern "C" void rvn_blas32_##p##potrf_(const char* u, const int* n, double* a, const int* lda, int* info) {   \
    const I N = w(n), LA = w(lda);                                                                              \
    I inf = 0;                                                                                                  \
    p##potrf_(u, &N, a, &LA, &inf);                                                                             \
    *info = static_cast<int>(inf);                                                                              \
  }
#define RVN_BLAS32_RK(name)                                                                                      \
  extern "C" void rvn_blas32_##name##_(const char* u, const char* t, const int* n, const int* k, const double* al, \
                                       const double* a, const int* lda, const double* be, double* c,            \
                                       const int* ldc) {                                                        \
    const I N = w(n), K = w(k), LA = w(lda), LC = w(ldc);                                                       \
    name##_(u, t, &N, &K, al, a, &LA, be, c, &LC);                                                              \
  }
#define RVN_BLAS32_TRSM(p)                                                                                       \
  extern "C" void rvn_blas32_##p##trsm_(const char* s, const char* u, const char* t, const char* d, const int* m, \
                                        const int* n, const double* al, const double* a, const int* lda,        \
                                        double* b, const int* ldb) {                                            \
    const I M = w(m), N = w(n), LA = w(lda), LB = w(ldb);                                                       \
    p##trsm_(s, u, t, d, &M, &N, al, a, &LA, b, &LB);                                                           \
  }
#define RVN_BLAS32_TRSV(p)                                                                                       \
  extern "C" void rvn_blas32_##p##trsv_(const char* u, const char* t, const char* d, const int* n,              \
                                        const double* a, const int* lda, double* x, const int* incx) {          \
    const I N = w(n), LA = w(lda), IX = w(incx);                                                                \
    p##trsv_(u, t, d, &N, a, &LA, x, &IX);                                                                      \
  }

RVN_BLAS32_GEMM(d)
RVN_BLAS32_GEMM(z)
RVN_BLAS32_GEMV(d)
RVN_BLAS32_GEMV(z)
RVN_BLAS32_GER(dger, dger)
RVN_BLAS32_GER(zgeru, zgeru)
RVN_BLAS32_POTRF(d)
RVN_BLAS32_POTRF(z)
RVN_BLAS32_RK(dsyrk)
RVN_BLAS32_RK(zherk)
RVN_BLAS32_TRSM(d)
RVN_BLAS32_TRSM(z)
RVN_BLAS32_TRSV(d)
RVN_BLAS32_TRSV(z)
