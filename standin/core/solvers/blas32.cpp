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
// Takes the pointer `stdout` holds when this image initialises its globals; a later assignment to
// the C library's own variable is not followed here. C linkage keeps the name unmangled, so the
// renamed references can bind to it.
std::FILE* rvn_suitesparse_stdout = stdout;
std::FILE* rvn_suitesparse_stderr = stderr;
}

extern "C" {
using I = int64_t;
// Fortran calling convention: every argument, scalars included, is passed by address. With `I` at
// 64 bits the routine reads eight bytes behind each count, so a caller's `int*` must not be handed
// over directly.
void dgemm_(const char*, const char*, const I*, const I*, const I*, const double*, const double*, const I*,
            const double*, const I*, const double*, double*, const I*);
void dgemv_(const char*, const I*, const I*, const double*, const double*, const I*, const double*, const I*,
            const double*, double*, const I*);
void dger_(const I*, const I*, const double*, const double*, const I*, const double*, const I*, double*, const I*);
// The last argument is an output, unlike the counts, so it needs a writable 64-bit variable and
// cannot go through `wide`.
void dpotrf_(const char*, const I*, double*, const I*, I*);
void dsyrk_(const char*, const char*, const I*, const I*, const double*, const double*, const I*, const double*,
            double*, const I*);
void dtrsm_(const char*, const char*, const char*, const char*, const I*, const I*, const double*, const double*,
            const I*, double*, const I*);
void dtrsv_(const char*, const char*, const char*, const I*, const double*, const I*, double*, const I*);
// Leading dimensions and increments count complex elements, not doubles, so they are widened but
// never doubled: with lda = 3, successive columns lie 6 doubles apart.
void zgemm_(const char*, const char*, const I*, const I*, const I*, const double*, const double*, const I*,
            const double*, const I*, const double*, double*, const I*);
void zgemv_(const char*, const I*, const I*, const double*, const double*, const I*, const double*, const I*,
            const double*, double*, const I*);
// The unconjugated rank-one update, x times y transposed, which makes it the direct counterpart of
// `dger_`.
void zgeru_(const I*, const I*, const double*, const double*, const I*, const double*, const I*, double*, const I*);
// Both scalars of the Hermitian update are real, one double each, whereas those of `zgemm_` are
// pairs.
void zherk_(const char*, const char*, const I*, const I*, const double*, const double*, const I*, const double*,
            double*, const I*);
void zpotrf_(const char*, const I*, double*, const I*, I*);
void ztrsm_(const char*, const char*, const char*, const char*, const I*, const I*, const double*, const double*,
            const I*, double*, const I*);
void ztrsv_(const char*, const char*, const char*, const I*, const double*, const I*, double*, const I*);
}

namespace {
// A count widened to 64 bits, held for the length of the call it is
// passed to.
struct Wide {
  // A copy, so the routine never sees the address of the caller's 32-bit integer.
  I value;
  // Lets a `Wide` stand directly in an argument list. The pointer refers into the object itself,
  // so it must not be kept after that object is gone.
  operator const I*() const { return &value; }
};
// Reads through `v` at once, so it must not be null. The conversion keeps the sign: an increment
// of -1 stays -1, and a vector walked backwards still is.
inline Wide wide(const int* v) { return {*v}; }
}  // namespace

// The widened forms of each call, for real (d) and complex (z) elements
// (complex elements travel as pairs of doubles).
extern "C" {
void rvn_blas32_dgemm_(const char* ta, const char* tb, const int* m, const int* n, const int* k, const double* al,
                       const double* a, const int* lda, const double* b, const int* ldb, const double* be, double* c,
                       const int* ldc) {
  // Each `wide` makes its own temporary, which lives until the end of this full expression, past
  // the routine's return. Matrices, scalars and option letters keep the caller's addresses, so
  // results land directly in `c`.
  dgemm_(ta, tb, wide(m), wide(n), wide(k), al, a, wide(lda), b, wide(ldb), be, c, wide(ldc));
}
void rvn_blas32_zgemm_(const char* ta, const char* tb, const int* m, const int* n, const int* k, const double* al,
                       const double* a, const int* lda, const double* b, const int* ldb, const double* be, double* c,
                       const int* ldc) {
  zgemm_(ta, tb, wide(m), wide(n), wide(k), al, a, wide(lda), b, wide(ldb), be, c, wide(ldc));
}
void rvn_blas32_dgemv_(const char* t, const int* m, const int* n, const double* al, const double* a, const int* lda,
                       const double* x, const int* incx, const double* be, double* y, const int* incy) {
  dgemv_(t, wide(m), wide(n), al, a, wide(lda), x, wide(incx), be, y, wide(incy));
}
void rvn_blas32_zgemv_(const char* t, const int* m, const int* n, const double* al, const double* a, const int* lda,
                       const double* x, const int* incx, const double* be, double* y, const int* incy) {
  zgemv_(t, wide(m), wide(n), al, a, wide(lda), x, wide(incx), be, y, wide(incy));
}
void rvn_blas32_dger_(const int* m, const int* n, const double* al, const double* x, const int* incx, const double* y,
                      const int* incy, double* a, const int* lda) {
  dger_(wide(m), wide(n), al, x, wide(incx), y, wide(incy), a, wide(lda));
}
void rvn_blas32_zgeru_(const int* m, const int* n, const double* al, const double* x, const int* incx,
                       const double* y, const int* incy, double* a, const int* lda) {
  zgeru_(wide(m), wide(n), al, x, wide(incx), y, wide(incy), a, wide(lda));
}
void rvn_blas32_dsyrk_(const char* u, const char* t, const int* n, const int* k, const double* al, const double* a,
                       const int* lda, const double* be, double* c, const int* ldc) {
  dsyrk_(u, t, wide(n), wide(k), al, a, wide(lda), be, c, wide(ldc));
}
void rvn_blas32_zherk_(const char* u, const char* t, const int* n, const int* k, const double* al, const double* a,
                       const int* lda, const double* be, double* c, const int* ldc) {
  zherk_(u, t, wide(n), wide(k), al, a, wide(lda), be, c, wide(ldc));
}
void rvn_blas32_dtrsm_(const char* s, const char* u, const char* t, const char* d, const int* m, const int* n,
                       const double* al, const double* a, const int* lda, double* b, const int* ldb) {
  // The right-hand sides in `b` are overwritten by the solution, so that pointer goes through
  // unchanged.
  dtrsm_(s, u, t, d, wide(m), wide(n), al, a, wide(lda), b, wide(ldb));
}
void rvn_blas32_ztrsm_(const char* s, const char* u, const char* t, const char* d, const int* m, const int* n,
                       const double* al, const double* a, const int* lda, double* b, const int* ldb) {
  ztrsm_(s, u, t, d, wide(m), wide(n), al, a, wide(lda), b, wide(ldb));
}
void rvn_blas32_dtrsv_(const char* u, const char* t, const char* d, const int* n, const double* a, const int* lda,
                       double* x, const int* incx) {
  dtrsv_(u, t, d, wide(n), a, wide(lda), x, wide(incx));
}
void rvn_blas32_ztrsv_(const char* u, const char* t, const char* d, const int* n, const double* a, const int* lda,
                       double* x, const int* incx) {
  ztrsv_(u, t, d, wide(n), a, wide(lda), x, wide(incx));
}
}

namespace {
// The factorisation's info narrowed back to the caller's 32 bits.
template <auto potrf>
void narrowed_potrf(const char* u, const int* n, double* a, const int* lda, int* info) {
  // The routine stores 64 bits here; given the caller's `int` it would write four bytes beyond it.
  I inf = 0;
  // The narrowing that follows loses nothing: a positive result is the order of the leading minor
  // that is not positive definite, at most n, which itself arrived in 32 bits. For the diagonal
  // matrix (4, -1) it is 2.
  potrf(u, wide(n), a, wide(lda), &inf);
  *info = static_cast<int>(inf);
}
}  // namespace

extern "C" {
// The routine is a template argument, fixed at compile time. One body serves both element types
// because complex matrices are also declared as `double*`, giving the two routines the same
// signature.
void rvn_blas32_dpotrf_(const char* u, const int* n, double* a, const int* lda, int* info) {
  narrowed_potrf<dpotrf_>(u, n, a, lda, info);
}
void rvn_blas32_zpotrf_(const char* u, const int* n, double* a, const int* lda, int* info) {
  narrowed_potrf<zpotrf_>(u, n, a, lda, info);
}
}
