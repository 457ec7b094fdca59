/* The cluster sparse solver in an MPI program: every rank calls each phase
   with the communicator's Fortran handle; the matrix and the right-hand
   side live on rank 0, where the solution arrives. Run it with
   mpirun -np 2 ./cluster_solver_example. */
#include <math.h>
#include <mpi.h>
#include <stdio.h>

#include "rvn_solvers.h"

int main(int argc, char **argv) {
  MPI_Init(&argc, &argv);
  int rank, size;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  int32_t comm = (int32_t)MPI_Comm_c2f(MPI_COMM_WORLD);

  /* An unsymmetric tridiagonal system (-1, 3, -0.5) of order 8, x = 1..8. */
  enum { N = 8 };
  int64_t ia[N + 1], ja[3 * N], k = 0;
  double a[3 * N], b[N], x[N] = {0};
  for (int64_t i = 0; i < N; ++i) {
    ia[i] = k + 1;
    b[i] = 0;
    for (int64_t j = i - 1; j <= i + 1; ++j) {
      if (j < 0 || j >= N) continue;
      ja[k] = j + 1;
      a[k] = j == i ? 3.0 : j < i ? -1.0 : -0.5;
      b[i] += a[k] * (double)(j + 1);
      ++k;
    }
  }
  ia[N] = k + 1;

  void *pt[64] = {0};
  int64_t iparm[64], mtype = 11, maxfct = 1, mnum = 1, n = N, nrhs = 1, msglvl = 0, error = 0, idum = 0;
  pardisoinit(pt, &mtype, iparm);
  int64_t phases[4] = {11, 22, 33, -1};
  for (int p = 0; p < 4 && error == 0; ++p)
    cluster_sparse_solver(pt, &maxfct, &mnum, &mtype, &phases[p], &n, a, ia, ja, &idum, &nrhs, iparm, &msglvl, b, x,
                          &comm, &error);
  int ok = error == 0;
  if (rank == 0) {
    for (int64_t i = 0; i < N; ++i) ok = ok && fabs(x[i] - (double)(i + 1)) < 1e-12;
    printf("%d ranks: x = %.3f %.3f ... %.3f, error %lld\n", size, x[0], x[1], x[N - 1], (long long)error);
  }
  int all = 0, mine = !ok;
  MPI_Allreduce(&mine, &all, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
  if (rank == 0) printf("%s\n", all ? "WRONG" : "ok");
  MPI_Finalize();
  return all;
}
