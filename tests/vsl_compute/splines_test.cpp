// Splines through the layer on the stand-in kernels: values and
// derivatives against plain formulas, integrals and cell search.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "rvn_df.h"

namespace {

constexpr rvn_int kNx = 6;
const double kX[kNx] = {0.0, 0.5, 1.5, 2.0, 3.5, 4.0};

double cubic(double x) { return 1 - 2 * x + 0.5 * x * x + 0.25 * x * x * x; }
double cubic1(double x) { return -2 + x + 0.75 * x * x; }
double cubic2(double x) { return 1 + 1.5 * x; }
double cubic_integral(double x) { return x - x * x + x * x * x / 6 + x * x * x * x / 16; }

struct Fit {
  void* task = nullptr;
  std::vector<double> y, coeff;
  Fit(rvn_int order, rvn_int type, double (*f)(double), rvn_int bc_type, const double* bc, rvn_int ic_type,
      const double* ic) {
    for (double x : kX) y.push_back(f(x));
    coeff.resize(static_cast<size_t>((kNx - 1) * order));
    EXPECT_EQ(dfdNewTask1D(&task, kNx, kX, DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT), 0);
    EXPECT_EQ(dfdEditPPSpline1D(task, order, type, bc_type, bc, ic_type, ic, coeff.data(), DF_NO_HINT), 0);
    EXPECT_EQ(dfdConstruct1D(task, DF_PP_STD, DF_METHOD_STD), 0);
  }
  ~Fit() { dfDeleteTask(&task); }
  // Value, first and second derivative at each site.
  std::vector<double> at(const std::vector<double>& sites) {
    std::vector<double> r(sites.size() * 3);
    const rvn_int dorder[3] = {1, 1, 1};
    EXPECT_EQ(dfdInterpolate1D(task, DF_INTERP, DF_METHOD_PP, static_cast<rvn_int>(sites.size()), sites.data(),
                               DF_NO_HINT, 3, dorder, nullptr, r.data(), DF_NO_HINT, nullptr),
              0);
    return r;
  }
};

const std::vector<double> kSites = {0.0, 0.2, 0.5, 1.1, 1.9, 2.7, 3.9, 4.0};

TEST(Splines, LinearInterpolatesBetweenPoints) {
  Fit fit(DF_PP_LINEAR, DF_PP_DEFAULT, cubic, DF_NO_BC, nullptr, DF_NO_IC, nullptr);
  const auto r = fit.at(kSites);
  for (size_t j = 0; j < kSites.size(); ++j) {
    const double s = kSites[j];
    int k = 0;
    while (k + 2 < kNx && s >= kX[k + 1]) ++k;
    const double slope = (cubic(kX[k + 1]) - cubic(kX[k])) / (kX[k + 1] - kX[k]);
    EXPECT_NEAR(r[3 * j], cubic(kX[k]) + slope * (s - kX[k]), 1e-12) << s;
    EXPECT_NEAR(r[3 * j + 1], slope, 1e-12) << s;
    EXPECT_EQ(r[3 * j + 2], 0.0);
  }
}

// Splines that reproduce a cubic exactly when given its own derivatives.
TEST(Splines, CubicsReproduceACubic) {
  std::vector<double> d1, d2;
  for (int k = 1; k + 1 < kNx; ++k) d1.push_back(cubic1(kX[k])), d2.push_back(cubic2(kX[k]));
  const double first[2] = {cubic1(kX[0]), cubic1(kX[kNx - 1])};
  const double second[2] = {cubic2(kX[0]), cubic2(kX[kNx - 1])};
  const struct {
    const char* what;
    rvn_int type, bc_type;
    const double* bc;
    rvn_int ic_type;
    const double* ic;
  } cases[] = {
      {"natural, clamped ends", DF_PP_NATURAL, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, first, DF_NO_IC, nullptr},
      {"natural, second derivatives", DF_PP_NATURAL, DF_BC_2ND_LEFT_DER | DF_BC_2ND_RIGHT_DER, second, DF_NO_IC, nullptr},
      {"hermite", DF_PP_HERMITE, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, first, DF_IC_1ST_DER, d1.data()},
      {"default", DF_PP_DEFAULT, DF_BC_2ND_LEFT_DER | DF_BC_2ND_RIGHT_DER, second, DF_IC_2ND_DER, d2.data()},
  };
  for (const auto& c : cases) {
    Fit fit(DF_PP_CUBIC, c.type, cubic, c.bc_type, c.bc, c.ic_type, c.ic);
    const auto r = fit.at(kSites);
    for (size_t j = 0; j < kSites.size(); ++j) {
      EXPECT_NEAR(r[3 * j], cubic(kSites[j]), 1e-10) << c.what << " " << kSites[j];
      EXPECT_NEAR(r[3 * j + 1], cubic1(kSites[j]), 1e-9) << c.what;
      EXPECT_NEAR(r[3 * j + 2], cubic2(kSites[j]), 1e-8) << c.what;
    }
    // Integrals over intervals inside, across and outside-in.
    const double l[3] = {0.0, 0.7, 3.9}, rr[3] = {4.0, 2.2, 1.0};
    double integral[3];
    ASSERT_EQ(dfdIntegrate1D(fit.task, DF_METHOD_PP, 3, l, DF_NO_HINT, rr, DF_NO_HINT, nullptr, nullptr, integral,
                             DF_NO_HINT),
              0);
    for (int q = 0; q < 3; ++q)
      EXPECT_NEAR(integral[q], cubic_integral(rr[q]) - cubic_integral(l[q]), 1e-10) << c.what << " " << q;
  }
}

// The free-end natural spline: it interpolates, its second derivative
// vanishes at the ends and its pieces join with continuous first and
// second derivatives.
TEST(Splines, NaturalSplineConditions) {
  Fit fit(DF_PP_CUBIC, DF_PP_NATURAL, [](double x) { return std::sin(x); }, DF_BC_FREE_END, nullptr, DF_NO_IC,
          nullptr);
  std::vector<double> left, right;
  for (int k = 0; k < kNx; ++k) left.push_back(kX[k] - 1e-9), right.push_back(kX[k]);
  const auto a = fit.at(left), b = fit.at(right);
  for (int k = 0; k < kNx; ++k) {
    EXPECT_NEAR(b[3 * k], std::sin(kX[k]), 1e-12);
    if (k > 0 && k + 1 < kNx) {
      EXPECT_NEAR(a[3 * k + 1], b[3 * k + 1], 1e-7);
      EXPECT_NEAR(a[3 * k + 2], b[3 * k + 2], 1e-6);
    }
  }
  EXPECT_NEAR(b[2], 0.0, 1e-12);
  EXPECT_NEAR(b[3 * (kNx - 1) + 2], 0.0, 1e-8);
}

// Bessel, Akima and Hyman splines interpolate; Bessel slopes are exact for
// a quadratic; Hyman keeps monotone data monotone.
TEST(Splines, LocalCubicSplines) {
  auto quad = [](double x) { return 2 - x + 0.5 * x * x; };
  const double ends[2] = {-1.0, -1.0 + kX[kNx - 1]};
  Fit bessel(DF_PP_CUBIC, DF_PP_BESSEL, +quad, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, ends, DF_NO_IC, nullptr);
  const auto r = bessel.at(kSites);
  for (size_t j = 0; j < kSites.size(); ++j) EXPECT_NEAR(r[3 * j], quad(kSites[j]), 1e-12) << kSites[j];
  auto step = [](double x) { return x < 1.8 ? 0.0 : 1.0; };
  for (rvn_int type : {DF_PP_AKIMA, DF_PP_HYMAN}) {
    Fit fit(DF_PP_CUBIC, type, +step, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr);
    std::vector<double> fine;
    for (int i = 0; i <= 400; ++i) fine.push_back(i * 0.01);
    const auto v = fit.at(fine);
    for (int k = 0; k < kNx; ++k) {
      const auto at = fit.at({kX[k]});
      EXPECT_NEAR(at[0], step(kX[k]), 1e-12) << type;
    }
    if (type == DF_PP_HYMAN)
      for (size_t i = 1; i < fine.size(); ++i) EXPECT_GE(v[3 * i] + 1e-12, v[3 * (i - 1)]) << fine[i];
  }
}

TEST(Splines, CellSearchAndSinglePrecision) {
  void* task = nullptr;
  const double y[kNx] = {};
  ASSERT_EQ(dfdNewTask1D(&task, kNx, kX, DF_NON_UNIFORM_PARTITION, 1, y, DF_NO_HINT), 0);
  const double sites[5] = {-1.0, 0.0, 0.7, 3.5, 9.0};
  rvn_int cell[5];
  ASSERT_EQ(dfdSearchCells1D(task, DF_METHOD_STD, 5, sites, DF_NO_HINT, nullptr, cell), 0);
  EXPECT_EQ(std::vector<rvn_int>(cell, cell + 5), (std::vector<rvn_int>{0, 1, 2, 5, 6}));
  dfDeleteTask(&task);
  EXPECT_EQ(task, nullptr);

  // A uniform partition is given by its two ends.
  const float xs[2] = {0, 2}, ys[6] = {0, 1, 4, 1, 1, 1};
  float coeff[2 * 2 * 2];
  ASSERT_EQ(dfsNewTask1D(&task, 3, xs, DF_UNIFORM_PARTITION, 2, ys, DF_MATRIX_STORAGE_ROWS), 0);
  ASSERT_EQ(dfsEditPPSpline1D(task, DF_PP_LINEAR, DF_PP_DEFAULT, DF_NO_BC, nullptr, DF_NO_IC, nullptr, coeff,
                              DF_NO_HINT),
            0);
  ASSERT_EQ(dfsConstruct1D(task, DF_PP_STD, DF_METHOD_STD), 0);
  const float s[2] = {0.5f, 1.5f};
  float r[4];
  rvn_int cells[2];
  ASSERT_EQ(dfsInterpolate1D(task, DF_INTERP | DF_CELL, DF_METHOD_PP, 2, s, DF_NO_HINT, 0, nullptr, nullptr, r,
                             DF_NO_HINT, cells),
            0);
  EXPECT_FLOAT_EQ(r[0], 0.5f);
  EXPECT_FLOAT_EQ(r[1], 2.5f);
  EXPECT_FLOAT_EQ(r[2], 1.0f);
  EXPECT_FLOAT_EQ(r[3], 1.0f);
  EXPECT_EQ(cells[0], 1);
  EXPECT_EQ(cells[1], 2);
  dfDeleteTask(&task);
}

// A uniform partition given by its two ends fits as the same points given
// one by one, in both precisions; nothing past the two ends is read.
TEST(Splines, UniformPartitionByItsEnds) {
  constexpr rvn_int n = 9;
  double every[n], y[n];
  for (rvn_int i = 0; i < n; ++i) every[i] = 1.0 + 0.25 * static_cast<double>(i), y[i] = cubic(every[i]);
  const std::vector<double> ends = {1.0, 3.0};  // exactly two elements: a read past them is an ASan report
  const std::vector<double> sites = {1.0, 1.3, 2.2, 2.99, 3.0};
  std::vector<double> r[2];
  const rvn_int hints[2] = {DF_NON_UNIFORM_PARTITION, DF_UNIFORM_PARTITION};
  for (int k = 0; k < 2; ++k) {
    void* task = nullptr;
    std::vector<double> coeff(4 * (n - 1));
    r[k].resize(sites.size());
    ASSERT_EQ(dfdNewTask1D(&task, n, k == 0 ? every : ends.data(), hints[k], 1, y, DF_NO_HINT), 0);
    ASSERT_EQ(dfdEditPPSpline1D(task, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr,
                                coeff.data(), DF_NO_HINT),
              0);
    ASSERT_EQ(dfdConstruct1D(task, DF_PP_STD, DF_METHOD_STD), 0);
    ASSERT_EQ(dfdInterpolate1D(task, DF_INTERP, DF_METHOD_PP, static_cast<rvn_int>(sites.size()), sites.data(),
                               DF_NO_HINT, 0, nullptr, nullptr, r[k].data(), DF_NO_HINT, nullptr),
              0);
    dfDeleteTask(&task);
  }
  for (size_t j = 0; j < sites.size(); ++j) EXPECT_NEAR(r[1][j], r[0][j], 1e-14) << sites[j];

  const std::vector<float> fends = {1.0f, 3.0f};
  float fy[n], fr[1];
  for (rvn_int i = 0; i < n; ++i) fy[i] = static_cast<float>(y[i]);
  std::vector<float> fcoeff(4 * (n - 1));
  void* task = nullptr;
  const float site = 2.2f;
  ASSERT_EQ(dfsNewTask1D(&task, n, fends.data(), DF_UNIFORM_PARTITION, 1, fy, DF_NO_HINT), 0);
  ASSERT_EQ(dfsEditPPSpline1D(task, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr,
                              fcoeff.data(), DF_NO_HINT),
            0);
  ASSERT_EQ(dfsConstruct1D(task, DF_PP_STD, DF_METHOD_STD), 0);
  ASSERT_EQ(dfsInterpolate1D(task, DF_INTERP, DF_METHOD_PP, 1, &site, DF_NO_HINT, 0, nullptr, nullptr, fr,
                             DF_NO_HINT, nullptr),
            0);
  EXPECT_NEAR(fr[0], r[0][2], 1e-5);
  dfDeleteTask(&task);
}


// A task over the caller's points, its spline built (or refused with the
// status expected).
struct Built {
  void* task = nullptr;
  std::vector<double> x, y, coeff;
  int32_t status;
  Built(std::vector<double> xs, std::vector<double> ys, rvn_int order, rvn_int type, rvn_int bc_type,
        const double* bc, rvn_int ic_type = DF_NO_IC, const double* ic = nullptr, rvn_int xhint = DF_NON_UNIFORM_PARTITION)
      : x(std::move(xs)), y(std::move(ys)) {
    const auto n = static_cast<rvn_int>(xhint == DF_UNIFORM_PARTITION ? y.size() : x.size());
    coeff.resize(static_cast<size_t>((n - 1) * order));
    EXPECT_EQ(dfdNewTask1D(&task, n, x.data(), xhint, 1, y.data(), DF_NO_HINT), 0);
    EXPECT_EQ(dfdEditPPSpline1D(task, order, type, bc_type, bc, ic_type, ic, coeff.data(), DF_NO_HINT), 0);
    status = dfdConstruct1D(task, DF_PP_STD, DF_METHOD_STD);
  }
  ~Built() { dfDeleteTask(&task); }
  // Value and the first three derivatives at each site.
  std::vector<double> at(const std::vector<double>& sites) {
    std::vector<double> r(sites.size() * 4);
    const rvn_int dorder[4] = {1, 1, 1, 1};
    EXPECT_EQ(dfdInterpolate1D(task, DF_INTERP, DF_METHOD_PP, static_cast<rvn_int>(sites.size()), sites.data(),
                               DF_NO_HINT, 4, dorder, nullptr, r.data(), DF_NO_HINT, nullptr),
              0);
    return r;
  }
};

// Nine points of unequal spacing over one period.
const std::vector<double> kPeriod = {0.0, 0.4, 1.1, 1.5, 2.6, 3.0, 4.2, 5.1, 2 * M_PI};
std::vector<double> on_period(double (*f)(double)) {
  std::vector<double> y;
  for (double x : kPeriod) y.push_back(f(x));
  return y;
}
double wave(double x) { return std::sin(x) + 0.5 * std::cos(2 * x); }
double decay(double x) { return std::exp(-x / 3); }

// The natural cubic spline under each end condition against scipy's
// CubicSpline (scipy 1.10.1, bc_type as named): value, first and second
// derivative at the sites.
TEST(Splines, EndConditionsAgainstAReference) {
  const std::vector<double> sites = {0.0, 0.3, 1.3, 2.9, 4.5, 6.0, 2 * M_PI};
  using Row = std::array<double, 3>;
  const double clamp_left[1] = {-0.25}, mixed[2] = {-0.3, 0.02};
  struct Case {
    const char* what;
    double (*f)(double);
    rvn_int bc_type;
    const double* bc;
    std::vector<Row> want;
  } cases[] = {
      {"cos, not-a-knot", [](double x) { return std::cos(x); }, DF_BC_NOT_A_KNOT, nullptr,
       {{1, 0.018163499557826146, -1.1583457135347213},
        {0.9560501768846662, -0.30207337323878231, -0.97656677177600193},
        {0.26740613926743939, -0.96480893409622359, -0.26197388603996347},
        {-0.97180441152725594, -0.23471068953215962, 1.0396834225520997},
        {-0.2147691089031806, 0.97058629017662101, 0.25160828598875429},
        {0.97894442985242502, 0.25754828266640339, -1.2023256293357116},
        {1, -0.12179822249932626, -1.4768141109556969}}},
      {"cos, periodic", [](double x) { return std::cos(x); }, DF_BC_PERIODIC, nullptr,
       {{1, 0.0094336429114237619, -1.0854545738688377},
        {0.95572440852106699, -0.29880501453185138, -0.96946980908632974},
        {0.26737020534874473, -0.96470314351632158, -0.26017719010523027},
        {-0.97172187825951428, -0.23510126186213079, 1.0320525453029972},
        {-0.21149043014142538, 0.98089905809949174, 0.23133953303573568},
        {0.95584685062482244, 0.29518862815331792, -0.93269381163817111},
        {1, 0.0094336429114237619, -1.0854545738688377}}},
      {"sin x + cos 2x / 2, periodic", wave, DF_BC_PERIODIC, nullptr,
       {{0.5, 1.0475392011365598, -2.5044466270036381},
        {0.70962443025976207, 0.37683289437504791, -1.9669287514064415},
        {0.53405731009233159, -0.25458250246477959, 0.7835229888232822},
        {0.68504954834075971, -0.51350034977055992, -2.3704873290217456},
        {-1.3919002578188358, -0.53945584384686618, 2.2655064765340485},
        {0.11951456651397507, 1.5810855090974201, -1.2637312723003276},
        {0.5, 1.0475392011365598, -2.5044466270036381}}},
      {"clamped left, not-a-knot right", decay, DF_BC_1ST_LEFT_DER | DF_BC_NOT_A_KNOT, clamp_left,
       {{1, -0.25, -0.58451479778168869},
        {0.90795045249619954, -0.33281825537075194, 0.032393095310008668},
        {0.64873996982924376, -0.21699840902507331, 0.052283503514691666},
        {0.38036662519835418, -0.12694090125934937, 0.041599742256387066},
        {0.22312948524041032, -0.074409690899399306, 0.024734120005509116},
        {0.13539883000645098, -0.045192518673251858, 0.01422210962935421},
        {0.12314471107013317, -0.041446025955870804, 0.012237545037723284}}},
      {"first left, second right", decay, DF_BC_1ST_LEFT_DER | DF_BC_2ND_RIGHT_DER, mixed,
       {{1, -0.29999999999999999, -0.16716145359261414},
        {0.90608317761832657, -0.3140940057778423, 0.073201415073665538},
        {0.6485056055741022, -0.21646456960477106, 0.064001716271761558},
        {0.3803602562839643, -0.12687252304396152, 0.04167875273407632},
        {0.22319173260161718, -0.074207052888556224, 0.024372124021538644},
        {0.13494146449624916, -0.044448312436594195, 0.0195666654992626},
        {0.12314471107013317, -0.038845963274853887, 0.020000000000000011}}},
  };
  for (const Case& c : cases) {
    auto y = on_period(c.f);
    if (c.f == wave) y.back() = y.front();
    Built s(kPeriod, y, DF_PP_CUBIC, DF_PP_NATURAL, c.bc_type, c.bc);
    ASSERT_EQ(s.status, 0) << c.what;
    const auto r = s.at(sites);
    for (size_t j = 0; j < sites.size(); ++j)
      for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(r[4 * j + static_cast<size_t>(d)], c.want[j][static_cast<size_t>(d)], 1e-12)
            << c.what << ", site " << sites[j] << ", derivative " << d;
  }
}

// Every cubic type under every end condition meets the condition's own
// definition: a given derivative at its end, a third derivative continuous
// across the second and the last-but-one point (not a knot), the slope and
// curvature of one end those of the other (periodic); quadratic splines
// under one condition at one end.
TEST(Splines, EveryEndConditionHolds) {
  const auto y = on_period(wave);
  std::vector<double> ys = y;
  ys.back() = ys.front();
  std::vector<double> d1, d2;
  for (size_t k = 1; k + 1 < kPeriod.size(); ++k)
    d1.push_back(std::cos(kPeriod[k])), d2.push_back(-std::sin(kPeriod[k]));
  const double a = kPeriod.front(), b = kPeriod.back(), e = 1e-7;
  const double x1 = kPeriod[1], xl = kPeriod[kPeriod.size() - 2];
  struct Spline {
    rvn_int order, type, ic_type;
    const double* ic;
  } const types[] = {
      {DF_PP_CUBIC, DF_PP_NATURAL, DF_NO_IC, nullptr},    {DF_PP_CUBIC, DF_PP_BESSEL, DF_NO_IC, nullptr},
      {DF_PP_CUBIC, DF_PP_AKIMA, DF_NO_IC, nullptr},      {DF_PP_CUBIC, DF_PP_HYMAN, DF_NO_IC, nullptr},
      {DF_PP_CUBIC, DF_PP_HERMITE, DF_IC_1ST_DER, d1.data()}, {DF_PP_CUBIC, DF_PP_DEFAULT, DF_IC_2ND_DER, d2.data()},
  };
  const double values[2] = {0.7, -1.5};
  for (const Spline& t : types) {
    // A derivative of each kind at each end, in the four pairings.
    for (rvn_int left : {DF_BC_1ST_LEFT_DER, DF_BC_2ND_LEFT_DER})
      for (rvn_int right : {DF_BC_1ST_RIGHT_DER, DF_BC_2ND_RIGHT_DER}) {
        Built s(kPeriod, y, t.order, t.type, left | right, values, t.ic_type, t.ic);
        ASSERT_EQ(s.status, 0) << t.type;
        const auto r = s.at({a, b});
        // The values follow the condition bits in order.
        const double lv = left < right ? values[0] : values[1], rv = left < right ? values[1] : values[0];
        // Hyman limits the slopes the conditions give, to keep monotone
        // data monotone: the conditions need not hold at its ends.
        if (t.type == DF_PP_HYMAN) continue;
        EXPECT_NEAR(r[left == DF_BC_1ST_LEFT_DER ? 1 : 2], lv, 1e-12) << t.type << " " << left;
        EXPECT_NEAR(r[right == DF_BC_1ST_RIGHT_DER ? 5 : 6], rv, 1e-12) << t.type << " " << right;
      }
    if (t.type != DF_PP_HYMAN) {  // its limited slopes need not keep the third derivative
      Built s(kPeriod, y, t.order, t.type, DF_BC_NOT_A_KNOT, nullptr, t.ic_type, t.ic);
      ASSERT_EQ(s.status, 0) << t.type;
      const auto r = s.at({x1 - e, x1 + e, xl - e, xl + e});
      EXPECT_NEAR(r[3], r[7], 1e-6 * (1 + std::fabs(r[3]))) << "not a knot, type " << t.type;
      EXPECT_NEAR(r[11], r[15], 1e-6 * (1 + std::fabs(r[11]))) << "not a knot, type " << t.type;
    }
    Built p(kPeriod, ys, t.order, t.type, DF_BC_PERIODIC, nullptr, t.ic_type, t.ic);
    ASSERT_EQ(p.status, 0) << t.type;
    const auto r = p.at({a, b});
    if (t.type != DF_PP_HYMAN) {
      EXPECT_NEAR(r[1], r[5], 1e-12) << "periodic slope, type " << t.type;
      EXPECT_NEAR(r[2], r[6], 1e-11) << "periodic curvature, type " << t.type;
    }
    // Periodic ends need equal end values.
    EXPECT_EQ(Built(kPeriod, on_period(decay), t.order, t.type, DF_BC_PERIODIC, nullptr, t.ic_type, t.ic).status,
              DF_ERROR_BAD_PERIODIC_VAL);
  }

  // Quadratic: the condition at its end, and not-a-knot as one parabola
  // over the first two cells (and the last two).
  const double v[1] = {0.4};
  for (rvn_int bc : {DF_BC_1ST_LEFT_DER, DF_BC_2ND_LEFT_DER, DF_BC_1ST_RIGHT_DER, DF_BC_2ND_RIGHT_DER}) {
    Built s(kPeriod, y, DF_PP_QUADRATIC, DF_PP_DEFAULT, bc, v);
    ASSERT_EQ(s.status, 0) << bc;
    const auto r = s.at({a, b});
    const size_t at = (bc == DF_BC_1ST_LEFT_DER ? 1 : bc == DF_BC_2ND_LEFT_DER ? 2 : bc == DF_BC_1ST_RIGHT_DER ? 5 : 6);
    EXPECT_NEAR(r[at], v[0], 1e-12) << bc;
    for (size_t k = 0; k < kPeriod.size(); ++k) EXPECT_NEAR(s.at({kPeriod[k]})[0], y[k], 1e-12) << bc;
  }
  Built q(kPeriod, y, DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_NOT_A_KNOT, nullptr);
  ASSERT_EQ(q.status, 0);
  const auto r = q.at({x1 - e, x1 + e});
  EXPECT_NEAR(r[2], r[6], 1e-6);
  // A quadratic spline takes one condition: two, or periodic ends, are
  // refused.
  const double two[2] = {0.1, 0.2};
  EXPECT_EQ(Built(kPeriod, y, DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, two).status,
            DF_ERROR_BAD_BC_TYPE);
  EXPECT_EQ(Built(kPeriod, ys, DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_PERIODIC, nullptr).status,
            DF_ERROR_BAD_BC_TYPE);
}

// Condition types that contradict themselves, and derivatives without
// their values, are refused.
TEST(Splines, BadEndConditionsAreRefused) {
  const auto y = on_period(decay);
  const double v[2] = {0, 0};
  const struct {
    rvn_int bc_type;
    const double* bc;
    int32_t status;
  } cases[] = {
      {DF_BC_PERIODIC | DF_BC_FREE_END, nullptr, DF_ERROR_BAD_BC_TYPE},
      {DF_BC_PERIODIC | DF_BC_1ST_LEFT_DER, v, DF_ERROR_BAD_BC_TYPE},
      {DF_BC_1ST_LEFT_DER | DF_BC_2ND_LEFT_DER, v, DF_ERROR_BAD_BC_TYPE},
      {DF_BC_1ST_RIGHT_DER | DF_BC_2ND_RIGHT_DER, v, DF_ERROR_BAD_BC_TYPE},
      {DF_BC_NOT_A_KNOT | DF_BC_FREE_END, nullptr, DF_ERROR_BAD_BC_TYPE},
      {128, nullptr, DF_ERROR_BAD_BC_TYPE},
      {DF_BC_1ST_LEFT_DER, nullptr, DF_ERROR_BAD_BC},
      {DF_BC_2ND_RIGHT_DER | DF_BC_FREE_END, nullptr, DF_ERROR_BAD_BC},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Built(kPeriod, y, DF_PP_CUBIC, DF_PP_NATURAL, c.bc_type, c.bc).status, c.status) << c.bc_type;
}

// Breakpoints that repeat, are not finite or go down are refused by
// construction, cell search and the interpolants without coefficients,
// whatever the hint says.
TEST(Splines, BadBreakpointsAreRefused) {
  const double nan = std::nan(""), inf = INFINITY;
  const std::vector<std::vector<double>> bad = {
      {0, 1, 1, 2, 3}, {0, 1, nan, 2, 3}, {0, 2, 1, 3, 4}, {nan, 1, 2, 3, 4}, {0, 1, 2, 3, inf}, {4, 3, 2, 1, 0}};
  const std::vector<double> y = {1, 2, 3, 4, 5};
  for (rvn_int hint : {DF_NO_HINT, DF_NON_UNIFORM_PARTITION, DF_QUASI_UNIFORM_PARTITION}) {
    for (const auto& x : bad) {
      Built s(x, y, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr, hint);
      EXPECT_EQ(s.status, DF_ERROR_BAD_X) << hint << " " << x[1] << " " << x[2];
      const double site = 0.5;
      rvn_int cell;
      EXPECT_EQ(dfdSearchCells1D(s.task, DF_METHOD_STD, 1, &site, DF_NO_HINT, nullptr, &cell), DF_ERROR_BAD_X);
      ASSERT_EQ(dfdEditPPSpline1D(s.task, DF_PP_CUBIC, DF_CR_STEPWISE_CONST_INTERPOLANT, DF_NO_BC, nullptr, DF_NO_IC,
                                  nullptr, nullptr, DF_NO_HINT),
                0);
      double r;
      EXPECT_EQ(dfdInterpolate1D(s.task, DF_INTERP, DF_METHOD_PP, 1, &site, DF_NO_HINT, 0, nullptr, nullptr, &r,
                                 DF_NO_HINT, nullptr),
                DF_ERROR_BAD_X);
    }
  }
  // A uniform partition's two ends, equal or reversed.
  for (const auto& ends : std::vector<std::vector<double>>{{1, 1}, {2, 1}, {0, nan}})
    EXPECT_EQ(Built(ends, y, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr,
                    DF_UNIFORM_PARTITION)
                  .status,
              DF_ERROR_BAD_X);
}

// A piecewise-polynomial spline is read only once it is built: after a
// refused construction, before any, and after an edit of the data until
// it is built again, interpolation (on its own and on the caller's cells)
// and integration refuse with the coefficient status, writing nothing.
TEST(Splines, CoefficientsAreReadOnlyOnceBuilt) {
  const double site = 1.5, ll = 0.5, rl = 2.5;
  const rvn_int cell = 2;
  auto answers = [&](void* task) {
    std::array<int32_t, 3> st;
    double r[3] = {-7, -7, -7};
    rvn_int c = cell;
    st[0] = dfdInterpolate1D(task, DF_INTERP, DF_METHOD_PP, 1, &site, DF_NO_HINT, 0, nullptr, nullptr, &r[0],
                             DF_NO_HINT, nullptr);
    st[1] = dfdInterpolate1D(task, DF_INTERP_USER_CELL, DF_METHOD_PP, 1, &site, DF_NO_HINT, 0, nullptr, nullptr,
                             &r[1], DF_NO_HINT, &c);
    st[2] = dfdIntegrate1D(task, DF_METHOD_PP, 1, &ll, DF_NO_HINT, &rl, DF_NO_HINT, nullptr, nullptr, &r[2],
                           DF_NO_HINT);
    for (int k = 0; k < 3; ++k)
      if (st[static_cast<size_t>(k)] != 0) EXPECT_EQ(r[k], -7) << "call " << k;
    return st;
  };
  const std::array<int32_t, 3> refused = {DF_ERROR_BAD_PP_COEFF, DF_ERROR_BAD_PP_COEFF, DF_ERROR_BAD_PP_COEFF};
  const std::array<int32_t, 3> computed = {0, 0, 0};
  const std::vector<double> y = {1, 2, 3, 4, 5};
  for (rvn_int order : {DF_PP_LINEAR, DF_PP_CUBIC}) {
    Built down({0, 1, 3, 2, 4}, y, order, DF_PP_NATURAL, DF_BC_FREE_END, nullptr);
    EXPECT_EQ(down.status, DF_ERROR_BAD_X);
    EXPECT_EQ(answers(down.task), refused) << "refused construction, order " << order;

    Built good({0, 1, 2, 3, 4}, y, order, DF_PP_NATURAL, DF_BC_FREE_END, nullptr);
    ASSERT_EQ(good.status, 0);
    EXPECT_EQ(answers(good.task), computed);
    const std::vector<double> y2 = {5, 4, 3, 2, 1};
    ASSERT_EQ(dfdEditPtr(good.task, DF_Y, y2.data()), 0);
    EXPECT_EQ(answers(good.task), refused) << "values edited, order " << order;
    ASSERT_EQ(dfdConstruct1D(good.task, DF_PP_STD, DF_METHOD_STD), 0);
    EXPECT_EQ(answers(good.task), computed);
    // A hint or the check flag leaves the spline as built.
    ASSERT_EQ(dfiEditVal(good.task, DF_PP_COEFF_HINT, DF_NO_HINT), 0);
    EXPECT_EQ(answers(good.task), computed);
    ASSERT_EQ(dfiEditVal(good.task, DF_SPLINE_ORDER, order), 0);
    EXPECT_EQ(answers(good.task), refused) << "order edited, order " << order;
  }

  // Never built, in both precisions.
  const double x[5] = {0, 1, 2, 3, 4};
  std::vector<double> coeff(16, 0.0);
  void* task = nullptr;
  ASSERT_EQ(dfdNewTask1D(&task, 5, x, DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT), 0);
  ASSERT_EQ(dfdEditPPSpline1D(task, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr,
                              coeff.data(), DF_NO_HINT),
            0);
  EXPECT_EQ(answers(task), refused) << "never built";
  dfDeleteTask(&task);
  const float xs[5] = {0, 1, 2, 3, 4}, ys[5] = {1, 2, 3, 4, 5}, sites = 1.5f;
  std::vector<float> coeffs(16, 0.0f);
  float r = -7;
  ASSERT_EQ(dfsNewTask1D(&task, 5, xs, DF_NON_UNIFORM_PARTITION, 1, ys, DF_NO_HINT), 0);
  ASSERT_EQ(dfsEditPPSpline1D(task, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr,
                              coeffs.data(), DF_NO_HINT),
            0);
  EXPECT_EQ(dfsInterpolate1D(task, DF_INTERP, DF_METHOD_PP, 1, &sites, DF_NO_HINT, 0, nullptr, nullptr, &r, DF_NO_HINT,
                             nullptr),
            DF_ERROR_BAD_PP_COEFF);
  EXPECT_EQ(r, -7);
  dfDeleteTask(&task);
}

// The interpolants without coefficients integrate: a stepwise-constant one
// as the sum of its steps (each end value beyond the partition), the
// lookup one, defined at the points alone, as NaN.
TEST(Splines, StepwiseInterpolantsIntegrate) {
  const std::vector<double> x = {0, 1, 3, 4}, y = {2, -1, 5, 3};
  void* task = nullptr;
  ASSERT_EQ(dfdNewTask1D(&task, 4, x.data(), DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT), 0);
  const double l[4] = {0, 0.5, -1, 4.5}, r[4] = {4, 3.5, 5, 2};
  // Right-continuous steps take a cell's left value, left-continuous ones
  // its right value; the last interval runs down from 4.5 to 2.
  const struct {
    rvn_int type;
    double want[4];
  } cases[] = {
      {DF_CR_STEPWISE_CONST_INTERPOLANT, {2 - 2 + 5, 1 - 2 + 2.5, 2 + 5 + 3, -(-1 + 5 + 1.5)}},
      {DF_CL_STEPWISE_CONST_INTERPOLANT, {-1 + 10 + 3, -0.5 + 10 + 1.5, 2 + 12 + 3, -(5 + 3 + 1.5)}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(dfdEditPPSpline1D(task, DF_PP_CUBIC, c.type, DF_NO_BC, nullptr, DF_NO_IC, nullptr, nullptr, DF_NO_HINT),
              0);
    double got[4];
    ASSERT_EQ(dfdIntegrate1D(task, DF_METHOD_PP, 4, l, DF_NO_HINT, r, DF_NO_HINT, nullptr, nullptr, got, DF_NO_HINT),
              0);
    for (int q = 0; q < 4; ++q) EXPECT_DOUBLE_EQ(got[q], c.want[q]) << c.type << " " << q;
  }
  ASSERT_EQ(dfdEditPPSpline1D(task, DF_PP_CUBIC, DF_LOOKUP_INTERPOLANT, DF_NO_BC, nullptr, DF_NO_IC, nullptr, nullptr,
                              DF_NO_HINT),
            0);
  const double ll[2] = {0, 1}, rr[2] = {4, 1};
  double got[2];
  ASSERT_EQ(dfdIntegrate1D(task, DF_METHOD_PP, 2, ll, DF_NO_HINT, rr, DF_NO_HINT, nullptr, nullptr, got, DF_NO_HINT),
            0);
  EXPECT_TRUE(std::isnan(got[0]));
  EXPECT_EQ(got[1], 0.0);
  dfDeleteTask(&task);
}


// Sizes whose work arrays no memory holds answer the memory status at
// creation; nothing of the caller's arrays is read there.
TEST(Splines, ImpossibleSizesAnswerAStatus) {
  const double ends[2] = {0, 1}, y[2] = {0, 1};
  const rvn_int huge = rvn_int{1} << 40;
  void* task = nullptr;
  EXPECT_EQ(dfdNewTask1D(&task, huge, ends, DF_UNIFORM_PARTITION, 1, y, DF_NO_HINT), DF_ERROR_MEM_FAILURE);
  EXPECT_EQ(task, nullptr);
  EXPECT_EQ(dfdNewTask1D(&task, 2, ends, DF_NON_UNIFORM_PARTITION, huge, y, DF_MATRIX_STORAGE_ROWS),
            DF_ERROR_MEM_FAILURE);
  EXPECT_EQ(task, nullptr);
  ASSERT_EQ(dfdNewTask1D(&task, 2, ends, DF_UNIFORM_PARTITION, 1, y, DF_NO_HINT), 0);
  EXPECT_EQ(dfiEditVal(task, DF_NX, huge), DF_ERROR_MEM_FAILURE);
  rvn_int nx = 0;
  ASSERT_EQ(dfiQueryVal(task, DF_NX, &nx), 0);
  EXPECT_EQ(nx, 2);  // the task as it was
  dfDeleteTask(&task);
}

}  // namespace
