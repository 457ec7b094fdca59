// The standard-named headers in C++ with std::complex chosen as the
// complex type, and the other public headers after them.
#include <complex>
#include <cstdio>
#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <lapacke.h>
#include <cblas.h>

#include "rvn_blas.h"
#include "rvn_lapack.h"
#include "rvn_service.h"
#include "rvn_vml.h"

int main() {
  std::complex<float> a[4] = {{2, 0}, {0, 1}, {0, -1}, {2, 0}};
  std::complex<float> b[2] = {{1, 0}, {1, 0}};
  lapack_int ipiv[2];
  const lapack_int info = LAPACKE_cgesv(LAPACK_COL_MAJOR, 2, 1, a, 2, ipiv, b, 2);
  const double x[3] = {1, 2, 3};
  const CBLAS_INT n = 3, one = 1;
  const bool ok = info == 0 && cblas_ddot(3, x, 1, x, 1) == 14 && ddot_(&n, x, &one, x, &one) == 14 &&
                  DDOT(&n, x, &one, x, &one) == 14;
  std::printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
