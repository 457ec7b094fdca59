/* A program with functions of its own named second, dsecnd, lsame and
   xerbla, of other types than LAPACK's, includes every public header but
   rvn_lapack_aux.h (where the library declares those names) and compiles
   cleanly; it calls LAPACK through lapack.h, the Fortran prototypes under
   their usual header name, with lapack_int. */
#include <fftw3.h>
#include <lapack.h>
#include <lapacke.h>
#include <cblas.h>

#include "rvn_blas.h"
#include "rvn_conv.h"
#include "rvn_df.h"
#include "rvn_dfti.h"
#include "rvn_dnn.h"
#include "rvn_service.h"
#include "rvn_solvers.h"
#include "rvn_spblas.h"
#include "rvn_trans.h"
#include "rvn_vml.h"
#include "rvn_vsl.h"

double second(int which);
double second(int which) { return which; }
long dsecnd(const char *what);
long dsecnd(const char *what) { return what != 0; }
int lsame(int a, int b);
int lsame(int a, int b) { return a == b; }
void xerbla(const char *message);
void xerbla(const char *message) { (void)message; }

int factor(void);
int factor(void) {
  double a[4] = {4, 3, 6, 3};
  lapack_int n = 2, ipiv[2], info = -1;
  dgetrf_(&n, &n, a, &n, ipiv, &info);
  return (int)info + lsame('a', 'a') + (int)second(0) + (int)dsecnd("t");
}
