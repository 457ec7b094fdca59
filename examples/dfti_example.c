/* The DFTI call sequence: create a descriptor, set what differs from the
   defaults, commit, compute, free. A complex transform of length 8 out of
   place, then back in place with the backward scale 1/n. */
#include <complex.h>
#include <math.h>
#include <stdio.h>

#include "rvn_dfti.h"

int main(void) {
  enum { N = 8 };
  const double pi = 3.14159265358979323846;
  double complex x[N], y[N];
  DFTI_DESCRIPTOR_HANDLE h = NULL;
  int i, k, ok = 1;
  for (i = 0; i < N; ++i) x[i] = cos(i) + I * sin(2.0 * i);

  rvn_int st = DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, (rvn_int)N);
  st |= DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
  st |= DftiSetValue(h, DFTI_BACKWARD_SCALE, 1.0 / N);
  st |= DftiCommitDescriptor(h);
  st |= DftiComputeForward(h, x, y);
  printf("status %lld: %s\n", (long long)st, DftiErrorMessage(st));
  for (k = 0; k < N; ++k) {
    double complex s = 0;
    for (i = 0; i < N; ++i) s += x[i] * cexp(-2 * pi * I * i * k / N);
    printf("y[%d] = %8.4f %+8.4fi\n", k, creal(y[k]), cimag(y[k]));
    ok = ok && cabs(s - y[k]) < 1e-12;
  }
  /* Back in place on y: the same descriptor, placement changed and recommitted. */
  st |= DftiSetValue(h, DFTI_PLACEMENT, DFTI_INPLACE);
  st |= DftiCommitDescriptor(h);
  st |= DftiComputeBackward(h, y);
  for (i = 0; i < N; ++i) ok = ok && cabs(y[i] - x[i]) < 1e-12;
  st |= DftiFreeDescriptor(&h);
  ok = ok && st == DFTI_NO_ERROR;
  printf("backward with scale 1/n gives the input back: %s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
