// Matrix-multiply entries of the core stand-in beyond the plain and 3M
// products (those forward to OpenBLAS in blas.cpp): the mixed-precision
// products, the triangular update, the batched and integer products (the
// x-kernels of the direct dispatchers are generated in level3.cpp). The
// layer has checked the arguments of all of them before these are reached.

#include <cmath>
#include <cstdint>

#include "rvn/core/blas.h"
#include "elem.hpp"
#include "export.hpp"
#include "gemm_common.hpp"

// OpenBLAS's plain and 3M products, taking no hidden lengths.
extern "C" {
#define RVN_BLAS_NC(...)
#define RVN_BLAS_CK(l, U, R, TM, FMT, XN, TESTS, ...) void l##_(RVN_PARAMS(__VA_ARGS__));
#include "blas/gemm_plain.def"
#undef RVN_BLAS_NC
#undef RVN_BLAS_CK
}

namespace {

using namespace rvn_standin;

template <class T>
using gemm_fn = void (*)(const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*, const T*,
                         const T*, const rvn_int*, const T*, const rvn_int*, const T*, T*, const rvn_int*);

// Every product of every group, group by group; the matrix addresses run
// on through the groups. The reserved 64-bit argument is not used.
template <class T>
void batch(gemm_fn<T> gemm, const char* transa, const char* transb, const rvn_int* m, const rvn_int* n,
           const rvn_int* k, const T* alpha, const void* a_array, const rvn_int* lda, const void* b_array,
           const rvn_int* ldb, const T* beta, const void* c_array, const rvn_int* ldc, const rvn_int* group_count,
           const rvn_int* group_size) {
  const auto* a = static_cast<const T* const*>(a_array);
  const auto* b = static_cast<const T* const*>(b_array);
  auto* const* c = static_cast<T* const*>(c_array);
  rvn_int product = 0;
  for (rvn_int g = 0; g < *group_count; ++g) {
    for (rvn_int p = 0; p < group_size[g]; ++p, ++product) {
      gemm(&transa[g], &transb[g], &m[g], &n[g], &k[g], &alpha[g], a[product], &lda[g], b[product], &ldb[g],
           &beta[g], c[product], &ldc[g]);
    }
  }
}

// C := alpha (op(A) + ao)(op(B) + bo) + beta C + co, the sums exact in 64
// bits, the scaling in double, the result rounded to nearest and held to
// the 32-bit range. co holds one offset (F), one per row (C) or one per
// column (R).
template <class TA, class TB, class TO>
void gemm_int(const char* transa, const char* transb, const char* offsetc, rvn_int m, rvn_int n, rvn_int k,
              float alpha, const TA* a, rvn_int lda, TO ao, const TB* b, rvn_int ldb, TO bo, float beta,
              int32_t* c, rvn_int ldc, const int32_t* co) {
  const Op<TA> A{a, lda, op_letter(transa)};
  const Op<TB> B{b, ldb, op_letter(transb)};
  const char oc = upper(*offsetc);
  for (rvn_int j = 0; j < n; ++j) {
    for (rvn_int i = 0; i < m; ++i) {
      int64_t sum = 0;
      for (rvn_int l = 0; l < k; ++l) {
        sum += (static_cast<int64_t>(A(i, l)) + ao) * (static_cast<int64_t>(B(l, j)) + bo);
      }
      int32_t& cij = c[i + j * ldc];
      const double offset = oc == 'F' ? co[0] : oc == 'C' ? co[i] : co[j];
      double v = static_cast<double>(alpha) * static_cast<double>(sum) + offset;
      if (beta != 0.0f) v += static_cast<double>(beta) * cij;
      v = std::nearbyint(v);
      cij = v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(v);
    }
  }
}

}  // namespace

// Mixed precision: op(A) real, the rest complex.
#define RVN_SI_MIXED(l, TA, T)                                                                                    \
  RVN_CORE_EXPORT void rvn_blas_##l(const char* transa, const char* transb, const rvn_int* m, const rvn_int* n,  \
                                    const rvn_int* k, const T* alpha, const TA* a, const rvn_int* lda,           \
                                    const T* b, const rvn_int* ldb, const T* beta, T* c, const rvn_int* ldc,     \
                                    int32_t, int32_t) {                                                          \
    product(Op<TA>{a, *lda, op_letter(transa)}, Op<elem_t<T>>{el(b), *ldb, op_letter(transb)}, *m, *n, *k,       \
            *el(alpha), *el(beta), el(c), *ldc, Triangle::Full);                                                 \
  }
RVN_SI_MIXED(scgemm, float, RVN_Complex8)
RVN_SI_MIXED(dzgemm, double, RVN_Complex16)

// Triangular update: the uplo triangle of the n by n C.
#define RVN_SI_GEMMT(l, T)                                                                                        \
  RVN_CORE_EXPORT void rvn_blas_##l(const char* uplo, const char* transa, const char* transb, const rvn_int* n,  \
                                    const rvn_int* k, const T* alpha, const T* a, const rvn_int* lda,            \
                                    const T* b, const rvn_int* ldb, const T* beta, T* c, const rvn_int* ldc,     \
                                    int32_t, int32_t, int32_t) {                                                 \
    product(Op<elem_t<T>>{el(a), *lda, op_letter(transa)}, Op<elem_t<T>>{el(b), *ldb, op_letter(transb)}, *n,    \
            *n, *k, *el(alpha), *el(beta), el(c), *ldc, upper(*uplo) == 'U' ? Triangle::Upper : Triangle::Lower); \
  }
RVN_SI_GEMMT(sgemmt, float)
RVN_SI_GEMMT(dgemmt, double)
RVN_SI_GEMMT(cgemmt, RVN_Complex8)
RVN_SI_GEMMT(zgemmt, RVN_Complex16)

#define RVN_SI_BATCH(l, T, GEMM)                                                                                  \
  RVN_CORE_EXPORT void rvn_blas_##l(const char* transa, const char* transb, const rvn_int* m, const rvn_int* n,  \
                                    const rvn_int* k, const T* alpha, const void* a, const rvn_int* lda,         \
                                    const void* b, const rvn_int* ldb, const T* beta, const void* c,             \
                                    const rvn_int* ldc, const rvn_int* group_count, const rvn_int* group_size,   \
                                    int64_t, int32_t, int32_t) {                                                 \
    batch<T>(GEMM, transa, transb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc, group_count, group_size);      \
  }
RVN_SI_BATCH(sgemm_batch, float, sgemm_)
RVN_SI_BATCH(dgemm_batch, double, dgemm_)
RVN_SI_BATCH(cgemm_batch, RVN_Complex8, cgemm_)
RVN_SI_BATCH(zgemm_batch, RVN_Complex16, zgemm_)
RVN_SI_BATCH(cgemm3m_batch, RVN_Complex8, cgemm3m_)
RVN_SI_BATCH(zgemm3m_batch, RVN_Complex16, zgemm3m_)

#define RVN_SI_GEMM_INT(l, TA, TB, TO)                                                                            \
  RVN_CORE_EXPORT void rvn_blas_##l(const char* transa, const char* transb, const char* offsetc, const rvn_int* m, \
                                    const rvn_int* n, const rvn_int* k, const float* alpha, const TA* a,         \
                                    const rvn_int* lda, const TO* ao, const TB* b, const rvn_int* ldb,           \
                                    const TO* bo, const float* beta, int32_t* c, const rvn_int* ldc,             \
                                    const int32_t* co, int32_t, int32_t, int32_t) {                              \
    gemm_int(transa, transb, offsetc, *m, *n, *k, *alpha, a, *lda, *ao, b, *ldb, *bo, *beta, c, *ldc, co);      \
  }
RVN_SI_GEMM_INT(gemm_s16s16s32, int16_t, int16_t, int16_t)
RVN_SI_GEMM_INT(gemm_s8u8s32, int8_t, uint8_t, int8_t)
