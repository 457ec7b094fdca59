/* Solves a small unsymmetric system with the direct solver and a
   symmetric one with DSS, printing the solutions; exit status 0 when both
   match the known answers. */
#include <math.h>
#include <stdio.h>

#include "rvn_solvers.h"

int main(void) {
  /* A x = b with x = (1, 2, 3, 4, 5). */
  int64_t n = 5, ia[6] = {1, 3, 6, 8, 11, 13}, ja[12] = {1, 2, 1, 2, 4, 3, 5, 1, 3, 4, 2, 5};
  double a[12] = {4, -1, -1, 5, 2, 3, 1, 1, -2, 6, 1, 7};
  double want[5] = {1, 2, 3, 4, 5}, b[5] = {0}, x[5] = {0};
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = ia[i] - 1; k < ia[i + 1] - 1; ++k) b[i] += a[k] * want[ja[k] - 1];
  void *pt[64] = {0};
  int64_t iparm[64], mtype = 11, maxfct = 1, mnum = 1, phase = 13, nrhs = 1, msglvl = 0, error = 0, idum = 0;
  pardisoinit(pt, &mtype, iparm);
  pardiso(pt, &maxfct, &mnum, &mtype, &phase, &n, a, ia, ja, &idum, &nrhs, iparm, &msglvl, b, x, &error);
  int bad = error != 0;
  for (int64_t i = 0; i < n; ++i) {
    printf("x[%lld] = %.12f\n", (long long)i, x[i]);
    bad |= fabs(x[i] - want[i]) > 1e-12;
  }
  phase = -1;
  pardiso(pt, &maxfct, &mnum, &mtype, &phase, &n, a, ia, ja, &idum, &nrhs, iparm, &msglvl, b, x, &error);

  /* DSS: the symmetric positive definite tridiagonal (2, -1), upper part. */
  int64_t sia[6] = {1, 3, 5, 7, 9, 10}, sja[9] = {1, 2, 2, 3, 3, 4, 4, 5, 5}, nnz = 9;
  double sa[9] = {2, -1, 2, -1, 2, -1, 2, -1, 2}, sb[5] = {0, 0, 0, 0, 6}, sx[5];
  void *h = NULL;
  int64_t opt = 0, sym = 536870976, order = 268435520, pd = 134217792;
  bad |= dss_create(&h, &opt) != 0;
  bad |= dss_define_structure(&h, &sym, sia, &n, &n, sja, &nnz) != 0;
  bad |= dss_reorder(&h, &order, NULL) != 0;
  bad |= dss_factor_real(&h, &pd, sa) != 0;
  bad |= dss_solve_real(&h, &opt, sb, &nrhs, sx) != 0;
  bad |= dss_delete(&h, &opt) != 0;
  for (int64_t i = 0; i < n; ++i) {
    printf("dss x[%lld] = %.12f\n", (long long)i, sx[i]);
    bad |= fabs(sx[i] - (double)(i + 1)) > 1e-12;
  }
  printf("%s\n", bad ? "FAILED" : "PASSED");
  return bad;
}
