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
// -100 a missing handle or a transform that was not committed.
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
// of calls. The spherical and nonuniform problems are not computed: they
// answer -1000.
#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>
#include <mutex>
#include <tuple>

#include "export.hpp"
#include "rvn/core/dft.h"

namespace {

constexpr rvn_int kBadSize = -99;
constexpr rvn_int kNotReady = -100;
constexpr rvn_int kNotComputed = -1000;

std::mutex g_cache_lock;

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

template <class R>
void run(const Shape& s, R* data);
// Plans made once per kind, count and precision, unaligned so that they
// run on any array.
template <>
void run<double>(const Shape& s, double* data) {
  static std::map<std::tuple<int, rvn_int>, Cached<fftw_plan, &fftw_destroy_plan>> cache;
  fftw_plan p;
  {
    std::lock_guard<std::mutex> hold(g_cache_lock);
    fftw_plan& slot = cache[{s.kind, s.count}].plan;
    if (slot == nullptr) {
      slot = fftw_plan_r2r_1d(static_cast<int>(s.count), data + s.first, data + s.first,
                              static_cast<fftw_r2r_kind>(s.kind), FFTW_ESTIMATE | FFTW_UNALIGNED);
    }
    p = slot;
  }
  fftw_execute_r2r(p, data + s.first, data + s.first);
}
template <>
void run<float>(const Shape& s, float* data) {
  static std::map<std::tuple<int, rvn_int>, Cached<fftwf_plan, &fftwf_destroy_plan>> cache;
  fftwf_plan p;
  {
    std::lock_guard<std::mutex> hold(g_cache_lock);
    fftwf_plan& slot = cache[{s.kind, s.count}].plan;
    if (slot == nullptr) {
      slot = fftwf_plan_r2r_1d(static_cast<int>(s.count), data + s.first, data + s.first,
                               static_cast<fftwf_r2r_kind>(s.kind), FFTW_ESTIMATE | FFTW_UNALIGNED);
    }
    p = slot;
  }
  fftwf_execute_r2r(p, data + s.first, data + s.first);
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
    *stat = kNotReady;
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
  run(s, data);
  *stat = 0;
}

void release(rvn_dfti_node** handle, rvn_int* ipar, rvn_int* stat) {
  if (handle != nullptr && *handle != nullptr && (*handle)->free_fn != nullptr) (*handle)->free_fn(*handle);
  if (handle != nullptr) *handle = nullptr;
  if (ipar != nullptr) ipar[6] = 0;
  *stat = 0;
}

}  // namespace

#define RVN_STANDIN_TT(prefix)                                                                                \
  RVN_CORE_EXPORT void prefix##d_init_trig_transform(rvn_int* n, rvn_int* t, rvn_int* ipar, double*, rvn_int* s) { \
    init(n, t, ipar, s);                                                                                      \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##s_init_trig_transform(rvn_int* n, rvn_int* t, rvn_int* ipar, float*, rvn_int* s) { \
    init(n, t, ipar, s);                                                                                      \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##d_commit_trig_transform(double*, rvn_dfti_node** h, rvn_int* ipar, double*,   \
                                                       rvn_int* s) {                                          \
    commit(h, ipar, s);                                                                                       \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##s_commit_trig_transform(float*, rvn_dfti_node** h, rvn_int* ipar, float*,     \
                                                       rvn_int* s) {                                          \
    commit(h, ipar, s);                                                                                       \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##d_forward_trig_transform(double* f, rvn_dfti_node** h, rvn_int* ipar, double*, \
                                                        rvn_int* s) {                                         \
    transform(f, h, ipar, s, true);                                                                           \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##s_forward_trig_transform(float* f, rvn_dfti_node** h, rvn_int* ipar, float*,  \
                                                        rvn_int* s) {                                         \
    transform(f, h, ipar, s, true);                                                                           \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##d_backward_trig_transform(double* f, rvn_dfti_node** h, rvn_int* ipar,        \
                                                         double*, rvn_int* s) {                               \
    transform(f, h, ipar, s, false);                                                                          \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##s_backward_trig_transform(float* f, rvn_dfti_node** h, rvn_int* ipar, float*, \
                                                         rvn_int* s) {                                        \
    transform(f, h, ipar, s, false);                                                                          \
  }                                                                                                           \
  RVN_CORE_EXPORT void prefix##free_trig_transform(rvn_dfti_node** h, rvn_int* ipar, rvn_int* s) {           \
    release(h, ipar, s);                                                                                      \
  }

RVN_STANDIN_TT(rvn_pdett_)
RVN_STANDIN_TT(rvn_pdett__)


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
constexpr int kReady = 0, kDims = 1, kSizes = 2, kSides = 5, kCommitted = 11;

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

template <class R>
void solve(int dims, R* f, const R* const* bd, const rvn_int* ipar, const R* par, rvn_int* stat) {
  if (ipar[kReady] != 1 || ipar[kCommitted] != 1 || ipar[kDims] != dims) {
    *stat = kBadSize;
    return;
  }
  rvn_int n[kMaxDims] = {0, 0, 0}, full[kMaxDims] = {1, 1, 1}, m[kMaxDims] = {1, 1, 1};
  Bc side[2 * kMaxDims];
  Direction dir[kMaxDims];
  for (int d = 0; d < dims; ++d) {
    n[d] = ipar[kSizes + d];
    side[2 * d] = static_cast<Bc>(ipar[kSides + 2 * d]);
    side[2 * d + 1] = static_cast<Bc>(ipar[kSides + 2 * d + 1]);
    direction_of(side[2 * d], side[2 * d + 1], n[d], static_cast<double>(par[2 * d + 1] - par[2 * d]) / n[d], &dir[d]);
    full[d] = n[d] + 1;
    m[d] = dir[d].hi - dir[d].lo;
  }
  const double q = static_cast<double>(par[2 * dims]);
  const rvn_int unknowns = m[0] * m[1] * m[2];
  std::vector<double> u(static_cast<size_t>(unknowns));
  // The right-hand side on the unknown points, the boundary data moved
  // into it.
  rvn_int p[kMaxDims] = {0, 0, 0};
  for (rvn_int idx = 0; idx < unknowns; ++idx) {
    rvn_int t = idx, at = 0, stride = 1;
    for (int d = 0; d < dims; ++d) {
      p[d] = dir[d].lo + t % m[d];
      t /= m[d];
      at += p[d] * stride;
      stride *= full[d];
    }
    double v = static_cast<double>(f[at]);
    for (int d = 0; d < dims; ++d) {
      const double h = dir[d].h;
      for (int e = 0; e < 2; ++e) {
        const int s = 2 * d + e;
        const rvn_int edge = e == 0 ? 0 : n[d];
        if (side[s] == DIRICHLET && p[d] == (e == 0 ? 1 : n[d] - 1)) v += side_value(bd, dims, s, p, n) / (h * h);
        if (side[s] == NEUMANN && p[d] == edge) v += 2.0 * side_value(bd, dims, s, p, n) / h;
      }
    }
    u[static_cast<size_t>(idx)] = v;
  }
  // Row-major for FFTW: the slowest direction first.
  int sizes[kMaxDims];
  fftw_r2r_kind fk[kMaxDims], ik[kMaxDims];
  for (int d = 0; d < dims; ++d) {
    sizes[dims - 1 - d] = static_cast<int>(m[d]);
    fk[dims - 1 - d] = dir[d].forward;
    ik[dims - 1 - d] = dir[d].inverse;
  }
  fftw_plan fwd, inv;
  {
    std::lock_guard<std::mutex> hold(g_cache_lock);
    fwd = fftw_plan_r2r(dims, sizes, u.data(), u.data(), fk, FFTW_ESTIMATE);
    inv = fftw_plan_r2r(dims, sizes, u.data(), u.data(), ik, FFTW_ESTIMATE);
  }
  fftw_execute(fwd);
  double norm = 1;
  for (int d = 0; d < dims; ++d) norm *= dir[d].norm;
  bool singular = false;
  for (rvn_int idx = 0; idx < unknowns; ++idx) {
    rvn_int t = idx;
    double lam = q;
    for (int d = 0; d < dims; ++d) {
      lam += dir[d].lambda[static_cast<size_t>(t % m[d])];
      t /= m[d];
    }
    if (std::abs(lam) < 1e-300) {
      u[static_cast<size_t>(idx)] = 0;
      singular = true;
    } else {
      u[static_cast<size_t>(idx)] /= lam * norm;
    }
  }
  fftw_execute(inv);
  {
    std::lock_guard<std::mutex> hold(g_cache_lock);
    fftw_destroy_plan(fwd);
    fftw_destroy_plan(inv);
  }
  // Back into f: the unknowns, the Dirichlet sides, the periodic copies.
  const rvn_int points = full[0] * full[1] * full[2];
  for (rvn_int at = 0; at < points; ++at) {
    rvn_int t = at, src = 0, stride = 1;
    bool known = true;
    int dirichlet_side = -1;
    for (int d = 0; d < dims; ++d) {
      p[d] = t % full[d];
      t /= full[d];
    }
    for (int d = 0; d < dims; ++d) {
      rvn_int c = p[d];
      if (side[2 * d] == PERIODIC && c == n[d]) c = 0;
      if (c < dir[d].lo || c >= dir[d].hi) {
        known = false;
        if (dirichlet_side < 0) dirichlet_side = 2 * d + (c == 0 ? 0 : 1);
      }
      src += (c - dir[d].lo) * stride;
      stride *= m[d];
    }
    if (known) f[at] = static_cast<R>(u[static_cast<size_t>(src)]);
    else f[at] = static_cast<R>(side_value(bd, dims, dirichlet_side, p, n));
  }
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

#define RVN_STANDIN_PL(P, R)                                                                                    \
  RVN_CORE_EXPORT void rvn_pdepl_##P##_init_helmholtz_2d(R* ax, R* bx, R* ay, R* by, rvn_int* nx, rvn_int* ny,     \
                                                         char* bc, R* q, rvn_int* ipar, R* par, rvn_int* stat) {   \
    const R bounds[] = {*ax, *bx, *ay, *by};                                                                    \
    const rvn_int n[] = {*nx, *ny};                                                                             \
    pl::init(2, bounds, n, bc, q, ipar, par, stat);                                                             \
  }                                                                                                             \
  RVN_CORE_EXPORT void rvn_pdepl_##P##_commit_helmholtz_2d(R*, R*, R*, R*, R*, rvn_dfti_node** xh, rvn_int* ipar,  \
                                                           R*, rvn_int* stat) {                                 \
    rvn_dfti_node** h[] = {xh};                                                                                 \
    pl::commit<R>(h, 1, ipar, stat);                                                                            \
  }                                                                                                             \
  RVN_CORE_EXPORT void rvn_pdepl_##P##_helmholtz_2d(R* f, R* bax, R* bbx, R* bay, R* bby, rvn_dfti_node**,         \
                                                    rvn_int* ipar, R* par, rvn_int* stat) {                     \
    const R* const bd[] = {bax, bbx, bay, bby};                                                                 \
    pl::solve(2, f, bd, ipar, par, stat);                                                                       \
  }                                                                                                             \
  RVN_CORE_EXPORT void rvn_pdepl_##P##_init_helmholtz_3d(R* ax, R* bx, R* ay, R* by, R* az, R* bz, rvn_int* nx,    \
                                                         rvn_int* ny, rvn_int* nz, char* bc, R* q, rvn_int* ipar,  \
                                                         R* par, rvn_int* stat) {                               \
    const R bounds[] = {*ax, *bx, *ay, *by, *az, *bz};                                                          \
    const rvn_int n[] = {*nx, *ny, *nz};                                                                        \
    pl::init(3, bounds, n, bc, q, ipar, par, stat);                                                             \
  }                                                                                                             \
  RVN_CORE_EXPORT void rvn_pdepl_##P##_commit_helmholtz_3d(R*, R*, R*, R*, R*, R*, R*, rvn_dfti_node** xh,         \
                                                           rvn_dfti_node** yh, rvn_int* ipar, R*, rvn_int* stat) { \
    rvn_dfti_node** h[] = {xh, yh};                                                                             \
    pl::commit<R>(h, 2, ipar, stat);                                                                            \
  }                                                                                                             \
  RVN_CORE_EXPORT void rvn_pdepl_##P##_helmholtz_3d(R* f, R* bax, R* bbx, R* bay, R* bby, R* baz, R* bbz,          \
                                                    rvn_dfti_node**, rvn_dfti_node**, rvn_int* ipar, R* par,    \
                                                    rvn_int* stat) {                                            \
    const R* const bd[] = {bax, bbx, bay, bby, baz, bbz};                                                       \
    pl::solve(3, f, bd, ipar, par, stat);                                                                       \
  }
RVN_STANDIN_PL(d, double)
RVN_STANDIN_PL(s, float)

RVN_CORE_EXPORT void rvn_pdepl_free_helmholtz_2d(rvn_dfti_node** xh, rvn_int* ipar, rvn_int* stat) {
  if (xh) *xh = nullptr;
  pl::release(ipar, stat);
}
RVN_CORE_EXPORT void rvn_pdepl_free_helmholtz_3d(rvn_dfti_node** xh, rvn_dfti_node** yh, rvn_int* ipar, rvn_int* stat) {
  if (xh) *xh = nullptr;
  if (yh) *yh = nullptr;
  pl::release(ipar, stat);
}

// The problems this stand-in does not compute: the status argument, the
// last of each entry, says so.
#define RVN_STANDIN_PL_NOT(name, ...)                                     \
  RVN_CORE_EXPORT void rvn_pdepl_##name(__VA_ARGS__, rvn_int* stat) {   \
    if (stat != nullptr) *stat = kNotComputed;                            \
  }
#define RVN_V3 void*, void*, void*
#define RVN_V4 RVN_V3, void*
#define RVN_V5 RVN_V4, void*
#define RVN_V9 RVN_V5, RVN_V4
#define RVN_V11 RVN_V9, void*, void*
#define RVN_V12 RVN_V11, void*
#define RVN_V13 RVN_V12, void*
RVN_STANDIN_PL_NOT(d_init_sph_p, RVN_V9)
RVN_STANDIN_PL_NOT(d_commit_sph_p, RVN_V5)
RVN_STANDIN_PL_NOT(d_sph_p, RVN_V5)
RVN_STANDIN_PL_NOT(d_init_sph_np, RVN_V9)
RVN_STANDIN_PL_NOT(d_commit_sph_np, RVN_V4)
RVN_STANDIN_PL_NOT(d_sph_np, RVN_V4)
RVN_STANDIN_PL_NOT(s_init_sph_p, RVN_V9)
RVN_STANDIN_PL_NOT(s_commit_sph_p, RVN_V5)
RVN_STANDIN_PL_NOT(s_sph_p, RVN_V5)
RVN_STANDIN_PL_NOT(s_init_sph_np, RVN_V9)
RVN_STANDIN_PL_NOT(s_commit_sph_np, RVN_V4)
RVN_STANDIN_PL_NOT(s_sph_np, RVN_V4)
RVN_STANDIN_PL_NOT(s_init_helmholtz_nonuniform_3d, RVN_V13)
RVN_STANDIN_PL_NOT(s_commit_helmholtz_nonuniform_3d, RVN_V12)
RVN_STANDIN_PL_NOT(s_helmholtz_nonuniform_3d, RVN_V11)
RVN_STANDIN_PL_NOT(free_sph_p, RVN_V3)
RVN_STANDIN_PL_NOT(free_sph_np, void*, void*)
