// What each double-precision real one-argument function computes, element
// by element: the single-precision definitions (ops_s.hpp), evaluated in
// double, except where double needs more: the functions whose double
// evaluation loses accuracy are reduced exactly and evaluated in long
// double, and so are the inverses of the error functions and the
// exponential integral. Domain and range errors show as the floating-point
// exceptions they raise, as in ops_s.hpp.
#pragma once

#include <cmath>

#include "ops_s.hpp"

namespace rvn::standin::vml {

inline constexpr long double kPiL = 3.141592653589793238462643383279502884L;
inline constexpr long double kTwoOverSqrtPiL = 1.128379167095512573896158903121545172L;
inline constexpr long double kSqrtHalfL = 0.707106781186547524400844362104849039L;

// sin(pi t) for |t| <= 1/2.
inline double sin_pi_small(long double t) { return static_cast<double>(std::sin(kPiL * t)); }

// The pi-scaled and degree-based functions reduce x exactly to a point
// near the closest zero (1 - r, 0.5 - r and 180 - r are exact where they
// are used), so that results near a zero keep their relative accuracy.
inline double sin_pi_d(double x) {
  if (std::isinf(x)) return domain();
  const double r = std::remainder(x, 2.0);  // [-1, 1]
  if (r == 0.0 || std::fabs(r) == 1.0) return std::copysign(0.0, x);
  return sin_pi_small(std::fabs(r) <= 0.5 ? r : std::copysign(1.0, r) - r);
}

inline double cos_pi_d(double x) {
  if (std::isinf(x)) return domain();
  const double r = std::fabs(std::remainder(x, 2.0));  // [0, 1]
  if (r == 0.5) return 0.0;
  if (r <= 0.25) return static_cast<double>(std::cos(kPiL * r));
  return sin_pi_small(0.5 - r);
}

inline double tan_pi_d(double x) {
  if (std::isinf(x)) return domain();
  const double r = std::remainder(x, 1.0);  // [-0.5, 0.5]
  if (r == 0.0) return std::copysign(0.0, x);
  if (std::fabs(r) == 0.5) return pole(r);
  if (std::fabs(r) <= 0.25) return static_cast<double>(std::tan(kPiL * r));
  return static_cast<double>(std::copysign(1.0L, r) / std::tan(kPiL * (0.5 - std::fabs(r))));
}

inline double sin_deg_d(double x) {
  if (std::isinf(x)) return domain();
  const double r = std::remainder(x, 360.0);  // [-180, 180]
  if (r == 0.0 || std::fabs(r) == 180.0) return std::copysign(0.0, x);
  return sin_pi_small((std::fabs(r) <= 90.0 ? r : std::copysign(180.0, r) - r) / 180.0L);
}

inline double cos_deg_d(double x) {
  if (std::isinf(x)) return domain();
  const double r = std::fabs(std::remainder(x, 360.0));  // [0, 180]
  if (r == 90.0) return 0.0;
  if (r <= 45.0) return static_cast<double>(std::cos(kPiL * (r / 180.0L)));
  return sin_pi_small((90.0 - r) / 180.0L);
}

inline double tan_deg_d(double x) {
  if (std::isinf(x)) return domain();
  const double r = std::remainder(x, 180.0);  // [-90, 90]
  if (r == 0.0) return std::copysign(0.0, x);
  if (std::fabs(r) == 90.0) return pole(r);
  if (std::fabs(r) <= 45.0) return static_cast<double>(std::tan(kPiL * (r / 180.0L)));
  return static_cast<double>(std::copysign(1.0L, r) / std::tan(kPiL * ((90.0 - std::fabs(r)) / 180.0L)));
}

// The sine, cosine and tangent of radians. The C library's double
// functions lose their relative accuracy next to the zeros of the largest
// arguments (cos(5.3193726483265414e255) is 8 ulps off, its tangent 14):
// from 2^22 on, where the vector forms of the lower accuracies hand their
// lanes to the element kernel, the argument is reduced exactly by the long
// double functions (within 0.51 ulp once rounded to double). Below, the
// double functions as they are.
inline constexpr double kCircularFar = 0x1p22;
inline double sin_d(double x) {
  return std::fabs(x) < kCircularFar ? std::sin(x) : static_cast<double>(std::sin(static_cast<long double>(x)));
}
inline double cos_d(double x) {
  return std::fabs(x) < kCircularFar ? std::cos(x) : static_cast<double>(std::cos(static_cast<long double>(x)));
}
inline double tan_d(double x) {
  return std::fabs(x) < kCircularFar ? std::tan(x) : static_cast<double>(std::tan(static_cast<long double>(x)));
}

// The inverses of the error functions in long double, each from the
// region where its function keeps its relative accuracy: erf near 0, erfc
// in its tail; the identities between them are applied where their
// arguments are exact (1 - p, 2 - p and 2p - 1 below). Halley steps from
// the classical rational first guess (erfc) or from the linear term (erf).

// erfc(t) = p for 0 < p <= 1/2.
inline long double erfc_inverse_tail(long double p) {
  const long double s = std::sqrt(-2.0L * std::log(0.5L * p));
  long double t = -kSqrtHalfL * ((2.30753L + s * 0.27061L) / (1.0L + s * (0.99229L + s * 0.04481L)) - s);
  for (int i = 0; i < 60; ++i) {
    const long double err = std::erfc(t) - p;
    const long double step = err / (kTwoOverSqrtPiL * std::exp(-t * t) - t * err);
    t += step;
    if (std::fabs(step) <= 3e-20L * std::fabs(t)) break;
  }
  return t;
}

// erf(t) = x for |x| < 1.
inline long double erf_inverse_l(long double x) {
  if (std::fabs(x) > 0.5L) return std::copysign(erfc_inverse_tail(1.0L - std::fabs(x)), x);
  if (x == 0) return x;
  long double t = x / kTwoOverSqrtPiL;
  for (int i = 0; i < 60; ++i) {
    const long double err = std::erf(t) - x;
    const long double step = err / (kTwoOverSqrtPiL * std::exp(-t * t) + t * err);
    t -= step;
    if (std::fabs(step) <= 3e-20L * std::fabs(t)) break;
  }
  return t;
}

// erfc(t) = p for 0 < p < 2.
inline long double erfc_inverse_l(long double p) {
  if (p < 0.5L) return erfc_inverse_tail(p);
  if (p <= 1.5L) return erf_inverse_l(1.0L - p);
  return -erfc_inverse_tail(2.0L - p);
}

inline constexpr long double kSqrt2L = 1.414213562373095048801688724209698079L;

// Phi(v) = p for 0 < p < 1, through erfc(-v / sqrt 2) = 2p.
inline long double cdf_norm_inverse_l(long double p) {
  if (p < 0.25L) return -kSqrt2L * erfc_inverse_tail(2.0L * p);
  if (p <= 0.75L) return kSqrt2L * erf_inverse_l(2.0L * p - 1.0L);
  return kSqrt2L * erfc_inverse_tail(2.0L - 2.0L * p);
}

// E1(x) from x = 100 on, where the C++ library's expint is off by about
// 1%: its continued fraction e^-x / (x + 1 - 1 / (x + 3 - 4 / (x + 5 - 9 /
// ...))), from the twelfth level up (within 1e-33 from 100 on).
inline long double exp_int1_far(long double x) {
  long double d = x + 25;
  for (int k = 11; k >= 0; --k) d = x + (2 * k + 1) - static_cast<long double>((k + 1) * (k + 1)) / d;
  return std::exp(-x) / d;
}

struct D : S {
  static double InvSqrt(double x) { return static_cast<double>(1.0L / std::sqrt(static_cast<long double>(x))); }
  static double InvCbrt(double x) { return static_cast<double>(1.0L / std::cbrt(static_cast<long double>(x))); }
  // The C library's double cube root is up to 2.5 ulps off (at 1e294, say).
  static double Cbrt(double x) { return static_cast<double>(std::cbrt(static_cast<long double>(x))); }
  // The C library's double sinh and cosh are up to 1.8 ulps off next to
  // the overflow (at 710.42, say).
  static double Sinh(double x) { return static_cast<double>(std::sinh(static_cast<long double>(x))); }
  static double Cosh(double x) { return static_cast<double>(std::cosh(static_cast<long double>(x))); }
  // The real cube root of x squared: the root first, so that neither
  // overflows nor underflows before the result does.
  static double Pow2o3(double x) {
    const long double r = std::cbrt(static_cast<long double>(x));
    return static_cast<double>(r * r);
  }
  // The C library's double erfc is up to 1.4 ulps off where its results
  // are subnormal (from 26.55 on), and erf near the least normal number
  // needs its product with 2/sqrt(pi) rounded once.
  static double Erf(double x) { return static_cast<double>(std::erf(static_cast<long double>(x))); }
  static double Erfc(double x) { return static_cast<double>(std::erfc(static_cast<long double>(x))); }
  static double CdfNorm(double x) { return static_cast<double>(0.5L * std::erfc(-x * kSqrtHalfL)); }
  // The ends and the middle of the domains as in single precision.
  static double ErfInv(double x) {
    return std::fabs(x) >= 1.0 || x == 0.0 ? S::ErfInv(x) : static_cast<double>(erf_inverse_l(x));
  }
  static double ErfcInv(double p) {
    return p <= 0.0 || p >= 2.0 ? S::ErfcInv(p) : static_cast<double>(erfc_inverse_l(p));
  }
  static double CdfNormInv(double p) {
    return p <= 0.0 || p >= 1.0 ? S::CdfNormInv(p) : static_cast<double>(cdf_norm_inverse_l(p));
  }
  // The C library's double gamma function is up to 5.6 ulps off, its
  // logarithm 2.3 (beside the poles).
  static double TGamma(double x) { return static_cast<double>(std::tgamma(static_cast<long double>(x))); }
  static double LGamma(double x) { return static_cast<double>(std::lgamma(static_cast<long double>(x))); }
  static double ExpInt1(double x) {
    if (x <= 0.0 || std::isinf(x)) return S::ExpInt1(x);
    if (x >= 100.0) return static_cast<double>(exp_int1_far(x));
    return static_cast<double>(-std::expint(-static_cast<long double>(x)));
  }
  static double Sin(double x) { return sin_d(x); }
  static double Cos(double x) { return cos_d(x); }
  static double Tan(double x) { return tan_d(x); }
  static double Sinpi(double x) { return sin_pi_d(x); }
  static double Cospi(double x) { return cos_pi_d(x); }
  static double Tanpi(double x) { return tan_pi_d(x); }
  static double Acospi(double x) { return static_cast<double>(std::acos(static_cast<long double>(x)) / kPiL); }
  static double Asinpi(double x) { return static_cast<double>(std::asin(static_cast<long double>(x)) / kPiL); }
  static double Atanpi(double x) { return static_cast<double>(std::atan(static_cast<long double>(x)) / kPiL); }
  static double Sind(double x) { return sin_deg_d(x); }
  static double Cosd(double x) { return cos_deg_d(x); }
  static double Tand(double x) { return tan_deg_d(x); }
};

}  // namespace rvn::standin::vml
