/* A C program as a user of the C LAPACK interface writes it, built only
   against the public headers: LU factors in both layouts, copies and
   sets of triangles, bidiagonal singular values, the utilities. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "lapacke.h"

static int failures = 0;
#define CHECK(cond)                                              \
  do {                                                           \
    if (!(cond)) {                                               \
      printf("FAILED %s:%d: %s\n", __FILE__, __LINE__, #cond);   \
      ++failures;                                                \
    }                                                            \
  } while (0)

/* |P L U - A| for a 3 by 3 row-major matrix and its row-major factors. */
static double lu_residual(const float *a0, const float *lu, const rvn_int *ipiv) {
  float p[9];
  memcpy(p, a0, sizeof p);
  for (int i = 0; i < 3; ++i) {
    int r = (int)ipiv[i] - 1;
    for (int j = 0; j < 3; ++j) {
      float t = p[i * 3 + j];
      p[i * 3 + j] = p[r * 3 + j];
      p[r * 3 + j] = t;
    }
  }
  double worst = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) {
        double l = k < i ? lu[i * 3 + k] : (k == i ? 1 : 0);
        double u = k <= j ? lu[k * 3 + j] : 0;
        s += l * u;
      }
      worst = fmax(worst, fabs(s - p[i * 3 + j]));
    }
  return worst;
}

int main(void) {
  const float a0[9] = {2, 1, 1, 4, -6, 0, -2, 7, 2};
  float a[9];
  rvn_int ipiv[3];
  memcpy(a, a0, sizeof a);
  CHECK(LAPACKE_sgetrf(LAPACK_ROW_MAJOR, 3, 3, a, 3, ipiv) == 0);
  CHECK(lu_residual(a0, a, ipiv) < 1e-5);

  /* Column-major: the transpose of the same matrix factors to the same
     pivots' meaning; compare through a row-major copy of the input. */
  float ac[9], at[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ac[i + j * 3] = a0[i * 3 + j];
  CHECK(LAPACKE_sgetrf2(LAPACK_COL_MAJOR, 3, 3, ac, 3, ipiv) == 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) at[i * 3 + j] = ac[i + j * 3];
  CHECK(lu_residual(a0, at, ipiv) < 1e-5);

  /* A bad leading dimension: printed, nothing computed. */
  CHECK(LAPACKE_sgetrf(LAPACK_ROW_MAJOR, 3, 3, a, 2, ipiv) == -5);
  CHECK(LAPACKE_sgetrf(7, 3, 3, a, 3, ipiv) == -1);

  /* A NaN is found before the core is called, unless the checks are off. */
  a[4] = NAN;
  CHECK(LAPACKE_sgetrf(LAPACK_ROW_MAJOR, 3, 3, a, 3, ipiv) == -4);

  /* Lower triangle of a row-major 2 by 3, then a set of the upper part. */
  const float src[6] = {1, 2, 3, 4, 5, 6};
  float dst[6] = {0, 0, 0, 0, 0, 0};
  CHECK(LAPACKE_slacpy(LAPACK_ROW_MAJOR, 'L', 2, 3, src, 3, dst, 3) == 0);
  CHECK(dst[0] == 1 && dst[1] == 0 && dst[3] == 4 && dst[4] == 5 && dst[5] == 0);
  CHECK(LAPACKE_slaset(LAPACK_ROW_MAJOR, 'U', 2, 3, 7, 9, dst, 3) == 0);
  CHECK(dst[0] == 9 && dst[1] == 7 && dst[2] == 7 && dst[4] == 9 && dst[3] == 4);

  /* Singular values of the bidiagonal diag(3, 2, 1). */
  float d[3] = {3, 2, 1}, e[2] = {0, 0}, s[3], z[6 * 4];
  rvn_int ns = 0, superb[35];
  CHECK(LAPACKE_sbdsvdx(LAPACK_ROW_MAJOR, 'U', 'N', 'A', 3, d, e, 0, 0, 0, 0, &ns, s, z, 4, superb) == 0);
  CHECK(ns == 3 && fabsf(s[0] - 3) < 1e-6f && fabsf(s[2] - 1) < 1e-6f);

  /* A 3 by 3 positive-definite system [4 1 0; 1 3 1; 0 1 2] x = (1 2 3),
     row-major, in full, packed (upper rows), band (upper, kd 1) and
     tridiagonal storage: the same solution each time. */
  {
    double full[9] = {4, 1, 0, 1, 3, 1, 0, 1, 2}, bf[3] = {1, 2, 3};
    double packed[6] = {4, 1, 0, 3, 1, 2}, bp[3] = {1, 2, 3};
    double band[6] = {0, 1, 1, 4, 3, 2}, bb[3] = {1, 2, 3};
    double dd[3] = {4, 3, 2}, de[2] = {1, 1}, bt[3] = {1, 2, 3};
    CHECK(LAPACKE_dposv(LAPACK_ROW_MAJOR, 'U', 3, 1, full, 3, bf, 1) == 0);
    CHECK(LAPACKE_dppsv(LAPACK_ROW_MAJOR, 'U', 3, 1, packed, bp, 1) == 0);
    CHECK(LAPACKE_dpbsv(LAPACK_ROW_MAJOR, 'U', 3, 1, 1, band, 3, bb, 1) == 0);
    CHECK(LAPACKE_dptsv(LAPACK_ROW_MAJOR, 3, 1, dd, de, bt, 1) == 0);
    const double m[9] = {4, 1, 0, 1, 3, 1, 0, 1, 2};
    const double *sol[4] = {bf, bp, bb, bt};
    for (int t = 0; t < 4; ++t)
      for (int i = 0; i < 3; ++i) {
        double r = -(i + 1.0);
        for (int k = 0; k < 3; ++k) r += m[i * 3 + k] * sol[t][k];
        CHECK(fabs(r) < 1e-12);
      }
    /* A band row shorter than n: refused before anything is computed. */
    CHECK(LAPACKE_dpbsv(LAPACK_ROW_MAJOR, 'U', 3, 1, 1, band, 2, bb, 1) == -7);
  }

  CHECK(LAPACKE_lsame('q', 'Q') && !LAPACKE_lsame('q', 'p'));
  LAPACKE_set_nancheck(0);
  CHECK(LAPACKE_get_nancheck() == 0);
  CHECK(LAPACKE_sgetrf(LAPACK_ROW_MAJOR, 3, 3, a, 3, ipiv) != -4);

  printf(failures ? "c client: %d failures\n" : "c client: all passed\n", failures);
  return failures != 0;
}
