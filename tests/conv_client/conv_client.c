/* A C program written as a user of the built library writes it: a direct
   and a Fourier convolution, and a correlation through the Fortran-
   convention names, built only against the public headers. */
#include <math.h>
#include <stdio.h>

#include "rvn_conv.h"

static int check(const char *what, const double *got, const double *want, int n) {
  for (int i = 0; i < n; ++i) {
    if (fabs(got[i] - want[i]) > 1e-12) {
      printf("%s: element %d is %g, not %g\n", what, i, got[i], want[i]);
      return 1;
    }
  }
  return 0;
}

int main(void) {
  const double x[3] = {1, 2, 3}, y[2] = {1, -1};
  const double conv[4] = {1, 1, 1, -3}, corr[4] = {-1, -1, -1, 3};
  double z[4];
  int failed = 0;
  for (rvn_int mode = 1; mode <= 2; ++mode) {
    rvn_conv_task task = 0;
    if (vsldConvNewTask1D(&task, mode, 3, 2, 4) != 0) return 1;
    if (vsldConvExec1D(task, x, 1, y, 1, z, 1) != 0) return 1;
    failed |= check(mode == 1 ? "direct" : "fft", z, conv, 4);
    if (vslConvDeleteTask(&task) != 0 || task != 0) return 1;
  }
  /* corr: z[k] = sum_i y[i] x[k + i] with y first, k from -1 to 2 */
  rvn_conv_task task = 0;
  const rvn_int mode = 0, nx = 2, ny = 3, nz = 4, one = 1;
  if (vsldcorrnewtask1d_(&task, &mode, &nx, &ny, &nz) != 0) return 1;
  if (vsldcorrexec1d_(&task, y, &one, x, &one, z, &one) != 0) return 1;
  failed |= check("corr", z, corr, 4);
  vslcorrdeletetask_(&task);
  if (!failed) printf("conv client: all results as expected\n");
  return failed;
}
