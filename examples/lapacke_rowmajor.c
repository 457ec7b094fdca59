/* A linear system solved in row-major layout through the standard LAPACKE
   header: LAPACKE_dgesv, then the same matrix with a NaN, which the NaN
   check refuses. */
#include <math.h>
#include <stdio.h>

#include <lapacke.h>

int main(void) {
  double a[9] = {4, 1, 0,
                 1, 3, 1,
                 0, 1, 2};
  double b[3] = {5, 5, 3}; /* the solution is (1, 1, 1) */
  lapack_int ipiv[3];
  lapack_int info = LAPACKE_dgesv(LAPACK_ROW_MAJOR, 3, 1, a, 3, ipiv, b, 1);
  printf("info %lld, x = %g %g %g\n", (long long)info, b[0], b[1], b[2]);
  int ok = info == 0 && fabs(b[0] - 1) < 1e-14 && fabs(b[1] - 1) < 1e-14 && fabs(b[2] - 1) < 1e-14;

  double bad[9] = {1, 0, 0, 0, NAN, 0, 0, 0, 1}, rhs[3] = {1, 1, 1};
  info = LAPACKE_dgesv(LAPACK_ROW_MAJOR, 3, 1, bad, 3, ipiv, rhs, 1);
  printf("with a NaN in A: info %lld\n", (long long)info);
  ok = ok && info == -4;
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
