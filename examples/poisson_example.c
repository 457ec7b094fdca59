/* A Poisson problem -u_xx - u_yy = f on the unit square with u = 0 on the
   boundary ("DDDD": Dirichlet on every side), solved on a 32 x 32 mesh.
   The exact solution is sin(pi x) sin(pi y); the fast solver's error is
   that of the five-point scheme, about 1e-3 here. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "rvn_dfti.h"

int main(void) {
  const double pi = 3.14159265358979323846;
  rvn_int nx = 32, ny = 32, ipar[128] = {0}, stat = 0;
  double ax = 0, bx = 1, ay = 0, by = 1, q = 0;
  double *f = malloc(sizeof(double) * (nx + 1) * (ny + 1));
  double *dpar = malloc(sizeof(double) * (5 * nx / 2 + 7));
  double bd_ax[33] = {0}, bd_bx[33] = {0}, bd_ay[33] = {0}, bd_by[33] = {0};
  for (rvn_int j = 0; j <= ny; ++j)
    for (rvn_int i = 0; i <= nx; ++i)
      f[j * (nx + 1) + i] = 2 * pi * pi * sin(pi * i / nx) * sin(pi * j / ny);
  DFTI_DESCRIPTOR_HANDLE xh = NULL;
  d_init_helmholtz_2d(&ax, &bx, &ay, &by, &nx, &ny, "DDDD", &q, ipar, dpar, &stat);
  int ok = stat == 0;
  d_commit_helmholtz_2d(f, bd_ax, bd_bx, bd_ay, bd_by, &xh, ipar, dpar, &stat);
  ok = ok && stat == 0;
  d_helmholtz_2d(f, bd_ax, bd_bx, bd_ay, bd_by, &xh, ipar, dpar, &stat);
  ok = ok && stat == 0;
  free_helmholtz_2d(&xh, ipar, &stat);
  double err = 0;
  for (rvn_int j = 0; j <= ny; ++j)
    for (rvn_int i = 0; i <= nx; ++i)
      err = fmax(err, fabs(f[j * (nx + 1) + i] - sin(pi * i / nx) * sin(pi * j / ny)));
  printf("u(0.5, 0.5) = %.6f (1), largest error %.2e\n", f[16 * (nx + 1) + 16], err);
  ok = ok && err < 2e-3;
  free(f);
  free(dpar);
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
