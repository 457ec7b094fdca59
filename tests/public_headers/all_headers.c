/* Every public header in one C11 translation unit, and a call through
   each calling convention they declare. */
#include <fftw3.h>
#include <stdio.h>

#include "rvn_blas.h"
#include "rvn_cblas.h"
#include "rvn_conv.h"
#include "rvn_dfti.h"
#include "rvn_dnn.h"
#include "rvn_solvers.h"
#include "rvn_spblas.h"
#include "rvn_lapack.h"
#include "rvn_lapack_aux.h"
#include "lapack.h"
#include "rvn_service.h"
#include "rvn_trans.h"
#include "rvn_types.h"
#include "rvn_vml.h"
#include "rvn_vsl.h"
#include "rvn_df.h"

/* Each result below is compared with == because its inputs were picked so that the answer is exact
   in binary floating point; other inputs could need a tolerance. The exit status is 0 only if
   every check holds. */
int main(void) {
  const double x[3] = {1.0, 2.0, 3.0}, y[3] = {4.0, 5.0, 6.0};
  const rvn_int n = 3, one = 1;
  /* The Fortran form takes even n and the increments by address, the CBLAS form by value. Both sum
     1*4 + 2*5 + 3*6 = 32. */
  const double fortran = ddot(&n, x, &one, y, &one);
  const double c = cblas_ddot(3, x, 1, y, 1);

  /* Column-major, so the rows are (4, 6) and (3, 3). The pivot 4 is already the largest in its
     column, hence ipiv[0] is 1 (counted from one) and l21 = 3/4 = 0.75. */
  float a[4] = {4.0f, 3.0f, 6.0f, 3.0f};
  rvn_int ipiv[2], info = -1;
  const rvn_int two = 2;
  sgetrf(&two, &two, a, &two, ipiv, &info);

  double t[4] = {1.0, 2.0, 3.0, 4.0};
  RVN_Dimatcopy('C', 'T', 2, 2, 1.0, t, 2, 2);

  double z[8] = {1, 0, 1, 0, 1, 0, 1, 0};
  DFTI_DESCRIPTOR_HANDLE h = NULL;
  const rvn_int four = 4;
  /* The && chain stops at the first nonzero status, so no later step runs on a descriptor that
     failed. Four ones transform to 4 in the first bin and 0 in the next. */
  const int dfti = DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, four) == 0 && DftiCommitDescriptor(h) == 0 &&
                   DftiComputeForward(h, z) == 0 && DftiFreeDescriptor(&h) == 0 && z[0] == 4.0 && z[2] == 0.0;
  /* A unit impulse at index 1 gives exp(-2*pi*i/4) = -i in bin 1. FFTW_ESTIMATE leaves the array
     alone while planning, so it may be filled first. */
  fftw_complex w[4] = {{0, 0}, {1, 0}, {0, 0}, {0, 0}};
  fftw_plan p = fftw_plan_dft_1d(4, w, w, FFTW_FORWARD, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  const int fftw = p != NULL && w[1][0] == 0.0 && w[1][1] == -1.0;

  const double t0 = dsecnd();
  const int aux = lsame_("n", "N", 1, 1) && dsecnd() >= t0 && second() >= 0.0f;

  const int ok = aux && dfti && fftw && fortran == 32.0 && c == 32.0 && info == 0 && ipiv[0] == 1 && a[1] == 0.75f && t[1] == 3.0 && t[2] == 2.0;
  printf("ddot %g, cblas_ddot %g, sgetrf info %lld l21 %g, transposed %g %g: %s\n", fortran, c, (long long)info,
         a[1], t[1], t[2], ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
