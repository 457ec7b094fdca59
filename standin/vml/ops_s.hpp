// What each single-precision real function computes, element by element.
//
// Every function is evaluated in double precision from the float argument
// and rounded once to float by the kernel; NaN arguments never reach these
// (the kernel passes them through). Domain and range errors show as the
// floating-point exceptions they raise: invalid for a domain error, divide
// by zero for a pole, overflow and underflow; where a result is given
// directly, pole() and domain() raise the matching exception.
#pragma once

#include <cfenv>
#include <cmath>
#include <limits>

namespace rvn::standin::vml {

inline double pole(double sign) {
  std::feraiseexcept(FE_DIVBYZERO);
  return std::copysign(std::numeric_limits<double>::infinity(), sign);
}

inline double domain() {
  std::feraiseexcept(FE_INVALID);
  return std::numeric_limits<double>::quiet_NaN();
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoOverSqrtPi = 1.12837916709551257390;
constexpr double kSqrtPiOverTwo = 0.88622692545275801365;
constexpr double kSqrt2 = 1.41421356237309504880;
constexpr double kSqrtHalf = 0.70710678118654752440;

// Inverse of erfc on (0, 2): a rational first guess refined by Halley
// steps on erfc itself.
inline double erfc_inverse(double p) {
  if (p > 1.0) return -erfc_inverse(2.0 - p);
  if (p == 1.0) return 0.0;
  const double t = std::sqrt(-2.0 * std::log(0.5 * p));
  double y = -kSqrtHalf * ((2.30753 + t * 0.27061) / (1.0 + t * (0.99229 + t * 0.04481)) - t);
  for (int i = 0; i < 12; ++i) {
    const double err = std::erfc(y) - p;
    const double step = err / (kTwoOverSqrtPi * std::exp(-y * y) - y * err);
    y += step;
    if (std::fabs(step) <= 1e-17 * std::fabs(y)) break;
  }
  return y;
}

// Inverse of erf on (-1, 1): Newton on erf near 0, erfc's inverse beyond.
inline double erf_inverse(double x) {
  if (std::fabs(x) > 0.5) return std::copysign(erfc_inverse(1.0 - std::fabs(x)), x);
  double y = x * kSqrtPiOverTwo;
  for (int i = 0; i < 12; ++i) {
    const double step = (std::erf(y) - x) / (kTwoOverSqrtPi * std::exp(-y * y));
    y -= step;
    if (std::fabs(step) <= 1e-17 * std::fabs(y)) break;
  }
  return y;
}

// Circular functions of x measured in units where half a turn is h (1 for
// the pi-scaled functions, 180 for degrees): x is reduced exactly by
// remainder(), so that multiples of a quarter turn give exact zeros, ones
// and poles.
inline double sin_turns(double x, double h) {
  if (std::isinf(x)) return domain();
  const double r = std::remainder(x, 2 * h);  // [-h, h]
  if (r == 0.0 || std::fabs(r) == h) return std::copysign(0.0, x);
  if (std::fabs(r) == h / 2) return std::copysign(1.0, r);
  return std::sin(r * (kPi / h));
}

inline double cos_turns(double x, double h) {
  if (std::isinf(x)) return domain();
  const double r = std::fabs(std::remainder(x, 2 * h));  // [0, h]
  if (r == h / 2) return 0.0;
  if (r == 0.0) return 1.0;
  if (r == h) return -1.0;
  return std::cos(r * (kPi / h));
}

inline double tan_turns(double x, double h) {
  if (std::isinf(x)) return domain();
  const double r = std::remainder(x, h);  // [-h/2, h/2]
  if (r == 0.0) return std::copysign(0.0, x);
  if (std::fabs(r) == h / 2) return pole(r);
  if (std::fabs(r) == h / 4) return std::copysign(1.0, r);
  return std::tan(r * (kPi / h));
}

// E1(x) = -Ei(-x) for x > 0.
inline double exp_int1(double x) {
  if (x < 0.0) return domain();
  if (x == 0.0) return pole(1.0);
  if (std::isinf(x)) return 0.0;
  return -std::expint(-x);
}

inline double erf_inv(double x) {
  const double ax = std::fabs(x);
  if (ax > 1.0) return domain();
  if (ax == 1.0) return pole(x);
  if (x == 0.0) return x;
  return erf_inverse(x);
}

inline double erfc_inv(double p) {
  if (p < 0.0 || p > 2.0) return domain();
  if (p == 0.0) return pole(1.0);
  if (p == 2.0) return pole(-1.0);
  return erfc_inverse(p);
}

inline double cdf_norm_inv(double p) {
  if (p < 0.0 || p > 1.0) return domain();
  if (p == 0.0) return pole(-1.0);
  if (p == 1.0) return pole(1.0);
  return -kSqrt2 * erfc_inverse(2.0 * p);
}

// The functions by their row names, precision letter first.
struct S {
  static double Ceil(double x) { return std::ceil(x); }
  static double Floor(double x) { return std::floor(x); }
  // Sign of the argument; an infinity has no fraction left.
  static double Frac(double x) {
    double whole;
    return std::modf(x, &whole);
  }
  static double NearbyInt(double x) { return std::nearbyint(x); }
  // The same value as rint in every rounding direction (rint's inexact
  // flag never reaches the caller): the compiler's own expansion of rint
  // without SSE4.1 rounds to nearest whatever the direction.
  static double Rint(double x) { return std::nearbyint(x); }
  // Halfway cases away from zero.
  static double Round(double x) { return std::round(x); }
  static double Trunc(double x) { return std::trunc(x); }
  static double Abs(double x) { return std::fabs(x); }
  static double Inv(double x) { return 1.0 / x; }
  static double Sqrt(double x) { return std::sqrt(x); }
  static double InvSqrt(double x) { return 1.0 / std::sqrt(x); }
  static double Cbrt(double x) { return std::cbrt(x); }
  static double InvCbrt(double x) { return 1.0 / std::cbrt(x); }
  static double Exp(double x) { return std::exp(x); }
  static double Ln(double x) { return std::log(x); }
  static double Log10(double x) { return std::log10(x); }
  static double Cos(double x) { return std::cos(x); }
  static double Sin(double x) { return std::sin(x); }
  static double Tan(double x) { return std::tan(x); }
  static double Acos(double x) { return std::acos(x); }
  static double Acosh(double x) { return std::acosh(x); }
  static double Asin(double x) { return std::asin(x); }
  static double Asinh(double x) { return std::asinh(x); }
  static double Atan(double x) { return std::atan(x); }
  static double Atanh(double x) { return std::atanh(x); }
  static double Cosh(double x) { return std::cosh(x); }
  static double Sinh(double x) { return std::sinh(x); }
  static double Tanh(double x) { return std::tanh(x); }
  static double Erf(double x) { return std::erf(x); }
  static double Erfc(double x) { return std::erfc(x); }
  static double ErfInv(double x) { return erf_inv(x); }
  static double Sqr(double x) { return x * x; }
  static double Expm1(double x) { return std::expm1(x); }
  static double Log1p(double x) { return std::log1p(x); }
  // x to the power 3/2: no real value below 0.
  static double Pow3o2(double x) { return x < 0.0 ? domain() : std::pow(x, 1.5); }
  // x to the power 2/3, the real cube root of x squared (exact in double).
  static double Pow2o3(double x) { return std::cbrt(x * x); }
  static double ErfcInv(double x) { return erfc_inv(x); }
  static double CdfNorm(double x) { return 0.5 * std::erfc(-x * kSqrtHalf); }
  static double CdfNormInv(double x) { return cdf_norm_inv(x); }
  static double LGamma(double x) { return std::lgamma(x); }
  static double TGamma(double x) { return std::tgamma(x); }
  static double ExpInt1(double x) { return exp_int1(x); }
  static double Sinpi(double x) { return sin_turns(x, 1); }
  static double Cospi(double x) { return cos_turns(x, 1); }
  static double Tanpi(double x) { return tan_turns(x, 1); }
  static double Acospi(double x) { return std::acos(x) / kPi; }
  static double Asinpi(double x) { return std::asin(x) / kPi; }
  static double Atanpi(double x) { return std::atan(x) / kPi; }
  static double Exp2(double x) { return std::exp2(x); }
  static double Exp10(double x) { return std::pow(10.0, x); }
  static double Log2(double x) { return std::log2(x); }
  static double Sind(double x) { return sin_turns(x, 180); }
  static double Cosd(double x) { return cos_turns(x, 180); }
  static double Tand(double x) { return tan_turns(x, 180); }
  static double Logb(double x) { return std::logb(x); }
};

}  // namespace rvn::standin::vml
