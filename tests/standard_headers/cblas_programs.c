/* Programs as a CBLAS user writes them, against <cblas.h> alone: the
   tutorial matrix product in both layouts, the index of the largest
   element with a negative increment, and a CBLAS_INDEX kept and used. */
#include <stdio.h>
#include <stdlib.h>

#include <cblas.h>

static int failures = 0;

static void expect(int ok, const char *what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    failures++;
  }
}

/* C (m x n) = A (m x k) * B (k x n) with every element A(i,l) = i+l+1 and
   B(l,j) = l-j+1, stored in the given layout. */
static void tutorial_gemm(CBLAS_LAYOUT layout) {
  enum { M = 4, K = 3, N = 5 };
  double *a = malloc(sizeof(double) * M * K), *b = malloc(sizeof(double) * K * N), *c = malloc(sizeof(double) * M * N);
  const int row = layout == CblasRowMajor;
  for (int i = 0; i < M; i++)
    for (int l = 0; l < K; l++) a[row ? i * K + l : l * M + i] = i + l + 1;
  for (int l = 0; l < K; l++)
    for (int j = 0; j < N; j++) b[row ? l * N + j : j * K + l] = l - j + 1;
  for (int i = 0; i < M * N; i++) c[i] = -1;
  const CBLAS_INT lda = row ? K : M, ldb = row ? N : K, ldc = row ? N : M;
  cblas_dgemm(layout, CblasNoTrans, CblasNoTrans, M, N, K, 1.0, a, lda, b, ldb, 0.0, c, ldc);
  int ok = 1;
  for (int i = 0; i < M; i++)
    for (int j = 0; j < N; j++) {
      double want = 0;
      for (int l = 0; l < K; l++) want += (double)(i + l + 1) * (l - j + 1);
      ok = ok && c[row ? i * N + j : j * M + i] == want;
    }
  expect(ok, row ? "cblas_dgemm row-major" : "cblas_dgemm column-major");
  free(a);
  free(b);
  free(c);
}

int main(void) {
  tutorial_gemm(CblasRowMajor);
  tutorial_gemm(CblasColMajor);

  /* The increment is 64 bits wide: a negative one is not a huge positive
     32-bit count read from a wider slot; the reference rule answers 0. */
  const double x[4] = {1, -7, 3, 2};
  expect(cblas_idamax(4, x, -1) == 0, "cblas_idamax with a negative increment gives 0");
  expect(cblas_idamax(4, x, 1) == 1, "cblas_idamax finds the largest magnitude");

  /* CBLAS_INDEX: the 0-based index, usable as an array subscript. */
  const float s[5] = {0.5f, -1.5f, 4.0f, -9.0f, 2.0f};
  CBLAS_INDEX big = cblas_isamax(5, s, 1), small = cblas_isamin(5, s, 1);
  expect(sizeof(CBLAS_INDEX) == 8 && sizeof(CBLAS_INT) == 8, "CBLAS_INDEX and CBLAS_INT are 64 bits");
  expect(s[big] == -9.0f && s[small] == 0.5f, "CBLAS_INDEX subscripts");

  /* The standard enumeration values. */
  expect(CblasRowMajor == 101 && CblasColMajor == 102 && CblasNoTrans == 111 && CblasTrans == 112 &&
             CblasConjTrans == 113 && CblasUpper == 121 && CblasLower == 122 && CblasNonUnit == 131 &&
             CblasUnit == 132 && CblasLeft == 141 && CblasRight == 142,
         "enumeration values");
  if (failures == 0) printf("ok\n");
  return failures != 0;
}
