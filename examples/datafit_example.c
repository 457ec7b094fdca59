/* Data fitting: a natural cubic spline through eleven samples of sin on
   [0, pi], its values and first derivatives at three sites, and its
   integral over the interval (2 for sin). */
#include <math.h>
#include <stdio.h>

#include "rvn_df.h"

int main(void) {
  enum { NX = 11, NS = 3 };
  const double pi = 3.14159265358979323846;
  double x[2] = {0, pi}, y[NX], coeff[4 * (NX - 1)];
  for (int i = 0; i < NX; ++i) y[i] = sin(pi * i / (NX - 1));
  DFTaskPtr task = NULL;
  /* A uniform partition is given by its two ends. */
  int ok = dfdNewTask1D(&task, NX, x, DF_UNIFORM_PARTITION, 1, y, DF_NO_HINT) == DF_STATUS_OK;
  ok = ok && dfdEditPPSpline1D(task, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, NULL, DF_NO_IC, NULL, coeff,
                               DF_NO_HINT) == DF_STATUS_OK;
  ok = ok && dfdConstruct1D(task, DF_PP_STD, DF_METHOD_STD) == DF_STATUS_OK;

  /* Values and first derivatives: dorder selects the orders computed. */
  double site[NS] = {0.4, 1.5, 2.7}, r[2 * NS];
  rvn_int dorder[2] = {1, 1};
  ok = ok && dfdInterpolate1D(task, DF_INTERP, DF_METHOD_PP, NS, site, DF_NO_HINT, 2, dorder, NULL, r,
                              DF_NO_HINT, NULL) == DF_STATUS_OK;
  for (int i = 0; i < NS; ++i) {
    printf("s(%.1f) = %.5f (sin %.5f)  s'(%.1f) = %.5f (cos %.5f)\n", site[i], r[2 * i], sin(site[i]), site[i],
           r[2 * i + 1], cos(site[i]));
    ok = ok && fabs(r[2 * i] - sin(site[i])) < 2e-3 && fabs(r[2 * i + 1] - cos(site[i])) < 2e-2;
  }
  double lo = 0, hi = pi, area = 0;
  ok = ok && dfdIntegrate1D(task, DF_METHOD_PP, 1, &lo, DF_NO_HINT, &hi, DF_NO_HINT, NULL, NULL, &area,
                            DF_NO_HINT) == DF_STATUS_OK;
  printf("integral over [0, pi] = %.6f (2)\n", area);
  ok = ok && fabs(area - 2) < 1e-3;
  dfDeleteTask(&task);
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
