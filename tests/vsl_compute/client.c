/* A user's program: draw Gaussian and Poisson numbers from a stream,
   summarise them, fit a cubic spline through a sampled curve and
   interpolate it. Prints its results and "client: all checks passed"
   when every result is what it should be. */
#include <math.h>
#include <stdio.h>

#include "rvn_df.h"
#include "rvn_vsl.h"

#define N 100000

static int failures = 0;
static void check(int ok, const char *what) {
  if (!ok) {
    printf("client: FAILED %s\n", what);
    ++failures;
  }
}

int main(void) {
  static double g[N];
  static int32_t k[N];
  void *stream = NULL;
  check(vslNewStream(&stream, VSL_BRNG_MT19937, 777) == VSL_STATUS_OK, "stream");
  check(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, stream, N, g, 10.0, 2.0) == VSL_STATUS_OK, "gaussian");
  check(viRngPoisson(VSL_RNG_METHOD_POISSON_PTPE, stream, N, k, 3.5) == VSL_STATUS_OK, "poisson");

  /* Summary statistics of the Gaussian sample. */
  void *task = NULL;
  rvn_int dim = 1, n = N, storage = VSL_SS_MATRIX_STORAGE_ROWS;
  double mean, var, mn, mx;
  check(vsldSSNewTask(&task, &dim, &n, &storage, g, NULL, NULL) == VSL_STATUS_OK, "task");
  vsldSSEditMoments(task, &mean, NULL, NULL, NULL, &var, NULL, NULL);
  vsldSSEditTask(task, VSL_SS_ED_MIN, &mn);
  vsldSSEditTask(task, VSL_SS_ED_MAX, &mx);
  check(vsldSSCompute(task, VSL_SS_MEAN | VSL_SS_2C_MOM | VSL_SS_MIN | VSL_SS_MAX, VSL_SS_METHOD_FAST) == 0,
        "compute");
  vslSSDeleteTask(&task);
  printf("gaussian: mean %.4f variance %.4f min %.3f max %.3f\n", mean, var, mn, mx);
  check(fabs(mean - 10.0) < 0.03 && fabs(var - 4.0) < 0.1 && mn < mean && mx > mean, "gaussian moments");

  double pm = 0;
  for (int i = 0; i < N; ++i) pm += k[i];
  pm /= N;
  printf("poisson: mean %.4f\n", pm);
  check(fabs(pm - 3.5) < 0.03, "poisson mean");

  /* A natural cubic spline through sin on [0, pi]. */
  enum { NX = 11 };
  double x[NX], y[NX], coeff[4 * (NX - 1)];
  for (int i = 0; i < NX; ++i) {
    x[i] = 3.14159265358979 * i / (NX - 1);
    y[i] = sin(x[i]);
  }
  void *fit = NULL;
  /* The partition is uniform: given by its two ends. */
  const double ends[2] = {x[0], x[NX - 1]};
  check(dfdNewTask1D(&fit, NX, ends, DF_UNIFORM_PARTITION, 1, y, DF_NO_HINT) == DF_STATUS_OK, "fit task");
  check(dfdEditPPSpline1D(fit, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, NULL, DF_NO_IC, NULL, coeff,
                          DF_NO_HINT) == DF_STATUS_OK, "spline");
  check(dfdConstruct1D(fit, DF_PP_STD, DF_METHOD_STD) == DF_STATUS_OK, "construct");
  double site[3] = {0.3, 1.6, 2.9}, r[3];
  check(dfdInterpolate1D(fit, DF_INTERP, DF_METHOD_PP, 3, site, DF_NO_HINT, 0, NULL, NULL, r, DF_NO_HINT, NULL) ==
            DF_STATUS_OK, "interpolate");
  for (int i = 0; i < 3; ++i) {
    printf("spline(%.1f) = %.6f, sin = %.6f\n", site[i], r[i], sin(site[i]));
    check(fabs(r[i] - sin(site[i])) < 2e-3, "spline value");
  }
  dfDeleteTask(&fit);
  vslDeleteStream(&stream);
  if (failures == 0) printf("client: all checks passed\n");
  return failures != 0;
}
