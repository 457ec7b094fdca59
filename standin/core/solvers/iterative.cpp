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
#include "rvn/solver_types.h"

namespace {

// Request codes.
constexpr rvn_int kDone = RVN_ISS_RCI_DONE, kMultiply = RVN_ISS_RCI_MULTIPLY, kUserTest = RVN_ISS_RCI_STOP_TEST,
                  kPrecondition = RVN_ISS_RCI_PRECONDITION, kZeroNormTest = RVN_ISS_RCI_ZERO_NORM_TEST;
constexpr rvn_int kMaxIterations = RVN_ISS_MAX_ITERATIONS, kBreakdown = RVN_ISS_BREAKDOWN, kBadNorm = RVN_ISS_BAD_NORM,
                  kCheckFailed = RVN_ISS_CHECK_FAILED;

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

// The defaults of a solver's parameters, or false when the call cannot
// hold them.
bool init_params(const rvn_int* n, rvn_int* rci, rvn_int* ipar, double* dpar) {
  if (!n || !rci || !ipar || !dpar || *n <= 0) {
    if (rci) *rci = kCheckFailed;
    return false;
  }
  cg_defaults(*n, ipar, dpar);
  *rci = kDone;
  return true;
}

// The check of the parameters every solver shares.
bool params_ok(const rvn_int* n, const rvn_int* ipar, const double* dpar) {
  return n && ipar && dpar && ipar[0] == *n && ipar[4] >= 1 && dpar[0] >= 0 && dpar[1] >= 0;
}

}  // namespace

RVN_CORE_EXPORT void rvn_iss_dcg_init(const rvn_int* n, double* x, double* b, rvn_int* rci, rvn_int* ipar,
                                      double* dpar, double* tmp) {
  init_params(n, rci, ipar, dpar);
}

RVN_CORE_EXPORT void rvn_iss_dcg_check(const rvn_int* n, double* x, double* b, rvn_int* rci, rvn_int* ipar,
                                       double* dpar, double* tmp) {
  if (!rci) return;
  *rci = params_ok(n, ipar, dpar) ? kDone : kCheckFailed;
}

namespace {
// One resumption of CG; ipar[stage_at] holds the stage.
void cg_step(rvn_int n, double* x, const double* b, rvn_int* rci, rvn_int* ipar, double* dpar, double* tmp,
             size_t stage_at) {
  rvn_int& stage = ipar[stage_at];
  double* p = tmp;          // the direction, the vector to multiply
  double* q = tmp + n;      // the product
  double* r = tmp + 2 * n;  // the residual
  double* z = tmp + 3 * n;  // the preconditioned residual
  for (;;) switch (stage) {
      case 1:  // ask for A x
        std::copy(x, x + n, p);
        stage = 2;
        *rci = kMultiply;
        return;
      case 2:
        for (rvn_int i = 0; i < n; ++i) r[i] = b[i] - q[i];
        dpar[2] = dpar[4] = dot(n, r, r);
        dpar[3] = dpar[0] * dpar[2] + dpar[1];
        ipar[3] = 0;
        if (!std::isfinite(dpar[4])) { *rci = kBadNorm; return; }
        if (ipar[8] && dpar[4] <= dpar[3]) { *rci = kDone; return; }
        stage = 3;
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
        stage = 4;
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
        stage = 5;
        if (ipar[9]) { *rci = kUserTest; return; }
        break;
      }
      case 5:  // go on after the caller's test
        stage = 3;
        if (ipar[10]) { *rci = kPrecondition; return; }
        std::copy(r, r + n, z);
        break;
      default:
        *rci = kCheckFailed;
        return;
    }
}
}  // namespace

RVN_CORE_EXPORT void rvn_iss_dcg(const rvn_int* n, double* x, double* b, rvn_int* rci, rvn_int* ipar, double* dpar,
                                 double* tmp) {
  cg_step(*n, x, b, rci, ipar, dpar, tmp, 2);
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


// CG for several right-hand sides, one after the other: ipar[2] is the
// right-hand side being solved (1-based), ipar[13] the stage, and
// ipar[128 + k] the iterations right-hand side k took; the requests use
// tmp as dcg does, for the current right-hand side. b and x hold the
// right-hand sides and solutions by columns of n.
RVN_CORE_EXPORT void rvn_iss_dcgmrhs_init(const rvn_int* n, double* x, const rvn_int* nrhs, double* b,
                                          const rvn_int* method, rvn_int* rci, rvn_int* ipar, double* dpar,
                                          double* tmp) {
  if (!nrhs || *nrhs <= 0 || (method && *method != 1)) {
    if (rci) *rci = kCheckFailed;
    return;
  }
  if (!init_params(n, rci, ipar, dpar)) return;
  for (rvn_int k = 0; k < *nrhs; ++k) ipar[128 + k] = 0;
  ipar[2] = 1;
  ipar[13] = 1;
}

RVN_CORE_EXPORT void rvn_iss_dcgmrhs_check(const rvn_int* n, double* x, const rvn_int* nrhs, double* b, rvn_int* rci,
                                           rvn_int* ipar, double* dpar, double* tmp) {
  if (!rci) return;
  *rci = (params_ok(n, ipar, dpar) && nrhs && *nrhs > 0) ? kDone : kCheckFailed;
}

RVN_CORE_EXPORT void rvn_iss_dcgmrhs(const rvn_int* np, double* x, const rvn_int* nrhs, double* b, rvn_int* rci,
                                     rvn_int* ipar, double* dpar, double* tmp) {
  const rvn_int n = *np;
  for (;;) {
    const rvn_int k = ipar[2] - 1;
    if (k < 0 || k >= *nrhs) {
      *rci = kCheckFailed;
      return;
    }
    cg_step(n, x + k * n, b + k * n, rci, ipar, dpar, tmp, 13);
    ipar[128 + k] = ipar[3];
    // A right-hand side that converged hands over to the next one.
    if (*rci != kDone || k + 1 == *nrhs) return;
    ++ipar[2];
    ipar[13] = 1;
  }
}

RVN_CORE_EXPORT void rvn_iss_dcgmrhs_get(const rvn_int* n, double* x, const rvn_int* nrhs, double* b, rvn_int* rci,
                                         rvn_int* ipar, double* dpar, double* tmp, rvn_int* itercount) {
  if (!itercount || !ipar || !nrhs) return;
  for (rvn_int k = 0; k < *nrhs; ++k) itercount[k] = ipar[128 + k];
}

// FGMRES with restarts. ipar: [0] n, [2] stage, [3] iterations, [4]
// limit, [7] test the limit, [8] test the residual, [9] ask the caller to
// test, [10] precondition, [11] ask the caller to test a zero norm, [12]
// where the get entry writes (0 x, > 0 b, < 0 nowhere), [13] steps of the
// current cycle, [14] the restart length, [21] and [22] the 1-based tmp
// offsets of a request's input and output. dpar: [0] relative and [1]
// absolute tolerance, [2] the first residual norm, [3] the threshold, [4]
// the residual norm and [5] the previous one, [6] the norm of the new
// basis vector, [7] its zero tolerance. tmp: the basis V ((m+1) n), the
// preconditioned vectors Z (m n), then the Hessenberg columns packed
// (column j has j+1 entries after its rotation), the rotations and the
// rotated right-hand side.
namespace {
struct Gmres {
  rvn_int n, m;
  double *v, *z, *h, *c, *s, *g;
  Gmres(rvn_int n_, const rvn_int* ipar, double* tmp) : n(n_), m(ipar[14]) {
    v = tmp;
    z = v + (m + 1) * n;
    h = z + m * n;
    c = h + m * (m + 1) / 2;
    s = c + m;
    g = s + m;
  }
  double* col(rvn_int j) const { return h + j * (j + 1) / 2; }
  // The correction Z y of the first j steps.
  void correction(rvn_int j, double* out) const {
    std::vector<double> y(j);
    for (rvn_int i = j - 1; i >= 0; --i) {
      double t = g[i];
      for (rvn_int k = i + 1; k < j; ++k) t -= col(k)[i] * y[k];
      y[i] = t / col(i)[i];
    }
    for (rvn_int r = 0; r < n; ++r) out[r] = 0;
    for (rvn_int k = 0; k < j; ++k)
      for (rvn_int r = 0; r < n; ++r) out[r] += z[k * n + r] * y[k];
  }
};
}  // namespace

RVN_CORE_EXPORT void rvn_iss_dfgmres_init(const rvn_int* n, double* x, double* b, rvn_int* rci, rvn_int* ipar,
                                          double* dpar, double* tmp) {
  if (!init_params(n, rci, ipar, dpar)) return;
  ipar[14] = std::min<rvn_int>(150, *n);
  dpar[7] = 1e-12;
}

RVN_CORE_EXPORT void rvn_iss_dfgmres_check(const rvn_int* n, double* x, double* b, rvn_int* rci, rvn_int* ipar,
                                           double* dpar, double* tmp) {
  if (!rci) return;
  *rci = (params_ok(n, ipar, dpar) && ipar[14] >= 1) ? kDone : kCheckFailed;
}

RVN_CORE_EXPORT void rvn_iss_dfgmres(const rvn_int* np, double* x, double* b, rvn_int* rci, rvn_int* ipar,
                                     double* dpar, double* tmp) {
  const rvn_int n = *np;
  Gmres w(n, ipar, tmp);
  rvn_int& stage = ipar[2];
  rvn_int& j = ipar[13];
  auto request = [&](rvn_int code, const double* in, const double* out, rvn_int next) {
    ipar[21] = (in - tmp) + 1;
    ipar[22] = (out - tmp) + 1;
    stage = next;
    *rci = code;
  };
  for (;;) switch (stage) {
      case 1:  // a new cycle: ask for A x
        std::copy(x, x + n, w.v);
        j = 0;
        request(kMultiply, w.v, w.v + n, 2);
        return;
      case 2: {
        double beta = 0;
        for (rvn_int r = 0; r < n; ++r) {
          w.v[r] = b[r] - w.v[n + r];
          beta += w.v[r] * w.v[r];
        }
        beta = std::sqrt(beta);
        if (!std::isfinite(beta)) { *rci = kBadNorm; return; }
        if (ipar[3] == 0) {
          dpar[2] = beta;
          dpar[3] = dpar[0] * beta + dpar[1];
        }
        dpar[4] = beta;
        if (beta == 0 || (ipar[8] && beta <= dpar[3])) { *rci = kDone; return; }
        for (rvn_int r = 0; r < n; ++r) w.v[r] /= beta;
        w.g[0] = beta;
        stage = 3;
        break;
      }
      case 3:  // precondition the newest basis vector
        if (ipar[10]) { request(kPrecondition, w.v + j * n, w.z + j * n, 4); return; }
        std::copy(w.v + j * n, w.v + (j + 1) * n, w.z + j * n);
        stage = 4;
        break;
      case 4:
        request(kMultiply, w.z + j * n, w.v + (j + 1) * n, 5);
        return;
      case 5: {  // orthogonalise
        double* vj1 = w.v + (j + 1) * n;
        double* hj = w.col(j);
        for (rvn_int i = 0; i <= j; ++i) {
          hj[i] = dot(n, vj1, w.v + i * n);
          for (rvn_int r = 0; r < n; ++r) vj1[r] -= hj[i] * w.v[i * n + r];
        }
        dpar[6] = std::sqrt(dot(n, vj1, vj1));
        stage = 6;
        if (ipar[11]) { *rci = kZeroNormTest; return; }
        break;
      }
      case 6: {
        double* hj = w.col(j);
        double hn = dpar[6];
        const bool breakdown = hn <= dpar[7];
        if (!breakdown)
          for (rvn_int r = 0; r < n; ++r) w.v[(j + 1) * n + r] /= hn;
        for (rvn_int i = 0; i < j; ++i) {
          double t = w.c[i] * hj[i] + w.s[i] * hj[i + 1];
          hj[i + 1] = -w.s[i] * hj[i] + w.c[i] * hj[i + 1];
          hj[i] = t;
        }
        double d = std::hypot(hj[j], hn);
        if (d == 0) { *rci = kBreakdown; return; }
        w.c[j] = hj[j] / d;
        w.s[j] = hn / d;
        hj[j] = d;
        w.g[j + 1] = -w.s[j] * w.g[j];
        w.g[j] = w.c[j] * w.g[j];
        ++j;
        ++ipar[3];
        dpar[5] = dpar[4];
        dpar[4] = std::fabs(w.g[j]);
        if (breakdown || (ipar[8] && dpar[4] <= dpar[3])) { *rci = kDone; stage = 7; return; }
        if (ipar[7] && ipar[3] >= ipar[4]) { *rci = kMaxIterations; stage = 7; return; }
        stage = 7;
        if (ipar[9]) { *rci = kUserTest; return; }
        break;
      }
      case 7:  // go on, restarting when the cycle is full
        if (j < w.m) { stage = 3; break; }
        {
          std::vector<double> dx(n);
          w.correction(j, dx.data());
          for (rvn_int r = 0; r < n; ++r) x[r] += dx[r];
        }
        stage = 1;
        break;
      default:
        *rci = kCheckFailed;
        return;
    }
}

RVN_CORE_EXPORT void rvn_iss_dfgmres_get(const rvn_int* np, double* x, double* b, rvn_int* rci, rvn_int* ipar,
                                         double* dpar, double* tmp, rvn_int* itercount) {
  const rvn_int n = *np;
  if (itercount) *itercount = ipar[3];
  if (rci) *rci = kDone;
  if (ipar[12] < 0) return;
  Gmres w(n, ipar, tmp);
  std::vector<double> dx(n);
  const rvn_int j = ipar[2] >= 3 ? ipar[13] : 0;
  w.correction(j, dx.data());
  double* out = ipar[12] > 0 ? b : x;
  for (rvn_int r = 0; r < n; ++r) out[r] = x[r] + dx[r];
}

// Threshold ILU: entries of a row below tol times the row's norm are
// dropped, and at most maxfil entries of L and of U are kept per row
// besides the diagonal. Rows ascend in the output; a zero pivot is
// replaced by tol when ipar[30] asks for it.
RVN_CORE_EXPORT void rvn_iss_dcsrilut(const rvn_int* np, const double* a, const rvn_int* ia, const rvn_int* ja,
                                      double* bilut, rvn_int* ibilut, rvn_int* jbilut, const double* tol_p,
                                      const rvn_int* maxfil_p, const rvn_int* ipar, const double* dpar,
                                      rvn_int* ierr) {
  const rvn_int n = *np, maxfil = *maxfil_p;
  const double tol = *tol_p;
  if (n <= 0 || maxfil < 0 || tol < 0) { *ierr = -105; return; }
  std::vector<double> row(n, 0.0);
  std::vector<char> used(n, 0);
  std::vector<rvn_int> diag(n);
  rvn_int pos = 0;
  ibilut[0] = 1;
  for (rvn_int i = 0; i < n; ++i) {
    std::vector<rvn_int> nz;
    double norm = 0;
    for (rvn_int k = ia[i] - 1; k < ia[i + 1] - 1; ++k) {
      rvn_int c = ja[k] - 1;
      if (c < 0 || c >= n) { *ierr = -105; return; }
      if (k > ia[i] - 1 && ja[k] <= ja[k - 1]) { *ierr = -106; return; }
      row[c] = a[k];
      used[c] = 1;
      nz.push_back(c);
      norm += a[k] * a[k];
    }
    norm = std::sqrt(norm);
    if (!used[i]) { *ierr = -101; return; }
    const double drop = tol * norm;
    // Eliminate with the earlier rows in increasing column order.
    for (size_t q = 0; q < nz.size(); ++q) {
      std::sort(nz.begin() + q, nz.end());
      rvn_int k = nz[q];
      if (k >= i) break;
      if (row[k] == 0) continue;
      row[k] /= bilut[diag[k]];
      if (std::fabs(row[k]) < drop) { row[k] = 0; continue; }
      for (rvn_int m = diag[k] + 1; m < ibilut[k + 1] - 1; ++m) {
        rvn_int c = jbilut[m] - 1;
        if (!used[c]) { used[c] = 1; row[c] = 0; nz.push_back(c); }
        row[c] -= row[k] * bilut[m];
      }
    }
    std::vector<rvn_int> lower, upper;
    for (rvn_int c : nz) {
      if (c != i && std::fabs(row[c]) < drop) continue;
      if (c < i) lower.push_back(c);
      else if (c > i) upper.push_back(c);
    }
    auto keep = [&](std::vector<rvn_int>& v) {
      if (static_cast<rvn_int>(v.size()) > maxfil) {
        std::nth_element(v.begin(), v.begin() + maxfil, v.end(),
                         [&](rvn_int x1, rvn_int x2) { return std::fabs(row[x1]) > std::fabs(row[x2]); });
        v.resize(maxfil);
      }
      std::sort(v.begin(), v.end());
    };
    keep(lower);
    keep(upper);
    double d = row[i];
    if (std::fabs(d) <= 1e-300) {
      if (!ipar || ipar[30] == 0) { *ierr = -102; return; }
      d = tol > 0 ? tol : 1e-10;
    }
    for (rvn_int c : lower) { bilut[pos] = row[c]; jbilut[pos++] = c + 1; }
    diag[i] = pos;
    bilut[pos] = d;
    jbilut[pos++] = i + 1;
    for (rvn_int c : upper) { bilut[pos] = row[c]; jbilut[pos++] = c + 1; }
    ibilut[i + 1] = pos + 1;
    for (rvn_int c : nz) { row[c] = 0; used[c] = 0; }
  }
  *ierr = 0;
}
