/* The distributed Fourier transform of a 16 x 8 complex array over the
   processes of MPI_COMM_WORLD: each process fills its slab of rows, runs
   the forward transform in place and the backward one scaled by 1/128,
   and checks that its rows come back. Build against the installed
   package (pkg-config rvn_quarn_ilp64_cdft, or find_package(rvn_quarn_ilp64
   COMPONENTS cdft)) with mpicc; run with mpirun -np 2. */
#include <math.h>
#include <mpi.h>
#include <stdio.h>
#include <stdlib.h>

#include <rvn_dfti.h>

int main(int argc, char **argv) {
  MPI_Init(&argc, &argv);
  int me = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &me);
  const rvn_int lengths[2] = {16, 8};
  DFTI_DESCRIPTOR_HANDLE desc = NULL;
  int64_t status = DftiCreateDescriptorDM(MPI_COMM_WORLD, &desc, DFTI_DOUBLE, DFTI_COMPLEX, 2, lengths);
  rvn_int size = 0, first = 0, rows = 0;
  status += DftiGetValueDM(desc, DFTI_DM_LOCAL_SIZE, &size);
  status += DftiGetValueDM(desc, DFTI_DM_LOCAL_FIRST_ROW, &first);
  status += DftiGetValueDM(desc, DFTI_DM_LOCAL_ROWS, &rows);
  status += DftiSetValueDM(desc, DFTI_BACKWARD_SCALE, 1.0 / 128);
  status += DftiCommitDescriptorDM(desc);
  /* Interleaved real and imaginary parts, the local size complex values. */
  double *x = calloc(2 * (size_t)(size > 0 ? size : 1), sizeof(double));
  for (rvn_int i = 0; i < rows * 8; ++i) {
    x[2 * i] = (double)(first * 8 + i);
    x[2 * i + 1] = 1.0;
  }
  status += DftiComputeForwardDM(desc, x);
  /* Element (0, 0) of the transform is the sum of all values. */
  int ok = first != 0 || rows == 0 || fabs(x[0] - 127.0 * 128.0 / 2.0) < 1e-9;
  status += DftiComputeBackwardDM(desc, x);
  for (rvn_int i = 0; i < rows * 8; ++i) ok = ok && fabs(x[2 * i] - (double)(first * 8 + i)) < 1e-12;
  status += DftiFreeDescriptorDM(&desc);
  ok = ok && status == 0;
  int all = 0;
  MPI_Allreduce(&ok, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
  if (me == 0) printf("%s\n", all ? "ok" : "WRONG");
  free(x);
  MPI_Finalize();
  return all ? 0 : 1;
}
