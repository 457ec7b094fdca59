/* A few BLAS calls through the 64-bit-integer interface, traced. */
#include <stdio.h>

#include "rvn_blas.h"
#include "rvn_service.h"

int main(void) {
  int32_t mode = 1;
  rvn_verbose(&mode); /* one trace line per call, with the elapsed time */

  const rvn_int n = 3, one = 1;
  double x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
  double dot = ddot(&n, x, &one, y, &one);
  printf("ddot = %g\n", dot);

  const double alpha = 2.0;
  daxpy(&n, &alpha, x, &one, y, &one);
  printf("daxpy: y = %g %g %g\n", y[0], y[1], y[2]);

  /* y := A*x with A = [1 2 3; 4 5 6] stored by columns */
  const rvn_int m = 2, lda = 2;
  double a[6] = {1, 4, 2, 5, 3, 6}, r[2] = {0, 0};
  const double beta = 0.0, unit = 1.0;
  dgemv("N", &m, &n, &unit, a, &lda, x, &one, &beta, r, &one);
  printf("dgemv: r = %g %g\n", r[0], r[1]);

  printf("idamax = %lld, dnrm2 = %g\n", (long long)idamax(&n, x, &one), dnrm2(&n, x, &one));

  /* A bad leading dimension is reported through xerbla, and traced. */
  const rvn_int bad_lda = 1;
  dgemv("N", &m, &n, &unit, a, &bad_lda, x, &one, &beta, r, &one);

  const int ok = dot == 32 && y[2] == 12 && r[0] == 14 && r[1] == 32 && idamax(&n, x, &one) == 3;
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
