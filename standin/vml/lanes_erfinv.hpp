// Vector forms of the inverses of the error functions and of the normal
// distribution (erfinv, erfcinv, cdfnorminv): the normal quantile's
// rational guess, then one Halley step on erf's series near zero or on
// the tail form of erfc (lanes_erf.hpp) beyond. Single precision rounds
// the guess alone. Lanes outside the open domains, and those near the
// underflow, give a NaN for the element kernel.
#pragma once

#include "lanes.hpp"
#include "lanes_erf.hpp"

namespace rvn::standin::vml::simd {

// The normal distribution's quantile v0(P) to a relative error of 1.2e-9
// (Acklam's rational forms): for q = P - 1/2 in the middle, and in the
// tails from the tail probability pt = min(P, 1 - P), the lower tail's
// value negated for the upper one.
inline vd quantile_middle(vd q) {
  const vd r = q * q;
  const vd num = (((((-3.969683028665376e+01 * r + 2.209460984245205e+02) * r - 2.759285104469687e+02) * r +
                     1.383577518672690e+02) * r - 3.066479806614716e+01) * r + 2.506628277459239e+00) * q;
  const vd den = ((((-5.447609879822406e+01 * r + 1.615858368580409e+02) * r - 1.556989798598866e+02) * r +
                   6.680131188771972e+01) * r - 1.328068155288572e+01) * r + 1.0;
  return num / den;
}
inline vd quantile_lower_tail(vd pt) {
  const vd s = RVN_LANES_SLEEF(sqrt, u05)(-2.0 * RVN_LANES_SLEEF(log, u35)(pt));
  const vd num = ((((-7.784894002430293e-03 * s - 3.223964580411365e-01) * s - 2.400758277161838e+00) * s -
                   2.549732539343734e+00) * s + 4.374664141464968e+00) * s + 2.938163982698783e+00;
  const vd den = (((7.784695709041462e-03 * s + 3.224671290700398e-01) * s + 2.445134137142996e+00) * s +
                  3.754408661907416e+00) * s + 1.0;
  return num / den;
}
constexpr double kQuantileTail = 0.02425;

// What a lane asks of the inverse: the quantile's arguments (q for the
// middle, pt for the tails, upper where P > 1/2), and the equation its
// result t satisfies, each side exact: erf(t) = x + xl where |x| <= 0.6,
// else erfc(|t|) = e.
struct ErrorInverse {
  vd q, pt;
  vu upper;
  vu by_erf;
  vd x, xl, e;
};

// erf(t) - (x + xl) for |t| <= 0.6, where erf(t) is within a factor 1.2
// of x: erf(t) = 2/sqrt(pi) t (1 + s), s = sum over n >= 1 of (-1)^n
// t^2n / (n! (2n + 1)) to 15 terms (the first left out is below 2^-66),
// 2/sqrt(pi) t held in two parts and its difference from x exact, so
// that the residual is within a few units of 2^-56 of x.
constexpr double erf_series_term(int n) {
  double f = 1;
  for (int k = 2; k <= n; ++k) f *= k;
  return (n % 2 ? -1.0 : 1.0) / (f * (2 * n + 1));
}
inline vd erf_residual(vd t, vd x, vd xl) {
  const vd u = t * t;
  vd s = broadcast(erf_series_term(14));
#pragma GCC unroll 16
  for (int n = 13; n >= 1; --n) s = s * u + erf_series_term(n);
  s = s * u;
  const vd k = broadcast(0x1.20dd750429b6dp0);
  const vd p = t * k;
  const vd pl = product_error(t, k, p) + t * 0x1.1ae3a914fed80p-56;
  return (p - x) + ((pl - xl) + p * s);
}


// v0 from the quantile form of each lane: the one form where all lanes
// share it, both and a choice else.
inline vd quantile(const ErrorInverse& in) {
  const vu middle = (vu)(in.pt > kQuantileTail);
  if (!any(~middle)) return quantile_middle(in.q);
  const vd lower = quantile_lower_tail(in.pt);
  const vd tails = in.upper ? -lower : lower;
  if (!any(middle)) return tails;
  return middle ? quantile_middle(in.q) : tails;
}

// t = s (w + dw): w the guess v0 / sqrt 2 (its magnitude where erfc is
// solved), dw one Halley step on erf(w) - x or erfc(w) - e, whose second
// derivative is -2 w times the first: dw = -u / (1 + w u), u = f / f'.
// The guess is within 1.2e-9, so the error is that of the residual over
// the slope (erf's series above; from |t| = 0.6 on erfc's tail form,
// whose leading part's difference from e is exact: a rounded erfc costs
// the normal quantile up to 1.05 ulps near 0.84), and the step's own
// roundings are 2^-53 of a term of 1e-9.
struct Refined {
  vd sw, sdw;
};
inline Refined refine(const ErrorInverse& in) {
  const vd t0 = quantile(in) * 0x1.6a09e667f3bcdp-1;
  const vd w = in.by_erf ? t0 : abs_d(t0);
  vd f = broadcast(0.0);
  if (any(in.by_erf)) f = erf_residual(w, in.x, in.xl);
  if (any(~in.by_erf)) f = in.by_erf ? f : erf_forms::tail_less(w, in.e);
  const vd slope = RVN_LANES_SLEEF(exp, u10)(-(w * w)) * 1.12837916709551257390;
  const vd u = f / (in.by_erf ? slope : -slope);
  const vd dw = -u / (1.0 + w * u);
  const vd s = in.by_erf ? broadcast(1.0) : with_sign_of(broadcast(1.0), t0);
  return {s * w, s * dw};
}

// The three inverses in the terms above, for x, p in their open domains
// and away from the underflow (the rest, and 0, go to the element kernel).
inline ErrorInverse erfinv_terms(vd x) {
  const vd m = abs_d(x);
  return {0.5 * x, 0.5 * (1.0 - m), (vu)(x > 0.0), (vu)(m <= 0.6), x, broadcast(0.0), 1.0 - m};
}
// 1 - p and 2p - 1 with their rounding errors (exact sums of two).
inline ErrorInverse erfcinv_terms(vd p) {
  const vu low = (vu)(p < 1.0);
  const vd e = low ? p : 2.0 - p;
  const vd x = 1.0 - p;
  return {0.5 * x, 0.5 * e, low, (vu)(p >= 0.4) & (vu)(p <= 1.6), x, (1.0 - x) - p, e};
}
inline ErrorInverse cdfnorminv_terms(vd p) {
  const vu low = (vu)(p < 0.5);
  const vd pt = low ? p : 1.0 - p;
  const vd x = 2.0 * p - 1.0;
  return {p - 0.5, pt, ~low, (vu)(p >= 0.2) & (vu)(p <= 0.8), x, 2.0 * p - (x + 1.0), 2.0 * pt};
}
inline vu erfinv_covered(vd x) { return (vu)(abs_d(x) >= 0x1p-1000) & (vu)(abs_d(x) < 1.0); }
inline vu erfcinv_covered(vd p) { return (vu)(p >= 0x1p-1000) & (vu)(p < 2.0); }
inline vu cdfnorminv_covered(vd p) { return (vu)(p >= 0x1p-1000) & (vu)(p < 1.0); }

inline vd erfinv_d(vd x) {
  const Refined t = refine(erfinv_terms(x));
  return only(erfinv_covered(x), t.sw + t.sdw);
}
inline vd erfcinv_d(vd p) {
  const Refined t = refine(erfcinv_terms(p));
  return only(erfcinv_covered(p), t.sw + t.sdw);
}
// sqrt 2 (sw + sdw), rounded once.
inline vd cdfnorminv_d(vd p) {
  const Refined t = refine(cdfnorminv_terms(p));
  const vd h = broadcast(0x1.6a09e667f3bcdp0);
  const vd ph = t.sw * h;
  const vd r = ph + ((product_error(t.sw, h, ph) + t.sw * -0x1.bdd3413b26456p-54) + t.sdw * 0x1.6a09e667f3bcdp0);
  return only(cdfnorminv_covered(p), r);
}

// Single precision: the guess alone, within 1.2e-9 of the result, is
// rounded to float within 0.52 ulp.
inline vd erfinv_guess_d(vd x) {
  return only(erfinv_covered(x), quantile(erfinv_terms(x)) * 0x1.6a09e667f3bcdp-1);
}
inline vd erfcinv_guess_d(vd p) {
  return only(erfcinv_covered(p), quantile(erfcinv_terms(p)) * 0x1.6a09e667f3bcdp-1);
}
inline vd cdfnorminv_guess_d(vd p) { return only(cdfnorminv_covered(p), quantile(cdfnorminv_terms(p))); }

// The entries of the table of forms: the full forms at every accuracy in
// double, the guesses on the two halves of a register in single.
inline vd erfinv_d_la(vd x) { return erfinv_d(x); }
inline vf erfinv_f(vf x) { return through_double<erfinv_guess_d>(x); }
inline vf erfinv_f_la(vf x) { return through_double<erfinv_guess_d>(x); }
inline vd erfcinv_d_la(vd x) { return erfcinv_d(x); }
inline vf erfcinv_f(vf x) { return through_double<erfcinv_guess_d>(x); }
inline vf erfcinv_f_la(vf x) { return through_double<erfcinv_guess_d>(x); }
inline vd cdfnorminv_d_la(vd x) { return cdfnorminv_d(x); }
inline vf cdfnorminv_f(vf x) { return through_double<cdfnorminv_guess_d>(x); }
inline vf cdfnorminv_f_la(vf x) { return through_double<cdfnorminv_guess_d>(x); }

}  // namespace rvn::standin::vml::simd
