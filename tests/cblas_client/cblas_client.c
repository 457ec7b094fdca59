/* A C program using the library the way a CBLAS user does: row-major
   matrices, C99 complex numbers, enumeration values, its own error
   handler, and the matrix copy entries. It prints what it checks and
   exits with the number of failed checks. */
#include <complex.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "rvn_cblas.h"
#include "rvn_trans.h"

static int failures = 0;

static void check(int ok, const char *what) {
  printf("%-60s %s\n", what, ok ? "ok" : "FAILED");
  if (!ok) ++failures;
}

static int close_to(double a, double b) { return fabs(a - b) <= 1e-12 * (1 + fabs(b)); }

/* The application's own CBLAS error handler. */
static char last_routine[64];
static int last_position;
void cblas_xerbla(const char *name, int32_t position) {
  snprintf(last_routine, sizeof last_routine, "%s", name);
  last_position = position;
}

int main(void) {
  /* C = A B with A 2x3 and B 3x2, row-major. */
  const double a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {7, 8, 9, 10, 11, 12};
  double c[4] = {0};
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 2, 3, 1.0, a, 3, b, 2, 0.0, c, 2);
  check(c[0] == 58 && c[1] == 64 && c[2] == 139 && c[3] == 154, "cblas_dgemm row-major 2x3 times 3x2");

  /* y = A^H x for a complex row-major 2x2 A. */
  const double complex za[4] = {1 + 1 * I, 2, 3 * I, 4 - 1 * I}, zx[2] = {1, 1 * I};
  double complex zy[2] = {0, 0};
  const double complex one = 1, zero = 0;
  cblas_zgemv(CblasRowMajor, CblasConjTrans, 2, 2, &one, za, 2, zx, 1, &zero, zy, 1);
  const double complex y0 = conj(za[0]) * zx[0] + conj(za[2]) * zx[1];
  const double complex y1 = conj(za[1]) * zx[0] + conj(za[3]) * zx[1];
  check(cabs(zy[0] - y0) < 1e-14 && cabs(zy[1] - y1) < 1e-14, "cblas_zgemv row-major conjugate transpose");
  check(zx[1] == 1 * I, "the input vector is left as it was");

  /* Level 1 and the 0-based index search. */
  double x[4] = {1, -5, 3, 2}, y[4] = {1, 1, 1, 1};
  cblas_daxpy(4, 2.0, x, 1, y, 1);
  check(y[1] == -9 && y[3] == 5, "cblas_daxpy");
  check(close_to(cblas_ddot(4, x, 1, x, 1), 39), "cblas_ddot");
  check(cblas_idamax(4, x, 1) == 1, "cblas_idamax is 0-based");
  double complex dot;
  cblas_zdotc_sub(2, zx, 1, zx, 1, &dot);
  check(dot == 2, "cblas_zdotc_sub");

  /* Sparse vectors with 0-based positions. */
  const double values[3] = {10, 20, 30};
  const rvn_int positions[3] = {3, 0, 2};
  double full[4] = {1, 2, 3, 4};
  check(close_to(cblas_ddoti(3, values, positions, full), 40 + 20 + 90), "cblas_ddoti");
  cblas_dsctr(3, values, positions, full);
  check(full[0] == 20 && full[1] == 2 && full[2] == 30 && full[3] == 10, "cblas_dsctr");

  /* A triangular solve, row-major lower. */
  const double l[4] = {2, 0, 1, 4};
  double rhs[2] = {2, 9};
  cblas_dtrsv(CblasRowMajor, CblasLower, CblasNoTrans, CblasNonUnit, 2, l, 2, rhs, 1);
  check(rhs[0] == 1 && rhs[1] == 2, "cblas_dtrsv row-major lower");

  /* Two groups of products in one call. */
  const CBLAS_TRANSPOSE ta[2] = {CblasNoTrans, CblasTrans}, tb[2] = {CblasNoTrans, CblasNoTrans};
  const rvn_int m[2] = {1, 1}, n[2] = {1, 1}, k[2] = {1, 1}, ld[2] = {1, 1}, size[2] = {1, 2};
  const double alpha[2] = {2, 3}, beta[2] = {0, 0};
  const double p[3] = {1, 2, 3}, q[3] = {4, 5, 6};
  double r[3] = {0};
  const double *pa[3] = {&p[0], &p[1], &p[2]}, *pb[3] = {&q[0], &q[1], &q[2]};
  double *pc[3] = {&r[0], &r[1], &r[2]};
  cblas_dgemm_batch(CblasRowMajor, ta, tb, m, n, k, alpha, pa, ld, pb, ld, beta, pc, ld, 2, size);
  check(r[0] == 8 && r[1] == 30 && r[2] == 54, "cblas_dgemm_batch, two groups");

  /* A row-major matrix copied into column-major storage. */
  const double src[6] = {1, 2, 3, 4, 5, 6};
  double dst[6] = {0};
  RVN_Domatcopy('R', 'T', 2, 3, 1.0, src, 3, dst, 2);
  check(memcmp(dst, (double[]){1, 4, 2, 5, 3, 6}, sizeof dst) == 0, "RVN_Domatcopy row-major transpose");

  /* A bad argument reaches the application's handler; nothing is computed. */
  c[0] = -1;
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 2, 3, 1.0, a, 2, b, 2, 0.0, c, 2);
  check(strcmp(last_routine, "cblas_dgemm") == 0 && last_position == 9 && c[0] == -1,
        "cblas_dgemm with a short lda reports position 9");

  printf("%d failed\n", failures);
  return failures;
}
