/* A client of the installed library: CBLAS, LAPACKE and vector math
   through their headers, each result checked; and, where the build names
   the version its package gives (RVN_PACKAGE_VERSION), the run time's
   version against it. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <cblas.h>
#include <lapacke.h>
#include <rvn_service.h>
#include <rvn_vml.h>

int main(void) {
  const double a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
  double c[4] = {0, 0, 0, 0};
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 2, 2, 1.0, a, 2, b, 2, 0.0, c, 2);
  int ok = c[0] == 19 && c[1] == 22 && c[2] == 43 && c[3] == 50;

  double m[4] = {2, 1, 1, 3}, rhs[2] = {3, 4};
  lapack_int ipiv[2];
  ok = ok && LAPACKE_dgesv(LAPACK_ROW_MAJOR, 2, 1, m, 2, ipiv, rhs, 1) == 0 && fabs(rhs[0] - 1) < 1e-15 &&
       fabs(rhs[1] - 1) < 1e-15;

  double y[4];
  vdSqrt(4, b, y);
  ok = ok && fabs(y[0] * y[0] - 5) < 1e-14 && vmlGetErrStatus() == 0;

#ifdef RVN_PACKAGE_VERSION
  RVNVersion v;
  RVN_Get_Version(&v);
  char version[40], text[200] = {0};
  snprintf(version, sizeof version, "%d.%d.%d", (int)v.MajorVersion, (int)v.MinorVersion, (int)v.UpdateVersion);
  RVN_Get_Version_String(text, (int32_t)sizeof text);
  /* The headers' release is the run time's. */
  ok = ok && v.MajorVersion == RVN_VERSION_MAJOR && v.MinorVersion == RVN_VERSION_MINOR &&
       v.UpdateVersion == RVN_VERSION_UPDATE &&
       RVN_VERSION == RVN_VERSION_MAJOR * 10000 + RVN_VERSION_MINOR * 100 + RVN_VERSION_UPDATE;
  if (strcmp(version, RVN_PACKAGE_VERSION) != 0 || strstr(text, RVN_PACKAGE_VERSION) == NULL) {
    printf("run time %s (\"%s\"), package %s\n", version, text, RVN_PACKAGE_VERSION);
    ok = 0;
  }
#endif
  printf("%s\n", ok ? "ok" : "WRONG");
  return ok ? 0 : 1;
}
