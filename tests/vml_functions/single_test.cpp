// The single-precision real vector functions through the library, the real
// loader and the stand-in kernel library: results against the C++ math
// library, the statuses the kernels set, argument reports of every name
// variant, the vm variants' mode, and the service entries.

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include "rvn/core/vml.h"
#include "rvn_vml.h"
#include "standin/vml/rvn_vml_kernel.h"
#include "tests/vml_functions/variants.hpp"

namespace {

// ------------------------------------------------------- error reports
struct Report {
  std::string name;
  rvn_int position;
  int32_t length;
  int32_t status_then;  // the VML error status when the report arrived
};
std::vector<Report> g_reports;

}  // namespace

// The head of the replaceable xerbla chain, defined here: every report of
// the library's wrappers arrives in this program.
extern "C" void xerbla(const char* name, const rvn_int* position, int32_t length) {
  g_reports.push_back({std::string(name, static_cast<size_t>(length)), *position, length, vmlGetErrStatus()});
}

namespace {

// ------------------------------------------------------ the six variants
// Calls one of the six variants of the row's function the same way.
using Caller = void (*)(int variant, rvn_int n, const float* a, float* y, int32_t mode);

struct Row {
  const char* name;  // the reported name, v<p><F>
  Caller call;
  void (*c)(rvn_int, const float*, float*);  // the C name v<p><F>
};

const std::vector<Row>& rows() {
  static const std::vector<Row> all = {
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE)                                    \
  {NAME, [](int variant, rvn_int n, const float* a, float* y, int32_t mode) {        \
     VML_CALL_VARIANT(p, P, F, UF, lf, (a, y), (a, y));                              \
   }, v##p##F},
#include "vml/tables/real_single.def"
#undef RVN_VML_1
  };
  return all;
}

void call_variant(const Row& r, int variant, rvn_int n, const float* a, float* y, int32_t mode) {
  r.call(variant, n, a, y, mode);
}
using vml_variants::kVariantNames;

// ------------------------------------------------------------ references
constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Solves f(y) = x for increasing f on [lo, hi] by bisection.
template <class F>
double invert(F f, double x, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) < x ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

double ref_erfinv(double x) {
  if (std::fabs(x) > 1) return kNaN;
  if (std::fabs(x) == 1) return std::copysign(kInf, x);
  if (x == 0) return x;
  return invert([](double t) { return std::erf(t); }, x, -7, 7);
}
double ref_erfcinv(double p) {
  if (p < 0 || p > 2) return kNaN;
  if (p == 0) return kInf;
  if (p == 2) return -kInf;
  if (p == 1) return 0;  // exactly; bisection near 0 stops at erfc's resolution
  return invert([](double t) { return -std::erfc(t); }, -p, -30, 30);
}
double ref_cdfnorm(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double ref_cdfnorminv(double p) {
  if (p < 0 || p > 1) return kNaN;
  if (p == 0) return -kInf;
  if (p == 1) return kInf;
  if (p == 0.5) return 0;
  return invert(ref_cdfnorm, p, -40, 40);
}
// Periodic functions reduced exactly first, with the exact values at the
// multiples of a quarter period.
double ref_sinpi(double x) {
  if (std::isinf(x)) return kNaN;
  const double r = std::fmod(x, 2.0);
  if (r == std::trunc(r)) return std::copysign(0.0, x);
  return std::sin(kPi * r);
}
double ref_cospi(double x) {
  if (std::isinf(x)) return kNaN;
  const double r = std::fabs(std::fmod(x, 2.0));
  if (r == 0.5 || r == 1.5) return 0.0;
  return std::cos(kPi * r);
}
double ref_tanpi(double x) {
  if (std::isinf(x)) return kNaN;
  const double r = std::fmod(x, 1.0);
  if (std::fabs(r) == 0.5) return kInf;  // a pole: only the magnitude is compared
  if (r == 0) return 0.0;
  return std::tan(kPi * r);
}
double ref_sind(double x) {
  if (std::isinf(x)) return kNaN;
  const double r = std::fmod(x, 360.0);
  if (std::fmod(r, 180.0) == 0) return 0.0;
  return std::sin(r * kPi / 180);
}
double ref_cosd(double x) {
  if (std::isinf(x)) return kNaN;
  const double r = std::fmod(x, 360.0);
  if (std::fmod(std::fabs(r), 180.0) == 90) return 0.0;
  return std::cos(r * kPi / 180);
}
double ref_tand(double x) {
  if (std::isinf(x)) return kNaN;
  const double r = std::fmod(x, 180.0);
  if (std::fabs(r) == 90) return kInf;
  if (r == 0) return 0.0;
  return std::tan(r * kPi / 180);
}
double ref_expint1(double x) {
  if (x < 0) return kNaN;
  if (x == 0) return kInf;
  if (std::isinf(x)) return 0;
  return -std::expint(-x);
}

struct Reference {
  double (*f)(double);
  int ulps;          // distance allowed from the reference rounded to float
  double abs_tol;    // or this absolute difference (values of order 1)
  bool pole_magnitude_only = false;
};

const std::map<std::string, Reference>& references() {
  static const std::map<std::string, Reference> refs = {
      {"vsCeil", {[](double x) { return std::ceil(x); }, 0, 0}},
      {"vsFloor", {[](double x) { return std::floor(x); }, 0, 0}},
      {"vsFrac", {[](double x) { return std::isinf(x) ? std::copysign(0.0, x) : x - std::trunc(x); }, 0, 0}},
      {"vsNearbyInt", {[](double x) { return std::nearbyint(x); }, 0, 0}},
      {"vsRint", {[](double x) { return std::rint(x); }, 0, 0}},
      {"vsRound", {[](double x) { return std::round(x); }, 0, 0}},
      {"vsTrunc", {[](double x) { return std::trunc(x); }, 0, 0}},
      {"vsAbs", {[](double x) { return std::fabs(x); }, 0, 0}},
      {"vsInv", {[](double x) { return 1 / x; }, 1, 0}},
      {"vsSqrt", {[](double x) { return std::sqrt(x); }, 1, 0}},
      {"vsInvSqrt", {[](double x) { return 1 / std::sqrt(x); }, 1, 0}},
      {"vsCbrt", {[](double x) { return std::cbrt(x); }, 1, 0}},
      {"vsInvCbrt", {[](double x) { return 1 / std::cbrt(x); }, 1, 0}},
      {"vsExp", {[](double x) { return std::exp(x); }, 1, 0}},
      {"vsLn", {[](double x) { return std::log(x); }, 1, 0}},
      {"vsLog10", {[](double x) { return std::log10(x); }, 1, 0}},
      {"vsCos", {[](double x) { return std::cos(x); }, 1, 0}},
      {"vsSin", {[](double x) { return std::sin(x); }, 1, 0}},
      {"vsTan", {[](double x) { return std::tan(x); }, 1, 0}},
      {"vsAcos", {[](double x) { return std::acos(x); }, 1, 0}},
      {"vsAcosh", {[](double x) { return std::acosh(x); }, 1, 0}},
      {"vsAsin", {[](double x) { return std::asin(x); }, 1, 0}},
      {"vsAsinh", {[](double x) { return std::asinh(x); }, 1, 0}},
      {"vsAtan", {[](double x) { return std::atan(x); }, 1, 0}},
      {"vsAtanh", {[](double x) { return std::atanh(x); }, 1, 0}},
      {"vsCosh", {[](double x) { return std::cosh(x); }, 1, 0}},
      {"vsSinh", {[](double x) { return std::sinh(x); }, 1, 0}},
      {"vsTanh", {[](double x) { return std::tanh(x); }, 1, 0}},
      {"vsErf", {[](double x) { return std::erf(x); }, 1, 0}},
      {"vsErfc", {[](double x) { return std::erfc(x); }, 1, 0}},
      {"vsErfInv", {ref_erfinv, 1, 0}},
      {"vsSqr", {[](double x) { return x * x; }, 1, 0}},
      {"vsExpm1", {[](double x) { return std::expm1(x); }, 1, 0}},
      {"vsLog1p", {[](double x) { return std::log1p(x); }, 1, 0}},
      {"vsPow3o2", {[](double x) { return x < 0 ? kNaN : std::pow(x, 1.5); }, 1, 0}},
      {"vsPow2o3", {[](double x) { return std::pow(std::fabs(x), 2.0 / 3.0); }, 1, 0}},
      {"vsErfcInv", {ref_erfcinv, 1, 0}},
      {"vsCdfNorm", {ref_cdfnorm, 1, 0}},
      {"vsCdfNormInv", {ref_cdfnorminv, 1, 0}},
      {"vsLGamma", {[](double x) { return std::lgamma(x); }, 1, 0}},
      {"vsTGamma", {[](double x) { return std::tgamma(x); }, 1, 0}},
      {"vsExpInt1", {ref_expint1, 1, 0}},
      {"vsSinpi", {ref_sinpi, 1, 1e-7}},
      {"vsCospi", {ref_cospi, 1, 1e-7}},
      {"vsTanpi", {ref_tanpi, 1, 1e-7, true}},
      {"vsAcospi", {[](double x) { return std::acos(x) / kPi; }, 1, 0}},
      {"vsAsinpi", {[](double x) { return std::asin(x) / kPi; }, 1, 0}},
      {"vsAtanpi", {[](double x) { return std::atan(x) / kPi; }, 1, 0}},
      {"vsExp2", {[](double x) { return std::exp2(x); }, 1, 0}},
      {"vsExp10", {[](double x) { return std::pow(10.0, x); }, 1, 0}},
      {"vsLog2", {[](double x) { return std::log2(x); }, 1, 0}},
      {"vsSind", {ref_sind, 1, 1e-7}},
      {"vsCosd", {ref_cosd, 1, 1e-7}},
      {"vsTand", {ref_tand, 1, 1e-7, true}},
      {"vsLogb", {[](double x) { return std::logb(x); }, 0, 0}},
  };
  return refs;
}

int64_t ordered(float f) {
  int32_t i;
  std::memcpy(&i, &f, sizeof i);
  return i < 0 ? -static_cast<int64_t>(i & 0x7fffffff) : i;
}

// Empty when got is within tolerance of the reference, else a description.
std::string mismatch(float got, double want_d, const Reference& ref) {
  const float want = static_cast<float>(want_d);
  if (std::isnan(want)) return std::isnan(got) ? "" : "expected NaN";
  if (std::isnan(got)) return "got NaN";
  if (std::isinf(want)) {
    if (!std::isinf(got)) return "expected an infinity";
    return ref.pole_magnitude_only || std::signbit(got) == std::signbit(want) ? "" : "infinity of the wrong sign";
  }
  if (std::fabs(static_cast<double>(got) - want_d) <= ref.abs_tol) return "";
  if (std::llabs(ordered(got) - ordered(want)) <= ref.ulps) return "";
  return "off by " + std::to_string(std::llabs(ordered(got) - ordered(want))) + " ulps";
}

// Ordinary and special arguments: zeros, subnormals, the ends of domains,
// halves and integers for the rounding functions, quarter periods for the
// pi- and degree-scaled functions, large and huge magnitudes, infinities.
const std::vector<float>& arguments() {
  static const std::vector<float> args = [] {
    std::vector<float> v = {0.0f,  -0.0f, 1e-45f, -1e-45f, 1e-38f, 1e-20f, 1e-3f,  0.1f,   0.25f, 0.3f,
                            0.5f,  0.7f,  0.75f,  0.999f,  1.0f,   1.5f,   2.0f,   2.5f,   3.0f,  3.5f,
                            4.75f, 10.0f, 45.0f,  88.0f,   90.0f,  100.5f, 135.0f, 180.0f, 270.0f, 1000.0f,
                            1e10f, 1e30f, FLT_MAX, std::numeric_limits<float>::infinity(), 1.999f, 1.0e-7f,
                            0.9999999f, 33.3f, 170.0f};
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    v.push_back(std::numeric_limits<float>::quiet_NaN());
    return v;
  }();
  return args;
}

class VmlFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    vmlClearErrStatus();
    vmlSetMode(RVN_VML_DEFAULT_MODE);
  }
};

TEST_F(VmlFunctions, EveryRowHasAReference) {
  for (const Row& r : rows()) EXPECT_TRUE(references().count(r.name)) << r.name;
}

TEST_F(VmlFunctions, ResultsAgreeWithTheMathLibrary) {
  const std::vector<float>& args = arguments();
  const rvn_int n = static_cast<rvn_int>(args.size());
  for (const Row& r : rows()) {
    const Reference& ref = references().at(r.name);
    for (int variant : {0, 3}) {  // one C and one Fortran-convention variant
      std::vector<float> y(args.size(), 12345.0f);
      call_variant(r, variant, n, args.data(), y.data(), RVN_VML_LA);
      Reference la = ref;  // the low-accuracy tables: within 3.5 ulp of the exact value
      la.ulps = std::max(la.ulps, 4);
      for (size_t i = 0; i < args.size(); ++i) {
        const std::string bad = std::isnan(args[i]) ? (std::isnan(y[i]) ? "" : "expected NaN")
                                                    : mismatch(y[i], ref.f(static_cast<double>(args[i])), la);
        EXPECT_TRUE(bad.empty()) << r.name << " (" << kVariantNames[variant] << ") at " << args[i] << ": got "
                                 << y[i] << ", " << bad;
      }
    }
  }
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(VmlFunctions, InPlaceOverlapReachesTheKernelUnchanged) {
  std::vector<float> v = {0.25f, 4.0f, 9.0f, 2.25f};
  vsSqrt(4, v.data(), v.data());
  EXPECT_EQ(v, (std::vector<float>{0.5f, 2.0f, 3.0f, 1.5f}));
}

// Statuses the stand-in kernels set for an element with a domain or range
// error; an ordinary call leaves the status alone.
TEST_F(VmlFunctions, KernelsSetTheErrorStatusOnDomainAndRangeErrors) {
  struct Case {
    const char* name;
    float x;
    int32_t status;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"vsLn", -1, RVN_VML_STATUS_DOMAIN},        {"vsLn", 0, RVN_VML_STATUS_SING},
      {"vsLog10", -1, RVN_VML_STATUS_DOMAIN},     {"vsLog2", 0, RVN_VML_STATUS_SING},
      {"vsLog1p", -1, RVN_VML_STATUS_SING},       {"vsLog1p", -2, RVN_VML_STATUS_DOMAIN},
      {"vsSqrt", -1, RVN_VML_STATUS_DOMAIN},      {"vsInvSqrt", 0, RVN_VML_STATUS_SING},
      {"vsInvSqrt", -4, RVN_VML_STATUS_DOMAIN},   {"vsInv", 0, RVN_VML_STATUS_SING},
      {"vsInv", 1e-40f, RVN_VML_STATUS_OVERFLOW}, {"vsInvCbrt", -0.0f, RVN_VML_STATUS_SING},
      {"vsExp", 100, RVN_VML_STATUS_OVERFLOW},    {"vsExp", -100, RVN_VML_STATUS_UNDERFLOW},
      {"vsExp2", 200, RVN_VML_STATUS_OVERFLOW},   {"vsExp10", 50, RVN_VML_STATUS_OVERFLOW},
      {"vsExpm1", 100, RVN_VML_STATUS_OVERFLOW},  {"vsCosh", 100, RVN_VML_STATUS_OVERFLOW},
      {"vsSinh", -100, RVN_VML_STATUS_OVERFLOW},  {"vsSqr", 1e30f, RVN_VML_STATUS_OVERFLOW},
      {"vsSqr", 1e-30f, RVN_VML_STATUS_UNDERFLOW}, {"vsAcos", 2, RVN_VML_STATUS_DOMAIN},
      {"vsAsin", -2, RVN_VML_STATUS_DOMAIN},      {"vsAcosh", 0.5f, RVN_VML_STATUS_DOMAIN},
      {"vsAtanh", 1, RVN_VML_STATUS_SING},        {"vsAtanh", 2, RVN_VML_STATUS_DOMAIN},
      {"vsAcospi", 2, RVN_VML_STATUS_DOMAIN},     {"vsAsinpi", -1.5f, RVN_VML_STATUS_DOMAIN},
      {"vsErfInv", 1, RVN_VML_STATUS_SING},       {"vsErfInv", 2, RVN_VML_STATUS_DOMAIN},
      {"vsErfcInv", 0, RVN_VML_STATUS_SING},      {"vsErfcInv", 3, RVN_VML_STATUS_DOMAIN},
      {"vsCdfNormInv", 0, RVN_VML_STATUS_SING},   {"vsCdfNormInv", 1.5f, RVN_VML_STATUS_DOMAIN},
      {"vsCdfNorm", -20, RVN_VML_STATUS_UNDERFLOW}, {"vsErfc", 20, RVN_VML_STATUS_UNDERFLOW},
      {"vsLGamma", 0, RVN_VML_STATUS_SING},       {"vsLGamma", -2, RVN_VML_STATUS_SING},
      {"vsTGamma", 0, RVN_VML_STATUS_SING},       {"vsTGamma", -1, RVN_VML_STATUS_DOMAIN},
      {"vsTGamma", 100, RVN_VML_STATUS_OVERFLOW}, {"vsExpInt1", 0, RVN_VML_STATUS_SING},
      {"vsExpInt1", -1, RVN_VML_STATUS_DOMAIN},   {"vsTanpi", 0.5f, RVN_VML_STATUS_SING},
      {"vsTand", -90, RVN_VML_STATUS_SING},       {"vsSin", inf, RVN_VML_STATUS_DOMAIN},
      {"vsCos", -inf, RVN_VML_STATUS_DOMAIN},     {"vsTan", inf, RVN_VML_STATUS_DOMAIN},
      {"vsSinpi", inf, RVN_VML_STATUS_DOMAIN},    {"vsCosd", -inf, RVN_VML_STATUS_DOMAIN},
      {"vsLogb", 0, RVN_VML_STATUS_SING},         {"vsPow3o2", -1, RVN_VML_STATUS_DOMAIN},
      // No error: ordinary arguments, quiet NaN, exact infinities.
      {"vsLn", 2, 0},     {"vsExp", -inf, 0},  {"vsSqrt", inf, 0},  {"vsLn", std::nanf(""), 0},
      {"vsFrac", inf, 0}, {"vsAtan", inf, 0},  {"vsTanpi", 0.25f, 0}, {"vsExpInt1", inf, 0},
  };
  std::map<std::string, const Row*> by_name;
  for (const Row& r : rows()) by_name[r.name] = &r;
  for (const Case& k : cases) {
    ASSERT_TRUE(by_name.count(k.name)) << k.name;
    vmlClearErrStatus();
    float y = 0;
    by_name[k.name]->c(1, &k.x, &y);
    EXPECT_EQ(vmlGetErrStatus(), k.status) << k.name << '(' << k.x << ") gave " << y;
  }
}

// The lower accuracy's short power forms run whole vectors in turns and
// leave the special operands and the ends of float's range to the element
// kernel: an operand placed among ordinary ones in a long vector gets the
// result and the status that the high accuracy gives it alone, for the
// powers' special operands and for dense runs of floats across the
// arguments whose powers overflow or leave the normal range (where a
// float form's rounding could land on a normal number the element kernel
// does not give).
TEST_F(VmlFunctions, FractionalPowersKeepSpecialResultsInLongVectors) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> specials = {-1.0f, -0.0f, 0.0f, inf, -inf, std::nanf(""), 1e-45f, 1e-38f, 1e30f, -1e30f};
  // Around the overflow of x^(3/2) (2^(256/3)) and of x^(2/3) (none), and
  // the ends of the normal range of x^(3/2) (2^-84) and x^(2/3) (2^-189,
  // below float's: subnormal operands).
  for (float centre : {static_cast<float>(std::exp2(256.0 / 3)), 0x1p-84f, 0x1p-83f, 0x1p84f, 0x1p-126f}) {
    float x = centre;
    for (int k = 0; k < 40; ++k) x = std::nextafter(x, 0.0f);
    for (int k = 0; k < 80; ++k, x = std::nextafter(x, inf)) specials.push_back(x);
  }
  std::map<std::string, const Row*> by_name;
  for (const Row& r : rows()) by_name[r.name] = &r;
  constexpr int kLength = 200, kAt = 133;  // past two turns of the longest blocks
  for (const char* name : {"vsPow3o2", "vsPow2o3"}) {
    const Row& row = *by_name.at(name);
    const Reference& ref = references().at(name);
    for (float x : specials) {
      vmlSetMode(RVN_VML_HA);
      vmlClearErrStatus();
      float want = 0;
      row.c(1, &x, &want);
      const int32_t want_status = vmlGetErrStatus();
      vmlSetMode(RVN_VML_LA);
      vmlClearErrStatus();
      std::vector<float> a(kLength, 1.5f), y(kLength, 0.0f);
      a[kAt] = x;
      row.c(kLength, a.data(), y.data());
      const bool same = std::isnan(want) ? std::isnan(y[kAt]) : (y[kAt] == want && std::signbit(y[kAt]) == std::signbit(want));
      const bool special = !std::isnormal(want) || !std::isnormal(y[kAt]);
      EXPECT_TRUE(special ? same : mismatch(y[kAt], ref.f(x), Reference{nullptr, 4, 0}).empty())
          << name << '(' << x << ") gave " << y[kAt] << ", alone at the high accuracy " << want;
      EXPECT_EQ(vmlGetErrStatus(), want_status) << name << '(' << x << ')';
      for (int i = 0; i < kLength; ++i)
        if (i != kAt) ASSERT_EQ(y[i], y[0]) << name << " at " << i;
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// The lower accuracies' reciprocal, roots and x^(3/2): every fifth float
// of [1, 4) (the mantissas of a result and of a root's operand over both
// exponent parities), and dense runs of floats across the ends of the
// normal range, the ends of the float range, and the binades where the
// kernels' vector forms hand their operands on (2^-83, 2^-78, 2^85, 2^125,
// 2^126), in vectors of both signs: each result within 4 ulps where the
// exact one is a normal number, else the high accuracy's; each vector's
// status the high accuracy's of the same vector, in place or not, and the
// caller's floating-point flags as they were.
TEST_F(VmlFunctions, LowerAccuracyRootsAndReciprocalAcrossTheirRanges) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> x;
  for (float v = 1.0f; v < 4.0f; v += 5 * (v < 2 ? 0x1p-23f : 0x1p-22f)) x.push_back(v);
  for (float centre : {0x1p-149f, 0x1p-126f, 0x1p-83f, 0x1p-78f, 0x1p85f, 0x1p125f, 0x1p126f, FLT_MAX}) {
    float v = centre;
    for (int k = 0; k < 300 && v > 0; ++k) v = std::nextafter(v, 0.0f);
    for (int k = 0; k < 600 && v < inf; ++k, v = std::nextafter(v, inf)) x.push_back(v);
  }
  for (float v : {0.0f, inf, std::nanf("")}) x.push_back(v);
  const size_t n = x.size();
  for (size_t i = 0; i < n; i += 2) x.push_back(-x[i]);  // negatives among the positives
  std::map<std::string, const Row*> by_name;
  for (const Row& r : rows()) by_name[r.name] = &r;
  for (const char* name : {"vsInv", "vsSqrt", "vsInvSqrt", "vsPow3o2"}) {
    const Row& row = *by_name.at(name);
    const Reference& ref = references().at(name);
    vmlSetMode(RVN_VML_HA);
    vmlClearErrStatus();
    std::vector<float> high(x.size());
    row.c(static_cast<rvn_int>(x.size()), x.data(), high.data());
    const int32_t high_status = vmlGetErrStatus();
    for (int32_t mode : {RVN_VML_LA, RVN_VML_EP}) {
      for (bool in_place : {false, true}) {
        vmlSetMode(mode);
        std::vector<float> y = in_place ? x : std::vector<float>(x.size(), 12345.0f);
        vmlClearErrStatus();
        // A caller with the inexact flag alone keeps it, one without any
        // gets none: no step raises another flag where it stays unread.
        std::feclearexcept(FE_ALL_EXCEPT);
        if (in_place) std::feraiseexcept(FE_INEXACT);
        row.c(static_cast<rvn_int>(x.size()), in_place ? y.data() : x.data(), y.data());
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), in_place ? FE_INEXACT : 0) << name << " mode " << mode;
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(vmlGetErrStatus(), high_status) << name << " mode " << mode << (in_place ? " in place" : "");
        int bad = 0;
        for (size_t i = 0; i < x.size() && bad < 5; ++i) {
          const double want = ref.f(x[i]);
          std::string m;
          if (std::isnormal(static_cast<float>(want))) {
            m = mismatch(y[i], want, Reference{nullptr, 4, 0});
          } else if (std::memcmp(&y[i], &high[i], sizeof y[i]) != 0 && !(std::isnan(y[i]) && std::isnan(high[i]))) {
            m = "not the high accuracy's " + std::to_string(high[i]);
          }
          EXPECT_TRUE(m.empty()) << name << " mode " << mode << (in_place ? " in place" : "") << " at " << x[i] << ": "
                                 << y[i] << ", " << m;
          bad += !m.empty();
        }
      }
    }
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// Kernels that work on blocks of elements find an error wherever it sits
// in a vector, at any count, in place or not, and leave the other elements
// as a call on each alone gives them.
TEST_F(VmlFunctions, AnErrorIsFoundAtEveryPositionOfABlock) {
  struct Case {
    const char* name;
    float ordinary, bad;
    int32_t status;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {{"vsLn", 2.5f, -1, RVN_VML_STATUS_DOMAIN},   {"vsLn", 0.75f, 0, RVN_VML_STATUS_SING},
                        {"vsExp", 1.5f, 100, RVN_VML_STATUS_OVERFLOW}, {"vsExp", -3, -100, RVN_VML_STATUS_UNDERFLOW},
                        {"vsSin", 0.5f, inf, RVN_VML_STATUS_DOMAIN},  {"vsAtanh", 0.25f, 2, RVN_VML_STATUS_DOMAIN},
                        {"vsCbrt", 9, 0, 0}};
  std::map<std::string, const Row*> by_name;
  for (const Row& r : rows()) by_name[r.name] = &r;
  for (const Case& k : cases) {
    const Row& r = *by_name.at(k.name);
    float alone_ordinary, alone_bad;
    r.c(1, &k.ordinary, &alone_ordinary);
    r.c(1, &k.bad, &alone_bad);
    for (rvn_int n : {1, 3, 8, 16, 17, 35}) {
      for (rvn_int at = 0; at < n; ++at) {
        for (bool in_place : {false, true}) {
          std::vector<float> a(static_cast<size_t>(n), k.ordinary), y(static_cast<size_t>(n), 12345.0f);
          a[static_cast<size_t>(at)] = k.bad;
          float* out = in_place ? a.data() : y.data();
          vmlClearErrStatus();
          r.c(n, a.data(), out);
          EXPECT_EQ(vmlGetErrStatus(), k.status) << k.name << " n " << n << " at " << at;
          for (rvn_int i = 0; i < n; ++i) {
            const float want = i == at ? alone_bad : alone_ordinary;
            EXPECT_TRUE(std::memcmp(&out[i], &want, sizeof want) == 0 || (std::isnan(out[i]) && std::isnan(want)))
                << k.name << " n " << n << " bad at " << at << " element " << i << ": " << out[i];
          }
        }
      }
    }
  }
}

TEST_F(VmlFunctions, WorstErrorOfACallWinsAndTheCallersFlagsStay) {
  const float x[] = {-100, 0, -1, 2};  // underflow; then a pole, a domain error, nothing
  float y[3];
  std::feclearexcept(FE_ALL_EXCEPT);
  vsExp(1, x, y);
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_UNDERFLOW);
  vsLn(3, x + 1, y);
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_DOMAIN);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  // Flags the caller had raised stay raised.
  volatile float big = 1e30f;
  big = big * big;
  ASSERT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_OVERFLOW | FE_INEXACT);
  vsLn(3, x + 1, y);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_OVERFLOW | FE_INEXACT);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// Argument reports: position and status by the first failing test, under
// the C name without the m in every variant; nothing computed, the mode
// untouched.
TEST_F(VmlFunctions, BadCountAndNullArraysInEveryVariant) {
  struct Case {
    rvn_int n;
    bool a_null, y_null;
    rvn_int position;
    int32_t status;
  };
  const Case cases[] = {
      {-1, false, false, 1, RVN_VML_STATUS_BADSIZE}, {-3, true, true, 1, RVN_VML_STATUS_BADSIZE},
      {5, true, false, 2, RVN_VML_STATUS_BADMEM},    {5, false, true, 3, RVN_VML_STATUS_BADMEM},
      {5, true, true, 2, RVN_VML_STATUS_BADMEM},     {INT64_MIN, false, false, 1, RVN_VML_STATUS_BADSIZE},
  };
  const float a[5] = {1, 2, 3, 4, 5};
  vmlSetMode(RVN_VML_EP);
  for (const Row& r : rows()) {
    for (int variant = 0; variant < 6; ++variant) {
      for (const Case& k : cases) {
        float y[5] = {7, 7, 7, 7, 7};
        g_reports.clear();
        vmlClearErrStatus();
        call_variant(r, variant, k.n, k.a_null ? nullptr : a, k.y_null ? nullptr : y, RVN_VML_LA);
        const std::string where = std::string(r.name) + " (" + kVariantNames[variant] + ") n=" + std::to_string(k.n);
        ASSERT_EQ(g_reports.size(), 1u) << where;
        EXPECT_EQ(g_reports[0].name, r.name) << where;
        EXPECT_EQ(g_reports[0].length, static_cast<int32_t>(std::strlen(r.name))) << where;
        EXPECT_EQ(g_reports[0].position, k.position) << where;
        EXPECT_EQ(g_reports[0].status_then, 0) << where << ": the status came before the report";
        EXPECT_EQ(vmlGetErrStatus(), k.status) << where;
        EXPECT_EQ(vmlGetMode(), RVN_VML_EP) << where;
        EXPECT_EQ(y[0], 7) << where;
      }
    }
  }
}

TEST_F(VmlFunctions, ZeroCountReturnsWithoutLookingAtAnything) {
  vmlSetErrStatus(77);
  for (const Row& r : rows()) {
    for (int variant = 0; variant < 6; ++variant) call_variant(r, variant, 0, nullptr, nullptr, RVN_VML_LA);
  }
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(vmlGetErrStatus(), 77);
  EXPECT_EQ(vmlGetMode(), RVN_VML_DEFAULT_MODE);
}

TEST_F(VmlFunctions, SuccessfulCallLeavesAnEarlierStatus) {
  vmlSetErrStatus(RVN_VML_STATUS_BADMEM);
  const float a[2] = {1, 4};
  float y[2];
  vsSqrt(2, a, y);
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_BADMEM);
}

TEST_F(VmlFunctions, VmVariantsRestoreTheModeTheyFound) {
  const float a[3] = {0.5f, 1.0f, 2.0f};
  for (int32_t before : {RVN_VML_HA, RVN_VML_EP, RVN_VML_LA | 0x100}) {
    vmlSetMode(before);
    for (const Row& r : rows()) {
      for (int variant : {1, 3, 5}) {
        float y[3];
        call_variant(r, variant, 3, a, y, RVN_VML_LA);
        ASSERT_EQ(vmlGetMode(), before) << r.name << " (" << kVariantNames[variant] << ")";
      }
    }
  }
}

// --------------------------------------------------------- service entries
TEST_F(VmlFunctions, ServiceEntriesShareTheKernelLibrarysState) {
  // C names use the low 32 bits of their 64-bit value.
  const int64_t wide = (int64_t{5} << 32) | RVN_VML_LA;
  vmlSetMode(wide);
  EXPECT_EQ(vmlGetMode(), RVN_VML_LA);
  EXPECT_EQ(VMLGETMODE_(), RVN_VML_LA);
  const int32_t ep = RVN_VML_EP;
  EXPECT_EQ(vmlsetmode_(&ep), RVN_VML_LA);  // the previous mode
  EXPECT_EQ(vmlgetmode_(), RVN_VML_EP);
  EXPECT_EQ(VMLSETMODE_(&ep), RVN_VML_EP);

  vmlSetErrStatus((int64_t{1} << 40) | 3);
  EXPECT_EQ(VMLGETERRSTATUS_(), 3);
  const int32_t four = 4;
  vmlseterrstatus_(&four);
  EXPECT_EQ(vmlgeterrstatus_(), 4);
  EXPECT_EQ(VMLCLEARERRSTATUS_(), 4);
  EXPECT_EQ(vmlGetErrStatus(), 0);
  VMLSETERRSTATUS_(&four);
  vmlclearerrstatus_();
  EXPECT_EQ(vmlGetErrStatus(), 0);

  rvn_vml_error_callback cb = [](void*) { return 0; };
  EXPECT_EQ(vmlSetErrorCallBack(cb), nullptr);
  EXPECT_EQ(VMLGETERRORCALLBACK_(), cb);
  EXPECT_EQ(vmlgeterrorcallback_(), cb);
  vmlclearerrorcallback_();
  EXPECT_EQ(vmlGetErrorCallBack(), nullptr);
  EXPECT_EQ(VMLSETERRORCALLBACK_(cb), nullptr);
  EXPECT_EQ(vmlseterrorcallback_(nullptr), cb);
  VMLCLEARERRORCALLBACK_();
  vmlClearErrorCallBack();
}

TEST_F(VmlFunctions, StateIsKeptPerThread) {
  vmlSetErrStatus(11);
  vmlSetMode(RVN_VML_EP);
  int32_t other_status = -99, other_mode = -99;
  std::thread t([&] {
    other_status = vmlGetErrStatus();
    other_mode = vmlGetMode();
    vmlSetErrStatus(22);
    vmlSetMode(RVN_VML_LA);
  });
  t.join();
  EXPECT_EQ(other_status, 0);
  EXPECT_EQ(other_mode, RVN_VML_DEFAULT_MODE);
  EXPECT_EQ(vmlGetErrStatus(), 11);
  EXPECT_EQ(vmlGetMode(), RVN_VML_EP);
}

TEST_F(VmlFunctions, TheLoadedLibraryFitsThisProcessorsTier) {
  const float a = 1;
  float y;
  vsAbs(1, &a, &y);
  void* h = rvn_vml_serv_get_dll_handle();
  ASSERT_NE(h, nullptr);
  auto version = reinterpret_cast<int32_t (*)()>(dlsym(h, "dll_cpu_version"));
  ASSERT_NE(version, nullptr);
  const int32_t tier = rvn_vml_serv_cpu_detect();
  EXPECT_GE(tier, 3);
  EXPECT_LE(version(), tier);
  EXPECT_EQ(rvn_vml_serv_cpu_detect(), tier);
}

}  // namespace
