// The baseline loops of vml_mvec_bench.cpp, compiled -O3 -ffast-math -mavx2 -mfma
// so that the compiler calls the C library's vector math functions (and
// again for AVX-512, vml_mvec_loops_avx512.cpp).
#include <cmath>
#include <cstdint>

#include "bench/vml_mvec_loops.hpp"

// Each loop applies one scalar formula to element i of its inputs and writes element i of its
// outputs, so iterations are independent and can be vectorised. There is no shared state; the
// caller owns the arrays, each at least n long, and n of zero or less writes nothing. The three
// inverse functions at the end rescale their argument and go through the scalar quantile, which
// makes a rational estimate and then refines it once. The definitions must also compile when
// included inside another namespace.
void mvec_exp(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::exp(a[i]);
}
void mvec_sin(int64_t n, const float* a, float* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = sinf(a[i]);
}
void mvec_add(int64_t n, const double* a, const double* b, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = a[i] + b[i];
}
void mvec_log(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::log(a[i]);
}
void mvec_pow(int64_t n, const double* a, const double* b, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::pow(a[i], b[i]);
}
void mvec_powf(int64_t n, const float* a, const float* b, float* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = powf(a[i], b[i]);
}

// The loops a user would write for the functions the C library has no
// vector entry of its own for.
void mvec_invsqrt(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = 1.0 / std::sqrt(a[i]);
}
void mvec_invsqrtf(int64_t n, const float* a, float* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = 1.0f / std::sqrt(a[i]);
}
void mvec_invcbrt(int64_t n, const double* a, double* y) {
  // The cube root is defined for negative a, but zero divides by zero; the benchmark's 997 points
  // over [-1e3, 1e3] straddle zero without landing on it.
  for (int64_t i = 0; i < n; ++i) y[i] = 1.0 / std::cbrt(a[i]);
}
void mvec_pow2o3(int64_t n, const double* a, double* y) {
  // Squaring first drops the sign: a = -8 gives cbrt(64) = 4.
  for (int64_t i = 0; i < n; ++i) y[i] = std::cbrt(a[i] * a[i]);
}
void mvec_pow3o2(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = a[i] * std::sqrt(a[i]);
}
void mvec_cdfnorm(int64_t n, const double* a, double* y) {
  // The normal distribution is erfc(-x/sqrt(2))/2, so 0 gives 0.5. Using erfc rather than 1 + erf
  // avoids cancellation in the lower tail.
  for (int64_t i = 0; i < n; ++i) y[i] = 0.5 * std::erfc(a[i] * -0.70710678118654752440);
}
void mvec_asinpi(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::asin(a[i]) * 0.31830988618379067154;
}
void mvec_atanpi(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::atan(a[i]) * 0.31830988618379067154;
}
void mvec_atan2pi(int64_t n, const double* a, const double* b, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::atan2(a[i], b[i]) * 0.31830988618379067154;
}
void mvec_rint(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::rint(a[i]);
}
void mvec_frac(int64_t n, const double* a, double* y) {
  // The fraction keeps the sign of a: -2.75 gives -0.75.
  for (int64_t i = 0; i < n; ++i) y[i] = a[i] - std::trunc(a[i]);
}
void mvec_logb(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::logb(a[i]);
}
void mvec_maxmag(int64_t n, const double* a, const double* b, double* y) {
  // The comparison is strict, so equal magnitudes yield b: a = 2, b = -2 gives -2.
  for (int64_t i = 0; i < n; ++i) y[i] = std::fabs(a[i]) > std::fabs(b[i]) ? a[i] : b[i];
}
void mvec_sincos(int64_t n, const double* a, double* s, double* c) {
  // a[i] is read again after s[i] is stored, so s must not overlap a.
  for (int64_t i = 0; i < n; ++i) s[i] = std::sin(a[i]), c[i] = std::cos(a[i]);
}
void mvec_modf(int64_t n, const double* a, double* w, double* f) {
  // w must not overlap a, or the subtraction would see the truncated value.
  for (int64_t i = 0; i < n; ++i) w[i] = std::trunc(a[i]), f[i] = a[i] - w[i];
}
void mvec_linearfrac(int64_t n, const double* a, const double* b, double k1, double k2, double k3, double k4,
                     double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = (k1 * a[i] + k2) / (k3 * b[i] + k4);
}
void mvec_sind(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::sin(a[i] * 0.017453292519943295769);
}
void mvec_tanpi(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::tan(a[i] * 3.14159265358979323846);
}
void mvec_tand(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = std::tan(a[i] * 0.017453292519943295769);
}

// The C library has no inverse of the error functions: the loop a user
// would write is the normal quantile's rational guess (Acklam's) and one
// Halley step on erfc.
namespace {
// Needs 0 < p < 1, since the tail branch takes the logarithm of the distance to the nearer end.
double quantile(double p) {
  const double lo = 0.02425, t = p < 0.5 ? p : 1 - p;
  double v;
  // The tail formula works on the lower tail and gives a negative v; p = 0.99 is folded to t =
  // 0.01, giving about -2.33, and the sign is flipped afterwards.
  if (t < lo) {
    const double q = std::sqrt(-2 * std::log(t));
    v = (((((-7.784894002430293e-03 * q - 3.223964580411365e-01) * q - 2.400758277161838e+00) * q -
           2.549732539343734e+00) * q + 4.374664141464968e+00) * q + 2.938163982698783e+00) /
        ((((7.784695709041462e-03 * q + 3.224671290700398e-01) * q + 2.445134137142996e+00) * q +
          3.754408661907416e+00) * q + 1);
    if (p > 0.5) v = -v;
  } else {
    // The central estimate is odd in q, so p = 0.5 gives exactly 0.
    const double q = p - 0.5, r = q * q;
    v = (((((-3.969683028665376e+01 * r + 2.209460984245205e+02) * r - 2.759285104469687e+02) * r +
           1.383577518672690e+02) * r - 3.066479806614716e+01) * r + 2.506628277459239e+00) * q /
        (((((-5.447609879822406e+01 * r + 1.615858368580409e+02) * r - 1.556989798598866e+02) * r +
           6.680131188771972e+01) * r - 1.328068155288572e+01) * r + 1);
  }
  // e is the distribution at v minus p, the error of the estimate.
  const double e = 0.5 * std::erfc(-v * 0.70710678118654752440) - p;
  // Multiplying by sqrt(2*pi)*exp(v*v/2) divides by the normal density, so u is the Newton step.
  const double u = e * 2.50662827463100050242 * std::exp(0.5 * v * v);
  // The density's derivative is -v times the density, which turns Halley's correction into the
  // factor 1 + v*u/2.
  return v - u / (1 + 0.5 * v * u);
}
}  // namespace
void mvec_cdfnorminv(int64_t n, const double* a, double* y) {
  for (int64_t i = 0; i < n; ++i) y[i] = quantile(a[i]);
}
void mvec_erfinv(int64_t n, const double* a, double* y) {
  // From erf(x) = 2*Phi(x*sqrt(2)) - 1; a must lie strictly between -1 and 1.
  for (int64_t i = 0; i < n; ++i) y[i] = 0.70710678118654752440 * quantile(0.5 * (1 + a[i]));
}
void mvec_erfcinv(int64_t n, const double* a, double* y) {
  // From erfc(x) = 2*Phi(-x*sqrt(2)), hence the minus sign; a must lie strictly between 0 and 2.
  // Halving a directly keeps the precision of small values.
  for (int64_t i = 0; i < n; ++i) y[i] = -0.70710678118654752440 * quantile(0.5 * a[i]);
}
