/* The direct solver's call sequence on a symmetric positive definite
   system (mtype 2: the upper triangle, one-based CSR): default settings
   from pardisoinit, then analysis (11), factorisation (22) and solve (33)
   as separate phases, and release (-1). msglvl 1 prints the solver's
   statistics. */
#include <math.h>
#include <stdio.h>

#include "rvn_solvers.h"

int main(void) {
  /* The tridiagonal (-1, 2, -1) matrix of order 6, its upper triangle. */
  enum { N = 6 };
  int64_t ia[N + 1], ja[2 * N - 1];
  double a[2 * N - 1], b[N], x[N], want[N];
  int64_t k = 0;
  for (int64_t i = 0; i < N; ++i) {
    ia[i] = k + 1;
    ja[k] = i + 1, a[k++] = 2;
    if (i + 1 < N) ja[k] = i + 2, a[k++] = -1;
    want[i] = (double)(i + 1);
  }
  ia[N] = k + 1;
  for (int64_t i = 0; i < N; ++i) b[i] = 2 * want[i] - (i > 0 ? want[i - 1] : 0) - (i + 1 < N ? want[i + 1] : 0);

  void *pt[64] = {0};
  int64_t iparm[64], mtype = RVN_PARDISO_REAL_SYMMETRIC_POSITIVE_DEFINITE, maxfct = 1, mnum = 1, n = N, nrhs = 1, msglvl = 1, error = 0, idum = 0;
  pardisoinit(pt, &mtype, iparm);
  int64_t phases[3] = {RVN_PARDISO_PHASE_ANALYSIS, RVN_PARDISO_PHASE_FACTOR, RVN_PARDISO_PHASE_SOLVE};
  for (int p = 0; p < 3 && error == RVN_PARDISO_SUCCESS; ++p)
    pardiso(pt, &maxfct, &mnum, &mtype, &phases[p], &n, a, ia, ja, &idum, &nrhs, iparm, &msglvl, b, x, &error);
  int ok = error == RVN_PARDISO_SUCCESS;
  printf("error %lld, nonzeros in the factor %lld\n", (long long)error, (long long)iparm[17]);
  for (int64_t i = 0; i < N; ++i) {
    printf("x[%lld] = %.12f\n", (long long)i, x[i]);
    ok = ok && fabs(x[i] - want[i]) < 1e-12;
  }
  int64_t release = RVN_PARDISO_PHASE_RELEASE_ALL;
  pardiso(pt, &maxfct, &mnum, &mtype, &release, &n, a, ia, ja, &idum, &nrhs, iparm, &msglvl, b, x, &error);
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
