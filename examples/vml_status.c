/* Vector functions with the error status: a square root in the default
   mode, a logarithm of a negative element (a domain error), and the same
   under the low-accuracy mode for one call only. */
#include <math.h>
#include <stdio.h>

#include "rvn_vml.h"

int main(void) {
  const double a[4] = {1, 4, 9, 16};
  double y[4];
  vmlClearErrStatus();
  vdSqrt(4, a, y);
  int status = vmlGetErrStatus();
  printf("sqrt: %g %g %g %g, status %d\n", y[0], y[1], y[2], y[3], status);
  int ok = y[3] == 4 && status == RVN_VML_STATUS_OK;

  const double b[2] = {1, -1};
  vdLn(2, b, y);
  status = vmlGetErrStatus();
  printf("ln(1) %g, ln(-1) %g, status %d\n", y[0], y[1], status);
  ok = ok && y[0] == 0 && isnan(y[1]) && status == RVN_VML_STATUS_DOMAIN;

  vmlClearErrStatus();
  vmdSqrt(4, a, y, RVN_VML_LA);
  printf("sqrt, low accuracy: %g, mode after the call %d\n", y[1], vmlGetMode() & RVN_VML_ACCURACY_MASK);
  ok = ok && fabs(y[1] - 2) < 1e-12 && (vmlGetMode() & RVN_VML_ACCURACY_MASK) != RVN_VML_LA;

  /* A negative count is an argument error: reported, nothing computed. */
  vdSqrt(-1, a, y);
  status = vmlGetErrStatus();
  printf("negative count: status %d\n", status);
  ok = ok && status == RVN_VML_STATUS_BADSIZE;
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
