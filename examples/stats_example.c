/* Summary statistics of three variables observed five times (one row a
   variable): the means and the full covariance matrix, against the sums
   written out. */
#include <math.h>
#include <stdio.h>

#include "rvn_vsl.h"

int main(void) {
  enum { P = 3, N = 5 };
  const double x[P * N] = {1, 2, 3, 4, 5,
                           2, 4, 6, 8, 11,
                           5, 3, 4, 1, 2};
  double mean[P], cov[P * P];
  /* Row storage puts observation k of variable i at x[i * N + k], the indexing the check below
     relies on. */
  rvn_int p = P, n = N, storage = VSL_SS_MATRIX_STORAGE_ROWS, cov_storage = VSL_SS_MATRIX_STORAGE_FULL;
  VSLSSTaskPtr task = NULL;
  int ok = vsldSSNewTask(&task, &p, &n, &storage, x, NULL, NULL) == VSL_STATUS_OK;
  /* The result arrays are handed over here, not to vsldSSCompute, so this call must come first and
     both arrays must outlive the computation. */
  ok = ok && vsldSSEditCovCor(task, mean, cov, &cov_storage, NULL, NULL) == VSL_STATUS_OK;
  ok = ok && vsldSSCompute(task, VSL_SS_MEAN | VSL_SS_COV, VSL_SS_METHOD_FAST) == VSL_STATUS_OK;
  vslSSDeleteTask(&task);
  for (int i = 0; i < P; ++i) {
    double m = 0;
    for (int k = 0; k < N; ++k) m += x[i * N + k];
    m /= N;
    printf("mean[%d] = %.4f  cov row:", i, mean[i]);
    ok = ok && fabs(mean[i] - m) < 1e-12;
    for (int j = 0; j < P; ++j) {
      double mj = 0, c = 0;
      for (int k = 0; k < N; ++k) mj += x[j * N + k];
      mj /= N;
      for (int k = 0; k < N; ++k) c += (x[i * N + k] - m) * (x[j * N + k] - mj);
      /* The sample covariance divides by N - 1: variable 0 has squared deviations 4 + 1 + 0 + 1 +
         4 = 10, giving 10 / 4 = 2.5. */
      c /= N - 1;
      printf(" %8.4f", cov[i * P + j]);
      /* A tolerance is needed because means such as 31 / 5 = 6.2 are not exact in binary. */
      ok = ok && fabs(cov[i * P + j] - c) < 1e-12;
    }
    printf("\n");
  }
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
