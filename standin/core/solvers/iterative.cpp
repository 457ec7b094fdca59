// Iterative solvers in reverse communication and the incomplete-LU
// preconditioners. The solver's progress lives in the caller's ipar, dpar
// and tmp arrays: ipar[2] is the stage to resume at, ipar[3] the iteration
// count; the caller answers each request and calls again.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "export.hpp"
#include "rvn/core/solvers.h"

namespace {

// Request codes.
constexpr rvn_int kDone = 0, kMultiply = 1, kUserTest = 2, kPrecondition = 3, kZeroNormTest = 4;
constexpr rvn_int kMaxIterations = -1, kBreakdown = -2, kBadNorm = -10, kCheckFailed = -1100;
constexpr rvn_int kNotComputed = -10000;

double dot(rvn_int n, const double* a, const double* b) {
  double s = 0;
  for (rvn_int i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

// ipar: [0] n, [1] output unit, [2] stage, [3] iterations, [4] iteration
// limit, [5] error messages, [6] warnings, [7] test the limit, [8] test
// the residual, [9] ask the caller to test, [10] precondition.
// dpar: [0] relative tolerance, [1] absolute tolerance, [2] squared norm
// of the first residual, [3] the squared threshold, [4] squared norm of
// the residual, [5] the previous one, [6] alpha, [7] beta (r.z).
void cg_defaults(rvn_int n, rvn_int* ipar, double* dpar) {
  std::memset(ipar, 0, 128 * sizeof(rvn_int));
  std::memset(dpar, 0, 128 * sizeof(double));
  ipar[0] = n;
  ipar[1] = 6;
  ipar[2] = 1;
  ipar[4] = std::min<rvn_int>(150, n);
  ipar[5] = ipar[6] = ipar[7] = 1;
  ipar[9] = 1;
  dpar[0] = 1e-6;
}

}  // namespace

RVN_CORE_EXPORT void rvn_iss_dcg_init(const rvn_int* n, double* x, double* b, rvn_int* rci, rvn_int* ipar,
                                      double* dpar, double* tmp) {
  if (!n || !rci || !ipar || !dpar || *n <= 0) {
    if (rci) *rci = -10000;
    return;
  }
  cg_defaults(*n, ipar, dpar);
  *rci = kDone;
}

RVN_CORE_EXPORT void rvn_iss_dcg_check(const rvn_int* n, double* x, double* b, rvn_int* rci, rvn_int* ipar,
                                       double* dpar, double* tmp) {
  if (!rci) return;
  *rci = (!n || !ipar || !dpar || ipar[0] != *n || ipar[4] < 1 || dpar[0] < 0 || dpar[1] < 0) ? kCheckFailed : kDone;
}

RVN_CORE_EXPORT void rvn_iss_dcg(const rvn_int* np, double* x, double* b, rvn_int* rci, rvn_int* ipar, double* dpar,
                                 double* tmp) {
  const rvn_int n = *np;
  double* p = tmp;          // the direction, the vector to multiply
  double* q = tmp + n;      // the product
  double* r = tmp + 2 * n;  // the residual
  double* z = tmp + 3 * n;  // the preconditioned residual
  for (;;) switch (ipar[2]) {
      case 1:  // ask for A x
        std::copy(x, x + n, p);
        ipar[2] = 2;
        *rci = kMultiply;
        return;
      case 2:
        for (rvn_int i = 0; i < n; ++i) r[i] = b[i] - q[i];
        dpar[2] = dpar[4] = dot(n, r, r);
        dpar[3] = dpar[0] * dpar[2] + dpar[1];
        ipar[3] = 0;
        if (!std::isfinite(dpar[4])) { *rci = kBadNorm; return; }
        if (ipar[8] && dpar[4] <= dpar[3]) { *rci = kDone; return; }
        ipar[2] = 3;
        if (ipar[10]) { *rci = kPrecondition; return; }
        std::copy(r, r + n, z);
        break;
      case 3: {  // z is ready: the next direction
        double rho = dot(n, r, z);
        if (ipar[3] == 0) std::copy(z, z + n, p);
        else {
          if (dpar[7] == 0) { *rci = kBreakdown; return; }
          double beta = rho / dpar[7];
          for (rvn_int i = 0; i < n; ++i) p[i] = z[i] + beta * p[i];
        }
        dpar[7] = rho;
        ipar[2] = 4;
        *rci = kMultiply;
        return;
      }
      case 4: {  // q = A p
        double pq = dot(n, p, q);
        if (pq == 0) { *rci = kBreakdown; return; }
        double alpha = dpar[7] / pq;
        dpar[6] = alpha;
        for (rvn_int i = 0; i < n; ++i) {
          x[i] += alpha * p[i];
          r[i] -= alpha * q[i];
        }
        dpar[5] = dpar[4];
        dpar[4] = dot(n, r, r);
        ++ipar[3];
        if (!std::isfinite(dpar[4])) { *rci = kBadNorm; return; }
        if (ipar[8] && dpar[4] <= dpar[3]) { *rci = kDone; return; }
        if (ipar[7] && ipar[3] >= ipar[4]) { *rci = kMaxIterations; return; }
        ipar[2] = 5;
        if (ipar[9]) { *rci = kUserTest; return; }
        break;
      }
      case 5:  // go on after the caller's test
        ipar[2] = 3;
        if (ipar[10]) { *rci = kPrecondition; return; }
        std::copy(r, r + n, z);
        break;
      default:
        *rci = kCheckFailed;
        return;
    }
}

RVN_CORE_EXPORT void rvn_iss_dcg_get(const rvn_int* n, double* x, double* b, rvn_int* rci, rvn_int* ipar, double* dpar,
                                     double* tmp, rvn_int* itercount) {
  if (itercount && ipar) *itercount = ipar[3];
}

// ILU0: the factors share A's structure; bilu0 holds L (unit, below the
// diagonal) and U in A's positions. Column indices must ascend in each row
// and every row must hold its diagonal.
RVN_CORE_EXPORT void rvn_iss_dcsrilu0(const rvn_int* np, const double* a, const rvn_int* ia, const rvn_int* ja,
                                      double* bilu0, const rvn_int* ipar, const double* dpar, rvn_int* ierr) {
  const rvn_int n = *np;
  const bool replace = ipar && ipar[30] != 0;
  const double tiny = dpar ? dpar[30] : 1e-16, repl = dpar ? dpar[31] : 1e-10;
  std::vector<rvn_int> diag(n, -1), where(n, -1);
  for (rvn_int i = 0; i < n; ++i) {
    for (rvn_int k = ia[i] - 1; k < ia[i + 1] - 1; ++k) {
      if (ja[k] < 1 || ja[k] > n) { *ierr = -105; return; }
      if (k > ia[i] - 1 && ja[k] <= ja[k - 1]) { *ierr = -106; return; }
      if (ja[k] - 1 == i) diag[i] = k;
    }
    if (diag[i] < 0) { *ierr = -101; return; }
  }
  std::copy(a, a + (ia[n] - 1), bilu0);
  for (rvn_int i = 0; i < n; ++i) {
    for (rvn_int k = ia[i] - 1; k < ia[i + 1] - 1; ++k) where[ja[k] - 1] = k;
    for (rvn_int k = ia[i] - 1; k < diag[i]; ++k) {
      rvn_int j = ja[k] - 1;
      bilu0[k] /= bilu0[diag[j]];
      for (rvn_int m = diag[j] + 1; m < ia[j + 1] - 1; ++m)
        if (where[ja[m] - 1] >= 0) bilu0[where[ja[m] - 1]] -= bilu0[k] * bilu0[m];
    }
    if (std::fabs(bilu0[diag[i]]) < tiny) {
      if (!replace) { *ierr = bilu0[diag[i]] == 0 ? -102 : -103; return; }
      bilu0[diag[i]] = repl;
    }
    for (rvn_int k = ia[i] - 1; k < ia[i + 1] - 1; ++k) where[ja[k] - 1] = -1;
  }
  *ierr = 0;
}

// Not computed by this core: the multiple right-hand-side CG, FGMRES and
// the threshold ILU answer -10000 in their request or error value.
#define RVT_NOT_COMPUTED7(l)                                                                              \
  RVN_CORE_EXPORT void rvn_iss_##l(const rvn_int*, double*, double*, rvn_int* rci, rvn_int*, double*, double*) { \
    if (rci) *rci = kNotComputed;                                                                          \
  }
RVT_NOT_COMPUTED7(dfgmres)
RVT_NOT_COMPUTED7(dfgmres_check)
RVT_NOT_COMPUTED7(dfgmres_init)
RVN_CORE_EXPORT void rvn_iss_dfgmres_get(const rvn_int*, double*, double*, rvn_int* rci, rvn_int*, double*, double*,
                                         rvn_int* itercount) {
  if (rci) *rci = kNotComputed;
}
RVN_CORE_EXPORT void rvn_iss_dcgmrhs(const rvn_int*, double*, const rvn_int*, double*, rvn_int* rci, rvn_int*, double*,
                                     double*) {
  if (rci) *rci = kNotComputed;
}
RVN_CORE_EXPORT void rvn_iss_dcgmrhs_check(const rvn_int*, double*, const rvn_int*, double*, rvn_int* rci, rvn_int*,
                                           double*, double*) {
  if (rci) *rci = kNotComputed;
}
RVN_CORE_EXPORT void rvn_iss_dcgmrhs_get(const rvn_int*, double*, const rvn_int*, double*, rvn_int* rci, rvn_int*,
                                         double*, double*, rvn_int*) {
  if (rci) *rci = kNotComputed;
}
RVN_CORE_EXPORT void rvn_iss_dcgmrhs_init(const rvn_int*, double*, const rvn_int*, double*, const rvn_int*,
                                          rvn_int* rci, rvn_int*, double*, double*) {
  if (rci) *rci = kNotComputed;
}
RVN_CORE_EXPORT void rvn_iss_dcsrilut(const rvn_int*, const double*, const rvn_int*, const rvn_int*, double*, rvn_int*,
                                      rvn_int*, const double*, const rvn_int*, const rvn_int*, const double*,
                                      rvn_int* ierr) {
  if (ierr) *ierr = kNotComputed;
}
