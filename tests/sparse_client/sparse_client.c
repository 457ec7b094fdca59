/* A C program as a sparse BLAS user writes it: a CSR matrix, its product
   with a vector and a triangular solve, through the classic routines and
   through a matrix handle of the inspector-executor interface, each
   checked against values worked out by hand. */
#include <math.h>
#include <stdio.h>

#include "rvn_dnn.h"
#include "rvn_spblas.h"

static int close_to(const double *got, const double *want, int n, const char *what) {
  int ok = 1;
  for (int i = 0; i < n; ++i)
    if (fabs(got[i] - want[i]) > 1e-12) ok = 0;
  printf("%-34s %s\n", what, ok ? "ok" : "WRONG");
  return ok;
}

int main(void) {
  /* [ 2 0 1 ]
     [ 1 3 0 ]
     [ 0 4 5 ]  in one-based CSR */
  const double val[] = {2, 1, 1, 3, 4, 5};
  const rvn_int col[] = {1, 3, 1, 2, 2, 3}, ptr[] = {1, 3, 5, 7};
  const rvn_int n = 3;
  const double x[] = {1, 2, 3}, alpha = 1.0, beta = 0.0;
  double y[3], z[3];
  int ok = 1;

  rvn_dcsrmv("N", &n, &n, &alpha, "G  F", val, col, ptr, ptr + 1, x, &beta, y);
  ok &= close_to(y, (const double[]){5, 7, 23}, 3, "classic product");
  /* lower triangle: 2 z1 = 5, z1 + 3 z2 = 7, 4 z2 + 5 z3 = 23 */
  rvn_dcsrsv("N", &n, &alpha, "TLNF", val, col, ptr, ptr + 1, y, z);
  ok &= close_to(z, (const double[]){2.5, 1.5, 3.4}, 3, "classic lower solve");
  rvn_dcsrtrsv("U", "N", "N", &n, val, ptr, col, (const double[]){5, 6, 15}, z);
  ok &= close_to(z, (const double[]){1, 2, 3}, 3, "classic upper solve, simple form");

  rvn_sparse_matrix_t a = NULL;
  const rvn_int zero_ptr[] = {0, 2, 4, 6}, zero_col[] = {0, 2, 0, 1, 1, 2};
  int st = rvn_sparse_d_create_csr(&a, RVN_SPARSE_INDEX_BASE_ZERO, n, n, zero_ptr, zero_ptr + 1, zero_col, val);
  const struct rvn_matrix_descr gen = {RVN_SPARSE_MATRIX_TYPE_GENERAL, RVN_SPARSE_FILL_MODE_FULL, RVN_SPARSE_DIAG_NON_UNIT};
  const struct rvn_matrix_descr low = {RVN_SPARSE_MATRIX_TYPE_TRIANGULAR, RVN_SPARSE_FILL_MODE_LOWER,
                                       RVN_SPARSE_DIAG_NON_UNIT};
  st |= rvn_sparse_optimize(a);
  st |= rvn_sparse_d_mv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, a, gen, x, 0.0, y);
  ok &= close_to(y, (const double[]){5, 7, 23}, 3, "handle product");
  st |= rvn_sparse_d_trsv(RVN_SPARSE_OP_NON_TRANSPOSE, 1.0, a, low, y, z);
  ok &= close_to(z, (const double[]){2.5, 1.5, 3.4}, 3, "handle lower solve");
  /* the Fortran-convention name, everything by address */
  const int32_t trans = RVN_SPARSE_OP_TRANSPOSE;
  const double one = 1.0, nothing = 0.0;
  st |= RVN_SPARSE_D_MV(&trans, &one, &a, &gen, x, &nothing, y);
  ok &= close_to(y, (const double[]){4, 18, 16}, 3, "handle transposed product, by address");
  st |= rvn_sparse_destroy(a);
  printf("statuses %s\n", st == RVN_SPARSE_STATUS_SUCCESS ? "ok" : "WRONG");
  return ok && st == RVN_SPARSE_STATUS_SUCCESS ? 0 : 1;
}
