// The basic estimates: moments, sums, variation, covariance, correlation and
// cross-products.

#include "ss_task.hpp"

using namespace rvn::standin::ss;

namespace {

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
// The registers of sums a strip of the flat pattern keeps (8 / top
// registers of the pattern, a register of sums of each power for each): 8
// of the 16 an AVX2 or SSE processor has (the rest for the values and
// their powers), 8 of AVX-512's 32 too, so that every tier sums in the
// same strips.
constexpr int kFlatRegisters = 8;
// The cross-products' sums a pass over a variable's deviations keeps
// (8 registers and one for the values, on every tier).
constexpr int kCrossRegisters = 8;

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

// cp[b] += the sum of x d_b over a block for b = b0 .. end - 1, the
// variables' values d_b at d[b wide], R of them at a time: one read of x
// for R sums, each in a register of its own and added up in the order of
// the observations.
template <int R>
void cross_row(size_t b0, size_t end, rvn_int width, size_t wide, const double* x, const double* d, double* cp) {
  size_t b = b0;
  for (; b + R <= end; b += R) {
    lane_doubles s[R] = {};
    for (rvn_int j = 0; j < width; j += kLanes) {
      const lane_doubles xa = widen(x + j);
#pragma GCC unroll 8
      for (int k = 0; k < R; ++k) s[k] += xa * widen(d + (b + static_cast<size_t>(k)) * wide + j);
    }
    for (int k = 0; k < R; ++k) cp[b + static_cast<size_t>(k)] += lane_sum(s[k]);
  }
  if constexpr (R > 1)
    if (b < end) cross_row<R - 1>(b, end, width, wide, x, d, cp);
}

// cp[a q + b] += the sum of wd_a d_b over a block, b <= a, for q variables
// whose values are d (weighted: wd) from d[k width].
void cross_sums(size_t q, rvn_int width, const double* d, const double* wd, double* cp) {
  const auto wide = static_cast<size_t>(width);
  for (size_t a = 0; a < q; ++a) cross_row<kCrossRegisters>(0, a + 1, width, wide, wd + a * wide, d, cp + a * q);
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
  // The pattern's sums over a block's groups of kLanes observations (g
  // values each, the first at first), S registers of the pattern at a time
  // from value c on: a strip's Top S sums stay in registers while the
  // groups go by, then land in acc (Top rows of g), each sum added up in
  // the order of the groups. Shifted: less shift's pattern.
  template <int Top, int S, bool Shifted>
  static void flat_strips(const T* first, rvn_int groups, rvn_int g, rvn_int c, const double* shift, double* acc) {
    for (; c + S * kLanes <= g; c += S * kLanes) flat_strip<Top, S, Shifted>(first, groups, g, c, shift, acc);
    if constexpr (S > 1)
      if (c < g) flat_strips<Top, S - 1, Shifted>(first, groups, g, c, shift, acc);
  }
  template <int Top, int S, bool Shifted>
  static void flat_strip(const T* first, rvn_int groups, rvn_int g, rvn_int c, const double* shift, double* acc) {
    lane_doubles s[Top][S] = {}, at[S] = {};
    if constexpr (Shifted)
      for (int k = 0; k < S; ++k) at[k] = widen(shift + c + k * kLanes);
    for (rvn_int r = 0; r < groups; ++r) {
      const T* src = first + r * g + c;
#pragma GCC unroll 8
      for (int k = 0; k < S; ++k) {
        const lane_doubles a = Shifted ? widen(src + k * kLanes) - at[k] : widen(src + k * kLanes);
        lane_doubles t = a;
#pragma GCC unroll 4
        for (int e = 0; e < Top; ++e) {
          s[e][k] += t;
          t *= a;
        }
      }
    }
    for (int e = 0; e < Top; ++e)
      for (int k = 0; k < S; ++k) narrow(acc + e * g + c + k * kLanes, s[e][k]);
  }
  template <int Top>
  void flat_sums(rvn_int j0, rvn_int m, const double* shift, double* acc, double* out) const {
    const rvn_int g = v.p * kLanes, groups = m / kLanes;
    const T* first = v.x + j0 * v.p;
    if (shift != nullptr)
      flat_strips<Top, kFlatRegisters / Top, true>(first, groups, g, 0, shift, acc);
    else
      flat_strips<Top, kFlatRegisters / Top, false>(first, groups, g, 0, shift, acc);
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

}  // namespace

// The entries in double.
RVN_RNG_EXPORT int32_t _vsldSSBasic(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<double>(task, [&](Task& t) { return basic<double>(t, mask); });
}

// The entries in float.
RVN_RNG_EXPORT int32_t _vslsSSBasic(void* task, uint64_t mask, rvn_int method, const void*) {
  if (!known_method(method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
  return run<float>(task, [&](Task& t) { return basic<float>(t, mask); });
}
