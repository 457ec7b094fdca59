// The real vector functions through the library, the real loader and the
// stand-in kernel library: double-precision one-argument functions, the
// functions of two real vectors, power with a scalar exponent, sine and
// cosine, the integer and fraction split and the linear fraction, against
// references of the C++ math library in long double; the statuses the
// kernels set; the table-index notice.

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>

#include <xmmintrin.h>

#include "support.hpp"

namespace vml_functions {
namespace {

using L = long double;
constexpr L kPiL = 3.141592653589793238462643383279502884L;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr L kInfL = std::numeric_limits<L>::infinity();
constexpr L kNaNL = std::numeric_limits<L>::quiet_NaN();
constexpr double kLeastD = std::numeric_limits<double>::denorm_min();
constexpr float kLeastF = std::numeric_limits<float>::denorm_min();

// ------------------------------------------- double one-argument functions
using DFn = void (*)(rvn_int, const double*, double*);
using DmFn = void (*)(const rvn_int*, const double*, double*, const int32_t*);

struct DRow {
  const char* name;
  DFn c;     // v<p><F>
  DmFn fmu;  // VM<P><F>_
};

const std::vector<DRow>& double_rows() {
  static const std::vector<DRow> all = {
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) {NAME, v##p##F, VM##P##UF##_},
#include "vml/tables/real_double.def"
#undef RVN_VML_1
  };
  return all;
}

double from_ordered(int64_t i) {
  const int64_t bits = i < 0 ? (-i) | INT64_MIN : i;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The double t nearest to the root of f(t) = x, for f increasing on
// [lo, hi] and evaluated in long double: bisection over the doubles
// themselves, so that small roots keep their relative accuracy.
template <class F>
L root(F f, L x, double lo, double hi) {
  int64_t a = ordered(lo), b = ordered(hi);
  while (b - a > 1) {
    const int64_t m = a + (b - a) / 2;
    (f(L(from_ordered(m))) < x ? a : b) = m;
  }
  const double ta = from_ordered(a), tb = from_ordered(b);
  return std::fabs(f(L(ta)) - x) <= std::fabs(f(L(tb)) - x) ? ta : tb;
}

// The inverses of the error functions, each solved where its function
// keeps its relative accuracy (erf near 0, erfc in its tail), through the
// identities where their arguments are exact.
L erfc_tail_root(L p) { return root([](L t) { return -std::erfc(t); }, -p, 0, 30); }
L ref_erfinv(L x) {
  if (std::fabs(x) > 1) return kNaNL;
  if (std::fabs(x) == 1) return std::copysign(kInfL, x);
  if (std::fabs(x) > 0.5L) return std::copysign(erfc_tail_root(1 - std::fabs(x)), x);
  return root([](L t) { return std::erf(t); }, x, -1, 1);
}
L ref_erfcinv(L p) {
  if (p < 0 || p > 2) return kNaNL;
  if (p == 0) return kInfL;
  if (p == 2) return -kInfL;
  if (p < 0.5L) return erfc_tail_root(p);
  if (p > 1.5L) return -erfc_tail_root(2 - p);
  return ref_erfinv(1 - p);
}
L ref_cdfnorm(L x) { return 0.5L * std::erfc(-x / std::sqrt(2.0L)); }
L ref_cdfnorminv(L p) {
  if (p < 0 || p > 1) return kNaNL;
  if (p == 0) return -kInfL;
  if (p == 1) return kInfL;
  if (p > 0.5L) return -ref_cdfnorminv(1 - p);  // 1 - p is exact here
  if (p >= 0.25L) return root([](L v) { return std::erf(v / std::sqrt(2.0L)); }, 2 * p - 1, -1, 1);
  return root(ref_cdfnorm, p, -40, 0);
}

// sin(pi t) with t reduced exactly to [-1/2, 1/2] first.
L sinpi_l(L t) {
  t = std::fmod(t, 2.0L);
  if (t > 1) t -= 2;
  if (t < -1) t += 2;
  if (t > 0.5L) t = 1 - t;
  if (t < -0.5L) t = -1 - t;
  return std::sin(kPiL * t);
}
L cospi_l(L t) { return sinpi_l(0.5L - std::fabs(std::fmod(t, 2.0L))); }
L ref_sinpi(L x) { return std::isinf(x) ? kNaNL : sinpi_l(x); }
L ref_cospi(L x) { return std::isinf(x) ? kNaNL : cospi_l(x); }
L ref_tanpi(L x) {
  if (std::isinf(x)) return kNaNL;
  const L c = cospi_l(x);
  return c == 0 ? kInfL : sinpi_l(x) / c;
}
// Degrees, reduced exactly in degrees.
L sind_l(L x) {
  L r = std::fmod(x, 360.0L);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  if (r > 90) r = 180 - r;
  if (r < -90) r = -180 - r;
  return std::sin(kPiL * r / 180);
}
L cosd_l(L x) { return sind_l(90 - std::fabs(std::fmod(x, 360.0L))); }
L ref_sind(L x) { return std::isinf(x) ? kNaNL : sind_l(x); }
L ref_cosd(L x) { return std::isinf(x) ? kNaNL : cosd_l(x); }
L ref_tand(L x) {
  if (std::isinf(x)) return kNaNL;
  const L c = cosd_l(x);
  return c == 0 ? kInfL : sind_l(x) / c;
}
L ref_expint1(L x) {
  if (x < 0) return kNaNL;
  if (x == 0) return kInfL;
  if (std::isinf(x)) return 0;
  // From 100 on the C++ library's expint is off by about 1%: the asymptotic
  // series e^-x / x (1 - 1/x + 2/x^2 - 6/x^3 ...), summed while its terms
  // fall, is far more accurate there.
  if (x >= 100) {
    L sum = 0, term = 1;
    for (int k = 1; std::fabs(term) > 1e-25L * std::fabs(sum) || k == 1; ++k) {
      sum += term;
      term *= -k / x;
    }
    return std::exp(-x) / x * sum;
  }
  return -std::expint(-x);
}

struct DRef {
  L (*f)(L);
  Tolerance tol;
};

const std::map<std::string, DRef>& double_references() {
  static const Tolerance exact{0}, one{1};
  static const std::map<std::string, DRef> refs = {
      {"vdCeil", {[](L x) { return std::ceil(x); }, exact}},
      {"vdFloor", {[](L x) { return std::floor(x); }, exact}},
      {"vdFrac", {[](L x) { return std::isinf(x) ? std::copysign(0.0L, x) : x - std::trunc(x); }, exact}},
      {"vdNearbyInt", {[](L x) { return std::nearbyint(x); }, exact}},
      {"vdRint", {[](L x) { return std::rint(x); }, exact}},
      {"vdRound", {[](L x) { return std::round(x); }, exact}},
      {"vdTrunc", {[](L x) { return std::trunc(x); }, exact}},
      {"vdAbs", {[](L x) { return std::fabs(x); }, exact}},
      // Rounded twice, through long double, the reference may be 1 off.
      {"vdInv", {[](L x) { return 1 / x; }, one}},
      {"vdSqrt", {[](L x) { return std::sqrt(x); }, one}},
      {"vdInvSqrt", {[](L x) { return 1 / std::sqrt(x); }, one}},
      {"vdCbrt", {[](L x) { return std::cbrt(x); }, one}},
      {"vdInvCbrt", {[](L x) { return 1 / std::cbrt(x); }, one}},
      {"vdExp", {[](L x) { return std::exp(x); }, one}},
      {"vdLn", {[](L x) { return std::log(x); }, one}},
      {"vdLog10", {[](L x) { return std::log10(x); }, one}},
      {"vdCos", {[](L x) { return std::cos(x); }, one}},
      {"vdSin", {[](L x) { return std::sin(x); }, one}},
      {"vdTan", {[](L x) { return std::tan(x); }, one}},
      {"vdAcos", {[](L x) { return std::acos(x); }, one}},
      {"vdAcosh", {[](L x) { return std::acosh(x); }, one}},
      {"vdAsin", {[](L x) { return std::asin(x); }, one}},
      {"vdAsinh", {[](L x) { return std::asinh(x); }, one}},
      {"vdAtan", {[](L x) { return std::atan(x); }, one}},
      {"vdAtanh", {[](L x) { return std::atanh(x); }, one}},
      {"vdCosh", {[](L x) { return std::cosh(x); }, one}},
      {"vdSinh", {[](L x) { return std::sinh(x); }, one}},
      {"vdTanh", {[](L x) { return std::tanh(x); }, one}},
      {"vdErf", {[](L x) { return std::erf(x); }, one}},
      {"vdErfc", {[](L x) { return std::erfc(x); }, one}},
      {"vdErfInv", {ref_erfinv, one}},
      {"vdSqr", {[](L x) { return x * x; }, exact}},
      {"vdExpm1", {[](L x) { return std::expm1(x); }, one}},
      {"vdLog1p", {[](L x) { return std::log1p(x); }, one}},
      {"vdPow3o2", {[](L x) { return x < 0 ? kNaNL : std::pow(x, 1.5L); }, one}},
      {"vdPow2o3", {[](L x) { return std::pow(std::fabs(x), 2.0L / 3); }, one}},
      {"vdErfcInv", {ref_erfcinv, one}},
      {"vdCdfNorm", {ref_cdfnorm, one}},
      {"vdCdfNormInv", {ref_cdfnorminv, one}},
      {"vdLGamma", {[](L x) { return std::lgamma(x); }, one}},
      {"vdTGamma", {[](L x) { return std::tgamma(x); }, one}},
      {"vdExpInt1", {ref_expint1, one}},
      {"vdSinpi", {ref_sinpi, one}},
      {"vdCospi", {ref_cospi, one}},
      {"vdTanpi", {ref_tanpi, {1, 0, true}}},
      {"vdAcospi", {[](L x) { return std::acos(x) / kPiL; }, one}},
      {"vdAsinpi", {[](L x) { return std::asin(x) / kPiL; }, one}},
      {"vdAtanpi", {[](L x) { return std::atan(x) / kPiL; }, one}},
      {"vdExp2", {[](L x) { return std::exp2(x); }, one}},
      {"vdExp10", {[](L x) { return std::pow(10.0L, x); }, one}},
      {"vdLog2", {[](L x) { return std::log2(x); }, one}},
      {"vdSind", {ref_sind, one}},
      {"vdCosd", {ref_cosd, one}},
      {"vdTand", {ref_tand, {1, 0, true}}},
      {"vdLogb", {[](L x) { return std::logb(x); }, exact}},
  };
  return refs;
}

// Zeros, subnormals, the ends of domains, halves and integers for the
// rounding functions, quarter periods of the pi- and degree-scaled
// functions, points next to 1 and to the zeros of the periodic functions,
// the overflow thresholds, huge magnitudes and infinities, both signs.
const std::vector<double>& double_arguments() {
  static const std::vector<double> args = [] {
    std::vector<double> v = {0.0,   5e-324, 1e-310, 1e-300, 1e-20, 1e-8,  0.1,   0.25,  0.3,    0.5,
                             0.7,   0.75,   0.999,  1 - DBL_EPSILON / 2, 1.0,   1 + DBL_EPSILON,
                             1.5,   2.0,    2.5,    3.0,   3.5,   4.75,  0.9999999, 1.0000001, 10.0,
                             45.0,  88.0,   90.0,   100.5, 135.0, 170.0, 179.9, 180.0, 270.0, 700.0,
                             710.0, 1000.0, 1e10,   1e22,  1e300, DBL_MAX, kInf, 33.3, 0.4999999999};
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    v.push_back(kNaN);
    return v;
  }();
  return args;
}

TEST_F(Vml2, EveryDoubleFunctionHasAReference) {
  for (const DRow& r : double_rows()) EXPECT_TRUE(double_references().count(r.name)) << r.name;
}

TEST_F(Vml2, DoubleFunctionsAgreeWithTheMathLibrary) {
  const std::vector<double>& args = double_arguments();
  const rvn_int n = static_cast<rvn_int>(args.size());
  for (const DRow& r : double_rows()) {
    const DRef& ref = double_references().at(r.name);
    for (int32_t mode : {RVN_VML_HA, RVN_VML_LA}) {
      std::vector<double> y(args.size(), 12345.0);
      if (mode == RVN_VML_HA) {
        r.c(n, args.data(), y.data());
      } else {
        r.fmu(&n, args.data(), y.data(), &mode);
      }
      for (size_t i = 0; i < args.size(); ++i) {
        const std::string bad = std::isnan(args[i]) ? (std::isnan(y[i]) ? "" : "expected NaN")
                                                    : mismatch(y[i], ref.f(args[i]),
                                                               mode == RVN_VML_HA ? ref.tol : low_accuracy(ref.tol));
        EXPECT_TRUE(bad.empty()) << r.name << " mode " << mode << " at " << args[i] << ": got " << y[i] << ", "
                                 << bad;
      }
    }
  }
  EXPECT_TRUE(reports().empty());
}

// The functions computed by a vector formula of the library's own (a
// correction step after SLEEF's functions, an argument held in two parts,
// a product with 1/pi held in two parts), over many arguments across
// every binade and densely where the results vary most: each result within
// the tolerance of its reference, in single precision as well as double.
const std::vector<double>& many_arguments() {
  static const std::vector<double> args = [] {
    std::vector<double> v;
    uint64_t state = 0x9e3779b97f4a7c15ull;
    auto next = [&] {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      return state;
    };
    for (int i = 0; i < 3000; ++i) {
      const uint64_t r = next();
      const double u = static_cast<double>(r >> 11) * 0x1p-53;
      v.push_back(std::ldexp(1.0 + u, static_cast<int>(r % 2046) - 1022) * (r >> 10 & 1 ? -1 : 1));
      v.push_back((2 * u - 1) * (i % 3 == 0 ? 1.0 : i % 3 == 1 ? 8.0 : 40.0));
    }
    // Toward the ends of the inverses' domains, and near the zeros and
    // poles of the tangents.
    for (int i = 0; i < 500; ++i) {
      const double u = static_cast<double>(next() >> 11) * 0x1p-53;
      v.push_back(1 - std::ldexp(u, -(i % 53)));
      v.push_back(2 - std::ldexp(u, -(i % 53)));
      v.push_back(90.0 * (i % 41 - 20) + std::ldexp(u - 0.5, -(i % 45)));
      v.push_back(0.5 * (i % 41 - 20) + std::ldexp(u - 0.5, -(i % 50)));
    }
    return v;
  }();
  return args;
}

// A function over xd and its single precision over xf, in every mode,
// against ref within full (at high accuracy) or low (the other modes; by
// default the low accuracy's bound); at most five failures a precision
// and mode.
void check_dense(const char* name, void (*vd)(rvn_int, const double*, double*),
                 void (*vs)(rvn_int, const float*, float*), L (*ref)(L), Tolerance full,
                 const std::vector<double>& xd, const std::vector<float>& xf,
                 std::optional<Tolerance> low = std::nullopt) {
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    const Tolerance tol = mode == RVN_VML_HA ? full : low.value_or(low_accuracy(full));
    std::vector<double> yd(xd.size());
    std::vector<float> yf(xf.size());
    vmlSetMode(mode);
    vd(static_cast<rvn_int>(xd.size()), xd.data(), yd.data());
    vs(static_cast<rvn_int>(xf.size()), xf.data(), yf.data());
    int bad = 0;
    for (size_t i = 0; i < xd.size() && bad < 5; ++i) {
      const std::string m = mismatch(yd[i], ref(xd[i]), tol);
      EXPECT_TRUE(m.empty()) << name << " mode " << mode << " at " << xd[i] << ": got " << yd[i] << ", " << m;
      bad += !m.empty();
    }
    bad = 0;
    for (size_t i = 0; i < xf.size() && bad < 5; ++i) {
      const std::string m = mismatch(yf[i], ref(xf[i]), tol);
      EXPECT_TRUE(m.empty()) << name << " single, mode " << mode << " at " << xf[i] << ": got " << yf[i] << ", " << m;
      bad += !m.empty();
    }
  }
}
// The same over args in both precisions.
void check_dense(const char* name, void (*vd)(rvn_int, const double*, double*),
                 void (*vs)(rvn_int, const float*, float*), L (*ref)(L), Tolerance full,
                 const std::vector<double>& args) {
  check_dense(name, vd, vs, ref, full, args, std::vector<float>(args.begin(), args.end()));
}

TEST_F(Vml2, OwnVectorFormsAgreeWithTheMathLibraryOverManyArguments) {
  struct Row {
    const char* d;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
  };
  const Row rows[] = {
      {"vdInvSqrt", vdInvSqrt, vsInvSqrt}, {"vdInvCbrt", vdInvCbrt, vsInvCbrt}, {"vdPow2o3", vdPow2o3, vsPow2o3},
      {"vdPow3o2", vdPow3o2, vsPow3o2},    {"vdCdfNorm", vdCdfNorm, vsCdfNorm}, {"vdAsinpi", vdAsinpi, vsAsinpi},
      {"vdAcospi", vdAcospi, vsAcospi},    {"vdAtanpi", vdAtanpi, vsAtanpi},    {"vdFrac", vdFrac, vsFrac},
      {"vdRint", vdRint, vsRint},          {"vdNearbyInt", vdNearbyInt, vsNearbyInt},
      {"vdLogb", vdLogb, vsLogb},          {"vdSind", vdSind, vsSind},          {"vdCosd", vdCosd, vsCosd},
      {"vdTanpi", vdTanpi, vsTanpi},       {"vdTand", vdTand, vsTand},          {"vdErfInv", vdErfInv, vsErfInv},
      {"vdErfcInv", vdErfcInv, vsErfcInv}, {"vdCdfNormInv", vdCdfNormInv, vsCdfNormInv},
      {"vdExpInt1", vdExpInt1, vsExpInt1},
      {"vdErf", vdErf, vsErf},             {"vdErfc", vdErfc, vsErfc},
      {"vdSinpi", vdSinpi, vsSinpi},       {"vdCospi", vdCospi, vsCospi},
      {"vdSinh", vdSinh, vsSinh},          {"vdCosh", vdCosh, vsCosh},          {"vdExpm1", vdExpm1, vsExpm1},
      {"vdSin", vdSin, vsSin},             {"vdCos", vdCos, vsCos},             {"vdTan", vdTan, vsTan},
  };
  for (const Row& r : rows) {
    const DRef& ref = double_references().at(r.d);
    check_dense(r.d, r.vd, r.vs, ref.f, ref.tol, many_arguments());
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The degree functions next to their zeros, where a result keeps its
// relative accuracy only if the argument's reduction and scaling lose
// nothing: the sine within 64 ulps of multiples of 180, the cosine of odd
// multiples of 90, up to 10 turns either way, next to the ends of the
// lower accuracy's short reduction (2^16 in float, 2^45 in double, where a
// register takes the form of the whole range) and at 2^30 and more, in
// both precisions and every mode.
template <class T>
std::vector<T> around(const std::vector<double>& centres) {
  std::vector<T> v;
  for (const double c : centres) {
    T up = static_cast<T>(c), down = static_cast<T>(c);
    for (int k = 0; k < 64; ++k) {
      up = std::nextafter(up, std::numeric_limits<T>::infinity());
      down = std::nextafter(down, -std::numeric_limits<T>::infinity());
      v.push_back(up), v.push_back(down);
    }
  }
  return v;
}
TEST_F(Vml2, OwnVectorFormsOfTheDegreeFunctionsKeepTheirAccuracyNearTheZeros) {
  std::vector<double> sine_zeros, cosine_zeros;
  for (int m = -20; m <= 20; ++m) sine_zeros.push_back(180.0 * m), cosine_zeros.push_back(90.0 + 180.0 * m);
  sine_zeros.push_back(0x1p30 * 180), cosine_zeros.push_back(0x1p30 * 180 + 90);
  for (const double end : {0x1p16, 0x1p45}) {
    const double m = std::round(end / 180);
    for (const double s : {1.0, -1.0}) {
      sine_zeros.push_back(s * end), cosine_zeros.push_back(s * end);
      sine_zeros.push_back(s * 180 * m), sine_zeros.push_back(s * 180 * (m + 1));
      cosine_zeros.push_back(s * (180 * m + 90)), cosine_zeros.push_back(s * (180 * m - 90));
    }
  }
  struct Case {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
    const std::vector<double>& centres;
  };
  for (const Case& c : {Case{"vdSind", vdSind, vsSind, sine_zeros}, Case{"vdCosd", vdCosd, vsCosd, cosine_zeros}}) {
    const DRef& ref = double_references().at(c.name);
    check_dense(c.name, c.vd, c.vs, ref.f, ref.tol, around<double>(c.centres), around<float>(c.centres));
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The degree and half-turn functions at their exact zeros: the sine's and
// the tangent's at the multiples of the half period h (180 or 1; the zero
// of x's sign, whatever the multiple's parity), the cosine's at the odd
// multiples of h / 2 (+0), both signs, from the first multiples to those
// past the lower accuracy's short reductions (far: 2^16 degrees in float,
// 2^45 in double; every number an integer past 2^24 and 2^53), and the
// zeros themselves; each with no status, in every mode, alone among
// ordinary arguments in a vector long enough for whole turns of blocks (at
// its first element, its last, or between). Then the arguments below the
// normal range: each sine as the element alone gives it, with the
// underflow status where that is a zero or a subnormal.
template <class T>
void check_exact_zeros(const char* family, double h, double far, void (*vsin)(rvn_int, const T*, T*),
                       void (*vcos)(rvn_int, const T*, T*), void (*vtan)(rvn_int, const T*, T*)) {
  std::vector<double> m = {1, 2, 3, 4, 5, 7, 8, 11, 100, 1001, 4096, 0x1p14 + 1};
  for (const double d : {-1.0, 0.0, 1.0}) m.push_back(std::round(far / h) + d), m.push_back(4 * std::round(far / h) + 1 + d);
  std::vector<T> sine_at = {T(0), -T(0)}, cosine_at;
  for (const double k : m) {
    for (const double s : {1.0, -1.0}) {
      const T zero = static_cast<T>(s * h * k), half = static_cast<T>(s * (h * k + h / 2));
      if (std::remainder(static_cast<double>(zero), h) == 0) sine_at.push_back(zero);
      if (std::fabs(std::remainder(static_cast<double>(half), h)) == h / 2) cosine_at.push_back(half);
    }
  }
  ASSERT_GT(cosine_at.size(), 20u);
  // Each argument alone among n ordinary ones (whose results are normal
  // numbers), at the first element, the last, or between.
  constexpr size_t n = 256;
  auto among = [&](T v, size_t j, size_t count) {
    std::vector<T> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = static_cast<T>(h * (0.0075 + 0.003125 * static_cast<double>(i)));
    const size_t at = j == 0 ? 0 : j + 1 == count ? n - 1 : (j * 37) % n;
    x[at] = v;
    return std::make_pair(x, at);
  };
  const std::string letter = sizeof(T) == 4 ? "vs" : "vd";
  struct Fn {
    std::string name;
    void (*f)(rvn_int, const T*, T*);
    const std::vector<T>& at;
    bool positive;  // +0, else the zero of x's sign
  };
  std::vector<T> y(n);
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    for (const Fn& fn : {Fn{letter + "Sin" + family, vsin, sine_at, false}, Fn{letter + "Tan" + family, vtan, sine_at, false},
                         Fn{letter + "Cos" + family, vcos, cosine_at, true}}) {
      for (size_t j = 0; j < fn.at.size(); ++j) {
        const auto [x, i] = among(fn.at[j], j, fn.at.size());
        vmlClearErrStatus();
        fn.f(static_cast<rvn_int>(n), x.data(), y.data());
        EXPECT_EQ(vmlGetErrStatus(), 0) << fn.name << " mode " << mode << " at " << x[i];
        const T want = fn.positive ? T(0) : std::copysign(T(0), x[i]);
        EXPECT_TRUE(same(y[i], want)) << fn.name << " mode " << mode << " at " << x[i] << ": " << y[i] << ", not "
                                      << want;
      }
    }
    std::vector<T> tiny;
    for (T v = std::numeric_limits<T>::denorm_min(); v < std::numeric_limits<T>::min(); v *= 7)
      tiny.push_back(v), tiny.push_back(-v);
    tiny.push_back(std::numeric_limits<T>::min());
    for (size_t j = 0; j < tiny.size(); ++j) {
      const auto [x, i] = among(tiny[j], j, tiny.size());
      vmlClearErrStatus();
      vsin(static_cast<rvn_int>(n), x.data(), y.data());
      const int32_t status = vmlGetErrStatus();
      T alone;
      vsin(1, &x[i], &alone);
      EXPECT_TRUE(same(y[i], alone)) << letter << "Sin" << family << " mode " << mode << " at " << x[i];
      if (std::fabs(alone) < std::numeric_limits<T>::min())
        EXPECT_EQ(status, RVN_VML_STATUS_UNDERFLOW) << letter << "Sin" << family << " mode " << mode << " at " << x[i];
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}
TEST_F(Vml2, DegreeAndHalfTurnFunctionsGiveTheirSignedZerosAtExactMultiples) {
  check_exact_zeros<double>("d", 180, 0x1p45, vdSind, vdCosd, vdTand);
  check_exact_zeros<float>("d", 180, 0x1p16, vsSind, vsCosd, vsTand);
  check_exact_zeros<double>("pi", 1, 0x1p53, vdSinpi, vdCospi, vdTanpi);
  check_exact_zeros<float>("pi", 1, 0x1p24, vsSinpi, vsCospi, vsTanpi);
  // The least subnormal's sine in degrees is a zero (an underflow).
  double d;
  float f;
  vdSind(1, &kLeastD, &d), vsSind(1, &kLeastF, &f);
  EXPECT_TRUE(same(d, 0.0) && same(f, 0.0f)) << d << " " << f;
}

// The sine, cosine and tangent of radians next to their zeros and poles,
// the multiples of pi / 2 (within 64 ulps of each, rounded to the
// precision), where the lower accuracy's short reduction must keep the
// relative accuracy: the first 40 either way, multiples up to 2^23 and
// those at the ends of the reductions' ranges (2^14 in float, 2^22 in
// double) and past them, both precisions, every mode.
std::vector<double> quarter_period_centres() {
  std::vector<double> centres;
  for (int m = -40; m <= 40; ++m) centres.push_back(static_cast<double>(kPiL / 2 * m));
  for (const double m : {1e3, 33333.0, 1e5, 3e6, 0x1p14 / 1.5707963267948966, 0x1p22 / 1.5707963267948966, 5.5e6})
    for (const double d : {-1.0, 0.0, 1.0}) centres.push_back(static_cast<double>(kPiL / 2 * (std::round(m) + d)));
  for (const double e : {0x1p14, 0x1p22}) centres.push_back(e), centres.push_back(-e);
  return centres;
}
TEST_F(Vml2, OwnVectorFormsOfTheCircularFunctionsKeepTheirAccuracyNearTheZeros) {
  const std::vector<double> centres = quarter_period_centres();
  struct Case {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
  };
  for (const Case& c : {Case{"vdSin", vdSin, vsSin}, Case{"vdCos", vdCos, vsCos}, Case{"vdTan", vdTan, vsTan}}) {
    const DRef& ref = double_references().at(c.name);
    check_dense(c.name, c.vd, c.vs, ref.f, ref.tol, around<double>(centres), around<float>(centres));
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The sine and cosine pair, each of its results as the sine's and the
// cosine's bounds require, over the many arguments and next to every
// multiple of pi / 2 as above (where one result is near a zero and the
// other near 1, and the quadrant decides which fit gives which): both
// precisions, every mode.
template <class T, void (*Pair)(rvn_int, const T*, T*, T*), bool Second>
void result_of_pair(rvn_int n, const T* a, T* y) {
  std::vector<T> other(static_cast<size_t>(n));
  if (Second) Pair(n, a, other.data(), y);
  else Pair(n, a, y, other.data());
}
TEST_F(Vml2, OwnVectorFormsOfTheSineAndCosinePairWithinTheirBoundsAcrossTheQuadrants) {
  const std::vector<double> centres = quarter_period_centres();
  const std::vector<double> near_d = around<double>(centres);
  const std::vector<float> near_f = around<float>(centres);
  struct Case {
    const char* name;
    const char* ref;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
  };
  for (const Case& c : {Case{"vdSinCos, the sine", "vdSin", result_of_pair<double, vdSinCos, false>,
                             result_of_pair<float, vsSinCos, false>},
                        Case{"vdSinCos, the cosine", "vdCos", result_of_pair<double, vdSinCos, true>,
                             result_of_pair<float, vsSinCos, true>}}) {
    const DRef& ref = double_references().at(c.ref);
    check_dense(c.name, c.vd, c.vs, ref.f, ref.tol, many_arguments());
    check_dense(c.name, c.vd, c.vs, ref.f, ref.tol, near_d, near_f);
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The tangents in half turns and degrees where the float forms are worst or
// hand over: within 64 floats of every multiple of an eighth period (the
// zeros, the poles and the results of magnitude 1, where the quotient's
// rounding is felt most) up to ten periods either way, and at 2^17, where
// the float reduction gives the lanes to the double form; every mode.
TEST_F(Vml2, OwnVectorFormsOfTheTangentsInFloatWithinAnUlpNearTheirWorstPoints) {
  struct Case {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
    double eighth;
  };
  for (const Case& c : {Case{"vdTanpi", vdTanpi, vsTanpi, 0.125}, Case{"vdTand", vdTand, vsTand, 22.5}}) {
    std::vector<double> centres = {0x1p17, -0x1p17, 0x1p17 - 8 * c.eighth};
    for (int m = -80; m <= 80; ++m) centres.push_back(m * c.eighth);
    const DRef& ref = double_references().at(c.name);
    check_dense(c.name, c.vd, c.vs, ref.f, ref.tol, around<double>(centres), around<float>(centres));
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The functions in half turns at the integers and the halves between them,
// from 0 to past the magnitudes where every number is an integer (2^24 in
// float, 2^53 in double) and where the lanes' parities and conversions to
// integers change (2^22, 2^31, 2^51, 2^52): the exact values there, the
// zeros with their signs (the sine's and the tangent's that of x, the
// cosine's +0), the poles of the tangent (the sign of remainder(x, 1)) and
// its pole status, every mode, in one vector long enough for whole turns
// of blocks; then within 64 ulps of the zeros and poles at those
// magnitudes, each result within the mode's accuracy.
template <class T>
void check_half_turns_at_whole_and_half(void (*vsin)(rvn_int, const T*, T*), void (*vcos)(rvn_int, const T*, T*),
                                        void (*vtan)(rvn_int, const T*, T*)) {
  constexpr int kDigits = std::numeric_limits<T>::digits;
  std::vector<T> x;
  for (int m = -40; m <= 40; ++m) x.push_back(static_cast<T>(m)), x.push_back(static_cast<T>(m + 0.5));
  for (int e = 1; e <= kDigits + 12; ++e) {
    const T p = std::ldexp(T(1), e);
    for (const T v : {p, p + 1, p - 1, p + T(0.5), p - T(0.5), p + 2, p + 3}) {
      // Only the values that are integers or halves exactly.
      if (std::floor(2 * v) == 2 * v) x.push_back(v), x.push_back(-v);
    }
  }
  const T zero = 0, inf = std::numeric_limits<T>::infinity();
  auto parity_sign = [](T k) { return std::fmod(k, T(2)) == 0 ? T(1) : T(-1); };
  std::vector<T> ws(x.size()), wc(x.size()), wt(x.size());
  bool pole = false;
  for (size_t i = 0; i < x.size(); ++i) {
    const T v = x[i], f = std::floor(v);
    if (v == f) {
      ws[i] = std::copysign(zero, v), wc[i] = parity_sign(v), wt[i] = std::copysign(zero, v);
    } else {
      ws[i] = parity_sign(f), wc[i] = zero, wt[i] = std::copysign(inf, std::remainder(v, T(1)));
      pole = true;
    }
  }
  ASSERT_TRUE(pole);
  const char* letter = sizeof(T) == 4 ? "vs" : "vd";
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    struct Fn {
      const char* name;
      void (*f)(rvn_int, const T*, T*);
      const std::vector<T>& want;
      int32_t status;
    };
    for (const Fn& fn : {Fn{"Sinpi", vsin, ws, 0}, Fn{"Cospi", vcos, wc, 0}, Fn{"Tanpi", vtan, wt, RVN_VML_STATUS_SING}}) {
      std::vector<T> y(x.size());
      vmlClearErrStatus();
      fn.f(static_cast<rvn_int>(x.size()), x.data(), y.data());
      EXPECT_EQ(vmlGetErrStatus(), fn.status) << letter << fn.name << " mode " << mode;
      int bad = 0;
      for (size_t i = 0; i < x.size() && bad < 5; ++i) {
        const bool same = ordered(y[i]) == ordered(fn.want[i]);
        EXPECT_TRUE(same) << letter << fn.name << " mode " << mode << " at " << std::hexfloat << x[i] << ": " << y[i]
                          << ", not " << fn.want[i] << std::defaultfloat;
        bad += !same;
      }
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}
TEST_F(Vml2, OwnVectorFormsOfTheHalfTurnFunctionsAtIntegersAndHalves) {
  check_half_turns_at_whole_and_half<double>(vdSinpi, vdCospi, vdTanpi);
  check_half_turns_at_whole_and_half<float>(vsSinpi, vsCospi, vsTanpi);
  std::vector<double> centres;
  for (int m = -20; m <= 20; ++m) centres.push_back(0.5 * m);
  for (const double e : {0x1p22, 0x1p23, 0x1p31, 0x1p50, 0x1p51, 0x1p52})
    for (const double d : {-1.0, -0.5, 0.0, 0.5, 1.0}) centres.push_back(e + d), centres.push_back(-e - d);
  struct Case {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
  };
  for (const Case& c : {Case{"vdSinpi", vdSinpi, vsSinpi}, Case{"vdCospi", vdCospi, vsCospi}, Case{"vdTanpi", vdTanpi, vsTanpi}}) {
    const DRef& ref = double_references().at(c.name);
    check_dense(c.name, c.vd, c.vs, ref.f, ref.tol, around<double>(centres), around<float>(centres));
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The tangent in degrees next to its zeros and poles at the ends of the
// lower accuracy's short reduction (2^16 in float, 2^45 in double, past
// which a lane goes to the element kernel) and beyond them, where that
// reduction would no longer be exact; each result within the mode's
// accuracy, in blocks that mix the lanes either side.
TEST_F(Vml2, OwnVectorFormsOfTheDegreeTangentAtTheEndsOfItsReduction) {
  std::vector<double> centres;
  for (const double end : {0x1p16, 0x1p20, 0x1p24, 0x1p45, 0x1p50, 0x1p53}) {
    const double m = std::round(end / 90);
    for (const double s : {1.0, -1.0})
      for (const double c : {end, 90 * (m - 1), 90 * m, 90 * (m + 1), end + 45, end - 45}) centres.push_back(s * c);
  }
  const DRef& ref = double_references().at("vdTand");
  check_dense("vdTand", vdTand, vsTand, ref.f, ref.tol, around<double>(centres), around<float>(centres));
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The reciprocal square root where a root rounded to nearest and then
// inverted comes closest to an ulp: every float of [1, 4) (each binade
// pair of the floats scales to it exactly), and the doubles just above 1
// and just below 4, where the root's half-ulp error turns into almost an
// ulp of the reciprocal, the doubles at three powers of 4 as well; each
// within 1 ulp of the rounded value, in every mode.
TEST_F(Vml2, OwnVectorFormsOfTheReciprocalRootWithinAnUlpWhereItRoundsWorst) {
  std::vector<float> xf;
  for (float v = 1.0f; v < 4.0f; v = std::nextafter(v, 5.0f)) xf.push_back(v);
  std::vector<float> want_f(xf.size());
  for (size_t i = 0; i < xf.size(); ++i) want_f[i] = static_cast<float>(1 / std::sqrt(static_cast<long double>(xf[i])));
  std::vector<double> xd;
  for (const int e : {0, -960, 960})
    for (int k = 1; k <= 4096; ++k) xd.push_back(std::ldexp(1 + k * 0x1p-52, e)), xd.push_back(std::ldexp(4 - k * 0x1p-50, e));
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    std::vector<float> yf(xf.size());
    vsInvSqrt(static_cast<rvn_int>(xf.size()), xf.data(), yf.data());
    int bad = 0;
    for (size_t i = 0; i < xf.size() && bad < 5; ++i) {
      const bool ok = std::llabs(ordered(yf[i]) - ordered(want_f[i])) <= 1;
      EXPECT_TRUE(ok) << "vsInvSqrt mode " << mode << " at " << xf[i] << ": " << yf[i] << ", not " << want_f[i];
      bad += !ok;
    }
    std::vector<double> yd(xd.size());
    vdInvSqrt(static_cast<rvn_int>(xd.size()), xd.data(), yd.data());
    for (size_t i = 0; i < xd.size() && bad < 10; ++i) {
      const std::string m = mismatch(yd[i], 1 / std::sqrt(static_cast<long double>(xd[i])));
      EXPECT_TRUE(m.empty()) << "vdInvSqrt mode " << mode << " at " << xd[i] << ": " << yd[i] << ", " << m;
      bad += !m.empty();
    }
  }
}

// Rint and NearbyInt round in the caller's rounding direction, halfway
// cases and negative arguments included, at every position of a register.
// The exponential integral where its vector form changes or is most
// delicate: around 0.3 (the logarithm larger than the result), 1/2 (the
// series and the binade polynomials meet), 1 (most cancellation in the
// series), each binade's ends up to 512, 700 (the last argument the form
// takes), on to the underflow, and spread over (0, 750); each within 1 ulp
// of the reference in double and single precision, every mode, and every
// argument at every position of a register. From 100 on this also holds
// the element kernel to the asymptotic series of the reference.
TEST_F(Vml2, OwnVectorFormsOfTheExponentialIntegralAcrossItsRanges) {
  std::vector<double> args;
  uint64_t state = 0x2545f4914f6cdd1dull;
  auto uniform = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  std::vector<double> centres = {0.3, 0.5, 1.0, 100.0, 700.0, 701.5, 708.0};
  for (int e = 1; e <= 10; ++e) centres.push_back(std::ldexp(1.0, e));
  for (double c : centres) {
    double below = c, above = c;
    for (int k = 0; k < 40; ++k) {
      args.push_back(below = std::nextafter(below, 0.0));
      args.push_back(above = std::nextafter(above, 1e9));
    }
    for (int k = 0; k < 300; ++k) args.push_back(c * (1 + (uniform() - 0.5) * std::ldexp(1.0, -(k % 40))));
  }
  for (int k = 0; k < 4000; ++k) args.push_back(uniform() * (k % 2 ? 750.0 : 2.0));
  for (int k = 0; k < 500; ++k) args.push_back(std::ldexp(1 + uniform(), -(k % 1022)));
  const std::vector<float> fargs(args.begin(), args.end());
  const rvn_int n = static_cast<rvn_int>(args.size());
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    std::vector<double> y(args.size());
    std::vector<float> yf(args.size());
    vdExpInt1(n, args.data(), y.data());
    vsExpInt1(n, fargs.data(), yf.data());
    int bad = 0;
    for (size_t i = 0; i < args.size() && bad < 5; ++i) {
      const std::string d = mismatch(y[i], ref_expint1(args[i]), Tolerance{1});
      const std::string f = mismatch(yf[i], ref_expint1(fargs[i]), Tolerance{1});
      EXPECT_TRUE(d.empty()) << "mode " << mode << " at " << args[i] << ": got " << y[i] << ", " << d;
      EXPECT_TRUE(f.empty()) << "single, mode " << mode << " at " << fargs[i] << ": got " << yf[i] << ", " << f;
      bad += !d.empty() + !f.empty();
    }
    // Closer than the tolerance: the double form is within 0.8 ulp of the
    // exact value wherever it is normal (a logarithm or an exponential
    // rounded to one double before the sum errs by up to 1.2).
    double worst = 0;
    for (size_t i = 0; i < args.size(); ++i) {
      const L want = ref_expint1(args[i]);
      if (!std::isnormal(static_cast<double>(want))) continue;
      const L ulp = std::ldexp(1.0L, std::ilogb(static_cast<double>(want)) - 52);
      worst = std::max(worst, static_cast<double>(std::fabs(y[i] - want) / ulp));
    }
    EXPECT_LE(worst, 0.8) << "mode " << mode;
    // The same arguments one at a time: each lane as in a register.
    for (size_t i = 0; i < args.size(); i += 97) {
      double one;
      vdExpInt1(1, &args[i], &one);
      EXPECT_TRUE(same(one, y[i])) << "mode " << mode << " at " << args[i];
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The hyperbolic functions and e^x - 1 where their vector forms change or
// are most delicate: next to 1/4 and 1/2 (the series meet the
// exponentials), at the reduction's ends (odd multiples of ln2/32), where
// the single tangent is held (9.5) and is 1 once rounded (9.1), where
// e^-|x| falls below the last bit of e^|x| (18.7), where e^x - 1 is held
// (-37.5, -40; -17.4 in single), at the forms' largest magnitude (709.75,
// 88.7 in single) and on past the overflow, where the element kernel
// computes them; spread over every range as well. Each within 1 ulp of the rounded reference and 0.75 ulp
// of the exact value wherever it is normal at high accuracy, within 3.5
// ulps of it in the other modes, whose forms are shorter, in both
// precisions (the element kernel's results too: the C library's double
// sinh and cosh are 1.8 ulps off next to the overflow); the double
// tangent at high accuracy, on SLEEF's function, within the 1-ulp
// tolerance alone.
TEST_F(Vml2, OwnVectorFormsOfTheHyperbolicFunctionsAcrossTheirRanges) {
  std::vector<double> centres = {0.25, 0.5, 1.0, 9.1, 9.5, 17.4, 18.7, 37.5, 40.0, 88.7, 89.4, 100.0, 709.75, 710.0, 710.4};
  for (int k = 1; k <= 95; k += 2) centres.push_back(k * 0.021660849392498291);
  std::vector<double> args;
  uint64_t state = 0x853c49e6748fea9bull;
  auto uniform = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  for (const double c : centres) {
    for (const double s : {c, -c}) {
      double below = s, above = s;
      for (int k = 0; k < 24; ++k) {
        args.push_back(below = std::nextafter(below, -1e9));
        args.push_back(above = std::nextafter(above, 1e9));
      }
      for (int k = 0; k < 100; ++k) args.push_back(s * (1 + (uniform() - 0.5) * std::ldexp(1.0, -(k % 40))));
    }
  }
  for (int k = 0; k < 6000; ++k) args.push_back((2 * uniform() - 1) * (k % 3 == 0 ? 1.0 : k % 3 == 1 ? 40.0 : 711.0));
  for (int k = 0; k < 300; ++k) args.push_back(std::ldexp(1 + uniform(), -(k % 1022)) * (k % 2 ? 1 : -1));
  // own_double: the double function has a form of the library's own too.
  struct Case {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
    bool own_double;
  };
  const rvn_int n = static_cast<rvn_int>(args.size());
  for (const Case& c : {Case{"vdSinh", vdSinh, vsSinh, true}, Case{"vdCosh", vdCosh, vsCosh, true},
                        Case{"vdExpm1", vdExpm1, vsExpm1, true}, Case{"vdTanh", vdTanh, vsTanh, false}}) {
    const DRef& ref = double_references().at(c.name);
    check_dense(c.name, c.vd, c.vs, ref.f, ref.tol, args);
    // The largest error in ulps of the exact value over the arguments
    // whose result is normal in T.
    auto worst_error = [&](const auto& x, const auto& y, int digits, double& at) {
      using T = std::decay_t<decltype(x[0])>;
      double worst = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        const L want = ref.f(x[i]);
        if (!std::isnormal(static_cast<T>(want))) continue;
        const L ulp = std::ldexp(1.0L, std::ilogb(static_cast<T>(want)) - (digits - 1));
        const double e = static_cast<double>(std::fabs(y[i] - want) / ulp);
        if (e > worst) worst = e, at = x[i];
      }
      return worst;
    };
    const std::vector<float> fargs(args.begin(), args.end());
    for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
      vmlSetMode(mode);
      std::vector<double> y(args.size());
      std::vector<float> yf(args.size());
      c.vd(n, args.data(), y.data());
      c.vs(n, fargs.data(), yf.data());
      double at = 0;
      const double bound = mode == RVN_VML_HA ? 0.75 : 3.5;
      if (c.own_double || mode != RVN_VML_HA)
        EXPECT_LE(worst_error(args, y, 53, at), bound) << c.name << " mode " << mode << " at " << at;
      EXPECT_LE(worst_error(fargs, yf, 24, at), bound) << c.name << " single, mode " << mode << " at " << at;
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

TEST_F(Vml2, RintAndNearbyIntFollowTheRoundingDirection) {
  std::vector<double> x;
  for (double v : {0.5, 1.5, 2.5, 2.4, 2.6, 0x1p52 - 0.5, 0x1p51 + 0.5, 7.0, 1e300, 0.3, 1e-300})
    x.push_back(v), x.push_back(-v);
  const std::vector<float> xf(x.begin(), x.end());
  const rvn_int n = static_cast<rvn_int>(x.size());
  const int caller = std::fegetround();
  for (int dir : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(dir), 0);
    struct Pair {
      const char* name;
      void (*fd)(rvn_int, const double*, double*);
      void (*fs)(rvn_int, const float*, float*);
    };
    for (const auto& [name, fd, fs] : {Pair{"Rint", vdRint, vsRint}, Pair{"NearbyInt", vdNearbyInt, vsNearbyInt}}) {
      std::vector<double> y(x.size());
      std::vector<float> yf(x.size());
      fd(n, x.data(), y.data());
      fs(n, xf.data(), yf.data());
      for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_TRUE(same(y[i], std::nearbyint(x[i]))) << name << " direction " << dir << " at " << x[i] << ": " << y[i];
        EXPECT_TRUE(same(yf[i], std::nearbyint(xf[i]))) << name << " single, direction " << dir << " at " << xf[i];
      }
    }
    EXPECT_EQ(std::fegetround(), dir);
  }
  std::fesetround(caller);
}

// The exact functions bit for bit against the math library, zeros by
// their signs, in every rounding direction (the references of the
// functions that do not follow it taken in the default direction, where
// the compiler's expansion of floor is right), with no status: each operand
// at every lane of a block and in the short rest (integers, whose
// fractions and differences are zeros; halves and values just off them;
// subnormals; magnitudes past the last fraction bit), and every pair of
// them for the functions of two operands.
template <class T> T fmax_ref(T a, T b) { return a == 0 && b == 0 ? (std::signbit(a) ? b : a) : std::fmax(a, b); }
template <class T> T fmin_ref(T a, T b) { return a == 0 && b == 0 ? (std::signbit(a) ? a : b) : std::fmin(a, b); }
template <class T> T maxmag_ref(T a, T b) {
  const T x = std::fabs(a), y = std::fabs(b);
  return x > y ? a : y > x ? b : fmax_ref(a, b);
}
template <class T> T minmag_ref(T a, T b) {
  const T x = std::fabs(a), y = std::fabs(b);
  return x < y ? a : y < x ? b : fmin_ref(a, b);
}
template <class T> T frac_ref(T x) {
  T whole;
  return std::modf(x, &whole);
}
template <class T> T fdim_ref(T a, T b) { return std::fdim(a, b); }
template <class T> T copysign_ref(T a, T b) { return std::copysign(a, b); }

template <class T, class D, class S> auto pick(D fd, S fs) {
  if constexpr (std::is_same_v<T, double>) return fd;
  else return fs;
}

// subnormals false: without the subnormal operands, so that no block of
// the vector forms goes to the element kernel for one.
template <class T> void check_exact_functions(bool subnormals = true) {
  using One = void (*)(rvn_int, const T*, T*);
  using Two = void (*)(rvn_int, const T*, const T*, T*);
  constexpr bool d = std::is_same_v<T, double>;
  const T big = T(1) / std::numeric_limits<T>::epsilon();  // 2^52 or 2^23: no fraction bits left
  std::vector<T> s = {T(0), T(-0.0), T(1), T(7), T(1e6), T(-3e5), T(0.5), T(1.5), T(2.5), T(0.3), T(0.75),
                      std::nextafter(T(0.5), T(0)), std::nextafter(T(2.5), T(3)), big, big + T(1), big / 2 + T(0.5),
                      T(3.5), std::nextafter(T(1.5), T(1)), big / 2 - T(0.5), big - T(0.5),
                      std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::min() / 4, T(1e30)};
  if (!subnormals) std::erase_if(s, [](T v) { return std::fpclassify(v) == FP_SUBNORMAL; });
  const size_t k = s.size();
  for (size_t i = 0; i < k; ++i) s.push_back(-s[i]);
  std::vector<T> a;
  for (size_t i = 0; i < 2 * s.size() + 5; ++i) a.push_back(s[(i * 5) % s.size()]);
  std::vector<T> x, z;
  for (size_t i = 0; i < s.size() * s.size(); ++i) x.push_back(s[i % s.size()]), z.push_back(s[i / s.size()]);

  struct OneRow {
    const char* name;
    One f;
    T (*ref)(T);
    bool directed = false;
  };
  const OneRow ones[] = {
      {"Abs", pick<T>(vdAbs, vsAbs), [](T v) { return std::fabs(v); }},
      {"Floor", pick<T>(vdFloor, vsFloor), [](T v) { return std::floor(v); }},
      {"Ceil", pick<T>(vdCeil, vsCeil), [](T v) { return std::ceil(v); }},
      {"Trunc", pick<T>(vdTrunc, vsTrunc), [](T v) { return std::trunc(v); }},
      {"Round", pick<T>(vdRound, vsRound), [](T v) { return std::round(v); }},
      {"Rint", pick<T>(vdRint, vsRint), [](T v) { return std::nearbyint(v); }, true},
      {"NearbyInt", pick<T>(vdNearbyInt, vsNearbyInt), [](T v) { return std::nearbyint(v); }, true},
      {"Frac", pick<T>(vdFrac, vsFrac), frac_ref<T>},
  };
  struct TwoRow {
    const char* name;
    Two f;
    T (*ref)(T, T);
    bool directed = false;
  };
  const TwoRow twos[] = {
      {"Fmax", pick<T>(vdFmax, vsFmax), fmax_ref<T>},
      {"Fmin", pick<T>(vdFmin, vsFmin), fmin_ref<T>},
      {"MaxMag", pick<T>(vdMaxMag, vsMaxMag), maxmag_ref<T>},
      {"MinMag", pick<T>(vdMinMag, vsMinMag), minmag_ref<T>},
      {"Fdim", pick<T>(vdFdim, vsFdim), fdim_ref<T>, true},
      {"CopySign", pick<T>(vdCopySign, vsCopySign), copysign_ref<T>},
  };
  const int caller = std::fegetround();
  for (int dir : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(dir), 0);
    for (const OneRow& r : ones) {
      std::vector<T> y(a.size()), want(a.size());
      std::fesetround(r.directed ? dir : FE_TONEAREST);
      for (size_t i = 0; i < a.size(); ++i) want[i] = r.ref(a[i]);
      std::fesetround(dir);
      vmlSetErrStatus(0);
      r.f(static_cast<rvn_int>(a.size()), a.data(), y.data());
      EXPECT_EQ(vmlGetErrStatus(), 0) << r.name << " direction " << dir;
      for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(same(y[i], want[i])) << r.name << (d ? "" : " single") << " direction " << dir << " at "
                                             << a[i] << ": " << y[i];
    }
    for (const TwoRow& r : twos) {
      std::vector<T> y(x.size()), want(x.size());
      std::fesetround(r.directed ? dir : FE_TONEAREST);
      for (size_t i = 0; i < x.size(); ++i) want[i] = r.ref(x[i], z[i]);
      std::fesetround(dir);
      vmlSetErrStatus(0);
      r.f(static_cast<rvn_int>(x.size()), x.data(), z.data(), y.data());
      EXPECT_EQ(vmlGetErrStatus(), 0) << r.name << " direction " << dir;
      for (size_t i = 0; i < x.size(); ++i)
        EXPECT_TRUE(same(y[i], want[i])) << r.name << (d ? "" : " single") << " direction " << dir
                                                   << " at " << x[i] << ", " << z[i] << ": " << y[i];
    }
  }
  std::fesetround(caller);
}

TEST_F(Vml2, ExactFunctionsGiveTheMathLibrarysResultsBitForBit) {
  check_exact_functions<double>();
  check_exact_functions<float>();
}

// The same where every block is the vector forms' own: a kernel that
// sends a block with a subnormal operand whole to the element kernel
// would otherwise show the element kernel's results alone.
TEST_F(Vml2, ExactFunctionsOnTheirVectorFormsGiveTheMathLibrarysResultsBitForBit) {
  check_exact_functions<double>(false);
  check_exact_functions<float>(false);
}

// The round to nearest and the fraction in each rounding direction, with
// the caller's exception flags none or some: every result bit for bit,
// the caller's direction and flags as they were afterwards (MXCSR as a
// whole, and as the C library reads them), no status,
// into an output that starts on a vector boundary and one that does not;
// then the same with a signalling NaN among the operands, which is a
// domain error and leaves every other result as it was. The round's
// operands take in the infinities too, which are their own results.
template <class T> void check_rounding_keeps_the_callers_state() {
  using lim = std::numeric_limits<T>;
  const T big = T(1) / lim::epsilon();
  const std::vector<T> finite = {T(0.5), T(1.5), T(2.5), T(0.3), T(-0.0), T(0), std::nextafter(T(0.5), T(0)),
                                 std::nextafter(T(0.5), T(1)), big / 2 + T(0.5), big / 2 - T(0.5), big - T(0.5),
                                 big + T(1), T(1e6) + T(0.5), lim::max(), lim::min(), T(7), T(-2.5), T(-0.49)};
  struct Row {
    const char* name;
    void (*f)(rvn_int, const T*, T*);
    T (*ref)(T);
    bool infinities;
  };
  const Row rows[] = {{"Round", pick<T>(vdRound, vsRound), [](T v) { return std::round(v); }, true},
                      {"Frac", pick<T>(vdFrac, vsFrac), frac_ref<T>, false}};
  const int caller = std::fegetround();
  for (const Row& r : rows) {
    std::vector<T> base = finite;
    if (r.infinities) base.push_back(lim::infinity());
    std::vector<T> a;
    for (size_t i = 0; i < 4 * 32 / sizeof(T) * 3 + 5; ++i) a.push_back(base[i % base.size()] * (i % 2 ? T(-1) : T(1)));
    for (int dir : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
      for (int raised : {0, FE_INEXACT | FE_OVERFLOW}) {
        for (bool nan : {false, true}) {
          std::vector<T> x = a;
          if (nan) x[x.size() / 2] = lim::signaling_NaN();
          for (size_t skew : {0, 1}) {
            std::vector<T> room(x.size() + 64 / sizeof(T) + 1);
            const size_t lead = (64 - reinterpret_cast<uintptr_t>(room.data()) % 64) % 64 / sizeof(T);
            T* const y = room.data() + lead + skew;  // skew elements past a 64-byte boundary
            std::feclearexcept(FE_ALL_EXCEPT);
            if (raised != 0) std::feraiseexcept(raised);
            ASSERT_EQ(std::fesetround(dir), 0);
            vmlSetErrStatus(0);
            const unsigned before = _mm_getcsr();
            r.f(static_cast<rvn_int>(x.size()), x.data(), y);
            const unsigned after = _mm_getcsr();  // the direction and flags of the unit the kernels compute in
            const int direction = std::fegetround();
            const int flags = std::fetestexcept(FE_ALL_EXCEPT);
            std::fesetround(FE_TONEAREST);
            const auto where = [&] {
              return std::string(r.name) + " direction " + std::to_string(dir) + ", flags " + std::to_string(raised) +
                     ", skew " + std::to_string(skew) + ", NaN " + std::to_string(nan);
            };
            EXPECT_EQ(after, before) << where();
            EXPECT_EQ(direction, dir) << where();
            EXPECT_EQ(flags, raised) << where();
            EXPECT_EQ(vmlGetErrStatus(), nan ? RVN_VML_STATUS_DOMAIN : 0) << where();
            for (size_t i = 0; i < x.size(); ++i) {
              if (std::isnan(x[i])) EXPECT_TRUE(std::isnan(y[i])) << where();
              else EXPECT_TRUE(same(y[i], r.ref(x[i]))) << where() << " at " << x[i] << ": " << y[i];
            }
          }
        }
      }
    }
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(caller);
}

TEST_F(Vml2, RoundAndFracKeepTheCallersDirectionAndFlags) {
  check_rounding_keeps_the_callers_state<double>();
  check_rounding_keeps_the_callers_state<float>();
}

// The magnitude of a NaN is the element kernel's quiet NaN of its sign,
// and a signalling one is a domain error, wherever the NaN falls among the
// blocks the operands are screened by (each place of four whole blocks,
// the single blocks, the short rest), apart and in place; every other
// element is its magnitude, and the caller's exception flags stay as they
// were, none or some.
template <class T> void check_magnitude_of_nans() {
  using lim = std::numeric_limits<T>;
  using Bits = std::conditional_t<std::is_same_v<T, double>, uint64_t, uint32_t>;
  const auto bits = [](T v) {
    Bits b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  const auto f = pick<T>(vdAbs, vsAbs);
  constexpr size_t kN = 5 * 32 / sizeof(T) + 3;  // four whole blocks, one more, a short rest
  struct Special {
    const char* name;
    T value;
    int32_t status;
  } const specials[] = {{"quiet NaN", lim::quiet_NaN(), 0},
                        {"negative quiet NaN", -lim::quiet_NaN(), 0},
                        {"signalling NaN", lim::signaling_NaN(), RVN_VML_STATUS_DOMAIN},
                        {"negative signalling NaN", -lim::signaling_NaN(), RVN_VML_STATUS_DOMAIN},
                        {"negative infinity", -lim::infinity(), 0}};
  for (const Special& sp : specials) {
    volatile T v = sp.value;
    const T quieted = v + v;  // the element kernel's result
    for (size_t at = 0; at < kN; at += (at % 8 == 0 ? 1 : 3)) {
      std::vector<T> a(kN);
      for (size_t i = 0; i < kN; ++i) a[i] = T(0.5) * T(i) - T(7.25);
      a[at] = sp.value;
      for (const int caller : {0, FE_INEXACT | FE_OVERFLOW}) {
        for (const bool in_place : {false, true}) {
          const std::string where = std::string(sp.name) + " at " + std::to_string(at) +
                                    (in_place ? " in place" : "") + (caller ? ", caller's flags" : "");
          std::vector<T> y = in_place ? a : std::vector<T>(kN, T(12345));
          std::feclearexcept(FE_ALL_EXCEPT);
          std::feraiseexcept(caller);
          vmlSetErrStatus(55);
          f(static_cast<rvn_int>(kN), in_place ? y.data() : a.data(), y.data());
          EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), caller) << where;
          EXPECT_EQ(vmlGetErrStatus(), sp.status == 0 ? 55 : sp.status) << where;
          for (size_t i = 0; i < kN; ++i) {
            const T want = i == at && std::isnan(sp.value) ? quieted : std::fabs(a[i]);
            EXPECT_EQ(bits(y[i]), bits(want)) << where << ", element " << i << ": " << y[i];
          }
        }
      }
    }
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST_F(Vml2, TheMagnitudeOfANaNIsTheElementKernelsWhereverItFalls) {
  check_magnitude_of_nans<double>();
  check_magnitude_of_nans<float>();
}

// The exact functions and the correctly rounded ones of the kernel that
// watches the flags, into an output that starts anywhere within a vector
// (the kernel stores a first block there and goes on from the first
// element on a vector boundary, computing some elements twice), with
// counts around one and two blocks: every element as the function alone
// gives it, the status of a call with a domain error where one element has
// one (the second pass from the operands, which the first must have left
// as they were).
template <class T> void check_watched_at_every_alignment() {
  using One = void (*)(rvn_int, const T*, T*);
  using Two = void (*)(rvn_int, const T*, const T*, T*);
  constexpr size_t W = 32 / sizeof(T);
  struct OneRow {
    const char* name;
    One f;
  } const ones[] = {{"Floor", pick<T>(vdFloor, vsFloor)}, {"Round", pick<T>(vdRound, vsRound)},
                    {"Frac", pick<T>(vdFrac, vsFrac)},    {"Sqr", pick<T>(vdSqr, vsSqr)},
                    {"Sqrt", pick<T>(vdSqrt, vsSqrt)},    {"Rint", pick<T>(vdRint, vsRint)}};
  struct TwoRow {
    const char* name;
    Two f;
  } const twos[] = {{"MaxMag", pick<T>(vdMaxMag, vsMaxMag)}, {"Fmin", pick<T>(vdFmin, vsFmin)}};
  alignas(64) static T out[4 * 64], first[4 * 64], second[4 * 64];
  for (size_t n : {W - 1, W, W + 1, 2 * W - 1, 2 * W + 3, 4 * W + 5}) {
    for (size_t skew = 0; skew < W; ++skew) {
      for (const bool domain : {false, true}) {
        T* y = out + skew;
        const T* a = first + 3;  // the operands on no boundary of their own
        const T* b = second + 1;
        for (size_t i = 0; i < n + 3; ++i) first[i] = T(1.25) * T(i) + T(0.5), second[i] = T(7) - T(0.75) * T(i);
        if (domain) first[3 + n / 2] = -T(2);  // a root of a negative number
        const std::string where = "n " + std::to_string(n) + ", output skew " + std::to_string(skew) +
                                  (domain ? ", a domain error" : "");
        for (const OneRow& r : ones) {
          std::fill(out, out + 4 * 64, T(12345));
          vmlSetErrStatus(55);
          r.f(static_cast<rvn_int>(n), a, y);
          const int32_t status = vmlGetErrStatus();
          EXPECT_EQ(status, domain && std::string(r.name) == "Sqrt" ? RVN_VML_STATUS_DOMAIN : 55)
              << r.name << " " << where;
          for (size_t i = 0; i < n; ++i) {
            T one;
            r.f(1, a + i, &one);
            EXPECT_TRUE(same(y[i], one)) << r.name << " " << where << ", element " << i << ": " << y[i];
          }
          EXPECT_EQ(out[skew + n], T(12345)) << r.name << " " << where << ": past the end";
          if (skew > 0) EXPECT_EQ(out[skew - 1], T(12345)) << r.name << " " << where << ": before the start";
        }
        for (const TwoRow& r : twos) {
          std::fill(out, out + 4 * 64, T(12345));
          r.f(static_cast<rvn_int>(n), a, b, y);
          for (size_t i = 0; i < n; ++i) {
            T one;
            r.f(1, a + i, b + i, &one);
            EXPECT_TRUE(same(y[i], one)) << r.name << " " << where << ", element " << i << ": " << y[i];
          }
          EXPECT_EQ(out[skew + n], T(12345)) << r.name << " " << where << ": past the end";
        }
      }
    }
  }
}

TEST_F(Vml2, WatchedKernelsIntoAnOutputAtEveryPlaceInAVector) {
  check_watched_at_every_alignment<double>();
  check_watched_at_every_alignment<float>();
}

// An element with a domain or range error sets the error status (the most
// severe of a call wins); an ordinary call leaves an earlier status alone.
TEST_F(Vml2, DoubleKernelsSetTheErrorStatusOnDomainAndRangeErrors) {
  struct Case {
    const char* name;
    double x;
    int32_t status;
  };
  const Case cases[] = {
      {"vdLn", -1, RVN_VML_STATUS_DOMAIN},          {"vdLn", 0, RVN_VML_STATUS_SING},
      {"vdLog2", -0.0, RVN_VML_STATUS_SING},        {"vdSqrt", -1, RVN_VML_STATUS_DOMAIN},
      {"vdInv", 0, RVN_VML_STATUS_SING},            {"vdInv", 1e-310, RVN_VML_STATUS_OVERFLOW},
      {"vdInvSqrt", 0, RVN_VML_STATUS_SING},        {"vdExp", 710, RVN_VML_STATUS_OVERFLOW},
      {"vdExp", -746, RVN_VML_STATUS_UNDERFLOW},    {"vdSqr", 1e200, RVN_VML_STATUS_OVERFLOW},
      {"vdAcos", 2, RVN_VML_STATUS_DOMAIN},         {"vdAtanh", -1, RVN_VML_STATUS_SING},
      {"vdErfInv", 1, RVN_VML_STATUS_SING},         {"vdErfcInv", 2.5, RVN_VML_STATUS_DOMAIN},
      {"vdCdfNormInv", 0, RVN_VML_STATUS_SING},     {"vdTGamma", -1, RVN_VML_STATUS_DOMAIN},
      {"vdTGamma", 172, RVN_VML_STATUS_OVERFLOW},   {"vdLGamma", -2, RVN_VML_STATUS_SING},
      {"vdExpInt1", -1, RVN_VML_STATUS_DOMAIN},     {"vdExpInt1", 0, RVN_VML_STATUS_SING},
      {"vdTanpi", -0.5, RVN_VML_STATUS_SING},       {"vdTand", 270, RVN_VML_STATUS_SING},
      {"vdSinpi", kInf, RVN_VML_STATUS_DOMAIN},     {"vdSin", -kInf, RVN_VML_STATUS_DOMAIN},
      {"vdAsinpi", 1.5, RVN_VML_STATUS_DOMAIN},     {"vdPow3o2", -2, RVN_VML_STATUS_DOMAIN},
      {"vdLogb", 0, RVN_VML_STATUS_SING},           {"vdPow2o3", 1e-300, 0},
      {"vdLn", 2, 0},     {"vdExp", -kInf, 0},      {"vdLn", kNaN, 0},  {"vdExpInt1", kInf, 0},
      {"vdCospi", 0.5, 0}, {"vdFrac", -kInf, 0},
  };
  std::map<std::string, const DRow*> by_name;
  for (const DRow& r : double_rows()) by_name[r.name] = &r;
  for (const Case& k : cases) {
    ASSERT_TRUE(by_name.count(k.name)) << k.name;
    vmlSetErrStatus(k.status == 0 ? 55 : 0);
    double y = 0;
    by_name[k.name]->c(1, &k.x, &y);
    EXPECT_EQ(vmlGetErrStatus(), k.status == 0 ? 55 : k.status) << k.name << '(' << k.x << ") gave " << y;
  }
  const double worst[] = {-746, 0, -1, 2};  // underflow, a pole, a domain error, nothing
  double y[4];
  vmlClearErrStatus();
  vdLn(3, worst + 1, y);
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_DOMAIN);
  vmlClearErrStatus();
  vdExp(4, worst, y);
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_UNDERFLOW);
}

// --------------------------------------------- functions of two real vectors
// The C variant and the upper-case Fortran variant with mode of every
// two-argument row, by precision letter.
struct TwoRow {
  const char* name;
  char p;
  void* c;
  void* fmu;
};

const std::vector<TwoRow>& two_rows() {
  static const std::vector<TwoRow> all = {
#define RVN_VML_2(p, P, F, UF, lf, NAME, S, RULE) \
  {NAME, #p[0], reinterpret_cast<void*>(&v##p##F), reinterpret_cast<void*>(&VM##P##UF##_)},
#include "vml/tables/two_inputs.def"
#undef RVN_VML_2
  };
  return all;
}

template <class T>
using Two = void (*)(rvn_int, const T*, const T*, T*);
template <class T>
using TwoFm = void (*)(const rvn_int*, const T*, const T*, T*, const int32_t*);

template <class T>
constexpr char letter() {
  return std::is_same_v<T, float> ? 's' : 'd';
}

template <class T>
Two<T> two(const std::string& name) {
  for (const TwoRow& r : two_rows()) {
    if (r.name == name) {
      EXPECT_EQ(r.p, letter<T>()) << name;
      return reinterpret_cast<Two<T>>(r.c);
    }
  }
  ADD_FAILURE() << "no row " << name;
  return nullptr;
}

// References by the function part of the name, in long double but for
// those that belong to the element type (NextAfter), with their tolerance.
template <class T>
struct TwoRef {
  L (*f)(T, T);
  Tolerance tol;
};

template <class T>
const std::map<std::string, TwoRef<T>>& two_references() {
  static const Tolerance exact{0}, one{1};
  static const std::map<std::string, TwoRef<T>> refs = {
      {"Div", {[](T a, T b) { return L(a) / L(b); }, one}},
      {"Pow", {[](T a, T b) { return std::pow(L(a), L(b)); }, one}},
      {"Atan2", {[](T a, T b) { return std::atan2(L(a), L(b)); }, one}},
      {"Hypot", {[](T a, T b) { return std::hypot(L(a), L(b)); }, one}},
      {"Add", {[](T a, T b) { return L(a) + L(b); }, one}},
      {"Sub", {[](T a, T b) { return L(a) - L(b); }, one}},
      {"Mul", {[](T a, T b) { return L(a) * L(b); }, one}},
      {"Atan2pi", {[](T a, T b) { return std::atan2(L(a), L(b)) / kPiL; }, one}},
      {"CopySign", {[](T a, T b) { return std::copysign(L(a), L(b)); }, exact}},
      {"NextAfter", {[](T a, T b) { return L(std::nextafter(a, b)); }, exact}},
      {"Fdim", {[](T a, T b) { return std::fdim(L(a), L(b)); }, exact}},
      {"Fmax", {[](T a, T b) { return std::fmax(L(a), L(b)); }, exact}},
      {"Fmin", {[](T a, T b) { return std::fmin(L(a), L(b)); }, exact}},
      {"Remainder", {[](T a, T b) { return std::remainder(L(a), L(b)); }, exact}},
      {"Fmod", {[](T a, T b) { return std::fmod(L(a), L(b)); }, exact}},
  };
  return refs;
}

template <class T>
std::vector<T> pair_values() {
  constexpr T inf = std::numeric_limits<T>::infinity();
  const T tiny = std::numeric_limits<T>::denorm_min(), huge = std::numeric_limits<T>::max();
  return {T(0), T(-0.0), tiny, T(1e-30), T(0.5), T(1), T(1.5), T(2), T(3), T(-1), T(-2.5), T(10), T(1e30), huge,
          inf,  -inf,    std::numeric_limits<T>::quiet_NaN()};
}

template <class T>
void check_two_against_references() {
  const std::vector<T> v = pair_values<T>();
  std::vector<T> a, b;
  for (T x : v) {
    for (T z : v) a.push_back(x), b.push_back(z);
  }
  const rvn_int n = static_cast<rvn_int>(a.size());
  const std::string prefix = std::string("v") + letter<T>();
  for (const auto& [f, ref] : two_references<T>()) {
    std::vector<T> y(a.size(), T(12345));
    two<T>(prefix + f)(n, a.data(), b.data(), y.data());
    for (size_t i = 0; i < a.size(); ++i) {
      const std::string bad = mismatch(y[i], ref.f(a[i], b[i]), ref.tol);
      EXPECT_TRUE(bad.empty()) << prefix << f << '(' << a[i] << ", " << b[i] << "): got " << y[i] << ", " << bad;
    }
  }
}

TEST_F(Vml2, TwoArgumentFunctionsAgreeWithTheMathLibrary) {
  check_two_against_references<float>();
  check_two_against_references<double>();
  EXPECT_TRUE(reports().empty());
}

// The operations whose special operands tell them from their neighbours:
// the magnitude extrema against Fmax/Fmin, Powr against Pow, NextAfter
// in the element's own type.
template <class T>
void check_two_special_cases() {
  constexpr T inf = std::numeric_limits<T>::infinity();
  constexpr T nan = std::numeric_limits<T>::quiet_NaN();
  struct Case {
    const char* f;
    T a, b, want;
    int32_t status;
  };
  const Case cases[] = {
      {"MaxMag", 1, -2, -2, 0},       {"MaxMag", -3, 2, -3, 0},       {"MaxMag", -2, 2, 2, 0},
      {"MaxMag", nan, -1, -1, 0},     {"MaxMag", 1, nan, 1, 0},       {"MaxMag", -inf, 5, -inf, 0},
      {"MinMag", 1, -2, 1, 0},        {"MinMag", -3, 2, 2, 0},        {"MinMag", 2, -2, -2, 0},
      {"MinMag", nan, 3, 3, 0},       {"MinMag", T(-0.0), 0, T(-0.0), 0},
      {"Powr", 4, 0.5, 2, 0},         {"Powr", 2, -1, 0.5, 0},        {"Powr", 0, 2, 0, 0},
      {"Powr", T(-0.0), 3, 0, 0},     {"Powr", 0, -1, inf, RVN_VML_STATUS_SING},
      {"Powr", T(-0.0), -1, inf, RVN_VML_STATUS_SING},
      {"Powr", -1, 2, nan, RVN_VML_STATUS_DOMAIN},   {"Powr", 0, 0, nan, RVN_VML_STATUS_DOMAIN},
      {"Powr", inf, 0, nan, RVN_VML_STATUS_DOMAIN},  {"Powr", 1, inf, nan, RVN_VML_STATUS_DOMAIN},
      {"Powr", nan, 0, nan, 0},       {"Powr", 1, nan, nan, 0},       {"Powr", inf, 2, inf, 0},
      {"Pow", nan, 0, 1, 0},          {"Pow", 1, nan, 1, 0},          {"Pow", -8, T(1) / 3, nan, RVN_VML_STATUS_DOMAIN},
      {"NextAfter", 1, 2, 1 + std::numeric_limits<T>::epsilon(), 0},
      {"NextAfter", 0, -1, -std::numeric_limits<T>::denorm_min(), RVN_VML_STATUS_UNDERFLOW},
      {"NextAfter", std::numeric_limits<T>::max(), inf, inf, RVN_VML_STATUS_OVERFLOW},
      {"NextAfter", 3, 3, 3, 0},
      {"Fdim", 2, 5, 0, 0},           {"Fdim", 5, 2, 3, 0},
      {"Div", 1, 0, inf, RVN_VML_STATUS_SING},       {"Div", 0, 0, nan, RVN_VML_STATUS_DOMAIN},
      {"Fmod", 1, 0, nan, RVN_VML_STATUS_DOMAIN},    {"Remainder", inf, 2, nan, RVN_VML_STATUS_DOMAIN},
      {"Fmod", -7, 2, -1, 0},         {"Remainder", -7, 2, 1, 0},     {"Remainder", 5, 2, 1, 0},
      {"Pow", 0, -2, inf, RVN_VML_STATUS_SING},
      {"Hypot", std::numeric_limits<T>::max(), std::numeric_limits<T>::max(), inf, RVN_VML_STATUS_OVERFLOW},
      {"Atan2pi", 1, 1, 0.25, 0},     {"Atan2pi", 0, -1, 1, 0},       {"Atan2pi", -1, 0, -0.5, 0},
      {"CopySign", 3, T(-0.0), -3, 0}, {"Mul", std::numeric_limits<T>::min(), std::numeric_limits<T>::min(), 0,
                                        RVN_VML_STATUS_UNDERFLOW},
  };
  const std::string prefix = std::string("v") + letter<T>();
  for (const Case& k : cases) {
    vmlSetErrStatus(k.status == 0 ? 55 : 0);
    T y = 12345;
    two<T>(prefix + k.f)(1, &k.a, &k.b, &y);
    const std::string at = prefix + k.f + "(" + std::to_string(k.a) + ", " + std::to_string(k.b) + ")";
    EXPECT_TRUE(same(y, k.want)) << at << " gave " << y << ", expected " << k.want;
    EXPECT_EQ(vmlGetErrStatus(), k.status == 0 ? 55 : k.status) << at;
  }
}

TEST_F(Vml2, TwoArgumentSpecialOperands) {
  check_two_special_cases<float>();
  check_two_special_cases<double>();
}

// The four operations of arithmetic over vectors longer than the widest
// register, with the operands that raise each error placed inside the run
// of whole vectors: every element as a call of one element gives it, the
// status of the error, the same results in place, and an output that
// overlaps an input by one element computed from the first element on.
// The caller's flags, in the SSE unit and in the x87 unit, stay raised and
// count for nothing in the status.
template <class T>
void check_arithmetic_over_vectors() {
  constexpr T inf = std::numeric_limits<T>::infinity(), huge = std::numeric_limits<T>::max(),
              least = std::numeric_limits<T>::min();
  struct Case {
    const char* f;
    T (*op)(T, T);
    T a, b;  // at element kAt
    int32_t status;
  };
  const Case cases[] = {
      {"Add", [](T x, T y) { return static_cast<T>(double(x) + double(y)); }, huge, huge, RVN_VML_STATUS_OVERFLOW},
      {"Add", [](T x, T y) { return static_cast<T>(double(x) + double(y)); }, inf, -inf, RVN_VML_STATUS_DOMAIN},
      {"Sub", [](T x, T y) { return static_cast<T>(double(x) - double(y)); }, -huge, huge, RVN_VML_STATUS_OVERFLOW},
      {"Sub", [](T x, T y) { return static_cast<T>(double(x) - double(y)); }, 3, 1, 0},
      {"Mul", [](T x, T y) { return static_cast<T>(double(x) * double(y)); }, least, least, RVN_VML_STATUS_UNDERFLOW},
      {"Mul", [](T x, T y) { return static_cast<T>(double(x) * double(y)); }, 0, inf, RVN_VML_STATUS_DOMAIN},
      {"Div", [](T x, T y) { return static_cast<T>(double(x) / double(y)); }, 1, 0, RVN_VML_STATUS_SING},
      {"Div", [](T x, T y) { return static_cast<T>(double(x) / double(y)); }, 1, 3, 0},
  };
  constexpr size_t kN = 45, kAt = 9;
  const std::string prefix = std::string("v") + letter<T>();
  for (const Case& k : cases) {
    const std::string at = prefix + k.f + "(" + std::to_string(k.a) + ", " + std::to_string(k.b) + ")";
    std::vector<T> a(kN), b(kN);
    for (size_t i = 0; i < kN; ++i) a[i] = T(0.1) * T(i) - T(1.7), b[i] = T(2.3) - T(0.07) * T(i);
    a[kAt] = k.a, b[kAt] = k.b;
    const Two<T> f = two<T>(prefix + k.f);

    std::feclearexcept(FE_ALL_EXCEPT);
    volatile long double x87 = 0;
    x87 = x87 / x87;  // invalid, raised in the x87 unit only
    volatile T sse = huge;
    sse = sse * sse;  // overflow and inexact in the SSE unit
    const int caller = std::fetestexcept(FE_ALL_EXCEPT);
    ASSERT_EQ(caller, FE_INVALID | FE_OVERFLOW | FE_INEXACT);

    vmlSetErrStatus(55);
    std::vector<T> y(kN, T(12345));
    f(static_cast<rvn_int>(kN), a.data(), b.data(), y.data());
    EXPECT_EQ(vmlGetErrStatus(), k.status == 0 ? 55 : k.status) << at;
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), caller) << at;
    for (size_t i = 0; i < kN; ++i) {
      T one;
      f(1, &a[i], &b[i], &one);
      EXPECT_TRUE(same(y[i], one)) << at << " element " << i << ": " << y[i] << ", alone " << one;
      EXPECT_TRUE(same(y[i], k.op(a[i], b[i]))) << at << " element " << i;
    }

    std::vector<T> in_place = a;
    f(static_cast<rvn_int>(kN), in_place.data(), b.data(), in_place.data());
    for (size_t i = 0; i < kN; ++i) EXPECT_TRUE(same(in_place[i], y[i])) << at << " in place, element " << i;

    // y starts one element after a: each result is the next element's a.
    std::vector<T> run(kN + 1);
    std::copy(a.begin(), a.end(), run.begin());
    std::vector<T> want = run;
    for (size_t i = 0; i < kN; ++i) want[i + 1] = k.op(want[i], b[i]);
    f(static_cast<rvn_int>(kN), run.data(), b.data(), run.data() + 1);
    for (size_t i = 0; i <= kN; ++i) EXPECT_TRUE(same(run[i], want[i])) << at << " overlapping, element " << i;
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

TEST_F(Vml2, ArithmeticOverVectorsAsElementByElement) {
  check_arithmetic_over_vectors<float>();
  check_arithmetic_over_vectors<double>();
}

TEST_F(Vml2, TwoArgumentPowerAgreesWithTheMathLibraryForPositiveBases) {
  const double bases[] = {1e-300, 0.5, 1, 2, 10, 1e300};
  const double exps[] = {-2.5, -1, 0, 0.5, 1, 3, 1e-10, 700};
  for (double a : bases) {
    for (double b : exps) {
      double y[2];
      const double aa[2] = {a, a}, bb[2] = {b, b};
      vdPowr(1, aa, bb, y);
      vdPow(1, aa + 1, bb + 1, y + 1);
      EXPECT_TRUE(mismatch(y[0], std::pow(L(a), L(b))).empty()) << "vdPowr(" << a << ", " << b << ") = " << y[0];
      EXPECT_TRUE(same(y[0], y[1])) << a << ", " << b;
    }
  }
}

// ------------------------------------------------ power with a scalar exponent
TEST_F(Vml2, RealPowerWithAScalarExponent) {
  const float af[] = {0.5f, 2, 3, 0, 1e20f, -2};
  const double ad[] = {0.5, 2, 3, 0, 1e200, -2};
  for (const double b : {2.0, 0.5, -1.0, 3.0}) {
    float yf[6], yf2[6];
    double yd[6], yd2[6];
    const float bf = static_cast<float>(b);
    // The entries with a mode agree in that mode (the lower accuracies'
    // form differs from the full accuracy's in the last bits).
    vmsPowx(6, af, bf, yf, RVN_VML_EP);
    const rvn_int n = 6;
    const int32_t mode = RVN_VML_EP;
    VMSPOWX_(&n, af, &bf, yf2, &mode);
    vdPowx(6, ad, b, yd);
    vdpowx_(&n, ad, &b, yd2);
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(mismatch(yf[i], std::pow(L(af[i]), L(bf)), low_accuracy({})).empty())
          << af[i] << "^" << b << " = " << yf[i];
      EXPECT_TRUE(mismatch(yd[i], std::pow(L(ad[i]), L(b))).empty()) << ad[i] << "^" << b << " = " << yd[i];
      EXPECT_TRUE(same(yf[i], yf2[i]));
      EXPECT_TRUE(same(yd[i], yd2[i]));
    }
  }
}

// ---------------------------------------- sine and cosine, integer and fraction
TEST_F(Vml2, SinCosWritesTheSineFirstAndModfTheIntegralPart) {
  const double a[] = {0, -0.0, 0.5, -2.5, 3, 1e22, -kInf, kInf, kNaN, 1e-310};
  const rvn_int n = 10;
  double s[10], c[10], ip[10], fp[10];
  const int32_t la = RVN_VML_LA;
  vdSinCos(n, a, s, c);
  vmdmodf_(&n, a, ip, fp, &la);
  for (int i = 0; i < n; ++i) {
    EXPECT_TRUE(mismatch(s[i], std::sin(L(a[i]))).empty()) << "sin " << a[i] << " = " << s[i];
    EXPECT_TRUE(mismatch(c[i], std::cos(L(a[i]))).empty()) << "cos " << a[i] << " = " << c[i];
    double whole;
    const double frac = std::modf(a[i], &whole);
    EXPECT_TRUE(same(ip[i], whole)) << "integral part of " << a[i] << " = " << ip[i];
    EXPECT_TRUE(same(fp[i], frac)) << "fraction of " << a[i] << " = " << fp[i];
  }
  EXPECT_TRUE(same(fp[3], -0.5));
  EXPECT_TRUE(same(fp[6], -0.0));

  const float af[] = {0.25f, -1.75f, 100};
  float sf[3], cf[3], ipf[3], fpf[3];
  const rvn_int three = 3;
  VSSINCOS_(&three, af, sf, cf);
  vsModf(3, af, ipf, fpf);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(mismatch(sf[i], std::sin(L(af[i]))).empty()) << af[i];
    EXPECT_TRUE(mismatch(cf[i], std::cos(L(af[i]))).empty()) << af[i];
    EXPECT_EQ(ipf[i] + fpf[i], af[i]);
    EXPECT_EQ(ipf[i], std::trunc(af[i]));
  }
  vmlClearErrStatus();
  const double infinite = kInf;
  vdSinCos(1, &infinite, s, c);
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_DOMAIN);
}

// ------------------------------------------------------------ linear fraction
TEST_F(Vml2, LinearFractionOfTwoVectors) {
  const double a[] = {1, 2, -3, 0.5}, b[] = {4, -1, 2, 0.25};
  double y[4];
  vdLinearFrac(4, a, b, 2, 1, 3, -1, y);  // (2a + 1) / (3b - 1)
  const double want[] = {3.0 / 11, 5.0 / -4, -5.0 / 5, 2.0 / -0.25};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(y[i], want[i]) << i;

  const float af[] = {1, 2}, bf[] = {1, 0};
  const float k1 = 1, k2 = 0, k3 = 0, k4 = 2;  // a / 2
  float yf[2];
  const rvn_int n = 2;
  VSLINEARFRAC_(&n, af, bf, &k1, &k2, &k3, &k4, yf);
  EXPECT_EQ(yf[0], 0.5f);
  EXPECT_EQ(yf[1], 1.0f);

  vmlClearErrStatus();
  vsLinearFrac(2, af, bf, 1, 0, 1, 0, yf);  // a / b: a pole at b = 0
  EXPECT_EQ(yf[0], 1.0f);
  EXPECT_EQ(yf[1], std::numeric_limits<float>::infinity());
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_SING);
}

// Single LinearFrac is the double quotient of the double num and den,
// rounded once to float, bit for bit: over ordinary arguments with
// coefficients that give num and den every bit of a double, and at the
// float rounding boundaries, where the double quotient is itself a
// midpoint between two floats (a + 2^-24 over a power of two, for a in
// [1, 2)) or lies a few double ulps either side of one (den 2^-40 to
// 2^-53 off the power of two).
TEST_F(Vml2, SingleLinearFractionIsTheDoubleQuotientRoundedOnce) {
  struct Coefficients {
    float k1, k2, k3, k4;
    float lo, hi;  // the range of a and b
  };
  std::vector<Coefficients> sets = {{2, -1, 0.5f, 3, -100, 100},
                                    {1.0f / 3, 0.1f, -0.7f, 1e-3f, -10, 10},
                                    {3e10f, -1e-10f, 1e-20f, 7, 1e-3f, 1e3f},
                                    {1e-30f, 1e-35f, 1e-30f, -1e-31f, 1, 2},
                                    {1, 0, 1, 0, 1e-20f, 1e20f}};
  for (int e = 40; e <= 53; ++e) {
    for (const float sign : {1.0f, -1.0f}) sets.push_back({1, 0x1p-24f, 1, sign * std::ldexp(1.0f, -e), 1, 2});
  }
  sets.push_back({1, 0x1p-24f, 1, 0, 1, 2});
  std::mt19937 gen(41);
  const size_t n = 4099;
  for (const Coefficients& c : sets) {
    std::uniform_real_distribution<float> spread(c.lo, c.hi);
    std::vector<float> a(n), b(n), y(n);
    const bool boundaries = c.k2 == 0x1p-24f;
    for (size_t i = 0; i < n; ++i) {
      a[i] = spread(gen);
      b[i] = boundaries ? std::ldexp(1.0f, static_cast<int>(i % 5) - 2) : spread(gen);
    }
    vmlSetErrStatus(55);
    vsLinearFrac(static_cast<rvn_int>(n), a.data(), b.data(), c.k1, c.k2, c.k3, c.k4, y.data());
    EXPECT_EQ(vmlGetErrStatus(), 55) << c.k1 << " " << c.k2 << " " << c.k3 << " " << c.k4;
    int wrong = 0;
    for (size_t i = 0; i < n; ++i) {
      const float want = static_cast<float>((static_cast<double>(c.k1) * a[i] + c.k2) /
                                            (static_cast<double>(c.k3) * b[i] + c.k4));
      if (!same(y[i], want) && ++wrong <= 3)
        ADD_FAILURE() << "(" << c.k1 << " a + " << c.k2 << ") / (" << c.k3 << " b + " << c.k4 << ") at a = " << a[i]
                      << ", b = " << b[i] << ": " << y[i] << ", expected " << want;
    }
    EXPECT_EQ(wrong, 0) << c.k4;
  }
}

// The linear fraction of either precision.
template <class T> void linear_frac(size_t n, const T* a, const T* b, T k1, T k2, T k3, T k4, T* y);
template <> void linear_frac<float>(size_t n, const float* a, const float* b, float k1, float k2, float k3, float k4,
                                    float* y) {
  vsLinearFrac(static_cast<rvn_int>(n), a, b, k1, k2, k3, k4, y);
}
template <> void linear_frac<double>(size_t n, const double* a, const double* b, double k1, double k2, double k3,
                                     double k4, double* y) {
  vdLinearFrac(static_cast<rvn_int>(n), a, b, k1, k2, k3, k4, y);
}

// The linear fraction at the lower accuracies, with one special element
// among ordinary ones at each position of a vector long enough for four
// whole blocks, single blocks and a short rest: a zero denominator under
// a nonzero and under a zero numerator, a zero numerator over either sign
// (signed zeros), a numerator beyond the range whose quotient is within
// it, a quotient that overflows, one that underflows, an exact subnormal
// quotient, NaN and infinite operands; then coefficients that make every
// element special. Each element's result and the call's status (the
// table-index notice apart) are those the high accuracy gives, apart and
// in place over either operand; in the lower accuracy the ordinary
// elements lie within its ulps of the exact fraction.
template <class T>
void check_linear_frac_special_lanes() {
  using lim = std::numeric_limits<T>;
  const T nan = lim::quiet_NaN(), inf = lim::infinity();
  struct Case {
    const char* what;
    T a, b;  // the special element's operands
    T k1, k2, k3, k4;
  };
  // (2 a - 1) / (b / 2 + 3) unless said otherwise; a / b for the last two
  // of the first group.
  const Case cases[] = {
      {"zero denominator", T(1), T(-6), 2, -1, T(0.5), 3},
      {"zero over zero", T(0.5), T(-6), 2, -1, T(0.5), 3},
      {"+0 numerator", T(0.5), T(2), 2, -1, T(0.5), 3},
      {"+0 over a negative", T(0.5), T(-8), 2, -1, T(0.5), 3},
      {"numerator beyond the range", lim::max(), T(2), 2, -1, T(0.5), 3},
      {"quotient overflows", lim::max(), T(-5.875), 2, -1, T(0.5), 3},
      {"quotient underflows", T(1), lim::max(), 2, -1, T(0.5), 3},
      {"NaN a", nan, T(2), 2, -1, T(0.5), 3},
      {"NaN b", T(1), nan, 2, -1, T(0.5), 3},
      {"infinite a", -inf, T(2), 2, -1, T(0.5), 3},
      {"infinite b", T(1), inf, 2, -1, T(0.5), 3},
      {"infinite a and b", inf, inf, 2, -1, T(0.5), 3},
      {"exact subnormal quotient", lim::denorm_min() * 6, T(2), 1, 0, 1, 0},
      {"inexact subnormal quotient", lim::denorm_min() * 3, T(2), 1, 0, 1, 0},
      {"-0 over ordinary", T(-0.0), T(2), 1, 0, 1, 0},
      // Every element: a zero denominator, a NaN or infinite coefficient.
      {"k3 = k4 = 0", T(1), T(2), 2, -1, 0, 0},
      {"NaN k1", T(1), T(2), nan, -1, T(0.5), 3},
      {"infinite k2", T(1), T(2), 2, -inf, T(0.5), 3},
      {"-0 numerators", T(1), T(2), 0, T(-0.0), T(0.5), 3},
  };
  const size_t n = 37;
  auto status = [] {
    const int32_t s = vmlGetErrStatus();
    return s == RVN_VML_STATUS_INDEX_NOTICE ? 0 : s;
  };
  for (const Case& c : cases) {
    for (size_t p = 0; p < n; ++p) {
      std::vector<T> a(n), b(n);
      for (size_t i = 0; i < n; ++i) a[i] = T(1) + T(i) / 64, b[i] = T(2) + T(i) / 32;
      a[p] = c.a, b[p] = c.b;
      std::vector<T> want(n);
      vmlSetMode(RVN_VML_HA);
      vmlClearErrStatus();
      linear_frac<T>(n, a.data(), b.data(), c.k1, c.k2, c.k3, c.k4, want.data());
      const int32_t want_status = status();
      for (const int32_t mode : {RVN_VML_LA, RVN_VML_EP}) {
        vmlSetMode(mode);
        for (int place = 0; place < 3; ++place) {
          std::vector<T> y(n, T(12345)), a_in = a, b_in = b;
          T* out = place == 0 ? y.data() : place == 1 ? a_in.data() : b_in.data();
          vmlClearErrStatus();
          linear_frac<T>(n, a_in.data(), b_in.data(), c.k1, c.k2, c.k3, c.k4, out);
          const std::string at = std::string(c.what) + (mode == RVN_VML_LA ? ", LA" : ", EP") +
                                 (place == 0 ? ", apart" : place == 1 ? ", over a" : ", over b") + ", at " +
                                 std::to_string(p);
          EXPECT_EQ(status(), want_status) << at;
          for (size_t i = 0; i < n; ++i) {
            const bool special = !std::isnormal(want[i]) || i == p;
            if (special) {
              EXPECT_TRUE(same(out[i], want[i])) << at << ", element " << i << ": " << out[i] << ", expected " << want[i];
            } else if (mode == RVN_VML_LA) {
              const L exact = std::fmal(c.k1, a[i], c.k2) / std::fmal(c.k3, b[i], c.k4);
              EXPECT_EQ(mismatch<T>(out[i], exact, low_accuracy({})), "") << at << ", element " << i;
            }
          }
        }
      }
    }
  }
}

TEST_F(Vml2, LinearFractionsSpecialElementsAtTheLowerAccuraciesAsAtTheHighOne) {
  check_linear_frac_special_lanes<float>();
  check_linear_frac_special_lanes<double>();
}

// Cases of the double linear fraction in the high accuracy: a, b and the
// coefficients, the operands marked swept moved by ulps over 13 elements
// (-6 to 6 from the case's; full blocks and a short rest at every width).
// Each element within tol of the exact fraction (long double fused num and
// den, within 2^-64 of it), and no status.
struct DoubleLinearFrac {
  const char* what;
  double a, b, k1, k2, k3, k4;
  bool sweep_a, sweep_b;
};
template <size_t N>
void check_double_linear_fracs(const DoubleLinearFrac (&cases)[N], Tolerance tol = {}) {
  vmlSetMode(RVN_VML_HA);
  const int n = 13;
  for (const DoubleLinearFrac& c : cases) {
    std::vector<double> a(n, c.a), b(n, c.b), y(n);
    for (int i = 0; i < n; ++i) {
      for (int s = 0; s < std::abs(i - 6); ++s) {
        if (c.sweep_a) a[i] = std::nextafter(a[i], i < 6 ? -kInf : kInf);
        if (c.sweep_b) b[i] = std::nextafter(b[i], i < 6 ? -kInf : kInf);
      }
    }
    vmlClearErrStatus();
    vdLinearFrac(n, a.data(), b.data(), c.k1, c.k2, c.k3, c.k4, y.data());
    EXPECT_EQ(vmlGetErrStatus(), 0) << c.what;
    for (int i = 0; i < n; ++i) {
      const L exact = std::fmal(c.k1, a[i], c.k2) / std::fmal(c.k3, b[i], c.k4);
      EXPECT_EQ(mismatch(y[i], exact, tol), "") << c.what << ", element " << i << ": " << y[i];
    }
  }
}

// f over a at the high accuracy, then at each lower one: the call's status
// (the table-index notice apart) that of the high accuracy, and check(mode,
// i, y, want, where) of each element's result y and the high accuracy's.
template <class T, class Check>
void lower_accuracies_against_the_high_one(void (*f)(rvn_int, const T*, T*), const std::vector<T>& a,
                                           const std::string& what, Check check) {
  auto status = [] {
    const int32_t s = vmlGetErrStatus();
    return s == RVN_VML_STATUS_INDEX_NOTICE ? 0 : s;
  };
  const size_t n = a.size();
  std::vector<T> want(n);
  vmlSetMode(RVN_VML_HA);
  vmlClearErrStatus();
  f(static_cast<rvn_int>(n), a.data(), want.data());
  const int32_t want_status = status();
  for (const int32_t mode : {RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    std::vector<T> y(n, T(12345));
    vmlClearErrStatus();
    f(static_cast<rvn_int>(n), a.data(), y.data());
    const std::string at = what + (mode == RVN_VML_LA ? " LA" : " EP");
    EXPECT_EQ(status(), want_status) << at;
    for (size_t i = 0; i < n; ++i) check(mode, i, y[i], want[i], at);
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The double error functions at the lower accuracies at the edges of what
// their short forms compute (zeros, subnormals and the least normal
// numbers, the least argument of erf's form, the ends of the tables and
// of the ranges of normal results, the largest finite numbers,
// infinities, NaN): each operand at every position of a vector of four
// whole registers' turns and a short rest, among ordinary ones. Each
// special or non-normal result and the call's status (the table-index
// notice apart) are those of the high accuracy, which sends such elements
// to the element kernel; the ordinary results of the lower accuracy lie
// within its ulps of the high accuracy's.
TEST_F(Vml2, ErrorFunctionsEdgesAtTheLowerAccuraciesAsAtTheHighOne) {
  using lim = std::numeric_limits<double>;
  const double nan = lim::quiet_NaN(), inf = lim::infinity(), least = lim::min();
  const double edges[] = {0.0, lim::denorm_min(), std::nextafter(least, 0.0), least, std::nextafter(0x1p-1000, 0.0),
                          0x1p-1000, std::nextafter(6.0, 0.0), 6.0, std::nextafter(8.5, 0.0), 8.5, 8.5 * 1.4142135623730951,
                          std::nextafter(8.5 * 1.4142135623730951, 0.0), 9.0, 26.6, 27.0, 37.6, 38.0, lim::max(), inf};
  const struct {
    const char* name;
    void (*f)(rvn_int, const double*, double*);
  } fs[] = {{"vdErf", vdErf}, {"vdErfc", vdErfc}, {"vdCdfNorm", vdCdfNorm}};
  const size_t n = 37;
  std::vector<double> operands = {nan};
  for (const double e : edges) operands.push_back(e), operands.push_back(-e);
  for (const auto& [name, f] : fs) {
    for (const double v : operands) {
      for (size_t p = 0; p < n; ++p) {
        std::vector<double> a(n);
        for (size_t i = 0; i < n; ++i) a[i] = -2.75 + static_cast<double>(i) / 8;
        a[p] = v;
        const std::string what = std::string(name) + " of " + std::to_string(v) + " at " + std::to_string(p);
        lower_accuracies_against_the_high_one<double>(f, a, what, [&](int32_t mode, size_t i, double y, double want,
                                                                       const std::string& at) {
          if (!std::isnormal(want) || std::isnan(a[i]) || std::isinf(a[i]) || !std::isnormal(a[i])) {
            EXPECT_TRUE(same(y, want)) << at << ", element " << i << ": " << y << ", expected " << want;
          } else if (mode == RVN_VML_LA) {
            EXPECT_EQ(mismatch<double>(y, want, low_accuracy({})), "") << at << ", element " << i;
          }
        });
      }
    }
  }
}

// The single forms of the lower accuracies compute the infinities, the
// NaNs and (erfc's and Phi's) the zeros and subnormals themselves, and hold
// their arguments where the results have reached their limits. Around
// each such place, in float steps: the zeros, the subnormals and the least
// normal, erf's 3.96 and where it rounds to 1 (3.91 to 3.92), erfc's 9.3
// and where it leaves the normal range (9.19) or rounds to 0 (10.05) or 2
// (-3.92), Phi's 13.1 and where it leaves the normal range (-13.0),
// rounds to 0 (-14.1) or to 1 (5.4 to 5.5), the largest float and the
// infinities, both signs, and a NaN; each at every position of a vector
// of ordinary values. Each vector's status is the high accuracy's; where
// the high accuracy's result is not a normal number, is one of the limits
// (+-1, 2, 1) or the operand is not a normal number, the result is the
// same; else within the lower bound.
TEST_F(Vml2, SingleErrorFunctionsEdgesAtTheLowerAccuraciesAsAtTheHighOne) {
  using lim = std::numeric_limits<float>;
  const float inf = lim::infinity();
  std::vector<float> operands = {lim::quiet_NaN(), 0.0f, lim::denorm_min(), std::nextafter(lim::min(), 0.0f),
                                 lim::min(), std::nextafter(lim::min(), 1.0f), 0x1p-100f, lim::max(), inf};
  for (const float centre : {3.9107f, 3.9146f, 3.9192f, 3.96f, 9.19f, 9.195f, 9.3f, 10.05f, 3.92f, 5.42f, 5.5f, 13.0f,
                             13.1f, 14.1f}) {
    float v = centre;
    for (int k = 0; k < 12; ++k) v = std::nextafter(v, 0.0f);
    for (int k = 0; k < 24; ++k, v = std::nextafter(v, inf)) operands.push_back(v);
  }
  const size_t count = operands.size();
  for (size_t i = 0; i < count; ++i) operands.push_back(-operands[i]);
  const struct {
    const char* name;
    void (*f)(rvn_int, const float*, float*);
  } fs[] = {{"vsErf", vsErf}, {"vsErfc", vsErfc}, {"vsCdfNorm", vsCdfNorm}};
  const size_t n = 19;
  for (const auto& [name, f] : fs) {
    for (const float v : operands) {
      for (const size_t p : {size_t{0}, size_t{5}, size_t{8}, size_t{15}, n - 1}) {
        std::vector<float> a(n);
        for (size_t i = 0; i < n; ++i) a[i] = -2.75f + static_cast<float>(i) / 4;
        a[p] = v;
        std::ostringstream what;
        what << name << " of " << std::hexfloat << v << " at " << p;
        lower_accuracies_against_the_high_one<float>(f, a, what.str(), [&](int32_t, size_t i, float y, float want,
                                                                           const std::string& at) {
          const bool limit = std::fabs(want) == 1 || want == 2;
          if (!std::isnormal(want) || limit || !std::isnormal(a[i])) {
            EXPECT_TRUE(same(y, want)) << at << ", element " << i << ": " << y << ", expected " << want;
          } else {
            EXPECT_EQ(mismatch<float>(y, want, low_accuracy({})), "") << at << ", element " << i;
          }
        });
      }
    }
  }
}

// The double linear fraction in the high accuracy where k1 a nearly
// cancels k2 or k3 b nearly cancels k4: k2 (k4) the negated rounded
// product, so that num (den) is the product's rounding error alone, or a
// few ulps from it; the operand swept over 13 ulps around the case's. A
// product rounded before the sum gives a zero or a few ulps of the
// product there, and a zero denominator gives division by zero. Also a
// product beyond the range whose sum is within it. Each element within 1
// ulp of the exact fraction (long double fused num and den, within 2^-64
// of it), and no status.
TEST_F(Vml2, DoubleLinearFractionUnderCancellationWithinAnUlp) {
  const double big = std::numeric_limits<double>::max();
  // -k x rounded, and that moved by ulps of it.
  const auto negated_product = [](double k, double x, int ulps = 0) {
    double v = -(k * x);
    for (int i = 0; i < std::abs(ulps); ++i) v = std::nextafter(v, ulps < 0 ? -kInf : kInf);
    return v;
  };
  const double third = 1.0 / 3, seventh = 1.0 / 7;
  const DoubleLinearFrac cases[] = {
      {"num: 3 a - 1 at a = 1/3", third, 2, 3, negated_product(3, third), 1, 0.5, true, false},
      {"num: the rounded product an ulp off", 0.1, 2, 0.7, negated_product(0.7, 0.1, 1), 1, 0.5, true, false},
      {"num: three ulps off, negative k1", seventh, 3, -1.3, negated_product(-1.3, seventh, -3), 2, -1, true, false},
      {"num: products near 2^1000", 1.1e150, 2, 3.3e150, negated_product(3.3e150, 1.1e150), 1, 0.5, true, false},
      {"num: products near 2^-930", 1.7e-140, 2, 2.9e-140, negated_product(2.9e-140, 1.7e-140), 1, 0.5, true, false},
      {"den: b / 10 - its rounding", 1, 7.0 / 3, 1, 1, 0.1, negated_product(0.1, 7.0 / 3), false, true},
      {"den: two ulps off", 2, 0.3, -1, 4, 0.9, negated_product(0.9, 0.3, 2), false, true},
      {"den: large operands", 3, 1.9e200, 1, 1, 2.3e-10, negated_product(2.3e-10, 1.9e200), false, true},
      {"both cancelled", third, 0.1, 3, negated_product(3, third), 0.7, negated_product(0.7, 0.1), true, true},
      {"both, one ulp off each", seventh, 7.0 / 3, -1.3, negated_product(-1.3, seventh, 1), 0.1,
       negated_product(0.1, 7.0 / 3, -1), true, true},
      // 2 a beyond the range, 2 a - max within it.
      {"num: a product beyond the range", 0.75 * big, 1, 2, -big, 0, 4, true, false},
      {"den: a product beyond the range", 0.5 * big, 0.75 * big, 1, 0, 2, -big, false, true},
  };
  check_double_linear_fracs(cases);
}

// The double linear fraction in the high accuracy at the ends of the
// range where its vector forms take num and den as exact sums, and where
// a product is an exact zero: a zero coefficient or operand (num or den is
// the constant alone), subnormal operands, operands and coefficients on
// either side of 2^996 (splitting them in halves, as a processor without
// fused operations must, would overflow above it), and products cancelled
// by their constant to the last bits at magnitudes from 2^-200 to 2^200.
// The operand of each case moved by ulps over 13 elements (full blocks
// and a short rest at every width); each element the exact fraction
// correctly rounded (long double fused num and den), and no status.
TEST_F(Vml2, DoubleLinearFractionCorrectlyRoundedAtTheEndsOfTheExactSums) {
  const auto cancel = [](double k, double x) { return -(k * x); };
  const double third = 1.0 / 3, seventh = 1.0 / 7, tiny = 0x1.8p-1060;
  const DoubleLinearFrac cases[] = {
      {"k1 zero: num is k2", 5, 0.7, 0, 0.3, 1.7, -0.2, false, true},
      {"k3 zero: den is k4", third, 5, 1.3, -0.7, 0, 3, true, false},
      {"both coefficients zero", 2, 3, 0, -0.3, 0, 7, true, true},
      {"zero operands", 0, 0, 2, third, 5, 7, false, false},
      {"subnormal operands", tiny, tiny, 3, 1, -5, third, true, true},
      {"a below 2^996, cancelled", 0x1.fffffffffff8p995, 2, 0x1.5p-990, cancel(0x1.5p-990, 0x1.fffffffffff8p995), 1,
       0.5, true, false},
      {"a above 2^996, cancelled", 0x1.0000000000008p996, 2, 0x1.5p-990, cancel(0x1.5p-990, 0x1.0000000000008p996), 1,
       0.5, true, false},
      {"k3 on either side of 2^996", 3, 0x1.3p-991, 1, 1, 0x1.fffffffffffffp995, -0x1.3p5, false, true},
      {"k3 above 2^996", 3, 0x1.3p-991, 1, 1, 0x1.0000000000001p996, -0x1.3p5, false, true},
      {"num cancelled near 2^-190", 0.1 * 0x1p-92, 2, third * 0x1p-95, cancel(third * 0x1p-95, 0.1 * 0x1p-92), 1, 0.5,
       true, false},
      {"den cancelled near 2^200", 1, 0.7 * 0x1p100, 1, third, seventh * 0x1p103, cancel(seventh * 0x1p103, 0.7 * 0x1p100),
       false, true},
      {"num and den cancelled near 1", third, 0.1, 3, cancel(3, third), 0.7, cancel(0.7, 0.1), true, true},
  };
  check_double_linear_fracs(cases, {0});
}

// ---------------------------------------------------------- table-index notice
// Status 1000 is set by the four functions that carry the notice when the
// table index is not 2 (the stand-in's high-accuracy mode gives 2), and the
// call still computes; no other function sets it.
TEST_F(Vml2, TheFourFunctionsWithTheNoticeSetStatus1000AndStillCompute) {
  struct Mode {
    int32_t mode;
    bool notice;
  };
  const Mode modes[] = {{RVN_VML_HA, false}, {RVN_VML_LA, true}, {RVN_VML_EP, true}};
  for (const Mode& m : modes) {
    const float af[2] = {1, 2}, bf[2] = {1, 1};
    const double ad[2] = {1, 2}, bd[2] = {1, 1};
    const RVN_Complex16 az[2] = {{2, 0}, {0, 1}}, bz[2] = {{2, 0}, {2, 0}};
    float yf[2] = {};
    double yd[2] = {};
    RVN_Complex16 yz[2] = {}, yzx[2] = {};
    const int32_t expect = m.notice ? RVN_VML_STATUS_INDEX_NOTICE : 0;

    vmlClearErrStatus();
    vmsLinearFrac(2, af, bf, 1, 1, 0, 1, yf, m.mode);  // a + 1
    EXPECT_EQ(vmlGetErrStatus(), expect) << "vsLinearFrac mode " << m.mode;
    EXPECT_EQ(yf[1], 3.0f);

    vmlClearErrStatus();
    vmlSetMode(m.mode);
    vdLinearFrac(2, ad, bd, 1, 1, 0, 1, yd);
    EXPECT_EQ(vmlGetErrStatus(), expect) << "vdLinearFrac mode " << m.mode;
    EXPECT_EQ(yd[1], 3.0);

    vmlClearErrStatus();
    vzPow(2, az, bz, yz);  // (2)^2, i^2
    EXPECT_EQ(vmlGetErrStatus(), expect) << "vzPow mode " << m.mode;
    EXPECT_NEAR(yz[0].real, 4, 1e-14);
    EXPECT_NEAR(yz[1].real, -1, 1e-14);
    EXPECT_NEAR(yz[1].imag, 0, 1e-14);

    vmlClearErrStatus();
    const RVN_Complex16 two{2, 0};
    const rvn_int n = 2;
    vzpowx_(&n, az, &two, yzx);
    EXPECT_EQ(vmlGetErrStatus(), expect) << "vzPowx mode " << m.mode;
    EXPECT_NEAR(yzx[1].real, -1, 1e-14);

    // Their neighbours never set it.
    vmlClearErrStatus();
    const RVN_Complex8 ac[2] = {{2, 0}, {0, 1}}, bc[2] = {{2, 0}, {2, 0}};
    RVN_Complex8 yc[2];
    vcPow(2, ac, bc, yc);
    vcPowx(2, ac, bc[0], yc);
    vdPow(2, ad, bd, yd);
    vsPowx(2, af, 2.0f, yf);
    vdPowx(2, ad, 2.0, yd);
    vzMul(2, az, bz, yz);
    EXPECT_EQ(vmlGetErrStatus(), 0) << "mode " << m.mode;
    vmlSetMode(RVN_VML_DEFAULT_MODE);
  }
  EXPECT_TRUE(reports().empty());
}

// The notice comes after the argument tests: a rejected call reports its
// argument status only.
TEST_F(Vml2, TheNoticeIsNotSetOnArgumentErrorsOrAZeroCount) {
  vmlSetMode(RVN_VML_LA);
  const RVN_Complex16 a[1] = {{1, 1}};
  vzPow(1, a, nullptr, nullptr);
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_BADMEM);
  vmlClearErrStatus();
  vzPowx(0, nullptr, a[0], nullptr);
  vdLinearFrac(0, nullptr, nullptr, 1, 1, 1, 1, nullptr);
  EXPECT_EQ(vmlGetErrStatus(), 0);
  vsLinearFrac(-1, nullptr, nullptr, 1, 1, 1, 1, nullptr);
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_BADSIZE);
  ASSERT_EQ(reports().size(), 2u);
  EXPECT_EQ(reports()[0].position, 3);
  EXPECT_EQ(reports()[1].position, 1);
}

// The arctangent and arcsine forms of the library's own, in radians as in
// half turns, dense over every region of their reductions: |x| around
// tan(pi/8), 1/2, 1 and tan(3pi/8), magnitudes over the whole range (the
// far ones go to the element kernel), and for two operands every octant
// with ratios around the same points; each result within its mode's bound
// in both precisions.
const std::vector<double>& arc_arguments() {
  static const std::vector<double> args = [] {
    std::vector<double> v = many_arguments();
    uint64_t state = 0x2545f4914f6cdd1dull;
    auto unit = [&] {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      return static_cast<double>(state >> 11) * 0x1p-53;
    };
    for (const double c : {0.41421356237309503, 0.5, 1.0, 2.414213562373095}) {
      for (int i = 0; i < 400; ++i) {
        const double x = c * (1 + std::ldexp(unit() - 0.5, -(i % 50)));
        v.push_back(i % 2 ? x : -x);
      }
    }
    for (int i = 0; i < 2000; ++i) v.push_back((2 * unit() - 1) * (i % 2 ? 1.0 : 3.0));
    return v;
  }();
  return args;
}

TEST_F(Vml2, OwnArcFormsAgreeWithTheMathLibraryOverManyArguments) {
  struct Row {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
    L (*ref)(L);
  } const rows[] = {
      {"Atan", vdAtan, vsAtan, [](L x) { return std::atan(x); }},
      {"Asin", vdAsin, vsAsin, [](L x) { return std::asin(x); }},
      {"Acos", vdAcos, vsAcos, [](L x) { return std::acos(x); }},
      {"Atanpi", vdAtanpi, vsAtanpi, [](L x) { return std::atan(x) / kPiL; }},
      {"Asinpi", vdAsinpi, vsAsinpi, [](L x) { return std::asin(x) / kPiL; }},
      {"Acospi", vdAcospi, vsAcospi, [](L x) { return std::acos(x) / kPiL; }},
  };
  for (const Row& r : rows) check_dense(r.name, r.vd, r.vs, r.ref, Tolerance{1}, arc_arguments());
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The cube root of the library's own over every binade, subnormals and the
// ends of the range (scaled into the estimate's range) included, and in
// ulp steps beside 2^900 and 2^-900, where the forms scale or send lanes
// to the element kernel.
TEST_F(Vml2, OwnCubeRootAgreesWithTheMathLibraryOverManyArguments) {
  std::vector<double> args = many_arguments();
  for (int e = -1074; e <= 1023; e += 7) args.push_back(std::ldexp(e % 2 ? -1.3 : 1.7, e));
  for (const double c : {0x1p900, 0x1p-900}) {
    double up = c, down = c;
    for (int k = 0; k < 16; ++k) args.push_back(up = std::nextafter(up, INFINITY)), args.push_back(-(down = std::nextafter(down, 0.0)));
  }
  args.push_back(std::numeric_limits<double>::max());
  args.push_back(-std::numeric_limits<double>::denorm_min());
  check_dense("Cbrt", vdCbrt, vsCbrt, [](L x) { return std::cbrt(x); }, Tolerance{1}, args);
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The cube root in ulp steps across the least normal number (the
// subnormals below it have no estimate from their bits) and down from the
// largest number, of both signs, and at every exponent between: a form
// that takes the whole normal range unscaled must keep each mode's bound
// at its ends, send the subnormals on, and set no error status.
TEST_F(Vml2, OwnCubeRootAtTheEndsOfTheNormalRange) {
  std::vector<double> args;
  double x = std::numeric_limits<double>::min();
  for (int k = 0; k < 64; ++k) x = std::nextafter(x, 0.0);
  for (int k = 0; k < 128; ++k, x = std::nextafter(x, 1.0)) args.push_back(x), args.push_back(-x);
  x = std::numeric_limits<double>::max();
  for (int k = 0; k < 64; ++k, x = std::nextafter(x, 0.0)) args.push_back(x), args.push_back(-x);
  for (int e = -1022; e <= 1023; ++e) args.push_back(std::ldexp(e % 2 ? -1.9 : 1.1 + (e & 511) / 1024.0, e));
  check_dense("Cbrt", vdCbrt, vsCbrt, [](L v) { return std::cbrt(v); }, Tolerance{1}, args);
  EXPECT_EQ(vmlGetErrStatus(), 0);
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The fractional powers over every binade of both precisions (each of the
// two signs), runs of neighbours across the ends of the forms' ranges
// (2^-900 and 2^900 of x^(2/3) in double, 2^-600 and 2^600 of x^(3/2),
// 2^-83 and 2^84 of x^(3/2) in float) and across the arguments whose
// powers overflow or leave the normal range: the special results there
// come from the element kernel, the rest within each mode's bound.
TEST_F(Vml2, OwnVectorFormsOfTheFractionalPowersWithinTheirBoundsAcrossTheRange) {
  std::vector<double> xd = many_arguments();
  std::vector<float> xf(xd.begin(), xd.end());
  for (int e = -1074; e <= 1023; e += 3) xd.push_back(std::ldexp(e % 2 ? -1.3 : 1.7, e));
  for (int e = -149; e <= 127; ++e) xf.push_back(std::ldexp(e % 2 ? -1.3f : 1.7f, e));
  auto around = [](auto c, auto& to) {
    auto x = c;
    for (int k = 0; k < 24; ++k) x = std::nextafter(x, decltype(c)(0));
    for (int k = 0; k < 48; ++k, x = std::nextafter(x, decltype(c)(INFINITY))) to.push_back(x), to.push_back(-x);
  };
  for (const double c : {0x1p900, 0x1p-900, 0x1p600, 0x1p-600, std::exp2(2048.0 / 3), std::exp2(-2044.0 / 3)})
    around(c, xd);
  for (const float c : {0x1p84f, 0x1p-83f, static_cast<float>(std::exp2(256.0 / 3)), 0x1p-84f}) around(c, xf);
  check_dense("Pow2o3", vdPow2o3, vsPow2o3, [](L x) { return std::cbrt(x * x); }, Tolerance{1}, xd, xf);
  check_dense("Pow3o2", vdPow3o2, vsPow3o2, [](L x) { return x < 0 ? NAN : x * std::sqrt(x); }, Tolerance{1}, xd, xf);
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The inverse cube root over every binade of both precisions (each sign),
// zeros, subnormals and the largest numbers, runs of neighbours across the
// ends of the forms' ranges (2^-900 and 2^900 in double, the least normal
// float and its negative in single): the special results come from the
// element kernel (a zero's infinity of its sign), the rest within each
// mode's bound.
TEST_F(Vml2, OwnVectorFormsOfTheInverseCubeRootWithinTheirBoundsAcrossTheRange) {
  std::vector<double> xd = many_arguments();
  std::vector<float> xf(xd.begin(), xd.end());
  for (int e = -1074; e <= 1023; ++e) xd.push_back(std::ldexp(e % 2 ? -1.3 : 1.7, e));
  for (int e = -149; e <= 127; ++e) xf.push_back(std::ldexp(e % 2 ? -1.3f : 1.7f, e));
  for (const double v : {0.0, -0.0, std::numeric_limits<double>::max(), -std::numeric_limits<double>::denorm_min()})
    xd.push_back(v);
  for (const float v : {0.0f, -0.0f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min()})
    xf.push_back(v);
  auto around = [](auto c, auto& to) {
    auto x = c;
    for (int k = 0; k < 24; ++k) x = std::nextafter(x, decltype(c)(0));
    for (int k = 0; k < 48; ++k, x = std::nextafter(x, decltype(c)(INFINITY))) to.push_back(x), to.push_back(-x);
  };
  for (const double c : {0x1p900, 0x1p-900}) around(c, xd);
  for (const float c : {0x1p-126f, 0x1p127f}) around(c, xf);
  check_dense("InvCbrt", vdInvCbrt, vsInvCbrt, [](L x) { return 1 / std::cbrt(x); }, Tolerance{1}, xd, xf);
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// Pairs for the two-operand forms: every octant (each sign of each
// operand, either the larger), ratios spread over (0, 1] and crowded
// around tan(pi/8) and 1, scales from the least to the largest normal
// (the far ones go to the element kernel), and equal magnitudes.
template <class T> void dense_pairs(std::vector<T>& a, std::vector<T>& b) {
  uint64_t state = 0x9e3779b97f4a7c15ull;
  auto unit = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  constexpr int kMaxExp = std::numeric_limits<T>::max_exponent - 1;
  for (int i = 0; i < 24000; ++i) {
    double ratio = unit();
    if (i % 4 == 1) ratio = 0.41421356237309503 * (1 + std::ldexp(unit() - 0.5, -(i % 40)));
    if (i % 4 == 2) ratio = 1 - std::ldexp(unit(), -(i % 50));
    const int e = i % 8 == 3 ? static_cast<int>(unit() * 2 * kMaxExp) - kMaxExp : static_cast<int>(unit() * 8) - 4;
    const double big = std::ldexp(1 + unit(), e);
    double x = big, y = big * ratio;
    if (i & 8) std::swap(x, y);
    a.push_back(static_cast<T>(i & 16 ? -y : y));
    b.push_back(static_cast<T>(i & 32 ? -x : x));
  }
  for (const T v : {T(1), T(3), T(0.1)}) {
    for (const T sa : {T(1), T(-1)})
      for (const T sb : {T(1), T(-1)}) a.push_back(sa * v), b.push_back(sb * v);
  }
}

template <class T> void check_dense_pairs() {
  std::vector<T> a, b;
  dense_pairs(a, b);
  const rvn_int n = static_cast<rvn_int>(a.size());
  const std::string prefix = std::string("v") + letter<T>();
  for (const char* f : {"Atan2", "Atan2pi", "Hypot", "NextAfter", "Fdim", "Fmax", "Fmin", "Fmod", "Remainder"}) {
    const TwoRef<T>& ref = two_references<T>().at(f);
    for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
      const Tolerance tol = mode == RVN_VML_HA ? ref.tol : low_accuracy(ref.tol);
      std::vector<T> y(a.size(), T(12345));
      vmlSetMode(mode);
      two<T>(prefix + f)(n, a.data(), b.data(), y.data());
      int bad = 0;
      for (size_t i = 0; i < a.size() && bad < 5; ++i) {
        const std::string d = mismatch(y[i], ref.f(a[i], b[i]), tol);
        EXPECT_TRUE(d.empty()) << prefix << f << " mode " << mode << " (" << a[i] << ", " << b[i] << "): got "
                               << y[i] << ", " << d;
        bad += !d.empty();
      }
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The remainders of division, exact: pairs whose quotient is a whole
// number or a half, or its neighbour an ulp or three of the dividend away
// (where the rounded quotient reaches the next whole number), at
// quotients around where the vector form hands over to SLEEF's (2^22 in
// float, 2^51 in double) and small ones, every sign, divisors from tiny to
// huge: bit for bit the C library's fmod and remainder (exact), zero
// signs included;
// in every rounding direction for the quotients below 2^21 (SLEEF's
// function, which takes the larger ones, is exact in the nearest rounding
// only).
template <class T> void check_fmod_near_whole_quotients() {
  std::vector<T> a, b;
  std::vector<bool> any_direction;
  const double quotients[] = {1, 2, 3, 7, 1000, 0.5, 2.5, 3.5, 1000.5, 0x1p20 + 0.5, 0x1p21 - 1, 0x1p22 - 1, 0x1p22, 0x1p22 + 2, 0x1p23, 0x1p24 + 2,
                              0x1p50, 0x1p51 - 1, 0x1p51, 0x1p51 + 2, 0x1p52, 0x1p53 + 2};
  const double divisors[] = {1, 0.1, 3.3e-5, 1.7e30, 0x1.8p-120, 0x1p-1000, 0x1.3p900, 5e-310};
  for (const double q : quotients)
    for (const double d : divisors) {
      const T bt = static_cast<T>(d), at = static_cast<T>(q * d);
      if (!std::isfinite(at) || !std::isfinite(bt) || bt == 0) continue;
      T x = at;
      for (int k = 0; k < 3; ++k) x = std::nextafter(x, T(0));
      for (int k = 0; k < 7; ++k, x = std::nextafter(x, std::numeric_limits<T>::infinity()))
        for (const T sa : {T(1), T(-1)})
          for (const T sb : {T(1), T(-1)})
            a.push_back(sa * x), b.push_back(sb * bt), any_direction.push_back(q < 0x1p21);
    }
  const rvn_int n = static_cast<rvn_int>(a.size());
  const int caller = std::fegetround();
  using Ref = T (*)(T, T);
  for (const auto& [name, ref] : {std::pair{"Fmod", Ref{std::fmod}}, std::pair{"Remainder", Ref{std::remainder}}})
  for (const int dir : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO})
    for (int32_t mode : {RVN_VML_HA, RVN_VML_LA}) {
      const auto f = two<T>(std::string("v") + letter<T>() + name);
      vmlSetMode(mode);
      ASSERT_EQ(std::fesetround(dir), 0);
      std::vector<T> y(a.size(), T(12345));
      f(n, a.data(), b.data(), y.data());
      std::fesetround(caller);
      int bad = 0;
      for (size_t i = 0; i < a.size() && bad < 5; ++i) {
        if (dir != FE_TONEAREST && !any_direction[i]) continue;
        const T want = ref(a[i], b[i]);
        // A zero remainder is the element kernel's, the C library's, whose
        // zero rounding downward has the sign of the rounding.
        if (dir != FE_TONEAREST && want == 0) continue;
        EXPECT_TRUE(same(y[i], want)) << name << " mode " << mode << " direction " << dir << " (" << a[i] << ", "
                                      << b[i] << "): got " << y[i] << ", want " << want;
        bad += !same(y[i], want);
      }
    }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

TEST_F(Vml2, OwnTwoOperandFormsOfTheRemainderExactNearWholeQuotients) {
  check_fmod_near_whole_quotients<float>();
  check_fmod_near_whole_quotients<double>();
  EXPECT_TRUE(reports().empty());
}

TEST_F(Vml2, OwnTwoOperandFormsAgreeWithTheMathLibraryOverManyPairs) {
  check_dense_pairs<float>();
  check_dense_pairs<double>();
  EXPECT_TRUE(reports().empty());
}

// The double hypotenuse at high accuracy is within half an ulp and a
// little (its root corrected by the residual of its square), which the
// plain root of the rounded sum of squares is not: checked against the
// long double reference itself, not its rounding, where the larger
// magnitude is within [2^-450, 2^450] (beyond, the element kernel's lanes
// are held to an ulp by the test above).
TEST_F(Vml2, HypotAtHighAccuracyWithinHalfAnUlp) {
  std::vector<double> a, b;
  dense_pairs(a, b);
  std::vector<double> y(a.size());
  vdHypot(static_cast<rvn_int>(a.size()), a.data(), b.data(), y.data());
  int bad = 0;
  for (size_t i = 0; i < a.size() && bad < 5; ++i) {
    const L want = std::hypot(L(a[i]), L(b[i]));
    const double larger = std::max(std::fabs(a[i]), std::fabs(b[i]));
    if (larger < 0x1p-450 || larger > 0x1p450) continue;
    const L ulp = std::nextafter(std::fabs(y[i]), kInf) - std::fabs(y[i]);
    const L err = std::fabs(L(y[i]) - want) / ulp;
    EXPECT_LE(err, 0.501L) << "vdHypot(" << a[i] << ", " << b[i] << ") = " << y[i];
    bad += err > 0.501L;
  }
}

// The powers over many pairs, in every mode (the lower accuracies' own
// form at tier 7): bases spread by magnitude over the whole range, near 1
// (where y log2 x is small but y large) and below zero with integer
// exponents, y log2 x anywhere within the range; Powx with exponents of
// every kind. Each result within the mode's bound of the long double
// reference.
template <class T> void power_pairs(std::vector<T>& a, std::vector<T>& b) {
  uint64_t state = 0x2545f4914f6cdd1dull;
  auto unit = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  constexpr int kTop = std::numeric_limits<T>::max_exponent;
  for (int i = 0; i < 40000; ++i) {
    double x = std::ldexp(1 + unit(), static_cast<int>(unit() * 2 * kTop) - kTop);
    if (i % 4 == 1) x = 1 + std::ldexp(unit() - 0.5, -static_cast<int>(unit() * 30));
    if (i % 4 == 2) x = 0.5 + 1.5 * unit();
    double y = (unit() - 0.5) * 2 * (kTop - 2) / std::log2(x);
    if (i % 8 == 7) x = -x, y = std::nearbyint(y);
    if (!std::isfinite(y) || static_cast<T>(x) == 0 || static_cast<T>(y) == 0) continue;
    a.push_back(static_cast<T>(x)), b.push_back(static_cast<T>(y));
  }
}

template <class T> void check_power_pairs() {
  std::vector<T> a, b;
  power_pairs(a, b);
  const rvn_int n = static_cast<rvn_int>(a.size());
  const std::string prefix = std::string("v") + letter<T>();
  const TwoRef<T>& ref = two_references<T>().at("Pow");
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    const Tolerance tol = mode == RVN_VML_HA ? ref.tol : low_accuracy(ref.tol);
    vmlSetMode(mode);
    for (const char* f : {"Pow", "Powr"}) {
      std::vector<T> y(a.size(), T(12345));
      two<T>(prefix + f)(n, a.data(), b.data(), y.data());
      int bad = 0;
      for (size_t i = 0; i < a.size() && bad < 5; ++i) {
        // Powr takes no base below zero.
        const L want = std::string(f) == "Powr" && a[i] < 0 ? kNaNL : ref.f(a[i], b[i]);
        const std::string d = mismatch(y[i], want, tol);
        EXPECT_TRUE(d.empty()) << prefix << f << " mode " << mode << " (" << a[i] << ", " << b[i] << "): got " << y[i]
                               << ", " << d;
        bad += !d.empty();
      }
    }
    for (const T e : {T(1.7), T(-3.25), T(0.5), T(7), T(-2), T(1000.0 / 3), T(-100.5)}) {
      std::vector<T> y(a.size(), T(12345));
      if constexpr (std::is_same_v<T, float>) vsPowx(n, a.data(), e, y.data());
      else vdPowx(n, a.data(), e, y.data());
      int bad = 0;
      for (size_t i = 0; i < a.size() && bad < 5; ++i) {
        const std::string d = mismatch(y[i], std::pow(L(a[i]), L(e)), tol);
        EXPECT_TRUE(d.empty()) << prefix << "Powx mode " << mode << " (" << a[i] << ", " << e << "): got " << y[i]
                               << ", " << d;
        bad += !d.empty();
      }
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

TEST_F(Vml2, OwnTwoOperandFormsOfThePowerWithinTheirBoundOverManyPairs) {
  check_power_pairs<float>();
  check_power_pairs<double>();
}

// The powers whose results leave the normal range or come near its ends,
// or whose base is below zero, among ordinary pairs inside the whole
// turns of a vector: the element kernel's result (bit for bit where it is
// not a normal number) and its status, in every mode. Each case as a base
// and y log2 |x| (the exponent from it), or a base and an integer
// exponent.
template <class T> void check_power_edges() {
  constexpr int kTop = std::numeric_limits<T>::max_exponent, kLeast = std::numeric_limits<T>::min_exponent - 1,
                kDigits = std::numeric_limits<T>::digits;
  struct Case {
    double base, z;
    bool integer;  // z is the exponent itself
  };
  const Case cases[] = {
      {2, kTop - 0.01, false},       {2, kTop + 0.01, false},     {2, kTop - 0.5, false},      {0.5, kTop + 0.3, false},
      {1 + 0x1p-20, kTop - 0.02, false}, {1 - 0x1p-20, kTop + 0.02, false}, {3, kLeast + 0.01, false},
      {3, kLeast - 0.01, false},     {3, kLeast + 1.5, false},    {0.7, kLeast - kDigits + 0.5, false},
      {0.7, kLeast - kDigits - 2.0, false}, {1 - 0x1p-20, kLeast - 3.0, false},
      {-2, kTop - 1.0, true},        {-2, kTop + 1.0, true},      {-2, kTop - 2.0, true},      {-0.5, kTop + 1.0, true},
      {-3, 3, true},                 {-3, 4, true},               {-8, 1.0 / 3, true},         {-1.5, -2.5, true},
      {-2, kLeast - 3.0, true},
  };
  constexpr size_t kN = 150, kAt = 77;
  const std::string prefix = std::string("v") + letter<T>();
  for (const Case& c : cases) {
    const T x = static_cast<T>(c.base), e = static_cast<T>(c.integer ? c.z : c.z / std::log2(std::fabs(c.base)));
    for (const char* f : {"Pow", "Powr"}) {
      const bool powr = std::string(f) == "Powr";
      // What the element kernel gives, and its status.
      std::feclearexcept(FE_ALL_EXCEPT);
      const double wide = powr && x < 0 ? std::numeric_limits<double>::quiet_NaN() : std::pow(double(x), double(e));
      const T want = static_cast<T>(wide);
      const int32_t status = powr && x < 0                 ? RVN_VML_STATUS_DOMAIN
                             : std::fetestexcept(FE_INVALID)   ? RVN_VML_STATUS_DOMAIN
                             : std::fetestexcept(FE_OVERFLOW)  ? RVN_VML_STATUS_OVERFLOW
                             : std::fetestexcept(FE_UNDERFLOW) ? RVN_VML_STATUS_UNDERFLOW
                                                               : 0;
      std::vector<T> a(kN), b(kN);
      for (size_t i = 0; i < kN; ++i) a[i] = T(0.5) + T(0.01) * T(i), b[i] = T(2.5) - T(0.03) * T(i);
      a[kAt] = x, b[kAt] = e;
      for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
        std::vector<T> y(kN, T(12345));
        vmlSetMode(mode);
        vmlSetErrStatus(0);
        two<T>(prefix + f)(static_cast<rvn_int>(kN), a.data(), b.data(), y.data());
        const std::string at = prefix + f + " mode " + std::to_string(mode) + " (" + std::to_string(x) + ", " +
                               std::to_string(e) + ")";
        EXPECT_EQ(vmlGetErrStatus(), status) << at;
        if (!std::isnormal(want)) {
          EXPECT_TRUE(same(y[kAt], want)) << at << ": got " << y[kAt] << ", expected " << want;
        } else {
          EXPECT_TRUE(mismatch(y[kAt], std::pow(L(x), L(e)), low_accuracy({})).empty()) << at << ": got " << y[kAt];
        }
        for (size_t i = 0; i < kN; ++i) {
          if (i == kAt) continue;
          EXPECT_TRUE(mismatch(y[i], std::pow(L(a[i]), L(b[i])), low_accuracy({})).empty()) << at << " at " << i;
        }
      }
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

TEST_F(Vml2, OwnTwoOperandFormsOfThePowerGiveTheElementKernelsSpecialResultsAndStatus) {
  check_power_edges<float>();
  check_power_edges<double>();
}

// The error functions and the normal distribution over the intervals their
// vector forms are pieced from: each interval's ends and middle, a few ulps
// either side of every end (where a lane picks the next piece), the points
// where the forms hold their argument (6.5, 9) or leave the lanes to the
// element kernel (26.6, -37.6), and many points inside; each result within
// 1 ulp of the rounded exact value at high accuracy and within the lower
// accuracies' 4 in the other modes (whose short forms at AVX2 come within
// about 2 ulps of the exact value), both precisions. Phi's
// reference takes -x / sqrt 2 with its rounding error, which alone would
// cost long double up to 2 t^2 of its ulps in the tail.
L cdfnorm_exact(L x) {
  constexpr L kHi = 0.7071067811865475244008443621048490393L;  // 1/sqrt 2 rounded to long double
  constexpr L kLo = 1.89503255889325707966e-20L;                // and what rounding left
  const L t = -x * kHi;
  const L tl = -std::fma(x, kHi, -(x * kHi)) - x * kLo;  // -x/sqrt 2 - t
  return 0.5L * (std::erfc(t) - 2 / std::sqrt(kPiL) * std::exp(-t * t) * tl);
}
// erf, erfc and Phi with their references, and the scale of a point t
// (in erf's and erfc's argument) to theirs.
struct ErfCase {
  const char* name;
  void (*vd)(rvn_int, const double*, double*);
  void (*vs)(rvn_int, const float*, float*);
  L (*ref)(L);
  double scale;
  // The arguments of the points t, both signs.
  std::vector<double> arguments(const std::vector<double>& t) const {
    std::vector<double> x;
    for (const double v : t) x.push_back(v * scale), x.push_back(-v * scale);
    return x;
  }
};
const ErfCase kErfCases[] = {
    {"vdErf", vdErf, vsErf, [](L x) { return std::erf(x); }, 1},
    {"vdErfc", vdErfc, vsErfc, [](L x) { return std::erfc(x); }, 1},
    {"vdCdfNorm", vdCdfNorm, vsCdfNorm, cdfnorm_exact, -1.4142135623730951},
};
TEST_F(Vml2, OwnVectorFormsOfTheErrorFunctionsWithinAnUlpOverEveryPiece) {
  const double ends[] = {0.5, 0.75, 1, 1.5, 2, 3, 4, 6, 6.5, 8, 9, 12, 16, 24, 26.5, 26.6};
  std::vector<double> t;  // in erf's and erfc's argument
  uint64_t state = 0x2545f4914f6cdd1dull;
  for (size_t e = 0; e < std::size(ends); ++e) {
    double up = ends[e], down = ends[e];
    for (int k = 0; k < 24; ++k) t.push_back(up = std::nextafter(up, 99.0)), t.push_back(down = std::nextafter(down, 0.0));
    const double next = e + 1 < std::size(ends) ? ends[e + 1] : 26.62;
    for (int i = 0; i < 400; ++i) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      t.push_back(ends[e] + (next - ends[e]) * (static_cast<double>(state >> 11) * 0x1p-53));
    }
  }
  for (int i = 1; i < 400; ++i) t.push_back(0.5 * i / 400);
  for (int e = 1; e < 60; ++e) t.push_back(std::ldexp(0.7, -e));
  for (const ErfCase& c : kErfCases) {
    std::vector<double> x = c.arguments(t);
    for (const double v : {-37.6, -37.599999999999994, 9.0, 8.999999999999998}) x.push_back(v);
    check_dense(c.name, c.vd, c.vs, c.ref, Tolerance{}, x, std::vector<float>(x.begin(), x.end()));
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The single-precision forms in float lanes: erfcx on quarter binades from
// 1/2 to 9.3, erf's central form to 3/4, the arguments held at 4 (erf),
// 9.3 (erfc) and within [-13.1, 6] (the normal distribution), and the
// results leaving the normal range near erfc(9.19) and Phi(-13.0): every
// end within 64 floats either way and 300 floats inside each interval,
// both signs, within 1 ulp at high accuracy and the lower accuracies' 4
// in the other modes.
TEST_F(Vml2, OwnVectorFormsOfTheErrorFunctionsInFloatWithinAnUlpAtEveryHandOver) {
  std::vector<float> ends = {0.75f, 3.92f, 4.0f, 9.19f, 9.3f};
  for (int e = -1; e < 4; ++e)
    for (int q = 0; q < 4; ++q) ends.push_back(std::ldexp(1.0f + q / 4.0f, e));
  std::sort(ends.begin(), ends.end());
  std::vector<float> t;
  for (size_t e = 0; e < ends.size(); ++e) {
    float up = ends[e], down = ends[e];
    for (int k = 0; k < 64; ++k) t.push_back(up = std::nextafter(up, 99.0f)), t.push_back(down = std::nextafter(down, 0.0f));
    const float next = e + 1 < ends.size() ? ends[e + 1] : 10.0f;
    for (int i = 1; i < 300; ++i) t.push_back(ends[e] + (next - ends[e]) * i / 300.0f);
  }
  struct Case {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
    L (*ref)(L);
    float scale;  // of t to the argument, both signs taken
    std::vector<float> more;
  };
  const Case cases[] = {
      {"vdErf", vdErf, vsErf, [](L x) { return std::erf(x); }, 1, {}},
      {"vdErfc", vdErfc, vsErfc, [](L x) { return std::erfc(x); }, 1, {}},
      {"vdCdfNorm", vdCdfNorm, vsCdfNorm, cdfnorm_exact, -1.4142135f, {-13.0f, -13.1f, 5.5f, 6.0f}},
  };
  for (const Case& c : cases) {
    std::vector<float> xf;
    for (const float v : t) xf.push_back(v * c.scale), xf.push_back(-v * c.scale);
    for (const float m : c.more) {
      float up = m, down = m;
      for (int k = 0; k < 64; ++k) xf.push_back(up = std::nextafter(up, 99.0f)), xf.push_back(down = std::nextafter(down, -99.0f));
    }
    check_dense(c.name, c.vd, c.vs, c.ref, Tolerance{}, std::vector<double>(xf.begin(), xf.end()), xf);
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The error of got in ulps of the exact value want, the ulp of a subnormal
// result the least one.
template <class T>
double ulps_from_exact(T got, L want) {
  const int e = std::max(std::ilogb(static_cast<T>(want)), std::numeric_limits<T>::min_exponent - 1);
  const L ulp = std::ldexp(1.0L, e - (std::numeric_limits<T>::digits - 1));
  return static_cast<double>(std::fabs(got - want) / ulp);
}

// The bound of a mode in ulps of the exact value: 1 at high accuracy, 3.5
// in the other modes.
double mode_bound(int32_t mode) { return mode == RVN_VML_HA ? 1.0 : 3.5; }

// f over x in both precisions and every mode (or the modes given): the
// worst error from the exact value over the finite results, within the
// mode's bound, and the result of each element alone the same as in the
// vector.
void check_bound(const char* name, void (*vd)(rvn_int, const double*, double*),
                 void (*vs)(rvn_int, const float*, float*), L (*ref)(L), const std::vector<double>& xd,
                 std::initializer_list<int32_t> modes = {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
  std::vector<float> xf;
  for (const double v : xd)
    if (std::isfinite(static_cast<float>(v))) xf.push_back(static_cast<float>(v));
  for (int32_t mode : modes) {
    vmlSetMode(mode);
    auto worst = [&](const auto& x, auto f) {
      using T = std::decay_t<decltype(x[0])>;
      std::vector<T> y(x.size());
      f(static_cast<rvn_int>(x.size()), x.data(), y.data());
      double most = 0;
      T at = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        const L want = ref(x[i]);
        if (!std::isfinite(static_cast<T>(want))) continue;
        const double e = ulps_from_exact(y[i], want);
        if (!(e <= most)) most = e, at = x[i];
      }
      for (size_t i = 0; i < x.size(); i += 61) {
        T one;
        f(1, &x[i], &one);
        EXPECT_TRUE(same(one, y[i])) << name << " mode " << mode << " alone at " << x[i];
      }
      return std::pair{most, at};
    };
    const auto [d, d_at] = worst(xd, vd);
    const auto [f, f_at] = worst(xf, vs);
    EXPECT_LE(d, mode_bound(mode)) << name << " mode " << mode << " at " << std::hexfloat << d_at;
    EXPECT_LE(f, mode_bound(mode)) << name << " single, mode " << mode << " at " << std::hexfloat << f_at;
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// Points spread over offsets 2^-1 to 2^-52 from each centre, either side.
std::vector<double> beside(const std::vector<double>& centres, int per_offset) {
  std::vector<double> v;
  uint64_t state = 0x9e3779b97f4a7c15ull;
  for (const double c : centres)
    for (int k = 1; k <= 52; ++k)
      for (int j = 0; j < per_offset; ++j) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        v.push_back(c + std::ldexp(static_cast<double>(state >> 11) * 0x1p-52 - 1, -k));
      }
  return v;
}

// The lower accuracies' short forms of the error functions and the normal
// distribution, in ulps of the exact value: the double forms read the
// nearest of the points i/128 (erf to 6, erfc and Phi's -x / sqrt 2 to
// 8.5) and sum a series in the offset, so each half step, where the point
// changes, a few ulps either side; near zero, where erf(x0) and the
// series' part may differ in sign (x0 = 1/128 and just below 1/256); the
// float forms' intervals of |x| from 0 to 9.3 and Phi's argument held at
// -13.1 and 6; and points spread over [0, 13] in t. A Phi whose tail left
// out the argument's rounding would be 2 t^2 ulps off (about 128 at t =
// 8), one whose erf lost more near zero than a bit would show there.
// Within the bound of the lower accuracies, both precisions.
TEST_F(Vml2, OwnVectorFormsOfTheErrorFunctionsWithinTheLowerBoundAtEveryTablePoint) {
  std::vector<double> t;
  for (int i = 0; i <= 1100; ++i) {
    double up = (i + 0.5) / 128, down = up;
    for (int k = 0; k < 3; ++k) t.push_back(up = std::nextafter(up, 99.0)), t.push_back(down = std::nextafter(down, 0.0));
  }
  for (int i = 1; i < 3000; ++i) t.push_back(i * 0x1p-18);
  for (const double end : {0.5, 1.0, 2.0, 3.0, 5.0, 7.0, 9.3, 13.1 / 1.4142135623730951, 6 / 1.4142135623730951}) {
    float up = static_cast<float>(end), down = up;
    for (int k = 0; k < 16; ++k) t.push_back(up = std::nextafter(up, 99.0f)), t.push_back(down = std::nextafter(down, 0.0f));
  }
  uint64_t state = 0x3c6ef372fe94f82aull;
  for (int i = 0; i < 20000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    t.push_back(13 * (static_cast<double>(state >> 11) * 0x1p-53));
  }
  for (const ErfCase& c : kErfCases) {
    const std::vector<double> x = c.arguments(t);
    check_bound(c.name, c.vd, c.vs, c.ref, x, {RVN_VML_LA, RVN_VML_EP});
  }
}

// The double Phi of the lower accuracies reads the nearest of the points
// i/128 in x itself (to 12): points beside each half step (i + 1/2)/128,
// where the point changes, at every scale of offset, both signs, and beside the
// table's end at -12 (the full form below it) and at 9 and 12 above the
// mean. A form that took the half steps of erfc's table in t instead, or
// whose series was scaled for erfc's offset, would be far off here.
TEST_F(Vml2, OwnVectorFormsOfTheNormalDistributionWithinTheLowerBoundAtItsOwnHalfSteps) {
  std::vector<double> steps, ends;
  for (int i = 0; i < 1536; ++i) steps.push_back((i + 0.5) / 128), steps.push_back(-(i + 0.5) / 128);
  for (const double c : {12.0, -12.0, 9.0, 0.0}) ends.push_back(c);
  std::vector<double> x = beside(steps, 3), near_ends = beside(ends, 16);
  x.insert(x.end(), near_ends.begin(), near_ends.end());
  check_bound("CdfNorm", vdCdfNorm, vsCdfNorm, cdfnorm_exact, x, {RVN_VML_LA, RVN_VML_EP});
}

// The same in float steps: 4 floats either side of every half step
// (i + 1/2)/128 of erfc's and Phi's argument t from 0 to 9.3, where a
// form reading the nearest of the points i/128 changes point, both signs;
// in the modes of the lower accuracies.
TEST_F(Vml2, OwnVectorFormsOfTheErrorFunctionsInFloatWithinTheLowerBoundAtEveryHalfStep) {
  std::vector<double> t;
  for (int i = 0; i < 1191; ++i) {
    float up = (i + 0.5f) / 128, down = up;
    t.push_back(up);
    for (int k = 0; k < 4; ++k) t.push_back(up = std::nextafter(up, 99.0f)), t.push_back(down = std::nextafter(down, 0.0f));
  }
  for (const ErfCase& c : kErfCases) {
    std::vector<double> x;
    // The float's own steps in x, not those of t scaled.
    for (const double v : c.arguments(t)) x.push_back(static_cast<float>(v));
    check_bound(c.name, c.vd, c.vs, c.ref, x, {RVN_VML_LA, RVN_VML_EP});
  }
}

// The gamma function and its logarithm next to every negative pole while
// results are not all subnormal (to -184), spread over (-37, -33), where
// single results near the least normal number were thousands of ulps off,
// and over the whole negative axis, where the logarithm passes through its
// zeros between the poles; both precisions, every mode.
TEST_F(Vml2, OwnVectorFormsOfTheGammaFunctionsWithinTheirBoundsNearThePoles) {
  std::vector<double> poles;
  for (int n = 1; n <= 184; ++n) poles.push_back(-n);
  std::vector<double> x = beside(poles, 6);
  uint64_t state = 0x2545f4914f6cdd1dull;
  for (int i = 0; i < 40000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    const double u = static_cast<double>(state >> 11) * 0x1p-53;
    x.push_back(i % 2 ? -37 + 4 * u : -184 * u);
  }
  check_bound("TGamma", vdTGamma, vsTGamma, [](L v) { return std::tgamma(v); }, x);
  check_bound("LGamma", vdLGamma, vsLGamma, [](L v) { return std::lgamma(v); }, x);
}

// The logarithm of the gamma function over the positive axis where the
// lower accuracies' double form is pieced: 64 ulps either side of each
// integer from 2 to 9 (where the shift's product gains a factor, at the
// zero x = 2 and where Stirling's form takes over at 8) and of 2^1000
// (where the form stops), spread over [2, 8), over [8, 10^6] and by
// magnitude to 2^1020; both precisions, every mode.
TEST_F(Vml2, OwnVectorFormsOfTheLogGammaWithinTheirBoundsOverThePositiveAxis) {
  std::vector<double> x;
  for (const double end : {2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 0x1p1000}) {
    double up = end, down = end;
    x.push_back(end);
    for (int k = 0; k < 64; ++k) x.push_back(up = std::nextafter(up, kInf)), x.push_back(down = std::nextafter(down, 0.0));
  }
  uint64_t state = 0x9e3779b97f4a7c15ull;
  for (int i = 0; i < 60000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    const double u = static_cast<double>(state >> 11) * 0x1p-53;
    x.push_back(i % 3 == 0 ? 2 + 6 * u : i % 3 == 1 ? 8 + 1e6 * u : std::exp2(3 + 1017 * u));
  }
  check_bound("LGamma", vdLGamma, vsLGamma, [](L v) { return std::lgamma(v); }, x);
}

// The exponentials in every mode at each step of their reduction, x log2 b
// = n + 1/2 for every n whose power of two is normal, a few ulps of both
// precisions either side (where the rounding of n changes and r is at
// its largest), and beside the magnitudes up to which a form may keep
// every result normal (ln, log2 and log10 of the least normal number in
// both precisions) and the overflow thresholds, where lanes go over to
// the element kernel within a block; ln(1 + x) likewise at each step of
// its reduction, 1 + x = 2^k sqrt 2.
TEST_F(Vml2, ExponentialsWithinTheirBoundsAtEveryReductionStepAndAtTheirRangesEnds) {
  auto ulp_steps = [](const std::vector<double>& centres) {
    std::vector<double> x;
    for (const double m : centres) {
      double up = m, down = m;
      float fup = static_cast<float>(m), fdown = fup;
      for (int k = 0; k < 6; ++k) {
        x.push_back(up = std::nextafter(up, INFINITY)), x.push_back(down = std::nextafter(down, -INFINITY));
        x.push_back(fup = std::nextafter(fup, FLT_MAX)), x.push_back(fdown = std::nextafter(fdown, -FLT_MAX));
      }
    }
    return x;
  };
  struct Case {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
    L (*ref)(L);
    double log2b;
    std::vector<double> ends;
  } cases[] = {
      {"Exp", vdExp, vsExp, [](L v) { return std::exp(v); }, 1.4426950408889634,
       {708.39, 708.3964185322641, 709.782712893384, 87.33, 87.33654475, 88.72283935546875}},
      {"Exp2", vdExp2, vsExp2, [](L v) { return std::exp2(v); }, 1, {1022, 1024, 126, 128}},
      {"Exp10", vdExp10, vsExp10, [](L v) { return std::pow(10.0L, v); }, 3.3219280948873623,
       {307.6, 307.6526555685888, 308.25471555991675, 37.92, 37.92977945, 38.53183944}},
  };
  for (const Case& c : cases) {
    std::vector<double> centres;
    for (int n = -1022; n <= 1023; ++n) centres.push_back((n + 0.5) / c.log2b);
    for (const double e : c.ends) centres.push_back(e), centres.push_back(-e);
    check_bound(c.name, c.vd, c.vs, c.ref, ulp_steps(centres));
  }
  std::vector<double> steps;
  for (int k = -60; k <= 1022; ++k) steps.push_back(std::ldexp(1.4142135623730951, k) - 1);
  check_bound("Log1p", vdLog1p, vsLog1p, [](L v) { return std::log1p(v); }, ulp_steps(steps));
}

// The double logarithms where a reduction by the mantissa's leading bits
// changes its point: the mantissas 0x1.5fp-1 + i/256 below 1 and 1 + (2j +
// 1)/256 from 1 on (and 0x1.5fp0, where the exponent steps), six ulps
// either side, in binades from the least normal one to the largest and
// beside 1 (ln(1 + x) at those less 1); every mode within its bound. And
// log2 of every power of two and log10 of every power of ten that a double
// holds exactly give the integer in the lower accuracies.
TEST_F(Vml2, LogarithmsWithinTheirBoundsWhereTheMantissasLeadingBitsStep) {
  std::vector<double> mantissas = {0x1.5fp0};
  for (int i = 0; i < 80; ++i) mantissas.push_back(0x1.5fp-1 + i / 256.0);
  for (int j = 0; 1 + (2 * j + 1) / 256.0 < 0x1.5fp0; ++j) mantissas.push_back(1 + (2 * j + 1) / 256.0);
  std::vector<double> x, y;
  for (const int e : {-1022, -1021, -700, -60, -2, -1, 0, 1, 2, 3, 60, 700, 1022, 1023})
    for (const double m : mantissas) {
      double up = std::ldexp(m, e), down = up;
      x.push_back(up);
      for (int k = 0; k < 6; ++k) x.push_back(up = std::nextafter(up, INFINITY)), x.push_back(down = std::nextafter(down, 0.0));
    }
  for (const double v : x)
    if (v > 0x1p-3 && v < 0x1p12) y.push_back(v - 1);
  check_bound("Ln", vdLn, vsLn, [](L v) { return std::log(v); }, x);
  check_bound("Log2", vdLog2, vsLog2, [](L v) { return std::log2(v); }, x);
  check_bound("Log10", vdLog10, vsLog10, [](L v) { return std::log10(v); }, x);
  check_bound("Log1p", vdLog1p, vsLog1p, [](L v) { return std::log1p(v); }, y);
  std::vector<double> twos, tens, filler = {3, 5, 7, 1.5, 0.75, 12, 99};
  for (int p = -1074; p <= 1023; ++p) twos.push_back(std::ldexp(1.0, p));
  for (int p = 0; p <= 22; ++p) tens.push_back(std::pow(10.0, p));
  const struct {
    void (*f)(rvn_int, const double*, double*);
    const std::vector<double>& powers;
    int first;
  } exact[] = {{vdLog2, twos, -1074}, {vdLog10, tens, 0}};
  for (const int32_t mode : {RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    // (Each power among other operands, so that it takes a block's lane.)
    for (const auto& c : exact)
      for (size_t i = 0; i < c.powers.size(); ++i) {
        std::vector<double> in = filler, out(8);
        in.insert(in.begin() + static_cast<long>(i % 8), c.powers[i]);
        c.f(8, in.data(), out.data());
        EXPECT_EQ(out[i % 8], static_cast<double>(c.first + static_cast<int>(i))) << "mode " << mode << " at " << c.powers[i];
      }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// e^x, 10^x and e^x - 1 in every mode at the steps of a reduction by
// 256ths, x log2 b 256 = m + 1/2 (a few ulps either side, where the
// rounding of m changes and the remainder is at its largest), for every m
// of the binades of the power from -4 to 4 (where e^x - 1 is the power
// less 1 plus a little), around the scale's ends (2^-1022 and 2^1022 to
// 2^1023) and of a few powers between, so that every one of the 256
// fractions and the carries from one power to the next are met.
TEST_F(Vml2, ExponentialsWithinTheirBoundsAtEveryStepOfAReductionBy256ths) {
  auto steps = [](double log2b) {
    std::vector<double> x;
    for (const int k : {-1022, -1021, -700, -126, -4, -3, -2, -1, 0, 1, 2, 3, 4, 127, 700, 1021, 1022})
      for (int m = 256 * k; m < 256 * (k + 1); ++m) {
        double up = (m + 0.5) / (256 * log2b), down = up;
        x.push_back(up);
        for (int i = 0; i < 3; ++i) x.push_back(up = std::nextafter(up, INFINITY)), x.push_back(down = std::nextafter(down, -INFINITY));
      }
    return x;
  };
  check_bound("Exp", vdExp, vsExp, [](L v) { return std::exp(v); }, steps(1.4426950408889634));
  check_bound("Exp10", vdExp10, vsExp10, [](L v) { return std::pow(10.0L, v); }, steps(3.3219280948873623));
  check_bound("Expm1", vdExpm1, vsExpm1, [](L v) { return std::expm1(v); }, steps(1.4426950408889634));
}

// The sine, cosine and tangent of radians where their reductions are
// hardest or change step, within 64 floats either side (and those floats
// as doubles): the float of each binade from 1 to 2^22 nearest a multiple
// of pi / 2 (the least |x - k pi / 2| of the binade, 4.2e-9 at 0x1.f9cbe2p+7:
// a reduction whose product with k loses more than 2^-60 of x shows
// there), the odd multiples of pi / 4 (where the tangent's quotient swaps
// and its k steps) and of pi / 2 (where the sine's k steps) up to 80 either
// way, and 2^22, past which the single forms of high accuracy give a
// register to SLEEF's function; both signs, every mode.
TEST_F(Vml2, OwnVectorFormsOfTheCircularFunctionsWithinTheirBoundsWhereTheirReductionsAreHardest) {
  // (The mantissas of the binades from 2^0 to 2^22, each held over a
  // run of binades: 0x1.921fb6 for 2^0 and 2^1, then 0x1.2d97c8 for five.)
  const struct {
    float mantissa;
    int from, to;
  } hardest[] = {{0x1.921fb6p0f, 0, 1},   {0x1.2d97c8p0f, 2, 6},   {0x1.f9cbe2p0f, 7, 10},
                 {0x1.17cc5p0f, 11, 14},  {0x1.9a48dep0f, 15, 17}, {0x1.04ccbcp0f, 18, 20},
                 {0x1.4ac55cp0f, 21, 22}};
  std::vector<double> centres = {0x1p22, -0x1p22};
  for (const auto& h : hardest)
    for (int e = h.from; e <= h.to; ++e) centres.push_back(std::ldexp(h.mantissa, e)), centres.push_back(-std::ldexp(h.mantissa, e));
  for (int m = -80; m <= 80; ++m) centres.push_back(static_cast<double>(kPiL / 4 * (2 * m + 1)));
  for (int m = -40; m <= 40; ++m) centres.push_back(static_cast<double>(kPiL / 2 * (2 * m + 1)));
  const std::vector<float> near = around<float>(centres);
  const std::vector<double> x(near.begin(), near.end());
  check_bound("Sin", vdSin, vsSin, [](L v) { return std::sin(v); }, x);
  check_bound("Cos", vdCos, vsCos, [](L v) { return std::cos(v); }, x);
  check_bound("Tan", vdTan, vsTan, [](L v) { return std::tan(v); }, x);
}

// The exponentials, logarithms and hyperbolic functions in every mode
// against the exact value over their domains: spread uniformly and by
// magnitude (2^-80 to 2^80 and, for the logarithms, every binade), and in
// both precisions' ulp steps beside the points where the lower
// accuracies' forms change region or stop (the series' ends, the largest
// arguments whose power of two stays normal, the overflow and underflow
// thresholds, the ends of the domains, the reduction's half steps).
TEST_F(Vml2, OwnVectorFormsOfTheExponentialsLogarithmsAndHyperbolicsWithinTheirBounds) {
  uint64_t state = 0x9fb21c651e98df25ull;
  auto unit = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  // Points of [lo, hi]: uniform, by magnitude (both signs where lo < 0),
  // and in ulp steps of both precisions beside each centre.
  auto over = [&](double lo, double hi, std::vector<double> centres, int lowest = -80, int highest = 80) {
    std::vector<double> v = beside(centres, 2);
    for (const double c : centres) {
      float up = static_cast<float>(c), down = up;
      for (int k = 0; k < 48; ++k) {
        v.push_back(up = std::nextafter(up, FLT_MAX)), v.push_back(down = std::nextafter(down, -FLT_MAX));
      }
    }
    for (int i = 0; i < 20000; ++i) {
      v.push_back(lo + (hi - lo) * unit());
      const double m = std::ldexp(1 + unit(), lowest + static_cast<int>(unit() * (highest - lowest)));
      v.push_back(i % 2 && lo < 0 ? -m : m);
    }
    std::vector<double> in;
    for (const double x : v)
      if (x >= lo && x <= hi) in.push_back(x);
    return in;
  };
  const double half = 0.34657359027997264;  // ln2 / 2
  check_bound("Exp", vdExp, vsExp, [](L v) { return std::exp(v); },
              over(-746, 710, {0, half, -half, 3 * half, -708.05, -708.4, 708.7, 709.7, -86.7, -87.3, -103.9, 87.6, 88.7}));
  check_bound("Exp2", vdExp2, vsExp2, [](L v) { return std::exp2(v); },
              over(-1076, 1025, {0, 0.5, -0.5, 1.5, -1021.5, -1022, 1022.5, 1023.9, -125.5, -126, -149.5, 126.5, 127.9}));
  check_bound("Exp10", vdExp10, vsExp10, [](L v) { return std::pow(10.0L, v); },
              over(-324, 309, {0, 0.150515, -0.150515, -307.5, -307.8, 307.6, 308.2, -37.7, -38.1, -45, 38.1, 38.5}));
  const std::vector<double> ends_of_one = {1, 0.70710678118654752, 1.4142135623730950, 0.5, 2, DBL_MIN, FLT_MIN};
  check_bound("Ln", vdLn, vsLn, [](L v) { return std::log(v); }, over(0, DBL_MAX, ends_of_one, -1074, 1023));
  check_bound("Log2", vdLog2, vsLog2, [](L v) { return std::log2(v); }, over(0, DBL_MAX, ends_of_one, -1074, 1023));
  check_bound("Log10", vdLog10, vsLog10, [](L v) { return std::log10(v); }, over(0, DBL_MAX, ends_of_one, -1074, 1023));
  check_bound("Log1p", vdLog1p, vsLog1p, [](L v) { return std::log1p(v); },
              over(-1, 1e300, {-1, -0.5, -0.29289321881345248, 0.41421356237309505, 0, 1, 0x1p100}, -80, 900));
  check_bound("Expm1", vdExpm1, vsExpm1, [](L v) { return std::expm1(v); },
              over(-60, 710, {0, half, -half, -17.4, -37.5, -40, 708.7, 709.7, 88.0, 88.7}));
  // (The hyperbolic forms' reduction steps at odd multiples of ln2 / 2,
  // where sinh r turns negative first at 3 ln2 / 2; e^-a's power is held
  // from 1021 ln2 and 125 ln2 on.)
  check_bound("Sinh", vdSinh, vsSinh, [](L v) { return std::sinh(v); },
              over(-711, 711, {1, -1, 0.5, half, 3 * half, 5 * half, 709.08, 710.4, 707.703, 88.03, 89.4, 86.643,
                               0x1p-1020, 0x1p-125}));
  check_bound("Cosh", vdCosh, vsCosh, [](L v) { return std::cosh(v); },
              over(-711, 711, {0, 1, half, 3 * half, 709.08, -709.08, 710.4, 707.703, 88.03, 89.4, 86.643}));
  // The high accuracy's double tangent and single inverse sine and
  // tangent (SLEEF's) are a hair above an ulp near 2^-53 and 2^-25: the
  // lower accuracies alone here.
  // (The single tangent's pieces of |x| at AVX2 end at 1/4, 3/4, 5/4, 9/4,
  // 13/4, 21/4 and 29/4, and |x| is held at 9.25; 1 once rounded from 9.01
  // on.)
  const auto lower = {RVN_VML_LA, RVN_VML_EP};
  check_bound("Tanh", vdTanh, vsTanh, [](L v) { return std::tanh(v); },
              over(-30, 30, {0.5625, -0.5625, 9.5, 20, 0x1p-1020, 0x1p-125, 0.25, 0.75, 1.25, -1.25, 2.25, 3.25,
                             -3.25, 5.25, 7.25, -7.25, 9.25, 9.0109, -9.0109}),
              lower);
  check_bound("Asinh", vdAsinh, vsAsinh, [](L v) { return std::asinh(v); },
              over(-DBL_MAX, DBL_MAX, {0x1p26, -0x1p26, 0x1p12, 0.5, 1e-8}, -200, 1023), lower);
  check_bound("Acosh", vdAcosh, vsAcosh, [](L v) { return std::acosh(v); },
              over(1, DBL_MAX, {1, 1.5, 2, 0x1p12, 0x1p26}, 0, 1023));
  check_bound("Atanh", vdAtanh, vsAtanh, [](L v) { return std::atanh(v); },
              over(-1, 1, {1, -1, 0.5, -0.5, 1e-8}, -80, 0), lower);
}

// The hyperbolic tangent where it nears 1, in every mode and both
// precisions: never beyond 1 in magnitude (every float of [6, 10], and
// doubles spread over it), and exactly 1 with x's sign from a little past
// where the exact value rounds to 1 (9.02 in single, 19.1 in double) on,
// the largest numbers and the infinities among them; -0 gives -0.
TEST_F(Vml2, OwnVectorFormsOfTheHyperbolicTangentSaturateAtExactlyOne) {
  std::vector<float> xf;
  for (float v = 6; v <= 10; v = std::nextafter(v, 11.0f)) xf.push_back(v), xf.push_back(-v);
  std::vector<double> xd;
  for (int i = 0; i <= 400000; ++i) xd.push_back(6 + 16 * i / 400000.0), xd.push_back(-xd.back());
  const double saturated[] = {9.02, 9.25, 9.5, 12, 19.1, 20, 30, 1e10, 1e30, FLT_MAX, 1e300, DBL_MAX, kInf};
  for (const double v : saturated) {
    xd.push_back(v), xd.push_back(-v);
    if (v <= FLT_MAX || std::isinf(v)) xf.push_back(static_cast<float>(v)), xf.push_back(static_cast<float>(-v));
  }
  xd.push_back(-0.0), xf.push_back(-0.0f);
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    auto check = [&](const auto& x, auto f, double from) {
      using T = std::decay_t<decltype(x[0])>;
      std::vector<T> y(x.size());
      f(static_cast<rvn_int>(x.size()), x.data(), y.data());
      for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_LE(std::fabs(y[i]), T(1)) << "mode " << mode << " at " << std::hexfloat << x[i];
        if (std::fabs(x[i]) >= from || x[i] == 0)
          EXPECT_TRUE(same(y[i], std::copysign(x[i] == 0 ? T(0) : T(1), x[i])))
              << "mode " << mode << " at " << std::hexfloat << x[i] << ": " << y[i];
      }
    };
    check(xf, vsTanh, 9.02);
    check(xd, vdTanh, 19.1);
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The tangent in degrees against the exact value: in ulp steps beside
// every multiple of 22.5 degrees of ten periods either way and of some far
// ones (the zeros, the poles, and the results of magnitude 1, where the
// quotient's last rounding and the parts' errors weigh most, in both
// quadrant parities of a block), and spread uniformly over the ten
// periods; each mode within its bound, both precisions.
TEST_F(Vml2, OwnVectorFormsOfTheDegreeTangentWithinTheirBoundsOfTheExactValue) {
  std::vector<double> centres;
  for (int m = -160; m <= 160; ++m) centres.push_back(22.5 * m);
  for (const double far : {1e5, 0x1p30, 0x1p44})
    for (int m = -4; m <= 4; ++m) centres.push_back(90 * std::round(far / 90) + 22.5 * m);
  std::vector<double> x = beside(centres, 4);
  for (int i = 0; i < 40000; ++i) x.push_back(-1800 + 3600 * (i + 0.5) / 40000);
  std::erase_if(x, [](double v) { return std::fmod(v, 90.0) == 0; });  // (the poles and zeros exactly: their own tests)
  check_bound("Tand", vdTand, vsTand, ref_tand, x);
}

// The single power against the exact value: the pairs of the power tests
// above, and those at the ends of the reduction's steps (y log2 x = n +
// 1/2, where 2^n and the polynomial's argument change, 16 floats of y
// either side) over the whole normal range; within the mode's bound, Pow
// and Powr alike, and each pair alone as in the vector.
TEST_F(Vml2, OwnFormsOfTheSinglePowerWithinTheirBoundsOfTheExactValue) {
  std::vector<float> a, b;
  power_pairs(a, b);
  for (int n = -126; n <= 127; ++n)
    for (const float x : {1.3f, 0.77f, 97.0f, 0x1.8p-70f}) {
      float up = static_cast<float>((n + 0.5) / std::log2(static_cast<double>(x))), down = up;
      for (int k = 0; k < 16; ++k) {
        a.push_back(x), b.push_back(up = std::nextafter(up, INFINITY));
        a.push_back(x), b.push_back(down = std::nextafter(down, -INFINITY));
      }
    }
  const rvn_int n = static_cast<rvn_int>(a.size());
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    for (auto f : {vsPow, vsPowr}) {
      std::vector<float> y(a.size());
      f(n, a.data(), b.data(), y.data());
      double most = 0;
      size_t at = 0;
      for (size_t i = 0; i < a.size(); ++i) {
        const L want = std::pow(L(a[i]), L(b[i]));
        if (!std::isnormal(static_cast<float>(want)) || (f == vsPowr && a[i] < 0)) continue;
        const double e = ulps_from_exact(y[i], want);
        if (!(e <= most)) most = e, at = i;
      }
      EXPECT_LE(most, mode_bound(mode)) << (f == vsPow ? "vsPow" : "vsPowr") << " mode " << mode << " at "
                                        << std::hexfloat << a[at] << " ^ " << b[at];
      for (size_t i = 0; i < a.size(); i += 97) {
        float one;
        f(1, &a[i], &b[i], &one);
        EXPECT_TRUE(same(one, y[i])) << "mode " << mode << " alone at " << a[i] << " ^ " << b[i];
      }
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The logarithms' own forms take a lane only where the operand (of ln(1 +
// y), 1 + y rounded) is a normal finite number above zero, by one compare
// of its bits: each operand at or beside the ends of that range (zeros of
// both signs, the subnormals, the least and largest normal numbers, the
// infinities, NaNs, the negative numbers, whose bits lie past the positive
// ones', -1 and the number above it) among normal operands in a vector
// long enough for the turns, in the lower accuracies in both precisions:
// the normal results within the bound, the others (zeros, subnormals,
// infinities, NaNs) within an ulp of the math library's, the error status
// the one the high accuracy leaves.
template <class T>
void check_log_edges(const char* name, void (*f)(rvn_int, const T*, T*), L (*ref)(L)) {
  using Lim = std::numeric_limits<T>;
  const std::vector<T> edges = {T(0), -T(0), Lim::denorm_min(), Lim::min() / 2, std::nextafter(Lim::min(), T(0)),
                          Lim::min(), std::nextafter(Lim::min(), T(1)), Lim::max(), Lim::infinity(),
                          -Lim::infinity(), Lim::quiet_NaN(), -Lim::quiet_NaN(), -Lim::denorm_min(), -Lim::min(),
                          -Lim::max(), T(-1), std::nextafter(T(-1), T(0)), T(-2), T(1), T(2)};
  std::vector<T> x;
  for (const T e : edges)
    for (int k = 0; k < 70; ++k) x.push_back(k == 37 ? e : T(1.5) + T(k) / 64);
  const rvn_int n = static_cast<rvn_int>(x.size());
  for (const int32_t mode : {RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    vmlClearErrStatus();
    std::vector<T> y(x.size());
    f(n, x.data(), y.data());
    const int32_t status = vmlGetErrStatus();
    vmlSetMode(RVN_VML_HA);
    vmlClearErrStatus();
    std::vector<T> full(x.size());
    f(n, x.data(), full.data());  // (for its status)
    EXPECT_EQ(status, vmlGetErrStatus()) << name << " mode " << mode;
    for (size_t i = 0; i < x.size(); ++i) {
      const L want = ref(x[i]);
      if (std::isnormal(static_cast<T>(want)))
        EXPECT_LE(ulps_from_exact(y[i], want), mode_bound(mode)) << name << " mode " << mode << " at " << x[i];
      else
        EXPECT_EQ(mismatch(y[i], want), "") << name << " mode " << mode << " at " << x[i] << ": got " << y[i];
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}
TEST_F(Vml2, OwnVectorFormsOfTheLogarithmsAtTheEndsOfTheirDomain) {
  struct Row {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
    L (*ref)(L);
  };
  const Row rows[] = {{"Ln", vdLn, vsLn, [](L v) { return std::log(v); }},
                      {"Log2", vdLog2, vsLog2, [](L v) { return std::log2(v); }},
                      {"Log10", vdLog10, vsLog10, [](L v) { return std::log10(v); }},
                      {"Log1p", vdLog1p, vsLog1p, [](L v) { return std::log1p(v); }}};
  for (const Row& r : rows) {
    check_log_edges<double>(r.name, r.vd, r.ref);
    check_log_edges<float>(r.name, r.vs, r.ref);
  }
}

// The error functions and the normal distribution at the ends of their
// ranges, where results or their parts leave the normal numbers: erf from
// the subnormals to 2^-990, erfc from 26.4 to 27.3 (9.1 to 10.1 in single),
// Phi from -37.4 to -38.5 (-12.9 to -14.2), and erf and erfc where the
// lower accuracies' forms change their point or form; every result
// within its mode's bound of the exact value, both precisions.
// The inverses as exact values rather than roundings: a Newton step in
// long double from the nearest double, on erf near 0 and erfc in the tail
// (where each keeps its relative accuracy), on Phi for the normal quantile.
constexpr L kTwoOverRootPiL = 1.128379167095512573896158903121545172L;
L exact_erfcinv(L p) {
  const L t = ref_erfcinv(p);
  if (!std::isfinite(t)) return t;
  const L slope = kTwoOverRootPiL * std::exp(-t * t);
  if (p < 0.5L) return t + (std::erfc(t) - p) / slope;
  if (p > 1.5L) return t - (std::erfc(-t) - (2 - p)) / slope;
  return t - (std::erf(t) - (1 - p)) / slope;
}
L exact_erfinv(L x) {
  if (std::fabs(x) > 0.5L) return std::fabs(x) >= 1 ? ref_erfinv(x) : std::copysign(exact_erfcinv(1 - std::fabs(x)), x);
  const L t = ref_erfinv(x);
  return t == 0 ? t : t - (std::erf(t) - x) / (kTwoOverRootPiL * std::exp(-t * t));
}
L exact_cdfnorminv(L p) {
  const L v = ref_cdfnorminv(p);
  if (!std::isfinite(v)) return v;
  const L density = std::exp(-v * v / 2) / std::sqrt(2 * kPiL);
  return p <= 0.5L ? v - (cdfnorm_exact(v) - p) / density : v + (cdfnorm_exact(-v) - (1 - p)) / density;
}
TEST_F(Vml2, OwnVectorFormsOfTheErrorFunctionsWithinTheirBoundsAtTheRangeEnds) {
  std::vector<double> tiny;
  for (int e = -1074; e <= -990; ++e)
    for (const double m : {1.0, 1.1, 1.3, 1.47, 1.618, 1.75, 1.99}) tiny.push_back(std::ldexp(m, e)), tiny.push_back(-std::ldexp(m, e));
  for (double v = 3.28e-308, k = 0; k < 4000; ++k) tiny.push_back(v = std::nextafter(v, 1.0));
  for (int e = -149; e <= -110; ++e)
    for (int k = 0; k < 200; ++k) tiny.push_back(std::ldexp(1 + k / 200.0, e));
  std::vector<double> far_erfc, far_phi;
  for (int k = 0; k <= 20000; ++k) {
    far_erfc.push_back(26.4 + 0.9 * k / 20000), far_erfc.push_back(9.1 + 1.0 * k / 20000);
    far_phi.push_back(-37.4 - 1.1 * k / 20000), far_phi.push_back(-12.9 - 1.3 * k / 20000);
  }
  check_bound("Erf", vdErf, vsErf, [](L v) { return std::erf(v); }, tiny);
  check_bound("Erfc", vdErfc, vsErfc, [](L v) { return std::erfc(v); }, far_erfc);
  check_bound("CdfNorm", vdCdfNorm, vsCdfNorm, cdfnorm_exact, far_phi);

  // Beside every half step between the points i/128 of the lower
  // accuracies' double forms (where the nearest point changes), from 1/2
  // to 8.5, beside those forms' ends and the single erf's intervals' ends
  // (3/4 + 13 j / 32), and uniformly over [-9, 9].
  std::vector<double> steps, ends_of_forms;
  for (int i = 64; i <= 1088; ++i) steps.push_back((i + 0.5) / 128), steps.push_back(-(i + 0.5) / 128);
  for (const double c : {0.5, 0.75, 6.0, 8.5, 3.96, 4.0}) ends_of_forms.push_back(c), ends_of_forms.push_back(-c);
  for (int j = 1; j < 8; ++j) ends_of_forms.push_back(0.75 + 13.0 * j / 32);
  std::vector<double> points = beside(steps, 1), near_ends = beside(ends_of_forms, 8);
  points.insert(points.end(), near_ends.begin(), near_ends.end());
  uint64_t state = 0x5851f42d4c957f2dull;
  for (int i = 0; i < 40000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    points.push_back(-9 + 18 * (static_cast<double>(state >> 11) * 0x1p-53));
  }
  check_bound("Erf", vdErf, vsErf, [](L v) { return std::erf(v); }, points);
  check_bound("Erfc", vdErfc, vsErfc, [](L v) { return std::erfc(v); }, points);

  // The inverses toward their poles and from the subnormals up.
  std::vector<double> ends;
  for (int k = 1; k <= 52; ++k)
    for (const double u : {0.13, 0.5, 0.77, 1.0}) ends.push_back(1 - std::ldexp(u, -k)), ends.push_back(std::ldexp(u, -k));
  for (int e = -1074; e <= -990; e += 3) ends.push_back(std::ldexp(1.3, e));
  std::vector<double> signed_ends = ends, upper_ends = ends;
  for (const double v : ends) signed_ends.push_back(-v), upper_ends.push_back(2 - v);
  check_bound("ErfInv", vdErfInv, vsErfInv, exact_erfinv, signed_ends);
  check_bound("ErfcInv", vdErfcInv, vsErfcInv, exact_erfcinv, upper_ends);
  check_bound("CdfNormInv", vdCdfNormInv, vsCdfNormInv, exact_cdfnorminv, ends);
}

// The points first reported, against values of mpmath at 200 bits, within
// an ulp of them at high accuracy and in the other modes within an ulp or
// the bound given: the cosine and tangent next to a zero of the cosine at
// a huge argument, whose reduction must be exact (the C library's double
// functions are 8 and 14 ulps off there), and the reciprocal roots where
// a root and a quotient each rounded once come to 1.4 ulps.
TEST_F(Vml2, OwnVectorFormsAtTheReportedPointsWithinAnUlp) {
  struct Case {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);  // or
    void (*vs)(rvn_int, const float*, float*);
    double x;
    L want;
    double lower = 1.0;
  } const cases[] = {
      {"vsTGamma", nullptr, vsTGamma, -36.000125885009766, -2.134490239491297391188959e-38L},
      {"vdTGamma", vdTGamma, nullptr, -176.0000000000001, -4.444646172080074714106361e-308L},
      {"vdLGamma", vdLGamma, nullptr, -4.039364918617338, -0.00008248151647040557197508001L},
      {"vdErf", vdErf, nullptr, 3.28e-308, 3.701083668073281085187537e-308L},
      {"vdErfc", vdErfc, nullptr, 26.55, 1.555202694113550649772974e-308L},
      {"vdErfc", vdErfc, nullptr, 26.54598992210916, 1.924518446704569688528477e-308L},
      {"vdCdfNormInv", vdCdfNormInv, nullptr, 0.8397399639870242, 0.9933897145527005363718877L},
      {"vdCos", vdCos, nullptr, 5.3193726483265414e+255, -4.687165924254627611122583e-19L, 3.5},
      {"vdTan", vdTan, nullptr, 5.3193726483265414e+255, -2133485385753703843.674853L, 3.5},
      {"vdInvSqrt", vdInvSqrt, nullptr, 5.963536157752928e+284, 4.094944986467430594709419e-143L, 3.5},
      {"vsInvSqrt", nullptr, vsInvSqrt, 17703697907712.0, 2.376665187635946825420432e-7L, 3.5},
  };
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    for (const Case& c : cases) {
      double e;
      if (c.vs != nullptr) {
        const float xf = static_cast<float>(c.x);
        float yf;
        c.vs(1, &xf, &yf);
        e = ulps_from_exact(yf, c.want);
      } else {
        double y;
        c.vd(1, &c.x, &y);
        e = ulps_from_exact(y, c.want);
      }
      EXPECT_LE(e, mode == RVN_VML_HA ? 1.0 : c.lower) << c.name << " mode " << mode << " at " << c.x;
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// In the other rounding directions the forms stay within a few ulps (each
// operation may be an ulp off, and the exponential's multiple of ln2 / 8
// is rounded in the caller's direction).
TEST_F(Vml2, OwnVectorFormsOfTheErrorFunctionsInEveryRoundingDirection) {
  std::vector<double> x;
  for (int i = 0; i < 4000; ++i) x.push_back(-8.0 + 16.0 * i / 4000), x.push_back(0.5 + 26.0 * i / 4000);
  const std::vector<float> xf(x.begin(), x.end());
  const Tolerance three{3};
  struct Case {
    const char* name;
    void (*vd)(rvn_int, const double*, double*);
    void (*vs)(rvn_int, const float*, float*);
    L (*ref)(L);
  } const cases[] = {{"vdErf", vdErf, vsErf, [](L v) { return std::erf(v); }},
                     {"vdErfc", vdErfc, vsErfc, [](L v) { return std::erfc(v); }},
                     {"vdCdfNorm", vdCdfNorm, vsCdfNorm, cdfnorm_exact}};
  const int caller = std::fegetround();
  for (const int direction : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    for (const Case& c : cases) {
      std::vector<double> y(x.size());
      std::vector<float> yf(x.size());
      std::fesetround(direction);
      c.vd(static_cast<rvn_int>(x.size()), x.data(), y.data());
      c.vs(static_cast<rvn_int>(x.size()), xf.data(), yf.data());
      std::fesetround(caller);
      int bad = 0;
      for (size_t i = 0; i < x.size() && bad < 5; ++i) {
        const std::string d = mismatch(y[i], c.ref(x[i]), three);
        const std::string f = mismatch(yf[i], c.ref(xf[i]), three);
        EXPECT_TRUE(d.empty()) << c.name << " direction " << direction << " at " << x[i] << ": " << y[i] << ", " << d;
        EXPECT_TRUE(f.empty()) << c.name << " single, direction " << direction << " at " << xf[i] << ": " << yf[i]
                               << ", " << f;
        bad += !d.empty() + !f.empty();
      }
    }
  }
}

// The single inverse circular functions against the exact value, not its
// rounding: within an ulp at high accuracy and 3.5 in the other modes,
// over floats in ulp steps around where the forms change region or stop
// (tan(pi/8) and its reciprocal, 1/2, 1, 2^-100, 2^-60, 2^60) and spread
// over the binades; the two-operand ones over the dense pairs. Without the
// rounding error of m - M carried, Atan is 1.2 ulps off beside tan(pi/8).
TEST_F(Vml2, OwnArcFormsOfSinglePrecisionWithinAnUlpOfTheExactValue) {
  std::vector<float> x;
  for (const float c : {0.41421356f, 2.41421356f, 0.5f, 1.0f, 0x1p-100f, 0x1p-60f, 0x1p60f}) {
    float up = c, down = c;
    for (int k = 0; k < 3000; ++k) {
      up = std::nextafter(up, 1e30f), down = std::nextafter(down, 0.0f);
      for (const float v : {up, down}) x.push_back(k % 2 ? v : -v);
    }
  }
  uint64_t state = 0x853c49e6748fea9bull;
  auto unit = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  for (int i = 0; i < 40000; ++i) {
    x.push_back(static_cast<float>(2 * unit() - 1));
    x.push_back(static_cast<float>(std::ldexp(1 + unit(), static_cast<int>(unit() * 140) - 70) * (i % 2 ? -1 : 1)));
  }
  struct Row {
    const char* name;
    void (*vs)(rvn_int, const float*, float*);
    L (*ref)(L);
  } const rows[] = {
      {"vsAtan", vsAtan, [](L v) { return std::atan(v); }},
      {"vsAtanpi", vsAtanpi, [](L v) { return std::atan(v) / kPiL; }},
      {"vsAsin", vsAsin, [](L v) { return std::asin(v); }},
      {"vsAsinpi", vsAsinpi, [](L v) { return std::asin(v) / kPiL; }},
      {"vsAcos", vsAcos, [](L v) { return std::acos(v); }},
      {"vsAcospi", vsAcospi, [](L v) { return std::acos(v) / kPiL; }},
  };
  std::vector<float> a, b;
  dense_pairs(a, b);
  struct PairRow {
    const char* name;
    void (*vs)(rvn_int, const float*, const float*, float*);
    L (*ref)(L, L);
  } const pair_rows[] = {
      {"vsAtan2", vsAtan2, [](L p, L q) { return std::atan2(p, q); }},
      {"vsAtan2pi", vsAtan2pi, [](L p, L q) { return std::atan2(p, q) / kPiL; }},
  };
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    const double bound = mode == RVN_VML_HA ? 1.0 : 3.5;
    std::vector<float> y(x.size());
    for (const Row& r : rows) {
      r.vs(static_cast<rvn_int>(x.size()), x.data(), y.data());
      double worst = 0;
      float at = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        const L want = r.ref(x[i]);
        if (!std::isnormal(static_cast<float>(want))) continue;
        const double e = ulps_from_exact(y[i], want);
        if (!(e <= worst)) worst = e, at = x[i];
      }
      EXPECT_LE(worst, bound) << r.name << " mode " << mode << " at " << std::hexfloat << at;
    }
    std::vector<float> y2(a.size());
    for (const PairRow& r : pair_rows) {
      r.vs(static_cast<rvn_int>(a.size()), a.data(), b.data(), y2.data());
      double worst = 0;
      size_t at = 0;
      for (size_t i = 0; i < a.size(); ++i) {
        const L want = r.ref(a[i], b[i]);
        if (!std::isnormal(static_cast<float>(want))) continue;
        const double e = ulps_from_exact(y2[i], want);
        if (!(e <= worst)) worst = e, at = i;
      }
      EXPECT_LE(worst, bound) << r.name << " mode " << mode << " at " << std::hexfloat << a[at] << ", " << b[at];
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The arc forms where their regions and ranges end, in every mode, over
// vectors long enough for whole turns of blocks: the exact angles of the
// infinities and of magnitudes of 1 (which the lower forms compute
// themselves), and two-operand angles whose magnitudes near the largest
// finite number would overflow the sum of the two (a reduction that
// overflowed gives pi/4 for every ratio).
template <class T> void check_arc_edges() {
  constexpr T inf = std::numeric_limits<T>::infinity(), huge = std::numeric_limits<T>::max();
  const T half_pi = static_cast<T>(kPiL / 2), pi = static_cast<T>(kPiL);
  using One = void (*)(rvn_int, const T*, T*);
  auto pick = [](auto d, auto s) {
    if constexpr (std::is_same_v<T, double>) return d;
    else return s;
  };
  struct Exact {
    const char* name;
    One f;
    T x, want;
  } const exact[] = {
      {"Atan", pick(vdAtan, vsAtan), inf, half_pi},        {"Atan", pick(vdAtan, vsAtan), -inf, -half_pi},
      {"Atanpi", pick(vdAtanpi, vsAtanpi), -inf, T(-0.5)}, {"Asinpi", pick(vdAsinpi, vsAsinpi), 1, T(0.5)},
      {"Asinpi", pick(vdAsinpi, vsAsinpi), -1, T(-0.5)},   {"Acospi", pick(vdAcospi, vsAcospi), -1, 1},
      {"Acospi", pick(vdAcospi, vsAcospi), 1, 0},          {"Acos", pick(vdAcos, vsAcos), -1, pi},
      {"Acos", pick(vdAcos, vsAcos), 1, 0},
  };
  struct Pair {
    T a, b;
  } const pairs[] = {{huge, huge * T(0.75)}, {-huge * T(0.6), -huge}, {huge * T(0.9), -huge},
                     {-huge, huge * T(0.45)}, {huge / 2, huge / 2}};
  const Two<T> atan2 = two<T>(std::string("v") + letter<T>() + "Atan2");
  constexpr int kCopies = 100;
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    for (const Exact& e : exact) {
      const std::vector<T> x(kCopies, e.x);
      std::vector<T> y(kCopies, T(12345));
      vmlSetErrStatus(0);
      e.f(kCopies, x.data(), y.data());
      for (int i = 0; i < kCopies; ++i)
        EXPECT_TRUE(same(y[i], e.want)) << e.name << " mode " << mode << " at " << e.x << ": " << y[i];
      EXPECT_EQ(vmlGetErrStatus(), 0) << e.name << " mode " << mode << " at " << e.x;
    }
    std::vector<T> a, b;
    for (int i = 0; i < kCopies; ++i) a.push_back(pairs[i % 5].a), b.push_back(pairs[i % 5].b);
    std::vector<T> y(a.size());
    atan2(kCopies, a.data(), b.data(), y.data());
    const Tolerance tol = mode == RVN_VML_HA ? Tolerance{1} : low_accuracy(Tolerance{1});
    for (int i = 0; i < kCopies; ++i) {
      const std::string m = mismatch(y[i], std::atan2(L(a[i]), L(b[i])), tol);
      EXPECT_TRUE(m.empty()) << "Atan2 mode " << mode << " at " << a[i] << ", " << b[i] << ": " << y[i] << ", " << m;
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

TEST_F(Vml2, OwnArcFormsAtTheEndsOfTheirRegions) {
  check_arc_edges<double>();
  check_arc_edges<float>();
}

// The two-operand arctangents with a special operand amid normal pairs, in
// every mode, over vectors long enough for whole turns of blocks (where
// the lower forms leave such lanes to be found from their results alone):
// each pair of zeros, subnormals, the smallest normal numbers, magnitudes
// near the largest, infinities and a NaN, both signs, and ordinary values,
// a pair to every position of a block. A zero, infinite or NaN operand
// gives the C library's exact angle, its zero's sign included; the others
// are within the mode's bound.
template <class T> void check_arctangent_special_pairs() {
  using Lim = std::numeric_limits<T>;
  std::vector<T> values;
  for (const T v : {T(0), Lim::denorm_min(), Lim::min() / 3, Lim::min(), T(1), T(0.75), Lim::max() / 4, Lim::max(),
                    Lim::infinity()})
    values.push_back(v), values.push_back(-v);
  values.push_back(Lim::quiet_NaN());
  constexpr int kBlock = 16;
  std::vector<T> a, b;
  for (size_t i = 0; i < values.size() * values.size(); ++i)
    for (int k = 0; k < kBlock; ++k) {
      const bool here = k == static_cast<int>(i % kBlock);
      a.push_back(here ? values[i / values.size()] : T(1.5) + T(k));
      b.push_back(here ? values[i % values.size()] : T(-2.5) + T(k));
    }
  const std::string prefix = std::string("v") + letter<T>();
  for (const char* f : {"Atan2", "Atan2pi"}) {
    const long double scale = std::strcmp(f, "Atan2pi") == 0 ? 1 / kPiL : 1.0L;
    for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
      vmlSetMode(mode);
      const Tolerance tol = mode == RVN_VML_HA ? Tolerance{1} : low_accuracy(Tolerance{1});
      std::vector<T> y(a.size(), T(12345));
      two<T>(prefix + f)(static_cast<rvn_int>(a.size()), a.data(), b.data(), y.data());
      for (size_t i = 0; i < a.size(); ++i) {
        const long double want = std::atan2(static_cast<long double>(a[i]), static_cast<long double>(b[i])) * scale;
        const bool exact = !std::isnormal(a[i]) && std::fpclassify(a[i]) != FP_SUBNORMAL ||
                           !std::isnormal(b[i]) && std::fpclassify(b[i]) != FP_SUBNORMAL;
        if (exact)
          EXPECT_TRUE(same(y[i], static_cast<T>(want)))
              << prefix << f << " mode " << mode << " (" << a[i] << ", " << b[i] << "): got " << y[i];
        else
          EXPECT_TRUE(mismatch(y[i], want, tol).empty())
              << prefix << f << " mode " << mode << " (" << a[i] << ", " << b[i] << "): got " << y[i] << ", "
              << mismatch(y[i], want, tol);
      }
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The two-operand arctangents where the magnitudes meet (|y| = |x| and an
// ulp either side, where the reductions swap the operands), in all four
// quadrants and at scales from the smallest normal number to the largest
// finite one, in every mode: within the mode's bound of the exact angle.
template <class T> void check_arctangent_diagonal() {
  using Lim = std::numeric_limits<T>;
  std::vector<T> a, b;
  for (const T m : {Lim::min(), T(1), T(0x1p100), Lim::max() / 2, Lim::max()})
    for (const T r : {std::nextafter(T(1), T(0)), T(1), std::nextafter(T(1), T(2))})
      for (const bool flip : {false, true})
        for (const T sy : {T(1), T(-1)})
          for (const T sx : {T(1), T(-1)}) {
            const T big = m, near = m == Lim::max() && r > 1 ? std::nextafter(m, T(0)) : m * r;
            a.push_back(sy * (flip ? big : near)), b.push_back(sx * (flip ? near : big));
          }
  const std::string prefix = std::string("v") + letter<T>();
  for (int32_t mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
    vmlSetMode(mode);
    const Tolerance tol = mode == RVN_VML_HA ? Tolerance{1} : low_accuracy(Tolerance{1});
    std::vector<T> y(a.size(), T(12345));
    two<T>(prefix + "Atan2")(static_cast<rvn_int>(a.size()), a.data(), b.data(), y.data());
    for (size_t i = 0; i < a.size(); ++i) {
      const std::string m = mismatch(y[i], std::atan2(static_cast<long double>(a[i]), static_cast<long double>(b[i])), tol);
      EXPECT_TRUE(m.empty()) << prefix << "Atan2 mode " << mode << " (" << std::hexfloat << a[i] << ", " << b[i]
                             << "): got " << y[i] << ", " << m;
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

TEST_F(Vml2, TwoOperandArctangentsWhereTheMagnitudesMeet) {
  check_arctangent_diagonal<double>();
  check_arctangent_diagonal<float>();
}

TEST_F(Vml2, TwoOperandArctangentsOfSpecialOperandsAmidNormalPairs) {
  check_arctangent_special_pairs<double>();
  check_arctangent_special_pairs<float>();
}

}  // namespace
}  // namespace vml_functions
