// 32-bit integer adapters of the real triangular multiplies, for callers
// that hold their sizes as 32-bit integers. Each widens the sizes and
// leading dimensions, with their sign, into copies of the call's own and
// hands the core entry their addresses; letters, alpha and the arrays go
// on as received. No hook, check or trace, and the caller's integers are
// never written.
#include "rvn/core/blas.h"
#include "rvn/export.h"

#define RVN_TRMM32(name, CORE, T)                                                                                     \
  extern "C" RVN_EXPORT void name(const char* side, const char* uplo, const char* transa, const char* diag,           \
                                  const int32_t* m, const int32_t* n, const T* alpha, const T* a, const int32_t* lda, \
                                  T* b, const int32_t* ldb) {                                                         \
    const rvn_int m64 = *m, n64 = *n, lda64 = *lda, ldb64 = *ldb;                                                     \
    CORE(side, uplo, transa, diag, &m64, &n64, alpha, a, &lda64, b, &ldb64, 1, 1, 1, 1);                              \
  }

// The packed forms have no leading dimension for A.
#define RVN_PTRMM32(name, CORE, T)                                                                          \
  extern "C" RVN_EXPORT void name(const char* side, const char* uplo, const char* transa, const char* diag, \
                                  const int32_t* m, const int32_t* n, const T* alpha, const T* a, T* b,     \
                                  const int32_t* ldb) {                                                     \
    const rvn_int m64 = *m, n64 = *n, ldb64 = *ldb;                                                         \
    CORE(side, uplo, transa, diag, &m64, &n64, alpha, a, b, &ldb64, 1, 1, 1, 1);                            \
  }

RVN_TRMM32(rvn_blas4vml_strmm, rvn_blas_strmm, float)
RVN_TRMM32(rvn_blas4vml_dtrmm, rvn_blas_dtrmm, double)
RVN_PTRMM32(rvn_blas4vml_sptrmm, rvn_blas_sptrmm, float)
RVN_PTRMM32(rvn_blas4vml_dptrmm, rvn_blas_dptrmm, double)
