// The stand-in's summary-statistics kernels: the task record, its editors,
// and the compute kernels of the basic estimates (moments, sums, variation,
// covariance, correlation, cross-products), minimum and maximum, sorting,
// absolute deviations, quantiles and order statistics, and streaming
// quantiles (computed exactly over the observations given), pooled and
// group means and covariances, partial covariance and correlation (from
// the task's covariance matrix), correlation parametrization, outlier
// detection (BACON), robust covariance (a translated-biweight
// S-estimator) and missing values (EM and multiple imputation).
//
// Observations: dim variables by n observations, variable i of
// observation j at x[i n + j] (rows) or x[j dim + i] (columns); weights
// and indices optional (an index of 0 leaves the variable out). Variances
// and covariances are unbiased: sums of weighted squares over
// W - (sum of squared weights) / W.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "kernel_common.hpp"
#include "rng_stream.hpp"

namespace {

enum Field {
  fMean, f2R, f3R, f4R, f2C, f3C, f4C, fKurt, fSkew, fVar, fMin, fMax, fCov, fCovStorage, fCor, fCorStorage,
  fSum, f2RS, f3RS, f4RS, f2CS, f3CS, f4CS, fCp, fCpStorage, fQuantN, fQuantOrder, fQuants, fOrderStats,
  fOrderStorage, fSorted, fSortedStorage, fMdad, fMnad, fSqN, fSqOrder, fSqQuants, fSqNParams, fSqParams,
  fIndices, fWeights, fGroups, fPooledMean, fPooledCov, fGroupCovIndices, fGroupMeans, fGroupCovs, fPartialIdx, fPartialCov, fPartialCor, fParamCor, fParamOut, fOutN, fOutParams, fOutWeights, fRCovStorage, fRN, fRParams, fRMean, fRCov,
  fMvN, fMvParams, fMvInitN, fMvInit, fMvPriorN, fMvPrior, fMvSimulN, fMvSimul, fMvEstN, fMvEst, kFields
};

struct Task {
  rvn_vsl_ss_task_head head;
  const void* field[kFields];
};

// The edit codes and the fields they set.
struct Code {
  int code;
  int field;
};
constexpr Code kCodes[] = {
    {VSL_SS_ED_INDC, fIndices},      {VSL_SS_ED_WEIGHTS, fWeights},   {VSL_SS_ED_MEAN, fMean},
    {VSL_SS_ED_2R_MOM, f2R},         {VSL_SS_ED_3R_MOM, f3R},         {VSL_SS_ED_4R_MOM, f4R},
    {VSL_SS_ED_2C_MOM, f2C},         {VSL_SS_ED_3C_MOM, f3C},         {VSL_SS_ED_4C_MOM, f4C},
    {VSL_SS_ED_KURTOSIS, fKurt},     {VSL_SS_ED_SKEWNESS, fSkew},     {VSL_SS_ED_MIN, fMin},
    {VSL_SS_ED_MAX, fMax},           {VSL_SS_ED_VARIATION, fVar},     {VSL_SS_ED_COV, fCov},
    {VSL_SS_ED_COV_STORAGE, fCovStorage}, {VSL_SS_ED_COR, fCor},     {VSL_SS_ED_COR_STORAGE, fCorStorage},
    {VSL_SS_ED_QUANT_ORDER_N, fQuantN}, {VSL_SS_ED_QUANT_ORDER, fQuantOrder}, {VSL_SS_ED_QUANT_QUANTILES, fQuants},
    {VSL_SS_ED_ORDER_STATS, fOrderStats}, {VSL_SS_ED_SUM, fSum},     {VSL_SS_ED_2R_SUM, f2RS},
    {VSL_SS_ED_3R_SUM, f3RS},        {VSL_SS_ED_4R_SUM, f4RS},        {VSL_SS_ED_2C_SUM, f2CS},
    {VSL_SS_ED_3C_SUM, f3CS},        {VSL_SS_ED_4C_SUM, f4CS},        {VSL_SS_ED_CP, fCp},
    {VSL_SS_ED_CP_STORAGE, fCpStorage}, {VSL_SS_ED_MDAD, fMdad},     {VSL_SS_ED_MNAD, fMnad},
    {VSL_SS_ED_SORTED_OBSERV, fSorted}, {VSL_SS_ED_SORTED_OBSERV_STORAGE, fSortedStorage},
    {VSL_SS_ED_STREAM_QUANT_ORDER_N, fSqN}, {VSL_SS_ED_STREAM_QUANT_ORDER, fSqOrder},
    {VSL_SS_ED_STREAM_QUANT_QUANTILES, fSqQuants},
    {VSL_SS_ED_GROUP_INDC, fGroups},  {VSL_SS_ED_POOLED_MEAN, fPooledMean}, {VSL_SS_ED_POOLED_COV, fPooledCov},
    {VSL_SS_ED_GROUP_COV_INDC, fGroupCovIndices}, {VSL_SS_ED_GROUP_MEAN, fGroupMeans},
    {VSL_SS_ED_GROUP_COV, fGroupCovs},
};

Task& task_of(void* t) { return *static_cast<Task*>(t); }

int32_t set_fields(void* t, std::initializer_list<int> fields, void* const* values) {
  if (t == nullptr) return VSL_SS_ERROR_BAD_TASK;
  int i = 0;
  for (int f : fields) task_of(t).field[f] = values[i++];
  return VSL_STATUS_OK;
}

int32_t edit_task(void* t, rvn_int code, const void* address) {
  if (t == nullptr) return VSL_SS_ERROR_BAD_TASK;
  Task& k = task_of(t);
  switch (code) {
    case VSL_SS_ED_DIMEN: k.head.dimension = address; return VSL_STATUS_OK;
    case VSL_SS_ED_OBSERV_N: k.head.observations = address; return VSL_STATUS_OK;
    case VSL_SS_ED_OBSERV: k.head.matrix = address; return VSL_STATUS_OK;
    case VSL_SS_ED_OBSERV_STORAGE: k.head.storage = address; return VSL_STATUS_OK;
    default: break;
  }
  for (const Code& c : kCodes)
    if (c.code == code) {
      k.field[c.field] = address;
      return VSL_STATUS_OK;
    }
  return VSL_SS_ERROR_BAD_PARAMETER;
}

// ---------------------------------------------------------------- computing

// The element count of a work array of a by b (by c) elements; a count
// whose bytes the machine does not have fails as an allocation would.
template <class... N>
size_t cells(N... sizes) {
  size_t total = 1;
  for (const auto v : {static_cast<unsigned long long>(sizes)...})
    if (__builtin_mul_overflow(total, v, &total)) throw std::bad_alloc();
  rvn::standin::rng::require_memory(total, sizeof(double));
  return total;
}

// The methods a compute kernel takes: the declared method codes (each
// kernel computes its estimates its own way under any of them, but for
// outlier detection, which takes BACON alone, and robust covariance, TBS
// alone).
bool known_method(rvn_int method) {
  return method == VSL_SS_METHOD_FAST || method == VSL_SS_METHOD_1PASS || method == VSL_SS_METHOD_SQUANTS_ZW ||
         method == VSL_SS_METHOD_SQUANTS_ZW_FAST || method == VSL_SS_METHOD_BACON || method == VSL_SS_METHOD_TBS;
}

rvn_int int_at(const Task& t, const void* p, rvn_int otherwise) {
  if (p == nullptr) return otherwise;
  return t.head.int_width ? *static_cast<const rvn_int*>(p) : *static_cast<const int32_t*>(p);
}

template <class T>
struct View {
  const Task& t;
  rvn_int p, n;
  bool rows;
  const T* x;
  const T* w;
  const void* indices;
  View(const Task& task)
      : t(task),
        p(int_at(task, task.head.dimension, 0)),
        n(int_at(task, task.head.observations, 0)),
        rows(int_at(task, task.head.storage, VSL_SS_MATRIX_STORAGE_ROWS) == VSL_SS_MATRIX_STORAGE_ROWS),
        x(static_cast<const T*>(task.head.matrix)),
        w(static_cast<const T*>(task.field[fWeights])),
        indices(task.field[fIndices]) {}
  double at(rvn_int i, rvn_int j) const { return rows ? x[i * n + j] : x[j * p + i]; }
  double weight(rvn_int j) const { return w ? w[j] : 1.0; }
  bool used(rvn_int i) const { return indices == nullptr || int_at(t, static_cast<const char*>(indices) + i * (t.head.int_width ? 8 : 4), 1) != 0; }
  T* out(int f) const { return static_cast<T*>(const_cast<void*>(t.field[f])); }
  // Stores a symmetric matrix entry (i >= j) in the layout the field gives.
  void store_sym(int f, int storage_field, rvn_int i, rvn_int j, double v) const {
    T* o = out(f);
    if (o == nullptr) return;
    const rvn_int s = int_at(t, t.field[storage_field], VSL_SS_MATRIX_STORAGE_FULL);
    if (s == VSL_SS_MATRIX_STORAGE_L_PACKED) {
      o[i * (i + 1) / 2 + j] = static_cast<T>(v);
    } else if (s == VSL_SS_MATRIX_STORAGE_U_PACKED) {
      o[j * p - j * (j - 1) / 2 + (i - j)] = static_cast<T>(v);
    } else {
      o[i * p + j] = static_cast<T>(v);
      o[j * p + i] = static_cast<T>(v);
    }
  }
  void put(int f, rvn_int i, double v) const {
    if (T* o = out(f)) o[i] = static_cast<T>(v);
  }
};

// An estimate bit and the field that receives it.
struct Output {
  uint64_t bit;
  int field;
};

// The status for an estimate asked for without a place to put it: the
// mean's own status for the mean, the output-address status for others.
int32_t missing_output(const Task& t, uint64_t mask, std::initializer_list<Output> outputs) {
  for (const Output& o : outputs)
    if ((mask & o.bit) && t.field[o.field] == nullptr)
      return o.field == fMean ? VSL_SS_ERROR_BAD_MEAN_ADDR : VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  return VSL_STATUS_OK;
}

// The basic estimates read the observations once, a block of up to
// kBlockObservations observations at a time (fewer where there are many
// variables): the block's weights, sums of the raw powers asked for, and,
// only where something central is asked for, the sums of the powers of
// the deviations from the block's own mean and their cross-products,
// merged with the totals' by the pairwise update formulas. The block stays
// in cache between its sums. Observations in rows, and in columns without
// weights, are read where they lie; otherwise a block is copied variable
// by variable, in double, its unused tail zero. A block's sums run in
// vector lanes and reach the totals once per block.
using rvn::standin::vml::kLanes;
using rvn::standin::vml::lane_doubles;
using rvn::standin::vml::narrow;
using rvn::standin::vml::widen;
constexpr rvn_int kBlockObservations = 256, kBlockCells = 1 << 15, kFlatCells = 1 << 12;

inline double lane_sum(lane_doubles v) {
  double s = 0;
  for (int l = 0; l < kLanes; ++l) s += v[l];
  return s;
}

// out[e] += the sum of w (x - shift)^e over m values, e = 1 .. Top (w
// null: weights 1), kLanes values at a time and the last one by one.
template <int Top, class T, class W>
void power_sums(rvn_int m, const T* x, double shift, const W* w, double* out) {
  lane_doubles s[Top + 1] = {};
  rvn_int j = 0;
  for (; j + kLanes <= m; j += kLanes) {
    const lane_doubles a = widen(x + j) - shift;
    lane_doubles t = w != nullptr ? a * widen(w + j) : a;
    for (int e = 1; e <= Top; ++e) {
      s[e] += t;
      t *= a;
    }
  }
  double tail[Top + 1] = {};
  for (; j < m; ++j) {
    const double a = static_cast<double>(x[j]) - shift;
    double t = w != nullptr ? a * static_cast<double>(w[j]) : a;
    for (int e = 1; e <= Top; ++e) {
      tail[e] += t;
      t *= a;
    }
  }
  for (int e = 1; e <= Top; ++e) out[e] += lane_sum(s[e]) + tail[e];
}
// f(std::integral_constant<int, top>()) for a top power of 1 to 4.
template <class F>
void with_top(int top, F&& f) {
  switch (top) {
    case 1: return f(std::integral_constant<int, 1>());
    case 2: return f(std::integral_constant<int, 2>());
    case 3: return f(std::integral_constant<int, 3>());
    default: return f(std::integral_constant<int, 4>());
  }
}
template <class T, class W>
void power_sums(int top, rvn_int m, const T* x, double shift, const W* w, double* out) {
  with_top(top, [&](auto t) { power_sums<decltype(t)::value>(m, x, shift, w, out); });
}

// cp[a q + b] += the sum of wd_a d_b over a block, b <= a, for q variables
// whose values are d (weighted: wd) from d[k width].
void cross_sums(size_t q, rvn_int width, const double* d, const double* wd, double* cp) {
  const auto wide = static_cast<size_t>(width);
  for (size_t a = 0; a < q; ++a)
    for (size_t b = 0; b <= a; ++b) {
      lane_doubles s{};
      const double *x = wd + a * wide, *y = d + b * wide;
      for (rvn_int j = 0; j < width; j += kLanes) s += widen(x + j) * widen(y + j);
      cp[a * q + b] += lane_sum(s);
    }
}

template <class T>
struct Blocks {
  const View<T>& v;
  std::vector<rvn_int> var;  // the used variables
  rvn_int width;             // observations in a full block, a multiple of the lanes
  explicit Blocks(const View<T>& view) : v(view) {
    // A list of more variables than memory could hold fails before it is
    // asked of the allocator.
    rvn::standin::rng::require_memory(static_cast<size_t>(v.p), sizeof(rvn_int));
    for (rvn_int i = 0; i < v.p; ++i)
      if (v.used(i)) var.push_back(i);
    const rvn_int q = std::max<rvn_int>(static_cast<rvn_int>(var.size()), 1);
    width = std::clamp<rvn_int>(kBlockCells / q / kLanes * kLanes, kLanes, kBlockObservations);
  }
  size_t cells() const { return var.size() * static_cast<size_t>(width); }
  // Observations j0 .. j0 + m - 1: variable k's values from b[k width].
  void load(rvn_int j0, rvn_int m, double* b) const {
    const size_t q = var.size(), wide = static_cast<size_t>(width);
    if (m < width) std::fill(b, b + cells(), 0.0);
    if (v.rows) {
      for (size_t k = 0; k < q; ++k) {
        const T* src = v.x + var[k] * v.n + j0;
        double* dst = b + k * wide;
        for (rvn_int j = 0; j < m; ++j) dst[j] = src[j];
      }
    } else {
      const rvn_int* idx = var.data();
      for (rvn_int j = 0; j < m; ++j) {
        const T* src = v.x + (j0 + j) * v.p;
        for (size_t k = 0; k < q; ++k) b[k * wide + static_cast<size_t>(j)] = src[idx[k]];
      }
    }
  }
  // Without weights, observations in columns are summed as they lie: kLanes
  // observations (p kLanes values) at a time, lane by lane into a pattern
  // of p kLanes sums, the used variables' lanes then added together.
  bool flat() const { return !v.rows && v.w == nullptr && v.p * kLanes <= kFlatCells; }
  // out[5 k + e] += the sum of (x - shift)^e over observations j0 .. j0 +
  // m - 1 of used variable k, e = 1 .. top; shift is null or a pattern of p
  // kLanes values (variable i's at i, p + i, ...), acc room for 4 p kLanes.
  void flat_sums(int top, rvn_int j0, rvn_int m, const double* shift, double* acc, double* out) const {
    with_top(top, [&](auto t) { flat_sums<decltype(t)::value>(j0, m, shift, acc, out); });
  }
  template <int Top>
  void flat_sums(rvn_int j0, rvn_int m, const double* shift, double* acc, double* out) const {
    const rvn_int g = v.p * kLanes, groups = m / kLanes;
    std::fill(acc, acc + Top * g, 0.0);
    for (rvn_int r = 0; r < groups; ++r) {
      const T* src = v.x + (j0 + r * kLanes) * v.p;
      for (rvn_int c = 0; c < g; c += kLanes) {
        const lane_doubles a = shift != nullptr ? widen(src + c) - widen(shift + c) : widen(src + c);
        lane_doubles t = a;
        for (int e = 0; e < Top; ++e) {
          narrow(acc + e * g + c, widen(acc + e * g + c) + t);
          t *= a;
        }
      }
    }
    for (rvn_int j = groups * kLanes; j < m; ++j) {  // the last observations, one lane each
      const T* src = v.x + (j0 + j) * v.p;
      for (rvn_int i = 0; i < v.p; ++i) {
        const double a = src[i] - (shift != nullptr ? shift[i] : 0.0);
        double t = a;
        for (int e = 0; e < Top; ++e) {
          acc[e * g + i] += t;
          t *= a;
        }
      }
    }
    for (size_t k = 0; k < var.size(); ++k)
      for (int e = 0; e < Top; ++e) {
        double s = 0;
        for (rvn_int l = 0; l < kLanes; ++l) s += acc[e * g + l * v.p + var[k]];
        out[5 * k + 1 + static_cast<size_t>(e)] += s;
      }
  }
  // Their weights, zero past the last observation; null without weights.
  const double* load_weights(rvn_int j0, rvn_int m, double* w) const {
    if (v.w == nullptr) return nullptr;
    for (rvn_int j = 0; j < width; ++j) w[j] = j < m ? static_cast<double>(v.w[j0 + j]) : 0.0;
    return w;
  }
};

template <class T>
int32_t basic(const Task& t, uint64_t mask) {
  if (const int32_t st = missing_output(
          t, mask,
          {{VSL_SS_MEAN, fMean}, {VSL_SS_2R_MOM, f2R}, {VSL_SS_3R_MOM, f3R}, {VSL_SS_4R_MOM, f4R},
           {VSL_SS_2C_MOM, f2C}, {VSL_SS_3C_MOM, f3C}, {VSL_SS_4C_MOM, f4C}, {VSL_SS_SKEWNESS, fSkew},
           {VSL_SS_KURTOSIS, fKurt}, {VSL_SS_VARIATION, fVar}, {VSL_SS_COV, fCov}, {VSL_SS_COR, fCor},
           {VSL_SS_CP, fCp}, {VSL_SS_SUM, fSum}, {VSL_SS_2R_SUM, f2RS}, {VSL_SS_3R_SUM, f3RS},
           {VSL_SS_4R_SUM, f4RS}, {VSL_SS_2C_SUM, f2CS}, {VSL_SS_3C_SUM, f3CS}, {VSL_SS_4C_SUM, f4CS}});
      st != 0)
    return st;
  const View<T> v(t);
  const Blocks<T> blocks(v);
  const size_t q = blocks.var.size();
  const rvn_int width = blocks.width;
  const auto wide = static_cast<size_t>(width);
  // The highest raw and central powers and whether the cross-products are asked for.
  const int raw_top = (mask & (VSL_SS_4R_MOM | VSL_SS_4R_SUM))   ? 4
                      : (mask & (VSL_SS_3R_MOM | VSL_SS_3R_SUM)) ? 3
                      : (mask & (VSL_SS_2R_MOM | VSL_SS_2R_SUM)) ? 2
                                                                 : 1;
  const int central_top = (mask & (VSL_SS_4C_MOM | VSL_SS_4C_SUM | VSL_SS_KURTOSIS))                     ? 4
                          : (mask & (VSL_SS_3C_MOM | VSL_SS_3C_SUM | VSL_SS_SKEWNESS))                   ? 3
                          : (mask & (VSL_SS_2C_MOM | VSL_SS_2C_SUM | VSL_SS_VARIATION))              ? 2
                                                                                                       : 0;
  const bool cross = (mask & (VSL_SS_COV | VSL_SS_COR | VSL_SS_CP)) != 0;
  const bool central = central_top > 0 || cross, flat = blocks.flat();
  std::vector<double> buf(blocks.cells()), wbuf(v.w ? wide : 0), wdev(cross && v.w ? blocks.cells() : 0);
  std::vector<double> raw(5 * q, 0.0), cen(5 * q, 0.0), cp(cross ? cells(q, q) : 0, 0.0);
  std::vector<double> braw(5 * q), bcen(5 * q), bmean(q), mean(q, 0.0), delta(q);
  std::vector<double> acc(flat ? static_cast<size_t>(4 * kLanes * v.p) : 0), pattern(acc.size() / 4);
  double wsum = 0, w2 = 0;
  for (rvn_int j0 = 0; j0 < v.n; j0 += width) {
    const rvn_int m = std::min(width, v.n - j0);
    const T* w = v.w != nullptr ? v.w + j0 : nullptr;
    double bw = static_cast<double>(m), bw2 = bw;
    if (w != nullptr) {
      double s[3] = {};
      power_sums<2>(m, w, 0.0, static_cast<const T*>(nullptr), s);
      bw = s[1], bw2 = s[2];
    }
    std::fill(braw.begin(), braw.end(), 0.0);
    const bool buffered = (cross || !flat) && !(v.rows && !cross);
    if (buffered) {
      blocks.load(j0, m, buf.data());
      for (size_t k = 0; k < q; ++k) power_sums(raw_top, m, buf.data() + k * wide, 0.0, w, &braw[5 * k]);
    } else if (v.rows) {
      for (size_t k = 0; k < q; ++k) power_sums(raw_top, m, v.x + blocks.var[k] * v.n + j0, 0.0, w, &braw[5 * k]);
    } else {
      blocks.flat_sums(raw_top, j0, m, nullptr, acc.data(), braw.data());
    }
    for (size_t c = 0; c < raw.size(); ++c) raw[c] += braw[c];
    const double before = wsum;
    wsum += bw, w2 += bw2;
    if (!central || bw == 0) continue;  // a block of no weight moves no central sum

    // The block's central sums about its own mean, then merged with the
    // totals' (Chan, Golub and LeVeque; Pebay for the third and fourth).
    for (size_t k = 0; k < q; ++k) bmean[k] = braw[5 * k + 1] / bw;
    std::fill(bcen.begin(), bcen.end(), 0.0);
    if (buffered) {
      const double* wb = blocks.load_weights(j0, m, wbuf.data());
      for (size_t k = 0; k < q; ++k) {
        double* d = buf.data() + k * wide;
        for (rvn_int j = 0; j < m; ++j) d[j] -= bmean[k];
        if (central_top > 0) power_sums(central_top, m, d, 0.0, w, &bcen[5 * k]);
        if (cross && wb != nullptr)
          for (rvn_int j = 0; j < width; ++j) wdev[k * wide + static_cast<size_t>(j)] = wb[j] * d[j];
      }
    } else if (v.rows) {
      for (size_t k = 0; k < q; ++k)
        power_sums(central_top, m, v.x + blocks.var[k] * v.n + j0, bmean[k], w, &bcen[5 * k]);
    } else {
      for (size_t k = 0; k < q; ++k)
        for (rvn_int l = 0; l < kLanes; ++l) pattern[static_cast<size_t>(l * v.p + blocks.var[k])] = bmean[k];
      blocks.flat_sums(central_top, j0, m, pattern.data(), acc.data(), bcen.data());
    }
    const double na = before, nb = bw, n = wsum, f = na * nb / n;
    for (size_t k = 0; k < q; ++k) {
      const double d = bmean[k] - mean[k], *b = &bcen[5 * k];
      double* c = &cen[5 * k];
      delta[k] = d;
      if (central_top >= 4)
        c[4] += b[4] + d * d * d * d * f * (na * na - na * nb + nb * nb) / (n * n) +
                6 * d * d * (na * na * b[2] + nb * nb * c[2]) / (n * n) + 4 * d * (na * b[3] - nb * c[3]) / n;
      if (central_top >= 3) c[3] += b[3] + d * d * d * f * (na - nb) / n + 3 * d * (na * b[2] - nb * c[2]) / n;
      c[2] += b[2] + d * d * f;
      mean[k] += d * nb / n;
    }
    if (!cross) continue;
    for (size_t a = 0; a < q; ++a)
      for (size_t b = 0; b <= a; ++b) cp[a * q + b] += delta[a] * delta[b] * f;
    cross_sums(q, width, buf.data(), v.w != nullptr ? wdev.data() : buf.data(), cp.data());
  }
  if (v.w == nullptr) wsum = w2 = static_cast<double>(v.n);
  if (!(wsum > 0)) return VSL_SS_ERROR_BAD_WEIGHTS;
  const double unbiased = wsum - w2 / wsum;
  for (size_t k = 0; k < q; ++k) mean[k] = raw[5 * k + 1] / wsum;
  for (size_t k = 0; k < q; ++k) {
    const rvn_int i = blocks.var[k];
    const double* s = &raw[5 * k];
    const double* c = &cen[5 * k];
    const double m = mean[k];
    if (mask & (VSL_SS_MEAN | VSL_SS_COV | VSL_SS_COR | VSL_SS_CP)) v.put(fMean, i, m);
    if (mask & VSL_SS_2R_MOM) v.put(f2R, i, s[2] / wsum);
    if (mask & VSL_SS_3R_MOM) v.put(f3R, i, s[3] / wsum);
    if (mask & VSL_SS_4R_MOM) v.put(f4R, i, s[4] / wsum);
    const double var = c[2] / unbiased;
    if (mask & VSL_SS_2C_MOM) v.put(f2C, i, var);
    if (mask & VSL_SS_3C_MOM) v.put(f3C, i, c[3] / wsum);
    if (mask & VSL_SS_4C_MOM) v.put(f4C, i, c[4] / wsum);
    const double m2 = c[2] / wsum;
    if (mask & VSL_SS_SKEWNESS) v.put(fSkew, i, (c[3] / wsum) / std::pow(m2, 1.5));
    if (mask & VSL_SS_KURTOSIS) v.put(fKurt, i, (c[4] / wsum) / (m2 * m2) - 3.0);
    if (mask & VSL_SS_VARIATION) v.put(fVar, i, std::sqrt(var) / m);
    if (mask & VSL_SS_SUM) v.put(fSum, i, s[1]);
    if (mask & VSL_SS_2R_SUM) v.put(f2RS, i, s[2]);
    if (mask & VSL_SS_3R_SUM) v.put(f3RS, i, s[3]);
    if (mask & VSL_SS_4R_SUM) v.put(f4RS, i, s[4]);
    if (mask & VSL_SS_2C_SUM) v.put(f2CS, i, c[2]);
    if (mask & VSL_SS_3C_SUM) v.put(f3CS, i, c[3]);
    if (mask & VSL_SS_4C_SUM) v.put(f4CS, i, c[4]);
  }
  if (cross)
    for (size_t a = 0; a < q; ++a)
      for (size_t b = 0; b <= a; ++b) {
        const rvn_int i = blocks.var[a], k = blocks.var[b];
        const double s = cp[a * q + b];
        if (mask & VSL_SS_CP) v.store_sym(fCp, fCpStorage, i, k, s);
        if (mask & VSL_SS_COV) v.store_sym(fCov, fCovStorage, i, k, s / unbiased);
        if (mask & VSL_SS_COR) v.store_sym(fCor, fCorStorage, i, k, a == b ? 1.0 : s / std::sqrt(cp[a * (q + 1)] * cp[b * (q + 1)]));
      }
  return VSL_STATUS_OK;
}

template <class T>
std::vector<double> variable(const View<T>& v, rvn_int i) {
  std::vector<double> s(cells(v.n));
  for (rvn_int j = 0; j < v.n; ++j) s[static_cast<size_t>(j)] = v.at(i, j);
  return s;
}

template <class T>
std::vector<double> sorted_variable(const View<T>& v, rvn_int i) {
  std::vector<double> s = variable(v, i);
  std::sort(s.begin(), s.end());
  return s;
}

// The order statistics around (n - 1) q that the quantile of order q reads.
std::pair<size_t, size_t> quantile_ranks(size_t n, double q) {
  const auto lo = static_cast<size_t>(std::floor((static_cast<double>(n) - 1) * q));
  return lo + 1 >= n ? std::pair{n - 1, n - 1} : std::pair{lo, lo + 1};
}

// The quantile of order q of values whose order statistics at its two
// ranks stand in their sorted places, interpolating between them.
double quantile(const std::vector<double>& s, double q) {
  const double h = (static_cast<double>(s.size()) - 1) * q;
  const auto [lo, hi] = quantile_ranks(s.size(), q);
  if (lo == hi) return s[lo];
  return s[lo] + (h - static_cast<double>(lo)) * (s[hi] - s[lo]);
}

// Puts the order statistics of the given ascending, distinct ranks in
// their sorted places, each range split at its middle rank: O(n log k)
// for k ranks, where a sort costs O(n log n).
void select_ranks(double* first, double* last, const size_t* rank, const size_t* rank_end, size_t base) {
  if (rank == rank_end) return;
  const size_t* mid = rank + (rank_end - rank) / 2;
  double* at = first + (*mid - base);
  std::nth_element(first, at, last);
  select_ranks(first, at, rank, mid, base);
  select_ranks(at + 1, last, mid + 1, rank_end, *mid + 1);
}

template <class T>
int32_t minmax(const Task& t, uint64_t mask) {
  if (const int32_t st = missing_output(t, mask, {{VSL_SS_MIN, fMin}, {VSL_SS_MAX, fMax}}); st != 0) return st;
  const View<T> v(t);
  for (rvn_int i = 0; i < v.p; ++i) {
    if (!v.used(i) || v.n <= 0) continue;
    double lo = v.at(i, 0), hi = lo;
    for (rvn_int j = 1; j < v.n; ++j) {
      lo = std::min(lo, v.at(i, j));
      hi = std::max(hi, v.at(i, j));
    }
    if (mask & VSL_SS_MIN) v.put(fMin, i, lo);
    if (mask & VSL_SS_MAX) v.put(fMax, i, hi);
  }
  return VSL_STATUS_OK;
}

template <class T>
int32_t quantiles(const Task& t, uint64_t mask, uint64_t qbit, int nfield, int ofield, int qfield) {
  const View<T> v(t);
  const rvn_int nq = int_at(t, t.field[nfield], 0);
  const T* order = static_cast<const T*>(t.field[ofield]);
  const bool want_q = (mask & qbit) != 0;
  if (want_q && (nq <= 0 || order == nullptr)) return VSL_SS_ERROR_BAD_QUANT_ORDER;
  if (const int32_t st = missing_output(
          t, mask, {{qbit, qfield}, {VSL_SS_ORDER_STATS, fOrderStats}});
      st != 0)
    return st;
  for (rvn_int k = 0; want_q && k < nq; ++k)
    if (!(order[k] >= 0 && order[k] <= 1)) return VSL_SS_ERROR_BAD_QUANT_ORDER;
  // The quantiles alone need only their order statistics in place.
  std::vector<size_t> ranks;
  const bool whole = (mask & VSL_SS_ORDER_STATS) != 0;
  if (want_q && !whole && v.n > 0) {
    for (rvn_int k = 0; k < nq; ++k) {
      const auto [lo, hi] = quantile_ranks(cells(v.n), static_cast<double>(order[k]));
      ranks.push_back(lo);
      ranks.push_back(hi);
    }
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  }
  for (rvn_int i = 0; (want_q || whole) && i < v.p; ++i) {
    if (!v.used(i) || v.n <= 0) continue;
    std::vector<double> s = whole ? sorted_variable(v, i) : variable(v, i);
    if (!whole) select_ranks(s.data(), s.data() + s.size(), ranks.data(), ranks.data() + ranks.size(), 0);
    if (want_q)
      if (T* o = v.out(qfield))
        for (rvn_int k = 0; k < nq; ++k) o[i * nq + k] = static_cast<T>(quantile(s, order[k]));
    if (mask & VSL_SS_ORDER_STATS)
      if (T* o = v.out(fOrderStats))
        for (rvn_int j = 0; j < v.n; ++j) o[i * v.n + j] = static_cast<T>(s[static_cast<size_t>(j)]);
  }
  return VSL_STATUS_OK;
}

// The streaming quantiles' parameters (the accuracy first): a number
// that is not a number is refused.
template <class T>
int32_t stream_parameters(const Task& t) {
  const rvn_int n = int_at(t, t.field[fSqNParams], 0);
  const T* params = static_cast<const T*>(t.field[fSqParams]);
  for (rvn_int k = 0; params != nullptr && k < n; ++k)
    if (std::isnan(params[k])) return VSL_SS_ERROR_BAD_PARAMETER;
  return VSL_STATUS_OK;
}

template <class T>
int32_t sort(const Task& t, uint64_t) {
  const View<T> v(t);
  T* o = v.out(fSorted);
  if (o == nullptr) return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  const bool rows = int_at(t, t.field[fSortedStorage], VSL_SS_MATRIX_STORAGE_ROWS) == VSL_SS_MATRIX_STORAGE_ROWS;
  for (rvn_int i = 0; i < v.p; ++i) {
    if (!v.used(i)) continue;
    const auto s = sorted_variable(v, i);
    for (rvn_int j = 0; j < v.n; ++j) o[rows ? i * v.n + j : j * v.p + i] = static_cast<T>(s[static_cast<size_t>(j)]);
  }
  return VSL_STATUS_OK;
}

template <class T>
int32_t mad(const Task& t, uint64_t mask) {
  if (const int32_t st = missing_output(t, mask, {{VSL_SS_MDAD, fMdad}, {VSL_SS_MNAD, fMnad}}); st != 0) return st;
  const View<T> v(t);
  for (rvn_int i = 0; i < v.p; ++i) {
    if (!v.used(i) || v.n <= 0) continue;
    const auto s = sorted_variable(v, i);
    if (mask & VSL_SS_MDAD) {
      const double med = quantile(s, 0.5);
      std::vector<double> d(s.size());
      for (size_t j = 0; j < s.size(); ++j) d[j] = std::fabs(s[j] - med);
      std::sort(d.begin(), d.end());
      v.put(fMdad, i, quantile(d, 0.5));
    }
    if (mask & VSL_SS_MNAD) {
      double m = 0;
      for (double x : s) m += x;
      m /= static_cast<double>(s.size());
      double a = 0;
      for (double x : s) a += std::fabs(x - m);
      v.put(fMnad, i, a / static_cast<double>(s.size()));
    }
  }
  return VSL_STATUS_OK;
}

// Pooled and group estimates: observation j belongs to group g[j]
// (0 to G - 1). Group means (G rows of dim) and, for each group whose
// entry of the group-covariance indices is nonzero, its covariance (dim by
// dim, the groups one after another); the pooled mean over all
// observations and the pooled covariance, the sum of the groups' squared
// deviations over N - G.
template <class T>
int32_t pooled(const Task& t, uint64_t mask) {
  const View<T> v(t);
  const void* g = t.field[fGroups];
  if (g == nullptr) return VSL_SS_ERROR_BAD_GROUP_INDC;
  if (const int32_t st = missing_output(t, mask,
                                        {{VSL_SS_POOLED_MEAN, fPooledMean}, {VSL_SS_POOLED_COV, fPooledCov},
                                         {VSL_SS_GROUP_MEAN, fGroupMeans}, {VSL_SS_GROUP_COV, fGroupCovs}});
      st != 0)
    return st;
  const size_t step = t.head.int_width ? 8 : 4;
  const auto group = [&](rvn_int j) { return int_at(t, static_cast<const char*>(g) + j * step, -1); };
  rvn_int ngroups = 0;
  for (rvn_int j = 0; j < v.n; ++j) {
    if (group(j) < 0) return VSL_SS_ERROR_BAD_GROUP_INDC;
    ngroups = std::max(ngroups, group(j) + 1);
  }
  const auto p = static_cast<size_t>(v.p), G = static_cast<size_t>(ngroups);
  std::vector<double> count(cells(G), 0), mean(cells(G, p), 0), total(cells(p), 0), dev(cells(G, p, p), 0);
  for (rvn_int j = 0; j < v.n; ++j) {
    const auto k = static_cast<size_t>(group(j));
    count[k] += 1;
    for (size_t i = 0; i < p; ++i) {
      mean[k * p + i] += v.at(static_cast<rvn_int>(i), j);
      total[i] += v.at(static_cast<rvn_int>(i), j);
    }
  }
  for (size_t k = 0; k < G; ++k)
    for (size_t i = 0; i < p; ++i) mean[k * p + i] /= std::max(count[k], 1.0);
  for (rvn_int j = 0; j < v.n; ++j) {
    const auto k = static_cast<size_t>(group(j));
    for (size_t a = 0; a < p; ++a)
      for (size_t b = 0; b < p; ++b)
        dev[(k * p + a) * p + b] += (v.at(static_cast<rvn_int>(a), j) - mean[k * p + a]) *
                                     (v.at(static_cast<rvn_int>(b), j) - mean[k * p + b]);
  }
  if (mask & VSL_SS_POOLED_MEAN)
    for (size_t i = 0; i < p; ++i) v.put(fPooledMean, static_cast<rvn_int>(i), total[i] / static_cast<double>(v.n));
  if (mask & VSL_SS_GROUP_MEAN)
    for (size_t k = 0; k < G * p; ++k) v.put(fGroupMeans, static_cast<rvn_int>(k), mean[k]);
  if (mask & VSL_SS_POOLED_COV) {
    if (static_cast<double>(v.n) <= static_cast<double>(G)) return VSL_SS_ERROR_BAD_OBSERV_N;
    for (size_t a = 0; a < p * p; ++a) {
      double sum = 0;
      for (size_t k = 0; k < G; ++k) sum += dev[k * p * p + a];
      v.put(fPooledCov, static_cast<rvn_int>(a), sum / static_cast<double>(v.n - ngroups));
    }
  }
  if (mask & VSL_SS_GROUP_COV) {
    const void* want = t.field[fGroupCovIndices];
    size_t slot = 0;
    for (size_t k = 0; k < G; ++k) {
      if (want != nullptr && int_at(t, static_cast<const char*>(want) + k * step, 1) == 0) continue;
      for (size_t a = 0; a < p * p; ++a)
        v.put(fGroupCovs, static_cast<rvn_int>(slot * p * p + a), dev[k * p * p + a] / std::max(count[k] - 1, 1.0));
      ++slot;
    }
  }
  return VSL_STATUS_OK;
}

// Partial covariance and correlation of the variables marked 1 in the
// partial-covariance indices given those marked -1, from the covariance
// matrix of the task (full storage): S_yy - S_yz S_zz^-1 S_zy, by
// Gaussian elimination on S_zz; results full, y by y.
template <class T>
int32_t partial(const Task& t, uint64_t mask) {
  const rvn_int p = int_at(t, t.head.dimension, 0);
  const T* cov = static_cast<const T*>(t.field[fCov]);
  const void* idx = t.field[fPartialIdx];
  if (cov == nullptr || idx == nullptr) return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  if (const int32_t st =
          missing_output(t, mask, {{VSL_SS_PARTIAL_COV, fPartialCov}, {VSL_SS_PARTIAL_COR, fPartialCor}});
      st != 0)
    return st;
  const size_t step = t.head.int_width ? 8 : 4;
  std::vector<rvn_int> y, z;
  for (rvn_int i = 0; i < p; ++i) {
    const rvn_int k = int_at(t, static_cast<const char*>(idx) + i * step, 0);
    if (k == 1) y.push_back(i);
    if (k == -1) z.push_back(i);
  }
  const size_t ny = y.size(), nz = z.size();
  // X = S_zz^-1 S_zy, solved in place with partial pivoting.
  std::vector<double> a(cells(nz, nz)), x(cells(nz, ny));
  for (size_t r = 0; r < nz; ++r) {
    for (size_t c = 0; c < nz; ++c) a[r * nz + c] = cov[z[r] * p + z[c]];
    for (size_t c = 0; c < ny; ++c) x[r * ny + c] = cov[z[r] * p + y[c]];
  }
  for (size_t col = 0; col < nz; ++col) {
    size_t piv = col;
    for (size_t r = col + 1; r < nz; ++r)
      if (std::fabs(a[r * nz + col]) > std::fabs(a[piv * nz + col])) piv = r;
    if (a[piv * nz + col] == 0) return VSL_SS_ERROR_BAD_PARAMETER;
    for (size_t c = 0; c < nz; ++c) std::swap(a[col * nz + c], a[piv * nz + c]);
    for (size_t c = 0; c < ny; ++c) std::swap(x[col * ny + c], x[piv * ny + c]);
    for (size_t r = 0; r < nz; ++r) {
      if (r == col) continue;
      const double f = a[r * nz + col] / a[col * nz + col];
      for (size_t c = 0; c < nz; ++c) a[r * nz + c] -= f * a[col * nz + c];
      for (size_t c = 0; c < ny; ++c) x[r * ny + c] -= f * x[col * ny + c];
    }
  }
  std::vector<double> pc(cells(ny, ny));
  for (size_t r = 0; r < ny; ++r)
    for (size_t c = 0; c < ny; ++c) {
      double v = cov[y[r] * p + y[c]];
      for (size_t k = 0; k < nz; ++k) v -= cov[y[r] * p + z[k]] * x[k * ny + c] / a[k * nz + k];
      pc[r * ny + c] = v;
    }
  T* out_cov = static_cast<T*>(const_cast<void*>(t.field[fPartialCov]));
  T* out_cor = static_cast<T*>(const_cast<void*>(t.field[fPartialCor]));
  for (size_t r = 0; r < ny; ++r)
    for (size_t c = 0; c < ny; ++c) {
      if ((mask & VSL_SS_PARTIAL_COV) && out_cov) out_cov[r * ny + c] = static_cast<T>(pc[r * ny + c]);
      if ((mask & VSL_SS_PARTIAL_COR) && out_cor)
        out_cor[r * ny + c] = static_cast<T>(pc[r * ny + c] / std::sqrt(pc[r * ny + r] * pc[c * ny + c]));
    }
  return VSL_STATUS_OK;
}

// The nearest correlation matrix by spectral clipping: the eigenvalues of
// the given correlation matrix (full storage, by cyclic Jacobi rotations)
// below a small positive floor raised to it, the matrix rebuilt and scaled
// back to a unit diagonal.
template <class T>
int32_t parametrize(const Task& t) {
  const rvn_int p = int_at(t, t.head.dimension, 0);
  const T* cor = static_cast<const T*>(t.field[fParamCor]);
  T* out = static_cast<T*>(const_cast<void*>(t.field[fParamOut]));
  if (cor == nullptr || out == nullptr) return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  const auto n = static_cast<size_t>(p);
  std::vector<double> a(cells(n, n)), v(cells(n, n), 0.0);
  for (size_t i = 0; i < n * n; ++i) a[i] = cor[i];
  for (size_t i = 0; i < n; ++i) v[i * n + i] = 1;
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) off += a[i * n + j] * a[i * n + j];
    if (off < 1e-30) break;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) {
        if (a[i * n + j] == 0) continue;
        const double theta = (a[j * n + j] - a[i * n + i]) / (2 * a[i * n + j]);
        const double tn = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(tn * tn + 1), s = tn * c;
        for (size_t k = 0; k < n; ++k) {
          const double aki = a[k * n + i], akj = a[k * n + j];
          a[k * n + i] = c * aki - s * akj;
          a[k * n + j] = s * aki + c * akj;
        }
        for (size_t k = 0; k < n; ++k) {
          const double aik = a[i * n + k], ajk = a[j * n + k];
          a[i * n + k] = c * aik - s * ajk;
          a[j * n + k] = s * aik + c * ajk;
        }
        for (size_t k = 0; k < n; ++k) {
          const double vki = v[k * n + i], vkj = v[k * n + j];
          v[k * n + i] = c * vki - s * vkj;
          v[k * n + j] = s * vki + c * vkj;
        }
      }
  }
  constexpr double kFloor = 1e-8;
  std::vector<double> b(cells(n, n), 0.0);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      for (size_t k = 0; k < n; ++k) b[i * n + j] += v[i * n + k] * std::max(a[k * n + k], kFloor) * v[j * n + k];
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      out[i * n + j] = static_cast<T>(b[i * n + j] / std::sqrt(b[i * n + i] * b[j * n + j]));
  return VSL_STATUS_OK;
}

// ---------------------------------------------------------------- outliers

// The lower Cholesky factor of the symmetric q by q matrix a (full); false
// when it is not positive definite.
bool cholesky(std::vector<double>& a, size_t q) {
  for (size_t i = 0; i < q; ++i)
    for (size_t j = 0; j <= i; ++j) {
      double s = a[i * q + j];
      for (size_t k = 0; k < j; ++k) s -= a[i * q + k] * a[j * q + k];
      if (i == j) {
        if (!(s > 0)) return false;
        a[i * q + i] = std::sqrt(s);
      } else {
        a[i * q + j] = s / a[j * q + j];
      }
    }
  for (size_t i = 0; i < q; ++i)
    for (size_t j = i + 1; j < q; ++j) a[i * q + j] = 0;
  return true;
}


// The regularized lower incomplete gamma function P(a, x): its series
// below a + 1, its continued fraction (Lentz's evaluation) above.
double gamma_p(double a, double x) {
  if (x <= 0) return 0;
  const double lead = std::exp(a * std::log(x) - x - std::lgamma(a));
  if (x < a + 1) {
    double term = 1 / a, sum = term;
    for (int k = 1; k < 1000 && std::fabs(term) > 1e-17 * std::fabs(sum); ++k) sum += term *= x / (a + k);
    return sum * lead;
  }
  constexpr double tiny = 1e-300;
  double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int k = 1; k < 1000; ++k) {
    const double an = -k * (k - a);
    b += 2;
    d = an * d + b;
    d = std::fabs(d) < tiny ? tiny : d;
    c = b + an / c;
    c = std::fabs(c) < tiny ? tiny : c;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < 1e-16) break;
  }
  return 1 - lead * h;
}

// The point below which the chi-square distribution of k degrees of
// freedom puts probability 1 - tail (bisection on P(k/2, x/2)).
double chi2_upper_quantile(double k, double tail) {
  double lo = 0, hi = k + 10;
  while (1 - gamma_p(k / 2, hi / 2) > tail) hi *= 2;
  for (int it = 0; it < 200 && hi - lo > 1e-12 * hi; ++it) {
    const double mid = 0.5 * (lo + hi);
    (1 - gamma_p(k / 2, mid / 2) > tail ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Observations as rows of q used variables.
template <class T>
std::vector<double> used_rows(const View<T>& v, rvn_int& q) {
  std::vector<rvn_int> vars;
  for (rvn_int i = 0; i < v.p; ++i)
    if (v.used(i)) vars.push_back(i);
  q = static_cast<rvn_int>(vars.size());
  std::vector<double> x(cells(v.n, q));
  for (rvn_int j = 0; j < v.n; ++j)
    for (rvn_int k = 0; k < q; ++k) x[static_cast<size_t>(j * q + k)] = v.at(vars[static_cast<size_t>(k)], j);
  return x;
}

// Mean and the lower Cholesky factor of the unbiased covariance of the
// marked rows; false when the covariance is singular.
bool subset_moments(const std::vector<double>& x, rvn_int n, rvn_int q, const std::vector<char>& in,
                    std::vector<double>& mean, std::vector<double>& chol) {
  const auto Q = static_cast<size_t>(q);
  mean.assign(Q, 0.0);
  chol.assign(cells(Q, Q), 0.0);
  double r = 0;
  for (rvn_int j = 0; j < n; ++j)
    if (in[static_cast<size_t>(j)]) {
      r += 1;
      for (size_t k = 0; k < Q; ++k) mean[k] += x[static_cast<size_t>(j) * Q + k];
    }
  if (r < static_cast<double>(q) + 1) return false;
  for (auto& m : mean) m /= r;
  for (rvn_int j = 0; j < n; ++j)
    if (in[static_cast<size_t>(j)])
      for (size_t a = 0; a < Q; ++a)
        for (size_t b = 0; b <= a; ++b)
          chol[a * Q + b] += (x[static_cast<size_t>(j) * Q + a] - mean[a]) * (x[static_cast<size_t>(j) * Q + b] - mean[b]);
  for (auto& c : chol) c /= r - 1;
  for (size_t a = 0; a < Q; ++a) {
    for (size_t b = 0; b <= a; ++b) {
      double s = chol[a * Q + b];
      for (size_t k = 0; k < b; ++k) s -= chol[a * Q + k] * chol[b * Q + k];
      if (a == b) {
        if (!(s > 1e-12 * (1 + std::fabs(chol[a * Q + a])))) return false;
        chol[a * Q + a] = std::sqrt(s);
      } else {
        chol[a * Q + b] = s / chol[b * Q + b];
      }
    }
  }
  return true;
}

// Mahalanobis distances of all rows from a mean and a Cholesky factor.
std::vector<double> distances(const std::vector<double>& x, rvn_int n, rvn_int q, const std::vector<double>& mean,
                              const std::vector<double>& chol) {
  const auto Q = static_cast<size_t>(q);
  std::vector<double> d(cells(n)), z(cells(Q));
  for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
    double s = 0;
    for (size_t a = 0; a < Q; ++a) {
      double t = x[j * Q + a] - mean[a];
      for (size_t k = 0; k < a; ++k) t -= chol[a * Q + k] * z[k];
      z[a] = t / chol[a * Q + a];
      s += z[a] * z[a];
    }
    d[j] = std::sqrt(s);
  }
  return d;
}

// The m rows of smallest distance.
std::vector<char> nearest(const std::vector<double>& d, rvn_int m) {
  std::vector<size_t> order(d.size());
  for (size_t j = 0; j < order.size(); ++j) order[j] = j;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return d[a] < d[b]; });
  std::vector<char> in(d.size(), 0);
  for (rvn_int k = 0; k < m && k < static_cast<rvn_int>(order.size()); ++k) in[order[static_cast<size_t>(k)]] = 1;
  return in;
}

// The BACON subset of n rows of q variables (see outliers below), with its
// mean and the Cholesky factor of its covariance; a status.
int32_t bacon(const std::vector<double>& x, rvn_int n, rvn_int q, double init, double alpha, std::vector<char>& in,
              std::vector<double>& mean, std::vector<double>& chol) {
  if (q < 1 || n < 2 * q + 2) return VSL_SS_ERROR_BAD_OBSERV_N;
  const auto Q = static_cast<size_t>(q);
  std::vector<double> d(cells(n));
  if (init == VSL_SS_METHOD_BACON_MAHALANOBIS_INIT) {
    if (!subset_moments(x, n, q, std::vector<char>(static_cast<size_t>(n), 1), mean, chol))
      return VSL_SS_ERROR_BAD_OBSERV_N;
    d = distances(x, n, q, mean, chol);
  } else {
    std::vector<double> med(cells(Q)), col(cells(n));
    for (size_t k = 0; k < Q; ++k) {
      for (size_t j = 0; j < col.size(); ++j) col[j] = x[j * Q + k];
      std::sort(col.begin(), col.end());
      med[k] = quantile(col, 0.5);
    }
    for (size_t j = 0; j < d.size(); ++j) {
      double s = 0;
      for (size_t k = 0; k < Q; ++k) s += (x[j * Q + k] - med[k]) * (x[j * Q + k] - med[k]);
      d[j] = std::sqrt(s);
    }
  }
  rvn_int m = std::min<rvn_int>(4 * q, n);
  in = nearest(d, m);
  while (!subset_moments(x, n, q, in, mean, chol)) {
    if (++m > n) return VSL_SS_ERROR_BAD_OBSERV_N;
    in = nearest(d, m);
  }
  const double chi = std::sqrt(chi2_upper_quantile(static_cast<double>(q), alpha / static_cast<double>(n)));
  const double h = std::floor((static_cast<double>(n + q) + 1) / 2);
  double c_np = 1 + (static_cast<double>(q) + 1) / static_cast<double>(n - q);
  if (n - 1 - 3 * q > 0) c_np += 2.0 / static_cast<double>(n - 1 - 3 * q);
  for (int it = 0; it < 1000; ++it) {
    d = distances(x, n, q, mean, chol);
    double r = 0;
    for (char c : in) r += c;
    const double limit = (c_np + std::max(0.0, (h - r) / (h + r))) * chi;
    std::vector<char> next(in.size());
    for (size_t j = 0; j < next.size(); ++j) next[j] = d[j] < limit;
    if (next == in) break;
    // A subset too small for a regular covariance keeps the last one.
    std::vector<double> m2, c2;
    if (!subset_moments(x, n, q, next, m2, c2)) break;
    in.swap(next);
    mean.swap(m2);
    chol.swap(c2);
  }
  return VSL_STATUS_OK;
}

// BACON (Billor, Hadi and Velleman, 2000): from a basic subset of 4 q
// observations, nearest by Mahalanobis distance from the mean (the
// parameters' first entry VSL_SS_METHOD_BACON_MAHALANOBIS_INIT) or by
// Euclidean distance from the coordinate-wise median
// (VSL_SS_METHOD_BACON_MEDIAN_INIT), enlarged until its covariance is
// regular, the subset becomes the observations whose distance from it is
// below c_npr times the square root of the chi-square point of q degrees
// of freedom and tail alpha / n (alpha the second entry), until it stays
// the same. The weights are 1 for the final subset, 0 for the outliers.
template <class T>
int32_t outliers(const Task& t) {
  const View<T> v(t);
  T* w = v.out(fOutWeights);
  if (w == nullptr) return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  const rvn_int np = int_at(t, t.field[fOutN], 0);
  const T* params = static_cast<const T*>(t.field[fOutParams]);
  if (np < 0 || (np > 0 && params == nullptr)) return VSL_SS_ERROR_BAD_PARAMETER;
  const double init = np > 0 ? params[0] : VSL_SS_METHOD_BACON_MAHALANOBIS_INIT;
  const double alpha = np > 1 ? params[1] : 0.05;
  if ((init != VSL_SS_METHOD_BACON_MAHALANOBIS_INIT && init != VSL_SS_METHOD_BACON_MEDIAN_INIT) ||
      !(alpha > 0 && alpha < 1) || (np > 2 && !(params[2] >= 0)))
    return VSL_SS_ERROR_BAD_PARAMETER;
  rvn_int q = 0;
  const std::vector<double> x = used_rows(v, q);
  std::vector<char> in;
  std::vector<double> mean, chol;
  if (const int32_t st = bacon(x, v.n, q, init, alpha, in, mean, chol); st != 0) return st;
  for (rvn_int j = 0; j < v.n; ++j) w[j] = static_cast<T>(in[static_cast<size_t>(j)] ? 1 : 0);
  return VSL_STATUS_OK;
}

// ------------------------------------------------------ robust covariance

// Rocke's translated biweight with its constants M and c: weight 1 below
// M, (1 - ((d - M) / c)^2)^2 up to M + c, 0 beyond; rho its integral of
// d w(d), rho_inf its bound.
struct Biweight {
  double M, c;
  double weight(double d) const {
    if (d < M) return 1;
    if (d > M + c) return 0;
    const double t = (d - M) / c;
    return (1 - t * t) * (1 - t * t);
  }
  double rho(double d) const {
    if (d < M) return d * d / 2;
    const double e = std::min(d, M + c) - M, c2 = c * c, c4 = c2 * c2;
    return M * M / 2 + M * e - 2 * M * e * e * e / (3 * c2) + M * std::pow(e, 5) / (5 * c4) + e * e / 2 -
           std::pow(e, 4) / (2 * c2) + std::pow(e, 6) / (6 * c4);
  }
  double rho_inf() const { return M * M / 2 + 8 * M * c / 15 + c * c / 6; }
};

// E rho(d) for d the length of a standard normal vector of q coordinates
// (Simpson's rule on its density up to M + c, rho_inf beyond).
double expected_rho(const Biweight& b, double q) {
  const double top = b.M + b.c;
  constexpr int kSteps = 2000;
  const double h = top / kSteps, lnorm = (q / 2 - 1) * std::log(2.0) + std::lgamma(q / 2);
  const auto f = [&](double d) { return d > 0 ? b.rho(d) * std::exp((q - 1) * std::log(d) - d * d / 2 - lnorm) : 0.0; };
  double sum = f(0) + f(top);
  for (int k = 1; k < kSteps; ++k) sum += (k % 2 ? 4 : 2) * f(k * h);
  return sum * h / 3 + b.rho_inf() * (1 - gamma_p(q / 2, top * top / 2));
}

// The constants for q variables: M + c the chi point of tail arp (the
// asymptotic rejection probability), M such that the breakdown point
// E rho / rho_inf is the one asked for, or the largest this rejection
// probability allows.
Biweight biweight_for(double q, double breakdown, double arp) {
  const double top = std::sqrt(chi2_upper_quantile(q, arp));
  const auto ratio = [&](double M) {
    const Biweight b{M, top - M};
    return expected_rho(b, q) / b.rho_inf();
  };
  double lo = 0, hi = top * (1 - 1e-9);
  if (ratio(lo) <= breakdown) return Biweight{0, top};
  for (int it = 0; it < 100; ++it) {
    const double mid = 0.5 * (lo + hi);
    (ratio(mid) > breakdown ? lo : hi) = mid;
  }
  return Biweight{lo, top - lo};
}

// The robust mean and covariance by Rocke's translated-biweight
// S-estimator: from the BACON subset's mean and covariance, reweighted
// means and covariances, the scale set each time by
// (1/n) sum rho(d_i) = E rho under the normal, until the estimates move
// by less than the accuracy asked for. Parameters (VSL_SS_TBS_PARAMS_N):
// breakdown point, asymptotic rejection probability, accuracy, largest
// number of iterations.
template <class T>
int32_t robust_cov(const Task& t) {
  const View<T> v(t);
  T* rmean = v.out(fRMean);
  if (rmean == nullptr || v.out(fRCov) == nullptr) return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  const rvn_int np = int_at(t, t.field[fRN], 0);
  const T* params = static_cast<const T*>(t.field[fRParams]);
  if (np < 0 || (np > 0 && params == nullptr)) return VSL_SS_ERROR_BAD_PARAMETER;
  const double breakdown = np > 0 ? params[0] : 0.5, arp = np > 1 ? params[1] : 0.001;
  const double accuracy = np > 2 ? params[2] : 0.001, max_iter = np > 3 ? params[3] : 50;
  if (!(breakdown > 0 && breakdown <= 0.5) || !(arp > 0 && arp < 1) || !(accuracy > 0) || !(max_iter >= 1))
    return VSL_SS_ERROR_BAD_PARAMETER;
  rvn_int q = 0;
  const std::vector<double> x = used_rows(v, q);
  const rvn_int n = v.n;
  std::vector<char> in;
  std::vector<double> mean, chol;
  if (const int32_t st = bacon(x, n, q, VSL_SS_METHOD_BACON_MAHALANOBIS_INIT, 0.05, in, mean, chol); st != 0)
    return st;
  const auto Q = static_cast<size_t>(q);
  const Biweight bw = biweight_for(static_cast<double>(q), breakdown, arp);
  const double b0 = expected_rho(bw, static_cast<double>(q));
  // The covariance from its factor, and back.
  std::vector<double> cov(cells(Q, Q), 0.0);
  const auto from_chol = [&] {
    for (size_t a = 0; a < Q; ++a)
      for (size_t b = 0; b < Q; ++b) {
        double s = 0;
        for (size_t k = 0; k <= std::min(a, b); ++k) s += chol[a * Q + k] * chol[b * Q + k];
        cov[a * Q + b] = s;
      }
  };
  // Scales the covariance so that the mean rho of the distances is b0.
  const auto rescale = [&](std::vector<double>& d) {
    const auto mean_rho = [&](double k) {
      double s = 0;
      for (double di : d) s += bw.rho(di / k);
      return s / static_cast<double>(d.size());
    };
    double lo = 1e-8, hi = 1;
    while (mean_rho(hi) > b0 && hi < 1e300) hi *= 2;
    while (mean_rho(lo) < b0 && lo > 1e-300) lo /= 2;
    for (int it = 0; it < 200 && hi - lo > 1e-14 * hi; ++it) {
      const double mid = 0.5 * (lo + hi);
      (mean_rho(mid) > b0 ? lo : hi) = mid;
    }
    const double k = 0.5 * (lo + hi);
    for (double& di : d) di /= k;
    for (double& c : chol) c *= k;
  };
  std::vector<double> d = distances(x, n, q, mean, chol);
  rescale(d);
  from_chol();
  for (int it = 0; it < static_cast<int>(max_iter); ++it) {
    std::vector<double> m2(Q, 0.0), c2(cells(Q, Q), 0.0);
    double wsum = 0, wd2 = 0;
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
      const double w = bw.weight(d[j]);
      wsum += w;
      wd2 += w * d[j] * d[j];
      for (size_t a = 0; a < Q; ++a) m2[a] += w * x[j * Q + a];
    }
    if (!(wsum > 0) || !(wd2 > 0)) return VSL_SS_ERROR_BAD_OBSERV_N;
    for (double& m : m2) m /= wsum;
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
      const double w = bw.weight(d[j]);
      for (size_t a = 0; a < Q; ++a)
        for (size_t b = 0; b <= a; ++b) c2[a * Q + b] += w * (x[j * Q + a] - m2[a]) * (x[j * Q + b] - m2[b]);
    }
    for (double& c : c2) c *= static_cast<double>(q) / wd2;
    // Its Cholesky factor, then the scale.
    if (!cholesky(c2, Q)) return VSL_SS_ERROR_BAD_OBSERV_N;
    const std::vector<double> old_mean = mean, old_cov = cov;
    mean.swap(m2);
    chol.swap(c2);
    d = distances(x, n, q, mean, chol);
    rescale(d);
    from_chol();
    double change = 0, size = 0;
    for (size_t a = 0; a < Q; ++a) {
      change = std::max(change, std::fabs(mean[a] - old_mean[a]));
      size = std::max(size, std::fabs(mean[a]));
      for (size_t b = 0; b < Q; ++b) {
        change = std::max(change, std::fabs(cov[a * Q + b] - old_cov[a * Q + b]));
        size = std::max(size, std::fabs(cov[a * Q + b]));
      }
    }
    if (change <= accuracy * (1 + size)) break;
  }
  // Results by variable, the unused ones left as they are.
  size_t a = 0;
  std::vector<rvn_int> vars;
  for (rvn_int i = 0; i < v.p; ++i)
    if (v.used(i)) vars.push_back(i);
  for (a = 0; a < Q; ++a) {
    rmean[vars[a]] = static_cast<T>(mean[a]);
    for (size_t b = 0; b <= a; ++b) v.store_sym(fRCov, fRCovStorage, vars[a], vars[b], cov[a * Q + b]);
  }
  return VSL_STATUS_OK;
}

// -------------------------------------------------------- missing values

}  // namespace

// The stream kernels of this library, for the imputations' draws.
extern "C" int32_t __vslNewStreamEx(void** stream, int32_t brng, int32_t n, const uint32_t* words);
extern "C" int32_t __vslDeleteStream(void** stream);
extern "C" int32_t _vsldRngGaussian(int32_t method, void* stream, int32_t n, double* r, double a, double sigma);
extern "C" int32_t _vsldRngGamma(int32_t method, void* stream, int32_t n, double* r, double alpha, double a,
                                 double beta);

namespace {

// The conditional normal law of the missing coordinates of one
// observation given the observed ones: its mean (written into the row)
// and the Cholesky factor of its covariance.
struct Conditional {
  std::vector<size_t> obs, mis;
  std::vector<double> factor;  // mis by mis
};
bool conditional(const double* row, const std::vector<char>& missing, const std::vector<double>& mu,
                 const std::vector<double>& sigma, size_t q, double* completed, Conditional& c) {
  c.obs.clear();
  c.mis.clear();
  for (size_t k = 0; k < q; ++k) (missing[k] ? c.mis : c.obs).push_back(k);
  const size_t no = c.obs.size(), nm = c.mis.size();
  for (size_t k = 0; k < q; ++k) completed[k] = row[k];
  if (nm == 0) return true;
  // Solve Sigma_OO [B' | r] = [Sigma_OM | x_O - mu_O].
  std::vector<double> soo(cells(no, no)), rhs(cells(no, nm + 1));
  for (size_t a = 0; a < no; ++a) {
    for (size_t b = 0; b < no; ++b) soo[a * no + b] = sigma[c.obs[a] * q + c.obs[b]];
    for (size_t m = 0; m < nm; ++m) rhs[a * (nm + 1) + m] = sigma[c.obs[a] * q + c.mis[m]];
    rhs[a * (nm + 1) + nm] = row[c.obs[a]] - mu[c.obs[a]];
  }
  if (no > 0 && !cholesky(soo, no)) return false;
  for (size_t col = 0; col <= nm; ++col) {
    for (size_t a = 0; a < no; ++a) {
      double t = rhs[a * (nm + 1) + col];
      for (size_t k = 0; k < a; ++k) t -= soo[a * no + k] * rhs[k * (nm + 1) + col];
      rhs[a * (nm + 1) + col] = t / soo[a * no + a];
    }
    for (size_t a = no; a-- > 0;) {
      double t = rhs[a * (nm + 1) + col];
      for (size_t k = a + 1; k < no; ++k) t -= soo[k * no + a] * rhs[k * (nm + 1) + col];
      rhs[a * (nm + 1) + col] = t / soo[a * no + a];
    }
  }
  c.factor.assign(cells(nm, nm), 0.0);
  for (size_t m = 0; m < nm; ++m) {
    double v = mu[c.mis[m]];
    for (size_t a = 0; a < no; ++a) v += sigma[c.mis[m] * q + c.obs[a]] * rhs[a * (nm + 1) + nm];
    completed[c.mis[m]] = v;
    for (size_t l = 0; l < nm; ++l) {
      double s = sigma[c.mis[m] * q + c.mis[l]];
      for (size_t a = 0; a < no; ++a) s -= sigma[c.mis[m] * q + c.obs[a]] * rhs[a * (nm + 1) + l];
      c.factor[m * nm + l] = s;
    }
  }
  // A conditional variance of zero (a coordinate the others determine)
  // leaves that coordinate at its mean.
  for (size_t m = 0; m < nm; ++m) c.factor[m * nm + m] += 1e-300;
  return cholesky(c.factor, nm);
}

// The EM iterations of the model from the start mu, sigma, until the
// largest change is within accuracy relative to the estimates' size. False
// where an observation's conditional law cannot be formed.
bool em_iterations(const std::vector<double>& x, const std::vector<char>& miss, size_t N, size_t Q, int iterations,
                   double accuracy, std::vector<double>& mu, std::vector<double>& sigma) {
  std::vector<double> row(Q);
  std::vector<char> rmiss(Q);
  Conditional cond;
  for (int it = 0; it < iterations; ++it) {
    std::vector<double> s1(Q, 0.0), s2(cells(Q, Q), 0.0);
    for (size_t j = 0; j < N; ++j) {
      std::copy(miss.begin() + static_cast<std::ptrdiff_t>(j * Q), miss.begin() + static_cast<std::ptrdiff_t>((j + 1) * Q), rmiss.begin());
      if (!conditional(&x[j * Q], rmiss, mu, sigma, Q, row.data(), cond)) return false;
      for (size_t a = 0; a < Q; ++a) {
        s1[a] += row[a];
        for (size_t b = 0; b < Q; ++b) s2[a * Q + b] += row[a] * row[b];
      }
      const size_t nm = cond.mis.size();
      for (size_t a = 0; a < nm; ++a)
        for (size_t b = 0; b < nm; ++b) {
          double c = 0;
          for (size_t k = 0; k <= std::min(a, b); ++k) c += cond.factor[a * nm + k] * cond.factor[b * nm + k];
          s2[cond.mis[a] * Q + cond.mis[b]] += c;
        }
    }
    double change = 0, size = 0;
    for (size_t a = 0; a < Q; ++a) {
      const double nm = s1[a] / static_cast<double>(N);
      change = std::max(change, std::fabs(nm - mu[a]));
      size = std::max(size, std::fabs(nm));
      mu[a] = nm;
    }
    for (size_t a = 0; a < Q; ++a)
      for (size_t b = 0; b < Q; ++b) {
        const double ns = s2[a * Q + b] / static_cast<double>(N) - mu[a] * mu[b];
        change = std::max(change, std::fabs(ns - sigma[a * Q + b]));
        size = std::max(size, std::fabs(ns));
        sigma[a * Q + b] = ns;
      }
    if (change <= accuracy * (1 + size)) break;
  }
  return true;
}

// count standard normal numbers from the stream into z.
void standard_normals(void* stream, double* z, size_t count) {
  if (count > 0) _vsldRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, stream, static_cast<int32_t>(count), z, 0.0, 1.0);
}

// The P-step of data augmentation: Sigma from the inverse Wishart law of
// n - 1 degrees and the completed data's scatter, then the mean given Sigma,
// drawn from the stream. False where the scatter or the draw is not
// positive definite.
bool posterior_draw(void* stream, const std::vector<double>& completed, size_t N, size_t Q, std::vector<double>& z,
                    std::vector<double>& mu_c, std::vector<double>& sigma_c) {
  std::vector<double> mean(Q, 0.0), scatter(cells(Q, Q), 0.0);
  for (size_t j = 0; j < N; ++j)
    for (size_t a = 0; a < Q; ++a) mean[a] += completed[j * Q + a] / static_cast<double>(N);
  for (size_t j = 0; j < N; ++j)
    for (size_t a = 0; a < Q; ++a)
      for (size_t b = 0; b < Q; ++b)
        scatter[a * Q + b] += (completed[j * Q + a] - mean[a]) * (completed[j * Q + b] - mean[b]);
  // W = (L A)(L A)' ~ Wishart(n - 1, scatter^-1), L L' = scatter^-1
  // (from the factor U of the scatter, L = U^-T); Sigma = W^-1 =
  // (U' A^-T)(A^-1 U) with A lower, A_ii^2 chi-square of n - 1 - i.
  std::vector<double> u = scatter;
  if (!cholesky(u, Q)) return false;
  std::vector<double> a(cells(Q, Q), 0.0);
  standard_normals(stream, z.data(), Q * (Q - 1) / 2);
  for (size_t i = 0, at = 0; i < Q; ++i) {
    double g = 0;
    _vsldRngGamma(0, stream, 1, &g, (static_cast<double>(N) - 1 - static_cast<double>(i)) / 2, 0.0, 2.0);
    a[i * Q + i] = std::sqrt(g);
    for (size_t k = 0; k < i; ++k) a[i * Q + k] = z[at++];
  }
  // Sigma = G G' with G = U A^-T: solve G A' = U by columns.
  std::vector<double> g(cells(Q, Q), 0.0);
  for (size_t r = 0; r < Q; ++r)
    for (size_t c = Q; c-- > 0;) {
      double s = u[r * Q + c];
      for (size_t k = c + 1; k < Q; ++k) s -= g[r * Q + k] * a[k * Q + c];
      g[r * Q + c] = s / a[c * Q + c];
    }
  for (size_t r = 0; r < Q; ++r)
    for (size_t c = 0; c < Q; ++c) {
      double s = 0;
      for (size_t k = 0; k < Q; ++k) s += g[r * Q + k] * g[c * Q + k];
      sigma_c[r * Q + c] = s;
    }
  std::vector<double> f = sigma_c;
  if (!cholesky(f, Q)) return false;
  standard_normals(stream, z.data(), Q);
  for (size_t r = 0; r < Q; ++r) {
    double e = 0;
    for (size_t k = 0; k <= r; ++k) e += f[r * Q + k] * z[k];
    mu_c[r] = mean[r] + e / std::sqrt(static_cast<double>(N));
  }
  return true;
}

// The estimator's parameters (VSL_SS_MI_PARAMS_N of them, in this order).
struct Imputation {
  double em_iter, da_iter, accuracy, copies, marker, seed;
};

// The parameters read and tested; no prior is taken. Answers the status.
template <class T>
int32_t read_imputation(const Task& t, Imputation& s) {
  const rvn_int np = int_at(t, t.field[fMvN], 0);
  const T* params = static_cast<const T*>(t.field[fMvParams]);
  if (np < VSL_SS_MI_PARAMS_N || params == nullptr) return VSL_SS_ERROR_BAD_PARAMETER;
  s = Imputation{params[0], params[1], params[2], params[3], params[4], params[5]};
  if (!(s.em_iter >= 1 && s.em_iter <= 1e6) || !(s.da_iter >= 0 && s.da_iter <= 1e6) || !(s.accuracy > 0) ||
      !(s.copies >= 0 && s.copies <= 1e6) || !(s.seed >= 0 && s.seed < 4294967296.0) ||
      int_at(t, t.field[fMvPriorN], 0) != 0)
    return VSL_SS_ERROR_BAD_PARAMETER;
  return VSL_STATUS_OK;
}

// The observations, observation after observation: x the values (zero
// where missing), miss which are missing (equal to the marker, or NaN where
// the marker is NaN), missing how many are.
struct Observed {
  size_t n, q;
  std::vector<double> x;
  std::vector<char> miss;
  size_t missing = 0;
};

template <class T>
Observed read_observed(const View<T>& v, double marker) {
  const bool nan_marks = std::isnan(marker);
  Observed o{static_cast<size_t>(v.n), static_cast<size_t>(v.p), {}, {}};
  const size_t N = o.n, Q = o.q;
  o.x.resize(cells(N, Q));
  o.miss.resize(cells(N, Q));
  for (size_t j = 0; j < N; ++j)
    for (size_t k = 0; k < Q; ++k) {
      const double e = v.at(static_cast<rvn_int>(k), static_cast<rvn_int>(j));
      o.miss[j * Q + k] = nan_marks ? std::isnan(e) : e == marker;
      o.missing += o.miss[j * Q + k];
      o.x[j * Q + k] = o.miss[j * Q + k] ? 0.0 : e;
    }
  return o;
}

// The start of the EM iterations: the caller's initial estimates (the mean,
// then the covariance's lower triangle by rows) where all P are given, or
// each variable's observed mean and variance. False where a variable has
// fewer than two observed values.
template <class T>
bool start_estimates(const Task& t, const Observed& o, size_t P, std::vector<double>& mu, std::vector<double>& sigma) {
  const size_t N = o.n, Q = o.q;
  const T* init = static_cast<const T*>(t.field[fMvInit]);
  if (init != nullptr && int_at(t, t.field[fMvInitN], 0) >= static_cast<rvn_int>(P)) {
    for (size_t k = 0; k < Q; ++k) mu[k] = init[k];
    for (size_t a = 0, at = Q; a < Q; ++a)
      for (size_t b = 0; b <= a; ++b, ++at) sigma[a * Q + b] = sigma[b * Q + a] = init[at];
    return true;
  }
  for (size_t k = 0; k < Q; ++k) {
    double s = 0, s2 = 0, c = 0;
    for (size_t j = 0; j < N; ++j)
      if (!o.miss[j * Q + k]) s += o.x[j * Q + k], s2 += o.x[j * Q + k] * o.x[j * Q + k], c += 1;
    if (c < 2) return false;
    mu[k] = s / c;
    sigma[k * Q + k] = std::max(s2 / c - mu[k] * mu[k], 1e-12);
  }
  return true;
}

// The caller's estimates array: slot after slot of P values, the mean and
// the covariance's lower triangle by rows; a slot it has no room for is
// not stored.
template <class T>
struct EstimateSlots {
  T* out;
  rvn_int room;
  size_t q, per_slot;
  void put(size_t slot, const std::vector<double>& mean, const std::vector<double>& cov) const {
    if (out == nullptr || static_cast<size_t>(room) < (slot + 1) * per_slot) return;
    T* e = out + slot * per_slot;
    for (size_t k = 0; k < q; ++k) e[k] = static_cast<T>(mean[k]);
    for (size_t a = 0, at = q; a < q; ++a)
      for (size_t b = 0; b <= a; ++b, ++at) e[at] = static_cast<T>(cov[a * q + b]);
  }
};

// The I-step of data augmentation: every observation completed with its
// missing values drawn from their conditional law under mu, sigma. False
// where a conditional law cannot be formed.
bool impute_step(void* stream, const Observed& o, const std::vector<double>& mu, const std::vector<double>& sigma,
                 std::vector<double>& completed, std::vector<double>& z, std::vector<char>& rmiss, Conditional& cond) {
  const size_t N = o.n, Q = o.q;
  for (size_t j = 0; j < N; ++j) {
    std::copy(o.miss.begin() + static_cast<std::ptrdiff_t>(j * Q), o.miss.begin() + static_cast<std::ptrdiff_t>((j + 1) * Q), rmiss.begin());
    if (!conditional(&o.x[j * Q], rmiss, mu, sigma, Q, &completed[j * Q], cond)) return false;
    const size_t nm = cond.mis.size();
    standard_normals(stream, z.data(), nm);
    for (size_t a = 0; a < nm; ++a) {
      double e = 0;
      for (size_t k = 0; k <= a; ++k) e += cond.factor[a * nm + k] * z[k];
      completed[j * Q + cond.mis[a]] += e;
    }
  }
  return true;
}

// Data augmentation, copy after copy, on one MT19937 stream of the seed:
// each copy starts from the EM estimates mu, sigma and alternates T times
// the I-step and the P-step, then keeps a last I-step's missing values (in
// simulated, in storage order) and its last mean and covariance draw (in
// the estimates' slot after the EM one). Answers the status.
template <class T>
int32_t augment(const Imputation& s, const Observed& o, const std::vector<double>& mu,
                const std::vector<double>& sigma, T* simulated, const EstimateSlots<T>& estimates) {
  const size_t N = o.n, Q = o.q, m = static_cast<size_t>(s.copies);
  const int iterations = static_cast<int>(s.da_iter);
  void* stream = nullptr;
  const auto word = static_cast<uint32_t>(s.seed);
  if (__vslNewStreamEx(&stream, VSL_BRNG_MT19937, 1, &word) != 0) return VSL_SS_ERROR_ALLOCATION_FAILURE;
  int32_t status = VSL_STATUS_OK;
  std::vector<double> completed(cells(N, Q)), z(cells(Q, Q + 1));
  std::vector<char> rmiss(Q);
  Conditional cond;
  for (size_t copy = 0; copy < m && status == 0; ++copy) {
    std::vector<double> mu_c = mu, sigma_c = sigma;
    for (int it = 0; it <= iterations; ++it) {
      if (!impute_step(stream, o, mu_c, sigma_c, completed, z, rmiss, cond)) {
        status = VSL_SS_ERROR_BAD_OBSERV_N;
        break;
      }
      if (it == iterations) break;
      if (!posterior_draw(stream, completed, N, Q, z, mu_c, sigma_c)) {
        status = VSL_SS_ERROR_BAD_OBSERV_N;
        break;
      }
    }
    if (status != 0) break;
    size_t at = copy * o.missing;
    for (size_t j = 0; j < N; ++j)
      for (size_t k = 0; k < Q; ++k)
        if (o.miss[j * Q + k]) simulated[at++] = static_cast<T>(completed[j * Q + k]);
    estimates.put(1 + copy, mu_c, sigma_c);
  }
  __vslDeleteStream(&stream);
  return status;
}

// Missing values of the multivariate normal model: the maximum-likelihood
// mean and covariance by the EM algorithm, then m multiple imputations by
// data augmentation (Schafer, 1997) from them: each copy alternates T
// times drawing the missing values from their conditional laws and the
// mean and covariance from their posterior under the non-informative
// prior (an inverse Wishart draw by Bartlett's decomposition); the copy
// keeps its last draw of the missing values.
//
// Parameters (VSL_SS_MI_PARAMS_N): largest number of EM iterations, data
// augmentation iterations T, EM accuracy, number of copies m, the value
// that marks a missing observation (NaN: NaN marks it), the seed of the
// MT19937 stream of the draws. Optional initial estimates: the mean, then
// the covariance's lower triangle by rows. Results: the imputed values,
// m copies of one value per missing entry in storage order; the estimates,
// the EM mean and covariance (same layout), then, where there is room,
// each copy's last mean and covariance draw. No prior is taken.
template <class T>
int32_t missing_values(const Task& t) {
  const View<T> v(t);
  Imputation s{};
  if (const int32_t st = read_imputation<T>(t, s); st != VSL_STATUS_OK) return st;
  const Observed o = read_observed(v, s.marker);
  const size_t Q = o.q, P = Q + cells(Q, Q + 1) / 2, m = static_cast<size_t>(s.copies);
  T* simulated = v.out(fMvSimul);
  const EstimateSlots<T> estimates{v.out(fMvEst), int_at(t, t.field[fMvEstN], 0), Q, P};
  const rvn_int nsim = int_at(t, t.field[fMvSimulN], 0), nest = estimates.room;
  if ((m > 0 && o.missing > 0 && (simulated == nullptr || static_cast<size_t>(nsim) < m * o.missing)) ||
      (estimates.out != nullptr && static_cast<size_t>(nest) < P) || (estimates.out == nullptr && nest > 0))
    return VSL_SS_ERROR_BAD_OUTPUT_ADDR;
  std::vector<double> mu(Q, 0.0), sigma(cells(Q, Q), 0.0);
  if (!start_estimates<T>(t, o, P, mu, sigma)) return VSL_SS_ERROR_BAD_OBSERV_N;
  if (!em_iterations(o.x, o.miss, o.n, Q, static_cast<int>(s.em_iter), s.accuracy, mu, sigma))
    return VSL_SS_ERROR_BAD_OBSERV_N;
  estimates.put(0, mu, sigma);
  if (m == 0 || o.missing == 0) return VSL_STATUS_OK;
  return augment(s, o, mu, sigma, simulated, estimates);
}

// What creation checks: the dimension, and the observation count and
// layout where they are given (a task of the estimates that need no
// observations may leave them out; computing checks them again).
// A compute kernel on a task, or the status of a task whose data could not
// be addressed (its dimension by its observation count) or whose work
// arrays cannot be allocated: no exception leaves it.
template <class T, class F>
int32_t run(void* task, F&& f) {
  Task& t = task_of(task);
  const View<T> v(t);
  size_t bytes = 0;
  if (v.p > 0 && v.n > 0 &&
      (__builtin_mul_overflow(static_cast<size_t>(v.p), static_cast<size_t>(v.n), &bytes) ||
       __builtin_mul_overflow(bytes, sizeof(T), &bytes) || bytes > static_cast<size_t>(PTRDIFF_MAX)))
    return VSL_SS_ERROR_BAD_OBSERV_N;
  return rvn::standin::rng::guarded<VSL_SS_ERROR_ALLOCATION_FAILURE>([&] { return f(t); });
}

int32_t check_new_task(const void* dim, const void* n, const void* storage, int32_t width) {
  const auto value = [&](const void* a) { return width ? *static_cast<const rvn_int*>(a) : *static_cast<const int32_t*>(a); };
  if (dim == nullptr || value(dim) <= 0) return VSL_SS_ERROR_BAD_DIMEN;
  if (n != nullptr && value(n) < 0) return VSL_SS_ERROR_BAD_OBSERV_N;
  if (storage != nullptr && value(storage) != VSL_SS_MATRIX_STORAGE_ROWS && value(storage) != VSL_SS_MATRIX_STORAGE_COLS)
    return VSL_SS_ERROR_STORAGE_NOT_SUPPORTED;
  return VSL_STATUS_OK;
}

// ------------------------------------------------------------ the entries

// What each precision's entries share: the new task, and the editing of
// the task's fields by the arguments in the order of the entry's
// parameters (inlined into each entry). The estimates' entries take the
// task's own run of their precision's compute kernel.
[[gnu::always_inline]] inline int32_t new_task(void** task, const void* dim, const void* n, const void* storage,
                                               const void* x, const void* w, const void* indices, int32_t width) {
  if (task == nullptr) return VSL_SS_ERROR_BAD_TASK;
  if (const int32_t st = check_new_task(dim, n, storage, width); st != 0) return st;
  auto* t = new (std::nothrow) Task{};
  if (t == nullptr) return VSL_SS_ERROR_ALLOCATION_FAILURE;
  t->head = rvn_vsl_ss_task_head{width, dim, n, x, storage};
  t->field[fWeights] = w;
  t->field[fIndices] = indices;
  *task = t;
  return VSL_STATUS_OK;
}
[[gnu::always_inline]] inline int32_t edit_moments(void* task, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                   void* a7, void* a8) {
  void* v[] = {a2, a3, a4, a5, a6, a7, a8};
  return set_fields(task, {fMean, f2R, f3R, f4R, f2C, f3C, f4C}, v);
}
[[gnu::always_inline]] inline int32_t edit_sums(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                                void* a8) {
  void* v[] = {a2, a3, a4, a5, a6, a7, a8};
  return set_fields(task, {fSum, f2RS, f3RS, f4RS, f2CS, f3CS, f4CS}, v);
}
[[gnu::always_inline]] inline int32_t edit_cov_cor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  void* v[] = {a2, a3, a4, a5, a6};
  return set_fields(task, {fMean, fCov, fCovStorage, fCor, fCorStorage}, v);
}
[[gnu::always_inline]] inline int32_t edit_cp(void* task, void* a2, void* a3, void* a4, void* a5) {
  void* v[] = {a2, a3, a4, a5};
  return set_fields(task, {fMean, fSum, fCp, fCpStorage}, v);
}
[[gnu::always_inline]] inline int32_t edit_quantiles(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  void* v[] = {a2, a3, a4, a5, a6};
  return set_fields(task, {fQuantN, fQuantOrder, fQuants, fOrderStats, fOrderStorage}, v);
}
[[gnu::always_inline]] inline int32_t edit_pooled_covariance(void* task, void* a2, void* a3, void* a4, void* a5,
                                                             void* a6, void* a7) {
  void* v[] = {a2, a3, a4, a5, a6, a7};
  return set_fields(task, {fGroups, fPooledMean, fPooledCov, fGroupCovIndices, fGroupMeans, fGroupCovs}, v);
}
[[gnu::always_inline]] inline int32_t edit_partial_cov_cor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                           void* a7, void* a8, void* a9, void* a10) {
  void* v[] = {a2, a3, a4, a5, a6, a7, a9};
  return set_fields(task, {fPartialIdx, fCov, fCovStorage, fCor, fCorStorage, fPartialCov, fPartialCor}, v);
}
[[gnu::always_inline]] inline int32_t edit_mtx_parametrz(void* task, void* a2, void* a3, void* a4, void* a5) {
  void* v[] = {a2, a4};
  return set_fields(task, {fParamCor, fParamOut}, v);
}
[[gnu::always_inline]] inline int32_t edit_stream_quantiles(void* task, void* a2, void* a3, void* a4, void* a5,
                                                            void* a6) {
  void* v[] = {a2, a3, a4, a5, a6};
  return set_fields(task, {fSqN, fSqOrder, fSqQuants, fSqNParams, fSqParams}, v);
}
// Kept by no field: their estimates are not computed.
[[gnu::always_inline]] inline int32_t edit_rcov(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  void* v[] = {a2, a3, a4, a5, a6};
  return set_fields(task, {fRCovStorage, fRN, fRParams, fRMean, fRCov}, v);
}
[[gnu::always_inline]] inline int32_t edit_out_detect(void* task, void* a2, void* a3, void* a4) {
  void* v[] = {a2, a3, a4};
  return set_fields(task, {fOutN, fOutParams, fOutWeights}, v);
}
[[gnu::always_inline]] inline int32_t edit_missing_vals(void* task, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                        void* a7, void* a8, void* a9, void* a10, void* a11) {
  void* v[] = {a2, a3, a4, a5, a6, a7, a8, a9, a10, a11};
  return set_fields(task,
                    {fMvN, fMvParams, fMvInitN, fMvInit, fMvPriorN, fMvPrior, fMvSimulN, fMvSimul, fMvEstN, fMvEst}, v);
}

}  // namespace

// The entries in double.
RVN_RNG_EXPORT int32_t __vsldSSNewTask(void** task, const void* dim, const void* n, const void* storage, const void* x,
                                       const void* w, const void* indices, int32_t width) {
  return new_task(task, dim, n, storage, x, w, indices, width);
}
RVN_RNG_EXPORT int32_t __vsldSSEditTask(void* task, rvn_int code, const void* a) { return edit_task(task, code, a); }
RVN_RNG_EXPORT int32_t __vsldSSEditMoments(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                           void* a8) {
  return edit_moments(task, a2, a3, a4, a5, a6, a7, a8);
}
RVN_RNG_EXPORT int32_t __vsldSSEditSums(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                        void* a8) {
  return edit_sums(task, a2, a3, a4, a5, a6, a7, a8);
}
RVN_RNG_EXPORT int32_t __vsldSSEditCovCor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_cov_cor(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vsldSSEditCP(void* task, void* a2, void* a3, void* a4, void* a5) {
  return edit_cp(task, a2, a3, a4, a5);
}
RVN_RNG_EXPORT int32_t __vsldSSEditQuantiles(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_quantiles(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vsldSSEditPooledCovariance(void* task, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                    void* a7) {
  return edit_pooled_covariance(task, a2, a3, a4, a5, a6, a7);
}
RVN_RNG_EXPORT int32_t _vsldSSPooledCovariance(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return pooled<double>(t, mask); });
}
RVN_RNG_EXPORT int32_t __vsldSSEditPartialCovCor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                                 void* a8, void* a9, void* a10) {
  return edit_partial_cov_cor(task, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}
RVN_RNG_EXPORT int32_t _vsldSSPartialCovariance(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return partial<double>(t, mask); });
}
RVN_RNG_EXPORT int32_t __vsldSSEditMtxParametrz(void* task, void* a2, void* a3, void* a4, void* a5) {
  return edit_mtx_parametrz(task, a2, a3, a4, a5);
}
RVN_RNG_EXPORT int32_t _vsldSSCorParametrization(void* task, uint64_t, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return parametrize<double>(t); });
}
RVN_RNG_EXPORT int32_t __vsldSSEditStreamQuantiles(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_stream_quantiles(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vsldSSEditRCov(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_rcov(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t _vsldSSRobustCovariance(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_TBS) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return robust_cov<double>(t); });
}
RVN_RNG_EXPORT int32_t __vsldSSEditOutDetect(void* task, void* a2, void* a3, void* a4) {
  return edit_out_detect(task, a2, a3, a4);
}
RVN_RNG_EXPORT int32_t _vsldSSOutliersDetection(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_BACON) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return outliers<double>(t); });
}
RVN_RNG_EXPORT int32_t __vsldSSEditMissingVals(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                               void* a8, void* a9, void* a10, void* a11) {
  return edit_missing_vals(task, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}
RVN_RNG_EXPORT int32_t _vsldSSMissingValues(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_MI) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return missing_values<double>(t); });
}
RVN_RNG_EXPORT int32_t _vsldSSBasic(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return basic<double>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vsldSSMinmax(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return minmax<double>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vsldSSSort(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return sort<double>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vsldSSMAD(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return mad<double>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vsldSSQuantiles(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task,
                     [&](Task& t) { return quantiles<double>(t, mask, VSL_SS_QUANTS, fQuantN, fQuantOrder, fQuants); });
}
RVN_RNG_EXPORT int32_t _vsldSSStreamQuantiles(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  if (const int32_t st = stream_parameters<double>(task_of(task)); st != 0) return st;
  return run<double>(task, [&](Task& t) {
    return quantiles<double>(t, mask & ~VSL_SS_ORDER_STATS, VSL_SS_STREAM_QUANTS, fSqN, fSqOrder, fSqQuants);
  });
}

// The entries in float.
RVN_RNG_EXPORT int32_t __vslsSSNewTask(void** task, const void* dim, const void* n, const void* storage, const void* x,
                                       const void* w, const void* indices, int32_t width) {
  return new_task(task, dim, n, storage, x, w, indices, width);
}
RVN_RNG_EXPORT int32_t __vslsSSEditTask(void* task, rvn_int code, const void* a) { return edit_task(task, code, a); }
RVN_RNG_EXPORT int32_t __vslsSSEditMoments(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                           void* a8) {
  return edit_moments(task, a2, a3, a4, a5, a6, a7, a8);
}
RVN_RNG_EXPORT int32_t __vslsSSEditSums(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                        void* a8) {
  return edit_sums(task, a2, a3, a4, a5, a6, a7, a8);
}
RVN_RNG_EXPORT int32_t __vslsSSEditCovCor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_cov_cor(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vslsSSEditCP(void* task, void* a2, void* a3, void* a4, void* a5) {
  return edit_cp(task, a2, a3, a4, a5);
}
RVN_RNG_EXPORT int32_t __vslsSSEditQuantiles(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_quantiles(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vslsSSEditPooledCovariance(void* task, void* a2, void* a3, void* a4, void* a5, void* a6,
                                                    void* a7) {
  return edit_pooled_covariance(task, a2, a3, a4, a5, a6, a7);
}
RVN_RNG_EXPORT int32_t _vslsSSPooledCovariance(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return pooled<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t __vslsSSEditPartialCovCor(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                                 void* a8, void* a9, void* a10) {
  return edit_partial_cov_cor(task, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}
RVN_RNG_EXPORT int32_t _vslsSSPartialCovariance(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return partial<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t __vslsSSEditMtxParametrz(void* task, void* a2, void* a3, void* a4, void* a5) {
  return edit_mtx_parametrz(task, a2, a3, a4, a5);
}
RVN_RNG_EXPORT int32_t _vslsSSCorParametrization(void* task, uint64_t, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return parametrize<float>(t); });
}
RVN_RNG_EXPORT int32_t __vslsSSEditStreamQuantiles(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_stream_quantiles(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t __vslsSSEditRCov(void* task, void* a2, void* a3, void* a4, void* a5, void* a6) {
  return edit_rcov(task, a2, a3, a4, a5, a6);
}
RVN_RNG_EXPORT int32_t _vslsSSRobustCovariance(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_TBS) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return robust_cov<float>(t); });
}
RVN_RNG_EXPORT int32_t __vslsSSEditOutDetect(void* task, void* a2, void* a3, void* a4) {
  return edit_out_detect(task, a2, a3, a4);
}
RVN_RNG_EXPORT int32_t _vslsSSOutliersDetection(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_BACON) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return outliers<float>(t); });
}
RVN_RNG_EXPORT int32_t __vslsSSEditMissingVals(void* task, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                                               void* a8, void* a9, void* a10, void* a11) {
  return edit_missing_vals(task, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}
RVN_RNG_EXPORT int32_t _vslsSSMissingValues(void* task, uint64_t, rvn_int method, const void*) {
  if (method != VSL_SS_METHOD_MI) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return missing_values<float>(t); });
}
RVN_RNG_EXPORT int32_t _vslsSSBasic(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return basic<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vslsSSMinmax(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return minmax<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vslsSSSort(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return sort<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vslsSSMAD(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return mad<float>(t, mask); });
}
RVN_RNG_EXPORT int32_t _vslsSSQuantiles(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task,
                    [&](Task& t) { return quantiles<float>(t, mask, VSL_SS_QUANTS, fQuantN, fQuantOrder, fQuants); });
}
RVN_RNG_EXPORT int32_t _vslsSSStreamQuantiles(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  if (const int32_t st = stream_parameters<float>(task_of(task)); st != 0) return st;
  return run<float>(task, [&](Task& t) {
    return quantiles<float>(t, mask & ~VSL_SS_ORDER_STATS, VSL_SS_STREAM_QUANTS, fSqN, fSqOrder, fSqQuants);
  });
}

RVN_RNG_EXPORT int32_t __vsliSSEditTask(void* task, rvn_int code, const void* a) { return edit_task(task, code, a); }

RVN_RNG_EXPORT int32_t __vslSSDeleteTask(void** task) {
  if (task == nullptr || *task == nullptr) return VSL_SS_ERROR_BAD_TASK;
  delete static_cast<Task*>(*task);
  *task = nullptr;
  return VSL_STATUS_OK;
}
