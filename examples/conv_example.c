/* A one-dimensional convolution task: created, executed by the direct
   sum and by Fourier transforms, deleted. */
#include <math.h>
#include <stdio.h>

#include "rvn_conv.h"

int main(void) {
  const double x[4] = {1, 2, 3, 4}, h[3] = {1, 0, -1};
  double z[6];
  const double want[6] = {1, 2, 2, 2, -3, -4};
  int ok = 1;
  for (rvn_int mode = 1; mode <= 2; ++mode) { /* 1: direct sums, 2: Fourier transforms */
    rvn_conv_task task = 0;
    int status = vsldConvNewTask1D(&task, mode, 4, 3, 6);
    if (status == 0) status = vsldConvExec1D(task, x, 1, h, 1, z, 1);
    printf("mode %lld: status %d, z =", (long long)mode, status);
    for (int i = 0; i < 6; ++i) {
      printf(" %g", z[i]);
      ok = ok && status == 0 && fabs(z[i] - want[i]) < 1e-12;
    }
    printf("\n");
    vslConvDeleteTask(&task);
  }
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
