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
#include <new>
#include <vector>

#include "rng_stream.hpp"

namespace {

// State shared by all kernels, reached through the opaque task pointer. The x, y, bc and scoeff
// arrays stay with the caller and must outlive their use here. The task owns the three vectors,
// and grid and the pointers in head may point into them, so a plain copy of a task would still
// refer to the vectors of the first one. Each change to nx, ny, order or a layout hint has to be
// followed by the rebuild functions that depend on it.
struct DfTask {
  rvn_df_task_head head;
  int precision;  // 'd' or 's'
  rvn_int nx, xhint, ny;
  const void* x;     // the caller's partition: every point, or the two ends of a uniform one
  const void* grid;  // every point of the partition, the caller's array or uniform_points
  // Storage for nx doubles, which is also enough for nx floats, so a single precision task lays
  // its floats in the same buffer.
  std::vector<double> uniform_points;
  const void* y;
  rvn_int bc_type;
  const void* bc;
  void* scoeff;
  rvn_int scoeff_hint;
  // One start pointer per function. head.values is the address of this table, so an entry replaced
  // in place is seen at once, while a new assign needs head.values set again.
  std::vector<const void*> values;
  // One start pointer per function into the coefficient storage. It counts as valid while
  // head.coefficients is not null; after scoeff is set to null, old entries may remain here.
  std::vector<void*> coefficients;

  // Bytes per value, needed because the table rebuilds step through void pointers by hand.
  size_t elem() const { return precision == 'd' ? 8 : 4; }
  // A uniform partition is given by its two ends; its points are laid
  // out here in the task's precision, so that the splines read nx points.
  void rebuild_grid() {
    // The caller's array serves as it is unless the partition is uniform. With a null x the grid
    // is null too, and no ends are read.
    grid = x;
    if (xhint != DF_UNIFORM_PARTITION || x == nullptr) return;
    // The ends are read now, so a later change made in place to a uniform partition's two values
    // shows up after the next rebuild and not before.
    uniform_points.assign(static_cast<size_t>(nx), 0.0);
    if (precision == 'd') fill_uniform(static_cast<const double*>(x), uniform_points.data());
    else fill_uniform(static_cast<const float*>(x), reinterpret_cast<float*>(uniform_points.data()));
    // Taken after the assign above, since that can move the buffer.
    grid = uniform_points.data();
  }
  // Writes nx evenly spaced points from the two ends. Ends 0 and 1 with nx = 5 give 0, 0.25, 0.5,
  // 0.75 and 1. The division by nx - 1 relies on nx being at least 2, which task creation and the
  // DF_NX edit enforce.
  template <class T>
  void fill_uniform(const T* ends, T* out) const {
    const T a = ends[0], b = ends[1];
    // The last point is set to b itself, so rounding in the formula can't move the right end of
    // the partition.
    for (rvn_int i = 0; i < nx; ++i) out[i] = i + 1 == nx ? b : a + (b - a) * static_cast<T>(i) / static_cast<T>(nx - 1);
  }
  // Refills the table of function starts from y, which drops any pointer set for a single function
  // by an indexed edit. It computes addresses without reading values, so y and nx can be edited
  // one after the other.
  void rebuild_values() {
    values.assign(static_cast<size_t>(std::max<rvn_int>(ny, 1)), nullptr);
    if (y != nullptr) {
      // In these two layouts y gives just the first entry and the rest stay null. Column data is
      // read through y directly, so it doesn't need them; with the first-coordinate hint the other
      // functions have to be set by index before a spline is built.
      if (head.values_hint == DF_MATRIX_STORAGE_COLS || head.values_hint == DF_1ST_COORDINATE) {
        values[0] = y;
      } else {
        // Rows lie nx values apart: with nx = 5 in double precision, function 1 starts 40 bytes
        // after function 0.
        for (size_t f = 0; f < values.size(); ++f)
          values[f] = static_cast<const char*>(y) + f * static_cast<size_t>(nx) * elem();
      }
    }
    head.values = values.data();
    head.nfunctions = ny;
  }
  // Splits scoeff into one block per function and drops pointers set by index. It must run again
  // whenever nx, ny or the order changes, because the block size follows from them.
  void rebuild_coefficients() {
    // A null head.coefficients is the mark for no storage, which construct and the indexed edits
    // and queries test.
    if (scoeff == nullptr) {
      head.coefficients = nullptr;
      return;
    }
    coefficients.assign(static_cast<size_t>(std::max<rvn_int>(ny, 1)), nullptr);
    // A function takes (nx - 1) * order coefficients: 5 points at order 4 make 16.
    const size_t per = static_cast<size_t>(std::max<rvn_int>(nx - 1, 0) * std::max<rvn_int>(head.order, 1));
    for (size_t f = 0; f < coefficients.size(); ++f)
      coefficients[f] = static_cast<char*>(scoeff) + f * per * elem();
    head.coefficients = coefficients.data();
  }
};

DfTask& df(void* t) { return *static_cast<DfTask*>(t); }

// Checks the arguments, then fills the task so that every field a rebuild reads is set before that
// rebuild runs. The handle is written at the end, so on an error status the caller's pointer is
// unchanged. A null y is accepted here and can be supplied later by an edit.
int32_t new_task(void** task, int precision, rvn_int nx, const void* x, rvn_int xhint, rvn_int ny, const void* y,
                 rvn_int yhint) {
  if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  if (nx < 2) return DF_ERROR_BAD_NX;
  if (x == nullptr) return DF_ERROR_BAD_X;
  if (ny < 1) return DF_ERROR_BAD_NY;
  // The braces zero the fields, so scoeff and bc start as null.
  auto* t = new (std::nothrow) DfTask{};
  if (t == nullptr) return DF_ERROR_MEM_FAILURE;
  t->precision = precision;
  t->nx = nx;
  t->x = x;
  t->xhint = xhint;
  t->rebuild_grid();
  t->ny = ny;
  t->y = y;
  t->head.values_hint = yhint;
  // Defaults until the spline is edited: cubic order, natural type and free ends.
  t->head.order = DF_PP_CUBIC;
  t->head.type = DF_PP_NATURAL;
  t->bc_type = DF_BC_FREE_END;
  t->rebuild_values();
  // With scoeff still null this just leaves head.coefficients null, so a construction before
  // storage is given returns DF_ERROR_BAD_PP_COEFF.
  t->rebuild_coefficients();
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
  // Column data bypasses the pointer table and is indexed from y; the other layouts go through the
  // function's own pointer.
  double y(rvn_int f, rvn_int k) const {
    if (t.head.values_hint == DF_MATRIX_STORAGE_COLS) return static_cast<const T*>(t.y)[k * t.ny + f];
    return static_cast<const T*>(t.head.values[f])[k];
  }
  // Start of cell k's coefficients. The stride is the task's order, so a construction must write
  // exactly that many per cell for the evaluation to read them back correctly.
  T* c(rvn_int f, rvn_int k) const { return static_cast<T*>(t.head.coefficients[f]) + k * order; }
  double h(rvn_int k) const { return static_cast<double>(x[k + 1]) - x[k]; }
  // Secant slope of cell k. The points must increase strictly, since equal neighbours would divide
  // by zero.
  double s(rvn_int f, rvn_int k) const { return (y(f, k + 1) - y(f, k)) / h(k); }
  // The cell piece of a site.
  rvn_int piece(double site) const {
    const rvn_int cell = std::upper_bound(x, x + nx, site) - x;
    return std::clamp<rvn_int>(cell - 1, 0, nx - 2);
  }
};

// The i-th value of the condition array that goes with a bit of the
// condition type (the values follow the bits in order).
double condition(const DfTask& t, rvn_int bit, rvn_int otherwise) {
  // A bit that isn't set, or a null array, gives the fallback, which is how a free end gets a
  // second derivative of 0.
  if ((t.bc_type & bit) == 0 || t.bc == nullptr) return static_cast<double>(otherwise);
  int i = 0;
  // Counts the lower set bits that carry a value. The free-end and not-a-knot bits carry none and
  // are skipped. With two value bits set, the lower one reads bc[0] and the higher one bc[1].
  for (rvn_int b = 1; b < bit; b <<= 1)
    if ((t.bc_type & b) && b != DF_BC_FREE_END && b != DF_BC_NOT_A_KNOT) ++i;
  return t.precision == 'd' ? static_cast<const double*>(t.bc)[i] : static_cast<const float*>(t.bc)[i];
}

// The end slopes from the boundary conditions given the neighbouring
// slope: a first derivative as given, otherwise the end with the second
// derivative given (0 for a free end).
template <class T>
double left_slope(const Spline<T>& sp, rvn_int f, double d1) {
  if (sp.t.bc_type & DF_BC_1ST_LEFT_DER) return condition(sp.t, DF_BC_1ST_LEFT_DER, 0);
  const double m = condition(sp.t, DF_BC_2ND_LEFT_DER, 0);
  // Solves 2 (3 s - 2 d0 - d1) / h = m for d0, the left side being the second derivative of the
  // Hermite piece at its left end. With s = 2, d1 = 3 and m = 0 the slope is (6 - 3) / 2 = 1.5.
  return (3 * sp.s(f, 0) - d1 - m * sp.h(0) / 2) / 2;
}
template <class T>
double right_slope(const Spline<T>& sp, rvn_int f, double dn1) {
  const rvn_int k = sp.nx - 2;
  if (sp.t.bc_type & DF_BC_1ST_RIGHT_DER) return condition(sp.t, DF_BC_1ST_RIGHT_DER, 0);
  const double m = condition(sp.t, DF_BC_2ND_RIGHT_DER, 0);
  // The mirror image of the left end: the second derivative at the right of the last cell is (2 d0
  // + 4 d1 - 6 s) / h, so the term with m changes its sign.
  return (3 * sp.s(f, k) - dn1 + m * sp.h(k) / 2) / 2;
}

// Cubic pieces from the slopes d at the points.
template <class T>
void hermite_pieces(const Spline<T>& sp, rvn_int f, const std::vector<double>& d) {
  for (rvn_int k = 0; k + 1 < sp.nx; ++k) {
    const double h = sp.h(k), s = sp.s(f, k);
    T* c = sp.c(f, k);
    c[0] = static_cast<T>(sp.y(f, k));
    c[1] = static_cast<T>(d[static_cast<size_t>(k)]);
    // c[2] and c[3] follow from the value and slope required at the right point. With h = 1, s = 1
    // and both slopes 0 they are 3 and -2, and the rise over the cell is 3 - 2 = 1.
    c[2] = static_cast<T>((3 * s - 2 * d[static_cast<size_t>(k)] - d[static_cast<size_t>(k + 1)]) / h);
    c[3] = static_cast<T>((d[static_cast<size_t>(k)] + d[static_cast<size_t>(k + 1)] - 2 * s) / (h * h));
  }
}

// Natural (and clamped) cubic spline: the slopes solving the tridiagonal
// system of continuous second derivatives with the boundary rows.
template <class T>
std::vector<double> natural_slopes(const Spline<T>& sp, rvn_int f) {
  const auto n = static_cast<size_t>(sp.nx);
  std::vector<double> lo(n, 0), di(n, 0), up(n, 0), rhs(n, 0), d(n, 0);
  const auto& t = sp.t;
  if (t.bc_type & DF_BC_1ST_LEFT_DER) {
    // A given slope makes the row d[0] = value; up[0] stays 0, so the neighbour has no part in it.
    di[0] = 1;
    rhs[0] = condition(t, DF_BC_1ST_LEFT_DER, 0);
  } else {
    // The equation of left_slope with d[0] and d[1] both unknown: 2 d[0] + d[1] = 3 s - m h / 2.
    di[0] = 2;
    up[0] = 1;
    rhs[0] = 3 * sp.s(f, 0) - condition(t, DF_BC_2ND_LEFT_DER, 0) * sp.h(0) / 2;
  }
  // Interior rows make the second derivatives of the two pieces meeting at point k equal. The
  // widths are crossed: the left neighbour is weighted by the right cell's width and the other way
  // round. With two points there are no such rows, and free ends then give the straight line.
  for (size_t k = 1; k + 1 < n; ++k) {
    const double h0 = sp.h(static_cast<rvn_int>(k - 1)), h1 = sp.h(static_cast<rvn_int>(k));
    lo[k] = h1;
    di[k] = 2 * (h0 + h1);
    up[k] = h0;
    rhs[k] = 3 * (h1 * sp.s(f, static_cast<rvn_int>(k - 1)) + h0 * sp.s(f, static_cast<rvn_int>(k)));
  }
  const size_t e = n - 1;
  if (t.bc_type & DF_BC_1ST_RIGHT_DER) {
    di[e] = 1;
    rhs[e] = condition(t, DF_BC_1ST_RIGHT_DER, 0);
  } else {
    lo[e] = 1;
    di[e] = 2;
    rhs[e] = 3 * sp.s(f, static_cast<rvn_int>(e - 1)) + condition(t, DF_BC_2ND_RIGHT_DER, 0) * sp.h(static_cast<rvn_int>(e - 1)) / 2;
  }
  // Forward elimination without pivoting. It can do without because the diagonal outweighs the
  // other entries in each row when the cell widths are positive. For points 0, 1, 2 with values 0,
  // 1, 0 and free ends the slopes come out as 1.5, 0 and -1.5.
  for (size_t k = 1; k < n; ++k) {
    const double m = lo[k] / di[k - 1];
    di[k] -= m * up[k - 1];
    rhs[k] -= m * rhs[k - 1];
  }
  d[e] = rhs[e] / di[e];
  // Back substitution from the last but one point to 0; the test decrements k, so the unsigned
  // index stops correctly after 0.
  for (size_t k = e; k-- > 0;) d[k] = (rhs[k] - up[k] * d[k + 1]) / di[k];
  return d;
}

// Bessel: the slope at an interior point is that of the parabola through it and its two
// neighbours. Values 0, 1, 9 at points 0, 1, 3 have secants 1 and 4, giving (2 * 1 + 1 * 4) / 3 =
// 2, the slope of t^2 at 1.
template <class T>
std::vector<double> bessel_slopes(const Spline<T>& sp, rvn_int f) {
  const auto n = static_cast<size_t>(sp.nx);
  std::vector<double> d(n, 0);
  for (size_t k = 1; k + 1 < n; ++k) {
    const double h0 = sp.h(static_cast<rvn_int>(k - 1)), h1 = sp.h(static_cast<rvn_int>(k));
    d[k] = (h1 * sp.s(f, static_cast<rvn_int>(k - 1)) + h0 * sp.s(f, static_cast<rvn_int>(k))) / (h0 + h1);
  }
  // With two points each end would need the other's slope, so the secant is used for both and the
  // boundary conditions aren't consulted.
  if (n == 2) {
    d[0] = d[1] = sp.s(f, 0);
  } else {
    // The ends come last because they depend on the interior slopes beside them.
    d[0] = left_slope(sp, f, d[1]);
    d[n - 1] = right_slope(sp, f, d[n - 2]);
  }
  return d;
}

// Akima: slopes weighted by the differences of the neighbouring secants,
// the secants extended by two at each end.
template <class T>
std::vector<double> akima_slopes(const Spline<T>& sp, rvn_int f) {
  const auto n = static_cast<size_t>(sp.nx);
  std::vector<double> m(n + 3), d(n);
  // The secant of cell k sits at m[k + 2], which leaves two places free at each end. Point k then
  // has its left secants at m[k] and m[k + 1] and its right ones at m[k + 2] and m[k + 3].
  for (size_t k = 0; k + 1 < n; ++k) m[k + 2] = sp.s(f, static_cast<rvn_int>(k));
  // Continues the secants linearly, nearest place first, since the outer one uses the inner.
  // Secants 1, 3 at the left end extend to -1 and then -3. With two points there is a single
  // secant, and the index choice here and at the right end repeats it.
  m[1] = 2 * m[2] - m[3 < n + 1 ? 3 : 2];
  m[0] = 2 * m[1] - m[2];
  m[n + 1] = 2 * m[n] - m[n - 1 >= 2 ? n - 1 : n];
  m[n + 2] = 2 * m[n + 1] - m[n];
  for (size_t k = 0; k < n; ++k) {
    // Each weight is the bend on the far side, so the slope leans to the straighter side: secants
    // 1, 1, 2, 5 give w1 = 3 and w2 = 0, hence slope 1. When both bends are 0 the formula would be
    // 0 / 0, and the mean of the two middle secants is taken.
    const double w1 = std::fabs(m[k + 3] - m[k + 2]), w2 = std::fabs(m[k + 1] - m[k]);
    d[k] = w1 + w2 > 0 ? (w1 * m[k + 1] + w2 * m[k + 2]) / (w1 + w2) : (m[k + 1] + m[k + 2]) / 2;
  }
  return d;
}

// Hyman: the natural spline's slopes limited to keep monotone data
// monotone.
template <class T>
std::vector<double> hyman_slopes(const Spline<T>& sp, rvn_int f) {
  auto d = natural_slopes(sp, f);
  const auto n = static_cast<size_t>(sp.nx);
  for (size_t k = 0; k < n; ++k) {
    // An end point has one secant, which stands for both sides. Slopes given as boundary
    // conditions are limited as well.
    const double sl = k > 0 ? sp.s(f, static_cast<rvn_int>(k - 1)) : sp.s(f, 0);
    const double sr = k + 1 < n ? sp.s(f, static_cast<rvn_int>(k)) : sl;
    // The secants change sign or one is flat, so the point is a local extreme or borders a level
    // stretch; any other slope would overshoot the data.
    if (sl * sr <= 0) {
      d[k] = 0;
      continue;
    }
    // Slopes of the secants' sign and at most three times the smaller one keep a cubic piece
    // monotone. With secants 1 and 4 the limit is 3, so a slope of 5 becomes 3. Where a slope is
    // changed, the continuous second derivative of the natural spline can be lost.
    const double limit = 3 * std::min(std::fabs(sl), std::fabs(sr));
    if (std::fabs(d[k]) > limit) d[k] = std::copysign(limit, sl);
    if (d[k] * sl < 0) d[k] = 0;
  }
  return d;
}

// What a construction kernel builds: a cubic spline type, or these.
constexpr int kLinear = 100, kQuadratic = 101;

// Builds the pieces of every function into the task's coefficient storage. The kind comes from the
// kernel that was called and not from the task's type field. An error for a later function leaves
// the pieces of the earlier ones written. Data edited afterwards takes effect on the coefficients
// only when a construction runs again.
template <class T>
int32_t construct(void* task, int kind) {
  const DfTask& t = df(task);
  if (t.head.coefficients == nullptr) return DF_ERROR_BAD_PP_COEFF;
  const Spline<T> sp(t);
  for (rvn_int f = 0; f < std::max<rvn_int>(t.ny, 1); ++f) {
    // The pointer table isn't tested for column data, because there its entries after the first
    // are null by design.
    if (t.head.values_hint != DF_MATRIX_STORAGE_COLS && t.head.values[f] == nullptr) return DF_ERROR_BAD_Y;
    switch (kind) {
      case kLinear:
        // Two coefficients per cell, so the task's order has to be 2 for the stride and the
        // evaluation to fit.
        for (rvn_int k = 0; k + 1 < sp.nx; ++k) {
          sp.c(f, k)[0] = static_cast<T>(sp.y(f, k));
          sp.c(f, k)[1] = static_cast<T>(sp.s(f, k));
        }
        break;
      case kQuadratic: {  // continuous first derivative
        // b is the slope at the left point of the current cell. Without a given slope it starts as
        // the first secant, which makes the first cell straight.
        double b = (t.bc_type & DF_BC_1ST_LEFT_DER) ? condition(t, DF_BC_1ST_LEFT_DER, 0) : sp.s(f, 0);
        for (rvn_int k = 0; k + 1 < sp.nx; ++k) {
          const double h = sp.h(k), c2 = (sp.s(f, k) - b) / h;
          sp.c(f, k)[0] = static_cast<T>(sp.y(f, k));
          sp.c(f, k)[1] = static_cast<T>(b);
          sp.c(f, k)[2] = static_cast<T>(c2);
          // The slope at the right point, carried into the next cell as its left slope. With unit
          // cells, secants 1 and 3 and b = 1, the first cell has c2 = 0 and passes on 1; the
          // second has c2 = 2 and ends with slope 5.
          b += 2 * c2 * h;
        }
        break;
      }
      case DF_PP_NATURAL: hermite_pieces(sp, f, natural_slopes(sp, f)); break;
      case DF_PP_BESSEL: hermite_pieces(sp, f, bessel_slopes(sp, f)); break;
      case DF_PP_AKIMA: hermite_pieces(sp, f, akima_slopes(sp, f)); break;
      case DF_PP_HYMAN: hermite_pieces(sp, f, hyman_slopes(sp, f)); break;
      case DF_PP_HERMITE: {
        // First derivatives at the interior points from the internal
        // conditions, the ends from the boundary conditions.
        const T* ic = static_cast<const T*>(t.head.condition_values);
        std::vector<double> d(static_cast<size_t>(sp.nx));
        // The conditions start at point 1, so ic[0] belongs to it and nx - 2 values are read. With
        // two points none are read.
        for (rvn_int k = 1; k + 1 < sp.nx; ++k) d[static_cast<size_t>(k)] = ic[k - 1];
        const auto n = d.size();
        // Two points have no interior slope to work from, so both ends take the secant and the
        // piece is a straight line.
        d[0] = n > 2 ? left_slope(sp, f, d[1]) : sp.s(f, 0);
        d[n - 1] = n > 2 ? right_slope(sp, f, d[n - 2]) : sp.s(f, 0);
        hermite_pieces(sp, f, d);
        break;
      }
      case DF_PP_DEFAULT: {
        // Second derivatives at the interior points from the internal
        // conditions, at the ends from the boundary conditions (0 for a
        // free end).
        const T* ic = static_cast<const T*>(t.head.condition_values);
        std::vector<double> m(static_cast<size_t>(sp.nx));
        for (rvn_int k = 1; k + 1 < sp.nx; ++k) m[static_cast<size_t>(k)] = ic[k - 1];
        m[0] = condition(t, DF_BC_2ND_LEFT_DER, 0);
        m.back() = condition(t, DF_BC_2ND_RIGHT_DER, 0);
        // Each piece takes its second derivatives m0 and m1 from the array, and c[1] is chosen so
        // that it still meets the value at the right point. With h = 1, s = 0 and m0 = m1 = 2 the
        // coefficients after the value are -1, 1 and 0, which return to the start value at the
        // right point. The slopes of neighbouring pieces agree only if the given second
        // derivatives are consistent with the data.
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

// The d-th derivative of a piece at offset u.
template <class T>
double piece_derivative(const T* c, rvn_int order, int d, double u) {
  double v = 0;
  // Horner's rule on the differentiated terms, each coefficient scaled by j (j - 1) ... (j - d +
  // 1). With c = 1, 2, 3, 4, d = 1 and u = 2 the steps are 12, 30 and 62. If d reaches the order,
  // the loop doesn't run and the result is 0.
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
  // Evaluates the antiderivative at both offsets by Horner's rule with its last factor left out;
  // the return line multiplies it in. For c = 1, 2 from 0 to 2, fb goes 1, 3 and the result is 6.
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
    // The match is exact, without a tolerance; a site between points or outside them gives NaN.
    if (cell > 0 && sp.x[cell - 1] == site) return sp.y(f, cell - 1);
    return std::nan("");
  }
  // Takes the point at or left of the site. The clamp goes up to nx - 1 because this picks a point
  // and not a cell, and a site before the first point gets the first value.
  if (type == DF_CR_STEPWISE_CONST_INTERPOLANT) return sp.y(f, std::clamp<rvn_int>(cell - 1, 0, sp.nx - 1));
  // Takes the first point at or right of the site, or the last one beyond the end. With points 0,
  // 1, 2, site 1.5 gets the value at 2 here and the value at 1 in the branch above; at site 1 both
  // give the value at 1.
  const rvn_int lower = std::lower_bound(sp.x, sp.x + sp.nx, site) - sp.x;
  return sp.y(f, std::clamp<rvn_int>(lower, 0, sp.nx - 1));
}

// Evaluates every function at every site, one site after the other, so the cell is found once and
// shared by all functions and derivatives. Spline types read the coefficients, which must have
// been built or supplied before; the lookup and stepwise types read the partition and the values
// alone.
template <class T>
int32_t interpolate(void* task, rvn_int type, rvn_int nsite, const T* site, rvn_int ndorder, const rvn_int* dorder,
                    T* r, rvn_int* cell) {
  const DfTask& t = df(task);
  const Spline<T> sp(t);
  std::vector<int> ders;
  // dorder holds flags: 1, 0, 1 asks for the value and the second derivative, and the results are
  // packed as two per site without a gap. With no flag set the value is returned.
  for (rvn_int d = 0; d < ndorder; ++d)
    if (dorder[d] != 0) ders.push_back(static_cast<int>(d));
  if (ders.empty()) ders.push_back(0);
  const rvn_int nd = static_cast<rvn_int>(ders.size());
  const bool user_cells = (type & DF_INTERP_USER_CELL) != 0;
  // A range test, so it relies on the lookup and stepwise constants lying between these two.
  const bool stepwise = t.head.type >= DF_LOOKUP_INTERPOLANT && t.head.type <= DF_CL_STEPWISE_CONST_INTERPOLANT;
  for (rvn_int j = 0; j < nsite; ++j) {
    const double s = site[j];
    rvn_int k;
    if (user_cells) {
      // The caller's cells use the same count as a search result, so 1 means cell 0. The clamp
      // keeps a count of 0 or nx inside the pieces. In this mode cell is input and isn't written.
      k = std::clamp<rvn_int>(cell[j] - 1, 0, sp.nx - 2);
    } else {
      k = sp.piece(s);
      // Stores the unclamped count, so the caller can tell sites outside the partition and can
      // pass the array back as user cells.
      if ((type & DF_CELL) && cell) cell[j] = std::upper_bound(sp.x, sp.x + sp.nx, s) - sp.x;
    }
    for (rvn_int f = 0; f < std::max<rvn_int>(t.ny, 1); ++f)
      for (rvn_int q = 0; q < nd; ++q) {
        double v;
        if (stepwise) {
          // A step function is flat between its jumps, so each derivative above the value is
          // reported as 0.
          v = ders[static_cast<size_t>(q)] == 0 ? lookup(sp, f, s, t.head.type) : 0.0;
        } else {
          // The offset is negative left of the partition and larger than the cell width right of
          // it, which is what extends the end pieces.
          v = piece_derivative(sp.c(f, k), sp.order, ders[static_cast<size_t>(q)], s - sp.x[k]);
        }
        // For function 1, site 2 of 3 and two derivatives, the first result lands at (3 + 2) * 2 =
        // 10.
        r[(f * nsite + j) * nd + q] = static_cast<T>(v);
      }
  }
  return DF_STATUS_OK;
}

// Sums exact integrals of the pieces between each pair of limits, cell by cell. It needs
// coefficients, so the lookup and stepwise types are turned down.
template <class T>
int32_t integrate(void* task, rvn_int nlim, const T* llim, const T* rlim, T* r) {
  const DfTask& t = df(task);
  const Spline<T> sp(t);
  if (t.head.type >= DF_LOOKUP_INTERPOLANT && t.head.type <= DF_CL_STEPWISE_CONST_INTERPOLANT)
    return DF_ERROR_METHOD_NOT_SUPPORTED;
  for (rvn_int f = 0; f < std::max<rvn_int>(t.ny, 1); ++f)
    for (rvn_int q = 0; q < nlim; ++q) {
      double a = llim[q], b = rlim[q], sign = 1;
      // The walk over the cells runs from left to right, so reversed limits are swapped and the
      // sign is put back at the end.
      if (a > b) {
        std::swap(a, b);
        sign = -1;
      }
      double sum = 0;
      for (rvn_int k = sp.piece(a); k <= sp.piece(b); ++k) {
        // The first and last cells are cut at the limits themselves and not at their points, so a
        // limit outside the partition is covered by the extended end piece. With points 0, 1, 2
        // and limits 0.5 and 1, cell 0 gives the part from 0.5 to 1 and cell 1 adds a width of 0.
        const double lo = k == sp.piece(a) ? a : static_cast<double>(sp.x[k]);
        const double hi = k == sp.piece(b) ? b : static_cast<double>(sp.x[k + 1]);
        sum += piece_integral(sp.c(f, k), sp.order, lo - sp.x[k], hi - sp.x[k]);
      }
      r[f * nlim + q] = static_cast<T>(sign * sum);
    }
  return DF_STATUS_OK;
}

// Needs the partition alone, neither values nor a spline. With points 0, 1, 2 the sites -1, 0 and
// 2 give 0, 1 and 3.
template <class T>
int32_t search(void* task, rvn_int nsite, const T* site, rvn_int* cell) {
  const DfTask& t = df(task);
  const T* x = static_cast<const T*>(t.grid);
  for (rvn_int j = 0; j < nsite; ++j) cell[j] = std::upper_bound(x, x + t.nx, site[j]) - x;
  return DF_STATUS_OK;
}

// Shared by the whole and the indexed pointer edits of both precisions. Pointers are stored
// without reading the data, except the two ends of a uniform partition. The index counts for
// values and coefficients and is ignored for the other attributes.
int32_t edit_ptr(void* task, rvn_int attr, rvn_int idx, const void* ptr, bool indexed) {
  if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  DfTask& t = df(task);
  switch (attr) {
    case DF_X: t.x = ptr; t.rebuild_grid(); return DF_STATUS_OK;
    case DF_Y:
      if (indexed) {
        if (idx < 0 || idx >= static_cast<rvn_int>(t.values.size())) return DF_ERROR_BAD_DATA_IDX;
        // Changes one function's pointer and leaves y as it was. A later rebuild, for example
        // after editing nx, restores the pointers derived from y.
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
        // Without base storage the table may be empty or hold old entries, so the whole array has
        // to be set before single functions can be redirected.
        if (t.head.coefficients == nullptr || idx < 0 || idx >= static_cast<rvn_int>(t.coefficients.size()))
          return DF_ERROR_BAD_DATA_IDX;
        // The constness is dropped because a construction writes through this pointer.
        t.coefficients[static_cast<size_t>(idx)] = const_cast<void*>(ptr);
      } else {
        t.scoeff = const_cast<void*>(ptr);
        t.rebuild_coefficients();
      }
      return DF_STATUS_OK;
    default: return DF_ERROR_BAD_DATA_ATTR;
  }
}

// Reads back what edit_ptr stores. The whole-array queries return the base pointers, so a change
// made by index shows only in the indexed query.
int32_t query_ptr(void* task, rvn_int attr, rvn_int idx, const void** out, bool indexed) {
  if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  if (out == nullptr) return DF_ERROR_BAD_DATA_ATTR;
  const DfTask& t = df(task);
  switch (attr) {
    // Gives the caller's own pointer and not the grid, so a uniform partition comes back as its
    // two ends.
    case DF_X: *out = t.x; return DF_STATUS_OK;
    case DF_Y:
      if (!indexed) {
        *out = t.y;
        return DF_STATUS_OK;
      }
      // An entry in range can still be null, as with the functions after the first in the
      // first-coordinate layout.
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

}  // namespace

// Generates the kernels of one precision; the first letter of p becomes the task's precision. A
// task must be used with the kernels of the precision it was created with, since the shared code
// casts its void pointers to T. The usual order is to create the task, edit the spline, construct,
// then interpolate or integrate. The spline editor sets the order before it rebuilds the
// coefficient table, as the block size depends on it.
#define RVN_DF_PRECISION(p, T)                                                                                  \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##NewTask1D(void** task, rvn_int nx, const T* x, rvn_int xhint,       \
                                                      rvn_int ny, const T* y, rvn_int yhint, int32_t) {         \
    return new_task(task, #p[0], nx, x, xhint, ny, y, yhint);                                                   \
  }                                                                                                             \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##EditPPSpline1D(void* task, rvn_int order, rvn_int type,             \
                                                           rvn_int bc_type, const T* bc, rvn_int ic_type,       \
                                                           const T* ic, T* scoeff, rvn_int scoeffhint) {        \
    if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;                                                  \
    DfTask& t = df(task);                                                                                       \
    t.head.order = order;                                                                                       \
    t.head.type = type;                                                                                         \
    t.bc_type = bc_type;                                                                                        \
    t.bc = bc;                                                                                                  \
    t.head.condition_type = ic_type;                                                                            \
    t.head.condition_values = ic;                                                                               \
    t.scoeff = scoeff;                                                                                          \
    t.scoeff_hint = scoeffhint;                                                                                 \
    t.rebuild_coefficients();                                                                                   \
    return DF_STATUS_OK;                                                                                        \
  }                                                                                                             \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##EditPtr(void* task, rvn_int attr, const T* ptr) {                   \
    return edit_ptr(task, attr, 0, ptr, false);                                                                 \
  }                                                                                                             \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##EditIdxPtr(void* task, rvn_int attr, rvn_int idx, const T* ptr) {   \
    return edit_ptr(task, attr, idx, ptr, true);                                                                \
  }                                                                                                             \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##QueryPtr(void* task, rvn_int attr, const void** ptr) {              \
    return query_ptr(task, attr, 0, ptr, false);                                                                \
  }                                                                                                             \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##QueryIdxPtr(void* task, rvn_int attr, rvn_int idx,                  \
                                                        const void** ptr) {                                     \
    return query_ptr(task, attr, idx, ptr, true);                                                               \
  }                                                                                                             \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##DFLinearSpline1D(void* task, rvn_int, rvn_int, const void*) {       \
    return construct<T>(task, kLinear);                                                                               \
  }                                                                                                             \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##DFQuadraticSpline1D(void* task, rvn_int, rvn_int, const void*) {    \
    return construct<T>(task, kQuadratic);                                                                               \
  }                                                                                                             \
  RVN_DF_CUBIC_KERNEL(p, T, DefaultCubicSpline1D, DF_PP_DEFAULT)                                                \
  RVN_DF_CUBIC_KERNEL(p, T, NaturalCubicSpline1D, DF_PP_NATURAL)                                                \
  RVN_DF_CUBIC_KERNEL(p, T, HermiteCubicSpline1D, DF_PP_HERMITE)                                                \
  RVN_DF_CUBIC_KERNEL(p, T, BesselCubicSpline1D, DF_PP_BESSEL)                                                  \
  RVN_DF_CUBIC_KERNEL(p, T, AkimaCubicSpline1D, DF_PP_AKIMA)                                                    \
  RVN_DF_CUBIC_KERNEL(p, T, HymanCubicSpline1D, DF_PP_HYMAN)                                                    \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##DFInterpolate1D(                                                    \
      void* task, rvn_int type, rvn_int method, rvn_int nsite, const T* site, rvn_int sitehint, rvn_int ndorder, \
      const rvn_int* dorder, const T* datahint, T* r, rvn_int rhint, rvn_int* cell, void*, void*, void*, void*,  \
      void*, void*, void*, void*, const void*) {                                                                \
    return interpolate<T>(task, type, nsite, site, ndorder, dorder, r, cell);                                   \
  }                                                                                                             \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##DFIntegrate1D(                                                      \
      void* task, rvn_int method, rvn_int nlim, const T* llim, rvn_int llimhint, const T* rlim, rvn_int rlimhint, \
      const T* ldatahint, const T* rdatahint, T* r, rvn_int rhint, void*, void*, void*, void*, void*, void*,    \
      void*, void*, const void*) {                                                                              \
    return integrate<T>(task, nlim, llim, rlim, r);                                                             \
  }                                                                                                             \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##DFSearch1D(void* task, rvn_int method, rvn_int nsite, const T* site, \
                                                       rvn_int sitehint, const T* datahint, rvn_int* cell, void*, \
                                                       void*, const void*) {                                     \
    return search<T>(task, nsite, site, cell);                                                                  \
  }
// Defined after the macro that uses it, which works because the name is looked up when
// RVN_DF_PRECISION is expanded below. It must stay above those expansions.
#define RVN_DF_CUBIC_KERNEL(p, T, K, kind)                                                          \
  RVN_RNG_EXPORT int32_t rvn_df_kernel_##p##DF##K(void* task, rvn_int, rvn_int, const void*) {     \
    return construct<T>(task, kind);                                                                \
  }

RVN_DF_PRECISION(d, double)
RVN_DF_PRECISION(s, float)

RVN_RNG_EXPORT int32_t rvn_df_kernel_iEditVal(void* task, rvn_int attr, rvn_int value) {
  if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  DfTask& t = df(task);
  switch (attr) {
    case DF_NX:
      // A value below 2 is refused before anything changes, as the splines and the clamps need at
      // least one cell.
      if (value < 2) return DF_ERROR_BAD_NX;
      t.nx = value;
      // All three tables depend on nx: the uniform points, the distance between rows and the size
      // of a coefficient block.
      t.rebuild_grid();
      t.rebuild_values();
      t.rebuild_coefficients();
      return DF_STATUS_OK;
    // Switching the hint changes whether x is read as two ends or as nx points, so the grid is
    // laid out again.
    case DF_XHINT: t.xhint = value; t.rebuild_grid(); return DF_STATUS_OK;
    case DF_NY:
      if (value < 1) return DF_ERROR_BAD_NY;
      t.ny = value;
      t.rebuild_values();
      t.rebuild_coefficients();
      return DF_STATUS_OK;
    // The layout decides which entries of the pointer table are filled.
    case DF_YHINT: t.head.values_hint = value; t.rebuild_values(); return DF_STATUS_OK;
    // The order is the stride between cells, so at 5 points going from 4 to 3 shrinks a function's
    // block from 16 to 12. Coefficients already stored keep the old spacing until a construction
    // runs again.
    case DF_SPLINE_ORDER: t.head.order = value; t.rebuild_coefficients(); return DF_STATUS_OK;
    // Selects between lookup and coefficients when interpolating, and whether integration is
    // possible; it doesn't rebuild the pieces.
    case DF_SPLINE_TYPE: t.head.type = value; return DF_STATUS_OK;
    case DF_IC_TYPE: t.head.condition_type = value; return DF_STATUS_OK;
    case DF_BC_TYPE: t.bc_type = value; return DF_STATUS_OK;
    case DF_PP_COEFF_HINT: t.scoeff_hint = value; return DF_STATUS_OK;
    // The task stores the opposite sense: a check flag of 0 sets skip_checks to 1. Any other flag
    // turns checks on and is read back as 1.
    case DF_CHECK_FLAG: t.head.skip_checks = value == 0 ? 1 : 0; return DF_STATUS_OK;
    default: return DF_ERROR_BAD_DATA_ATTR;
  }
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
    // Undoes the inversion made by the edit.
    case DF_CHECK_FLAG: *value = t.head.skip_checks == 0 ? 1 : 0; return DF_STATUS_OK;
    default: return DF_ERROR_BAD_DATA_ATTR;
  }
}

// Frees the task with its own tables and leaves the caller's arrays alone. The cast back to DfTask
// is needed for the vectors to be destroyed. The handle is set to null, so a second call through
// it returns the null-task error; other copies of the pointer are left dangling.
RVN_RNG_EXPORT int32_t rvn_df_kernel_DeleteTask(void** task) {
  if (task == nullptr || *task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
  delete static_cast<DfTask*>(*task);
  *task = nullptr;
  return DF_STATUS_OK;
}
