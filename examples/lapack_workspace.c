/* Eigenvalues and eigenvectors of a symmetric matrix with the Fortran-
   convention LAPACK driver dsyev: a workspace query (lwork = -1) first,
   then the call with the workspace it asked for. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "rvn_lapack.h"

int main(void) {
  /* A = [2 1 0; 1 2 1; 0 1 2] by columns; eigenvalues 2-sqrt(2), 2, 2+sqrt(2). */
  double a[9] = {2, 1, 0, 1, 2, 1, 0, 1, 2}, w[3];
  const rvn_int n = 3, lda = 3;
  rvn_int lwork = -1, info = 0;
  double size = 0;
  dsyev("V", "U", &n, a, &lda, w, &size, &lwork, &info);
  if (info != 0) return 1;
  lwork = (rvn_int)size;
  double *work = malloc(sizeof(double) * (size_t)lwork);
  dsyev("V", "U", &n, a, &lda, w, work, &lwork, &info);
  free(work);
  printf("workspace %lld, info %lld, eigenvalues %.6f %.6f %.6f\n", (long long)lwork, (long long)info, w[0], w[1],
         w[2]);
  const double r = sqrt(2.0);
  const int ok = info == 0 && fabs(w[0] - (2 - r)) < 1e-12 && fabs(w[1] - 2) < 1e-12 && fabs(w[2] - (2 + r)) < 1e-12;
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
