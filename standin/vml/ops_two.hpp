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
#include <limits>

#include "kernel_common.hpp"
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

  // y1 the sine, y2 the cosine.
  template <class T>
  static void SinCos(T x, T& y1, T& y2) {
    const double w = x;
    y1 = static_cast<T>(std::sin(w));
    y2 = static_cast<T>(std::cos(w));
  }
  // y1 the integral part, y2 the fraction, both with the sign of x; an
  // infinity has no fraction left.
  template <class T>
  static void Modf(T x, T& y1, T& y2) {
    y2 = std::modf(x, &y1);
  }

  // (k1 a + k2) / (k3 b + k4).
  template <class T>
  static T LinearFrac(T a, T b, T k1, T k2, T k3, T k4) {
    const double num = static_cast<double>(k1) * a + k2;
    const double den = static_cast<double>(k3) * b + k4;
    return static_cast<T>(num / den);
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
#define RVN_STANDIN_LANES(F)                                  \
  template <>                                                 \
  struct Lanes<&R2::F<float>> : Lane##F {};                   \
  template <>                                                 \
  struct Lanes<&R2::F<double>> : Lane##F {};
RVN_STANDIN_LANES(Add)
RVN_STANDIN_LANES(Sub)
RVN_STANDIN_LANES(Mul)
RVN_STANDIN_LANES(Div)
#undef RVN_STANDIN_LANES

}  // namespace rvn::standin::vml
