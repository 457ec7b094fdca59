// Summary statistics through the layer on the stand-in kernels, against
// plain formulas on a small fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "rvn_vsl.h"

namespace {

// Three variables, eight observations, one row per variable.
const double kX[3][8] = {{1, 2, 3, 4, 5, 6, 7, 9},
                         {2, 1, 4, 3, 6, 5, 8, 7},
                         {-1, 0.5, 2, -3, 4, 1.5, -2, 0}};
constexpr int kP = 3, kN = 8;

double mean_of(int i) {
  double s = 0;
  for (double v : kX[i]) s += v;
  return s / kN;
}
double cov_of(int i, int j) {
  double s = 0;
  for (int k = 0; k < kN; ++k) s += (kX[i][k] - mean_of(i)) * (kX[j][k] - mean_of(j));
  return s / (kN - 1);
}

TEST(Statistics, MomentsCovarianceAndCorrelation) {
  for (rvn_int storage : {VSL_SS_MATRIX_STORAGE_ROWS, VSL_SS_MATRIX_STORAGE_COLS}) {
    std::vector<double> x(kP * kN);
    for (int i = 0; i < kP; ++i)
      for (int k = 0; k < kN; ++k) x[storage == VSL_SS_MATRIX_STORAGE_ROWS ? i * kN + k : k * kP + i] = kX[i][k];
    rvn_int p = kP, n = kN, cov_storage = VSL_SS_MATRIX_STORAGE_FULL;
    void* task = nullptr;
    ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &storage, x.data(), nullptr, nullptr), 0);
    double mean[kP], r2[kP], c2[kP], c3[kP], c4[kP], skew[kP], kurt[kP], mn[kP], mx[kP], sum[kP];
    double cov[kP * kP], cor[kP * kP];
    ASSERT_EQ(vsldSSEditMoments(task, mean, r2, nullptr, nullptr, c2, c3, c4), 0);
    ASSERT_EQ(vsldSSEditTask(task, VSL_SS_ED_SKEWNESS, skew), 0);
    ASSERT_EQ(vsldSSEditTask(task, VSL_SS_ED_KURTOSIS, kurt), 0);
    ASSERT_EQ(vsldSSEditTask(task, VSL_SS_ED_MIN, mn), 0);
    ASSERT_EQ(vsldSSEditTask(task, VSL_SS_ED_MAX, mx), 0);
    ASSERT_EQ(vsldSSEditTask(task, VSL_SS_ED_SUM, sum), 0);
    ASSERT_EQ(vsldSSEditCovCor(task, mean, cov, &cov_storage, cor, &cov_storage), 0);
    const uint64_t mask = VSL_SS_MEAN | VSL_SS_2R_MOM | VSL_SS_2C_MOM | VSL_SS_3C_MOM | VSL_SS_4C_MOM |
                          VSL_SS_SKEWNESS | VSL_SS_KURTOSIS | VSL_SS_MIN | VSL_SS_MAX | VSL_SS_SUM | VSL_SS_COV |
                          VSL_SS_COR;
    ASSERT_EQ(vsldSSCompute(task, mask, VSL_SS_METHOD_FAST), 0);
    for (int i = 0; i < kP; ++i) {
      const double m = mean_of(i);
      double s2 = 0, s3 = 0, s4 = 0, raw = 0;
      for (double v : kX[i]) {
        s2 += (v - m) * (v - m), s3 += std::pow(v - m, 3), s4 += std::pow(v - m, 4), raw += v * v;
      }
      EXPECT_NEAR(mean[i], m, 1e-12);
      EXPECT_NEAR(sum[i], m * kN, 1e-12);
      EXPECT_NEAR(r2[i], raw / kN, 1e-12);
      EXPECT_NEAR(c2[i], s2 / (kN - 1), 1e-12);
      EXPECT_NEAR(c3[i], s3 / kN, 1e-12);
      EXPECT_NEAR(c4[i], s4 / kN, 1e-12);
      EXPECT_NEAR(skew[i], (s3 / kN) / std::pow(s2 / kN, 1.5), 1e-12);
      EXPECT_NEAR(kurt[i], (s4 / kN) / std::pow(s2 / kN, 2) - 3, 1e-12);
      EXPECT_EQ(mn[i], *std::min_element(kX[i], kX[i] + kN));
      EXPECT_EQ(mx[i], *std::max_element(kX[i], kX[i] + kN));
      for (int j = 0; j < kP; ++j) {
        EXPECT_NEAR(cov[i * kP + j], cov_of(i, j), 1e-12);
        EXPECT_NEAR(cor[i * kP + j], cov_of(i, j) / std::sqrt(cov_of(i, i) * cov_of(j, j)), 1e-12);
      }
    }
    EXPECT_EQ(vslSSDeleteTask(&task), 0);
    EXPECT_EQ(task, nullptr);
  }
}

TEST(Statistics, QuantilesOrderStatisticsAndDeviations) {
  rvn_int p = kP, n = kN, storage = VSL_SS_MATRIX_STORAGE_ROWS, nq = 3;
  void* task = nullptr;
  ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &storage, &kX[0][0], nullptr, nullptr), 0);
  const double order[3] = {0.0, 0.5, 0.75};
  double q[kP * 3], os[kP * kN], sq[kP * 3], mnad[kP], mdad[kP];
  ASSERT_EQ(vsldSSEditQuantiles(task, &nq, order, q, os, nullptr), 0);
  ASSERT_EQ(vsldSSEditStreamQuantiles(task, &nq, order, sq, nullptr, nullptr), 0);
  ASSERT_EQ(vsldSSEditTask(task, VSL_SS_ED_MNAD, mnad), 0);
  ASSERT_EQ(vsldSSEditTask(task, VSL_SS_ED_MDAD, mdad), 0);
  ASSERT_EQ(vsldSSCompute(task, VSL_SS_QUANTS | VSL_SS_ORDER_STATS | VSL_SS_STREAM_QUANTS | VSL_SS_MNAD | VSL_SS_MDAD,
                          VSL_SS_METHOD_FAST),
            0);
  for (int i = 0; i < kP; ++i) {
    std::vector<double> s(kX[i], kX[i] + kN);
    std::sort(s.begin(), s.end());
    for (int k = 0; k < kN; ++k) EXPECT_EQ(os[i * kN + k], s[k]);
    for (int k = 0; k < 3; ++k) {
      const double h = (kN - 1) * order[k];
      const int lo = static_cast<int>(h);
      const double want = lo + 1 < kN ? s[lo] + (h - lo) * (s[lo + 1] - s[lo]) : s[lo];
      EXPECT_NEAR(q[i * 3 + k], want, 1e-12);
      EXPECT_NEAR(sq[i * 3 + k], want, 1e-12);
    }
    double a = 0;
    for (double v : s) a += std::fabs(v - mean_of(i));
    EXPECT_NEAR(mnad[i], a / kN, 1e-12);
  }
  // A quantile order outside [0, 1] is the kernel's error.
  const double bad[3] = {0.1, 1.5, 0.2};
  ASSERT_EQ(vsldSSEditQuantiles(task, &nq, bad, q, nullptr, nullptr), 0);
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_QUANTS, VSL_SS_METHOD_FAST), VSL_SS_ERROR_BAD_QUANT_ORDER);
  // What the stand-in does not compute says so.
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_ROBUST_COV, VSL_SS_METHOD_FAST), VSL_SS_ERROR_METHOD_NOT_SUPPORTED);
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_OUTLIERS, VSL_SS_METHOD_FAST), VSL_SS_ERROR_METHOD_NOT_SUPPORTED);
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_MISSING_VALS, VSL_SS_METHOD_FAST), VSL_SS_ERROR_METHOD_NOT_SUPPORTED);
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_MISSING_VALS, VSL_SS_METHOD_MI), VSL_SS_ERROR_BAD_PARAMETER);  // no parameters
  vslSSDeleteTask(&task);
}

// The order statistics land in the storage given to the quantiles'
// editor (rows where none is given), whatever the observations' own
// storage, in both precisions: variable i's k-th smallest value at
// os[i n + k] in rows, at os[k p + i] in columns.
template <class T>
void expect_order_statistics_in(rvn_int x_storage, const rvn_int* os_storage) {
  rvn_int p = kP, n = kN, nq = 1;
  std::vector<T> x(kP * kN), os(kP * kN, -7);
  for (int i = 0; i < kP; ++i)
    for (int j = 0; j < kN; ++j) x[x_storage == VSL_SS_MATRIX_STORAGE_ROWS ? i * kN + j : j * kP + i] = static_cast<T>(kX[i][j]);
  const T order[1] = {0.5};
  T q[kP];
  void* task = nullptr;
  if constexpr (std::is_same_v<T, double>) {
    ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &x_storage, x.data(), nullptr, nullptr), 0);
    ASSERT_EQ(vsldSSEditQuantiles(task, &nq, order, q, os.data(), os_storage), 0);
    ASSERT_EQ(vsldSSCompute(task, VSL_SS_ORDER_STATS, VSL_SS_METHOD_FAST), 0);
  } else {
    ASSERT_EQ(vslsSSNewTask(&task, &p, &n, &x_storage, x.data(), nullptr, nullptr), 0);
    ASSERT_EQ(vslsSSEditQuantiles(task, &nq, order, q, os.data(), os_storage), 0);
    ASSERT_EQ(vslsSSCompute(task, VSL_SS_ORDER_STATS, VSL_SS_METHOD_FAST), 0);
  }
  vslSSDeleteTask(&task);
  const bool rows = os_storage == nullptr || *os_storage == VSL_SS_MATRIX_STORAGE_ROWS;
  for (int i = 0; i < kP; ++i) {
    std::vector<double> s(kX[i], kX[i] + kN);
    std::sort(s.begin(), s.end());
    for (int k = 0; k < kN; ++k)
      EXPECT_EQ(os[rows ? i * kN + k : k * kP + i], static_cast<T>(s[k]))
          << "observations " << x_storage << " order statistics " << (os_storage ? *os_storage : 0) << " variable " << i;
  }
}

TEST(Statistics, OrderStatisticsInTheStorageAskedFor) {
  const rvn_int rows = VSL_SS_MATRIX_STORAGE_ROWS, cols = VSL_SS_MATRIX_STORAGE_COLS;
  for (rvn_int x_storage : {rows, cols})
    for (const rvn_int* os_storage : {&rows, &cols, static_cast<const rvn_int*>(nullptr)}) {
      expect_order_statistics_in<double>(x_storage, os_storage);
      expect_order_statistics_in<float>(x_storage, os_storage);
    }
}

// Quantiles asked for without the order statistics select the order
// statistics they read rather than sorting: the same values as from a
// sort, bit for bit, in both storages and precisions, for orders at the
// ends, repeated, unordered and falling on one rank, with ties, and for
// one observation.
template <class T>
void expect_quantiles_as_sorted(rvn_int n, rvn_int storage) {
  constexpr rvn_int kVars = 3;
  std::vector<T> x(static_cast<size_t>(kVars * n));
  uint64_t s = 0x9e3779b97f4a7c15u + static_cast<uint64_t>(n);
  std::vector<std::vector<T>> var(kVars);
  for (rvn_int i = 0; i < kVars; ++i)
    for (rvn_int j = 0; j < n; ++j) {
      s = s * 6364136223846793005u + 1442695040888963407u;
      // The second variable has few distinct values, so many ties.
      const T v = i == 1 ? static_cast<T>((s >> 60) % 4) : static_cast<T>(static_cast<double>(s >> 11) * 0x1p-53 - 0.5);
      var[static_cast<size_t>(i)].push_back(v);
      x[static_cast<size_t>(storage == VSL_SS_MATRIX_STORAGE_ROWS ? i * n + j : j * kVars + i)] = v;
    }
  const T order[] = {0.5, 0, 1, 0.25, 0.25, 0.999, 0.001, 0.75, 1.0 / 3};
  rvn_int p = kVars, nq = sizeof order / sizeof order[0];
  std::vector<T> q(static_cast<size_t>(kVars * nq), -7);
  void* task = nullptr;
  if constexpr (std::is_same_v<T, double>) {
    ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &storage, x.data(), nullptr, nullptr), 0);
    ASSERT_EQ(vsldSSEditQuantiles(task, &nq, order, q.data(), nullptr, nullptr), 0);
    ASSERT_EQ(vsldSSCompute(task, VSL_SS_QUANTS, VSL_SS_METHOD_FAST), 0);
  } else {
    ASSERT_EQ(vslsSSNewTask(&task, &p, &n, &storage, x.data(), nullptr, nullptr), 0);
    ASSERT_EQ(vslsSSEditQuantiles(task, &nq, order, q.data(), nullptr, nullptr), 0);
    ASSERT_EQ(vslsSSCompute(task, VSL_SS_QUANTS, VSL_SS_METHOD_FAST), 0);
  }
  vslSSDeleteTask(&task);
  for (rvn_int i = 0; i < kVars; ++i) {
    std::vector<double> sorted(var[static_cast<size_t>(i)].begin(), var[static_cast<size_t>(i)].end());
    std::sort(sorted.begin(), sorted.end());
    for (rvn_int k = 0; k < nq; ++k) {
      const double h = static_cast<double>(n - 1) * static_cast<double>(order[k]);
      const auto lo = static_cast<size_t>(std::floor(h));
      const double want = lo + 1 >= sorted.size() ? sorted.back() : sorted[lo] + (h - static_cast<double>(lo)) * (sorted[lo + 1] - sorted[lo]);
      EXPECT_EQ(q[static_cast<size_t>(i * nq + k)], static_cast<T>(want))
          << "n " << n << " storage " << storage << " variable " << i << " order " << order[k];
    }
  }
}

TEST(Statistics, QuantilesAloneAreTheSortedValuesQuantiles) {
  for (rvn_int n : {1, 2, 3, 10, 1000, 4097})
    for (rvn_int storage : {VSL_SS_MATRIX_STORAGE_ROWS, VSL_SS_MATRIX_STORAGE_COLS}) {
      expect_quantiles_as_sorted<double>(n, storage);
      expect_quantiles_as_sorted<float>(n, storage);
    }
}

TEST(Statistics, WeightsIndicesAndSinglePrecision) {
  // Weights 2 on the first half count those observations twice.
  const float x[6] = {1, 2, 3, 10, 20, 30};
  const float w[3] = {2, 1, 1};
  rvn_int p = 2, n = 3, storage = VSL_SS_MATRIX_STORAGE_ROWS;
  const rvn_int indices[2] = {1, 0};
  void* task = nullptr;
  ASSERT_EQ(vslsSSNewTask(&task, &p, &n, &storage, x, w, indices), 0);
  float mean[2] = {-1, -1}, var[2] = {-1, -1};
  ASSERT_EQ(vslsSSEditMoments(task, mean, nullptr, nullptr, nullptr, var, nullptr, nullptr), 0);
  ASSERT_EQ(vslsSSCompute(task, VSL_SS_MEAN | VSL_SS_2C_MOM, VSL_SS_METHOD_FAST), 0);
  EXPECT_FLOAT_EQ(mean[0], (2 * 1 + 2 + 3) / 4.0f);
  // Sum of w (x - m)^2 over W - sum w^2 / W = 4 - 6/4.
  const float m = 7 / 4.0f;
  EXPECT_FLOAT_EQ(var[0], (2 * (1 - m) * (1 - m) + (2 - m) * (2 - m) + (3 - m) * (3 - m)) / (4 - 6 / 4.0f));
  EXPECT_EQ(mean[1], -1);  // left out by its index
  vslSSDeleteTask(&task);
}

// Bad task inputs are refused at creation where they are already known,
// and at the latest when the task computes; a computation that would
// leave an estimate unwritten, or names an unknown method, is refused.
TEST(Statistics, BadTasksAreRefused) {
  rvn_int p = kP, n = kN, rows = VSL_SS_MATRIX_STORAGE_ROWS;
  rvn_int minus1 = -1, minus5 = -5, zero = 0, seven = 7, one = 1;
  rvn_int two32 = rvn_int{1} << 32, two40 = rvn_int{1} << 40;
  const double* x = &kX[0][0];
  struct NewCase {
    const char* what;
    const rvn_int *p, *n, *storage;
    const double* x;
    int32_t at_creation, at_compute;
  };
  const NewCase news[] = {
      {"dimension -1", &minus1, &n, &rows, x, VSL_SS_ERROR_BAD_DIMEN, 0},
      {"dimension 0", &zero, &n, &rows, x, VSL_SS_ERROR_BAD_DIMEN, 0},
      {"no dimension", nullptr, &n, &rows, x, VSL_SS_ERROR_BAD_DIMEN, 0},
      {"observations -5", &p, &minus5, &rows, x, VSL_SS_ERROR_BAD_OBSERV_N, 0},
      {"storage 7", &p, &n, &seven, x, VSL_SS_ERROR_STORAGE_NOT_SUPPORTED, 0},
      {"no observations matrix", &p, &n, &rows, nullptr, 0, VSL_SS_ERROR_BAD_OBSERV_ADDR},
      {"no observation count", &p, nullptr, &rows, x, 0, VSL_SS_ERROR_BAD_OBSERV_N},
      {"observation count 0", &p, &zero, &rows, x, 0, VSL_SS_ERROR_BAD_OBSERV_N},
      {"no storage", &p, &n, nullptr, x, 0, VSL_SS_ERROR_BAD_STORAGE_ADDR},
      // Sizes no data could have: nothing is read.
      {"2^32 by 2^32, the product wrapping", &two32, &two32, &rows, x, 0, VSL_SS_ERROR_BAD_OBSERV_N},
      {"2^40 variables, work arrays beyond memory", &two40, &one, &rows, x, 0, VSL_SS_ERROR_ALLOCATION_FAILURE},
  };
  double mean[kP];
  for (const NewCase& c : news) {
    void* task = nullptr;
    EXPECT_EQ(vsldSSNewTask(&task, c.p, c.n, c.storage, c.x, nullptr, nullptr), c.at_creation) << c.what;
    if (c.at_creation != 0) {
      EXPECT_EQ(task, nullptr) << c.what;
      continue;
    }
    ASSERT_EQ(vsldSSEditTask(task, VSL_SS_ED_MEAN, mean), 0);
    EXPECT_EQ(vsldSSCompute(task, VSL_SS_MEAN, VSL_SS_METHOD_FAST), c.at_compute) << c.what;
    vslSSDeleteTask(&task);
  }

  void* task = nullptr;
  ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &rows, x, nullptr, nullptr), 0);
  double q[kP * 2], order[2] = {0.25, 0.75};
  rvn_int nq = 2;
  struct ComputeCase {
    const char* what;
    uint64_t mask;
    rvn_int method;
    int32_t status;
  };
  const ComputeCase computes[] = {
      {"mean without its buffer", VSL_SS_MEAN, VSL_SS_METHOD_FAST, VSL_SS_ERROR_BAD_MEAN_ADDR},
      {"variance without its buffer", VSL_SS_2C_MOM, VSL_SS_METHOD_FAST, VSL_SS_ERROR_BAD_OUTPUT_ADDR},
      {"covariance without its buffer", VSL_SS_COV, VSL_SS_METHOD_FAST, VSL_SS_ERROR_BAD_OUTPUT_ADDR},
      {"minimum without its buffer", VSL_SS_MIN, VSL_SS_METHOD_FAST, VSL_SS_ERROR_BAD_OUTPUT_ADDR},
      {"order statistics without their buffer", VSL_SS_ORDER_STATS, VSL_SS_METHOD_FAST, VSL_SS_ERROR_BAD_OUTPUT_ADDR},
      {"method 0x7777", VSL_SS_MIN, 0x7777, VSL_SS_ERROR_METHOD_NOT_SUPPORTED},
      {"method 0", VSL_SS_QUANTS, 0, VSL_SS_ERROR_METHOD_NOT_SUPPORTED},
      {"quantiles with their buffer", VSL_SS_QUANTS, VSL_SS_METHOD_FAST, 0},
  };
  ASSERT_EQ(vsldSSEditQuantiles(task, &nq, order, q, nullptr, nullptr), 0);
  for (const ComputeCase& c : computes) EXPECT_EQ(vsldSSCompute(task, c.mask, c.method), c.status) << c.what;
  // Streaming quantiles: an accuracy that is not a number is refused.
  rvn_int nparams = 1;
  double sq[kP * 2], accuracy[1] = {std::nan("")};
  ASSERT_EQ(vsldSSEditStreamQuantiles(task, &nq, order, sq, &nparams, accuracy), 0);
  for (rvn_int method : {VSL_SS_METHOD_SQUANTS_ZW, VSL_SS_METHOD_SQUANTS_ZW_FAST})
    EXPECT_EQ(vsldSSCompute(task, VSL_SS_STREAM_QUANTS, method), VSL_SS_ERROR_BAD_PARAMETER) << method;
  accuracy[0] = 0.01;
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_STREAM_QUANTS, VSL_SS_METHOD_SQUANTS_ZW), 0);
  vslSSDeleteTask(&task);
}

}  // namespace

namespace {

// Two groups of the fixture's first two variables: pooled and group
// estimates against plain sums.
TEST(Statistics, PooledAndGroupCovariance) {
  const rvn_int groups[kN] = {0, 1, 0, 1, 0, 1, 0, 0};
  rvn_int p = 2, n = kN, storage = VSL_SS_MATRIX_STORAGE_ROWS;
  const rvn_int want_cov[2] = {1, 1};
  void* task = nullptr;
  ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &storage, &kX[0][0], nullptr, nullptr), 0);
  double pmean[2], pcov[4], gmean[4], gcov[8];
  ASSERT_EQ(vsldSSEditPooledCovariance(task, groups, pmean, pcov, want_cov, gmean, gcov), 0);
  ASSERT_EQ(vsldSSCompute(task, VSL_SS_POOLED_MEAN | VSL_SS_POOLED_COV | VSL_SS_GROUP_MEAN | VSL_SS_GROUP_COV,
                          VSL_SS_METHOD_FAST),
            0);
  double m[2][2] = {}, c[2] = {};
  for (int k = 0; k < kN; ++k) {
    const int g = static_cast<int>(groups[k]);
    c[g] += 1;
    for (int i = 0; i < 2; ++i) m[g][i] += kX[i][k];
  }
  for (int g = 0; g < 2; ++g)
    for (int i = 0; i < 2; ++i) m[g][i] /= c[g];
  double dev[2][2][2] = {};
  for (int k = 0; k < kN; ++k) {
    const int g = static_cast<int>(groups[k]);
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) dev[g][a][b] += (kX[a][k] - m[g][a]) * (kX[b][k] - m[g][b]);
  }
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(pmean[i], mean_of(i), 1e-12);
  for (int g = 0; g < 2; ++g)
    for (int a = 0; a < 2; ++a) {
      EXPECT_NEAR(gmean[g * 2 + a], m[g][a], 1e-12);
      for (int b = 0; b < 2; ++b) {
        EXPECT_NEAR(gcov[g * 4 + a * 2 + b], dev[g][a][b] / (c[g] - 1), 1e-12);
        if (g == 0) EXPECT_NEAR(pcov[a * 2 + b], (dev[0][a][b] + dev[1][a][b]) / (kN - 2), 1e-12);
      }
    }
  vslSSDeleteTask(&task);
}

}  // namespace

namespace {

// The partial covariance of x0, x1 given x2 against the closed form
// S_yy - s_yz s_zy / s_zz.
TEST(Statistics, PartialCovariance) {
  rvn_int p = 3, n = kN, storage = VSL_SS_MATRIX_STORAGE_ROWS, full = VSL_SS_MATRIX_STORAGE_FULL;
  const rvn_int idx[3] = {1, 1, -1};
  void* task = nullptr;
  ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &storage, &kX[0][0], nullptr, nullptr), 0);
  double mean[3], cov[9], pcov[4], pcor[4];
  ASSERT_EQ(vsldSSEditCovCor(task, mean, cov, &full, nullptr, nullptr), 0);
  ASSERT_EQ(vsldSSCompute(task, VSL_SS_COV, VSL_SS_METHOD_FAST), 0);
  ASSERT_EQ(vsldSSEditPartialCovCor(task, idx, cov, &full, nullptr, nullptr, pcov, &full, pcor, &full), 0);
  ASSERT_EQ(vsldSSCompute(task, VSL_SS_PARTIAL_COV | VSL_SS_PARTIAL_COR, VSL_SS_METHOD_FAST), 0);
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      const double want = cov_of(a, b) - cov_of(a, 2) * cov_of(2, b) / cov_of(2, 2);
      EXPECT_NEAR(pcov[a * 2 + b], want, 1e-12);
    }
  EXPECT_NEAR(pcor[1], pcov[1] / std::sqrt(pcov[0] * pcov[3]), 1e-12);
  EXPECT_NEAR(pcor[0], 1.0, 1e-12);
  vslSSDeleteTask(&task);
}

}  // namespace

namespace {

// Parametrization keeps a valid correlation matrix and mends one that is
// not positive semidefinite into one that is, with a unit diagonal.
TEST(Statistics, CorrelationParametrization) {
  rvn_int p = 3, n = kN, storage = VSL_SS_MATRIX_STORAGE_ROWS, full = VSL_SS_MATRIX_STORAGE_FULL;
  void* task = nullptr;
  ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &storage, &kX[0][0], nullptr, nullptr), 0);
  const double good[9] = {1, 0.5, 0.2, 0.5, 1, 0.3, 0.2, 0.3, 1};
  const double bad[9] = {1, 0.9, -0.9, 0.9, 1, 0.9, -0.9, 0.9, 1};
  double out[9];
  ASSERT_EQ(vsldSSEditCorParameterization(task, good, &full, out, &full), 0);
  ASSERT_EQ(vsldSSCompute(task, VSL_SS_PARAMTR_COR, VSL_SS_METHOD_FAST), 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(out[i], good[i], 1e-12);
  ASSERT_EQ(vsldSSEditCorParameterization(task, bad, &full, out, &full), 0);
  ASSERT_EQ(vsldSSCompute(task, VSL_SS_PARAMTR_COR, VSL_SS_METHOD_FAST), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i * 4], 1.0, 1e-12);
  // Positive semidefinite: every leading minor and the determinant >= 0.
  const double det = out[0] * (out[4] * out[8] - out[5] * out[7]) - out[1] * (out[3] * out[8] - out[5] * out[6]) +
                     out[2] * (out[3] * out[7] - out[4] * out[6]);
  EXPECT_GE(out[0] * out[4] - out[1] * out[3], -1e-12);
  EXPECT_GE(det, -1e-9);
  EXPECT_NEAR(out[1], out[3], 1e-12);
  vslSSDeleteTask(&task);
}

// n standard normal numbers of an MT19937 stream of the seed.
std::vector<double> standard_normals(rvn_int seed, rvn_int n) {
  void* s = nullptr;
  EXPECT_EQ(vslNewStream(&s, VSL_BRNG_MT19937, seed), 0);
  std::vector<double> z(static_cast<size_t>(n));
  EXPECT_EQ(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, s, n, z.data(), 0.0, 1.0), 0);
  vslDeleteStream(&s);
  return z;
}

// BACON on a contaminated sample of known answer: 200 Gaussian
// observations of three correlated variables and 12 planted outliers, some
// far out and some only off the correlation (inside every variable's own
// range); both initial subsets find exactly the planted ones and keep
// nearly every clean observation.
TEST(Statistics, BaconFindsThePlantedOutliers) {
  constexpr rvn_int kClean = 200, kBad = 12, kTotal = kClean + kBad;
  const std::vector<double> z = standard_normals(77, kClean * 3);
  // Columns storage: observation j at x[3 j .. 3 j + 2]; y = x + small noise.
  std::vector<double> x(kTotal * 3);
  for (rvn_int j = 0; j < kClean; ++j) {
    x[3 * j] = z[3 * j];
    x[3 * j + 1] = z[3 * j] + 0.3 * z[3 * j + 1];
    x[3 * j + 2] = 2 + z[3 * j + 2];
  }
  const double off[6] = {-1.5, -1.25, -1.0, 1.0, 1.25, 1.5};
  for (rvn_int k = 0; k < kBad; ++k) {
    const rvn_int j = kClean + k;
    if (k % 2 == 0) {  // 2 |t| off the line y = x (7 or more of its 0.3), each coordinate ordinary
      const double t = off[k / 2];
      x[3 * j] = t, x[3 * j + 1] = -t, x[3 * j + 2] = 2;
    } else {  // far out
      x[3 * j] = 8 + 0.25 * static_cast<double>(k), x[3 * j + 1] = 8, x[3 * j + 2] = -6;
    }
  }
  rvn_int p = 3, n = kTotal, storage = VSL_SS_MATRIX_STORAGE_COLS, np = VSL_SS_BACON_PARAMS_N;
  void* task = nullptr;
  ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &storage, x.data(), nullptr, nullptr), 0);
  for (double init : {VSL_SS_METHOD_BACON_MAHALANOBIS_INIT, VSL_SS_METHOD_BACON_MEDIAN_INIT}) {
    const double params[3] = {init, 0.05, 0.005};
    std::vector<double> w(kTotal, -1);
    ASSERT_EQ(vsldSSEditOutliersDetection(task, &np, params, w.data()), 0);
    ASSERT_EQ(vsldSSCompute(task, VSL_SS_OUTLIERS, VSL_SS_METHOD_BACON), 0) << init;
    int kept = 0;
    for (rvn_int j = 0; j < kClean; ++j) kept += w[j] == 1;
    EXPECT_GE(kept, kClean - 3) << init;
    for (rvn_int j = kClean; j < kTotal; ++j) EXPECT_EQ(w[j], 0) << init << " outlier " << j - kClean;
    EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](double v) { return v == 0 || v == 1; }));
  }
  // Bad parameters and too few observations are refused.
  const double bad_init[3] = {3, 0.05, 0.005}, bad_alpha[3] = {1, 1.5, 0.005};
  std::vector<double> w(kTotal);
  ASSERT_EQ(vsldSSEditOutliersDetection(task, &np, bad_init, w.data()), 0);
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_OUTLIERS, VSL_SS_METHOD_BACON), VSL_SS_ERROR_BAD_PARAMETER);
  ASSERT_EQ(vsldSSEditOutliersDetection(task, &np, bad_alpha, w.data()), 0);
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_OUTLIERS, VSL_SS_METHOD_BACON), VSL_SS_ERROR_BAD_PARAMETER);
  ASSERT_EQ(vsldSSEditOutliersDetection(task, &np, bad_alpha, nullptr), 0);
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_OUTLIERS, VSL_SS_METHOD_BACON), VSL_SS_ERROR_BAD_OUTPUT_ADDR);
  rvn_int few = 5;
  ASSERT_EQ(vsldSSEditTask(task, VSL_SS_ED_OBSERV_N, &few), 0);
  const double good[3] = {1, 0.05, 0.005};
  ASSERT_EQ(vsldSSEditOutliersDetection(task, &np, good, w.data()), 0);
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_OUTLIERS, VSL_SS_METHOD_BACON), VSL_SS_ERROR_BAD_OBSERV_N);
  vslSSDeleteTask(&task);
}

// The translated-biweight S-estimator on samples of known answer: 400
// Gaussian observations of mean (0, 0, 2) and covariance
// [[1, 0.8, 0], [0.8, 1, 0], [0, 0, 0.25]], alone and with 10% of gross
// outliers that pull the ordinary estimates far off. On the clean sample
// the estimate is the covariance within sampling error; with the outliers
// the mean and the correlations stay, the variances grow by the bounded
// bias an S-estimator has under contamination (here under 1.6 times).
TEST(Statistics, RobustCovarianceOfAContaminatedSample) {
  constexpr rvn_int kClean = 400, kBad = 40, kTotal = kClean + kBad;
  const std::vector<double> z = standard_normals(2718, kTotal * 3);
  std::vector<double> x(kTotal * 3);  // one observation after another
  for (rvn_int j = 0; j < kTotal; ++j) {
    const double* e = &z[3 * j];
    if (j < kClean) {
      x[3 * j] = e[0], x[3 * j + 1] = 0.8 * e[0] + 0.6 * e[1], x[3 * j + 2] = 2 + 0.5 * e[2];
    } else {
      x[3 * j] = 6 + 0.3 * e[0], x[3 * j + 1] = -6 + 0.3 * e[1], x[3 * j + 2] = 10 + 0.3 * e[2];
    }
  }
  const double want_mean[3] = {0, 0, 2};
  const double want_cov[9] = {1, 0.8, 0, 0.8, 1, 0, 0, 0, 0.25};
  for (rvn_int n : {kClean, kTotal}) {
    rvn_int p = 3, storage = VSL_SS_MATRIX_STORAGE_COLS, full = VSL_SS_MATRIX_STORAGE_FULL;
    rvn_int np = VSL_SS_TBS_PARAMS_N;
    void* task = nullptr;
    ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &storage, x.data(), nullptr, nullptr), 0);
    double params[4] = {0.5, 0.001, 1e-6, 100}, mean[3], cov[9], plain_mean[3], plain_cov[9];
    ASSERT_EQ(vsldSSEditRobustCovariance(task, &full, &np, params, mean, cov), 0);
    ASSERT_EQ(vsldSSCompute(task, VSL_SS_ROBUST_COV, VSL_SS_METHOD_TBS), 0);
    ASSERT_EQ(vsldSSEditCovCor(task, plain_mean, plain_cov, &full, nullptr, nullptr), 0);
    ASSERT_EQ(vsldSSCompute(task, VSL_SS_COV, VSL_SS_METHOD_FAST), 0);
    const bool clean = n == kClean;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(mean[i], want_mean[i], 0.15) << n << " " << i;
      const double ratio = cov[4 * i] / want_cov[4 * i];
      EXPECT_GT(ratio, clean ? 0.85 : 0.9) << n << " " << i;
      EXPECT_LT(ratio, clean ? 1.15 : 1.6) << n << " " << i;
      if (!clean) EXPECT_GT(std::fabs(plain_mean[i] - want_mean[i]), 0.4) << i;  // the fixture does contaminate
    }
    EXPECT_NEAR(cov[1] / std::sqrt(cov[0] * cov[4]), 0.8, 0.05) << n;
    EXPECT_NEAR(cov[2] / std::sqrt(cov[0] * cov[8]), 0.0, 0.15) << n;
    EXPECT_NEAR(cov[5] / std::sqrt(cov[4] * cov[8]), 0.0, 0.15) << n;
    if (!clean) EXPECT_GT(plain_cov[0], 3.0);
    if (!clean) {
      // Another method, bad parameters and a missing output are refused.
      EXPECT_EQ(vsldSSCompute(task, VSL_SS_ROBUST_COV, VSL_SS_METHOD_FAST), VSL_SS_ERROR_METHOD_NOT_SUPPORTED);
      for (int k = 0; k < 4; ++k) {
        double bad[4] = {0.5, 0.001, 1e-6, 100};
        bad[k] = k == 0 ? 0.7 : (k == 1 ? 1.0 : 0.0);
        ASSERT_EQ(vsldSSEditRobustCovariance(task, &full, &np, bad, mean, cov), 0);
        EXPECT_EQ(vsldSSCompute(task, VSL_SS_ROBUST_COV, VSL_SS_METHOD_TBS), VSL_SS_ERROR_BAD_PARAMETER) << k;
      }
      ASSERT_EQ(vsldSSEditRobustCovariance(task, &full, &np, params, mean, nullptr), 0);
      EXPECT_EQ(vsldSSCompute(task, VSL_SS_ROBUST_COV, VSL_SS_METHOD_TBS), VSL_SS_ERROR_BAD_OUTPUT_ADDR);
    }
    vslSSDeleteTask(&task);
  }
}

// Missing values on an incomplete sample of known answer: two correlated
// variables, the second missing in every third observation. Under this
// monotone pattern the maximum-likelihood estimates have a closed form
// (the first variable's moments from all observations, the second's by
// its regression on the first over the complete ones), which EM must
// reach; the imputations scatter around the regression line with the
// residual variance, and the seed makes them reproducible.
TEST(Statistics, MissingValuesByEmAndImputation) {
  constexpr rvn_int kN = 300;
  const std::vector<double> z = standard_normals(31, 2 * kN);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> x(2 * kN), full(2 * kN);  // observation after observation
  for (rvn_int j = 0; j < kN; ++j) {
    full[2 * j] = 1 + z[2 * j];
    full[2 * j + 1] = -2 + 0.7 * z[2 * j] + 0.5 * z[2 * j + 1];
    x[2 * j] = full[2 * j];
    x[2 * j + 1] = j % 3 == 0 ? nan : full[2 * j + 1];
  }
  // The closed form.
  double m1 = 0, s11 = 0, c1 = 0, c2 = 0, c11 = 0, c12 = 0, c22 = 0, nc = 0;
  for (rvn_int j = 0; j < kN; ++j) m1 += x[2 * j] / kN;
  for (rvn_int j = 0; j < kN; ++j) s11 += (x[2 * j] - m1) * (x[2 * j] - m1) / kN;
  for (rvn_int j = 0; j < kN; ++j)
    if (j % 3 != 0) c1 += x[2 * j], c2 += x[2 * j + 1], nc += 1;
  c1 /= nc, c2 /= nc;
  for (rvn_int j = 0; j < kN; ++j)
    if (j % 3 != 0) {
      c11 += (x[2 * j] - c1) * (x[2 * j] - c1) / nc;
      c12 += (x[2 * j] - c1) * (x[2 * j + 1] - c2) / nc;
      c22 += (x[2 * j + 1] - c2) * (x[2 * j + 1] - c2) / nc;
    }
  const double b = c12 / c11, resid = c22 - b * c12;
  const double want[5] = {m1, c2 + b * (m1 - c1), s11, b * s11, resid + b * b * s11};

  rvn_int p = 2, n = kN, storage = VSL_SS_MATRIX_STORAGE_COLS, np = VSL_SS_MI_PARAMS_N, zero = 0;
  constexpr rvn_int kCopies = 4, kMissing = kN / 3;
  rvn_int nsim = kCopies * kMissing, nest = (1 + kCopies) * 5;
  void* task = nullptr;
  ASSERT_EQ(vsldSSNewTask(&task, &p, &n, &storage, x.data(), nullptr, nullptr), 0);
  const double params[6] = {2000, 20, 1e-13, kCopies, nan, 12345};
  std::vector<double> sim(static_cast<size_t>(nsim), -1), est(static_cast<size_t>(nest), -1);
  ASSERT_EQ(vsldSSEditMissingValues(task, &np, params, &zero, nullptr, &zero, nullptr, &nsim, sim.data(), &nest,
                                    est.data()),
            0);
  ASSERT_EQ(vsldSSCompute(task, VSL_SS_MISSING_VALS, VSL_SS_METHOD_MI), 0);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(est[k], want[k], 1e-9) << k;
  // Each copy's imputations: residuals from the regression line with mean
  // about 0 and the residual variance.
  for (rvn_int c = 0; c < kCopies; ++c) {
    double r1 = 0, r2 = 0;
    for (rvn_int i = 0; i < kMissing; ++i) {
      const double x1 = x[2 * (3 * i)];
      const double r = sim[static_cast<size_t>(c * kMissing + i)] - (want[1] + b * (x1 - m1));
      r1 += r / kMissing, r2 += r * r / kMissing;
    }
    EXPECT_NEAR(r1, 0.0, 0.2) << c;
    EXPECT_NEAR(r2, resid, 0.5 * resid) << c;
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(std::isfinite(est[static_cast<size_t>(5 * (1 + c) + k)]));
  }
  // The same seed, the same imputations; the observed values untouched.
  std::vector<double> again(sim.size());
  ASSERT_EQ(vsldSSEditMissingValues(task, &np, params, &zero, nullptr, &zero, nullptr, &nsim, again.data(), &nest,
                                    est.data()),
            0);
  ASSERT_EQ(vsldSSCompute(task, VSL_SS_MISSING_VALS, VSL_SS_METHOD_MI), 0);
  EXPECT_EQ(again, sim);
  EXPECT_TRUE(std::isnan(x[1]));
  // Too small an output for the imputations, and bad parameters.
  rvn_int short_sim = nsim - 1;
  ASSERT_EQ(vsldSSEditMissingValues(task, &np, params, &zero, nullptr, &zero, nullptr, &short_sim, sim.data(), &nest,
                                    est.data()),
            0);
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_MISSING_VALS, VSL_SS_METHOD_MI), VSL_SS_ERROR_BAD_OUTPUT_ADDR);
  const double bad[6] = {0, 20, 1e-13, kCopies, nan, 1};
  ASSERT_EQ(vsldSSEditMissingValues(task, &np, bad, &zero, nullptr, &zero, nullptr, &nsim, sim.data(), &nest,
                                    est.data()),
            0);
  EXPECT_EQ(vsldSSCompute(task, VSL_SS_MISSING_VALS, VSL_SS_METHOD_MI), VSL_SS_ERROR_BAD_PARAMETER);
  vslSSDeleteTask(&task);
}

}  // namespace
