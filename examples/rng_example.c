/* Random streams: a Mersenne-twister stream drawing uniform and Gaussian
   numbers, a copy of it that repeats them, and skip-ahead, which lands
   where drawing would have. */
#include <math.h>
#include <stdio.h>

#include "rvn_vsl.h"

int main(void) {
  enum { N = 100000 };
  static double u[N], g[N], again[N];
  VSLStreamStatePtr s = NULL, copy = NULL, ahead = NULL;
  int i, ok = 1;
  ok = ok && vslNewStream(&s, VSL_BRNG_MT19937, 2024) == VSL_STATUS_OK;
  ok = ok && vslCopyStream(&copy, s) == VSL_STATUS_OK;
  ok = ok && vslNewStream(&ahead, VSL_BRNG_MT19937, 2024) == VSL_STATUS_OK;

  ok = ok && vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, s, N, u, 0.0, 1.0) == VSL_STATUS_OK;
  ok = ok && vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2, s, N, g, 5.0, 2.0) == VSL_STATUS_OK;
  double mu = 0, mg = 0, vg = 0;
  for (i = 0; i < N; ++i) mu += u[i], mg += g[i];
  mu /= N, mg /= N;
  for (i = 0; i < N; ++i) vg += (g[i] - mg) * (g[i] - mg);
  vg /= N - 1;
  printf("uniform mean %.4f (0.5), gaussian mean %.4f (5), variance %.4f (4)\n", mu, mg, vg);
  ok = ok && fabs(mu - 0.5) < 0.005 && fabs(mg - 5) < 0.03 && fabs(vg - 4) < 0.1;

  /* The copy repeats the uniform numbers. */
  ok = ok && vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, copy, N, again, 0.0, 1.0) == VSL_STATUS_OK;
  for (i = 0; i < N; ++i) ok = ok && again[i] == u[i];
  /* Skipping N - 10 numbers, the next ten are the last ten drawn. */
  ok = ok && vslSkipAheadStream(ahead, N - 10) == VSL_STATUS_OK;
  ok = ok && vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, ahead, 10, again, 0.0, 1.0) == VSL_STATUS_OK;
  for (i = 0; i < 10; ++i) ok = ok && again[i] == u[N - 10 + i];
  printf("copy and skip-ahead repeat the stream: %s\n", ok ? "ok" : "WRONG");
  vslDeleteStream(&s);
  vslDeleteStream(&copy);
  vslDeleteStream(&ahead);
  return ok ? 0 : 1;
}
