/* An MPI program as a cluster-solver user writes it: the matrix on rank 0,
   every rank calling each phase with the communicator's Fortran handle;
   rank 0 checks the residual of each solution. Exit status 0 when every
   case passes on every rank. */
#include <complex.h>
#include <math.h>
#include <mpi.h>
#include <stdio.h>
#include <stdlib.h>

#include "rvn_solvers.h"

static int failures = 0;

#define CHECK(cond, ...)                 \
  do {                                   \
    if (!(cond)) {                       \
      printf("FAIL: " __VA_ARGS__);      \
      printf("\n");                      \
      ++failures;                        \
    }                                    \
  } while (0)

/* The 2-D Laplacian of an m by m grid plus a shift, with a skew part when
   unsym is set (then stored whole), else its upper triangle; complex adds
   i times the skew part. */
static int64_t build(int64_t m, int unsym, int upper_only, int cplx, int64_t **ia, int64_t **ja, double **a) {
  int64_t n = m * m, k = 0;
  *ia = malloc((n + 1) * sizeof(int64_t));
  *ja = malloc(5 * n * sizeof(int64_t));
  *a = malloc(2 * 5 * n * sizeof(double));
  (*ia)[0] = 1;
  for (int64_t r = 0; r < n; ++r) {
    int64_t i = r / m, j = r % m;
    int64_t cols[5] = {r - m, r - 1, r, r + 1, r + m};
    int ok[5] = {i > 0, j > 0, 1, j + 1 < m, i + 1 < m};
    for (int q = 0; q < 5; ++q) {
      if (!ok[q] || (upper_only && cols[q] < r)) continue;
      double re = q == 2 ? 4.5 : -1.0, im = 0.0;
      if (unsym && q != 2) re += (cols[q] > r ? 0.3 : -0.3);
      if (cplx && q != 2) im = cols[q] > r ? 0.2 : -0.2;
      (*ja)[k] = cols[q] + 1;
      if (cplx) {
        (*a)[2 * k] = re;
        (*a)[2 * k + 1] = im;
      } else {
        (*a)[k] = re;
      }
      ++k;
    }
    (*ia)[r + 1] = k + 1;
  }
  return n;
}

/* |A x - b| / |b| with A from its stored part (upper_only: symmetric, or
   Hermitian when herm). */
static double residual(int64_t n, const int64_t *ia, const int64_t *ja, const double *a, int cplx, int upper_only,
                       int herm, const double *x, const double *b) {
  double complex *y = calloc(n, sizeof(double complex));
  for (int64_t r = 0; r < n; ++r)
    for (int64_t k = ia[r] - 1; k < ia[r + 1] - 1; ++k) {
      int64_t c = ja[k] - 1;
      double complex v = cplx ? a[2 * k] + I * a[2 * k + 1] : a[k];
      double complex xc = cplx ? x[2 * c] + I * x[2 * c + 1] : x[c];
      y[r] += v * xc;
      if (upper_only && c != r) {
        double complex xr = cplx ? x[2 * r] + I * x[2 * r + 1] : x[r];
        y[c] += (herm ? conj(v) : v) * xr;
      }
    }
  double num = 0, den = 0;
  for (int64_t r = 0; r < n; ++r) {
    double complex br = cplx ? b[2 * r] + I * b[2 * r + 1] : b[r];
    num += cabs(y[r] - br) * cabs(y[r] - br);
    den += cabs(br) * cabs(br);
  }
  free(y);
  return sqrt(num / den);
}

int main(int argc, char **argv) {
  MPI_Init(&argc, &argv);
  int rank, size;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  /* A communicator of our own, so that the handle is not the world's. */
  MPI_Comm comm;
  MPI_Comm_dup(MPI_COMM_WORLD, &comm);
  int32_t fcomm = (int32_t)MPI_Comm_c2f(comm);
  struct {
    const char *what;
    int64_t mtype;
    int unsym, upper, cplx, herm;
  } cases[] = {
      {"real unsymmetric", 11, 1, 0, 0, 0},
      {"real positive definite", 2, 0, 1, 0, 0},
      {"real symmetric indefinite", -2, 0, 1, 0, 0},
      {"complex unsymmetric", 13, 1, 0, 1, 0},
      {"complex Hermitian", -4, 0, 1, 1, 1},
  };
  for (size_t t = 0; t < sizeof cases / sizeof cases[0]; ++t) {
    int64_t *ia = NULL, *ja = NULL;
    double *a = NULL;
    int64_t n = build(12, cases[t].unsym, cases[t].upper, cases[t].cplx, &ia, &ja, &a);
    int w = cases[t].cplx ? 2 : 1;
    int64_t nrhs = 2;
    double *b = malloc(w * n * nrhs * sizeof(double)), *x = calloc(w * n * nrhs, sizeof(double));
    for (int64_t i = 0; i < w * n * nrhs; ++i) b[i] = sin(0.37 * i + 1.0);
    void *pt[64] = {0};
    int64_t iparm[64] = {0}, maxfct = 1, mnum = 1, msglvl = 0, error = 0, idum = 0, phase;
    pardisoinit(pt, &cases[t].mtype, iparm); /* default controls; pt cleared */
    /* Only rank 0 holds the matrix and the right-hand sides. */
    const double *av = rank == 0 ? a : NULL;
    const int64_t *iav = rank == 0 ? ia : NULL, *jav = rank == 0 ? ja : NULL;
    int64_t phases[] = {11, 22, 33, -1};
    for (int p = 0; p < 4; ++p) {
      phase = phases[p];
      if (cases[t].cplx)
        cluster_sparse_solver_dc(pt, &maxfct, &mnum, &cases[t].mtype, &phase, &n, av, iav, jav, &idum, &nrhs, iparm,
                                 &msglvl, b, x, &fcomm, &error);
      else
        CLUSTER_SPARSE_SOLVER_(pt, &maxfct, &mnum, &cases[t].mtype, &phase, &n, av, iav, jav, &idum, &nrhs, iparm,
                               &msglvl, b, x, &fcomm, &error);
      CHECK(error == 0, "%s: phase %lld error %lld (rank %d)", cases[t].what, (long long)phase, (long long)error, rank);
      if (phase == 33 && rank == 0)
        for (int64_t k = 0; k < nrhs; ++k) {
          double r = residual(n, ia, ja, a, cases[t].cplx, cases[t].upper, cases[t].herm, x + w * n * k, b + w * n * k);
          CHECK(r < 1e-10, "%s: residual %g", cases[t].what, r);
        }
    }
    CHECK(pt[0] == NULL, "%s: handle not released", cases[t].what);
    free(ia);
    free(ja);
    free(a);
    free(b);
    free(x);
  }
  /* An order beyond 32 bits is refused before any array is read. */
  {
    void *pt[64] = {0};
    int64_t iparm[64] = {0}, one = 1, zero = 0, error = 0, phase = 13, mtype = 11, n = (int64_t)1 << 33;
    cluster_sparse_solver_d_64(pt, &one, &one, &mtype, &phase, &n, NULL, NULL, NULL, NULL, &one, iparm, &zero, NULL,
                               NULL, &fcomm, &error);
    CHECK(error == -8, "64-bit order: error %lld", (long long)error);
  }
  /* Handles that name no communicator: the solve answers error -1 on every
     rank and the job goes on; the caller's communicator keeps its own
     (fatal) error handler. */
  {
    MPI_Comm gone;
    MPI_Comm_dup(MPI_COMM_WORLD, &gone);
    const int32_t freed = (int32_t)MPI_Comm_c2f(gone);
    MPI_Comm_free(&gone);
    struct {
      const char *what;
      int32_t handle;
    } bad[] = {{"no such handle", 123456}, {"negative handle", -7}, {"null communicator", (int32_t)MPI_Comm_c2f(MPI_COMM_NULL)},
               {"freed communicator", freed}};
    for (size_t t = 0; t < sizeof bad / sizeof bad[0]; ++t) {
      int64_t *ia = NULL, *ja = NULL;
      double *a = NULL;
      int64_t n = build(4, 1, 0, 0, &ia, &ja, &a), nrhs = 1, mtype = 11, phase = 11;
      void *pt[64] = {0};
      int64_t iparm[64] = {0}, one = 1, zero = 0, idum = 0, error = 0;
      cluster_sparse_solver(pt, &one, &one, &mtype, &phase, &n, a, ia, ja, &idum, &nrhs, iparm, &zero, NULL, NULL,
                            &bad[t].handle, &error);
      CHECK(error == -1, "%s: error %lld (rank %d)", bad[t].what, (long long)error, rank);
      CHECK(pt[0] == NULL, "%s: a handle was kept", bad[t].what);
      free(ia);
      free(ja);
      free(a);
    }
    MPI_Errhandler eh;
    MPI_Comm_get_errhandler(comm, &eh);
    CHECK(eh == MPI_ERRORS_ARE_FATAL, "the caller's communicator changed its error handler");
    MPI_Errhandler_free(&eh);
  }
  int all = 0;
  MPI_Allreduce(&failures, &all, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
  if (rank == 0) printf("%s: %d ranks, %d failures\n", all ? "FAILED" : "PASSED", size, all);
  MPI_Comm_free(&comm);
  MPI_Finalize();
  return all ? 1 : 0;
}
