// The stand-in's data-fitting kernels: the task record with its editors and
// queries, spline construction (linear, quadratic, and the cubic splines
// built from slopes or second derivatives), interpolation with
// derivatives, integration and cell search.
//
// Coefficients: for function f, cell k (x[k] <= t <= x[k + 1]) and order
// m, coefficient j of the piece sum c[j] (t - x[k])^j at
// scoeff[f][k m + j]. Values: function f at point k is y[f][k] (rows, the
// default) or y[k ny + f] (columns). Outside the partition the end pieces
// are extended. A cell index is the count of partition points at or left
// of the site (0 to nx). Results: function f, site j, the d-th requested
// derivative at r[(f nsite + j) nder + d]; integrals at r[f nlim + q].
// The call-backs of the Ex forms are not called.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "rng_stream.hpp"

namespace {

using rvn::standin::rng::require_memory;

struct DfTask {
  rvn_df_task_head head;
  int precision;  // 'd' or 's'
  rvn_int nx, xhint, ny;
  const void* x;     // the caller's partition: every point, or the two ends of a uniform one
  const void* grid;  // every point of the partition, the caller's array or uniform_points
  std::vector<double> uniform_points;
  const void* y;
  rvn_int bc_type;
  const void* bc;
  void* scoeff;
  rvn_int scoeff_hint;
  std::vector<const void*> values;
  std::vector<void*> coefficients;
  // Whether the coefficients hold the spline the task now describes: set
  // by a construction that succeeded, cleared by one that failed and by an
  // edit of the partition, the values or the spline.
  bool constructed = false;

  size_t elem() const { return precision == 'd' ? 8 : 4; }
  // A new point or function count, the task as it was where its arrays
  // cannot be had.
  int32_t resize(rvn_int& count, rvn_int value) {
    const rvn_int old = count;
    count = value;
    try {
      rebuild();
    } catch (...) {
      count = old;
      rebuild();
      throw;
    }
    return DF_STATUS_OK;
  }
  void rebuild() {
    rebuild_grid();
    rebuild_values();
    rebuild_coefficients();
  }
  // A uniform partition is given by its two ends; its points are laid
  // out here in the task's precision, so that the splines read nx points.
  void rebuild_grid() {
    grid = x;
    if (xhint != DF_UNIFORM_PARTITION || x == nullptr) return;
    require_memory(static_cast<size_t>(nx), sizeof(double));
    uniform_points.assign(static_cast<size_t>(nx), 0.0);
    if (precision == 'd') fill_uniform(static_cast<const double*>(x), uniform_points.data());
    else fill_uniform(static_cast<const float*>(x), reinterpret_cast<float*>(uniform_points.data()));
    grid = uniform_points.data();
  }
  template <class T>
  void fill_uniform(const T* ends, T* out) const {
    const T a = ends[0], b = ends[1];
    for (rvn_int i = 0; i < nx; ++i) out[i] = i + 1 == nx ? b : a + (b - a) * static_cast<T>(i) / static_cast<T>(nx - 1);
  }
  void rebuild_values() {
    require_memory(static_cast<size_t>(ny), sizeof(void*));
    values.assign(static_cast<size_t>(std::max<rvn_int>(ny, 1)), nullptr);
    if (y != nullptr) {
      if (head.values_hint == DF_MATRIX_STORAGE_COLS || head.values_hint == DF_1ST_COORDINATE) {
        values[0] = y;
      } else {
        for (size_t f = 0; f < values.size(); ++f)
          values[f] = static_cast<const char*>(y) + f * static_cast<size_t>(nx) * elem();
      }
    }
    head.values = values.data();
    head.nfunctions = ny;
  }
  void rebuild_coefficients() {
    if (scoeff == nullptr) {
      head.coefficients = nullptr;
      return;
    }
    require_memory(static_cast<size_t>(ny), sizeof(void*));
    coefficients.assign(static_cast<size_t>(std::max<rvn_int>(ny, 1)), nullptr);
    const size_t per = static_cast<size_t>(std::max<rvn_int>(nx - 1, 0) * std::max<rvn_int>(head.order, 1));
    for (size_t f = 0; f < coefficients.size(); ++f)
      coefficients[f] = static_cast<char*>(scoeff) + f * per * elem();
    head.coefficients = coefficients.data();
  }
};

DfTask& df(void* t) { return *static_cast<DfTask*>(t); }

// No exception leaves a kernel: a failed allocation is the family's
// memory status.
template <class F>
int32_t guarded(F&& f) {
  return rvn::standin::rng::guarded<DF_ERROR_MEM_FAILURE>(f);
}

int32_t new_task(void** task, int precision, rvn_int nx, const void* x, rvn_int xhint, rvn_int ny, const void* y,
                 rvn_int yhint) {
  if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  if (nx < 2) return DF_ERROR_BAD_NX;
  if (x == nullptr) return DF_ERROR_BAD_X;
  if (ny < 1) return DF_ERROR_BAD_NY;
  auto* t = new (std::nothrow) DfTask{};
  if (t == nullptr) return DF_ERROR_MEM_FAILURE;
  t->precision = precision;
  t->nx = nx;
  t->x = x;
  t->xhint = xhint;
  t->ny = ny;
  t->y = y;
  t->head.values_hint = yhint;
  t->head.order = DF_PP_CUBIC;
  t->head.type = DF_PP_NATURAL;
  t->bc_type = DF_BC_FREE_END;
  const int32_t st = guarded([&] {
    t->rebuild();
    return DF_STATUS_OK;
  });
  if (st != DF_STATUS_OK) {
    delete t;
    return st;
  }
  *task = t;
  return DF_STATUS_OK;
}

// ---------------------------------------------------------------- splines

template <class T>
struct Spline {
  const DfTask& t;
  const T* x;
  rvn_int nx;
  rvn_int order;
  Spline(const DfTask& task) : t(task), x(static_cast<const T*>(task.grid)), nx(task.nx), order(task.head.order) {}
  double y(rvn_int f, rvn_int k) const {
    if (t.head.values_hint == DF_MATRIX_STORAGE_COLS) return static_cast<const T*>(t.y)[k * t.ny + f];
    return static_cast<const T*>(t.head.values[f])[k];
  }
  T* c(rvn_int f, rvn_int k) const { return static_cast<T*>(t.head.coefficients[f]) + k * order; }
  double h(rvn_int k) const { return static_cast<double>(x[k + 1]) - x[k]; }
  double s(rvn_int f, rvn_int k) const { return (y(f, k + 1) - y(f, k)) / h(k); }
  // The cell piece of a site.
  rvn_int piece(double site) const {
    const rvn_int cell = std::upper_bound(x, x + nx, site) - x;
    return std::clamp<rvn_int>(cell - 1, 0, nx - 2);
  }
};

// The i-th value of the condition array that goes with a bit of the
// condition type (the values follow the bits in order).
double condition(const DfTask& t, rvn_int bit) {
  int i = 0;
  for (rvn_int b = 1; b < bit; b <<= 1)
    if ((t.bc_type & b) && b != DF_BC_FREE_END && b != DF_BC_NOT_A_KNOT && b != DF_BC_PERIODIC) ++i;
  return t.precision == 'd' ? static_cast<const double*>(t.bc)[i] : static_cast<const float*>(t.bc)[i];
}

// What holds at one end of a spline: a second derivative (0 at a free
// end), a first derivative, a third derivative continuous across the next
// point (not a knot), or the same slope and curvature as the other end.
enum class End { second, first, not_a_knot, periodic };
struct EndCondition {
  End kind = End::second;
  double value = 0;
  bool given = false;  // named for this end (not a free end by default)
};
struct Ends {
  EndCondition left, right;
};

// The ends a condition type asks for, or a status: each end one condition
// (its own derivative, or a free or not-a-knot end, which stand for both
// ends), periodic ends alone.
int32_t ends_of(const DfTask& t, Ends& e) {
  const rvn_int bits = t.bc_type;
  constexpr rvn_int kAll = DF_BC_NOT_A_KNOT | DF_BC_FREE_END | DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER |
                           DF_BC_2ND_LEFT_DER | DF_BC_2ND_RIGHT_DER | DF_BC_PERIODIC;
  const auto both = [&](rvn_int a, rvn_int b) { return (bits & a) != 0 && (bits & b) != 0; };
  if ((bits & ~kAll) != 0 || (bits & DF_BC_PERIODIC && bits != DF_BC_PERIODIC) ||
      both(DF_BC_1ST_LEFT_DER, DF_BC_2ND_LEFT_DER) || both(DF_BC_1ST_RIGHT_DER, DF_BC_2ND_RIGHT_DER) ||
      both(DF_BC_NOT_A_KNOT, DF_BC_FREE_END))
    return DF_ERROR_BAD_BC_TYPE;
  if ((bits & (DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER | DF_BC_2ND_LEFT_DER | DF_BC_2ND_RIGHT_DER)) != 0 &&
      t.bc == nullptr)
    return DF_ERROR_BAD_BC;
  const auto end = [&](EndCondition& c, rvn_int first, rvn_int second) {
    if (bits & first) c = {End::first, condition(t, first), true};
    else if (bits & second) c = {End::second, condition(t, second), true};
    else if (bits & DF_BC_NOT_A_KNOT) c = {End::not_a_knot, 0, true};
    else if (bits & DF_BC_PERIODIC) c = {End::periodic, 0, true};
  };
  end(e.left, DF_BC_1ST_LEFT_DER, DF_BC_2ND_LEFT_DER);
  end(e.right, DF_BC_1ST_RIGHT_DER, DF_BC_2ND_RIGHT_DER);
  return DF_STATUS_OK;
}

// Periodic ends need the same value at both ends of each function (to a
// few roundings of the data's magnitude).
template <class T>
bool periodic_values(const Spline<T>& sp, rvn_int f) {
  double big = 0;
  for (rvn_int k = 0; k < sp.nx; ++k) big = std::max(big, std::fabs(sp.y(f, k)));
  const double d = std::fabs(sp.y(f, 0) - sp.y(f, sp.nx - 1));
  return d <= 16 * std::numeric_limits<T>::epsilon() * big;
}

// The tridiagonal system lo[k] d[k-1] + di[k] d[k] + up[k] d[k+1] = rhs[k]
// (lo[0] and up[n-1] unused), by elimination without pivoting.
std::vector<double> solve_tridiagonal(std::vector<double> lo, std::vector<double> di, const std::vector<double>& up,
                                      std::vector<double> rhs) {
  const size_t n = di.size();
  for (size_t k = 1; k < n; ++k) {
    const double m = lo[k] / di[k - 1];
    di[k] -= m * up[k - 1];
    rhs[k] -= m * rhs[k - 1];
  }
  std::vector<double> d(n);
  d[n - 1] = rhs[n - 1] / di[n - 1];
  for (size_t k = n - 1; k-- > 0;) d[k] = (rhs[k] - up[k] * d[k + 1]) / di[k];
  return d;
}

// The same with lo[0] the coefficient of d[n-1] in the first row and
// up[n-1] that of d[0] in the last (a cyclic system), by the Sherman-
// Morrison correction of one tridiagonal system.
std::vector<double> solve_cyclic(const std::vector<double>& lo, std::vector<double> di, const std::vector<double>& up,
                                 const std::vector<double>& rhs) {
  const size_t n = di.size();
  if (n == 1) return {rhs[0] / (lo[0] + di[0] + up[0])};
  if (n == 2) {
    const double a = di[0], b = lo[0] + up[0], c = lo[1] + up[1], e = di[1], det = a * e - b * c;
    return {(rhs[0] * e - b * rhs[1]) / det, (a * rhs[1] - c * rhs[0]) / det};
  }
  const double alpha = up[n - 1], beta = lo[0], gamma = -di[0];
  di[0] -= gamma;
  di[n - 1] -= alpha * beta / gamma;
  auto x = solve_tridiagonal(lo, di, up, rhs);
  std::vector<double> u(n, 0);
  u[0] = gamma;
  u[n - 1] = alpha;
  const auto z = solve_tridiagonal(lo, di, up, u);
  const double fact = (x[0] + beta * x[n - 1] / gamma) / (1 + z[0] + beta * z[n - 1] / gamma);
  for (size_t k = 0; k < n; ++k) x[k] -= fact * z[k];
  return x;
}

// The slopes of the parabola through the first three points.
template <class T>
std::vector<double> parabola_slopes(const Spline<T>& sp, rvn_int f) {
  const double h0 = sp.h(0), h1 = sp.h(1), s0 = sp.s(f, 0), c = (sp.s(f, 1) - s0) / (h0 + h1);
  return {s0 - c * h0, s0 + c * h0, s0 + c * (h0 + 2 * h1)};
}

// The two ends' steps, the right one first where the left reads it.
template <class L, class R>
void both_ends(bool right_first, L left, R right) {
  if (right_first) right();
  left();
  if (!right_first) right();
}

// The end slopes of a spline whose interior slopes are d[1] ... d[n-2]
// (n of at least 3).
template <class T>
void end_slopes(const Spline<T>& sp, rvn_int f, const Ends& e, std::vector<double>& d) {
  const size_t n = d.size(), L = n - 2;
  const auto li = static_cast<rvn_int>(L);
  const double h0 = sp.h(0), hl = sp.h(li), s0 = sp.s(f, 0), sl = sp.s(f, li);
  if (e.left.kind == End::periodic) {
    d[0] = d[n - 1] = ((6 * s0 - 2 * d[1]) / h0 + (6 * sl - 2 * d[L]) / hl) / (4 / h0 + 4 / hl);
    return;
  }
  if (n == 3 && e.left.kind == End::not_a_knot && e.right.kind == End::not_a_knot) {
    const auto p = parabola_slopes(sp, f);
    d[0] = p[0], d[2] = p[2];
    return;
  }
  const auto left = [&] {
    switch (e.left.kind) {
      case End::first: d[0] = e.left.value; break;
      case End::second: d[0] = (3 * s0 - d[1] - e.left.value * h0 / 2) / 2; break;
      default: {
        const double h1 = sp.h(1);
        d[0] = h0 * h0 * (d[1] + d[2] - 2 * sp.s(f, 1)) / (h1 * h1) - d[1] + 2 * s0;
      }
    }
  };
  const auto right = [&] {
    switch (e.right.kind) {
      case End::first: d[n - 1] = e.right.value; break;
      case End::second: d[n - 1] = (3 * sl - d[L] + e.right.value * hl / 2) / 2; break;
      default: {
        const double hp = sp.h(li - 1);
        d[n - 1] = hl * hl * (d[L - 1] + d[L] - 2 * sp.s(f, li - 1)) / (hp * hp) - d[L] + 2 * sl;
      }
    }
  };
  // A not-a-knot end of three points reads the other end's slope.
  both_ends(e.left.kind == End::not_a_knot, left, right);
}

// Cubic pieces from the slopes d at the points.
template <class T>
void hermite_pieces(const Spline<T>& sp, rvn_int f, const std::vector<double>& d) {
  for (rvn_int k = 0; k + 1 < sp.nx; ++k) {
    const double h = sp.h(k), s = sp.s(f, k);
    T* c = sp.c(f, k);
    c[0] = static_cast<T>(sp.y(f, k));
    c[1] = static_cast<T>(d[static_cast<size_t>(k)]);
    c[2] = static_cast<T>((3 * s - 2 * d[static_cast<size_t>(k)] - d[static_cast<size_t>(k + 1)]) / h);
    c[3] = static_cast<T>((d[static_cast<size_t>(k)] + d[static_cast<size_t>(k + 1)] - 2 * s) / (h * h));
  }
}

// The natural cubic spline: the slopes solving the system of continuous
// second derivatives with the rows of the end conditions.
template <class T>
std::vector<double> natural_slopes(const Spline<T>& sp, rvn_int f, const Ends& e) {
  const auto n = static_cast<size_t>(sp.nx);
  if (n == 2) return {sp.s(f, 0), sp.s(f, 0)};
  if (n == 3 && e.left.kind == End::not_a_knot && e.right.kind == End::not_a_knot) return parabola_slopes(sp, f);
  const auto interior = [&](size_t k, size_t before, size_t at, double& lo, double& di, double& up, double& rhs) {
    const double h0 = sp.h(static_cast<rvn_int>(before)), h1 = sp.h(static_cast<rvn_int>(at));
    lo = h1;
    di = 2 * (h0 + h1);
    up = h0;
    rhs = 3 * (h1 * sp.s(f, static_cast<rvn_int>(before)) + h0 * sp.s(f, static_cast<rvn_int>(at)));
    (void)k;
  };
  if (e.left.kind == End::periodic) {
    // Unknowns d[0] ... d[n-2], d[n-1] = d[0]; point 0 joins the last cell.
    const size_t m = n - 1;
    std::vector<double> lo(m), di(m), up(m), rhs(m);
    for (size_t k = 0; k < m; ++k) interior(k, k == 0 ? m - 1 : k - 1, k, lo[k], di[k], up[k], rhs[k]);
    auto d = solve_cyclic(lo, di, up, rhs);
    d.push_back(d[0]);
    return d;
  }
  std::vector<double> lo(n, 0), di(n, 0), up(n, 0), rhs(n, 0);
  for (size_t k = 1; k + 1 < n; ++k) interior(k, k - 1, k, lo[k], di[k], up[k], rhs[k]);
  const double h0 = sp.h(0), h1 = sp.h(1), s0 = sp.s(f, 0), s1 = sp.s(f, 1);
  switch (e.left.kind) {
    case End::first: di[0] = 1, rhs[0] = e.left.value; break;
    case End::second: di[0] = 2, up[0] = 1, rhs[0] = 3 * s0 - e.left.value * h0 / 2; break;
    default:
      di[0] = h1, up[0] = h0 + h1;
      rhs[0] = ((h0 + 2 * (h0 + h1)) * h1 * s0 + h0 * h0 * s1) / (h0 + h1);
  }
  const size_t last = n - 1;
  const auto L = static_cast<rvn_int>(n - 2);
  const double hl = sp.h(L), hp = sp.h(L - 1), sl = sp.s(f, L), sp1 = sp.s(f, L - 1);
  switch (e.right.kind) {
    case End::first: di[last] = 1, rhs[last] = e.right.value; break;
    case End::second: lo[last] = 1, di[last] = 2, rhs[last] = 3 * sl + e.right.value * hl / 2; break;
    default:
      lo[last] = hl + hp, di[last] = hp;
      rhs[last] = (hl * hl * sp1 + (2 * (hl + hp) + hl) * hp * sl) / (hl + hp);
  }
  return solve_tridiagonal(lo, di, up, rhs);
}

template <class T>
std::vector<double> bessel_slopes(const Spline<T>& sp, rvn_int f, const Ends& e) {
  const auto n = static_cast<size_t>(sp.nx);
  std::vector<double> d(n, 0);
  for (size_t k = 1; k + 1 < n; ++k) {
    const double h0 = sp.h(static_cast<rvn_int>(k - 1)), h1 = sp.h(static_cast<rvn_int>(k));
    d[k] = (h1 * sp.s(f, static_cast<rvn_int>(k - 1)) + h0 * sp.s(f, static_cast<rvn_int>(k))) / (h0 + h1);
  }
  if (n == 2) {
    d[0] = d[1] = sp.s(f, 0);
  } else {
    end_slopes(sp, f, e, d);
  }
  return d;
}

// Akima: slopes weighted by the differences of the neighbouring secants,
// the secants extended by two at each end; an end condition named for an
// end replaces that end's slope.
template <class T>
std::vector<double> akima_slopes(const Spline<T>& sp, rvn_int f, const Ends& e) {
  const auto n = static_cast<size_t>(sp.nx);
  std::vector<double> m(n + 3), d(n);
  for (size_t k = 0; k + 1 < n; ++k) m[k + 2] = sp.s(f, static_cast<rvn_int>(k));
  m[1] = 2 * m[2] - m[3 < n + 1 ? 3 : 2];
  m[0] = 2 * m[1] - m[2];
  m[n + 1] = 2 * m[n] - m[n - 1 >= 2 ? n - 1 : n];
  m[n + 2] = 2 * m[n + 1] - m[n];
  for (size_t k = 0; k < n; ++k) {
    const double w1 = std::fabs(m[k + 3] - m[k + 2]), w2 = std::fabs(m[k + 1] - m[k]);
    d[k] = w1 + w2 > 0 ? (w1 * m[k + 1] + w2 * m[k + 2]) / (w1 + w2) : (m[k + 1] + m[k + 2]) / 2;
  }
  if (n > 2 && (e.left.given || e.right.given)) {
    const double d0 = d[0], dn = d[n - 1];
    end_slopes(sp, f, e, d);
    if (!e.left.given) d[0] = d0;
    if (!e.right.given) d[n - 1] = dn;
  }
  return d;
}

// Hyman: the natural spline's slopes limited to keep monotone data
// monotone.
template <class T>
std::vector<double> hyman_slopes(const Spline<T>& sp, rvn_int f, const Ends& e) {
  auto d = natural_slopes(sp, f, e);
  const auto n = static_cast<size_t>(sp.nx);
  for (size_t k = 0; k < n; ++k) {
    const double sl = k > 0 ? sp.s(f, static_cast<rvn_int>(k - 1)) : sp.s(f, 0);
    const double sr = k + 1 < n ? sp.s(f, static_cast<rvn_int>(k)) : sl;
    if (sl * sr <= 0) {
      d[k] = 0;
      continue;
    }
    const double limit = 3 * std::min(std::fabs(sl), std::fabs(sr));
    if (std::fabs(d[k]) > limit) d[k] = std::copysign(limit, sl);
    if (d[k] * sl < 0) d[k] = 0;
  }
  return d;
}

// The default cubic spline: second derivatives m[1] ... m[n-2] given, the
// ends' from their conditions.
template <class T>
void end_curvatures(const Spline<T>& sp, rvn_int f, const Ends& e, std::vector<double>& m) {
  const size_t n = m.size(), L = n - 2;
  const auto li = static_cast<rvn_int>(L);
  const double h0 = sp.h(0), hl = sp.h(li), s0 = sp.s(f, 0), sl = sp.s(f, li);
  if (e.left.kind == End::periodic) {
    m[0] = m[n - 1] = n == 2 ? 0 : (6 * (s0 - sl) - h0 * m[1] - hl * m[L]) / (2 * (h0 + hl));
    return;
  }
  const bool nak_left = e.left.kind == End::not_a_knot, nak_right = e.right.kind == End::not_a_knot;
  if (n == 2 && (nak_left || nak_right)) {
    m[0] = m[1] = 0;  // a straight line
    return;
  }
  if (n == 3 && nak_left && nak_right) {
    m[0] = m[2] = m[1];
    return;
  }
  if (n == 2 && e.left.kind == End::first && e.right.kind == End::first) {
    // 2 m0 + m1 = 6 (s - d0) / h, m0 + 2 m1 = 6 (d1 - s) / h.
    const double a = 6 * (s0 - e.left.value) / h0, b = 6 * (e.right.value - s0) / h0;
    m[0] = (2 * a - b) / 3;
    m[1] = (2 * b - a) / 3;
    return;
  }
  const auto left = [&] {
    switch (e.left.kind) {
      case End::second: m[0] = e.left.value; break;
      case End::first: m[0] = (6 * (s0 - e.left.value) / h0 - m[1]) / 2; break;
      default: m[0] = m[1] - h0 * (m[2] - m[1]) / sp.h(1);
    }
  };
  const auto right = [&] {
    switch (e.right.kind) {
      case End::second: m[n - 1] = e.right.value; break;
      case End::first: m[n - 1] = (6 * (e.right.value - sl) / hl - m[L]) / 2; break;
      default: m[n - 1] = m[L] + hl * (m[L] - m[L - 1]) / sp.h(li - 1);
    }
  };
  // An end that reads the other end's value comes second.
  both_ends(nak_left || (n == 2 && e.left.kind == End::first), left, right);
}

// The quadratic spline (continuous first derivative): one condition at one
// end, the slopes b[k] at the points swept from it (b[k + 1] = 2 s[k] -
// b[k]); a free end is a straight first piece.
template <class T>
int32_t quadratic_slopes(const Spline<T>& sp, rvn_int f, const Ends& e, std::vector<double>& b) {
  const auto n = static_cast<size_t>(sp.nx);
  b.assign(n, 0);
  const bool nak = e.left.kind == End::not_a_knot && e.right.kind == End::not_a_knot;
  if (e.left.kind == End::periodic || (e.left.given && e.right.given && !nak)) return DF_ERROR_BAD_BC_TYPE;
  const double h0 = sp.h(0), s0 = sp.s(f, 0);
  if (nak) {
    b[0] = n == 2 ? s0 : (s0 * (sp.h(1) + 2 * h0) - h0 * sp.s(f, 1)) / (h0 + sp.h(1));
  } else if (e.left.given) {
    b[0] = e.left.kind == End::first ? e.left.value : s0 - e.left.value * h0 / 2;
  } else if (e.right.given) {
    const auto L = static_cast<rvn_int>(n - 2);
    // The slope at the start of the last cell, then back to the first.
    double v = e.right.kind == End::first ? 2 * sp.s(f, L) - e.right.value : sp.s(f, L) - e.right.value * sp.h(L) / 2;
    for (rvn_int k = L; k-- > 0;) v = 2 * sp.s(f, k) - v;
    b[0] = v;
  } else {
    b[0] = s0;
  }
  for (size_t k = 0; k + 1 < n; ++k) b[k + 1] = 2 * sp.s(f, static_cast<rvn_int>(k)) - b[k];
  return DF_STATUS_OK;
}

// What a construction kernel builds: a cubic spline type, or these.
constexpr int kLinear = 100, kQuadratic = 101;

// Whether the partition's points are finite and strictly increasing (a
// uniform one: its two ends).
template <class T>
bool partition_ok(const DfTask& t) {
  const T* x = static_cast<const T*>(t.xhint == DF_UNIFORM_PARTITION ? t.x : t.grid);
  if (x == nullptr) return false;
  const rvn_int n = t.xhint == DF_UNIFORM_PARTITION ? 2 : t.nx;
  for (rvn_int k = 0; k < n; ++k)
    if (!std::isfinite(x[k]) || (k > 0 && !(x[k - 1] < x[k]))) return false;
  return true;
}

template <class T>
int32_t construct_pieces(const DfTask& t, int kind) {
  if (t.head.coefficients == nullptr) return DF_ERROR_BAD_PP_COEFF;
  if (!partition_ok<T>(t)) return DF_ERROR_BAD_X;
  Ends e;
  if (kind != kLinear)
    if (const int32_t st = ends_of(t, e); st != DF_STATUS_OK) return st;
  const Spline<T> sp(t);
  for (rvn_int f = 0; f < std::max<rvn_int>(t.ny, 1); ++f) {
    if (t.head.values_hint != DF_MATRIX_STORAGE_COLS && t.head.values[f] == nullptr) return DF_ERROR_BAD_Y;
    if (e.left.kind == End::periodic && kind != kLinear && !periodic_values(sp, f)) return DF_ERROR_BAD_PERIODIC_VAL;
    switch (kind) {
      case kLinear:
        for (rvn_int k = 0; k + 1 < sp.nx; ++k) {
          sp.c(f, k)[0] = static_cast<T>(sp.y(f, k));
          sp.c(f, k)[1] = static_cast<T>(sp.s(f, k));
        }
        break;
      case kQuadratic: {
        std::vector<double> b;
        if (const int32_t st = quadratic_slopes(sp, f, e, b); st != DF_STATUS_OK) return st;
        for (rvn_int k = 0; k + 1 < sp.nx; ++k) {
          sp.c(f, k)[0] = static_cast<T>(sp.y(f, k));
          sp.c(f, k)[1] = static_cast<T>(b[static_cast<size_t>(k)]);
          sp.c(f, k)[2] = static_cast<T>((sp.s(f, k) - b[static_cast<size_t>(k)]) / sp.h(k));
        }
        break;
      }
      case DF_PP_NATURAL: hermite_pieces(sp, f, natural_slopes(sp, f, e)); break;
      case DF_PP_BESSEL: hermite_pieces(sp, f, bessel_slopes(sp, f, e)); break;
      case DF_PP_AKIMA: hermite_pieces(sp, f, akima_slopes(sp, f, e)); break;
      case DF_PP_HYMAN: hermite_pieces(sp, f, hyman_slopes(sp, f, e)); break;
      case DF_PP_HERMITE: {
        // First derivatives at the interior points from the internal
        // conditions, the ends from the boundary conditions.
        const T* ic = static_cast<const T*>(t.head.condition_values);
        std::vector<double> d(static_cast<size_t>(sp.nx));
        for (rvn_int k = 1; k + 1 < sp.nx; ++k) d[static_cast<size_t>(k)] = ic[k - 1];
        if (d.size() > 2) end_slopes(sp, f, e, d);
        else d[0] = d[1] = sp.s(f, 0);
        hermite_pieces(sp, f, d);
        break;
      }
      case DF_PP_DEFAULT: {
        // Second derivatives at the interior points from the internal
        // conditions, at the ends from the boundary conditions.
        const T* ic = static_cast<const T*>(t.head.condition_values);
        std::vector<double> m(static_cast<size_t>(sp.nx));
        for (rvn_int k = 1; k + 1 < sp.nx; ++k) m[static_cast<size_t>(k)] = ic[k - 1];
        end_curvatures(sp, f, e, m);
        for (rvn_int k = 0; k + 1 < sp.nx; ++k) {
          const double h = sp.h(k), m0 = m[static_cast<size_t>(k)], m1 = m[static_cast<size_t>(k + 1)];
          T* c = sp.c(f, k);
          c[0] = static_cast<T>(sp.y(f, k));
          c[1] = static_cast<T>(sp.s(f, k) - h * (2 * m0 + m1) / 6);
          c[2] = static_cast<T>(m0 / 2);
          c[3] = static_cast<T>((m1 - m0) / (6 * h));
        }
        break;
      }
      default: return DF_ERROR_BAD_SPLINE_TYPE;
    }
  }
  return DF_STATUS_OK;
}

template <class T>
int32_t construct(void* task, int kind) {
  DfTask& t = df(task);
  t.constructed = false;
  const int32_t status = guarded([&] { return construct_pieces<T>(t, kind); });
  t.constructed = status == DF_STATUS_OK;
  return status;
}

// The interpolants read coefficients only where they are piecewise
// polynomials; those must have been constructed.
bool needs_coefficients(const DfTask& t) {
  return !(t.head.type >= DF_LOOKUP_INTERPOLANT && t.head.type <= DF_CL_STEPWISE_CONST_INTERPOLANT);
}

// The d-th derivative of a piece at offset u.
template <class T>
double piece_derivative(const T* c, rvn_int order, int d, double u) {
  double v = 0;
  for (rvn_int j = order - 1; j >= d; --j) {
    double coef = c[j];
    for (int q = 0; q < d; ++q) coef *= static_cast<double>(j - q);
    v = v * u + coef;
  }
  return v;
}

// The integral of a piece from offset a to offset b.
template <class T>
double piece_integral(const T* c, rvn_int order, double a, double b) {
  double fa = 0, fb = 0;
  for (rvn_int j = order - 1; j >= 0; --j) {
    fa = fa * a + c[j] / static_cast<double>(j + 1);
    fb = fb * b + c[j] / static_cast<double>(j + 1);
  }
  return fb * b - fa * a;
}

// Values of the interpolants that need no coefficients.
template <class T>
double lookup(const Spline<T>& sp, rvn_int f, double site, rvn_int type) {
  const rvn_int cell = std::upper_bound(sp.x, sp.x + sp.nx, site) - sp.x;
  if (type == DF_LOOKUP_INTERPOLANT) {
    if (cell > 0 && sp.x[cell - 1] == site) return sp.y(f, cell - 1);
    return std::nan("");
  }
  if (type == DF_CR_STEPWISE_CONST_INTERPOLANT) return sp.y(f, std::clamp<rvn_int>(cell - 1, 0, sp.nx - 1));
  const rvn_int lower = std::lower_bound(sp.x, sp.x + sp.nx, site) - sp.x;
  return sp.y(f, std::clamp<rvn_int>(lower, 0, sp.nx - 1));
}

template <class T>
int32_t interpolate(void* task, rvn_int type, rvn_int nsite, const T* site, rvn_int ndorder, const rvn_int* dorder,
                    T* r, rvn_int* cell) {
  const DfTask& t = df(task);
  if (needs_coefficients(t) && !t.constructed) return DF_ERROR_BAD_PP_COEFF;
  const Spline<T> sp(t);
  std::vector<int> ders;
  for (rvn_int d = 0; d < ndorder; ++d)
    if (dorder[d] != 0) ders.push_back(static_cast<int>(d));
  if (ders.empty()) ders.push_back(0);
  const rvn_int nd = static_cast<rvn_int>(ders.size());
  const bool user_cells = (type & DF_INTERP_USER_CELL) != 0;
  const bool stepwise = !needs_coefficients(t);
  if (stepwise && !partition_ok<T>(t)) return DF_ERROR_BAD_X;
  for (rvn_int j = 0; j < nsite; ++j) {
    const double s = site[j];
    rvn_int k;
    if (user_cells) {
      k = std::clamp<rvn_int>(cell[j] - 1, 0, sp.nx - 2);
    } else {
      k = sp.piece(s);
      if ((type & DF_CELL) && cell) cell[j] = std::upper_bound(sp.x, sp.x + sp.nx, s) - sp.x;
    }
    for (rvn_int f = 0; f < std::max<rvn_int>(t.ny, 1); ++f)
      for (rvn_int q = 0; q < nd; ++q) {
        double v;
        if (stepwise) {
          v = ders[static_cast<size_t>(q)] == 0 ? lookup(sp, f, s, t.head.type) : 0.0;
        } else {
          v = piece_derivative(sp.c(f, k), sp.order, ders[static_cast<size_t>(q)], s - sp.x[k]);
        }
        r[(f * nsite + j) * nd + q] = static_cast<T>(v);
      }
  }
  return DF_STATUS_OK;
}

// The integral from a to b of an interpolant that needs no coefficients:
// the stepwise-constant ones from the cell values (each end's value
// beyond the partition), NaN for the lookup one, defined at the points
// alone (0 over an empty interval).
template <class T>
double stepwise_integral(const Spline<T>& sp, rvn_int f, rvn_int type, const std::vector<double>& prefix, double a,
                         double b) {
  if (type == DF_LOOKUP_INTERPOLANT) return a == b ? 0.0 : std::nan("");
  const rvn_int n = sp.nx;
  const auto value = [&](rvn_int k) {  // on the cell from point k on
    if (k >= n - 1) return sp.y(f, n - 1);
    return type == DF_CR_STEPWISE_CONST_INTERPOLANT ? sp.y(f, k) : sp.y(f, k + 1);
  };
  const auto from_start = [&](double u) {
    if (u <= sp.x[0]) return sp.y(f, 0) * (u - sp.x[0]);
    const rvn_int k = (std::upper_bound(sp.x, sp.x + n, u) - sp.x) - 1;
    return prefix[static_cast<size_t>(k)] + value(k) * (u - sp.x[k]);
  };
  return from_start(b) - from_start(a);
}

template <class T>
int32_t integrate_pieces(const DfTask& t, rvn_int nlim, const T* llim, const T* rlim, T* r) {
  if (needs_coefficients(t) && !t.constructed) return DF_ERROR_BAD_PP_COEFF;
  const Spline<T> sp(t);
  if (!needs_coefficients(t)) {
    if (!partition_ok<T>(t)) return DF_ERROR_BAD_X;
    std::vector<double> prefix(static_cast<size_t>(sp.nx));
    for (rvn_int f = 0; f < std::max<rvn_int>(t.ny, 1); ++f) {
      for (rvn_int k = 1; k < sp.nx; ++k) {
        const double v = t.head.type == DF_CL_STEPWISE_CONST_INTERPOLANT ? sp.y(f, k) : sp.y(f, k - 1);
        prefix[static_cast<size_t>(k)] = prefix[static_cast<size_t>(k - 1)] + v * sp.h(k - 1);
      }
      for (rvn_int q = 0; q < nlim; ++q)
        r[f * nlim + q] = static_cast<T>(stepwise_integral(sp, f, t.head.type, prefix, llim[q], rlim[q]));
    }
    return DF_STATUS_OK;
  }
  for (rvn_int f = 0; f < std::max<rvn_int>(t.ny, 1); ++f)
    for (rvn_int q = 0; q < nlim; ++q) {
      double a = llim[q], b = rlim[q], sign = 1;
      if (a > b) {
        std::swap(a, b);
        sign = -1;
      }
      double sum = 0;
      for (rvn_int k = sp.piece(a); k <= sp.piece(b); ++k) {
        const double lo = k == sp.piece(a) ? a : static_cast<double>(sp.x[k]);
        const double hi = k == sp.piece(b) ? b : static_cast<double>(sp.x[k + 1]);
        sum += piece_integral(sp.c(f, k), sp.order, lo - sp.x[k], hi - sp.x[k]);
      }
      r[f * nlim + q] = static_cast<T>(sign * sum);
    }
  return DF_STATUS_OK;
}

template <class T>
int32_t integrate(void* task, rvn_int nlim, const T* llim, const T* rlim, T* r) {
  return guarded([&] { return integrate_pieces<T>(df(task), nlim, llim, rlim, r); });
}

template <class T>
int32_t search(void* task, rvn_int nsite, const T* site, rvn_int* cell) {
  const DfTask& t = df(task);
  const T* x = static_cast<const T*>(t.grid);
  if (!partition_ok<T>(t)) return DF_ERROR_BAD_X;
  for (rvn_int j = 0; j < nsite; ++j) cell[j] = std::upper_bound(x, x + t.nx, site[j]) - x;
  return DF_STATUS_OK;
}

int32_t edit_ptr(void* task, rvn_int attr, rvn_int idx, const void* ptr, bool indexed) {
  if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  DfTask& t = df(task);
  if (attr == DF_X || attr == DF_Y || attr == DF_IC || attr == DF_BC) t.constructed = false;
  switch (attr) {
    case DF_X: t.x = ptr; t.rebuild_grid(); return DF_STATUS_OK;
    case DF_Y:
      if (indexed) {
        if (idx < 0 || idx >= static_cast<rvn_int>(t.values.size())) return DF_ERROR_BAD_DATA_IDX;
        t.values[static_cast<size_t>(idx)] = ptr;
      } else {
        t.y = ptr;
        t.rebuild_values();
      }
      return DF_STATUS_OK;
    case DF_IC: t.head.condition_values = ptr; return DF_STATUS_OK;
    case DF_BC: t.bc = ptr; return DF_STATUS_OK;
    case DF_PP_SCOEFF:
      if (indexed) {
        if (t.head.coefficients == nullptr || idx < 0 || idx >= static_cast<rvn_int>(t.coefficients.size()))
          return DF_ERROR_BAD_DATA_IDX;
        t.coefficients[static_cast<size_t>(idx)] = const_cast<void*>(ptr);
      } else {
        t.scoeff = const_cast<void*>(ptr);
        t.rebuild_coefficients();
      }
      return DF_STATUS_OK;
    default: return DF_ERROR_BAD_DATA_ATTR;
  }
}

int32_t query_ptr(void* task, rvn_int attr, rvn_int idx, const void** out, bool indexed) {
  if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  if (out == nullptr) return DF_ERROR_BAD_DATA_ATTR;
  const DfTask& t = df(task);
  switch (attr) {
    case DF_X: *out = t.x; return DF_STATUS_OK;
    case DF_Y:
      if (!indexed) {
        *out = t.y;
        return DF_STATUS_OK;
      }
      if (idx < 0 || idx >= static_cast<rvn_int>(t.values.size())) return DF_ERROR_BAD_DATA_IDX;
      *out = t.values[static_cast<size_t>(idx)];
      return DF_STATUS_OK;
    case DF_IC: *out = t.head.condition_values; return DF_STATUS_OK;
    case DF_BC: *out = t.bc; return DF_STATUS_OK;
    case DF_PP_SCOEFF:
      if (!indexed) {
        *out = t.scoeff;
        return DF_STATUS_OK;
      }
      if (t.head.coefficients == nullptr || idx < 0 || idx >= static_cast<rvn_int>(t.coefficients.size()))
        return DF_ERROR_BAD_DATA_IDX;
      *out = t.coefficients[static_cast<size_t>(idx)];
      return DF_STATUS_OK;
    default: return DF_ERROR_BAD_DATA_ATTR;
  }
}

// A spline's order, type, conditions and coefficients' place, for either
// precision's entry.
template <class T>
int32_t edit_pp_spline(void* task, rvn_int order, rvn_int type, rvn_int bc_type, const T* bc, rvn_int ic_type,
                       const T* ic, T* scoeff, rvn_int scoeffhint) {
  if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  DfTask& t = df(task);
  t.constructed = false;
  t.head.order = order;
  t.head.type = type;
  t.bc_type = bc_type;
  t.bc = bc;
  t.head.condition_type = ic_type;
  t.head.condition_values = ic;
  t.scoeff = scoeff;
  t.scoeff_hint = scoeffhint;
  return guarded([&] {
    t.rebuild_coefficients();
    return DF_STATUS_OK;
  });
}

}  // namespace

// The entries of each precision.
RVN_RNG_EXPORT int32_t rvn_df_kernel_dNewTask1D(void** task, rvn_int nx, const double* x, rvn_int xhint, rvn_int ny,
                                                const double* y, rvn_int yhint, int32_t) {
  return new_task(task, 'd', nx, x, xhint, ny, y, yhint);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dEditPPSpline1D(void* task, rvn_int order, rvn_int type, rvn_int bc_type,
                                                     const double* bc, rvn_int ic_type, const double* ic,
                                                     double* scoeff, rvn_int scoeffhint) {
  return edit_pp_spline(task, order, type, bc_type, bc, ic_type, ic, scoeff, scoeffhint);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dEditPtr(void* task, rvn_int attr, const double* ptr) {
  return guarded([&] { return edit_ptr(task, attr, 0, ptr, false); });
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dEditIdxPtr(void* task, rvn_int attr, rvn_int idx, const double* ptr) {
  return guarded([&] { return edit_ptr(task, attr, idx, ptr, true); });
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dQueryPtr(void* task, rvn_int attr, const void** ptr) {
  return query_ptr(task, attr, 0, ptr, false);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dQueryIdxPtr(void* task, rvn_int attr, rvn_int idx, const void** ptr) {
  return query_ptr(task, attr, idx, ptr, true);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFLinearSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<double>(task, kLinear);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFQuadraticSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<double>(task, kQuadratic);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFDefaultCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<double>(task, DF_PP_DEFAULT);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFNaturalCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<double>(task, DF_PP_NATURAL);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFHermiteCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<double>(task, DF_PP_HERMITE);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFBesselCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<double>(task, DF_PP_BESSEL);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFAkimaCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<double>(task, DF_PP_AKIMA);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFHymanCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<double>(task, DF_PP_HYMAN);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFInterpolate1D(void* task, rvn_int type, rvn_int method, rvn_int nsite,
                                                      const double* site, rvn_int sitehint, rvn_int ndorder,
                                                      const rvn_int* dorder, const double* datahint, double* r,
                                                      rvn_int rhint, rvn_int* cell, void*, void*, void*, void*, void*,
                                                      void*, void*, void*, const void*) {
  return guarded([&] { return interpolate<double>(task, type, nsite, site, ndorder, dorder, r, cell); });
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFIntegrate1D(void* task, rvn_int method, rvn_int nlim, const double* llim,
                                                    rvn_int llimhint, const double* rlim, rvn_int rlimhint,
                                                    const double* ldatahint, const double* rdatahint, double* r,
                                                    rvn_int rhint, void*, void*, void*, void*, void*, void*, void*,
                                                    void*, const void*) {
  return integrate<double>(task, nlim, llim, rlim, r);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_dDFSearch1D(void* task, rvn_int method, rvn_int nsite, const double* site,
                                                 rvn_int sitehint, const double* datahint, rvn_int* cell, void*, void*,
                                                 const void*) {
  return search<double>(task, nsite, site, cell);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sNewTask1D(void** task, rvn_int nx, const float* x, rvn_int xhint, rvn_int ny,
                                                const float* y, rvn_int yhint, int32_t) {
  return new_task(task, 's', nx, x, xhint, ny, y, yhint);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sEditPPSpline1D(void* task, rvn_int order, rvn_int type, rvn_int bc_type,
                                                     const float* bc, rvn_int ic_type, const float* ic, float* scoeff,
                                                     rvn_int scoeffhint) {
  return edit_pp_spline(task, order, type, bc_type, bc, ic_type, ic, scoeff, scoeffhint);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sEditPtr(void* task, rvn_int attr, const float* ptr) {
  return guarded([&] { return edit_ptr(task, attr, 0, ptr, false); });
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sEditIdxPtr(void* task, rvn_int attr, rvn_int idx, const float* ptr) {
  return guarded([&] { return edit_ptr(task, attr, idx, ptr, true); });
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sQueryPtr(void* task, rvn_int attr, const void** ptr) {
  return query_ptr(task, attr, 0, ptr, false);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sQueryIdxPtr(void* task, rvn_int attr, rvn_int idx, const void** ptr) {
  return query_ptr(task, attr, idx, ptr, true);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFLinearSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<float>(task, kLinear);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFQuadraticSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<float>(task, kQuadratic);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFDefaultCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<float>(task, DF_PP_DEFAULT);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFNaturalCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<float>(task, DF_PP_NATURAL);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFHermiteCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<float>(task, DF_PP_HERMITE);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFBesselCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<float>(task, DF_PP_BESSEL);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFAkimaCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<float>(task, DF_PP_AKIMA);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFHymanCubicSpline1D(void* task, rvn_int, rvn_int, const void*) {
  return construct<float>(task, DF_PP_HYMAN);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFInterpolate1D(void* task, rvn_int type, rvn_int method, rvn_int nsite,
                                                      const float* site, rvn_int sitehint, rvn_int ndorder,
                                                      const rvn_int* dorder, const float* datahint, float* r,
                                                      rvn_int rhint, rvn_int* cell, void*, void*, void*, void*, void*,
                                                      void*, void*, void*, const void*) {
  return guarded([&] { return interpolate<float>(task, type, nsite, site, ndorder, dorder, r, cell); });
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFIntegrate1D(void* task, rvn_int method, rvn_int nlim, const float* llim,
                                                    rvn_int llimhint, const float* rlim, rvn_int rlimhint,
                                                    const float* ldatahint, const float* rdatahint, float* r,
                                                    rvn_int rhint, void*, void*, void*, void*, void*, void*, void*,
                                                    void*, const void*) {
  return integrate<float>(task, nlim, llim, rlim, r);
}
RVN_RNG_EXPORT int32_t rvn_df_kernel_sDFSearch1D(void* task, rvn_int method, rvn_int nsite, const float* site,
                                                 rvn_int sitehint, const float* datahint, rvn_int* cell, void*, void*,
                                                 const void*) {
  return search<float>(task, nsite, site, cell);
}

namespace {
int32_t edit_setting(DfTask& t, rvn_int attr, rvn_int value) {
  switch (attr) {
    case DF_NX:
      if (value < 2) return DF_ERROR_BAD_NX;
      return t.resize(t.nx, value);
    case DF_XHINT: t.xhint = value; t.rebuild_grid(); return DF_STATUS_OK;
    case DF_NY:
      if (value < 1) return DF_ERROR_BAD_NY;
      return t.resize(t.ny, value);
    case DF_YHINT: t.head.values_hint = value; t.rebuild_values(); return DF_STATUS_OK;
    case DF_SPLINE_ORDER: t.head.order = value; t.rebuild_coefficients(); return DF_STATUS_OK;
    case DF_SPLINE_TYPE: t.head.type = value; return DF_STATUS_OK;
    case DF_IC_TYPE: t.head.condition_type = value; return DF_STATUS_OK;
    case DF_BC_TYPE: t.bc_type = value; return DF_STATUS_OK;
    case DF_PP_COEFF_HINT: t.scoeff_hint = value; return DF_STATUS_OK;
    case DF_CHECK_FLAG: t.head.skip_checks = value == 0 ? 1 : 0; return DF_STATUS_OK;
    default: return DF_ERROR_BAD_DATA_ATTR;
  }
}

// A setting edited; the coefficients no longer hold the task's spline
// unless it was a hint or the check flag, or the edit was refused.
int32_t edit_value(DfTask& t, rvn_int attr, rvn_int value) {
  const bool constructed = t.constructed;
  t.constructed = false;
  int32_t status;
  try {
    status = edit_setting(t, attr, value);
  } catch (...) {  // the task as it was
    t.constructed = constructed;
    throw;
  }
  if (status != DF_STATUS_OK || attr == DF_PP_COEFF_HINT || attr == DF_CHECK_FLAG) t.constructed = constructed;
  return status;
}
}  // namespace

RVN_RNG_EXPORT int32_t rvn_df_kernel_iEditVal(void* task, rvn_int attr, rvn_int value) {
  if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  return guarded([&] { return edit_value(df(task), attr, value); });
}

RVN_RNG_EXPORT int32_t rvn_df_kernel_iQueryVal(void* task, rvn_int attr, rvn_int* value) {
  if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  const DfTask& t = df(task);
  switch (attr) {
    case DF_NX: *value = t.nx; return DF_STATUS_OK;
    case DF_XHINT: *value = t.xhint; return DF_STATUS_OK;
    case DF_NY: *value = t.ny; return DF_STATUS_OK;
    case DF_YHINT: *value = t.head.values_hint; return DF_STATUS_OK;
    case DF_SPLINE_ORDER: *value = t.head.order; return DF_STATUS_OK;
    case DF_SPLINE_TYPE: *value = t.head.type; return DF_STATUS_OK;
    case DF_IC_TYPE: *value = t.head.condition_type; return DF_STATUS_OK;
    case DF_BC_TYPE: *value = t.bc_type; return DF_STATUS_OK;
    case DF_PP_COEFF_HINT: *value = t.scoeff_hint; return DF_STATUS_OK;
    case DF_CHECK_FLAG: *value = t.head.skip_checks == 0 ? 1 : 0; return DF_STATUS_OK;
    default: return DF_ERROR_BAD_DATA_ATTR;
  }
}

RVN_RNG_EXPORT int32_t rvn_df_kernel_DeleteTask(void** task) {
  if (task == nullptr || *task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  delete static_cast<DfTask*>(*task);
  *task = nullptr;
  return DF_STATUS_OK;
}
