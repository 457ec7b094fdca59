// What each complex function computes, element by element, on
// std::complex<double> (single complex elements are widened on load and
// rounded once on store): the one-argument functions, those with a real
// input or output, and the functions of two complex operands. Branch cuts
// and the values on them are those of the C++ library, which tells the two
// sides of a cut by the sign of a zero part. Errors show as the
// floating-point exceptions raised, as in ops_s.hpp.
#pragma once

#include <cfenv>
#include <cmath>
#include <complex>
#include <limits>

namespace rvn::standin::vml {

struct Z {
  using cd = std::complex<double>;

  static cd Cos(cd z) { return std::cos(z); }
  static cd Sin(cd z) { return std::sin(z); }
  static cd Tan(cd z) { return std::tan(z); }
  static cd Cosh(cd z) { return std::cosh(z); }
  static cd Sinh(cd z) { return std::sinh(z); }
  static cd Tanh(cd z) { return std::tanh(z); }
  static cd Acos(cd z) { return std::acos(z); }
  static cd Asin(cd z) { return std::asin(z); }
  static cd Atan(cd z) { return std::atan(z); }
  static cd Acosh(cd z) { return std::acosh(z); }
  static cd Asinh(cd z) { return std::asinh(z); }
  static cd Atanh(cd z) { return std::atanh(z); }
  static cd Exp(cd z) { return std::exp(z); }
  static cd Ln(cd z) { return std::log(z); }
  static cd Log10(cd z) { return std::log10(z); }
  static cd Sqrt(cd z) { return std::sqrt(z); }
  static cd Conj(cd z) { return std::conj(z); }

  // e^(ix); the real side's precision letter names the function.
  static cd CIS(double x) { return {std::cos(x), std::sin(x)}; }
  static double Abs(cd z) { return std::abs(z); }
  static double Arg(cd z) { return std::arg(z); }

  static cd Add(cd a, cd b) { return a + b; }
  static cd Sub(cd a, cd b) { return a - b; }
  // The product of finite parts as the vector kernels form it, each
  // product and sum rounded once; infinite and NaN parts take the C++
  // library's recovery of infinite results.
  static cd Mul(cd a, cd b) {
    if (std::isfinite(a.real()) && std::isfinite(a.imag()) && std::isfinite(b.real()) && std::isfinite(b.imag()))
      return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
    return a * b;
  }
  static cd MulByConj(cd a, cd b) { return Mul(a, std::conj(b)); }

  // The quotient in long double, so that no intermediate overflows or
  // underflows before the result does. A nonzero dividend over a zero
  // divisor is a pole: each nonzero part becomes an infinity of its sign.
  static cd Div(cd a, cd b) {
    if (b == cd(0.0, 0.0) && a != cd(0.0, 0.0) && !std::isnan(a.real()) && !std::isnan(a.imag())) {
      std::feraiseexcept(FE_DIVBYZERO);
      return {infinity_or_zero(a.real()), infinity_or_zero(a.imag())};
    }
    using cl = std::complex<long double>;
    return cd(cl(a) / cl(b));
  }

  // a^b = e^(b ln a), principal branch. A zero base gives 1 for a zero
  // exponent, 0 when the exponent's real part is positive, a pole when it
  // is negative and a domain error when it is 0 with an imaginary part.
  static cd Pow(cd a, cd b) {
    if (a == cd(0.0, 0.0)) {
      if (b == cd(0.0, 0.0)) return {1.0, 0.0};
      if (b.real() > 0.0) return {0.0, 0.0};
      if (b.real() < 0.0) {
        std::feraiseexcept(FE_DIVBYZERO);
        return {std::numeric_limits<double>::infinity(), 0.0};
      }
      std::feraiseexcept(FE_INVALID);
      return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    }
    // In long double: e^(b ln a) takes up the rounding of b ln a |b ln a|
    // times, which at 64 bits stays below 2^-52 for every result double
    // holds.
    using cl = std::complex<long double>;
    return cd(std::pow(cl(a), cl(b)));
  }
  static cd Powx(cd a, cd b) { return Pow(a, b); }

 private:
  static double infinity_or_zero(double x) {
    return x == 0.0 ? x : std::copysign(std::numeric_limits<double>::infinity(), x);
  }
};

}  // namespace rvn::standin::vml
