// The rows of vml_sweep_loops.hpp: each function as the plain loop a user
// would write over std:: functions, in double and in float from the one
// expression (x the element, b the second operand's element or the one
// exponent, T the element type).
#include "bench/vml_sweep_loops.hpp"

#include <cmath>

namespace {

// Pi rounded to T. The scalings below stay in T as well: in kPi<float> / 180 the integer converts
// to float, so the float loops do no double arithmetic.
template <class T> constexpr T kPi = T(3.14159265358979323846);

// Defines the loop template one_<F>. expr may use x and T; as x has type T, the std:: call
// resolves to the float or double overload, and constants in expr need a T(...) around them to
// keep a float loop from widening to double. x is read before y[i] is written, so y may be the
// same array as a. An n of zero or less does nothing.
#define RVN_SWEEP_ONE(F, expr)                                  \
  template <class T> void one_##F(int64_t n, const T* a, T* y) { \
    for (int64_t i = 0; i < n; ++i) {                            \
      const T x = a[i];                                          \
      y[i] = expr;                                               \
    }                                                            \
  }
// The array is called bs so that b can name the element, which lets the expressions read as plain
// formulas in x and b.
#define RVN_SWEEP_TWO(F, expr)                                                \
  template <class T> void two_##F(int64_t n, const T* a, const T* bs, T* y) { \
    for (int64_t i = 0; i < n; ++i) {                                          \
      const T x = a[i], b = bs[i];                                             \
      y[i] = expr;                                                             \
    }                                                                          \
  }

// Some expressions are less direct than others. ExpInt1 uses the identity E1(x) = -Ei(-x) for x >
// 0, as std::expint computes Ei. Exp10 goes through pow, the standard library having no exp10.
// Round takes halves away from zero, while Rint and NearbyInt follow the current rounding
// direction: 2.5 gives 3 with the first and, in the default direction, 2 with the others. MaxMag
// and MinMag compare strictly, so at equal magnitudes both return b: x = -3, b = 3 gives 3.
RVN_SWEEP_ONE(Ceil, std::ceil(x))
RVN_SWEEP_ONE(Floor, std::floor(x))
RVN_SWEEP_ONE(Frac, x - std::trunc(x))
RVN_SWEEP_ONE(NearbyInt, std::nearbyint(x))
RVN_SWEEP_ONE(Rint, std::rint(x))
RVN_SWEEP_ONE(Round, std::round(x))
RVN_SWEEP_ONE(Trunc, std::trunc(x))
RVN_SWEEP_ONE(Abs, std::fabs(x))
RVN_SWEEP_ONE(Inv, T(1) / x)
RVN_SWEEP_ONE(Sqrt, std::sqrt(x))
RVN_SWEEP_ONE(InvSqrt, T(1) / std::sqrt(x))
RVN_SWEEP_ONE(Cbrt, std::cbrt(x))
RVN_SWEEP_ONE(InvCbrt, T(1) / std::cbrt(x))
RVN_SWEEP_ONE(Exp, std::exp(x))
RVN_SWEEP_ONE(Ln, std::log(x))
RVN_SWEEP_ONE(Log10, std::log10(x))
RVN_SWEEP_ONE(Cos, std::cos(x))
RVN_SWEEP_ONE(Sin, std::sin(x))
RVN_SWEEP_ONE(Tan, std::tan(x))
RVN_SWEEP_ONE(Acos, std::acos(x))
RVN_SWEEP_ONE(Acosh, std::acosh(x))
RVN_SWEEP_ONE(Asin, std::asin(x))
RVN_SWEEP_ONE(Asinh, std::asinh(x))
RVN_SWEEP_ONE(Atan, std::atan(x))
RVN_SWEEP_ONE(Atanh, std::atanh(x))
RVN_SWEEP_ONE(Cosh, std::cosh(x))
RVN_SWEEP_ONE(Sinh, std::sinh(x))
RVN_SWEEP_ONE(Tanh, std::tanh(x))
RVN_SWEEP_ONE(Erf, std::erf(x))
RVN_SWEEP_ONE(Erfc, std::erfc(x))
RVN_SWEEP_ONE(Sqr, x * x)
RVN_SWEEP_ONE(Expm1, std::expm1(x))
RVN_SWEEP_ONE(Log1p, std::log1p(x))
RVN_SWEEP_ONE(Pow3o2, x * std::sqrt(x))
RVN_SWEEP_ONE(Pow2o3, std::cbrt(x * x))
RVN_SWEEP_ONE(CdfNorm, T(0.5) * std::erfc(x * T(-0.70710678118654752440)))
RVN_SWEEP_ONE(LGamma, std::lgamma(x))
RVN_SWEEP_ONE(TGamma, std::tgamma(x))
RVN_SWEEP_ONE(ExpInt1, -std::expint(-x))
RVN_SWEEP_ONE(Sinpi, std::sin(x * kPi<T>))
RVN_SWEEP_ONE(Cospi, std::cos(x * kPi<T>))
RVN_SWEEP_ONE(Tanpi, std::tan(x * kPi<T>))
RVN_SWEEP_ONE(Acospi, std::acos(x) * (T(1) / kPi<T>))
RVN_SWEEP_ONE(Asinpi, std::asin(x) * (T(1) / kPi<T>))
RVN_SWEEP_ONE(Atanpi, std::atan(x) * (T(1) / kPi<T>))
RVN_SWEEP_ONE(Exp2, std::exp2(x))
RVN_SWEEP_ONE(Exp10, std::pow(T(10), x))
RVN_SWEEP_ONE(Log2, std::log2(x))
RVN_SWEEP_ONE(Sind, std::sin(x * (kPi<T> / 180)))
RVN_SWEEP_ONE(Cosd, std::cos(x * (kPi<T> / 180)))
RVN_SWEEP_ONE(Tand, std::tan(x * (kPi<T> / 180)))
RVN_SWEEP_ONE(Logb, std::logb(x))

RVN_SWEEP_TWO(Div, x / b)
RVN_SWEEP_TWO(Pow, std::pow(x, b))
RVN_SWEEP_TWO(Powr, std::pow(x, b))
RVN_SWEEP_TWO(Atan2, std::atan2(x, b))
RVN_SWEEP_TWO(Atan2pi, std::atan2(x, b) * (T(1) / kPi<T>))
RVN_SWEEP_TWO(Hypot, std::hypot(x, b))
RVN_SWEEP_TWO(Add, x + b)
RVN_SWEEP_TWO(Sub, x - b)
RVN_SWEEP_TWO(Mul, x * b)
RVN_SWEEP_TWO(CopySign, std::copysign(x, b))
RVN_SWEEP_TWO(NextAfter, std::nextafter(x, b))
RVN_SWEEP_TWO(Fdim, std::fdim(x, b))
RVN_SWEEP_TWO(Fmax, std::fmax(x, b))
RVN_SWEEP_TWO(Fmin, std::fmin(x, b))
RVN_SWEEP_TWO(MaxMag, std::fabs(x) > std::fabs(b) ? x : b)
RVN_SWEEP_TWO(MinMag, std::fabs(x) < std::fabs(b) ? x : b)
RVN_SWEEP_TWO(Remainder, std::remainder(x, b))
RVN_SWEEP_TWO(Fmod, std::fmod(x, b))

template <class T> void powx(int64_t n, const T* a, T b, T* y) {
  // One exponent for the whole vector. The benchmark passes the low bound of the row's second
  // range, 1.7 for Powx.
  for (int64_t i = 0; i < n; ++i) y[i] = std::pow(a[i], b);
}
template <class T> void sincos(int64_t n, const T* a, T* s, T* c) {
  // a[i] is read again for the cosine after s[i] is written, so s must not be the same array as a.
  for (int64_t i = 0; i < n; ++i) s[i] = std::sin(a[i]), c[i] = std::cos(a[i]);
}
template <class T> void modf(int64_t n, const T* a, T* w, T* f) {
  // The fraction is computed from the stored whole part: -2.75 gives w = -2 and f = -0.75. w must
  // not be the same array as a, or the subtraction would see the truncated value and give 0.
  for (int64_t i = 0; i < n; ++i) w[i] = std::trunc(a[i]), f[i] = a[i] - w[i];
}
template <class T> void linearfrac(int64_t n, const T* a, const T* b, T k1, T k2, T k3, T k4, T* y) {
  // The benchmark passes 2, -1, 0.5 and 3 for k1 to k4: a = 1, b = 2 gives (2 - 1) / (1 + 3) =
  // 0.25. With the row's b between 2 and 3 the divisor lies between 4 and 4.5, so it cannot reach
  // zero.
  for (int64_t i = 0; i < n; ++i) y[i] = (k1 * a[i] + k2) / (k3 * b[i] + k4);
}

}  // namespace

// A row holds the name, the double loops, the float loops, then the bounds of the first and second
// operand. The name is the text of F and must match the name in the library's tables, as the
// benchmark finds rows by comparing strings. The second range is 0, 0 because a one-operand loop
// does not read it.
#define RVN_ROW_ONE(F, lo, hi) {#F, {one_##F<double>}, {one_##F<float>}, lo, hi, 0, 0}
// The two-operand loop belongs in the second slot, hence the nullptr before it; the benchmark
// reads the slot that fits the library function's signature.
#define RVN_ROW_TWO(F, lo, hi, lo2, hi2) {#F, {nullptr, two_##F<double>}, {nullptr, two_##F<float>}, lo, hi, lo2, hi2}
// Leaves every loop null. The benchmark then reports the function on stderr and skips the user
// comparison, whereas a function with no row at all would end the program.
#define RVN_ROW_NONE(F, lo, hi) {#F, {}, {}, lo, hi, 0, 0}

// The bounds keep the inputs where each function is defined and its result finite, in float too.
// Ln and Sqrt start at 1e-3, Acosh at 1.01 and Log1p at -0.9, Acos and Atanh stop at 0.99 in
// magnitude, and the divisors of Div, Fmod and Remainder run from 0.5 to 3. Exp10 at 20 gives
// 1e20, within float's range of about 3.4e38. The last four rows fill their slots by hand, in the
// order one, two, pair, scalar, linear. Powx has 1.7 for both second bounds because that value is
// its exponent.
const SweepRow kSweepRows[] = {
    RVN_ROW_ONE(Ceil, -1e6, 1e6),
    RVN_ROW_ONE(Floor, -1e6, 1e6),
    RVN_ROW_ONE(Frac, -1e6, 1e6),
    RVN_ROW_ONE(NearbyInt, -1e6, 1e6),
    RVN_ROW_ONE(Rint, -1e6, 1e6),
    RVN_ROW_ONE(Round, -1e6, 1e6),
    RVN_ROW_ONE(Trunc, -1e6, 1e6),
    RVN_ROW_ONE(Abs, -1e6, 1e6),
    RVN_ROW_ONE(Inv, 0.5, 1e3),
    RVN_ROW_ONE(Sqrt, 1e-3, 1e3),
    RVN_ROW_ONE(InvSqrt, 1e-3, 1e3),
    RVN_ROW_ONE(Cbrt, -1e3, 1e3),
    RVN_ROW_ONE(InvCbrt, -1e3, 1e3),
    RVN_ROW_ONE(Exp, -20, 20),
    RVN_ROW_ONE(Ln, 1e-3, 1e3),
    RVN_ROW_ONE(Log10, 1e-3, 1e3),
    RVN_ROW_ONE(Cos, -10, 10),
    RVN_ROW_ONE(Sin, -10, 10),
    RVN_ROW_ONE(Tan, -10, 10),
    RVN_ROW_ONE(Acos, -0.99, 0.99),
    RVN_ROW_ONE(Acosh, 1.01, 1e3),
    RVN_ROW_ONE(Asin, -0.99, 0.99),
    RVN_ROW_ONE(Asinh, -1e3, 1e3),
    RVN_ROW_ONE(Atan, -50, 50),
    RVN_ROW_ONE(Atanh, -0.99, 0.99),
    RVN_ROW_ONE(Cosh, -20, 20),
    RVN_ROW_ONE(Sinh, -20, 20),
    RVN_ROW_ONE(Tanh, -10, 10),
    RVN_ROW_ONE(Erf, -4, 4),
    RVN_ROW_ONE(Erfc, -4, 8),
    RVN_ROW_NONE(ErfInv, -0.99, 0.99),
    RVN_ROW_ONE(Sqr, -1e3, 1e3),
    RVN_ROW_ONE(Expm1, -20, 20),
    RVN_ROW_ONE(Log1p, -0.9, 1e3),
    RVN_ROW_ONE(Pow3o2, 1e-3, 1e3),
    RVN_ROW_ONE(Pow2o3, -1e3, 1e3),
    RVN_ROW_NONE(ErfcInv, 0.01, 1.99),
    RVN_ROW_ONE(CdfNorm, -8, 8),
    RVN_ROW_NONE(CdfNormInv, 0.01, 0.99),
    RVN_ROW_ONE(LGamma, 0.5, 100),
    RVN_ROW_ONE(TGamma, 0.5, 20),
    RVN_ROW_ONE(ExpInt1, 0.1, 20),
    RVN_ROW_ONE(Sinpi, -10, 10),
    RVN_ROW_ONE(Cospi, -10, 10),
    RVN_ROW_ONE(Tanpi, -10.3, 10.1),
    RVN_ROW_ONE(Acospi, -0.99, 0.99),
    RVN_ROW_ONE(Asinpi, -0.99, 0.99),
    RVN_ROW_ONE(Atanpi, -50, 50),
    RVN_ROW_ONE(Exp2, -20, 20),
    RVN_ROW_ONE(Exp10, -20, 20),
    RVN_ROW_ONE(Log2, 1e-3, 1e3),
    RVN_ROW_ONE(Sind, -720, 720),
    RVN_ROW_ONE(Cosd, -720, 720),
    RVN_ROW_ONE(Tand, -721, 719),
    RVN_ROW_ONE(Logb, 3, 1e6),
    RVN_ROW_TWO(Div, -5, 5, 0.5, 3),
    RVN_ROW_TWO(Pow, 0.1, 10, -3, 3),
    RVN_ROW_TWO(Powr, 0.1, 10, -3, 3),
    RVN_ROW_TWO(Atan2, -5, 5, 0.5, 3),
    RVN_ROW_TWO(Atan2pi, -5, 5, 0.5, 3),
    RVN_ROW_TWO(Hypot, -5, 5, 0.5, 3),
    RVN_ROW_TWO(Add, -1, 1, 2, 3),
    RVN_ROW_TWO(Sub, -1, 1, 2, 3),
    RVN_ROW_TWO(Mul, -1, 1, 2, 3),
    RVN_ROW_TWO(CopySign, -5, 5, -3, 2),
    RVN_ROW_TWO(NextAfter, -5, 5, -3, 2),
    RVN_ROW_TWO(Fdim, -5, 5, -3, 2),
    RVN_ROW_TWO(Fmax, -5, 5, -3, 2),
    RVN_ROW_TWO(Fmin, -5, 5, -3, 2),
    RVN_ROW_TWO(MaxMag, -5, 5, 0.5, 3),
    RVN_ROW_TWO(MinMag, -5, 5, 0.5, 3),
    RVN_ROW_TWO(Remainder, -50, 50, 0.5, 3),
    RVN_ROW_TWO(Fmod, -50, 50, 0.5, 3),
    {"Powx", {nullptr, nullptr, nullptr, powx<double>}, {nullptr, nullptr, nullptr, powx<float>}, 0.1, 10, 1.7, 1.7},
    {"SinCos", {nullptr, nullptr, sincos<double>}, {nullptr, nullptr, sincos<float>}, -10, 10, 0, 0},
    {"Modf", {nullptr, nullptr, modf<double>}, {nullptr, nullptr, modf<float>}, -1e3, 1e3, 0, 0},
    {"LinearFrac", {nullptr, nullptr, nullptr, nullptr, linearfrac<double>},
     {nullptr, nullptr, nullptr, nullptr, linearfrac<float>}, -1, 1, 2, 3},
};
// The bound of the benchmark's search by name; it follows the array, so an added row is found
// without further change.
const int kSweepRowCount = static_cast<int>(sizeof kSweepRows / sizeof kSweepRows[0]);
