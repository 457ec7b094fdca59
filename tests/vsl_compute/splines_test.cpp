// Splines through the layer on the stand-in kernels: values and
// derivatives against plain formulas, integrals and cell search.
#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
