// The extra-precise iterative refinement of the core stand-in, its loop
// and drivers: the refinement ?la_*rfsx_extended, the reciprocal pivot
// growth factors, the expert and refinement drivers' checks, scalings and
// factorisations, and the checks of the condition functions and products.
// Internal to extra_precise_refinement.hpp, which includes this.

#pragma once

#include "bodies/extra_precise_system.hpp"

namespace {

// ---------------------------------------------------------- the refinement
// Positions in the rows of the error-bound arrays (NRHS by N_ERR_BNDS):
// whether the bound is trusted, the bound, the reciprocal condition.
constexpr rvn_int kTrust = 0, kErr = 1, kRcond = 2;

struct Settings {
  rvn_int n_norms, ithresh;
  double rthresh, dz_ub;
  bool ignore_cwise;
};

enum State { kUnstable, kWorking, kConverged, kNoProgress };
enum Precision { kExtraResidual = 1, kExtraY = 2 };

// The progress of one measure of the solution's change (normwise or
// componentwise): its state, the largest ratio of successive changes while
// it converged and the change the error bound starts from.
template <class R>
struct Measure {
  State state;
  R ratmax, final_change;
  // One step: the change and its ratio to the previous one. A nonzero
  // limit is the largest change the measure can be trusted with; past it
  // the measure is unstable until a step comes back below it. A stall asks
  // for more precision until the solution is already doubled.
  void update(R change, R ratio, R eps, R rthresh, R limit, bool doubled, bool& more_precision) {
    if (limit > 0 && state == kUnstable && change <= limit) state = kWorking;
    if (state == kNoProgress && ratio <= rthresh) state = kWorking;
    if (state != kWorking) return;
    if (change <= eps) {
      state = kConverged;
    } else if (limit > 0 && change > limit) {
      state = kUnstable;
      ratmax = 0;
      final_change = std::numeric_limits<R>::max();
    } else if (ratio > rthresh) {
      if (!doubled) more_precision = true;
      else state = kNoProgress;
    } else {
      ratmax = std::max(ratmax, ratio);
    }
    if (state > kWorking) final_change = change;
  }
};

// Refines the NRHS solutions Y of op(A) Y = B (columns scaled by C when
// colequ) until both the normwise and the componentwise changes stop
// shrinking, and stores the error estimates of the last steps and the
// componentwise backward errors.
template <class T>
void refine(const System<T>& s, rvn_int nrhs, bool colequ, const real_t<T>* c, const T* b, rvn_int ldb, T* y,
            rvn_int ldy, real_t<T>* berr_out, real_t<T>* errs_n, real_t<T>* errs_c, real_t<T> rcond,
            const Settings& set) {
  using R = real_t<T>;
  const rvn_int n = s.n;
  const R eps = unit<R>(), huge = std::numeric_limits<R>::max();
  const R incr_thresh = static_cast<R>(n) * eps;
  const R rthresh = static_cast<R>(set.rthresh), dz_ub = static_cast<R>(set.dz_ub);
  std::vector<T> res(static_cast<size_t>(n)), dy(res.size()), tail(res.size());
  std::vector<R> ayb(res.size());
  for (rvn_int j = 0; j < nrhs; ++j) {
    T* yj = y + j * ldy;
    const T* bj = b + j * ldb;
    int prec = kExtraResidual;
    std::fill(tail.begin(), tail.end(), T(0));
    R prevnormdx = huge, prev_dz_z = huge, dx_x = huge, dz_z = huge;
    Measure<R> x{kWorking, 0, huge}, z{kUnstable, 0, huge};
    bool incr_prec = false;
    for (rvn_int cnt = 1; cnt <= set.ithresh; ++cnt) {
      residual(s, bj, yj, prec == kExtraY ? tail.data() : static_cast<const T*>(nullptr), dy.data());
      s.solve(false, dy.data());
      // The relative changes of this step, normwise and componentwise.
      R normx = 0, normy = 0, normdx = 0, ymin = huge;
      dz_z = 0;
      for (rvn_int i = 0; i < n; ++i) {
        const R yk = abs1(yj[i]), dyk = abs1(dy[i]);
        if (yk != R(0)) dz_z = std::max(dz_z, dyk / yk);
        else if (dyk != R(0)) dz_z = huge;
        ymin = std::min(ymin, yk);
        normy = std::max(normy, yk);
        if (colequ) {
          normx = std::max(normx, yk * c[i]);
          normdx = std::max(normdx, dyk * c[i]);
        } else {
          normx = normy;
          normdx = std::max(normdx, dyk);
        }
      }
      dx_x = normx != R(0) ? normdx / normx : normdx == R(0) ? R(0) : huge;
      const R dxrat = normdx / prevnormdx, dzrat = dz_z / prev_dz_z;
      // A solution with tiny components needs the doubled solution early.
      if (!set.ignore_cwise && ymin * rcond < incr_thresh * normy && prec < kExtraY) incr_prec = true;
      x.update(dx_x, dxrat, eps, rthresh, 0, prec == kExtraY, incr_prec);
      z.update(dz_z, dzrat, eps, rthresh, dz_ub, prec == kExtraY, incr_prec);
      // Both measures stopped; an unstable componentwise one gets two steps.
      if (x.state != kWorking && (set.ignore_cwise || z.state == kNoProgress || z.state == kConverged ||
                                  (z.state == kUnstable && cnt > 1)))
        break;
      if (incr_prec) {
        incr_prec = false;
        ++prec;
        std::fill(tail.begin(), tail.end(), T(0));
      }
      prevnormdx = normdx;
      prev_dz_z = dz_z;
      if (prec < kExtraY) {
        for (rvn_int i = 0; i < n; ++i) yj[i] += dy[i];
      } else {
        // y + tail += dy, the rounding error of each sum kept in the tail.
        for (rvn_int i = 0; i < n; ++i) {
          const T sum = yj[i] + dy[i];
          tail[i] += (yj[i] - sum) + dy[i];
          yj[i] = sum;
        }
      }
    }
    if (x.state == kWorking) x.final_change = dx_x;
    if (z.state == kWorking) z.final_change = dz_z;
    if (set.n_norms >= 1) errs_n[j + kErr * nrhs] = x.final_change / (1 - x.ratmax);
    if (set.n_norms >= 2) errs_c[j + kErr * nrhs] = z.final_change / (1 - z.ratmax);
    // Componentwise backward error |b - op(A) y| / (|op(A)| |y| + |b|).
    residual(s, bj, yj, static_cast<const T*>(nullptr), res.data());
    for (rvn_int i = 0; i < n; ++i) ayb[i] = abs1(bj[i]);
    abs_product(s, yj, ayb.data());
    berr_out[j] = backward_error(n, n, res.data(), ayb.data());
  }
}

// The refinement driver's parameters: PARAMS(1) refinement on (nonzero) or
// off, PARAMS(2) the most steps, PARAMS(3) componentwise bounds on or off;
// a negative setting takes the default and is overwritten with it.
struct Params {
  bool refine = true;
  rvn_int ithresh = 10;
  bool cwise = true;
};
template <class R>
Params read_params(rvn_int nparams, R* params) {
  Params p;
  if (nparams >= 1) {
    if (params[0] < R(0)) params[0] = 1;
    else p.refine = params[0] != R(0);
  }
  if (nparams >= 2) {
    if (params[1] < R(0)) params[1] = static_cast<R>(p.ithresh);
    else p.ithresh = static_cast<rvn_int>(params[1]);
  }
  if (nparams >= 3) {
    if (params[2] < R(0)) params[2] = 1;
    else p.cwise = params[2] != R(0);
  }
  return p;
}

// The refinement drivers once their arguments are checked: the condition
// estimate, the refinement, then the error bounds thresholded by the
// condition of the (unscaled) problem. scaled says whether the solution
// was computed in variables scaled by diag(scale).
template <class T>
void refine(const System<T>& s, bool scaled, const real_t<T>* scale, rvn_int nrhs, const T* b, rvn_int ldb, T* x,
            rvn_int ldx, real_t<T>* rcond, real_t<T>* berr, rvn_int n_err_bnds, real_t<T>* err_n, real_t<T>* err_c,
            rvn_int nparams, real_t<T>* params, rvn_int* info) {
  using R = real_t<T>;
  const rvn_int n = s.n;
  const Params p = read_params(nparams, params);
  const rvn_int n_norms = (!p.refine || n_err_bnds == 0) ? 0 : !p.cwise ? 1 : 2;
  // The bounds are formed in full NRHS-by-3 arrays; the caller's arrays get
  // the N_ERR_BNDS columns they have.
  const size_t cells = static_cast<size_t>(nrhs) * 3;
  std::vector<R> en(cells, R(1)), ec(cells, R(1));
  auto give = [&] {
    for (rvn_int k = 0; k < std::min<rvn_int>(n_err_bnds, 3); ++k)
      for (rvn_int j = 0; j < nrhs; ++j) {
        err_n[j + k * nrhs] = en[j + k * nrhs];
        err_c[j + k * nrhs] = ec[j + k * nrhs];
      }
  };
  for (rvn_int j = 0; j < nrhs; ++j) berr[j] = 0;
  if (n == 0 || nrhs == 0) {
    *rcond = 1;
    for (rvn_int j = 0; j < nrhs; ++j) en[j + kErr * nrhs] = ec[j + kErr * nrhs] = 0;
    give();
    return;
  }
  // Until computed every bound is 1 and marked trusted.
  *rcond = rcond_plain(s);
  if (p.refine) {
    const Settings set{n_norms, p.ithresh, 0.5, 0.25, !p.cwise};
    refine(s, nrhs, scaled, scale, b, ldb, x, ldx, berr, en.data(), ec.data(), *rcond, set);
  }
  const R eps = unit<R>();
  const R err_lbnd = std::max(R(10), std::sqrt(static_cast<R>(n))) * eps;
  const R illrcond = static_cast<R>(n) * eps;
  // Caps the bound at 1; a condition past the threshold makes it 1 and
  // untrusted (and INFO names the first such right-hand side), a bound
  // below what the arithmetic can tell is raised to that floor. INFO
  // names the first right-hand side whose normwise bound fails, or the last
  // whose componentwise one does.
  auto threshold = [&](std::vector<R>& e, rvn_int j, R rc, bool normwise, bool tell) {
    R& bound = e[j + kErr * nrhs];
    if (bound > R(1)) bound = 1;
    if (rc < illrcond) {
      bound = 1;
      e[j + kTrust * nrhs] = 0;
      if (tell && (normwise ? *info <= n : *info < n + j + 1)) *info = n + j + 1;
    } else if (bound < err_lbnd) {
      bound = err_lbnd;
      e[j + kTrust * nrhs] = 1;
    }
    e[j + kRcond * nrhs] = rc;
  };
  if (n_norms >= 1) {
    const R rc = scaled ? rcond_cmode(s, -1, scale) : rcond_cmode(s, 0, scale);
    for (rvn_int j = 0; j < nrhs; ++j) threshold(en, j, rc, true, true);
  }
  if (n_norms >= 2) {
    const R cwise_wrong = std::sqrt(eps);
    for (rvn_int j = 0; j < nrhs; ++j) {
      const R rc = ec[j + kErr * nrhs] < cwise_wrong ? rcond_x(s, x + j * ldx) : R(0);
      threshold(ec, j, rc, false, p.cwise);
    }
  }
  give();
}

// --------------------------------------------------------- pivot growth
// min over the columns of max |A(:, j)| / max |U(:, j)|, 1 at most; a
// column of U that is all zero does not count.
template <class T, class AMax, class UMax>
real_t<T> growth(rvn_int from, rvn_int to, AMax amax, UMax umax) {
  real_t<T> g = 1;
  for (rvn_int j = from; j < to; ++j) {
    const real_t<T> u = umax(j);
    if (u != 0) g = std::min(g, amax(j) / u);
  }
  return g;
}

template <class T>
real_t<T> ge_growth(rvn_int n, rvn_int ncols, const T* a, rvn_int lda, const T* af, rvn_int ldaf) {
  using R = real_t<T>;
  return growth<T>(
      0, ncols,
      [&](rvn_int j) {
        R m = 0;
        for (rvn_int i = 0; i < n; ++i) m = std::max(m, abs1(a[i + j * lda]));
        return m;
      },
      [&](rvn_int j) {
        R m = 0;
        for (rvn_int i = 0; i <= j && i < n; ++i) m = std::max(m, abs1(af[i + j * ldaf]));
        return m;
      });
}

// U of the band factorisation keeps its kl + ku superdiagonals in the first
// rows of AFB, its diagonal in row kl + ku (0-based).
template <class T>
real_t<T> gb_growth(rvn_int n, rvn_int kl, rvn_int ku, rvn_int ncols, const T* ab, rvn_int ldab, const T* afb,
                    rvn_int ldafb) {
  using R = real_t<T>;
  return growth<T>(
      0, ncols,
      [&](rvn_int j) {
        R m = 0;
        for (rvn_int i = std::max<rvn_int>(j - ku, 0); i <= std::min(j + kl, n - 1); ++i)
          m = std::max(m, abs1(ab[ku + i - j + j * ldab]));
        return m;
      },
      [&](rvn_int j) {
        R m = 0;
        for (rvn_int i = std::max<rvn_int>(j - kl - ku, 0); i <= j; ++i)
          m = std::max(m, abs1(afb[kl + ku + i - j + j * ldafb]));
        return m;
      });
}

// Column maxima over the stored triangle of A and of the Cholesky factor.
template <class T>
real_t<T> po_growth(bool upper, rvn_int ncols, const T* a, rvn_int lda, const T* af, rvn_int ldaf) {
  using R = real_t<T>;
  auto column_max = [&](const T* m, rvn_int ld, rvn_int j) {
    R v = 0;
    for (rvn_int i = upper ? 0 : j; i < (upper ? j + 1 : ncols); ++i) v = std::max(v, abs1(m[i + j * ld]));
    return v;
  };
  return growth<T>(
      0, ncols, [&](rvn_int j) { return column_max(a, lda, j); }, [&](rvn_int j) { return column_max(af, ldaf, j); });
}

// The symmetric (or Hermitian) indefinite factorisation: the column maxima
// of A, permuted as the factorisation interchanged its rows and columns,
// against those of the factor's columns with their diagonal blocks. With
// INFO > 0 only the columns factored up to the zero pivot count.
template <class T>
real_t<T> sy_growth(bool upper, rvn_int n, rvn_int info, const T* a, rvn_int lda, const T* af, rvn_int ldaf,
                    const rvn_int* ipiv) {
  using R = real_t<T>;
  std::vector<R> amax(static_cast<size_t>(n), R(0)), umax(amax.size(), R(0));
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = upper ? 0 : j; i < (upper ? j + 1 : n); ++i) {
      const R v = abs1(a[i + j * lda]);
      amax[i] = std::max(amax[i], v);
      amax[j] = std::max(amax[j], v);
    }
  auto col_max = [&](rvn_int col, rvn_int lo, rvn_int hi) {
    for (rvn_int i = lo; i < hi; ++i) umax[col] = std::max(umax[col], abs1(af[i + col * ldaf]));
  };
  if (upper) {
    for (rvn_int k = n - 1; k >= 0;) {
      if (ipiv[k] > 0) {
        std::swap(amax[k], amax[ipiv[k] - 1]);
        col_max(k, 0, k + 1);
        k -= 1;
      } else {
        std::swap(amax[k - 1], amax[-ipiv[k] - 1]);
        col_max(k, 0, k + 1);
        col_max(k - 1, 0, k);
        k -= 2;
      }
    }
  } else {
    for (rvn_int k = 0; k < n;) {
      if (ipiv[k] > 0) {
        std::swap(amax[k], amax[ipiv[k] - 1]);
        col_max(k, k, n);
        k += 1;
      } else {
        std::swap(amax[k + 1], amax[-ipiv[k] - 1]);
        col_max(k, k, n);
        col_max(k + 1, k + 1, n);
        k += 2;
      }
    }
  }
  const rvn_int ncols = info == 0 ? (upper ? 1 : n) : info;
  auto am = [&](rvn_int j) { return amax[j]; };
  auto um = [&](rvn_int j) { return umax[j]; };
  return upper ? growth<T>(ncols - 1, n, am, um) : growth<T>(0, ncols, am, um);
}

}  // namespace

namespace {

// ------------------------------------------------------------- the drivers
// The checks of a scaling vector supplied with FACT = 'F': every factor
// positive.
template <class R>
bool positive(rvn_int n, const R* v) {
  for (rvn_int i = 0; i < n; ++i)
    if (!(v[i] > R(0))) return false;
  return true;
}

char trans_letter(const char* t) { return is(t, 'N') ? 'N' : is(t, 'T') ? 'T' : is(t, 'C') ? 'C' : 0; }
char trans_letter(rvn_int code) {
  return code == kNoTrans ? 'N' : code == kTrans ? 'T' : code == kConjTrans ? 'C' : 0;
}

// x(:, 1:nrhs) := diag(d) x.
template <class T>
void scale_rows(rvn_int n, rvn_int nrhs, const real_t<T>* d, T* x, rvn_int ldx) {
  for (rvn_int j = 0; j < nrhs; ++j)
    for (rvn_int i = 0; i < n; ++i) x[i + j * ldx] *= d[i];
}
template <class T>
void copy(rvn_int rows, rvn_int cols, const T* a, rvn_int lda, T* b, rvn_int ldb) {
  for (rvn_int j = 0; j < cols; ++j)
    for (rvn_int i = 0; i < rows; ++i) b[i + j * ldb] = a[i + j * lda];
}

// The sizes of a general or band system, arguments 3 to 8 (band: 3 to 10):
// the position of the first bad one, or 0.
rvn_int general_shape(bool band, rvn_int n, rvn_int kl, rvn_int ku, rvn_int nrhs, rvn_int lda, rvn_int ldaf) {
  const rvn_int sh = band ? 2 : 0;
  if (n < 0) return 3;
  if (band && kl < 0) return 4;
  if (band && ku < 0) return 5;
  if (nrhs < 0) return 4 + sh;
  if (lda < (band ? kl + ku + 1 : max1(n))) return 6 + sh;
  if (ldaf < (band ? 2 * kl + ku + 1 : max1(n))) return 8 + sh;
  return 0;
}

// The drivers, the refinement and its bounds keep arrays of the order and
// of the right-hand sides' count (the factorisation's workspace, the pivot
// growth's column maxima): when those cannot be held, info is
// RVN_STANDIN_NO_MEMORY, which the C interface answers as its memory
// status, and no exception leaves the entry.
template <class F>
void within_memory(rvn_int* info, F&& compute) {
  try {
    compute();
  } catch (const std::bad_alloc&) {
    *info = RVN_STANDIN_NO_MEMORY;
  } catch (const std::length_error&) {  // more than a vector can count
    *info = RVN_STANDIN_NO_MEMORY;
  }
}
template <class T>
void rfsx(const System<T>& s, bool scaled, const real_t<T>* scale, rvn_int nrhs,
          const T* b, rvn_int ldb, T* x, rvn_int ldx, real_t<T>* rcond, real_t<T>* berr, rvn_int n_err_bnds,
          real_t<T>* err_n, real_t<T>* err_c, rvn_int nparams, real_t<T>* params, rvn_int* info) {
  within_memory(info, [&]() __attribute__((always_inline)) {
    refine(s, scaled, scale, nrhs, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_n, err_c, nparams, params, info);
  });
}

// ?gerfsx and ?gbrfsx: A (band when kind is gb) with its LU factors, the
// system possibly equilibrated by rows R and columns C as EQUED says.
template <class T>
void general_rfsx(const char* name, Kind kind, const char* trans, const char* equed, rvn_int n, rvn_int kl, rvn_int ku,
                  rvn_int nrhs, const T* a, rvn_int lda, const T* af, rvn_int ldaf, const rvn_int* ipiv,
                  const real_t<T>* r, const real_t<T>* c, const T* b, rvn_int ldb, T* x, rvn_int ldx, real_t<T>* rcond,
                  real_t<T>* berr, rvn_int n_err_bnds, real_t<T>* err_n, real_t<T>* err_c, rvn_int nparams,
                  real_t<T>* params, rvn_int* info) {
  const bool band = kind == Kind::gb;
  const char t = trans_letter(trans);
  const bool rowequ = is(equed, 'R') || is(equed, 'B'), colequ = is(equed, 'C') || is(equed, 'B');
  // Positions of the arguments after NRHS move by the band's two sizes and
  // the band storage's two leading dimensions.
  const rvn_int sh = band ? 2 : 0;
  rvn_int pos = 0;
  if (!t) pos = 1;
  else if (!rowequ && !colequ && !is(equed, 'N')) pos = 2;
  else if (rvn_int bad = general_shape(band, n, kl, ku, nrhs, lda, ldaf)) pos = bad;
  else if (ldb < max1(n)) pos = 13 + sh;
  else if (ldx < max1(n)) pos = 15 + sh;
  if (rejected(name, pos, info)) return;
  System<T> s{kind, t, true, n, kl, ku, a, lda, af, ldaf, ipiv};
  const bool notran = t == 'N';
  const bool scaled = notran ? colequ : rowequ;
  rfsx(s, scaled, notran ? c : r, nrhs, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_n, err_c, nparams,
       params, info);
}

// ?porfsx, ?syrfsx, ?herfsx: scaled symmetrically by S when EQUED = 'Y'.
template <class T>
void symmetric_rfsx(const char* name, Kind kind, const char* uplo, const char* equed, rvn_int n, rvn_int nrhs,
                    const T* a, rvn_int lda, const T* af, rvn_int ldaf, const rvn_int* ipiv, const real_t<T>* sc,
                    const T* b, rvn_int ldb, T* x, rvn_int ldx, real_t<T>* rcond, real_t<T>* berr, rvn_int n_err_bnds,
                    real_t<T>* err_n, real_t<T>* err_c, rvn_int nparams, real_t<T>* params, rvn_int* info) {
  const bool rcequ = is(equed, 'Y');
  const rvn_int sh = kind == Kind::po ? 0 : 1;  // IPIV precedes S
  rvn_int pos = 0;
  if (!is(uplo, 'U') && !is(uplo, 'L')) pos = 1;
  else if (!rcequ && !is(equed, 'N')) pos = 2;
  else if (n < 0) pos = 3;
  else if (nrhs < 0) pos = 4;
  else if (lda < max1(n)) pos = 6;
  else if (ldaf < max1(n)) pos = 8;
  else if (ldb < max1(n)) pos = 11 + sh;
  else if (ldx < max1(n)) pos = 13 + sh;
  if (rejected(name, pos, info)) return;
  System<T> s{kind, 'N', is(uplo, 'U'), n, 0, 0, a, lda, af, ldaf, ipiv};
  rfsx(s, rcequ, sc, nrhs, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_n, err_c, nparams, params, info);
}

// ?gesvxx and ?gbsvxx.
template <class T>
void general_svxx(const char* name, Kind kind, const char* fact, const char* trans, rvn_int n, rvn_int kl, rvn_int ku,
                  rvn_int nrhs, T* a, rvn_int lda, T* af, rvn_int ldaf, rvn_int* ipiv, char* equed, real_t<T>* r,
                  real_t<T>* c, T* b, rvn_int ldb, T* x, rvn_int ldx, real_t<T>* rcond, real_t<T>* rpvgrw,
                  real_t<T>* berr, rvn_int n_err_bnds, real_t<T>* err_n, real_t<T>* err_c, rvn_int nparams,
                  real_t<T>* params, rvn_int* info) {
  using R = real_t<T>;
  using F = Lapack<T>;
  const bool band = kind == Kind::gb;
  const bool nofact = is(fact, 'N'), equil = is(fact, 'E');
  const char t = trans_letter(trans);
  const bool notran = t == 'N';
  bool rowequ = false, colequ = false;
  if (!nofact && !equil) {
    rowequ = is(equed, 'R') || is(equed, 'B');
    colequ = is(equed, 'C') || is(equed, 'B');
  }
  const rvn_int sh = band ? 2 : 0;
  rvn_int pos = 0;
  if (!nofact && !equil && !is(fact, 'F')) pos = 1;
  else if (!t) pos = 2;
  else if (rvn_int bad = general_shape(band, n, kl, ku, nrhs, lda, ldaf)) pos = bad;
  else if (is(fact, 'F') && !rowequ && !colequ && !is(equed, 'N')) pos = 10 + sh;
  else if (rowequ && !positive(n, r)) pos = 11 + sh;
  else if (colequ && !positive(n, c)) pos = 12 + sh;
  else if (ldb < max1(n)) pos = 14 + sh;
  else if (ldx < max1(n)) pos = 16 + sh;
  if (rejected(name, pos, info)) return;
  if (nofact || equil) *equed = 'N';
  if (equil) {
    R rowcnd = 0, colcnd = 0, amax = 0;
    rvn_int infequ = 0;
    if (band) F::gbequb(&n, &n, &kl, &ku, a, &lda, r, c, &rowcnd, &colcnd, &amax, &infequ);
    else F::geequb(&n, &n, a, &lda, r, c, &rowcnd, &colcnd, &amax, &infequ);
    if (infequ == 0) {
      if (band) F::laqgb(&n, &n, &kl, &ku, a, &lda, r, c, &rowcnd, &colcnd, &amax, equed, 1);
      else F::laqge(&n, &n, a, &lda, r, c, &rowcnd, &colcnd, &amax, equed, 1);
      rowequ = is(equed, 'R') || is(equed, 'B');
      colequ = is(equed, 'C') || is(equed, 'B');
    }
    // Scalings not applied are ones.
    if (!rowequ) std::fill(r, r + n, R(1));
    if (!colequ) std::fill(c, c + n, R(1));
  }
  if (notran ? rowequ : colequ) scale_rows(n, nrhs, notran ? r : c, b, ldb);
  if (nofact || equil) {
    if (band) {
      for (rvn_int j = 0; j < n; ++j)
        for (rvn_int i = 0; i <= kl + ku; ++i) af[kl + i + j * ldaf] = a[i + j * lda];
      F::gbtrf(&n, &n, &kl, &ku, af, &ldaf, ipiv, info);
    } else {
      copy(n, n, a, lda, af, ldaf);
      F::getrf(&n, &n, af, &ldaf, ipiv, info);
    }
    if (*info > 0) {
      *rpvgrw = band ? gb_growth(n, kl, ku, *info, a, lda, af, ldaf) : ge_growth(n, *info, a, lda, af, ldaf);
      return;
    }
  }
  *rpvgrw = band ? gb_growth(n, kl, ku, n, a, lda, af, ldaf) : ge_growth(n, n, a, lda, af, ldaf);
  copy(n, nrhs, b, ldb, x, ldx);
  System<T> s{kind, t, true, n, kl, ku, a, lda, af, ldaf, ipiv};
  for (rvn_int j = 0; j < nrhs; ++j) s.solve(false, x + j * ldx);
  const bool scaled = notran ? colequ : rowequ;
  rfsx(s, scaled, notran ? c : r, nrhs, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_n, err_c, nparams,
       params, info);
  if (scaled) scale_rows(n, nrhs, notran ? c : r, x, ldx);
}

// ?posvxx, ?sysvxx, ?hesvxx.
template <class T>
void symmetric_svxx(const char* name, Kind kind, const char* fact, const char* uplo, rvn_int n, rvn_int nrhs, T* a,
                    rvn_int lda, T* af, rvn_int ldaf, rvn_int* ipiv, char* equed, real_t<T>* sc, T* b, rvn_int ldb,
                    T* x, rvn_int ldx, real_t<T>* rcond, real_t<T>* rpvgrw, real_t<T>* berr, rvn_int n_err_bnds,
                    real_t<T>* err_n, real_t<T>* err_c, rvn_int nparams, real_t<T>* params, rvn_int* info) {
  using R = real_t<T>;
  using F = Lapack<T>;
  const bool nofact = is(fact, 'N'), equil = is(fact, 'E');
  const bool upper = is(uplo, 'U');
  bool rcequ = !nofact && !equil && is(equed, 'Y');
  const rvn_int sh = kind == Kind::po ? 0 : 1;  // IPIV precedes EQUED
  rvn_int pos = 0;
  if (!nofact && !equil && !is(fact, 'F')) pos = 1;
  else if (!upper && !is(uplo, 'L')) pos = 2;
  else if (n < 0) pos = 3;
  else if (nrhs < 0) pos = 4;
  else if (lda < max1(n)) pos = 6;
  else if (ldaf < max1(n)) pos = 8;
  else if (is(fact, 'F') && !rcequ && !is(equed, 'N')) pos = 9 + sh;
  else if (rcequ && !positive(n, sc)) pos = 10 + sh;
  else if (ldb < max1(n)) pos = 12 + sh;
  else if (ldx < max1(n)) pos = 14 + sh;
  if (rejected(name, pos, info)) return;
  if (nofact || equil) *equed = 'N';
  const bool hermitian = kind == Kind::he || (kind == Kind::po && is_complex_v<T>);
  if (equil) {
    R scond = 0, amax = 0;
    rvn_int infequ = 0;
    std::vector<T> work(static_cast<size_t>(3 * max1(n)));
    if (kind == Kind::po) F::poequb(&n, a, &lda, sc, &scond, &amax, &infequ);
    else if (kind == Kind::he) F::heequb(uplo, &n, a, &lda, sc, &scond, &amax, work.data(), &infequ, 1);
    else F::syequb(uplo, &n, a, &lda, sc, &scond, &amax, work.data(), &infequ, 1);
    if (infequ == 0) {
      if (hermitian) F::laqhe(uplo, &n, a, &lda, sc, &scond, &amax, equed, 1, 1);
      else F::laqsy(uplo, &n, a, &lda, sc, &scond, &amax, equed, 1, 1);
      rcequ = is(equed, 'Y');
    }
  }
  if (rcequ) scale_rows(n, nrhs, sc, b, ldb);
  auto pivot_growth = [&](rvn_int cols_or_info) {
    return kind == Kind::po ? po_growth(upper, cols_or_info, a, lda, af, ldaf)
                            : sy_growth(upper, n, cols_or_info, a, lda, af, ldaf, ipiv);
  };
  if (nofact || equil) {
    copy(n, n, a, lda, af, ldaf);
    if (kind == Kind::po) {
      F::potrf(uplo, &n, af, &ldaf, info, 1);
    } else {
      T query(0);
      const rvn_int minus1 = -1;
      if (kind == Kind::he) F::hetrf(uplo, &n, af, &ldaf, ipiv, &query, &minus1, info, 1);
      else F::sytrf(uplo, &n, af, &ldaf, ipiv, &query, &minus1, info, 1);
      const rvn_int lwork = std::max<rvn_int>(1, static_cast<rvn_int>(std::real(query)));
      std::vector<T> work(static_cast<size_t>(lwork));
      if (kind == Kind::he) F::hetrf(uplo, &n, af, &ldaf, ipiv, work.data(), &lwork, info, 1);
      else F::sytrf(uplo, &n, af, &ldaf, ipiv, work.data(), &lwork, info, 1);
    }
    if (*info > 0) {
      *rpvgrw = pivot_growth(*info);
      return;
    }
  }
  *rpvgrw = kind == Kind::po ? pivot_growth(n) : pivot_growth(0);
  copy(n, nrhs, b, ldb, x, ldx);
  System<T> s{kind, 'N', upper, n, 0, 0, a, lda, af, ldaf, ipiv};
  for (rvn_int j = 0; j < nrhs; ++j) s.solve(false, x + j * ldx);
  rfsx(s, rcequ, sc, nrhs, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_n, err_c, nparams, params, info);
  if (rcequ) scale_rows(n, nrhs, sc, x, ldx);
}

// The refinement loops called directly: TRANS_TYPE and PREC_TYPE as
// codes. The residual is formed in doubled working precision whatever
// precision PREC_TYPE names. Nothing is done when INFO is nonzero on entry.
template <class T>
void extended(Kind kind, char t, bool upper, rvn_int n, rvn_int kl, rvn_int ku, rvn_int nrhs, const T* a, rvn_int lda,
              const T* af, rvn_int ldaf, const rvn_int* ipiv, rvn_int colequ, const real_t<T>* c, const T* b,
              rvn_int ldb, T* y, rvn_int ldy, real_t<T>* berr_out, rvn_int n_norms, real_t<T>* errs_n,
              real_t<T>* errs_c, real_t<T> rcond, rvn_int ithresh, real_t<T> rthresh, real_t<T> dz_ub,
              rvn_int ignore_cwise, rvn_int* info) {
  if (*info != 0) return;
  System<T> s{kind, t ? t : 'N', upper, n, kl, ku, a, lda, af, ldaf, ipiv};
  const Settings set{n_norms, ithresh, static_cast<double>(rthresh), static_cast<double>(dz_ub), ignore_cwise != 0};
  refine(s, nrhs, colequ != 0, c, b, ldb, y, ldy, berr_out, errs_n, errs_c, rcond, set);
}

}  // namespace

namespace {
// The system of a condition function after its checks; false on a bad
// argument (reported, INFO negative).
template <class T>
bool cond_system(const char* name, Kind kind, const char* letter, rvn_int n, rvn_int kl, rvn_int ku, const T* a,
                 rvn_int lda, const T* af, rvn_int ldaf, const rvn_int* ipiv, rvn_int* info, System<T>& s) {
  const bool general = kind == Kind::ge || kind == Kind::gb;
  const char t = general ? trans_letter(letter) : 'N';
  const bool letter_ok = general ? t != 0 : (is(letter, 'U') || is(letter, 'L'));
  rvn_int pos = 0;
  if (kind == Kind::gb) {
    pos = !letter_ok ? 1 : n < 0 ? 2 : (kl < 0 || kl > n - 1) ? 3 : (ku < 0 || ku > n - 1) ? 4
        : lda < kl + ku + 1 ? 6 : ldaf < 2 * kl + ku + 1 ? 8 : 0;
  } else {
    pos = !letter_ok ? 1 : n < 0 ? 2 : lda < max1(n) ? 4 : ldaf < max1(n) ? 6 : 0;
  }
  if (rejected(name, pos, info)) return false;
  s = System<T>{kind, t, general || is(letter, 'U'), n, kl, ku, a, lda, af, ldaf, ipiv};
  return true;
}
template <class T>
real_t<T> cond_cmode(const char* name, Kind kind, const char* letter, rvn_int n, rvn_int kl, rvn_int ku, const T* a,
                     rvn_int lda, const T* af, rvn_int ldaf, const rvn_int* ipiv, rvn_int cmode, const real_t<T>* c,
                     rvn_int* info) {
  System<T> s{};
  if (!cond_system(name, kind, letter, n, kl, ku, a, lda, af, ldaf, ipiv, info, s)) return 0;
  return rcond_cmode(s, cmode, c);
}
template <class T>
real_t<T> cond_x(const char* name, Kind kind, const char* letter, rvn_int n, rvn_int kl, rvn_int ku, const T* a,
                 rvn_int lda, const T* af, rvn_int ldaf, const rvn_int* ipiv, const T* x, rvn_int* info) {
  System<T> s{};
  if (!cond_system(name, kind, letter, n, kl, ku, a, lda, af, ldaf, ipiv, info, s)) return 0;
  return rcond_x(s, x);
}

// The products' checks, as the published routines number them.
bool amv_args(const char* name, bool sym, rvn_int code, rvn_int m, rvn_int n, bool band, rvn_int kl, rvn_int ku,
              rvn_int lda, rvn_int incx, rvn_int incy) {
  rvn_int pos = 0;
  if (sym) {
    pos = (code != kUpper && code != kLower) ? 1 : n < 0 ? 2 : lda < max1(n) ? 5 : incx == 0 ? 7 : incy == 0 ? 10 : 0;
  } else {
    pos = !trans_letter(code) ? 1 : m < 0 ? 2 : n < 0 ? 3 : (band && (kl < 0 || kl > m - 1)) ? 4
        : (band && (ku < 0 || ku > n - 1)) ? 5 : (band ? lda < kl + ku + 1 : lda < max1(m)) ? 6
        : incx == 0 ? 8 : incy == 0 ? 11 : 0;
  }
  if (pos) report(name, pos);
  return pos == 0;
}
}  // namespace

namespace {
template <class T>
void symmetric_amv(const char* name, const rvn_int* uplo, const rvn_int* n, const real_t<T>* alpha, const T* a,
                   const rvn_int* lda, const T* x, const rvn_int* incx, const real_t<T>* beta, real_t<T>* y,
                   const rvn_int* incy) {
  if (!amv_args(name, true, *uplo, *n, *n, false, 0, 0, *lda, *incx, *incy) || *n == 0 || (*alpha == 0 && *beta == 1))
    return;
  const rvn_int ld = *lda;
  const bool upper = *uplo == kUpper;
  // |A| is symmetric: each element comes from the stored triangle.
  abs_product(*n, *n, *n, *alpha, x, *incx, *beta, y, *incy,
              [&](rvn_int i, rvn_int j) { return (upper ? i <= j : i >= j) ? a[i + j * ld] : a[j + i * ld]; },
              [](rvn_int, rvn_int&, rvn_int&) {});
}
}  // namespace
