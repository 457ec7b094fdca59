/* C = alpha*A*B + beta*C in row-major layout through the standard CBLAS
   header, then the index of the largest element of a column. */
#include <stdio.h>

#include <cblas.h>

int main(void) {
  /* A is 2x3, B is 3x2, C is 2x2, all stored by rows. */
  const double a[6] = {1, 2, 3,
                       4, 5, 6};
  const double b[6] = {7, 8,
                       9, 10,
                       11, 12};
  double c[4] = {1, 1, 1, 1};
  const CBLAS_INT m = 2, n = 2, k = 3;
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, n, k, 1.0, a, k, b, n, 2.0, c, n);
  printf("C = [%g %g; %g %g]\n", c[0], c[1], c[2], c[3]);

  /* The largest magnitude in the second column of B: stride n. */
  const CBLAS_INDEX i = cblas_idamax(3, b + 1, n);
  printf("largest |b(i,2)| at i = %lld\n", (long long)i);

  const int ok = c[0] == 60 && c[1] == 66 && c[2] == 141 && c[3] == 156 && i == 2;
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
