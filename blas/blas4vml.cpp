// 32-bit integer adapters of the real triangular multiplies, for callers
// that hold their sizes as 32-bit integers. Each widens the sizes and
// leading dimensions, with their sign, into copies of the call's own and
// hands the core entry their addresses; letters, alpha and the arrays go
// on as received. No hook, check or trace, and the caller's integers are
// never written. The packed forms have no leading dimension for A.
#include "rvn/core/blas.h"
#include "rvn/export.h"

extern "C" RVN_EXPORT void rvn_blas4vml_strmm(const char* side, const char* uplo, const char* transa, const char* diag,
                                              const int32_t* m, const int32_t* n, const float* alpha, const float* a,
                                              const int32_t* lda, float* b, const int32_t* ldb) {
  const rvn_int m64 = *m, n64 = *n, lda64 = *lda, ldb64 = *ldb;
  rvn_blas_strmm(side, uplo, transa, diag, &m64, &n64, alpha, a, &lda64, b, &ldb64, 1, 1, 1, 1);
}

extern "C" RVN_EXPORT void rvn_blas4vml_dtrmm(const char* side, const char* uplo, const char* transa, const char* diag,
                                              const int32_t* m, const int32_t* n, const double* alpha, const double* a,
                                              const int32_t* lda, double* b, const int32_t* ldb) {
  const rvn_int m64 = *m, n64 = *n, lda64 = *lda, ldb64 = *ldb;
  rvn_blas_dtrmm(side, uplo, transa, diag, &m64, &n64, alpha, a, &lda64, b, &ldb64, 1, 1, 1, 1);
}

extern "C" RVN_EXPORT void rvn_blas4vml_sptrmm(const char* side, const char* uplo, const char* transa, const char* diag,
                                               const int32_t* m, const int32_t* n, const float* alpha, const float* a,
                                               float* b, const int32_t* ldb) {
  const rvn_int m64 = *m, n64 = *n, ldb64 = *ldb;
  rvn_blas_sptrmm(side, uplo, transa, diag, &m64, &n64, alpha, a, b, &ldb64, 1, 1, 1, 1);
}

extern "C" RVN_EXPORT void rvn_blas4vml_dptrmm(const char* side, const char* uplo, const char* transa, const char* diag,
                                               const int32_t* m, const int32_t* n, const double* alpha,
                                               const double* a, double* b, const int32_t* ldb) {
  const rvn_int m64 = *m, n64 = *n, ldb64 = *ldb;
  rvn_blas_dptrmm(side, uplo, transa, diag, &m64, &n64, alpha, a, b, &ldb64, 1, 1, 1, 1);
}
