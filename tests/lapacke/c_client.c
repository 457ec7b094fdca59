/* A C program as a user of the C LAPACK interface writes it, built only
   against the public headers: LU factors in both layouts, copies and
   sets of triangles, bidiagonal singular values, the utilities, RFP
   triangles and Schur forms. */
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

/* The transpose of a rows by cols row-major matrix, row-major. */
static void transpose(int rows, int cols, const double *in, double *out) {
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) out[j * rows + i] = in[i * cols + j];
}

/* Drivers of general matrices in both layouts: the row-major call on a
   matrix gives what the column-major call gives on its transpose. */
static void general_drivers(void) {
  const double a0[12] = {4, 1, 2, 0, 1, 5, 1, 2, 2, 1, 6, 1}; /* row-major 3 x 4 */
  double at[12];
  transpose(3, 4, a0, at);

  /* Norms: the row-major one-norm is the column-major one of the same
     matrix stored by columns. */
  CHECK(LAPACKE_dlange(LAPACK_ROW_MAJOR, 'O', 3, 4, a0, 4) == LAPACKE_dlange(LAPACK_COL_MAJOR, 'O', 3, 4, at, 3));
  CHECK(LAPACKE_dlange(LAPACK_ROW_MAJOR, 'I', 3, 4, a0, 4) == 10.0);
  CHECK(LAPACKE_dlange(LAPACK_ROW_MAJOR, '1', 3, 4, a0, 4) == 9.0);
  CHECK(LAPACKE_dlantr(LAPACK_ROW_MAJOR, 'I', 'U', 'N', 3, 4, a0, 4) == 8.0); /* 5 + 1 + 2 */
  CHECK(LAPACKE_dlantr(LAPACK_ROW_MAJOR, '1', 'L', 'U', 3, 4, a0, 4) == 4.0); /* 1 (unit) + 1 + 2 */

  /* The expert solver on a 3 x 3 system with the solution (1, 2, 3). */
  double a[9] = {4, 1, 2, 1, 5, 1, 2, 1, 6}, af[9], b[3] = {12, 14, 22}, x[3];
  double r[3], c[3], rcond, ferr, berr, rpivot;
  rvn_int ipiv[3];
  char equed = 'N';
  CHECK(LAPACKE_dgesvx(LAPACK_ROW_MAJOR, 'E', 'N', 3, 1, a, 3, af, 3, ipiv, &equed, r, c, b, 1, x, 1, &rcond, &ferr,
                       &berr, &rpivot) == 0);
  CHECK(fabs(x[0] - 1) < 1e-12 && fabs(x[1] - 2) < 1e-12 && fabs(x[2] - 3) < 1e-12);
  CHECK(rcond > 0.1 && rpivot > 0.5);

  /* Least squares: the row-major overdetermined system of the transpose. */
  double ls[12], rhs[4] = {1, 2, 3, 4}, ls2[12], rhs2[4] = {1, 2, 3, 4};
  transpose(3, 4, a0, ls);  /* 4 x 3 row-major */
  CHECK(LAPACKE_dgels(LAPACK_ROW_MAJOR, 'N', 4, 3, 1, ls, 3, rhs, 1) == 0);
  memcpy(ls2, a0, sizeof ls2); /* the same 4 x 3 matrix, column-major */
  CHECK(LAPACKE_dgels(LAPACK_COL_MAJOR, 'N', 4, 3, 1, ls2, 4, rhs2, 4) == 0);
  for (int i = 0; i < 3; ++i) CHECK(fabs(rhs[i] - rhs2[i]) < 1e-12);

  /* Eigenvalues of a symmetric 3 x 3 matrix: their sum is the trace. */
  double e[9] = {4, 1, 2, 1, 5, 1, 2, 1, 6}, wr[3], wi[3], vr[9];
  CHECK(LAPACKE_dgeev(LAPACK_ROW_MAJOR, 'N', 'V', 3, e, 3, wr, wi, NULL, 3, vr, 3) == 0);
  CHECK(fabs(wr[0] + wr[1] + wr[2] - 15) < 1e-10 && wi[0] == 0);
  /* A V = V diag(w), row-major. */
  const double e0[9] = {4, 1, 2, 1, 5, 1, 2, 1, 6};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double av = 0;
      for (int k = 0; k < 3; ++k) av += e0[i * 3 + k] * vr[k * 3 + j];
      CHECK(fabs(av - vr[i * 3 + j] * wr[j]) < 1e-10);
    }

  /* Singular values in both layouts agree; U S VT rebuilds A. */
  double sa[12], sb[12], s1[3], s2[3], u[9], vt[12], sup[2], sup2[2];
  memcpy(sa, a0, sizeof sa);
  memcpy(sb, at, sizeof sb);
  CHECK(LAPACKE_dgesvd(LAPACK_ROW_MAJOR, 'S', 'S', 3, 4, sa, 4, s1, u, 3, vt, 4, sup) == 0);
  CHECK(LAPACKE_dgesvd(LAPACK_COL_MAJOR, 'N', 'N', 3, 4, sb, 3, s2, NULL, 1, NULL, 1, sup2) == 0);
  for (int i = 0; i < 3; ++i) CHECK(fabs(s1[i] - s2[i]) < 1e-12);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      double v = 0;
      for (int k = 0; k < 3; ++k) v += u[i * 3 + k] * s1[k] * vt[k * 4 + j];
      CHECK(fabs(v - a0[i * 4 + j]) < 1e-12);
    }

  /* QR with block factors, then Q^T Q C = C through the application. */
  double q[12], t[9], cm[12], cm0[12];
  memcpy(q, at, sizeof q); /* 4 x 3 row-major */
  CHECK(LAPACKE_dgeqrt(LAPACK_ROW_MAJOR, 4, 3, 2, q, 3, t, 3) == 0);
  for (int k = 0; k < 12; ++k) cm[k] = cm0[k] = k % 5 - 2;
  CHECK(LAPACKE_dgemqrt(LAPACK_ROW_MAJOR, 'L', 'N', 4, 3, 3, 2, q, 3, t, 3, cm, 3) == 0);
  CHECK(LAPACKE_dgemqrt(LAPACK_ROW_MAJOR, 'L', 'T', 4, 3, 3, 2, q, 3, t, 3, cm, 3) == 0);
  for (int k = 0; k < 12; ++k) CHECK(fabs(cm[k] - cm0[k]) < 1e-12);

  /* Scaling by 2 of the row-major upper triangle only. */
  double sc[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  CHECK(LAPACKE_dlascl(LAPACK_ROW_MAJOR, 'U', 0, 0, 1, 2, 3, 3, sc, 3) == 0);
  CHECK(sc[0] == 2 && sc[1] == 2 && sc[2] == 2 && sc[3] == 1 && sc[4] == 2 && sc[6] == 1 && sc[8] == 2);
}

/* A triangle in rectangular full packed storage and a Schur form, as a
   row-major user holds them. */
static void triangular_forms(void) {
  /* [2 1; 0 4] x = (4, 8): x = (1, 2); then its inverse [0.5 -0.125; 0 0.25]. */
  const double full[4] = {2, 1, 0, 4};
  double arf[3], b[2] = {4, 8}, back[4] = {0, 0, 0, 0};
  CHECK(LAPACKE_dtrttf(LAPACK_ROW_MAJOR, 'N', 'U', 2, full, 2, arf) == 0);
  CHECK(LAPACKE_dtfsm(LAPACK_ROW_MAJOR, 'N', 'L', 'U', 'N', 'N', 2, 1, 1.0, arf, b, 1) == 0);
  CHECK(fabs(b[0] - 1) < 1e-14 && fabs(b[1] - 2) < 1e-14);
  CHECK(LAPACKE_dtftri(LAPACK_ROW_MAJOR, 'N', 'U', 'N', 2, arf) == 0);
  CHECK(LAPACKE_dtfttr(LAPACK_ROW_MAJOR, 'N', 'U', 2, arf, back, 2) == 0);
  CHECK(fabs(back[0] - 0.5) < 1e-14 && fabs(back[1] + 0.125) < 1e-14 && fabs(back[3] - 0.25) < 1e-14);

  /* The Schur form [1 2; 0 3]: the right eigenvector of 3 is (1, 1); both
     eigenvalues of this non-normal form have condition 1 / sqrt(2). */
  double t[4] = {1, 2, 0, 3}, vl[4], vr[4], s[2], sep[2];
  rvn_int select[2] = {1, 1}, m = 0;
  CHECK(LAPACKE_dtrevc(LAPACK_ROW_MAJOR, 'B', 'A', select, 2, t, 2, vl, 2, vr, 2, 2, &m) == 0);
  CHECK(m == 2 && fabs(vr[1] - 1) < 1e-14 && fabs(vr[3] - 1) < 1e-14);
  CHECK(LAPACKE_dtrsna(LAPACK_ROW_MAJOR, 'E', 'A', select, 2, t, 2, vl, 2, vr, 2, s, sep, 2, &m) == 0);
  CHECK(fabs(s[0] - sqrt(0.5)) < 1e-12 && fabs(s[1] - sqrt(0.5)) < 1e-12);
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

  /* The library's own extensions: LU without pivoting of a row-major
     2 x 2 matrix, then its upper triangle packed. */
  {
    double lu[4] = {4, 2, 2, 3}, ap[3] = {0, 0, 0};
    CHECK(LAPACKE_rvn_dgetrfnp(LAPACK_ROW_MAJOR, 2, 2, lu, 2) == 0);
    CHECK(lu[0] == 4 && lu[1] == 2 && lu[2] == 0.5 && lu[3] == 2);
    CHECK(LAPACKE_rvn_dtppack(LAPACK_ROW_MAJOR, 'U', 'N', 2, ap, 1, 1, 2, 2, lu, 2) == 0);
    CHECK(ap[0] == 4 && ap[1] == 2 && ap[2] == 2);
  }

  CHECK(LAPACKE_lsame('q', 'Q') && !LAPACKE_lsame('q', 'p'));
  LAPACKE_set_nancheck(0);
  CHECK(LAPACKE_get_nancheck() == 0);
  CHECK(LAPACKE_sgetrf(LAPACK_ROW_MAJOR, 3, 3, a, 3, ipiv) != -4);

  LAPACKE_set_nancheck(1);
  general_drivers();
  triangular_forms();

  printf(failures ? "c client: %d failures\n" : "c client: all passed\n", failures);
  return failures != 0;
}
