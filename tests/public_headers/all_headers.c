/* Every public header in one C11 translation unit, and a call through
   each calling convention they declare. */
#include <stdio.h>

#include "rvn_blas.h"
#include "rvn_cblas.h"
#include "rvn_conv.h"
#include "rvn_dnn.h"
#include "rvn_spblas.h"
#include "rvn_lapack.h"
#include "rvn_service.h"
#include "rvn_trans.h"
#include "rvn_types.h"
#include "rvn_vml.h"
#include "rvn_vsl.h"
#include "rvn_df.h"

int main(void) {
  const double x[3] = {1.0, 2.0, 3.0}, y[3] = {4.0, 5.0, 6.0};
  const rvn_int n = 3, one = 1;
  const double fortran = ddot(&n, x, &one, y, &one);
  const double c = cblas_ddot(3, x, 1, y, 1);

  float a[4] = {4.0f, 3.0f, 6.0f, 3.0f};
  rvn_int ipiv[2], info = -1;
  const rvn_int two = 2;
  sgetrf(&two, &two, a, &two, ipiv, &info);

  double t[4] = {1.0, 2.0, 3.0, 4.0};
  RVN_Dimatcopy('C', 'T', 2, 2, 1.0, t, 2, 2);

  const int ok = fortran == 32.0 && c == 32.0 && info == 0 && ipiv[0] == 1 && a[1] == 0.75f && t[1] == 3.0 && t[2] == 2.0;
  printf("ddot %g, cblas_ddot %g, sgetrf info %lld l21 %g, transposed %g %g: %s\n", fortran, c, (long long)info,
         a[1], t[1], t[2], ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
