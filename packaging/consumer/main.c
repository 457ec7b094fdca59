/* A client of the installed library: CBLAS, LAPACKE and vector math
   through their headers, each result checked. */
#include <math.h>
#include <stdio.h>

#include <cblas.h>
#include <lapacke.h>
#include <rvn_vml.h>

int main(void) {
  const double a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
  double c[4] = {0, 0, 0, 0};
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 2, 2, 1.0, a, 2, b, 2, 0.0, c, 2);
  int ok = c[0] == 19 && c[1] == 22 && c[2] == 43 && c[3] == 50;

  double m[4] = {2, 1, 1, 3}, rhs[2] = {3, 4};
  lapack_int ipiv[2];
  ok = ok && LAPACKE_dgesv(LAPACK_ROW_MAJOR, 2, 1, m, 2, ipiv, rhs, 1) == 0 && fabs(rhs[0] - 1) < 1e-15 &&
       fabs(rhs[1] - 1) < 1e-15;

  double y[4];
  vdSqrt(4, b, y);
  ok = ok && fabs(y[0] * y[0] - 5) < 1e-14 && vmlGetErrStatus() == 0;
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
