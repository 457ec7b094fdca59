// Every distribution on 10^6 draws: sample mean and variance against the
// distribution's within a few standard errors, and for the continuous
// ones a Kolmogorov-Smirnov test against the distribution function.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "rvn_vml.h"
#include "rvn_vsl.h"

namespace {

constexpr rvn_int kN = 1000000;
constexpr double kPi = std::numbers::pi;

struct Continuous {
  const char* what;
  std::function<int32_t(void*, double*)> draw;
  double mean, variance;
  std::function<double(double)> cdf;
};

double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

void check_moments(const char* what, const std::vector<double>& x, double mean, double variance) {
  double m = 0;
  for (double v : x) m += v;
  m /= static_cast<double>(x.size());
  double s = 0, q = 0;
  for (double v : x) {
    s += (v - m) * (v - m);
    q += (v - m) * (v - m) * (v - m) * (v - m);
  }
  s /= static_cast<double>(x.size() - 1);
  q /= static_cast<double>(x.size());
  const double n = static_cast<double>(x.size());
  EXPECT_NEAR(m, mean, 5 * std::sqrt(variance / n)) << what;
  // Standard error of the sample variance from the fourth moment.
  EXPECT_NEAR(s, variance, 5 * std::sqrt(std::max(q - s * s, 0.0) / n) + 1e-12) << what;
}

void check_ks(const char* what, std::vector<double> x, const std::function<double(double)>& cdf) {
  std::sort(x.begin(), x.end());
  const double n = static_cast<double>(x.size());
  double d = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double f = cdf(x[i]);
    d = std::max({d, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
  }
  // The 0.001 critical value of the statistic: 1.95 / sqrt(n).
  EXPECT_LT(d * std::sqrt(n), 1.95) << what;
}

class Distributions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(vslNewStream(&s_, VSL_BRNG_MT19937, 31415), 0); }
  void TearDown() override { vslDeleteStream(&s_); }
  void* s_ = nullptr;
};

TEST_F(Distributions, Continuous) {
  const double g3 = std::tgamma(1 + 1 / 2.0), g6 = std::tgamma(1 + 2 / 2.0);
  const Continuous cases[] = {
      {"uniform", [](void* s, double* r) { return vdRngUniform(0, s, kN, r, -1.0, 3.0); }, 1.0, 16.0 / 12,
       [](double x) { return (x + 1) / 4; }},
      {"uniform accurate", [](void* s, double* r) { return vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD_ACCURATE, s, kN, r, 0.0, 1.0); }, 0.5, 1.0 / 12,
       [](double x) { return x; }},
      {"gaussian box-muller", [](void* s, double* r) { return vdRngGaussian(0, s, kN, r, 2.0, 3.0); }, 2.0, 9.0,
       [](double x) { return normal_cdf((x - 2) / 3); }},
      {"gaussian box-muller 2", [](void* s, double* r) { return vdRngGaussian(1, s, kN, r, 2.0, 3.0); }, 2.0, 9.0,
       [](double x) { return normal_cdf((x - 2) / 3); }},
      {"gaussian icdf", [](void* s, double* r) { return vdRngGaussian(2, s, kN, r, -1.0, 0.5); }, -1.0, 0.25,
       [](double x) { return normal_cdf((x + 1) / 0.5); }},
      {"exponential", [](void* s, double* r) { return vdRngExponential(0, s, kN, r, 1.0, 2.0); }, 3.0, 4.0,
       [](double x) { return x < 1 ? 0 : 1 - std::exp(-(x - 1) / 2); }},
      {"laplace", [](void* s, double* r) { return vdRngLaplace(0, s, kN, r, 1.0, 2.0); }, 1.0, 8.0,
       [](double x) { return x < 1 ? 0.5 * std::exp((x - 1) / 2) : 1 - 0.5 * std::exp(-(x - 1) / 2); }},
      {"weibull", [](void* s, double* r) { return vdRngWeibull(0, s, kN, r, 2.0, 0.0, 1.0); }, g3, g6 - g3 * g3,
       [](double x) { return x < 0 ? 0 : 1 - std::exp(-x * x); }},
      {"rayleigh", [](void* s, double* r) { return vdRngRayleigh(0, s, kN, r, 0.0, 2.0); }, 2.0 * std::sqrt(kPi) / 2,
       4.0 * (1 - kPi / 4), [](double x) { return x < 0 ? 0 : 1 - std::exp(-x * x / 4); }},
      {"gumbel", [](void* s, double* r) { return vdRngGumbel(0, s, kN, r, 0.0, 1.0); }, -std::numbers::egamma,
       kPi * kPi / 6, [](double x) { return 1 - std::exp(-std::exp(x)); }},
      {"lognormal", [](void* s, double* r) { return vdRngLognormal(1, s, kN, r, 0.0, 0.5, 1.0, 1.0); },
       1 + std::exp(0.125), (std::exp(0.25) - 1) * std::exp(0.25),
       [](double x) { return x <= 1 ? 0 : normal_cdf(std::log(x - 1) / 0.5); }},
      {"gamma", [](void* s, double* r) { return vdRngGamma(0, s, kN, r, 2.5, 0.0, 2.0); }, 5.0, 10.0, nullptr},
      {"gamma below 1", [](void* s, double* r) { return vdRngGamma(0, s, kN, r, 0.5, 1.0, 1.0); }, 1.5, 0.5, nullptr},
      {"beta", [](void* s, double* r) { return vdRngBeta(0, s, kN, r, 2.0, 3.0, 0.0, 1.0); }, 0.4, 6.0 / 150,
       [](double x) { return x <= 0 ? 0 : x >= 1 ? 1 : x * x * (6 - 8 * x + 3 * x * x); }},
  };
  std::vector<double> r(kN);
  for (const Continuous& c : cases) {
    ASSERT_EQ(c.draw(s_, r.data()), 0) << c.what;
    check_moments(c.what, r, c.mean, c.variance);
    if (c.cdf) check_ks(c.what, r, c.cdf);
  }
  // The Cauchy distribution has no moments: its quartiles.
  ASSERT_EQ(vdRngCauchy(0, s_, kN, r.data(), 1.0, 2.0), 0);
  check_ks("cauchy", r, [](double x) { return 0.5 + std::atan((x - 1) / 2) / kPi; });
  // Single precision draws the same way.
  std::vector<float> f(kN);
  ASSERT_EQ(vsRngGaussian(2, s_, kN, f.data(), 0.0f, 1.0f), 0);
  check_moments("single gaussian", std::vector<double>(f.begin(), f.end()), 0.0, 1.0);
  ASSERT_EQ(vsRngUniform(VSL_RNG_METHOD_UNIFORM_STD_ACCURATE, s_, kN, f.data(), 2.0f, 2.5f), 0);
  EXPECT_TRUE(std::all_of(f.begin(), f.end(), [](float v) { return v >= 2.0f && v < 2.5f; }));
}

TEST_F(Distributions, GaussianMVThroughTheFactor) {
  // Covariance T T' with T = [[2, 0], [1, 1]]: [[4, 2], [2, 2]].
  const double mean[2] = {1, -1}, full[4] = {2, 0, 1, 1}, packed[3] = {2, 1, 1};
  for (rvn_int storage : {VSL_MATRIX_STORAGE_FULL, VSL_MATRIX_STORAGE_PACKED}) {
    const rvn_int n = 200000;
    std::vector<double> r(2 * n);
    ASSERT_EQ(vdRngGaussianMV(0, s_, n, r.data(), 2, storage, mean, storage ? packed : full), 0);
    double m[2] = {}, c[3] = {};
    for (rvn_int i = 0; i < n; ++i) m[0] += r[2 * i], m[1] += r[2 * i + 1];
    m[0] /= n, m[1] /= n;
    for (rvn_int i = 0; i < n; ++i) {
      const double a = r[2 * i] - m[0], b = r[2 * i + 1] - m[1];
      c[0] += a * a, c[1] += a * b, c[2] += b * b;
    }
    EXPECT_NEAR(m[0], 1, 0.02);
    EXPECT_NEAR(m[1], -1, 0.02);
    EXPECT_NEAR(c[0] / n, 4, 0.05);
    EXPECT_NEAR(c[1] / n, 2, 0.05);
    EXPECT_NEAR(c[2] / n, 2, 0.05);
  }
}

TEST_F(Distributions, Discrete) {
  struct Case {
    const char* what;
    std::function<int32_t(void*, int32_t*)> draw;
    double mean, variance;
  };
  static std::vector<double> lambdas(kN);
  for (rvn_int i = 0; i < kN; ++i) lambdas[static_cast<size_t>(i)] = 3.0;
  const Case cases[] = {
      {"bernoulli", [](void* s, int32_t* r) { return viRngBernoulli(0, s, kN, r, 0.3); }, 0.3, 0.21},
      {"binomial", [](void* s, int32_t* r) { return viRngBinomial(0, s, kN, r, 20, 0.4); }, 8.0, 4.8},
      {"geometric", [](void* s, int32_t* r) { return viRngGeometric(0, s, kN, r, 0.25); }, 3.0, 12.0},
      {"hypergeometric", [](void* s, int32_t* r) { return viRngHypergeometric(0, s, kN, r, 50, 10, 20); }, 4.0,
       10.0 * 0.4 * 0.6 * 40 / 49},
      {"negative binomial", [](void* s, int32_t* r) { return viRngNegbinomial(0, s, kN, r, 2.5, 0.4); }, 3.75, 9.375},
      {"poisson", [](void* s, int32_t* r) { return viRngPoisson(0, s, kN, r, 4.5); }, 4.5, 4.5},
      {"poisson large", [](void* s, int32_t* r) { return viRngPoisson(1, s, kN, r, 250.0); }, 250.0, 250.0},
      {"poisson per value", [](void* s, int32_t* r) { return viRngPoissonV(0, s, kN, r, lambdas.data()); }, 3.0, 3.0},
      {"uniform", [](void* s, int32_t* r) { return viRngUniform(0, s, kN, r, -3, 7); }, 1.5, (100.0 - 1) / 12},
  };
  std::vector<int32_t> r(kN);
  for (const Case& c : cases) {
    ASSERT_EQ(c.draw(s_, r.data()), 0) << c.what;
    check_moments(c.what, std::vector<double>(r.begin(), r.end()), c.mean, c.variance);
  }
  // Bits: each of the 32 (and 64) bit positions set half the time.
  std::vector<uint32_t> w(kN / 10);
  ASSERT_EQ(viRngUniformBits32(0, s_, kN / 10, w.data()), 0);
  std::vector<uint64_t> w64(kN / 10);
  ASSERT_EQ(viRngUniformBits64(0, s_, kN / 10, w64.data()), 0);
  for (int b = 0; b < 64; ++b) {
    double ones = 0, ones64 = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      if (b < 32) ones += (w[i] >> b) & 1;
      ones64 += (w64[i] >> b) & 1;
    }
    if (b < 32) EXPECT_NEAR(ones / w.size(), 0.5, 0.01) << b;
    EXPECT_NEAR(ones64 / w64.size(), 0.5, 0.01) << b;
  }
}

// Parameters outside a distribution's domain that the layer's ordered
// comparisons let through (NaN, infinities, means beyond what 32-bit
// results hold, missing arrays) are refused by the kernel with the
// distribution's bad-argument status, before anything is written.
TEST_F(Distributions, ParametersOutsideTheDomainAreRefused) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double mean[2] = {0, 0}, t[4] = {1, 0, 0, 1};
  static const double nan_lambdas[3] = {1.0, kNaN, 2.0};
  struct Case {
    const char* what;
    std::function<int32_t(void*, double*, int32_t*)> call;
  };
  const Case cases[] = {
      {"gaussian sigma NaN", [](void* s, double* r, int32_t*) { return vdRngGaussian(0, s, 8, r, 0.0, kNaN); }},
      {"gaussian mean infinite", [](void* s, double* r, int32_t*) { return vdRngGaussian(2, s, 8, r, kInf, 1.0); }},
      {"uniform b infinite", [](void* s, double* r, int32_t*) { return vdRngUniform(0, s, 8, r, 0.0, kInf); }},
      {"uniform a NaN", [](void* s, double* r, int32_t*) { return vdRngUniform(0, s, 8, r, kNaN, 1.0); }},
      {"exponential beta NaN", [](void* s, double* r, int32_t*) { return vdRngExponential(0, s, 8, r, 0.0, kNaN); }},
      {"weibull alpha NaN", [](void* s, double* r, int32_t*) { return vdRngWeibull(0, s, 8, r, kNaN, 0.0, 1.0); }},
      {"gamma alpha NaN", [](void* s, double* r, int32_t*) { return vdRngGamma(0, s, 8, r, kNaN, 0.0, 1.0); }},
      {"beta q NaN", [](void* s, double* r, int32_t*) { return vdRngBeta(0, s, 8, r, 1.0, kNaN, 0.0, 1.0); }},
      {"lognormal sigma NaN", [](void* s, double* r, int32_t*) { return vdRngLognormal(0, s, 8, r, 0.0, kNaN, 0.0, 1.0); }},
      {"single gaussian sigma NaN",
       [](void* s, double*, int32_t*) {
         float f[8];
         return vsRngGaussian(0, s, 8, f, 0.0f, std::numeric_limits<float>::quiet_NaN());
       }},
      {"gaussianmv null factor", [&](void* s, double* r, int32_t*) { return vdRngGaussianMV(0, s, 4, r, 2, 0, mean, nullptr); }},
      {"gaussianmv null mean", [&](void* s, double* r, int32_t*) { return vdRngGaussianMV(0, s, 4, r, 2, 0, nullptr, t); }},
      {"binomial p NaN", [](void* s, double*, int32_t* r) { return viRngBinomial(0, s, 8, r, 20, kNaN); }},
      {"bernoulli p NaN", [](void* s, double*, int32_t* r) { return viRngBernoulli(0, s, 8, r, kNaN); }},
      {"geometric p NaN", [](void* s, double*, int32_t* r) { return viRngGeometric(0, s, 8, r, kNaN); }},
      {"negative binomial p NaN", [](void* s, double*, int32_t* r) { return viRngNegbinomial(0, s, 8, r, 2.0, kNaN); }},
      {"poisson lambda NaN", [](void* s, double*, int32_t* r) { return viRngPoisson(0, s, 8, r, kNaN); }},
      {"poisson lambda 1e12", [](void* s, double*, int32_t* r) { return viRngPoisson(0, s, 8, r, 1e12); }},
      {"poisson lambda 1e300", [](void* s, double*, int32_t* r) { return viRngPoisson(1, s, 8, r, 1e300); }},
      {"poisson lambda infinite", [](void* s, double*, int32_t* r) { return viRngPoisson(0, s, 8, r, kInf); }},
      {"poisson per value NaN", [](void* s, double*, int32_t* r) { return viRngPoissonV(0, s, 3, r, nan_lambdas); }},
  };
  for (const Case& c : cases) {
    double r[8];
    int32_t ir[8];
    std::fill(r, r + 8, -7.0);
    std::fill(ir, ir + 8, -7);
    EXPECT_EQ(c.call(s_, r, ir), VSL_ERROR_BADARGS) << c.what;
    EXPECT_TRUE(std::all_of(r, r + 8, [](double v) { return v == -7.0; })) << c.what;
    EXPECT_TRUE(std::all_of(ir, ir + 8, [](int32_t v) { return v == -7; })) << c.what;
  }
}

// Hypergeometric numbers at the parameters' extremes (lots of 2 to
// 2^31 - 1, samples and marked items from none to all, modes by either
// method) against the distribution: every number in its range, and a
// chi-square test over cells of at least 20 expected numbers (the tails
// pooled) at the 10^-6 level; the stream's seed is fixed, so the
// numbers are always the same ones. The probabilities come from the ratios
// of neighbouring ones, f(x) / f(x - 1) = (m - x + 1)(s - x + 1) / (x (l
// - m - s + x)), from the mode out to where they vanish.
TEST_F(Distributions, HypergeometricAtTheExtremes) {
  struct Case {
    int32_t l, s, m;
  };
  const Case cases[] = {
      {50, 10, 20},                      // inversion, the mode 4
      {100, 50, 25},                     // H2PE from a mode of 12
      {1000, 900, 700},                  // the sample and the marked items both more than half
      {1000000, 500000, 250000},         // a standard deviation of 217
      {2147483647, 1000000000, 1500000000},
      {2147483647, 100, 50000000},       // inversion on the largest lot, a mean of 2.3
      {2147483647, 1000000000, 1},       // one marked item
      {2147483647, 2147483646, 3},       // all but one drawn
      {2, 1, 1},
      {7, 7, 3},                         // all drawn: always m
      {7, 3, 0},                         // nothing marked: always 0
      {9, 0, 4},                         // nothing drawn: always 0
      {9, 4, 9},                         // everything marked: always s
  };
  constexpr rvn_int kDraws = 1000000;
  std::vector<int32_t> r(kDraws);
  for (const Case& c : cases) {
    ASSERT_EQ(viRngHypergeometric(0, s_, kDraws, r.data(), c.l, c.s, c.m), 0) << c.l << " " << c.s << " " << c.m;
    const int64_t lo = std::max<int64_t>(0, int64_t{c.s} + c.m - c.l), hi = std::min(c.s, c.m);
    const auto ratio = [&](int64_t x) {
      return static_cast<double>(c.m - x + 1) * static_cast<double>(c.s - x + 1) /
             (static_cast<double>(x) * static_cast<double>(int64_t{c.l} - c.m - c.s + x));
    };
    const auto mode = std::clamp<int64_t>(
        static_cast<int64_t>(std::floor((c.s + 1.0) * (c.m + 1.0) / (c.l + 2.0))), lo, hi);
    // Relative probabilities from the mode out to 1e-16 of it.
    int64_t first = mode, last = mode;
    std::vector<double> up{1.0}, down;
    for (double f = 1; last < hi && (f *= ratio(last + 1)) > 1e-16; ++last) up.push_back(f);
    for (double f = 1; first > lo && (f /= ratio(first)) > 1e-16; --first) down.push_back(f);
    std::vector<double> pmf(down.rbegin(), down.rend());
    pmf.insert(pmf.end(), up.begin(), up.end());
    double total = 0;
    for (double f : pmf) total += f;
    std::vector<double> count(pmf.size(), 0.0);
    for (int32_t v : r) {
      ASSERT_TRUE(v >= lo && v <= hi) << v << " of " << c.l << " " << c.s << " " << c.m;
      count[static_cast<size_t>(std::clamp<int64_t>(v, first, last) - first)] += 1;
    }
    // Cells pooled from the left until 20 numbers are expected; the last
    // takes what remains.
    std::vector<double> expected, observed;
    double e = 0, o = 0;
    for (size_t i = 0; i < pmf.size(); ++i) {
      e += pmf[i] / total * kDraws, o += count[i];
      if (e >= 20) expected.push_back(e), observed.push_back(o), e = o = 0;
    }
    if (expected.empty()) expected.push_back(0), observed.push_back(0);
    expected.back() += e, observed.back() += o;
    if (expected.size() == 1) continue;  // all but certain: the range is the check
    double chi2 = 0;
    for (size_t i = 0; i < expected.size(); ++i)
      chi2 += (observed[i] - expected[i]) * (observed[i] - expected[i]) / expected[i];
    const auto cells = static_cast<double>(expected.size());
    // The chi-square quantile at 1 - 10^-6 (Wilson and Hilferty).
    const double df = cells - 1, z = 4.753;
    const double limit = df * std::pow(1 - 2 / (9 * df) + z * std::sqrt(2 / (9 * df)), 3);
    EXPECT_LT(chi2, limit) << c.l << " " << c.s << " " << c.m << ": " << cells << " cells";
  }
}

// Large Poisson means up to what 32-bit results hold are drawn, quickly.
TEST_F(Distributions, PoissonLargeMeans) {
  for (double lambda : {1e9, 2e9}) {
    std::vector<int32_t> r(20000);
    ASSERT_EQ(viRngPoisson(0, s_, static_cast<rvn_int>(r.size()), r.data(), lambda), 0) << lambda;
    check_moments("poisson huge", std::vector<double>(r.begin(), r.end()), lambda, lambda);
  }
  // A zero mean in the per-value form gives zeros.
  const double lambdas[3] = {0.0, 5.0, 0.0};
  int32_t r[3];
  ASSERT_EQ(viRngPoissonV(0, s_, 3, r, lambdas), 0);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(r[2], 0);
}

// Inversion to double precision, the tails included: uniform numbers
// given through an abstract stream against the inverse distribution
// function's values.
int32_t no_refill(void*, rvn_int*, double*, rvn_int*, rvn_int*, rvn_int*) { return 0; }

TEST(GaussianInversion, AccurateInBothTailsAndTheCentre) {
  struct Case {
    double u, x;
  };
  const Case cases[] = {
      {1e-300, -37.0470962993612},      {1e-10, -6.361340902404056},  {0.02, -2.053748910631823},
      {0.3, -0.5244005127080409},       {0.5, 0.0},                   {0.7, 0.5244005127080407},
      {0.975, 1.959963984540054},       {1 - 0x1p-40, 7.047700256664409},
  };
  constexpr int kCases = sizeof cases / sizeof cases[0];
  double buf[kCases];
  for (int i = 0; i < kCases; ++i) buf[i] = cases[i].u;
  void* s = nullptr;
  ASSERT_EQ(vsldNewAbstractStream(&s, kCases, buf, 0.0, 1.0, reinterpret_cast<void*>(&no_refill)), 0);
  double x[kCases];
  ASSERT_EQ(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, s, kCases, x, 0.0, 1.0), 0);
  for (int i = 0; i < kCases; ++i) EXPECT_NEAR(x[i], cases[i].x, 4e-15 * std::max(1.0, std::fabs(cases[i].x))) << cases[i].u;
  vslDeleteStream(&s);
}

// Inversion gives the inverse distribution function's own values, bit for
// bit, however the numbers of a call mix the function's ways (the centre,
// between it and the tails, the tails) and wherever a block of the call
// ends: runs of one way, mixes of them, and the edges between the ways,
// an input of 1/2 (an exact 0) and inputs below 2^-1000 among them.
TEST(GaussianInversion, TheInverseFunctionsBitsWhateverTheMix) {
  std::mt19937_64 g(2718);
  const auto in = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); };
  const auto centre = [&] { return in(0.21, 0.79); };
  const auto between = [&] { return g() & 1 ? in(0.025, 0.19) : in(0.81, 0.975); };
  const auto tail = [&] { return g() & 1 ? in(1e-12, 0.024) : in(0.976, 1 - 1e-12); };
  const double edges[] = {0.5,         0.2,    std::nextafter(0.2, 0.0), 0.8,        std::nextafter(0.8, 1.0),
                          0.02425,     0.97575, std::nextafter(0.02425, 1.0), 1e-300, 0x1p-1010,
                          1 - 0x1p-53, 0x1p-33, 0x1.8p-1000};
  struct Mix {
    const char* what;
    std::function<double(size_t)> u;
  };
  const Mix mixes[] = {
      {"centre", [&](size_t) { return centre(); }},
      {"between", [&](size_t) { return between(); }},
      {"tails", [&](size_t) { return tail(); }},
      {"in turn", [&](size_t i) { return i % 3 == 0 ? centre() : i % 3 == 1 ? between() : tail(); }},
      {"uniform", [&](size_t) { return in(0x1p-40, 1.0); }},
      {"edges among them", [&](size_t i) { return i % 5 == 0 ? edges[(i / 5) % std::size(edges)] : in(0x1p-40, 1.0); }},
  };
  for (const Mix& mix : mixes) {
    for (size_t n : {1, 2, 5, 511, 513, 1500}) {
      std::vector<double> u(n), want(n), got(n);
      for (size_t i = 0; i < n; ++i) u[i] = mix.u(i);
      void* s = nullptr;
      ASSERT_EQ(vsldNewAbstractStream(&s, static_cast<rvn_int>(n), u.data(), 0.0, 1.0,
                                      reinterpret_cast<void*>(&no_refill)),
                0);
      ASSERT_EQ(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, s, static_cast<rvn_int>(n), got.data(), 0.0, 1.0), 0);
      vdCdfNormInv(static_cast<rvn_int>(n), u.data(), want.data());
      for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(std::bit_cast<uint64_t>(got[i]), std::bit_cast<uint64_t>(want[i]))
            << mix.what << ", n " << n << ", element " << i << ", u " << u[i];
      vslDeleteStream(&s);
    }
  }
}

}  // namespace
