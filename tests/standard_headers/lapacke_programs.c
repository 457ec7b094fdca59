/* A program as a LAPACKE user writes it, against <lapacke.h> alone, with
   the default complex types of C (double _Complex): a complex solve in
   row-major layout, and a real least-squares problem through the
   middle level with its workspace query. */
#include <complex.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <lapacke.h>

int main(void) {
  int failures = 0;
  /* [2 i; -i 2] z = b with z = (1, i). */
  lapack_complex_double a[4] = {2, I, -I, 2};
  lapack_complex_double b[2] = {2 + I * I, -I + 2 * I};
  lapack_int ipiv[2];
  lapack_int info = LAPACKE_zgesv(LAPACK_ROW_MAJOR, 2, 1, a, 2, ipiv, b, 1);
  if (info != 0 || cabs(b[0] - 1) > 1e-14 || cabs(b[1] - I) > 1e-14) {
    printf("FAILED: LAPACKE_zgesv row-major: info %lld\n", (long long)info);
    failures++;
  }

  /* Least squares: the line through (0,1), (1,3), (2,5) is 1 + 2t. */
  double m[6] = {1, 0, 1, 1, 1, 2}; /* 3x2, row-major */
  double y[3] = {1, 3, 5};
  double size;
  info = LAPACKE_dgels_work(LAPACK_ROW_MAJOR, 'N', 3, 2, 1, m, 2, y, 1, &size, -1);
  lapack_int lwork = (lapack_int)size;
  double *work = malloc(sizeof(double) * (size_t)(lwork > 0 ? lwork : 1));
  if (info == 0) info = LAPACKE_dgels_work(LAPACK_ROW_MAJOR, 'N', 3, 2, 1, m, 2, y, 1, work, lwork);
  free(work);
  if (info != 0 || fabs(y[0] - 1) > 1e-13 || fabs(y[1] - 2) > 1e-13) {
    printf("FAILED: LAPACKE_dgels_work: info %lld, x = %g %g\n", (long long)info, y[0], y[1]);
    failures++;
  }
  if (sizeof(lapack_int) != 8) {
    printf("FAILED: lapack_int is not 64 bits\n");
    failures++;
  }
  if (failures == 0) printf("ok\n");
  return failures != 0;
}
