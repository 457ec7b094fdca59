// The stand-in's own matrix products beyond the plain and 3M ones (those
// are OpenBLAS's): the mixed-precision products (op(A) real, the rest
// complex), the triangular update, the batched products over OpenBLAS's
// plain or 3M product, and the integer products. One body each over the
// entry's argument types (?gemm and ?gemm3m batches share theirs, as the
// real-by-complex and the two integer products do). The layer has checked
// the arguments of all of them before these are reached.
#pragma once

#include <cmath>
#include <cstdint>

#include "elem.hpp"
#include "gemm_common.hpp"
#include "rvn/core/blas.h"

// The computations; internal to the one file that includes this.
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

namespace rvn_own {

// C := alpha op(A) op(B) + beta C with a real A.
template <class TA, class T>
[[gnu::always_inline]] inline void mixed_gemm(const char*, const char* transa, const char* transb, const rvn_int* m,
                                              const rvn_int* n, const rvn_int* k, const T* alpha, const TA* a,
                                              const rvn_int* lda, const T* b, const rvn_int* ldb, const T* beta, T* c,
                                              const rvn_int* ldc) {
  using namespace rvn_standin;
  product(Op<TA>{a, *lda, op_letter(transa)}, Op<elem_t<T>>{el(b), *ldb, op_letter(transb)}, *m, *n, *k,
          *el(alpha), *el(beta), el(c), *ldc, Triangle::Full);
}

// The uplo triangle of the n by n C.
template <class T>
[[gnu::always_inline]] inline void gemmt(const char*, const char* uplo, const char* transa, const char* transb,
                                         const rvn_int* n, const rvn_int* k, const T* alpha, const T* a,
                                         const rvn_int* lda, const T* b, const rvn_int* ldb, const T* beta, T* c,
                                         const rvn_int* ldc) {
  using namespace rvn_standin;
  product(Op<elem_t<T>>{el(a), *lda, op_letter(transa)}, Op<elem_t<T>>{el(b), *ldb, op_letter(transb)}, *n, *n, *k,
          *el(alpha), *el(beta), el(c), *ldc, upper(*uplo) == 'U' ? Triangle::Upper : Triangle::Lower);
}

// Every product of every group through gemm, OpenBLAS's plain or 3M
// product of the precision.
template <class T>
[[gnu::always_inline]] inline void gemm_batch(const char*, gemm_fn<T> gemm, const char* transa, const char* transb,
                                              const rvn_int* m, const rvn_int* n, const rvn_int* k, const T* alpha,
                                              const void* a, const rvn_int* lda, const void* b, const rvn_int* ldb,
                                              const T* beta, const void* c, const rvn_int* ldc,
                                              const rvn_int* group_count, const rvn_int* group_size) {
  batch<T>(gemm, transa, transb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc, group_count, group_size);
}

template <class TA, class TB, class TO>
[[gnu::always_inline]] inline void gemm_int(const char*, const char* transa, const char* transb, const char* offsetc,
                                            const rvn_int* m, const rvn_int* n, const rvn_int* k, const float* alpha,
                                            const TA* a, const rvn_int* lda, const TO* ao, const TB* b,
                                            const rvn_int* ldb, const TO* bo, const float* beta, int32_t* c,
                                            const rvn_int* ldc, const int32_t* co) {
  ::gemm_int(transa, transb, offsetc, *m, *n, *k, *alpha, a, *lda, *ao, b, *ldb, *bo, *beta, c, *ldc, co);
}

}  // namespace rvn_own
