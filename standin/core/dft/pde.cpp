// The core's trigonometric transforms and Poisson-solver entries.
//
// Transform of size N and type t (ipar[0] = N, ipar[5] = t after the
// initialisation), each FFTW's unnormalised real-to-real kind:
//   type 0  sine on the N - 1 interior points 1 .. N - 1 (element 0 is the
//           zero boundary and stays 0): RODFT00 both ways
//   type 1  cosine on the N + 1 points 0 .. N: REDFT00 both ways
//   type 2  staggered cosine on N points: forward REDFT01, backward REDFT10
//   type 3  staggered sine on N points: forward RODFT01, backward RODFT10
//   type 4  cosine of the fourth kind on N points: REDFT11 both ways
//   type 5  sine of the fourth kind on N points: RODFT11 both ways
// The work is in place on the data array; the real parameter array is not
// used. The commit stores a real one-dimensional DFTI descriptor of length
// N in the handle, which free_trig_transform (or DftiFreeDescriptor)
// releases. Statuses: 0 success, -99 a size or type outside the table,
// -100 a missing handle or a transform that was not committed, -1000 (as
// the Poisson solvers answer) memory that could not be had, in the commit
// or in a transform (its data then as it was, or partly transformed).
//
// Poisson and Helmholtz problems on Cartesian 2-D and 3-D boxes: solve
// -(u_xx + u_yy [+ u_zz]) + q u = f on the grid of (nx + 1) (ny + 1)
// [(nz + 1)] points, x fastest, with the 5- (7-) point difference
// operator. Each side is D (Dirichlet: the boundary array holds u), N
// (Neumann: it holds the outward normal derivative) or P (periodic, both
// sides of a direction). The solve overwrites f with u, boundary points
// included. Each direction is diagonalised by the real-to-real transform
// its boundary pair calls for. A singular problem (q = 0, no Dirichlet
// side) gets the solution of zero mean coefficient and status 1.
// Statuses: 0 success, 1 that warning, -99 a bad size, letter or order
// of calls. The nonuniform and the spherical problems are described where
// they are solved, below.
#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <new>
#include <stdexcept>
#include <vector>
#include <mutex>
#include <tuple>
#include <type_traits>

#include "dft/fftw_memory.hpp"
#include "export.hpp"
#include "fork_locks.hpp"
#include "memory_limit.hpp"
#include "rvn/core/dft.h"

namespace {

constexpr rvn_int kBadSize = -99;
constexpr rvn_int kNotReady = -100;
constexpr rvn_int kNoMemory = -1000;  // the work arrays could not be had

// A call whose work arrays cannot be had answers kNoMemory: no exception
// leaves an entry.
template <class Solve>
void guarded(rvn_int* stat, Solve&& solve) {
  try {
    solve();
  } catch (const std::bad_alloc&) {
    *stat = kNoMemory;
  } catch (const std::length_error&) {
    *stat = kNoMemory;
  }
}

std::mutex g_cache_lock;
const bool g_cache_fork_safe = rvn_fork::guard(g_cache_lock, rvn_fork::kPlanCaches);

// The FFTW kind, the first element and the element count of a type.
struct Shape {
  int kind;
  rvn_int first, count;
};
bool shape_of(rvn_int type, rvn_int n, bool forward, Shape* s) {
  switch (type) {
    case 0: *s = {FFTW_RODFT00, 1, n - 1}; return n >= 2;
    case 1: *s = {FFTW_REDFT00, 0, n + 1}; return n >= 1;
    case 2: *s = {forward ? FFTW_REDFT01 : FFTW_REDFT10, 0, n}; return n >= 1;
    case 3: *s = {forward ? FFTW_RODFT01 : FFTW_RODFT10, 0, n}; return n >= 1;
    case 4: *s = {FFTW_REDFT11, 0, n}; return n >= 1;
    case 5: *s = {FFTW_RODFT11, 0, n}; return n >= 1;
    default: return false;
  }
}

// A cached plan, released with the cache when the core is unloaded.
template <class P, void (*Destroy)(P)>
struct Cached {
  P plan = nullptr;
  ~Cached() {
    if (plan != nullptr) Destroy(plan);
  }
};

// FFTW's real-to-real entries of one precision.
template <class R>
struct R2r;
template <>
struct R2r<double> {
  using plan = fftw_plan;
  static plan make(const Shape& s, double* data) {
    return fftw_plan_r2r_1d(static_cast<int>(s.count), data + s.first, data + s.first,
                          static_cast<fftw_r2r_kind>(s.kind), FFTW_ESTIMATE | FFTW_UNALIGNED);
  }
  static void execute(plan p, const Shape& s, double* data) { fftw_execute_r2r(p, data + s.first, data + s.first); }
  static void destroy(plan p) { fftw_destroy_plan(p); }
  static void threads(int n) { fftw_plan_with_nthreads(n); }
};
template <>
struct R2r<float> {
  using plan = fftwf_plan;
  static plan make(const Shape& s, float* data) {
    return fftwf_plan_r2r_1d(static_cast<int>(s.count), data + s.first, data + s.first,
                          static_cast<fftwf_r2r_kind>(s.kind), FFTW_ESTIMATE | FFTW_UNALIGNED);
  }
  static void execute(plan p, const Shape& s, float* data) { fftwf_execute_r2r(p, data + s.first, data + s.first); }
  static void destroy(plan p) { fftwf_destroy_plan(p); }
  static void threads(int n) { fftwf_plan_with_nthreads(n); }
};

// Plans made once per kind, count and precision, unaligned so that they
// run on any array, on one thread. False when memory could not be had,
// in FFTW too (its planning and its computation are recoverable: some of
// its plans make a buffer at every execution).
template <class R>
bool run(const Shape& s, R* data) {
  using F = R2r<R>;
  static std::map<std::tuple<int, rvn_int>, Cached<typename F::plan, &F::destroy>> cache;
  typename F::plan p;
  {
    std::lock_guard<std::mutex> hold(g_cache_lock);
    typename F::plan& slot = cache[{s.kind, s.count}].plan;
    if (slot == nullptr) {
      std::lock_guard<std::mutex> plan_hold(rvn::dft::planning_lock());
      if (!rvn::dft::threads_ready(std::is_same_v<R, float>)) return false;
      F::threads(1);
      typename F::plan made = nullptr;
      if (!rvn::dft::recoverable([&] { made = F::make(s, data); }) || made == nullptr) return false;
      slot = made;
    }
    p = slot;
  }
  return rvn::dft::recoverable([&] { F::execute(p, s, data); });
}

void init(const rvn_int* n, const rvn_int* type, rvn_int* ipar, rvn_int* stat) {
  Shape s;
  if (!shape_of(*type, *n, true, &s)) {
    *stat = kBadSize;
    return;
  }
  ipar[0] = *n;
  ipar[5] = *type;
  ipar[6] = 0;  // committed: no
  *stat = 0;
}

void commit(rvn_dfti_node** handle, rvn_int* ipar, rvn_int* stat) {
  if (handle == nullptr) {
    *stat = kNotReady;
    return;
  }
  const int32_t st = rvn_dft_dfti_create_dr1d(handle, ipar[0]);
  if (st != 0) {
    *stat = st == RVN_DFTI_MEMORY ? kNoMemory : kNotReady;
    return;
  }
  ipar[6] = 1;
  *stat = 0;
}

template <class R>
void transform(R* data, rvn_dfti_node** handle, rvn_int* ipar, rvn_int* stat, bool forward) {
  Shape s;
  if (handle == nullptr || *handle == nullptr || ipar[6] != 1) {
    *stat = kNotReady;
    return;
  }
  if (!shape_of(ipar[5], ipar[0], forward, &s)) {
    *stat = kBadSize;
    return;
  }
  bool done = false;
  try {
    done = run(s, data);
  } catch (const std::bad_alloc&) {  // the plan cache's entry
  }
  *stat = done ? 0 : kNoMemory;
}

void release(rvn_dfti_node** handle, rvn_int* ipar, rvn_int* stat) {
  if (handle != nullptr && *handle != nullptr && (*handle)->free_fn != nullptr) (*handle)->free_fn(*handle);
  if (handle != nullptr) *handle = nullptr;
  if (ipar != nullptr) ipar[6] = 0;
  *stat = 0;
}

}  // namespace



namespace pl {

constexpr int kMaxDims = 3;
enum Bc { DIRICHLET, NEUMANN, PERIODIC, BAD };

Bc bc_of(char c) {
  switch (c) {
    case 'D': case 'd': return DIRICHLET;
    case 'N': case 'n': return NEUMANN;
    case 'P': case 'p': return PERIODIC;
    default: return BAD;
  }
}

// ipar layout of the stand-in: [0] 1 once initialised, [1] the number of
// dimensions, [2..4] the interval counts, [5..10] the side letters as Bc,
// [11] 1 once committed. The real parameters: the box bounds, then q.
// A nonuniform problem has kNonuniform in [1]; its real parameters then
// hold the nodes of the third direction from kNodes on.
constexpr int kReady = 0, kDims = 1, kSizes = 2, kSides = 5, kCommitted = 11;
constexpr rvn_int kNonuniform = 103;
constexpr int kNodes = 7;

// One direction: the unknown points [lo, hi), the forward and inverse
// kinds, the normalisation and the eigenvalues.
struct Direction {
  rvn_int lo = 0, hi = 0, n = 0;
  fftw_r2r_kind forward = FFTW_R2HC, inverse = FFTW_HC2R;
  double norm = 1, h = 1;
  std::vector<double> lambda;
};

bool direction_of(Bc left, Bc right, rvn_int n, double h, Direction* d) {
  if (n < 2 || !(h > 0) || (left == PERIODIC) != (right == PERIODIC)) return false;
  d->n = n;
  d->h = h;
  const double c = 4.0 / (h * h);
  auto sin2 = [](double x) { return std::sin(x) * std::sin(x); };
  if (left == PERIODIC) {
    *d = {0, n, n, FFTW_R2HC, FFTW_HC2R, static_cast<double>(n), h, {}};
    for (rvn_int k = 0; k < n; ++k) d->lambda.push_back(c * sin2(M_PI * static_cast<double>(k <= n / 2 ? k : n - k) / n));
    return true;
  }
  const double two_n = 2.0 * static_cast<double>(n);
  if (left == DIRICHLET && right == DIRICHLET) {
    *d = {1, n, n, FFTW_RODFT00, FFTW_RODFT00, two_n, h, {}};
    for (rvn_int k = 0; k < n - 1; ++k) d->lambda.push_back(c * sin2(M_PI * (k + 1) / two_n));
  } else if (left == NEUMANN && right == NEUMANN) {
    *d = {0, n + 1, n, FFTW_REDFT00, FFTW_REDFT00, two_n, h, {}};
    for (rvn_int k = 0; k <= n; ++k) d->lambda.push_back(c * sin2(M_PI * k / two_n));
  } else if (left == DIRICHLET) {
    *d = {1, n + 1, n, FFTW_RODFT01, FFTW_RODFT10, two_n, h, {}};
    for (rvn_int k = 0; k < n; ++k) d->lambda.push_back(c * sin2(M_PI * (2 * k + 1) / (2 * two_n)));
  } else {
    *d = {0, n, n, FFTW_REDFT01, FFTW_REDFT10, two_n, h, {}};
    for (rvn_int k = 0; k < n; ++k) d->lambda.push_back(c * sin2(M_PI * (2 * k + 1) / (2 * two_n)));
  }
  return true;
}

template <class R>
void init(int dims, const R* bounds, const rvn_int* n, const char* bc, const R* q, rvn_int* ipar, R* par,
          rvn_int* stat) {
  ipar[kReady] = 0;
  for (int d = 0; d < dims; ++d) {
    const Bc l = bc_of(bc[2 * d]), r = bc_of(bc[2 * d + 1]);
    Direction probe;
    if (l == BAD || r == BAD || !direction_of(l, r, n[d], static_cast<double>(bounds[2 * d + 1] - bounds[2 * d]), &probe)) {
      *stat = kBadSize;
      return;
    }
    ipar[kSizes + d] = n[d];
    ipar[kSides + 2 * d] = l;
    ipar[kSides + 2 * d + 1] = r;
    par[2 * d] = bounds[2 * d];
    par[2 * d + 1] = bounds[2 * d + 1];
  }
  par[2 * dims] = *q;
  ipar[kDims] = dims;
  ipar[kReady] = 1;
  ipar[kCommitted] = 0;
  *stat = 0;
}

// The boundary value of side s at grid point p (the other coordinates of
// p index the side's array, the fastest remaining dimension first).
template <class R>
double side_value(const R* const* bd, int dims, int s, const rvn_int* p, const rvn_int* n) {
  const int dir = s / 2;
  rvn_int index = 0, stride = 1;
  for (int d = 0; d < dims; ++d) {
    if (d == dir) continue;
    index += p[d] * stride;
    stride *= n[d] + 1;
  }
  return static_cast<double>(bd[s][index]);
}

// One line of a tridiagonal operator: row i couples to i - 1 by lo[i]
// and to i + 1 by up[i]; a cyclic line couples its ends by lo[0] and
// up[m - 1]. The rows are weighted by w so that w times the operator is
// symmetric (the cell sizes). A singular line (constants in its null
// space) gets the solution of zero weighted mean of the right-hand side
// projected on the operator's range.
struct Line {
  std::vector<double> lo, dia, up, w, r;
  bool cyclic = false;
  void resize(size_t m) {
    lo.assign(m, 0);
    dia.assign(m, 0);
    up.assign(m, 0);
    w.assign(m, 1);
    r.assign(m, 0);
  }
};

double weighted_mean(const std::vector<double>& w, const std::vector<double>& x) {
  double s = 0, t = 0;
  for (size_t i = 0; i < x.size(); ++i) s += w[i] * x[i], t += w[i];
  return s / t;
}

// Elimination without pivoting (the operators here are diagonally
// dominant for q >= 0); d and r are overwritten, r holds the solution.
void thomas(const std::vector<double>& lo, std::vector<double>& d, const std::vector<double>& up,
            std::vector<double>& r) {
  const size_t m = r.size();
  for (size_t i = 1; i < m; ++i) {
    const double f = lo[i] / d[i - 1];
    d[i] -= f * up[i - 1];
    r[i] -= f * r[i - 1];
  }
  r[m - 1] /= d[m - 1];
  for (size_t i = m - 1; i-- > 0;) r[i] = (r[i] - up[i] * r[i + 1]) / d[i];
}

void solve_line(Line& L, bool singular) {
  const size_t m = L.r.size();
  if (L.cyclic && m == 2) {
    L.up[0] += L.lo[0];
    L.lo[1] += L.up[1];
    L.lo[0] = L.up[1] = 0;
    L.cyclic = false;
  }
  if (singular) {
    const double mean = weighted_mean(L.w, L.r);
    for (double& v : L.r) v -= mean;
    // Pin the first unknown; its couplings then carry a zero.
    L.dia[0] = 1;
    L.up[0] = L.lo[0] = L.r[0] = 0;
    L.cyclic = false;
  }
  if (!L.cyclic) {
    thomas(L.lo, L.dia, L.up, L.r);
  } else {
    // Sherman-Morrison: the corners as a rank-one correction.
    const double alpha = L.up[m - 1], beta = L.lo[0], gamma = -L.dia[0];
    std::vector<double> d = L.dia, z(m, 0.0);
    d[0] -= gamma;
    d[m - 1] -= alpha * beta / gamma;
    std::vector<double> d2 = d;
    z[0] = gamma;
    z[m - 1] = alpha;
    thomas(L.lo, d, L.up, L.r);
    thomas(L.lo, d2, L.up, z);
    const double k = (L.r[0] + beta * L.r[m - 1] / gamma) / (1 + z[0] + beta * z[m - 1] / gamma);
    for (size_t i = 0; i < m; ++i) L.r[i] -= k * z[i];
  }
  if (singular) {
    const double mean = weighted_mean(L.w, L.r);
    for (double& v : L.r) v -= mean;
  }
}

// The nonuniform direction: the operator -u'' on the unknown nodes
// [d.lo, d.hi) of the nodes z (n + 1 of them), shifted by sigma.
void nonuniform_line(const Direction& d, Bc left, Bc right, const double* z, double sigma, Line* L) {
  const rvn_int n = d.n, m = d.hi - d.lo;
  L->resize(static_cast<size_t>(m));
  L->cyclic = left == PERIODIC;
  auto gap = [&](rvn_int k) { return k < 0 ? z[n] - z[n - 1] : z[k + 1] - z[k]; };
  for (rvn_int k = d.lo; k < d.hi; ++k) {
    const size_t i = static_cast<size_t>(k - d.lo);
    double a = 0, c = 0;
    if (k == 0 && left == NEUMANN) {
      c = 2 / (gap(0) * gap(0));
      L->w[i] = gap(0) / 2;
    } else if (k == n && right == NEUMANN) {
      a = 2 / (gap(n - 1) * gap(n - 1));
      L->w[i] = gap(n - 1) / 2;
    } else {
      const double hl = gap(k - 1), hr = gap(k);
      a = 2 / ((hl + hr) * hl);
      c = 2 / ((hl + hr) * hr);
      L->w[i] = (hl + hr) / 2;
    }
    L->lo[i] = -a;
    L->up[i] = -c;
    L->dia[i] = a + c + sigma;
  }
  // A Dirichlet neighbour is known: its coupling went to the right-hand side.
  if (!L->cyclic) {
    L->lo[0] = 0;
    L->up[static_cast<size_t>(m - 1)] = 0;
  }
}

// The coefficients with which the boundary data of side s (direction d)
// enter the right-hand side at the first unknown next to a Dirichlet side
// and at a Neumann side.
void side_coefficients(const Direction& d, int e, const double* z, double* dirichlet, double* neumann) {
  const rvn_int n = d.n;
  if (z == nullptr) {
    *dirichlet = 1 / (d.h * d.h);
    *neumann = 2 / d.h;
    return;
  }
  const double h0 = e == 0 ? z[1] - z[0] : z[n] - z[n - 1];
  const double h1 = e == 0 ? z[2] - z[1] : z[n - 1] - z[n - 2];
  *dirichlet = 2 / ((h0 + h1) * h0);
  *neumann = 2 / h0;
}

// The grid of a committed Cartesian problem: per direction its point count
// n, its points with both ends (full), its unknowns m, its sides and its
// transform; with nodes, the line direction (the last) and its nodes z.
struct Grid {
  int dims = 0, line = -1;
  rvn_int n[kMaxDims] = {0, 0, 0}, full[kMaxDims] = {1, 1, 1}, m[kMaxDims] = {1, 1, 1};
  Bc side[2 * kMaxDims];
  Direction dir[kMaxDims];
  std::vector<double> z;
};

template <class R>
void grid_of(int dims, const rvn_int* ipar, const R* par, bool nonuniform, Grid& g) {
  g.dims = dims;
  g.line = nonuniform ? dims - 1 : -1;
  for (int d = 0; d < dims; ++d) {
    g.n[d] = ipar[kSizes + d];
    g.side[2 * d] = static_cast<Bc>(ipar[kSides + 2 * d]);
    g.side[2 * d + 1] = static_cast<Bc>(ipar[kSides + 2 * d + 1]);
    direction_of(g.side[2 * d], g.side[2 * d + 1], g.n[d], static_cast<double>(par[2 * d + 1] - par[2 * d]) / g.n[d],
                 &g.dir[d]);
    g.full[d] = g.n[d] + 1;
    g.m[d] = g.dir[d].hi - g.dir[d].lo;
  }
  if (g.line >= 0) {
    for (rvn_int k = 0; k <= g.n[g.line]; ++k) g.z.push_back(static_cast<double>(par[kNodes + k]));
  }
}

// The right-hand side on the unknown points (u, the first direction
// fastest), the boundary data moved into it.
template <class R>
void right_hand_side(const Grid& g, const R* f, const R* const* bd, std::vector<double>& u) {
  const int dims = g.dims;
  double dcoef[2 * kMaxDims], ncoef[2 * kMaxDims];
  for (int s = 0; s < 2 * dims; ++s)
    side_coefficients(g.dir[s / 2], s % 2, s / 2 == g.line ? g.z.data() : nullptr, &dcoef[s], &ncoef[s]);
  const rvn_int unknowns = g.m[0] * g.m[1] * g.m[2];
  rvn_int p[kMaxDims] = {0, 0, 0};
  for (rvn_int idx = 0; idx < unknowns; ++idx) {
    rvn_int t = idx, at = 0, stride = 1;
    for (int d = 0; d < dims; ++d) {
      p[d] = g.dir[d].lo + t % g.m[d];
      t /= g.m[d];
      at += p[d] * stride;
      stride *= g.full[d];
    }
    double v = static_cast<double>(f[at]);
    for (int d = 0; d < dims; ++d) {
      for (int e = 0; e < 2; ++e) {
        const int s = 2 * d + e;
        const rvn_int edge = e == 0 ? 0 : g.n[d];
        if (g.side[s] == DIRICHLET && p[d] == (e == 0 ? 1 : g.n[d] - 1))
          v += side_value(bd, dims, s, p, g.n) * dcoef[s];
        if (g.side[s] == NEUMANN && p[d] == edge) v += side_value(bd, dims, s, p, g.n) * ncoef[s];
      }
    }
    u[static_cast<size_t>(idx)] = v;
  }
}

// The transforms of the transformed directions over u, in place: row-major
// for FFTW, the slowest transformed direction first; the line direction,
// when there is one, counts the batch.
struct Transforms {
  fftw_plan fwd = nullptr, inv = nullptr;
  int ranked = 0, plane = 1, batch = 1;
};

// Planned on one of FFTW's threads, through the way back out of FFTW where
// an allocation fails in it; false then (a plan made before the failure
// went with the call's blocks).
bool plan_transforms(const Grid& g, std::vector<double>& u, Transforms& t) {
  t.ranked = g.line >= 0 ? g.dims - 1 : g.dims;
  int sizes[kMaxDims];
  fftw_r2r_kind fk[kMaxDims], ik[kMaxDims];
  for (int d = 0; d < t.ranked; ++d) {
    sizes[t.ranked - 1 - d] = static_cast<int>(g.m[d]);
    fk[t.ranked - 1 - d] = g.dir[d].forward;
    ik[t.ranked - 1 - d] = g.dir[d].inverse;
    t.plane *= static_cast<int>(g.m[d]);
  }
  t.batch = g.line >= 0 ? static_cast<int>(g.m[g.line]) : 1;
  std::lock_guard<std::mutex> hold(rvn::dft::planning_lock());
  bool planned = rvn::dft::threads_ready(false);
  if (planned) fftw_plan_with_nthreads(1);
  return planned && rvn::dft::recoverable([&] {
    t.fwd = fftw_plan_many_r2r(t.ranked, sizes, t.batch, u.data(), nullptr, 1, t.plane, u.data(), nullptr, 1, t.plane,
                               fk, FFTW_ESTIMATE);
    t.inv = fftw_plan_many_r2r(t.ranked, sizes, t.batch, u.data(), nullptr, 1, t.plane, u.data(), nullptr, 1, t.plane,
                               ik, FFTW_ESTIMATE);
  });
}

void destroy_plans(Transforms& t) {
  std::lock_guard<std::mutex> hold(rvn::dft::planning_lock());
  fftw_destroy_plan(t.fwd);
  fftw_destroy_plan(t.inv);
}

// The transformed problem solved in u, mode by mode: divided by q plus the
// transformed directions' eigenvalues, or with nodes a tridiagonal line of
// the line direction per mode. True where a mode is singular (its part
// set to 0, or its line to zero weighted mean).
bool solve_modes(const Grid& g, double q, const Transforms& t, std::vector<double>& u) {
  const int ranked = t.ranked, line = g.line;
  const rvn_int plane = t.plane, batch = t.batch;
  double norm = 1;
  for (int d = 0; d < ranked; ++d) norm *= g.dir[d].norm;
  bool singular = false;
  // q plus the eigenvalues of the transformed directions at a mode.
  auto shift = [&](rvn_int mode) {
    double lam = q;
    for (int d = 0; d < ranked; ++d) {
      lam += g.dir[d].lambda[static_cast<size_t>(mode % g.m[d])];
      mode /= g.m[d];
    }
    return lam;
  };
  if (line < 0) {
    const rvn_int unknowns = g.m[0] * g.m[1] * g.m[2];
    for (rvn_int idx = 0; idx < unknowns; ++idx) {
      const double lam = shift(idx);
      if (std::abs(lam) < 1e-300) {
        u[static_cast<size_t>(idx)] = 0;
        singular = true;
      } else {
        u[static_cast<size_t>(idx)] /= lam * norm;
      }
    }
  } else {
    const bool pinned = g.side[2 * line] == DIRICHLET || g.side[2 * line + 1] == DIRICHLET;
    Line L;
    for (rvn_int mode = 0; mode < plane; ++mode) {
      const double sigma = shift(mode);
      nonuniform_line(g.dir[line], g.side[2 * line], g.side[2 * line + 1], g.z.data(), sigma, &L);
      for (rvn_int k = 0; k < batch; ++k) L.r[static_cast<size_t>(k)] = u[static_cast<size_t>(mode + k * plane)] / norm;
      const bool zero_mode = !pinned && std::abs(sigma) < 1e-300;
      singular = singular || zero_mode;
      solve_line(L, zero_mode);
      for (rvn_int k = 0; k < batch; ++k) u[static_cast<size_t>(mode + k * plane)] = L.r[static_cast<size_t>(k)];
    }
  }
  return singular;
}

// Back into f: the unknowns, the Dirichlet sides, the periodic copies.
template <class R>
void write_back(const Grid& g, const std::vector<double>& u, const R* const* bd, R* f) {
  const int dims = g.dims;
  const rvn_int points = g.full[0] * g.full[1] * g.full[2];
  rvn_int p[kMaxDims] = {0, 0, 0};
  for (rvn_int at = 0; at < points; ++at) {
    rvn_int t = at, src = 0, stride = 1;
    bool known = true;
    int dirichlet_side = -1;
    for (int d = 0; d < dims; ++d) {
      p[d] = t % g.full[d];
      t /= g.full[d];
    }
    for (int d = 0; d < dims; ++d) {
      rvn_int c = p[d];
      if (g.side[2 * d] == PERIODIC && c == g.n[d]) c = 0;
      if (c < g.dir[d].lo || c >= g.dir[d].hi) {
        known = false;
        if (dirichlet_side < 0) dirichlet_side = 2 * d + (c == 0 ? 0 : 1);
      }
      src += (c - g.dir[d].lo) * stride;
      stride *= g.m[d];
    }
    if (known) f[at] = static_cast<R>(u[static_cast<size_t>(src)]);
    else f[at] = static_cast<R>(side_value(bd, dims, dirichlet_side, p, g.n));
  }
}

// The solve of the Cartesian problems. With nodes, the last direction is
// on those nodes: the other directions are diagonalised by their
// transforms and the last is solved as a tridiagonal line per mode. f is
// written only once the transforms have computed.
template <class R>
void solve(int dims, R* f, const R* const* bd, const rvn_int* ipar, const R* par, rvn_int* stat,
           bool nonuniform = false) {
  if (ipar[kReady] != 1 || ipar[kCommitted] != 1 || ipar[kDims] != (nonuniform ? kNonuniform : dims)) {
    *stat = kBadSize;
    return;
  }
  Grid g;
  grid_of(dims, ipar, par, nonuniform, g);
  const double q = static_cast<double>(par[2 * dims]);
  std::vector<double> u(static_cast<size_t>(g.m[0] * g.m[1] * g.m[2]));
  right_hand_side(g, f, bd, u);
  Transforms t;
  if (!plan_transforms(g, u, t)) {
    *stat = kNoMemory;
    return;
  }
  if (!rvn::dft::recoverable([&] { fftw_execute(t.fwd); })) {
    destroy_plans(t);
    *stat = kNoMemory;
    return;
  }
  const bool singular = solve_modes(g, q, t, u);
  const bool back = rvn::dft::recoverable([&] { fftw_execute(t.inv); });
  destroy_plans(t);
  if (!back) {
    *stat = kNoMemory;
    return;
  }
  write_back(g, u, bd, f);
  *stat = singular ? 1 : 0;
}

template <class R>
void commit(rvn_dfti_node** const* handles, int count, rvn_int* ipar, rvn_int* stat) {
  for (int i = 0; i < count; ++i) if (handles[i]) *handles[i] = nullptr;
  if (ipar[kReady] != 1) {
    *stat = kBadSize;
    return;
  }
  ipar[kCommitted] = 1;
  *stat = 0;
}

void release(rvn_int* ipar, rvn_int* stat) {
  ipar[kCommitted] = 0;
  *stat = 0;
}

}  // namespace pl

// The nonuniform problem: the Cartesian 3-D problem whose third direction
// is on the nodes the commit takes (nz + 1 of them, increasing from az to
// bz), kept in the real parameters after the box bounds and q.
namespace pl {

template <class R>
void commit_nodes(const R* nodes, rvn_int* ipar, R* par, rvn_int* stat) {
  if (ipar[kReady] != 1 || ipar[kDims] != kNonuniform || nodes == nullptr) {
    *stat = kBadSize;
    return;
  }
  const rvn_int nz = ipar[kSizes + 2];
  const double az = static_cast<double>(par[4]), bz = static_cast<double>(par[5]);
  const double slack = 1e-5 * (bz - az);
  bool fine = std::abs(static_cast<double>(nodes[0]) - az) <= slack &&
              std::abs(static_cast<double>(nodes[nz]) - bz) <= slack;
  for (rvn_int k = 0; k < nz; ++k) fine = fine && nodes[k + 1] > nodes[k];
  if (!fine) {
    *stat = kBadSize;
    return;
  }
  for (rvn_int k = 0; k <= nz; ++k) par[kNodes + k] = nodes[k];
  ipar[kCommitted] = 1;
  *stat = 0;
}

}  // namespace pl

// The Helmholtz problem on the unit sphere,
//   -(1/sin t) (sin t u_t)_t - u_pp / sin^2 t + q u = f,
// longitude p in [ap, bp] (periodic with period bp - ap, or with u held
// at its values in f on the meridians p = ap and p = bp), colatitude t in
// [at, bt] within [0, pi]. The grid has (np + 1) (nt + 1) points,
// longitude fastest. A colatitude edge at a pole of the periodic problem
// is one unknown (the regularity condition); every other edge holds u,
// read from f. The longitude direction is diagonalised by the real
// Fourier (periodic) or sine transform; each mode is a tridiagonal line in
// colatitude (the conservative 3-point difference, a polar cap of half a
// step at a pole).
namespace sph {

constexpr rvn_int kPeriodic = 101, kOpen = 102;
constexpr int kReady = 0, kKind = 1, kNp = 2, kNt = 3, kPoleLo = 4, kPoleHi = 5, kCommitted = 11;

// The largest np and nt: each line's length (its odd extension of 2 np
// points too) and the number of lines are FFTW's int, and the grid's
// (np + 1) (nt + 1) points index a 64-bit array.
constexpr rvn_int kMaxNp = std::numeric_limits<int>::max() / 2 - 1, kMaxNt = std::numeric_limits<int>::max() - 1;

template <class R>
void init(rvn_int kind, const R* ap, const R* bp, const R* at, const R* bt, const rvn_int* np, const rvn_int* nt,
          const R* q, rvn_int* ipar, R* par, rvn_int* stat) {
  ipar[kReady] = 0;
  const double a = static_cast<double>(*at), b = static_cast<double>(*bt), slack = 1e-5;
  // The bounds' tests fail for a NaN; q must be a finite number too.
  if (*np < 2 || *nt < 2 || *np > kMaxNp || *nt > kMaxNt || !(*bp > *ap) ||
      !std::isfinite(static_cast<double>(*bp) - static_cast<double>(*ap)) ||
      !(a > -slack && b < M_PI + slack && b > a) || !std::isfinite(static_cast<double>(*q))) {
    *stat = kBadSize;
    return;
  }
  ipar[kKind] = kind;
  ipar[kNp] = *np;
  ipar[kNt] = *nt;
  ipar[kPoleLo] = std::abs(a) <= slack;
  ipar[kPoleHi] = std::abs(b - M_PI) <= slack;
  par[0] = *ap;
  par[1] = *bp;
  par[2] = *at;
  par[3] = *bt;
  par[4] = *q;
  ipar[kReady] = 1;
  ipar[kCommitted] = 0;
  *stat = 0;
}

// The longitude transforms of mt lines of len points, planned once per
// kind and shape (unaligned, so that they run on any work array) and kept
// with the core: a solve after the first of its shape makes no plan.
fftw_plan lines_plan(fftw_r2r_kind kind, int len, int lines, double* data) {
  static std::map<std::tuple<int, int, int>, Cached<fftw_plan, &fftw_destroy_plan>> cache;
  std::lock_guard<std::mutex> hold(g_cache_lock);
  fftw_plan& slot = cache[{static_cast<int>(kind), len, lines}].plan;
  if (slot == nullptr) {  // on one thread, null where an allocation failed in FFTW
    std::lock_guard<std::mutex> plan_hold(rvn::dft::planning_lock());
    if (!rvn::dft::threads_ready(false)) return nullptr;
    fftw_plan_with_nthreads(1);
    fftw_plan made = nullptr;
    if (rvn::dft::recoverable([&] {
          made = fftw_plan_many_r2r(1, &len, lines, data, nullptr, 1, len, data, nullptr, 1, len, &kind,
                                    FFTW_ESTIMATE | FFTW_UNALIGNED);
        }))
      slot = made;
  }
  return slot;
}

void commit(rvn_int kind, rvn_dfti_node** h1, rvn_dfti_node** h2, rvn_int* ipar, rvn_int* stat) {
  if (h1) *h1 = nullptr;
  if (h2) *h2 = nullptr;
  if (ipar[kReady] != 1 || ipar[kKind] != kind) {
    *stat = kBadSize;
    return;
  }
  ipar[kCommitted] = 1;
  *stat = 0;
}

template <class R>
void solve(rvn_int kind, R* f, const rvn_int* ipar, const R* par, rvn_int* stat) {
  if (ipar[kReady] != 1 || ipar[kCommitted] != 1 || ipar[kKind] != kind) {
    *stat = kBadSize;
    return;
  }
  const bool periodic = kind == kPeriodic;
  const rvn_int np = ipar[kNp], nt = ipar[kNt], row = np + 1;
  const bool pole_lo = periodic && ipar[kPoleLo], pole_hi = periodic && ipar[kPoleHi];
  const double a0 = static_cast<double>(par[2]);
  const double hp = static_cast<double>(par[1] - par[0]) / np, ht = static_cast<double>(par[3] - par[2]) / nt;
  const double q = static_cast<double>(par[4]);
  // Unknown columns [ilo, ilo + mp), rows [jlo, jhi).
  const rvn_int ilo = periodic ? 0 : 1, mp = periodic ? np : np - 1;
  const rvn_int jlo = pole_lo ? 0 : 1, jhi = pole_hi ? nt + 1 : nt, mt = jhi - jlo;
  auto sin_at = [&](double j) {
    const double t = a0 + j * ht;
    return t <= 0 || t >= M_PI ? 0.0 : std::sin(t);
  };
  const double edge_lo = sin_at(0.5), edge_hi = sin_at(nt - 0.5);
  const double cap = std::sin(ht / 2) / (ht * 2 * std::pow(std::sin(ht / 4), 2));
  // The work array, the odd extensions and a line's five: more than the
  // machine holds is refused before anything is allocated or read.
  if ((static_cast<double>(mp + 2 * np) * static_cast<double>(mt) + 5.0 * static_cast<double>(mt)) * sizeof(double) >
      rvn_standin::machine_bytes()) {
    *stat = kNoMemory;
    return;
  }
  std::vector<double> u(static_cast<size_t>(mp * mt));
  for (rvn_int j = jlo; j < jhi; ++j) {
    const double sj = sin_at(static_cast<double>(j));
    for (rvn_int i = ilo; i < ilo + mp; ++i) {
      double v = static_cast<double>(f[j * row + i]);
      if (j > 0 && j < nt) {
        if (j == 1 && !pole_lo) v += edge_lo / (ht * ht * sj) * static_cast<double>(f[i]);
        if (j == nt - 1 && !pole_hi) v += edge_hi / (ht * ht * sj) * static_cast<double>(f[nt * row + i]);
        if (!periodic && i == 1) v += static_cast<double>(f[j * row]) / (hp * hp * sj * sj);
        if (!periodic && i == np - 1) v += static_cast<double>(f[j * row + np]) / (hp * hp * sj * sj);
      }
      u[static_cast<size_t>((j - jlo) * mp + (i - ilo))] = v;
    }
  }
  // The longitude transforms, one per row.
  const int len = static_cast<int>(mp);
  // The sine transform (RODFT00 of np - 1 points, its own inverse) is
  // taken as the real Fourier transform of each line's odd extension to
  // 2 np points in an array of ours: FFTW's own sine plans make a buffer
  // at every execution, and FFTW ends the process where that fails.
  const int wide = 2 * static_cast<int>(np);
  const double norm = periodic ? static_cast<double>(np) : 2.0 * static_cast<double>(np);
  std::vector<double> odd(periodic ? 0 : static_cast<size_t>(mt) * static_cast<size_t>(wide));
  const fftw_plan fwd = periodic ? lines_plan(FFTW_R2HC, len, static_cast<int>(mt), u.data())
                                 : lines_plan(FFTW_R2HC, wide, static_cast<int>(mt), odd.data()),
                  inv = periodic ? lines_plan(FFTW_HC2R, len, static_cast<int>(mt), u.data()) : fwd;
  if (fwd == nullptr || inv == nullptr) {
    *stat = kNoMemory;
    return;
  }
  // A transform of the lines in place; false where an allocation failed
  // in FFTW (f is written only after the last).
  auto transformed = [](fftw_plan p, double* a) { return rvn::dft::recoverable([&] { fftw_execute_r2r(p, a, a); }); };
  // y_k = 2 sum_j x_j sin(pi (j + 1) (k + 1) / np) = -Im Z_{k+1}, Z the
  // transform of (0, x, 0, -reversed x), whose Im Z_m is at 2 np - m.
  auto sine = [&] {
    for (rvn_int l = 0; l < mt; ++l) {
      double* z = odd.data() + l * wide;
      const double* x = u.data() + l * mp;
      z[0] = z[np] = 0;
      for (rvn_int j = 0; j < mp; ++j) {
        z[j + 1] = x[j];
        z[wide - 1 - j] = -x[j];
      }
    }
    if (!transformed(fwd, odd.data())) return false;
    for (rvn_int l = 0; l < mt; ++l)
      for (rvn_int k = 0; k < mp; ++k) u[static_cast<size_t>(l * mp + k)] = -odd[static_cast<size_t>(l * wide + wide - 1 - k)];
    return true;
  };
  if (!(periodic ? transformed(fwd, u.data()) : sine())) {
    *stat = kNoMemory;
    return;
  }
  bool singular = false;
  pl::Line L;
  for (rvn_int k = 0; k < mp; ++k) {
    const double wave = periodic ? M_PI * static_cast<double>(k <= np / 2 ? k : np - k) / np
                                 : M_PI * static_cast<double>(k + 1) / (2.0 * np);
    const double lambda = 4 / (hp * hp) * std::sin(wave) * std::sin(wave);
    const bool mean_mode = periodic && k == 0;
    L.resize(static_cast<size_t>(mt));
    for (rvn_int j = jlo; j < jhi; ++j) {
      const size_t r = static_cast<size_t>(j - jlo);
      L.r[r] = u[static_cast<size_t>((j - jlo) * mp + k)] / norm;
      if (j == 0 || j == nt) {
        // A pole: the cap's balance for the mean, zero for the others.
        if (mean_mode) {
          L.dia[r] = cap + q;
          (j == 0 ? L.up[r] : L.lo[r]) = -cap;
        } else {
          L.dia[r] = 1;
          L.r[r] = 0;
        }
        L.w[r] = 2 * std::pow(std::sin(ht / 4), 2);
        continue;
      }
      const double sj = sin_at(static_cast<double>(j)), a = sin_at(j - 0.5) / (ht * ht * sj),
                   c = sin_at(j + 0.5) / (ht * ht * sj);
      L.lo[r] = j - 1 >= jlo ? -a : 0;
      L.up[r] = j + 1 < jhi ? -c : 0;
      L.dia[r] = a + c + lambda / (sj * sj) + q;
      L.w[r] = ht * sj;
    }
    const bool zero_mode = mean_mode && pole_lo && pole_hi && q == 0;
    singular = singular || zero_mode;
    pl::solve_line(L, zero_mode);
    for (rvn_int j = 0; j < mt; ++j) u[static_cast<size_t>(j * mp + k)] = L.r[static_cast<size_t>(j)];
  }
  if (!(periodic ? transformed(inv, u.data()) : sine())) {
    *stat = kNoMemory;
    return;
  }
  // Back into f; the edges that hold u keep it, the periodic column is a copy.
  for (rvn_int j = jlo; j < jhi; ++j) {
    for (rvn_int i = ilo; i < ilo + mp; ++i) f[j * row + i] = static_cast<R>(u[static_cast<size_t>((j - jlo) * mp + (i - ilo))]);
    if (periodic) f[j * row + np] = f[j * row];
  }
  *stat = singular ? 1 : 0;
}

void release(rvn_int* ipar, rvn_int* stat) {
  if (ipar) ipar[kCommitted] = 0;
  if (stat) *stat = 0;
}

}  // namespace sph

// The core entries' bodies, one per routine, over the real type R of its
// precision; the entries, written from the records (pde/core_bodies.inc),
// hand them their arguments. Forced inline, so that each entry stays the
// one function it computes in.
namespace body {

// The trigonometric transforms, under both prefixes.
template <class R>
[[gnu::always_inline]] inline void init_trig_transform(const rvn_int* n, const rvn_int* tt, rvn_int* ipar, R*,
                                                       rvn_int* stat) {
  init(n, tt, ipar, stat);
}
template <class R>
[[gnu::always_inline]] inline void commit_trig_transform(R*, rvn_dfti_node** h, rvn_int* ipar, R*, rvn_int* stat) {
  commit(h, ipar, stat);
}
template <class R>
[[gnu::always_inline]] inline void forward_trig_transform(R* f, rvn_dfti_node** h, rvn_int* ipar, R*,
                                                          rvn_int* stat) {
  transform(f, h, ipar, stat, true);
}
template <class R>
[[gnu::always_inline]] inline void backward_trig_transform(R* f, rvn_dfti_node** h, rvn_int* ipar, R*,
                                                           rvn_int* stat) {
  transform(f, h, ipar, stat, false);
}
[[gnu::always_inline]] inline void free_trig_transform(rvn_dfti_node** h, rvn_int* ipar, rvn_int* stat) {
  release(h, ipar, stat);
}

// The Cartesian problems.
template <class R>
[[gnu::always_inline]] inline void init_helmholtz_2d(const R* ax, const R* bx, const R* ay, const R* by,
                                                     const rvn_int* nx, const rvn_int* ny, const char* bc, const R* q,
                                                     rvn_int* ipar, R* par, rvn_int* stat) {
  const R bounds[] = {*ax, *bx, *ay, *by};
  const rvn_int n[] = {*nx, *ny};
  guarded(stat, [&] { pl::init(2, bounds, n, bc, q, ipar, par, stat); });
}
template <class R>
[[gnu::always_inline]] inline void commit_helmholtz_2d(R*, const R*, const R*, const R*, const R*, rvn_dfti_node** xh,
                                                       rvn_int* ipar, R*, rvn_int* stat) {
  rvn_dfti_node** h[] = {xh};
  guarded(stat, [&] { pl::commit<R>(h, 1, ipar, stat); });
}
template <class R>
[[gnu::always_inline]] inline void helmholtz_2d(R* f, const R* bax, const R* bbx, const R* bay, const R* bby,
                                                rvn_dfti_node**, rvn_int* ipar, R* par, rvn_int* stat) {
  const R* const bd[] = {bax, bbx, bay, bby};
  guarded(stat, [&] { pl::solve(2, f, bd, ipar, par, stat); });
}
template <class R>
[[gnu::always_inline]] inline void init_helmholtz_3d(const R* ax, const R* bx, const R* ay, const R* by, const R* az,
                                                     const R* bz, const rvn_int* nx, const rvn_int* ny,
                                                     const rvn_int* nz, const char* bc, const R* q, rvn_int* ipar,
                                                     R* par, rvn_int* stat) {
  const R bounds[] = {*ax, *bx, *ay, *by, *az, *bz};
  const rvn_int n[] = {*nx, *ny, *nz};
  guarded(stat, [&] { pl::init(3, bounds, n, bc, q, ipar, par, stat); });
}
template <class R>
[[gnu::always_inline]] inline void commit_helmholtz_3d(R*, const R*, const R*, const R*, const R*, const R*, const R*,
                                                       rvn_dfti_node** xh, rvn_dfti_node** yh, rvn_int* ipar, R*,
                                                       rvn_int* stat) {
  rvn_dfti_node** h[] = {xh, yh};
  guarded(stat, [&] { pl::commit<R>(h, 2, ipar, stat); });
}
template <class R>
[[gnu::always_inline]] inline void helmholtz_3d(R* f, const R* bax, const R* bbx, const R* bay, const R* bby,
                                                const R* baz, const R* bbz, rvn_dfti_node**, rvn_dfti_node**,
                                                rvn_int* ipar, R* par, rvn_int* stat) {
  const R* const bd[] = {bax, bbx, bay, bby, baz, bbz};
  guarded(stat, [&] { pl::solve(3, f, bd, ipar, par, stat); });
}
template <class R>
[[gnu::always_inline]] inline void init_helmholtz_nonuniform_3d(const R* ax, const R* bx, const R* ay, const R* by,
                                                                const R* az, const R* bz, const rvn_int* nx,
                                                                const rvn_int* ny, const rvn_int* nz, const char* bc,
                                                                const R* q, rvn_int* ipar, R* par, rvn_int* stat) {
  const R bounds[] = {*ax, *bx, *ay, *by, *az, *bz};
  const rvn_int n[] = {*nx, *ny, *nz};
  guarded(stat, [&] { pl::init(3, bounds, n, bc, q, ipar, par, stat); });
  if (*stat == 0) ipar[pl::kDims] = pl::kNonuniform;
}
template <class R>
[[gnu::always_inline]] inline void commit_helmholtz_nonuniform_3d(R*, const R*, const R*, const R*, const R*,
                                                                  const R*, const R*, rvn_dfti_node** xh,
                                                                  rvn_dfti_node** yh, const R* nodes, rvn_int* ipar,
                                                                  R* par, rvn_int* stat) {
  if (xh) *xh = nullptr;
  if (yh) *yh = nullptr;
  pl::commit_nodes(nodes, ipar, par, stat);
}
template <class R>
[[gnu::always_inline]] inline void helmholtz_nonuniform_3d(R* f, const R* bax, const R* bbx, const R* bay,
                                                           const R* bby, const R* baz, const R* bbz, rvn_dfti_node**,
                                                           rvn_dfti_node**, rvn_int* ipar, R* par, rvn_int* stat) {
  const R* const bd[] = {bax, bbx, bay, bby, baz, bbz};
  guarded(stat, [&] { pl::solve(3, f, bd, ipar, par, stat, true); });
}
[[gnu::always_inline]] inline void free_helmholtz_2d(rvn_dfti_node** xh, rvn_int* ipar, rvn_int* stat) {
  if (xh) *xh = nullptr;
  pl::release(ipar, stat);
}
[[gnu::always_inline]] inline void free_helmholtz_3d(rvn_dfti_node** xh, rvn_dfti_node** yh, rvn_int* ipar,
                                                     rvn_int* stat) {
  if (xh) *xh = nullptr;
  if (yh) *yh = nullptr;
  pl::release(ipar, stat);
}

// The sphere, periodic (p) and not (np).
template <class R>
[[gnu::always_inline]] inline void init_sph_p(const R* ap, const R* bp, const R* at, const R* bt, const rvn_int* np,
                                              const rvn_int* nt, const R* q, rvn_int* ipar, R* par, rvn_int* stat) {
  sph::init(sph::kPeriodic, ap, bp, at, bt, np, nt, q, ipar, par, stat);
}
template <class R>
[[gnu::always_inline]] inline void commit_sph_p(R*, rvn_dfti_node** h1, rvn_dfti_node** h2, rvn_int* ipar, R*,
                                                rvn_int* stat) {
  sph::commit(sph::kPeriodic, h1, h2, ipar, stat);
}
template <class R>
[[gnu::always_inline]] inline void sph_p(R* f, rvn_dfti_node**, rvn_dfti_node**, rvn_int* ipar, R* par,
                                         rvn_int* stat) {
  guarded(stat, [&] { sph::solve(sph::kPeriodic, f, ipar, par, stat); });
}
template <class R>
[[gnu::always_inline]] inline void init_sph_np(const R* ap, const R* bp, const R* at, const R* bt, const rvn_int* np,
                                               const rvn_int* nt, const R* q, rvn_int* ipar, R* par, rvn_int* stat) {
  sph::init(sph::kOpen, ap, bp, at, bt, np, nt, q, ipar, par, stat);
}
template <class R>
[[gnu::always_inline]] inline void commit_sph_np(R*, rvn_dfti_node** h, rvn_int* ipar, R*, rvn_int* stat) {
  sph::commit(sph::kOpen, h, nullptr, ipar, stat);
}
template <class R>
[[gnu::always_inline]] inline void sph_np(R* f, rvn_dfti_node**, rvn_int* ipar, R* par, rvn_int* stat) {
  guarded(stat, [&] { sph::solve(sph::kOpen, f, ipar, par, stat); });
}
[[gnu::always_inline]] inline void free_sph_p(rvn_dfti_node** h1, rvn_dfti_node** h2, rvn_int* ipar, rvn_int* stat) {
  if (h1) *h1 = nullptr;
  if (h2) *h2 = nullptr;
  sph::release(ipar, stat);
}
[[gnu::always_inline]] inline void free_sph_np(rvn_dfti_node** h, rvn_int* ipar, rvn_int* stat) {
  if (h) *h = nullptr;
  sph::release(ipar, stat);
}

}  // namespace body

#include "pde/core_bodies.inc"
