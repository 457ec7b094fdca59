// The stand-in's distribution kernels: n values of one distribution drawn
// from a stream. Continuous distributions by inversion or by their usual
// transformations of uniform and Gaussian numbers (in double precision,
// rounded for the single-precision kernels); gamma, binomial and Poisson
// numbers from the standard library's distributions over the stream's
// words. A stream that runs dry (an abstract stream whose call-back gives
// nothing, a registered generator that fails) ends the call with its
// status. Parameters outside the distribution's domain, NaN or infinite
// ones included, and missing arrays are refused with VSL_ERROR_BADARGS
// before anything is drawn.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "rng_stream.hpp"

namespace {

using namespace rvn::standin::rng;
// A bit OR-ed onto the method number: uniform() tests it by itself, and lognormal() strips it
// before comparing the number.
constexpr int32_t kAccurate = VSL_RNG_METHOD_ACCURACY_FLAG;
constexpr double kPi = std::numbers::pi;
constexpr int32_t kBad = VSL_ERROR_BADARGS;

// True when every value is a finite number.
template <class... V>
bool finite(V... v) {
  // The range tests alone would let an infinity through (a < b holds for an infinite b), so the
  // kernels of real parameters ask this as well.
  return (std::isfinite(static_cast<double>(v)) && ...);
}

// The inverse of the standard normal distribution function: a rational
// first guess refined by one Halley step on erfc.
double normal_icdf(double p) {
  // Numerator a over denominator b serve the middle of the range in powers of (p - 0.5) squared; c
  // over d serve both tails in powers of sqrt(-2 log) of the tail's probability.
  static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                 1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                 6.680131188771972e+01,  -1.328068155288572e+01};
  static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                 -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                 3.754408661907416e+00};
  // The tails are p below 0.02425 and above 0.97575; between them r stays at or under 0.47575
  // squared, about 0.2263.
  constexpr double low = 0.02425;
  double x;
  if (p < low) {
    // For p = 0.01, log(p) is -4.605 and q is 3.035; the quotient is then close to -2.326.
    const double q = std::sqrt(-2 * std::log(p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  } else if (p <= 1 - low) {
    // The quotient is odd in q, so p = 0.5 gives x = 0 exactly, and the refinement below leaves it
    // there.
    const double q = p - 0.5, r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  } else {
    // The upper tail mirrors the lower one: the same coefficients taken at 1 - p, with the sign
    // turned.
    const double q = std::sqrt(-2 * std::log1p(-p));
    x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  }
  // 0.5 erfc(-x / sqrt 2) is the normal distribution function at x, so e is the error of the guess
  // measured in probability.
  const double e = 0.5 * std::erfc(-x / std::numbers::sqrt2) - p;
  // Dividing e by the normal density at x turns it into u, the Newton step in x.
  const double u = e * std::sqrt(2 * kPi) * std::exp(x * x / 2);
  // The density's derivative is -x times the density, which makes Halley's correction to the
  // Newton step the divisor 1 + x u / 2.
  return x - u / (1 + x * u / 2);
}

// Standard normal numbers by the method: 0 and 1 Box-Muller (one or both
// numbers of each pair), 2 inversion.
struct Normal {
  Record& r;
  int32_t method;
  // True while spare holds the unused half of a pair. It lives as long as the Normal, which the
  // kernels make anew on each call: three BOXMULLER2 numbers take four uniform ones, and the
  // fourth normal number is dropped with the object.
  bool have = false;
  double spare = 0;
  double operator()() {
    if (method == VSL_RNG_METHOD_GAUSSIAN_ICDF) return normal_icdf(next_u(r));
    if (method == VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2 && have) {
      have = false;
      return spare;
    }
    // The declarators are evaluated left to right, so the radius gets the first uniform number and
    // the angle the second. Swapping them would change every sequence.
    const double u1 = next_u(r), u2 = next_u(r);
    const double rad = std::sqrt(-2 * std::log(u1));
    // With u1 = exp(-2) the radius is 2, and u2 = 0.25 then returns 2 and keeps about 0. Methods
    // other than BOXMULLER2 never return the kept cosine, so each of their numbers costs two
    // uniform ones.
    spare = rad * std::cos(2 * kPi * u2);
    have = true;
    return rad * std::sin(2 * kPi * u2);
  }
};

// Fills out[0..n) with f() and returns the stream's status.
template <class T, class F>
int32_t fill(Record& r, int32_t n, T* out, F f) {
  // Cleared first, so that the status returned belongs to this call alone. The loop does not look
  // at it between numbers; with n at or below zero nothing is written and the status is 0.
  r.failed = 0;
  for (int32_t i = 0; i < n; ++i) out[i] = static_cast<T>(f());
  return r.failed;
}

// Values of the accurate methods stay in their interval.
template <class T>
T clamp_to(T v, T lo, T hi) {
  // The interval is half open: a value that reached hi becomes the largest T below it. In float on
  // [0, 1), a double of 1 - 2^-30 rounds to 1 and comes back as 1 - 2^-24.
  return v < lo ? lo : (v >= hi ? std::nextafter(hi, lo) : v);
}

template <class T>
int32_t uniform(int32_t method, void* s, int32_t n, T* out, T a, T b) {
  if (!finite(a, b) || !(a < b)) return kBad;
  Record& r = record(s);
  const bool accurate = (method & kAccurate) != 0;
  return fill(r, n, out, [&] {
    // b is widened before the subtraction, so for floats the width and the product are formed in
    // double and rounded to T once. That rounding can land on b, which is what the clamp is for.
    const T v = static_cast<T>(a + (static_cast<double>(b) - a) * next_u(r));
    return accurate ? clamp_to(v, a, b) : v;
  });
}

template <class T>
int32_t gaussian(int32_t method, void* s, int32_t n, T* out, T a, T sigma) {
  if (!finite(a, sigma) || !(sigma > 0)) return kBad;
  Record& r = record(s);
  // One object serves the whole call, and the lambda holds it by reference, so a kept half of a
  // pair reaches the next element.
  Normal z{r, method};
  return fill(r, n, out, [&] { return a + sigma * z(); });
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
  // This kernel does not go through fill(), so it clears the status itself.
  r.failed = 0;
  Normal zf{r, method};
  std::vector<double> z(static_cast<size_t>(dim));
  for (int32_t v = 0; v < n; ++v) {
    // Row i uses z[0] to z[i], so the whole vector is drawn before any row is summed. The pairs
    // run on across vectors: with dim = 3 and BOXMULLER2, the second number of the second pair
    // opens the next vector.
    for (auto& e : z) e = zf();
    T* y = out + static_cast<rvn_int>(v) * dim;
    for (rvn_int i = 0; i < dim; ++i) {
      double sum = a[i];
      if (storage == VSL_MATRIX_STORAGE_DIAGONAL) {
        sum += t[i] * z[i];
      } else {
        for (rvn_int j = 0; j <= i; ++j) {
          // Row 2, column 1 is element 2 * 3 + 1 = 7 of a full factor with dim = 3, and 3 + 1 = 4
          // of a packed one. As j stops at i, what a full factor holds above its diagonal is never
          // read.
          const T tij = storage == VSL_MATRIX_STORAGE_FULL ? t[i * dim + j] : t[i * (i + 1) / 2 + j];
          sum += tij * z[j];
        }
      }
      y[i] = static_cast<T>(sum);
    }
  }
  return r.failed;
}

// The continuous distributions by inversion of one uniform number; ok
// holds for parameters in the distribution's domain.
#define RVN_RNG_BY_U(name, params, ok, expr)                                                \
  template <class T>                                                                        \
  int32_t name(int32_t method, void* s, int32_t n, T* out, RVN_PP_PARAMS_##params) {         \
    if (!(ok)) return kBad;                                                                 \
    Record& r = record(s);                                                                  \
    return fill(r, n, out, [&] {                                                            \
      const double u = next_u(r);                                                           \
      return (expr);                                                                        \
    });                                                                                     \
  }
#define RVN_PP_PARAMS_2 T p5, T p6
#define RVN_PP_PARAMS_3 T p5, T p6, T p7
// Left without outer parentheses, since RVN_RNG_BY_U negates it as !(ok).
#define RVN_RNG_SCALE_OK finite(p5, p6) && p6 > 0
// The casts of p6 keep the float kernels in double until fill() rounds. Laplace's two branches
// meet at p5 for u = 0.5, where both logarithms are of 1. Rayleigh has no factor 2 under its root,
// so p6 squared is the mean square distance from p5.
RVN_RNG_BY_U(exponential, 2, RVN_RNG_SCALE_OK, p5 - static_cast<double>(p6) * std::log(u))
RVN_RNG_BY_U(cauchy, 2, RVN_RNG_SCALE_OK, p5 + static_cast<double>(p6) * std::tan(kPi * (u - 0.5)))
RVN_RNG_BY_U(laplace, 2, RVN_RNG_SCALE_OK,
             u < 0.5 ? p5 + static_cast<double>(p6) * std::log(2 * u) : p5 - static_cast<double>(p6) * std::log(2 * (1 - u)))
RVN_RNG_BY_U(rayleigh, 2, RVN_RNG_SCALE_OK, p5 + static_cast<double>(p6) * std::sqrt(-std::log(u)))
RVN_RNG_BY_U(gumbel, 2, RVN_RNG_SCALE_OK, p5 + static_cast<double>(p6) * std::log(-std::log(u)))
RVN_RNG_BY_U(weibull, 3, finite(p5, p6, p7) && p5 > 0 && p7 > 0,
             p6 + static_cast<double>(p7) * std::pow(-std::log(u), 1.0 / p5))

// Lognormal: b + beta exp(a + sigma z).
template <class T>
int32_t lognormal(int32_t method, void* s, int32_t n, T* out, T a, T sigma, T b, T beta) {
  if (!finite(a, sigma, b, beta) || !(sigma > 0 && beta > 0)) return kBad;
  Record& r = record(s);
  // Without the mask, method 1 with the accuracy bit set would fall to Box-Muller. Every number
  // but 1 takes BOXMULLER2.
  Normal z{r, (method & ~kAccurate) == 1 ? VSL_RNG_METHOD_GAUSSIAN_ICDF : VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2};
  return fill(r, n, out, [&] { return b + beta * std::exp(a + sigma * z()); });
}

template <class T>
int32_t gamma(int32_t method, void* s, int32_t n, T* out, T alpha, T a, T beta) {
  if (!finite(alpha, a, beta) || !(alpha > 0 && beta > 0)) return kBad;
  Record& r = record(s);
  Bits bits{r};
  // Drawn with scale 1, then scaled and shifted outside. The algorithm is the standard library's
  // own, so the values for a given stream depend on that library.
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
    // Two gamma numbers of equal scale give a beta number as x / (x + y): x = 1 and y = 3 give
    // 0.25, which a = 2 and b = 4 map to 3.
    const double x = gx(bits), y = gy(bits);
    return a + b * (x / (x + y));
  });
}

// Hypergeometric: the marked items among s drawn without replacement from
// a lot of l holding m marked.
int hypergeometric_one(Record& r, int32_t l, int32_t s, int32_t m) {
  int k = 0;
  int64_t lot = l, marked = m;
  // Each draw is marked with probability marked / lot. For l = 5, s = 2, m = 2 and u = 0.3 twice:
  // 1.5 < 2 counts one, then 1.2 < 1 fails, so k = 1. The loop ends early once no marked item is
  // left, so the uniform numbers used vary.
  for (int32_t i = 0; i < s && marked > 0; ++i, --lot) {
    if (next_u(r) * static_cast<double>(lot) < static_cast<double>(marked)) {
      ++k;
      --marked;
    }
  }
  return k;
}

// Poisson means the 32-bit results can hold: up to 2^31 - 2^21, where the
// largest result beyond 2^31 - 1 lies more than 700 standard deviations
// out. Larger, NaN and nonpositive means are refused.
constexpr double kMaxPoissonMean = 2147483648.0 - 2097152.0;
bool poisson_mean_ok(double lambda) { return lambda > 0 && lambda <= kMaxPoissonMean; }
// Capped while still 64 bits wide: 2147483650 becomes 2147483647 instead of wrapping to a negative
// number.
int32_t poisson_value(int64_t k) { return static_cast<int32_t>(std::min<int64_t>(k, 2147483647)); }

}  // namespace

#define RVN_RNG_REAL(D, f, P)                                                                              \
  RVN_RNG_EXPORT int32_t _vsls##D(int32_t m, void* s, int32_t n, float* r RVN_RNG_PF_##P) {                \
    return f<float>(m, s, n, r RVN_RNG_PA_##P);                                                            \
  }                                                                                                        \
  RVN_RNG_EXPORT int32_t _vsld##D(int32_t m, void* s, int32_t n, double* r RVN_RNG_PD_##P) {               \
    return f<double>(m, s, n, r RVN_RNG_PA_##P);                                                           \
  }
// Each list begins with its own comma, as it is pasted straight after the last fixed parameter or
// argument.
#define RVN_RNG_PF_2 , float p5, float p6
#define RVN_RNG_PD_2 , double p5, double p6
#define RVN_RNG_PA_2 , p5, p6
#define RVN_RNG_PF_3 , float p5, float p6, float p7
#define RVN_RNG_PD_3 , double p5, double p6, double p7
#define RVN_RNG_PA_3 , p5, p6, p7
#define RVN_RNG_PF_4 , float p5, float p6, float p7, float p8
#define RVN_RNG_PD_4 , double p5, double p6, double p7, double p8
#define RVN_RNG_PA_4 , p5, p6, p7, p8
RVN_RNG_REAL(RngUniform, uniform, 2)
RVN_RNG_REAL(RngGaussian, gaussian, 2)
RVN_RNG_REAL(RngExponential, exponential, 2)
RVN_RNG_REAL(RngCauchy, cauchy, 2)
RVN_RNG_REAL(RngLaplace, laplace, 2)
RVN_RNG_REAL(RngRayleigh, rayleigh, 2)
RVN_RNG_REAL(RngGumbel, gumbel, 2)
RVN_RNG_REAL(RngWeibull, weibull, 3)
RVN_RNG_REAL(RngGamma, gamma, 3)
RVN_RNG_REAL(RngLognormal, lognormal, 4)
RVN_RNG_REAL(RngBeta, beta, 4)

RVN_RNG_EXPORT int32_t _vslsRngGaussianMV(int32_t m, void* s, int32_t n, float* r, rvn_int dim, rvn_int storage,
                                          const float* a, const float* t) {
  return gaussian_mv<float>(m, s, n, r, dim, storage, a, t);
}
RVN_RNG_EXPORT int32_t _vsldRngGaussianMV(int32_t m, void* s, int32_t n, double* r, rvn_int dim, rvn_int storage,
                                          const double* a, const double* t) {
  return gaussian_mv<double>(m, s, n, r, dim, storage, a, t);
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
  // Both ends are refused because the divisor l would be 0 for p = 0 and infinite for p = 1.
  if (!(p > 0 && p < 1)) return kBad;
  Record& r = record(s);
  // For p = 1e-20, 1 - p rounds to 1 and a plain log would give 0; log1p gives -1e-20.
  const double l = std::log1p(-p);
  return fill(r, n, out, [&] {
    // The failures before the first success: p = 0.5 and u = 0.3 give 1.204 / 0.693 = 1.74, hence
    // 1. A tiny p can give more than 32 bits hold, so k is compared before it is converted.
    const double k = std::floor(std::log(next_u(r)) / l);
    return k < 2147483647.0 ? static_cast<int32_t>(k) : 2147483647;
  });
}
RVN_RNG_EXPORT int32_t _vsliRngHypergeometric(int32_t m, void* s, int32_t n, int32_t* out, int32_t l, int32_t ss,
                                              int32_t mm) {
  // With l no smaller than ss, the lot cannot run out during the draws.
  if (ss < 0 || mm < 0 || l < std::max(ss, mm)) return kBad;
  Record& r = record(s);
  return fill(r, n, out, [&] { return hypergeometric_one(r, l, ss, mm); });
}
// Negative binomial of a real a: Poisson numbers of a gamma-distributed mean.
RVN_RNG_EXPORT int32_t _vsliRngNegbinomial(int32_t m, void* s, int32_t n, int32_t* out, double a, double p) {
  if (!finite(a) || !(a > 0 && p > 0 && p < 1)) return kBad;
  Record& r = record(s);
  Bits bits{r};
  // The mean is a (1 - p) / p: a = 2 and p = 0.25 give scale 3 and mean 6.
  std::gamma_distribution<double> g(a, (1 - p) / p);
  return fill(r, n, out, [&] {
    const double lambda = g(bits);
    // A small a can make the gamma number underflow to 0, which the Poisson distribution does not
    // accept as a mean; the result is then 0.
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
  // All means are checked before the first draw, so a refused call leaves the stream where it was.
  // Zero is allowed here, unlike in the kernel of a single mean.
  for (int32_t i = 0; i < n; ++i)
    if (lambda[i] != 0 && !poisson_mean_ok(lambda[i])) return kBad;
  Record& r = record(s);
  Bits bits{r};
  // fill() calls the lambda once per element in order, so this counter stays equal to the
  // element's index.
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
  // Taken in double because b - a can exceed 32 bits: the full int32_t range is 4294967295 wide.
  const double width = static_cast<double>(b) - a;
  return fill(r, n, out, [&] {
    // Rounded down, not toward zero: a = -3, b = 3 and u = 0.1 give -2.4, hence -3. Truncation
    // would favour 0 and starve a negative a.
    const auto k = static_cast<int64_t>(std::floor(a + width * next_u(r)));
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(k, a), int64_t{b} - 1));
  });
}
RVN_RNG_EXPORT int32_t _vsliRngUniformBits(int32_t m, void* s, int32_t n, uint32_t* out) {
  Record& r = record(s);
  return fill(r, n, out, [&] { return next_raw(r); });
}
RVN_RNG_EXPORT int32_t _vsliRngUniformBits32(int32_t m, void* s, int32_t n, uint32_t* out) {
  Record& r = record(s);
  return fill(r, n, out, [&] { return next_bits32(r); });
}
RVN_RNG_EXPORT int32_t _vsliRngUniformBits64(int32_t m, void* s, int32_t n, uint64_t* out) {
  Record& r = record(s);
  return fill(r, n, out, [&] {
    // The low half is drawn in a statement of its own, since the operands of | have no fixed
    // order. Words 1 and then 2 give 0x200000001.
    const uint64_t lo = next_bits32(r);
    return lo | (static_cast<uint64_t>(next_bits32(r)) << 32);
  });
}
