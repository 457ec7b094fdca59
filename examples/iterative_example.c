/* The conjugate-gradient solver's reverse-communication loop: the solver
   asks for products with the matrix (request 1), the program computes them
   with its own code, and request 0 ends the iterations. */
#include <math.h>
#include <stdio.h>

#include "rvn_solvers.h"

enum { N = 50 };

/* y = A x for the tridiagonal (-1, 2.5, -1). */
static void product(const double *x, double *y) {
  for (int i = 0; i < N; ++i) y[i] = 2.5 * x[i] - (i > 0 ? x[i - 1] : 0) - (i + 1 < N ? x[i + 1] : 0);
}

int main(void) {
  double want[N], b[N], x[N] = {0}, tmp[4 * N], dpar[128];
  int64_t n = N, rci = 0, ipar[128], iters = 0;
  for (int i = 0; i < N; ++i) want[i] = sin(0.1 * i);
  product(want, b);
  dcg_init(&n, x, b, &rci, ipar, dpar, tmp);
  ipar[4] = 200;    /* at most 200 iterations */
  ipar[8] = 1;      /* the solver tests the residual */
  ipar[9] = 0;      /* no test of the program's own */
  dpar[0] = 1e-24;  /* relative tolerance on the squared residual */
  dcg_check(&n, x, b, &rci, ipar, dpar, tmp);
  int ok = rci == 0, requests = 0;
  for (;;) {
    dcg(&n, x, b, &rci, ipar, dpar, tmp);
    if (rci != 1 || ++requests > 1000) break;
    product(tmp, tmp + N);
  }
  dcg_get(&n, x, b, &rci, ipar, dpar, tmp, &iters);
  double err = 0;
  for (int i = 0; i < N; ++i) err = fmax(err, fabs(x[i] - want[i]));
  printf("converged after %lld iterations, largest error %.2e\n", (long long)iters, err);
  ok = ok && err < 1e-9;
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
