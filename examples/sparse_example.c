/* A sparse matrix-vector product twice: the classic CSR routine (one-based
   indices, Fortran convention) and an inspector-executor handle
   (zero-based, C convention). */
#include <stdio.h>

#include "rvn_spblas.h"

/* Both products use the same matrix and x and are checked against one expected vector; the exit
   status is 0 only when both match. */
int main(void) {
  /* A = [4 0 1; 0 3 0; 2 0 5] */
  const double val[5] = {4, 1, 3, 2, 5};
  /* Row i's entries run from ptr1[i] up to, but not including, ptr1[i + 1], counted from one: the
     last row, entries 4 and 5, holds 2 and 5. */
  const rvn_int col1[5] = {1, 3, 2, 1, 3}, ptr1[4] = {1, 3, 4, 6};
  const rvn_int col0[5] = {0, 2, 1, 0, 2}, ptr0[4] = {0, 2, 3, 5};
  const double x[3] = {1, 2, 3}, want[3] = {7, 6, 17};
  const double alpha = 1, beta = 0;
  const rvn_int n = 3;
  double y[3] = {0, 0, 0};
  /* ptr1 and ptr1 + 1 supply the row starts and the row ends from one array. */
  rvn_dcsrmv("N", &n, &n, &alpha, "G  F", val, col1, ptr1, ptr1 + 1, x, &beta, y);
  printf("rvn_dcsrmv: %g %g %g\n", y[0], y[1], y[2]);
  /* Small integers are exact in double, so == is enough: the third row gives 2*1 + 5*3 = 17. */
  int ok = y[0] == want[0] && y[1] == want[1] && y[2] == want[2];

  rvn_sparse_matrix_t a = NULL;
  const struct rvn_matrix_descr general = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL,
                                           RVN_SPARSE_DIAG_NON_UNIT};
  double v[3] = {0, 0, 0};
  int status = rvn_sparse_d_create_csr(&a, RVN_SPARSE_INDEX_BASE_ZERO, n, n, ptr0, ptr0 + 1, col0, val);
  if (status == RVN_SPARSE_STATUS_SUCCESS) status = rvn_sparse_d_mv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, a, general, x, 0.0, v);
  rvn_sparse_destroy(a);
  printf("rvn_sparse_d_mv: status %d, %g %g %g\n", status, v[0], v[1], v[2]);
  ok = ok && status == RVN_SPARSE_STATUS_SUCCESS && v[0] == want[0] && v[1] == want[1] && v[2] == want[2];
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
