// Trust-region nonlinear least squares, with and without bounds, and the
// central-difference Jacobian, in reverse communication: the caller's x,
// fvec and fjac (m x n by columns) are read and written in place; the
// state lives behind the caller's handle. Steps solve the
// Levenberg-Marquardt subproblem (J^T J + lambda I) s = -J^T F with the
// multiplier chosen so that the step fits the trust region; with bounds,
// variables held at a bound by the gradient stay fixed and the trial
// point is projected onto the box.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "export.hpp"
#include "rvn/core/solvers.h"
#include "rvn/solver_types.h"

namespace {

constexpr rvn_int kSuccess = RVN_TR_SUCCESS, kInvalidOption = RVN_TR_INVALID_OPTION,
                  kOutOfMemory = RVN_TR_OUT_OF_MEMORY;
constexpr rvn_int kAskF = RVN_TR_RCI_FUNCTION, kAskJ = RVN_TR_RCI_JACOBIAN;

// Solves (A + lambda I) s = -(g + A h) by Cholesky on the free
// variables, h the steps held on the fixed ones (which s keeps); false
// when the matrix is not positive definite.
bool shifted_solve(const std::vector<double>& A, const std::vector<double>& g, const std::vector<char>& fixed,
                   const std::vector<double>& held, double lambda, std::vector<double>& s) {
  const size_t n = g.size();
  std::vector<size_t> idx;
  for (size_t i = 0; i < n; ++i)
    if (!fixed[i]) idx.push_back(i);
  const size_t k = idx.size();
  std::vector<double> L(k * k, 0.0);
  for (size_t c = 0; c < k; ++c)
    for (size_t r = c; r < k; ++r) {
      double v = A[idx[r] * n + idx[c]] + (r == c ? lambda : 0.0);
      for (size_t q = 0; q < c; ++q) v -= L[r * k + q] * L[c * k + q];
      if (r == c) {
        if (!(v > 0)) return false;
        L[c * k + c] = std::sqrt(v);
      } else {
        L[r * k + c] = v / L[c * k + c];
      }
    }
  std::vector<double> y(k);
  for (size_t r = 0; r < k; ++r) {
    double v = -g[idx[r]];
    for (size_t j = 0; j < n; ++j)
      if (fixed[j]) v -= A[idx[r] * n + j] * held[j];
    for (size_t q = 0; q < r; ++q) v -= L[r * k + q] * y[q];
    y[r] = v / L[r * k + r];
  }
  for (size_t r = k; r-- > 0;) {
    double v = y[r];
    for (size_t q = r + 1; q < k; ++q) v -= L[q * k + r] * y[q];
    y[r] = v / L[r * k + r];
  }
  s = held;
  for (size_t i = 0; i < n; ++i)
    if (!fixed[i]) s[i] = 0;
  for (size_t r = 0; r < k; ++r) s[idx[r]] = y[r];
  return true;
}

double norm(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x * x;
  return std::sqrt(s);
}

template <class T>
struct TrState {
  rvn_int n, m, iter1, iter2;
  T* x;
  double eps[6];
  double delta;
  bool bounded = false;
  std::vector<double> lw, up;
  int stage = 0;
  rvn_int iter = 0, trials = 0, stop = 0;
  double r1 = 0, r2 = 0;
  std::vector<double> x_old, f_old;
  double pred = 0, fnorm_old = 0;
};

template <class T>
rvn_int tr_init(void** handle, const rvn_int* n, const rvn_int* m, T* x, const T* lw, const T* up, const T* eps,
                const rvn_int* iter1, const rvn_int* iter2, const T* rs, bool bounded) {
  if (!handle || !n || !m || !x || !eps || !iter1 || !iter2 || !rs) return kInvalidOption;
  if (*n <= 0 || *m <= 0 || *iter1 <= 0 || *iter2 <= 0) return kInvalidOption;
  for (int i = 0; i < 6; ++i)
    if (!(eps[i] > 0 && eps[i] < 1)) return kInvalidOption;
  auto* st = new (std::nothrow) TrState<T>;
  if (!st) return kOutOfMemory;
  st->n = *n;
  st->m = *m;
  st->iter1 = *iter1;
  st->iter2 = *iter2;
  st->x = x;
  for (int i = 0; i < 6; ++i) st->eps[i] = eps[i];
  st->delta = *rs > 0 ? static_cast<double>(*rs) : 100.0;
  if (bounded) {
    if (!lw || !up) {
      delete st;
      return kInvalidOption;
    }
    st->bounded = true;
    try {
      st->lw.assign(lw, lw + *n);
      st->up.assign(up, up + *n);
    } catch (const std::bad_alloc&) {
      delete st;
      return kOutOfMemory;
    }
    for (rvn_int i = 0; i < *n; ++i) {
      if (st->lw[i] > st->up[i]) {
        delete st;
        return kInvalidOption;
      }
      x[i] = static_cast<T>(std::clamp<double>(x[i], st->lw[i], st->up[i]));
    }
  }
  *handle = st;
  return kSuccess;
}

// info: [0] the handle, [1] the Jacobian, [2] the function values, [3] the
// precisions; 0 where valid, 1 where not.
template <class T>
rvn_int tr_check(void** handle, const rvn_int* n, const rvn_int* m, const T* fjac, const T* fvec, const T* lw,
                 const T* up, const T* eps, rvn_int* info, bool bounded) {
  if (!info) return kInvalidOption;
  auto* st = handle ? static_cast<TrState<T>*>(*handle) : nullptr;
  info[0] = (!st || !n || !m || st->n != *n || st->m != *m) ? 1 : 0;
  info[1] = fjac ? 0 : 1;
  info[2] = fvec ? 0 : 1;
  info[3] = 0;
  if (!eps) info[3] = 1;
  else
    for (int i = 0; i < 6; ++i)
      if (!(eps[i] > 0 && eps[i] < 1)) info[3] = 1;
  if (bounded) {
    info[4] = (lw && up) ? 0 : 1;
    info[5] = info[4];
    if (lw && up && n)
      for (rvn_int i = 0; i < *n; ++i)
        if (lw[i] > up[i]) info[4] = info[5] = 1;
  }
  return kSuccess;
}

// The normal equations at x: A = J^T J (both triangles, n by n) and
// g = J^T F; false at the first column of J shorter than eps2, where the
// run ends.
template <class T>
bool normal_equations(const T* fjac, const T* fvec, rvn_int m, rvn_int n, double eps2, std::vector<double>& A,
                      std::vector<double>& g) {
  for (rvn_int j = 0; j < n; ++j) {
    double c = 0;
    for (rvn_int i = 0; i < m; ++i) c += static_cast<double>(fjac[j * m + i]) * fjac[j * m + i];
    if (std::sqrt(c) < eps2) return false;
    for (rvn_int i = 0; i < m; ++i) g[j] += static_cast<double>(fjac[j * m + i]) * fvec[i];
    for (rvn_int k = 0; k <= j; ++k) {
      double v = 0;
      for (rvn_int i = 0; i < m; ++i) v += static_cast<double>(fjac[j * m + i]) * fjac[k * m + i];
      A[j * n + k] = A[k * n + j] = v;
    }
  }
  return true;
}

// The variables the gradient holds at their bounds: at the lower one
// with the gradient pointing up, at the upper one with it pointing down.
template <class T>
std::vector<char> held_by_gradient(const TrState<T>& st, const std::vector<double>& g) {
  const rvn_int n = st.n;
  std::vector<char> fixed(n, 0);
  if (st.bounded)
    for (rvn_int i = 0; i < n; ++i)
      fixed[i] = (st.x[i] <= st.lw[i] && g[i] > 0) || (st.x[i] >= st.up[i] && g[i] < 0);
  return fixed;
}

// The largest diagonal element of A (at least 1e-300): the scale of the
// multiplier's search and of the stationarity test.
double diagonal_scale(const std::vector<double>& A, rvn_int n) {
  double scale = 0;
  for (rvn_int i = 0; i < n; ++i) scale = std::max(scale, A[i * n + i]);
  return std::max(scale, 1e-300);
}

// The step s: the free variables' part within the region, with the
// multiplier that puts it on the boundary where the plain step is longer.
// A free variable whose step runs into a bound is held at that bound (and
// marked fixed) and the others solved again, until none crosses. True
// where a bound cut the step short.
template <class T>
bool region_step(const TrState<T>& st, const std::vector<double>& A, const std::vector<double>& g, double scale,
                 std::vector<char>& fixed, std::vector<double>& s) {
  const rvn_int n = st.n;
  std::vector<double> held(n, 0.0);
  bool clipped = false;
  for (rvn_int round = 0; round <= n; ++round) {
    const double room = std::sqrt(std::max(0.0, st.delta * st.delta - [&] {
      double h = 0;
      for (double v : held) h += v * v;
      return h;
    }()));
    auto fits = [&](double lambda) {
      if (!shifted_solve(A, g, fixed, held, lambda, s)) return false;
      double free = 0;
      for (rvn_int i = 0; i < n; ++i)
        if (!fixed[i]) free += s[i] * s[i];
      return std::sqrt(free) <= room;
    };
    if (!fits(0.0)) {
      double lo = 0, hi = std::max(norm(g) / std::max(room, 1e-300), scale * 1e-12);
      for (int it = 0; it < 2000 && !fits(hi); ++it) hi *= 2;
      for (int it = 0; it < 100 && hi - lo > st.eps[5] * hi; ++it) {
        const double mid = 0.5 * (lo + hi);
        (fits(mid) ? hi : lo) = mid;
      }
      if (!fits(hi))  // no room left: the held part alone
        for (rvn_int i = 0; i < n; ++i) s[i] = fixed[i] ? held[i] : 0.0;
    }
    bool crossed = false;
    for (rvn_int i = 0; st.bounded && i < n; ++i) {
      if (fixed[i]) continue;
      const double xi = st.x[i] + s[i];
      if (xi < st.lw[i] || xi > st.up[i]) {
        fixed[i] = 1;
        held[i] = (xi < st.lw[i] ? st.lw[i] : st.up[i]) - st.x[i];
        crossed = clipped = true;
      }
    }
    if (!crossed) break;
  }
  return clipped;
}

// Keeps x as the old point and makes s the step to the trial point
// projected onto the box.
template <class T>
void project_step(TrState<T>& st, std::vector<double>& s) {
  const rvn_int n = st.n;
  st.x_old.assign(st.x, st.x + n);
  for (rvn_int i = 0; i < n; ++i) {
    double xi = st.x_old[i] + s[i];
    if (st.bounded) xi = std::clamp(xi, st.lw[i], st.up[i]);
    s[i] = xi - st.x_old[i];
  }
}

// |F + J s|, the norm the linear model predicts.
template <class T>
double linear_norm(const T* fvec, const T* fjac, const std::vector<double>& s, rvn_int m, rvn_int n) {
  std::vector<double> lin(m);
  for (rvn_int i = 0; i < m; ++i) {
    double v = fvec[i];
    for (rvn_int j = 0; j < n; ++j) v += static_cast<double>(fjac[j * m + i]) * s[j];
    lin[i] = v;
  }
  return norm(lin);
}

// Whether the old point is stationary as far as the decrease test can
// tell: its projected gradient step as small as |g|^2 <= 2 |F| eps5 |J^T J|
// allows near a minimum.
template <class T>
bool stationary(const TrState<T>& st, const std::vector<double>& g, double f, double scale) {
  double pg = 0;
  for (rvn_int i = 0; i < st.n; ++i) {
    const double to = st.bounded ? std::clamp(st.x_old[i] - g[i], st.lw[i], st.up[i]) : st.x_old[i] - g[i];
    pg += (st.x_old[i] - to) * (st.x_old[i] - to);
  }
  return pg <= 2 * std::max(f, 1.0) * st.eps[4] * scale;
}

// Moves x to the trial point, keeping what judging it needs: the predicted
// decrease, |F| and F at the old point.
template <class T>
void take_trial(TrState<T>& st, const T* fvec, double f, double flin, const std::vector<double>& s) {
  st.pred = f * f - flin * flin;
  st.fnorm_old = f;
  st.f_old.assign(fvec, fvec + st.m);
  for (rvn_int i = 0; i < st.n; ++i) st.x[i] = static_cast<T>(st.x_old[i] + s[i]);
}

// Judges the trial point by |F| there: the region grows after a good
// prediction and shrinks after a poor one; true where it is taken.
template <class T>
bool accept_trial(TrState<T>& st, double fnew) {
  const double rho = st.pred > 0 ? (st.fnorm_old * st.fnorm_old - fnew * fnew) / st.pred : -1;
  double step = 0;
  for (rvn_int i = 0; i < st.n; ++i) step += (st.x[i] - st.x_old[i]) * (st.x[i] - st.x_old[i]);
  step = std::sqrt(step);
  if (rho < 0.25) st.delta = 0.25 * std::max(step, st.delta * 0.25);
  else if (rho > 0.75) st.delta = std::max(st.delta, 2.0 * step);
  ++st.trials;
  return rho > 1e-4;
}

// Back to the old point, whose F and J are kept.
template <class T>
void restore_old_point(TrState<T>& st, T* fvec) {
  for (rvn_int i = 0; i < st.n; ++i) st.x[i] = static_cast<T>(st.x_old[i]);
  for (rvn_int i = 0; i < st.m; ++i) fvec[i] = static_cast<T>(st.f_old[i]);
}

template <class T>
rvn_int tr_solve_of(void** handle, T* fvec, T* fjac, rvn_int* rci) {
  if (!handle || !*handle || !fvec || !fjac || !rci) return kInvalidOption;
  auto* st = static_cast<TrState<T>*>(*handle);
  const rvn_int n = st->n, m = st->m;
  auto fnorm = [&] {
    double s = 0;
    for (rvn_int i = 0; i < m; ++i) s += static_cast<double>(fvec[i]) * fvec[i];
    return std::sqrt(s);
  };
  auto finish = [&](rvn_int code) {
    st->stop = -code;
    st->r2 = fnorm();
    st->stage = 9;
    *rci = code;
    return kSuccess;
  };
  for (;;) switch (st->stage) {
      case 0:
        st->stage = 1;
        *rci = kAskF;
        return kSuccess;
      case 1:
        st->r1 = fnorm();
        st->stage = 2;
        *rci = kAskJ;
        return kSuccess;
      case 2: {  // a new step from F and J at x
        const double f = fnorm();
        if (f < st->eps[1]) return finish(-3);
        if (st->iter >= st->iter1) return finish(-1);
        std::vector<double> A(n * n, 0.0), g(n, 0.0);
        if (!normal_equations(fjac, fvec, m, n, st->eps[2], A, g)) return finish(-4);
        std::vector<char> fixed = held_by_gradient(*st, g);
        const double scale = diagonal_scale(A, n);
        std::vector<double> s;
        const bool clipped = region_step(*st, A, g, scale, fixed, s);
        project_step(*st, s);
        const double flin = linear_norm(fvec, fjac, s, m, n);
        // A small step or a small predicted decrease ends the run where
        // the point is stationary: always for a step no bound cut short,
        // otherwise only where the projected gradient is small too;
        // elsewhere the region shrinks and the step is made again.
        if (norm(s) < st->eps[3] || f - flin < st->eps[4]) {
          if (!clipped || stationary(*st, g, f, scale)) return finish(norm(s) < st->eps[3] ? -5 : -6);
          st->delta = 0.25 * std::min(st->delta, std::max(norm(s), st->eps[0]));
          ++st->trials;
          if (st->delta < st->eps[0]) return finish(-2);
          if (st->trials >= st->iter1 * st->iter2) return finish(-1);
          break;
        }
        take_trial(*st, fvec, f, flin, s);
        st->stage = 3;
        *rci = kAskF;
        return kSuccess;
      }
      case 3:  // judge the trial point
        if (accept_trial(*st, fnorm())) {
          ++st->iter;
          st->stage = 2;
          *rci = kAskJ;
          return kSuccess;
        }
        restore_old_point(*st, fvec);
        if (st->delta < st->eps[0]) return finish(-2);
        if (st->trials >= st->iter1 * st->iter2) return finish(-1);
        st->stage = 2;
        break;
      default:  // stopped: the same answer again
        *rci = -st->stop;
        return kSuccess;
    }
}

// A step whose work arrays cannot be had changes nothing the caller sees:
// x and the stage stay as they were, and the same call may be made again.
template <class T>
rvn_int tr_solve(void** handle, T* fvec, T* fjac, rvn_int* rci) {
  try {
    return tr_solve_of<T>(handle, fvec, fjac, rci);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
}

template <class T>
rvn_int tr_get(void** handle, rvn_int* iter, rvn_int* st_cr, T* r1, T* r2) {
  if (!handle || !*handle) return kInvalidOption;
  auto* st = static_cast<TrState<T>*>(*handle);
  if (iter) *iter = st->iter;
  if (st_cr) *st_cr = st->stop;
  if (r1) *r1 = static_cast<T>(st->r1);
  if (r2) *r2 = static_cast<T>(st->r2);
  return kSuccess;
}

template <class T>
rvn_int tr_delete(void** handle) {
  if (!handle) return kInvalidOption;
  delete static_cast<TrState<T>*>(*handle);
  *handle = nullptr;
  return kSuccess;
}

// Central differences, column by column: x[j] moved up (the caller
// computes f1), then down (f2), then restored.
template <class T>
struct JacState {
  rvn_int n, m;
  T* x;
  T* fjac;
  double eps;
  rvn_int col = 0;
  int stage = 0;
  T saved = 0;
};
template <class T>
double step_of(const JacState<T>& j, T xj) {
  return j.eps * std::max<double>(1.0, std::fabs(static_cast<double>(xj)));
}

template <class T>
rvn_int jac_init(void** handle, const rvn_int* n, const rvn_int* m, T* x, T* fjac, const T* eps) {
  if (!handle || !n || !m || !x || !fjac || !eps || *n <= 0 || *m <= 0 || !(*eps > 0 && *eps < 1))
    return kInvalidOption;
  auto* j = new (std::nothrow) JacState<T>{*n, *m, x, fjac, static_cast<double>(*eps)};
  if (!j) return kOutOfMemory;
  *handle = j;
  return kSuccess;
}

template <class T>
rvn_int jac_solve(void** handle, T* f1, T* f2, rvn_int* rci) {
  if (!handle || !*handle || !f1 || !f2 || !rci) return kInvalidOption;
  auto* j = static_cast<JacState<T>*>(*handle);
  for (;;) {
    if (j->col >= j->n) {
      *rci = 0;
      j->col = 0;
      j->stage = 0;
      return kSuccess;
    }
    T& xj = j->x[j->col];
    switch (j->stage) {
      case 0:
        j->saved = xj;
        xj = static_cast<T>(j->saved + step_of(*j, j->saved));
        j->stage = 1;
        *rci = 1;
        return kSuccess;
      case 1:
        xj = static_cast<T>(j->saved - step_of(*j, j->saved));
        j->stage = 2;
        *rci = 2;
        return kSuccess;
      default: {
        const double h = step_of(*j, j->saved);
        xj = j->saved;
        for (rvn_int i = 0; i < j->m; ++i) j->fjac[j->col * j->m + i] = static_cast<T>((f1[i] - f2[i]) / (2 * h));
        ++j->col;
        j->stage = 0;
        break;
      }
    }
  }
}

template <class T>
rvn_int jac_delete(void** handle) {
  if (!handle) return kInvalidOption;
  delete static_cast<JacState<T>*>(*handle);
  *handle = nullptr;
  return kSuccess;
}

// The whole Jacobian through the caller's routine, called as
// fcn(&m, &n, x, f) or, with user data, fcn(&m, &n, x, f, data).
template <class T, class Call>
rvn_int jac_direct(const rvn_int* n, const rvn_int* m, T* fjac, T* x, const T* eps, Call call) {
  if (!n || !m || !fjac || !x || !eps || *n <= 0 || *m <= 0 || !(*eps > 0 && *eps < 1)) return kInvalidOption;
  std::vector<T> f1, f2;
  try {
    f1.resize(*m);
    f2.resize(*m);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  void* h = nullptr;
  rvn_int rc = jac_init<T>(&h, n, m, x, fjac, eps);
  if (rc != kSuccess) return rc;
  rvn_int rci = 0;
  do {
    jac_solve<T>(&h, f1.data(), f2.data(), &rci);
    if (rci == 1) call(f1.data());
    if (rci == 2) call(f2.data());
  } while (rci != 0);
  jac_delete<T>(&h);
  return kSuccess;
}

// The Jacobian of the caller's function, called without and with the
// caller's data.
template <class T>
inline rvn_int jacobi_call(void* fcn, const rvn_int* n, const rvn_int* m, T* fjac, T* x, const T* eps) {
  if (!fcn) return kInvalidOption;
  auto f = reinterpret_cast<void (*)(const rvn_int*, const rvn_int*, T*, T*)>(fcn);
  return jac_direct<T>(n, m, fjac, x, eps, [&](T* out) { f(m, n, x, out); });
}
template <class T>
inline rvn_int jacobix_call(void* fcn, const rvn_int* n, const rvn_int* m, T* fjac, T* x, const T* eps, void* data) {
  if (!fcn) return kInvalidOption;
  auto f = reinterpret_cast<void (*)(const rvn_int*, const rvn_int*, T*, T*, void*)>(fcn);
  return jac_direct<T>(n, m, fjac, x, eps, [&](T* out) { f(m, n, x, out, data); });
}

}  // namespace

// The entries of each precision (solvers_gen.py writes them from the
// records' body: clauses), each returning its body's result.
#include "solvers/core_trust_region.inc"
