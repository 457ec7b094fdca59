/* A program as a LAPACKE user writes it, against <lapacke.h> alone, with
   the default complex types of C (float _Complex): a complex solve in
   row-major layout, and a QR factorisation through the middle level with
   its workspace query. */
#include <complex.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <lapacke.h>

int main(void) {
  int failures = 0;
  /* [2 i; -i 2] z = b with z = (1, i). */
  lapack_complex_float a[4] = {2, I, -I, 2};
  lapack_complex_float b[2] = {2 + I * I, -I + 2 * I};
  lapack_int ipiv[2];
  lapack_int info = LAPACKE_cgesv(LAPACK_ROW_MAJOR, 2, 1, a, 2, ipiv, b, 1);
  if (info != 0 || cabsf(b[0] - 1) > 1e-6f || cabsf(b[1] - I) > 1e-6f) {
    printf("FAILED: LAPACKE_cgesv row-major: info %lld\n", (long long)info);
    failures++;
  }

  /* QR of a 3x2 matrix by rows: |R(1,1)| is the first column's norm. */
  double m[6] = {3, 1, 0, 1, 4, 1};
  double tau[2], size;
  info = LAPACKE_dgeqrf_work(LAPACK_ROW_MAJOR, 3, 2, m, 2, tau, &size, -1);
  lapack_int lwork = (lapack_int)size;
  double *work = malloc(sizeof(double) * (size_t)(lwork > 0 ? lwork : 1));
  if (info == 0) info = LAPACKE_dgeqrf_work(LAPACK_ROW_MAJOR, 3, 2, m, 2, tau, work, lwork);
  free(work);
  if (info != 0 || lwork < 2 || fabs(fabs(m[0]) - 5) > 1e-13) {
    printf("FAILED: LAPACKE_dgeqrf_work: info %lld, lwork %lld, r11 %g\n", (long long)info, (long long)lwork, m[0]);
    failures++;
  }
  if (sizeof(lapack_int) != 8) {
    printf("FAILED: lapack_int is not 64 bits\n");
    failures++;
  }
  if (failures == 0) printf("ok\n");
  return failures != 0;
}
