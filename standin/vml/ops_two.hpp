// What each real function of two operands, of a scalar exponent, of two
// results and of four coefficients computes, element by element. T is the
// element type; single precision is evaluated in double and rounded once,
// except where the operation belongs to the element type itself (the
// neighbour of a number, the sign, the extrema, the remainders, which are
// exact). Errors show as the floating-point exceptions raised, as in
// ops_s.hpp.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "kernel_common.hpp"
#include "ops_d.hpp"
#include "sleef_kernel.hpp"

namespace rvn::standin::vml {

struct R2 {
  template <class T>
  static T Div(T a, T b) {
    return static_cast<T>(static_cast<double>(a) / static_cast<double>(b));
  }
  template <class T>
  static T Pow(T a, T b) {
    return static_cast<T>(std::pow(static_cast<double>(a), static_cast<double>(b)));
  }
  template <class T>
  static T Atan2(T a, T b) {
    return static_cast<T>(std::atan2(static_cast<double>(a), static_cast<double>(b)));
  }
  template <class T>
  static T Hypot(T a, T b) {
    return static_cast<T>(std::hypot(static_cast<double>(a), static_cast<double>(b)));
  }
  template <class T>
  static T Add(T a, T b) {
    return static_cast<T>(static_cast<double>(a) + static_cast<double>(b));
  }
  template <class T>
  static T Sub(T a, T b) {
    return static_cast<T>(static_cast<double>(a) - static_cast<double>(b));
  }
  template <class T>
  static T Mul(T a, T b) {
    return static_cast<T>(static_cast<double>(a) * static_cast<double>(b));
  }
  // atan2(a, b) / pi in long double: exact at the multiples of 1/4.
  template <class T>
  static T Atan2pi(T a, T b) {
    constexpr long double pi = 3.141592653589793238462643383279502884L;
    return static_cast<T>(std::atan2(static_cast<long double>(a), static_cast<long double>(b)) / pi);
  }
  template <class T>
  static T CopySign(T a, T b) {
    return std::copysign(a, b);
  }

  template <class T>
  static T NextAfter(T a, T b) {
    return std::nextafter(a, b);
  }
  template <class T>
  static T Fdim(T a, T b) {
    return std::fdim(a, b);
  }
  // fmin/fmax leave the sign of a zero result open (it differs between the
  // compiler's inline form and the library's): -0 is taken as the smaller
  // of two zeros, +0 as the larger, whatever the build.
  template <class T>
  static T Fmax(T a, T b) {
    if (a == 0 && b == 0) return std::signbit(a) ? b : a;
    return std::fmax(a, b);
  }
  template <class T>
  static T Fmin(T a, T b) {
    if (a == 0 && b == 0) return std::signbit(a) ? a : b;
    return std::fmin(a, b);
  }
  // The operand of the larger magnitude; equal magnitudes and a NaN
  // operand as the larger and the number. Quiet comparisons: a quiet NaN
  // raises nothing.
  template <class T>
  static T MaxMag(T a, T b) {
    const T x = std::fabs(a), y = std::fabs(b);
    return std::isgreater(x, y) ? a : std::isgreater(y, x) ? b : Fmax(a, b);
  }
  template <class T>
  static T MinMag(T a, T b) {
    const T x = std::fabs(a), y = std::fabs(b);
    return std::isless(x, y) ? a : std::isless(y, x) ? b : Fmin(a, b);
  }
  // e^(b ln a), defined for a >= 0 only: a negative base, 0^0, inf^0 and
  // 1^inf are domain errors, 0 to a negative power a pole; a zero base
  // counts as +0 whatever its sign.
  template <class T>
  static T Powr(T a, T b) {
    constexpr T nan = std::numeric_limits<T>::quiet_NaN();
    constexpr T inf = std::numeric_limits<T>::infinity();
    if (std::isnan(a) || std::isnan(b)) return a + b;
    if (a < 0 || (a == 0 && b == 0) || (std::isinf(a) && b == 0) || (a == 1 && std::isinf(b))) {
      std::feraiseexcept(FE_INVALID);
      return nan;
    }
    if (a == 0) {
      if (b > 0) return T(0);
      std::feraiseexcept(FE_DIVBYZERO);
      return inf;
    }
    return Pow(a, b);
  }
  template <class T>
  static T Remainder(T a, T b) {
    return std::remainder(a, b);
  }
  template <class T>
  static T Fmod(T a, T b) {
    return std::fmod(a, b);
  }

  template <class T>
  static T Powx(T a, T b) {
    return Pow(a, b);
  }

  // y1 the sine, y2 the cosine; in double precision as the double sine
  // and cosine compute them (ops_d.hpp), huge arguments reduced exactly.
  template <class T>
  static void SinCos(T x, T& y1, T& y2) {
    const double w = x;
    if constexpr (std::is_same_v<T, double>) {
      y1 = sin_d(w);
      y2 = cos_d(w);
    } else {
      y1 = static_cast<T>(std::sin(w));
      y2 = static_cast<T>(std::cos(w));
    }
  }
  // y1 the integral part, y2 the fraction, both with the sign of x; an
  // infinity has no fraction left.
  template <class T>
  static void Modf(T x, T& y1, T& y2) {
    y2 = std::modf(x, &y1);
  }

  // (k1 a + k2) / (k3 b + k4). Single precision in double: the products
  // are exact there, num and den each rounded once, the quotient rounded
  // once more and then to float. Double as exact sums (LinearFracDouble).
  template <class T>
  static T LinearFrac(T a, T b, T k1, T k2, T k3, T k4) {
    if constexpr (std::is_same_v<T, double>) {
      return linear_frac_double(a, b, k1, k2, k3, k4);
    } else {
      const double num = static_cast<double>(k1) * a + k2;
      const double den = static_cast<double>(k3) * b + k4;
      return static_cast<T>(num / den);
    }
  }

  // The biased exponent field of v.
  static int biased_exponent(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return static_cast<int>(u >> 52 & 0x7ff);
  }

  // The double linear fraction, whatever the cancellation in num or den.
  //
  // k x + c as hi + lo: the product p = k x with its error from a fused
  // operation (exact), p + c by a two-sum (exact), the two errors added
  // (one rounding), then hi, lo renormalised by a fast two-sum. Where
  // p + c cancelled (|c| within [|p|/2, 2|p|] and of the other sign) the
  // sum and so hi + lo are exact; otherwise |p + c| >= |p|/2 and the one
  // rounding is below 2^-104 of the sum. So hi is num or den rounded
  // (within 0.5 ulp and a trifle), |lo| <= ulp(hi)/2 and a trifle, and
  // hi + lo within 2^-103 of the exact value.
  //
  // This form runs where the exponents of k and x say it raises no flag
  // (both normal, |p| within [2^-958, 2^1019], |c| below 2^1019): the
  // product is normal and its error a multiple of 2^-1062, so every sum is
  // exact or normal, and no sum overflows. Elsewhere (a zero, subnormal,
  // infinite or NaN k or x, a product near the ends of the range, an
  // infinite or NaN c, or a huge c) the side is fma(k, x, c) rounded once,
  // lo zero: exact for a zero k or x; for an infinite or NaN operand the
  // special result with the flags the operation raises; and where k x
  // alone would overflow but k x + c does not, the finite sum without an
  // overflow.
  static void linear_frac_side(double k, double x, double c, double& hi, double& lo) {
    const int ek = biased_exponent(k), ex = biased_exponent(x), ep = ek + ex - 2046;
    const bool normal = ek != 0 && ek != 0x7ff && ex != 0 && ex != 0x7ff;
    if (!normal || ep < -958 || ep > 1017 || biased_exponent(c) > 1023 + 1018) {
      hi = std::fma(k, x, c), lo = 0;
      return;
    }
    const double p = k * x, pe = std::fma(k, x, -p);
    const double s = p + c, v = s - p;
    const double t = ((p - (s - v)) + (c - v)) + pe;
    // s + t as s - (0 - t), without a branch: where t is a zero this is
    // s - (+0), which keeps s and the sign of its zero (s + (+0) would make
    // -0 into +0).
    hi = s - (0.0 - t);
    lo = t - (hi - s);
  }

  // (nh + nl) / (dh + dl) for nh, dh within [2^-250, 2^250] in magnitude:
  // q = nh / dh, corrected once by the remainder r = nh + nl - q (dh + dl),
  // fma(-q, dh, nh) being exact. q is within 2.5 ulp(q) of the exact y
  // (half an ulp from the division, 2^-53 from each of the his), so r is
  // a few ulp(q) dh; its two roundings, the reciprocal's and dl left out
  // of r / dh are each about 2^-53 of the correction, below 2^-50 ulp(q)
  // together, and y = q + r / dh is rounded once: within 0.5 ulp and
  // 2^-50 ulp of the exact quotient. A dl below 2^-450 (at most 2^-200 of
  // dh) is left out, so that q dl has no bits below 2^-1074: then r, if
  // tiny, is exact, and the last fused operation rounds only the result,
  // which is normal; no step raises a flag the result does not.
  static double linear_frac_corrected(double nh, double nl, double dh, double dl) {
    const double q = nh / dh;
    const double dk = dl * static_cast<double>(std::fabs(dl) >= 0x1p-450);  // without a branch
    const double r = std::fma(-q, dk, std::fma(-q, dh, nh) + nl);
    return std::fma(r, 1 / dh, q);
  }

  static double linear_frac_double(double a, double b, double k1, double k2, double k3, double k4) {
    double nh, nl, dh, dl;
    linear_frac_side(k1, a, k2, nh, nl);
    linear_frac_side(k3, b, k4, dh, dl);
    const double mn = std::fabs(nh), md = std::fabs(dh);
    if (mn >= 0x1p-250 && mn <= 0x1p250 && md >= 0x1p-250 && md <= 0x1p250) [[likely]]
      return linear_frac_corrected(nh, nl, dh, dl);
    return linear_frac_scaled(nh, nl, dh, dl);
  }

  // num and den beyond [2^-250, 2^250], or a zero, infinite or NaN one.
  // Finite nonzero ones are scaled by powers of two to [1, 2) (a lo below
  // 2^-200 of its hi left out first, so that scaling it is exact), the
  // scaled quotient corrected as above and scaled back: exact where the
  // result is normal; an overflow gives the infinity and its flag; a
  // subnormal result is rounded twice (within 0.5 ulp and 2^-50 ulp of the
  // scaled quotient, then to the subnormal's ulp: below 1 ulp together),
  // and the flags are those of nh / dh, the quotient of the his, so that
  // an inexact tiny result raises underflow as the division would. A zero,
  // infinite or NaN num or den gives nh / dh, with the special result and
  // flags its division gives (a zero numerator's sign, a zero
  // denominator's division by zero, 0/0, infinities and NaNs).
  [[gnu::noinline]] static double linear_frac_scaled(double nh, double nl, double dh, double dl) {
    if (!(std::isfinite(nh) && std::isfinite(dh) && nh != 0 && dh != 0)) return nh / dh;
    const int en = std::ilogb(nh), ed = std::ilogb(dh);
    // By exponents: a product by 2^200 could overflow, one by 2^-200 underflow.
    if (nl != 0 && std::ilogb(nl) < en - 200) nl = 0;
    if (dl != 0 && std::ilogb(dl) < ed - 200) dl = 0;
    const double scaled = linear_frac_corrected(std::scalbn(nh, -en), std::scalbn(nl, -en), std::scalbn(dh, -ed),
                                                std::scalbn(dl, -ed));
    const double y = std::scalbn(scaled, en - ed);
    if (std::fabs(y) < std::numeric_limits<double>::min()) [[unlikely]] {
      volatile double plain = nh / dh;
      static_cast<void>(plain);
    }
    return y;
  }
};

// The four operations of arithmetic on vectors, in the element type's own
// lanes: each lane is the element's operation (a float operation gives
// the double one's result rounded once to float, in every rounding
// direction), with the same flags. The last short block by masked loads
// and stores, its lanes past the count ones (1 + 1, 1 - 1, 1 * 1, 1 / 1
// raise nothing).
template <class Lane>
struct LaneArithmetic {
  static constexpr bool plain = true;
  template <class T>
  static void run(int32_t n, const T* a, const T* b, T* y) {
    constexpr int W = simd::width<T>::value;
    int32_t i = 0;
    // Four vectors a step, so that the loop's counting is paid once for
    // four and its speed depends less on where the loop's code falls.
    for (; i + 4 * W <= n; i += 4 * W) {
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) simd::store(y + i + k * W, Lane::apply(simd::load(a + i + k * W), simd::load(b + i + k * W)));
    }
    for (; i + W <= n; i += W) simd::store(y + i, Lane::apply(simd::load(a + i), simd::load(b + i)));
    if (i < n) {
      const int count = static_cast<int>(n - i);
      simd::store_part(y + i, Lane::apply(simd::load_part(a + i, count), simd::load_part(b + i, count)), count);
    }
  }
};
struct LaneAdd : LaneArithmetic<LaneAdd> {
  template <class V> static V apply(V x, V y) { return x + y; }
};
struct LaneSub : LaneArithmetic<LaneSub> {
  template <class V> static V apply(V x, V y) { return x - y; }
};
struct LaneMul : LaneArithmetic<LaneMul> {
  template <class V> static V apply(V x, V y) { return x * y; }
};
struct LaneDiv : LaneArithmetic<LaneDiv> {
  template <class V> static V apply(V x, V y) { return x / y; }
};
template <> struct Lanes<&R2::Add<float>> : LaneAdd {};
template <> struct Lanes<&R2::Add<double>> : LaneAdd {};
template <> struct Lanes<&R2::Sub<float>> : LaneSub {};
template <> struct Lanes<&R2::Sub<double>> : LaneSub {};
template <> struct Lanes<&R2::Mul<float>> : LaneMul {};
template <> struct Lanes<&R2::Mul<double>> : LaneMul {};
template <> struct Lanes<&R2::Div<float>> : LaneDiv {};
template <> struct Lanes<&R2::Div<double>> : LaneDiv {};

}  // namespace rvn::standin::vml
