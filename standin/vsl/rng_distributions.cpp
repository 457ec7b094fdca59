// The stand-in's distribution kernels: n values of one distribution drawn
// from a stream. Continuous distributions by inversion or by their usual
// transformations of uniform and Gaussian numbers (in double precision,
// rounded for the single-precision kernels), the uniform numbers drawn in
// blocks and the Gaussian ones computed on vectors (Box-Muller on SLEEF's
// functions at the tier's width, inversion on the library's own inverse
// distribution function); gamma, binomial and Poisson
// numbers from the standard library's distributions over the stream's
// words, hypergeometric ones by inversion or H2PE. A stream that runs dry
// (an abstract stream whose call-back gives nothing, a registered
// generator that fails) ends the call with its status. Parameters outside the distribution's domain, NaN or infinite
// ones included, and missing arrays are refused with VSL_ERROR_BADARGS
// before anything is drawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>
#include <random>
#include <type_traits>
#include <vector>

#include "rng_stream.hpp"
#include "sleef_kernel.hpp"

namespace {

using namespace rvn::standin::rng;
constexpr int32_t kAccurate = VSL_RNG_METHOD_ACCURACY_FLAG;
constexpr double kPi = std::numbers::pi;
constexpr int32_t kBad = VSL_ERROR_BADARGS;

// True when every value is a finite number.
template <class... V>
bool finite(V... v) {
  return (std::isfinite(static_cast<double>(v)) && ...);
}

// The vector functions of this library's tier.
namespace vec {
using rvn::standin::vml::simd::vd;
using rvn::standin::vml::simd::load;
using rvn::standin::vml::simd::store;
constexpr int W = rvn::standin::vml::simd::width<double>::value;
inline vd log(vd x) { return RVN_LANES_SLEEF(log, u10)(x); }
inline vd sqrt(vd x) { return RVN_LANES_SLEEF(sqrt, u05)(x); }
inline vd splat(double v) {
  vd r;
  for (int k = 0; k < W; ++k) r[k] = v;
  return r;
}
}  // namespace vec

// The library's own vector inverse of the standard normal distribution
// function at full accuracy (table index 2, whose form is cdfnorminv_d),
// which inversion runs over each block of uniform numbers.
extern "C" const rvn_vml_kernel_d_1i_1o rvn_vml_kernel_dCdfNormInv_ttab[];
constexpr int kFullAccuracy = 2;

// Inversion of a block of m numbers in (0, 1) (m at most Block) by that
// kernel, grouped. Its form computes each lane on its own, and a register
// whose lanes all take the same of its ways (the centre by erf's series,
// the middle quantile with erfc's tail form, the tail quantile) computes
// that way alone, where a register of mixed numbers computes every way
// its lanes take: so the numbers go to the kernel grouped by their way,
// each group filled up to whole registers, and the results back to their
// places. The same bits as the kernel over the block in order, special
// results, status and flags included (the kernel treats them itself).
template <int32_t Block>
void inverse_normals(const double* u, double* z, int32_t m) {
  constexpr int W = rvn::standin::vml::simd::width<double>::value;
  static_assert(Block <= 32767);
  // Each number and its place written at the end of all three groups and
  // counted in its own: no branch on the random numbers, no count kept in
  // memory. The kernel computes each group in place.
  alignas(64) double g[3][Block + W];
  int16_t from[3][Block];
  int32_t c0 = 0, c1 = 0, c2 = 0;
  for (int32_t k = 0; k < m; ++k) {
    const double p = u[k], pt = std::min(p, 1.0 - p);
    const int way = (pt < 0.2) + (pt <= rvn::standin::vml::simd::kQuantileTail);
    g[0][c0] = g[1][c1] = g[2][c2] = p;
    from[0][c0] = from[1][c1] = from[2][c2] = static_cast<int16_t>(k);
    c0 += way == 0;
    c1 += way == 1;
    c2 += way == 2;
  }
  const int32_t count[3] = {c0, c1, c2};
  for (int way = 0; way < 3; ++way) {
    const int32_t c = count[way];
    if (c == 0) continue;
    double* x = g[way];
    int32_t whole = c;
    for (; whole % W != 0; ++whole) x[whole] = x[0];
    rvn_vml_kernel_dCdfNormInv_ttab[kFullAccuracy](whole, x, x);
    const int16_t* place = from[way];
    for (int32_t j = 0; j < c; ++j) z[place[j]] = x[j];
  }
}

// n standard normal numbers by the method: 0 Box-Muller (one number of
// each pair of uniform numbers), 1 Box-Muller with both numbers of each
// pair, 2 inversion. Uniform numbers are drawn in blocks and the functions
// computed on vectors.
void normals(Record& r, int32_t method, double* z, int32_t n) {
  using namespace vec;
  constexpr int32_t kBlock = 512;  // a multiple of 2 W
  alignas(64) double u[2 * kBlock];
  for (int32_t i = 0; i < n; i += kBlock) {
    const int32_t m = n - i < kBlock ? n - i : kBlock;
    double* out = z + i;
    if (method == VSL_RNG_METHOD_GAUSSIAN_ICDF) {
      // The uniform numbers lie in (0, 1): no element meets an error.
      next_us(r, u, m);
      inverse_normals<kBlock>(u, out, m);
      continue;
    }
    // Pairs (u1, u2) in u: radius sqrt(-2 log u1), angle 2 pi u2; the
    // sine first, then (both numbers) the cosine.
    const bool both = method == VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2;
    const int32_t pairs = both ? (m + 1) / 2 : m;
    next_us(r, u, 2 * pairs);
    alignas(64) double sn[kBlock], cs[kBlock];
    for (int32_t k = 0; k < pairs; k += W) {
      double u1[W], u2[W];
      for (int j = 0; j < W; ++j) {
        const bool in = k + j < pairs;
        u1[j] = in ? u[2 * (k + j)] : 0.5;
        u2[j] = in ? u[2 * (k + j) + 1] : 0.5;
      }
      const vd rad = sqrt(splat(-2.0) * log(load(u1)));
      const auto sc = RVN_LANES_SLEEF(sincospi, u05)(splat(2.0) * load(u2));
      double s_[W], c_[W];
      store(s_, rad * sc.x);
      store(c_, rad * sc.y);
      for (int j = 0; j < W && k + j < pairs; ++j) {
        sn[k + j] = s_[j];
        cs[k + j] = c_[j];
      }
    }
    if (both) {
      for (int32_t k = 0; k < m; ++k) out[k] = (k & 1) ? cs[k / 2] : sn[k / 2];
    } else {
      std::memcpy(out, sn, static_cast<size_t>(m) * sizeof(double));
    }
  }
}

// Fills out[0..n) with f(x) of numbers x that draw(x, m) gives in blocks
// of m; the stream's status.
template <class T, class Draw, class F>
int32_t fill_blocks(Record& r, int32_t n, T* out, Draw draw, F f) {
  r.failed = 0;
  constexpr int32_t kBlock = 512;
  alignas(64) double x[kBlock];
  for (int32_t i = 0; i < n; i += kBlock) {
    const int32_t m = n - i < kBlock ? n - i : kBlock;
    draw(x, m);
    for (int32_t k = 0; k < m; ++k) out[i + k] = static_cast<T>(f(x[k]));
  }
  return r.failed;
}
// f(z) of standard normal numbers z, and f(u) of uniform numbers u.
template <class T, class F>
int32_t fill_normal(Record& r, int32_t method, int32_t n, T* out, F f) {
  return fill_blocks(r, n, out, [&](double* z, int32_t m) { normals(r, method, z, m); }, f);
}
template <class T, class F>
int32_t fill_uniform(Record& r, int32_t n, T* out, F f) {
  return fill_blocks(r, n, out, [&](double* u, int32_t m) { next_us(r, u, m); }, f);
}

// Fills out[0..n) with f() and returns the stream's status.
template <class T, class F>
int32_t fill(Record& r, int32_t n, T* out, F f) {
  r.failed = 0;
  for (int32_t i = 0; i < n; ++i) out[i] = static_cast<T>(f());
  return r.failed;
}

// Values of the accurate methods stay in their interval.
template <class T>
T clamp_to(T v, T lo, T hi) {
  return v < lo ? lo : (v >= hi ? std::nextafter(hi, lo) : v);
}

template <class T>
int32_t uniform(int32_t method, void* s, int32_t n, T* out, T a, T b) {
  if (!finite(a, b) || !(a < b)) return kBad;
  const double lo = a, width = static_cast<double>(b) - a;
  if constexpr (std::is_same_v<T, double>) {
    if ((method & kAccurate) == 0) {
      Record& r = record(s);
      r.failed = 0;
      next_us(r, out, n, lo, width);
      return r.failed;
    }
  }
  if (method & kAccurate)
    return fill_uniform(record(s), n, out, [&](double u) { return clamp_to(static_cast<T>(lo + width * u), a, b); });
  return fill_uniform(record(s), n, out, [&](double u) { return lo + width * u; });
}

template <class T>
int32_t gaussian(int32_t method, void* s, int32_t n, T* out, T a, T sigma) {
  if (!finite(a, sigma) || !(sigma > 0)) return kBad;
  const double mean = a, scale = sigma;
  return fill_normal(record(s), method, n, out, [&](double z) { return mean + scale * z; });
}

// r = a + T z for a lower triangular factor T stored full (row by row),
// packed (its lower triangle row by row) or as its diagonal.
template <class T>
int32_t gaussian_mv(int32_t method, void* s, int32_t n, T* out, rvn_int dim, rvn_int storage, const T* a,
                    const T* t) {
  if (a == nullptr || t == nullptr || dim <= 0 || storage < VSL_MATRIX_STORAGE_FULL ||
      storage > VSL_MATRIX_STORAGE_DIAGONAL)
    return kBad;
  Record& r = record(s);
  r.failed = 0;
  // The normals of a few vectors at a time, in one draw; their array is
  // made before anything is drawn, so that a failure leaves the stream as
  // it was.
  const int32_t per = static_cast<int32_t>(std::max<rvn_int>(1, 512 / dim));
  require_memory(static_cast<size_t>(per) * static_cast<size_t>(dim), sizeof(double));
  std::vector<double> zs(static_cast<size_t>(per * dim));
  for (int32_t v = 0; v < n; ++v) {
    if (v % per == 0) normals(r, method, zs.data(), static_cast<int32_t>(std::min<rvn_int>(n - v, per) * dim));
    const double* z = zs.data() + static_cast<rvn_int>(v % per) * dim;
    T* y = out + static_cast<rvn_int>(v) * dim;
    for (rvn_int i = 0; i < dim; ++i) {
      double sum = a[i];
      if (storage == VSL_MATRIX_STORAGE_DIAGONAL) {
        sum += t[i] * z[i];
      } else {
        for (rvn_int j = 0; j <= i; ++j) {
          const T tij = storage == VSL_MATRIX_STORAGE_FULL ? t[i * dim + j] : t[i * (i + 1) / 2 + j];
          sum += tij * z[j];
        }
      }
      y[i] = static_cast<T>(sum);
    }
  }
  return r.failed;
}

// The continuous distributions by inversion of one uniform number u, for
// parameters in the distribution's domain: of a location and a scale p5,
// p6 (Weibull's: a shape, a location and a scale p5, p6, p7).
template <class T>
int32_t exponential(int32_t method, void* s, int32_t n, T* out, T p5, T p6) {
  if (!(finite(p5, p6) && p6 > 0)) return kBad;
  return fill_uniform(record(s), n, out, [&](double u) { return p5 - static_cast<double>(p6) * std::log(u); });
}
template <class T>
int32_t cauchy(int32_t method, void* s, int32_t n, T* out, T p5, T p6) {
  if (!(finite(p5, p6) && p6 > 0)) return kBad;
  return fill_uniform(record(s), n, out,
                      [&](double u) { return p5 + static_cast<double>(p6) * std::tan(kPi * (u - 0.5)); });
}
template <class T>
int32_t laplace(int32_t method, void* s, int32_t n, T* out, T p5, T p6) {
  if (!(finite(p5, p6) && p6 > 0)) return kBad;
  return fill_uniform(record(s), n, out, [&](double u) {
    return u < 0.5 ? p5 + static_cast<double>(p6) * std::log(2 * u)
                   : p5 - static_cast<double>(p6) * std::log(2 * (1 - u));
  });
}
template <class T>
int32_t rayleigh(int32_t method, void* s, int32_t n, T* out, T p5, T p6) {
  if (!(finite(p5, p6) && p6 > 0)) return kBad;
  return fill_uniform(record(s), n, out,
                      [&](double u) { return p5 + static_cast<double>(p6) * std::sqrt(-std::log(u)); });
}
template <class T>
int32_t gumbel(int32_t method, void* s, int32_t n, T* out, T p5, T p6) {
  if (!(finite(p5, p6) && p6 > 0)) return kBad;
  return fill_uniform(record(s), n, out,
                      [&](double u) { return p5 + static_cast<double>(p6) * std::log(-std::log(u)); });
}
template <class T>
int32_t weibull(int32_t method, void* s, int32_t n, T* out, T p5, T p6, T p7) {
  if (!(finite(p5, p6, p7) && p5 > 0 && p7 > 0)) return kBad;
  return fill_uniform(record(s), n, out,
                      [&](double u) { return p6 + static_cast<double>(p7) * std::pow(-std::log(u), 1.0 / p5); });
}

// Lognormal: b + beta exp(a + sigma z).
template <class T>
int32_t lognormal(int32_t method, void* s, int32_t n, T* out, T a, T sigma, T b, T beta) {
  if (!finite(a, sigma, b, beta) || !(sigma > 0 && beta > 0)) return kBad;
  const int32_t normal_method =
      (method & ~kAccurate) == 1 ? VSL_RNG_METHOD_GAUSSIAN_ICDF : VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2;
  return fill_normal(record(s), normal_method, n, out, [&](double z) { return b + beta * std::exp(a + sigma * z); });
}

template <class T>
int32_t gamma(int32_t method, void* s, int32_t n, T* out, T alpha, T a, T beta) {
  if (!finite(alpha, a, beta) || !(alpha > 0 && beta > 0)) return kBad;
  Record& r = record(s);
  Bits bits{r};
  std::gamma_distribution<double> g(alpha, 1.0);
  return fill(r, n, out, [&] { return a + beta * g(bits); });
}

template <class T>
int32_t beta(int32_t method, void* s, int32_t n, T* out, T p, T q, T a, T b) {
  if (!finite(p, q, a, b) || !(p > 0 && q > 0 && b > 0)) return kBad;
  Record& r = record(s);
  Bits bits{r};
  std::gamma_distribution<double> gx(p, 1.0), gy(q, 1.0);
  return fill(r, n, out, [&] {
    const double x = gx(bits), y = gy(bits);
    return a + b * (x / (x + y));
  });
}

// Hypergeometric: the marked items among s drawn without replacement from
// a lot of l holding m marked, in constant expected time whatever l. The
// parameters are first reduced to the smaller kind of item (n1 of them,
// the other n2) and the smaller of the sample and what is left (k), so
// that the count x of that kind lies in 0 .. min(n1, k), with probability
// f(x) proportional to C(n1, x) C(n2, k - x), log-concave, its mode M.
// Where M is below 10, x comes by inversion, a sequential search from 0
// (M + 1 steps or so); otherwise by Kachitvichyanukul and Schmeiser's
// H2PE (1985): a candidate from a hat of a rectangle of height f(M) over
// the cells M - 1.5 sd .. M + 1.5 sd and exponential tails on either side
// (their rates the log ratios of f at the rectangle's ends, which bound
// every ratio beyond by log-concavity), taken where a uniform number
// under the hat falls under f. f(x) / f(M) is the product of the
// neighbours' ratios near M and, further out, the exponential of the
// log factorials (the rejection is exact; the log factorials carry the
// rounding of numbers near 4.4e10 at l = 2^31, a few parts in 10^5 of a
// far cell's probability there).
class Hypergeometric {
 public:
  Hypergeometric(int32_t l, int32_t s, int32_t m)
      : l_(l), s_(s), flip_marked_(m > l - m), flip_sample_(s > l - s) {
    n1_ = flip_marked_ ? l - m : m;
    n2_ = l - n1_;
    k_ = flip_sample_ ? l - s : s;
    top_ = std::min(n1_, k_);
    mode_ = static_cast<int64_t>(std::floor((k_ + 1.0) * (n1_ + 1.0) / (l + 2.0)));
    if (top_ == 0) return;
    if (mode_ < 10) {  // f(0) = C(n2, k) / C(l, k)
      p0_ = std::exp(log_factorial(n2_) - log_factorial(n2_ - k_) - log_factorial(l_) + log_factorial(l_ - k_));
      return;
    }
    log_mode_ = log_f(mode_);
    const double lot = l, var = (lot - k_) * k_ * n1_ * n2_ / ((lot - 1) * lot * lot);
    const int64_t half = static_cast<int64_t>(std::floor(1.5 * std::sqrt(var)));
    xl_ = mode_ - half;
    xr_ = mode_ + half + 1;
    p1_ = static_cast<double>(xr_ - xl_);
    // A tail where there are cells beyond the rectangle.
    if (xl_ >= 1) {
      left_rate_ = std::log(ratio(xl_));
      p2_ = p1_ + relative(xl_) / left_rate_;
    } else {
      p2_ = p1_;
    }
    if (xr_ <= top_) {
      right_rate_ = -std::log(ratio(xr_));
      p3_ = p2_ + relative(xr_ - 1) / right_rate_;
    } else {
      p3_ = p2_;
    }
  }
  int32_t draw(Record& r) const {
    const int64_t x = top_ == 0 ? 0 : mode_ < 10 ? inversion(r) : h2pe(r);
    const int64_t y = flip_sample_ ? n1_ - x : x;
    return static_cast<int32_t>(flip_marked_ ? s_ - y : y);
  }

 private:
  // f(x) / f(x - 1).
  double ratio(int64_t x) const {
    return (static_cast<double>(n1_ - x + 1) * static_cast<double>(k_ - x + 1)) /
           (static_cast<double>(x) * static_cast<double>(n2_ - k_ + x));
  }
  static double log_factorial(int64_t x) {
    int sign = 0;
    return lgamma_r(static_cast<double>(x) + 1.0, &sign);
  }
  // log f(x) but for a term that does not depend on x.
  double log_f(int64_t x) const {
    return -(log_factorial(x) + log_factorial(n1_ - x) + log_factorial(k_ - x) + log_factorial(n2_ - k_ + x));
  }
  // f(x) / f(M) for a cell x of the range: near M the product of the
  // ratios between, further out from the log factorials.
  double relative(int64_t x) const {
    constexpr int64_t kNear = 16;
    if (x > mode_ + kNear || x < mode_ - kNear) return std::exp(log_f(x) - log_mode_);
    double f = 1;
    for (int64_t i = mode_ + 1; i <= x; ++i) f *= ratio(i);
    for (int64_t i = x + 1; i <= mode_; ++i) f /= ratio(i);
    return f;
  }
  int64_t inversion(Record& r) const {
    for (;;) {
      double u = next_u(r), p = p0_;
      int64_t x = 0;
      while (u > p && x < top_) {
        u -= p;
        ++x;
        p *= ratio(x);
      }
      if (u <= p) return x;  // otherwise the rounding's lost mass: again
    }
  }
  int64_t h2pe(Record& r) const {
    for (;;) {
      const double u = next_u(r) * p3_;
      double v = next_u(r), cell;
      if (u < p1_) {
        cell = static_cast<double>(xl_) + std::floor(u);
      } else if (u < p2_) {
        cell = std::floor(static_cast<double>(xl_) + std::log(v) / left_rate_);
        if (cell < 0) continue;
        v *= (u - p1_) * left_rate_;
      } else {
        cell = std::floor(static_cast<double>(xr_) - std::log(v) / right_rate_);
        if (cell > static_cast<double>(top_)) continue;
        v *= (u - p2_) * right_rate_;
      }
      const auto x = static_cast<int64_t>(cell);
      if (x < 0 || x > top_) continue;
      if (v <= relative(x)) return x;
    }
  }

  int64_t l_, s_, n1_ = 0, n2_ = 0, k_ = 0, top_ = 0, mode_ = 0, xl_ = 0, xr_ = 0;
  bool flip_marked_, flip_sample_;
  double log_mode_ = 0, p0_ = 0, p1_ = 0, p2_ = 0, p3_ = 0, left_rate_ = 1, right_rate_ = 1;
};

// Poisson means the 32-bit results can hold: up to 2^31 - 2^21, where the
// largest result beyond 2^31 - 1 lies more than 700 standard deviations
// out. Larger, NaN and nonpositive means are refused.
constexpr double kMaxPoissonMean = 2147483648.0 - 2097152.0;
bool poisson_mean_ok(double lambda) { return lambda > 0 && lambda <= kMaxPoissonMean; }
int32_t poisson_value(int64_t k) { return static_cast<int32_t>(std::min<int64_t>(k, 2147483647)); }

}  // namespace

// The real distributions in single and double precision.
RVN_RNG_EXPORT int32_t _vslsRngUniform(int32_t m, void* s, int32_t n, float* r, float p5, float p6) {
  return uniform<float>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vsldRngUniform(int32_t m, void* s, int32_t n, double* r, double p5, double p6) {
  return uniform<double>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vslsRngGaussian(int32_t m, void* s, int32_t n, float* r, float p5, float p6) {
  return gaussian<float>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vsldRngGaussian(int32_t m, void* s, int32_t n, double* r, double p5, double p6) {
  return gaussian<double>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vslsRngExponential(int32_t m, void* s, int32_t n, float* r, float p5, float p6) {
  return exponential<float>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vsldRngExponential(int32_t m, void* s, int32_t n, double* r, double p5, double p6) {
  return exponential<double>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vslsRngCauchy(int32_t m, void* s, int32_t n, float* r, float p5, float p6) {
  return cauchy<float>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vsldRngCauchy(int32_t m, void* s, int32_t n, double* r, double p5, double p6) {
  return cauchy<double>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vslsRngLaplace(int32_t m, void* s, int32_t n, float* r, float p5, float p6) {
  return laplace<float>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vsldRngLaplace(int32_t m, void* s, int32_t n, double* r, double p5, double p6) {
  return laplace<double>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vslsRngRayleigh(int32_t m, void* s, int32_t n, float* r, float p5, float p6) {
  return rayleigh<float>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vsldRngRayleigh(int32_t m, void* s, int32_t n, double* r, double p5, double p6) {
  return rayleigh<double>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vslsRngGumbel(int32_t m, void* s, int32_t n, float* r, float p5, float p6) {
  return gumbel<float>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vsldRngGumbel(int32_t m, void* s, int32_t n, double* r, double p5, double p6) {
  return gumbel<double>(m, s, n, r, p5, p6);
}
RVN_RNG_EXPORT int32_t _vslsRngWeibull(int32_t m, void* s, int32_t n, float* r, float p5, float p6, float p7) {
  return weibull<float>(m, s, n, r, p5, p6, p7);
}
RVN_RNG_EXPORT int32_t _vsldRngWeibull(int32_t m, void* s, int32_t n, double* r, double p5, double p6, double p7) {
  return weibull<double>(m, s, n, r, p5, p6, p7);
}
RVN_RNG_EXPORT int32_t _vslsRngGamma(int32_t m, void* s, int32_t n, float* r, float p5, float p6, float p7) {
  return gamma<float>(m, s, n, r, p5, p6, p7);
}
RVN_RNG_EXPORT int32_t _vsldRngGamma(int32_t m, void* s, int32_t n, double* r, double p5, double p6, double p7) {
  return gamma<double>(m, s, n, r, p5, p6, p7);
}
RVN_RNG_EXPORT int32_t _vslsRngLognormal(int32_t m, void* s, int32_t n, float* r, float p5, float p6, float p7,
                                         float p8) {
  return lognormal<float>(m, s, n, r, p5, p6, p7, p8);
}
RVN_RNG_EXPORT int32_t _vsldRngLognormal(int32_t m, void* s, int32_t n, double* r, double p5, double p6, double p7,
                                         double p8) {
  return lognormal<double>(m, s, n, r, p5, p6, p7, p8);
}
RVN_RNG_EXPORT int32_t _vslsRngBeta(int32_t m, void* s, int32_t n, float* r, float p5, float p6, float p7, float p8) {
  return beta<float>(m, s, n, r, p5, p6, p7, p8);
}
RVN_RNG_EXPORT int32_t _vsldRngBeta(int32_t m, void* s, int32_t n, double* r, double p5, double p6, double p7,
                                    double p8) {
  return beta<double>(m, s, n, r, p5, p6, p7, p8);
}

RVN_RNG_EXPORT int32_t _vslsRngGaussianMV(int32_t m, void* s, int32_t n, float* r, rvn_int dim, rvn_int storage,
                                          const float* a, const float* t) {
  return guarded([&] { return gaussian_mv<float>(m, s, n, r, dim, storage, a, t); });
}
RVN_RNG_EXPORT int32_t _vsldRngGaussianMV(int32_t m, void* s, int32_t n, double* r, rvn_int dim, rvn_int storage,
                                          const double* a, const double* t) {
  return guarded([&] { return gaussian_mv<double>(m, s, n, r, dim, storage, a, t); });
}

RVN_RNG_EXPORT int32_t _vsliRngBernoulli(int32_t m, void* s, int32_t n, int32_t* out, double p) {
  if (!(p >= 0 && p <= 1)) return kBad;
  Record& r = record(s);
  return fill(r, n, out, [&] { return next_u(r) < p ? 1 : 0; });
}
RVN_RNG_EXPORT int32_t _vsliRngBinomial(int32_t m, void* s, int32_t n, int32_t* out, int32_t ntrial, double p) {
  if (ntrial <= 0 || !(p >= 0 && p <= 1)) return kBad;
  Record& r = record(s);
  Bits bits{r};
  std::binomial_distribution<int32_t> d(ntrial, p);
  return fill(r, n, out, [&] { return d(bits); });
}
RVN_RNG_EXPORT int32_t _vsliRngGeometric(int32_t m, void* s, int32_t n, int32_t* out, double p) {
  if (!(p > 0 && p < 1)) return kBad;
  Record& r = record(s);
  const double l = std::log1p(-p);
  return fill(r, n, out, [&] {
    const double k = std::floor(std::log(next_u(r)) / l);
    return k < 2147483647.0 ? static_cast<int32_t>(k) : 2147483647;
  });
}
RVN_RNG_EXPORT int32_t _vsliRngHypergeometric(int32_t m, void* s, int32_t n, int32_t* out, int32_t l, int32_t ss,
                                              int32_t mm) {
  if (ss < 0 || mm < 0 || l < std::max(ss, mm)) return kBad;
  Record& r = record(s);
  const Hypergeometric h(l, ss, mm);
  return fill(r, n, out, [&] { return h.draw(r); });
}
// Negative binomial of a real a: Poisson numbers of a gamma-distributed mean.
RVN_RNG_EXPORT int32_t _vsliRngNegbinomial(int32_t m, void* s, int32_t n, int32_t* out, double a, double p) {
  if (!finite(a) || !(a > 0 && p > 0 && p < 1)) return kBad;
  Record& r = record(s);
  Bits bits{r};
  std::gamma_distribution<double> g(a, (1 - p) / p);
  return fill(r, n, out, [&] {
    const double lambda = g(bits);
    if (!(lambda > 0)) return 0;
    if (!poisson_mean_ok(lambda)) return 2147483647;  // beyond what 32 bits hold
    std::poisson_distribution<int64_t> d(lambda);
    return poisson_value(d(bits));
  });
}
RVN_RNG_EXPORT int32_t _vsliRngPoisson(int32_t m, void* s, int32_t n, int32_t* out, double lambda) {
  if (!poisson_mean_ok(lambda)) return kBad;
  Record& r = record(s);
  Bits bits{r};
  std::poisson_distribution<int64_t> d(lambda);
  return fill(r, n, out, [&] { return poisson_value(d(bits)); });
}
RVN_RNG_EXPORT int32_t _vsliRngPoissonV(int32_t m, void* s, int32_t n, int32_t* out, const double* lambda) {
  if (lambda == nullptr) return kBad;
  for (int32_t i = 0; i < n; ++i)
    if (lambda[i] != 0 && !poisson_mean_ok(lambda[i])) return kBad;
  Record& r = record(s);
  Bits bits{r};
  int32_t i = 0;
  return fill(r, n, out, [&] {
    const double l = lambda[i++];
    if (l == 0) return 0;
    std::poisson_distribution<int64_t> d(l);
    return poisson_value(d(bits));
  });
}
RVN_RNG_EXPORT int32_t _vsliRngUniform(int32_t m, void* s, int32_t n, int32_t* out, int32_t a, int32_t b) {
  if (a >= b) return kBad;
  Record& r = record(s);
  const double width = static_cast<double>(b) - a;
  return fill(r, n, out, [&] {
    const auto k = static_cast<int64_t>(std::floor(a + width * next_u(r)));
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(k, a), int64_t{b} - 1));
  });
}
// The words at once (next_words gives the words of next_bits32, which is
// each generator's own output but for MCG31's and MRG32k3a's).
RVN_RNG_EXPORT int32_t _vsliRngUniformBits(int32_t m, void* s, int32_t n, uint32_t* out) {
  Record& r = record(s);
  if (r.kind == Kind::mcg31 || r.kind == Kind::mrg32k3a) return fill(r, n, out, [&] { return next_raw(r); });
  r.failed = 0;
  if (n > 0) next_words(r, out, n);
  return r.failed;
}
RVN_RNG_EXPORT int32_t _vsliRngUniformBits32(int32_t m, void* s, int32_t n, uint32_t* out) {
  Record& r = record(s);
  r.failed = 0;
  if (n > 0) next_words(r, out, n);
  return r.failed;
}
RVN_RNG_EXPORT int32_t _vsliRngUniformBits64(int32_t m, void* s, int32_t n, uint64_t* out) {
  Record& r = record(s);
  return fill(r, n, out, [&] {
    const uint64_t lo = next_bits32(r);
    return lo | (static_cast<uint64_t>(next_bits32(r)) << 32);
  });
}
