// The long factorisations report through the progress routine a program
// installs with rvn_set_progress: once per block of columns, the step the
// columns finished, the stage the routine's name; a nonzero answer ends
// the factorisation with INFO -1002, the finished columns holding their
// factors. The factors are checked against the matrix at sizes of one
// block and of several (the last block narrower), square and not.
// ?sytrf's blocks may end a column short, where a 2 x 2 pivot would
// cross the block's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "rvn_lapack.h"
#include "rvn_service.h"

namespace {

struct Reports {
  std::vector<rvn_int> steps;
  std::string stage;
  rvn_int stop_after = -1;  // the report (0-based) that asks to stop
};
Reports* g_reports = nullptr;

int counting(const rvn_int* thread, const rvn_int* step, const char* stage, int32_t len) {
  EXPECT_EQ(*thread, 0);
  g_reports->steps.push_back(*step);
  g_reports->stage.assign(stage, static_cast<size_t>(len));
  return static_cast<rvn_int>(g_reports->steps.size()) - 1 == g_reports->stop_after;
}

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports = &reports;
    previous = rvn_set_progress(counting);
  }
  void TearDown() override {
    rvn_set_progress(previous);
    g_reports = nullptr;
  }
  Reports reports;
  rvn_progress_user_fn previous = nullptr;
};

std::vector<double> random_matrix(rvn_int m, rvn_int n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> a(static_cast<size_t>(m * n));
  for (double& v : a) v = u(gen);
  return a;
}

// max |P L U - A| over the matrix, from ?getrf's factors.
double lu_residual(const std::vector<double>& a0, const std::vector<double>& f, const std::vector<rvn_int>& ipiv,
                   rvn_int m, rvn_int n) {
  const rvn_int k = m < n ? m : n;
  std::vector<double> lu(static_cast<size_t>(m * n), 0.0);
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < m; ++i) {
      double s = 0;
      for (rvn_int p = 0; p <= std::min({i, j, k - 1}); ++p) s += (p == i ? 1.0 : f[i + p * m]) * f[p + j * m];
      lu[i + j * m] = s;
    }
  for (rvn_int p = k - 1; p >= 0; --p)
    if (ipiv[p] - 1 != p)
      for (rvn_int j = 0; j < n; ++j) std::swap(lu[p + j * m], lu[ipiv[p] - 1 + j * m]);
  double worst = 0;
  for (size_t i = 0; i < lu.size(); ++i) worst = std::max(worst, std::fabs(lu[i] - a0[i]));
  return worst;
}

// The columns finished after each report: one block at a time, the last
// one at the end.
std::vector<rvn_int> blocks(rvn_int columns) {
  std::vector<rvn_int> steps;
  for (rvn_int j = 256; j < columns; j += 256) steps.push_back(j);
  steps.push_back(columns);
  return steps;
}

TEST_F(Progress, GetrfReportsEachBlockAndFactors) {
  for (auto [m, n] : {std::pair<rvn_int, rvn_int>{200, 200}, {600, 600}, {700, 530}, {530, 700}}) {
    SCOPED_TRACE(std::to_string(m) + " x " + std::to_string(n));
    reports.steps.clear();
    const std::vector<double> a0 = random_matrix(m, n, 7);
    std::vector<double> a = a0;
    std::vector<rvn_int> ipiv(static_cast<size_t>(std::min(m, n)));
    rvn_int info = -1;
    dgetrf_(&m, &n, a.data(), &m, ipiv.data(), &info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(reports.steps, blocks(std::min(m, n)));
    EXPECT_EQ(reports.stage, "DGETRF");
    EXPECT_LT(lu_residual(a0, a, ipiv, m, n), 1e-11);
  }
}

TEST_F(Progress, GetrfAtTwoThousandReports) {
  const rvn_int n = 2000;
  std::vector<double> a = random_matrix(n, n, 3);
  std::vector<rvn_int> ipiv(n);
  rvn_int info = -1;
  dgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(reports.steps, blocks(n));
}

TEST_F(Progress, StopEndsTheFactorisation) {
  const rvn_int n = 800;
  reports.stop_after = 1;  // after 512 columns
  const std::vector<double> a0 = random_matrix(n, n, 11);
  std::vector<double> a = a0;
  std::vector<rvn_int> ipiv(n, 0);
  rvn_int info = 0;
  dgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
  EXPECT_EQ(info, -1002);
  EXPECT_EQ(reports.steps, (std::vector<rvn_int>{256, 512}));
  EXPECT_NE(ipiv[511], 0);
  EXPECT_EQ(ipiv[512], 0);  // not reached
  // The rest of the matrix, factored by the same routine, completes the
  // factorisation.
  reports.stop_after = -1;
  const rvn_int rest = n - 512;
  dgetrf_(&rest, &rest, &a[512 + 512 * n], &n, &ipiv[512], &info);
  EXPECT_EQ(info, 0);
  for (rvn_int i = 512; i < n; ++i) {
    const rvn_int p = ipiv[i] - 1;
    ipiv[i] += 512;
    for (rvn_int j = 0; j < 512; ++j) std::swap(a[i + j * n], a[p + 512 + j * n]);
  }
  EXPECT_LT(lu_residual(a0, a, ipiv, n, n), 1e-10);

  // A stop asked at the last report changes nothing.
  reports.steps.clear();
  reports.stop_after = 0;
  std::vector<double> small = random_matrix(100, 100, 5);
  const rvn_int s = 100;
  dgetrf_(&s, &s, small.data(), &s, ipiv.data(), &info);
  EXPECT_EQ(info, 0);
}

TEST_F(Progress, PotrfBothTrianglesReportAndFactor) {
  const rvn_int n = 600;
  const std::vector<double> g = random_matrix(n, n, 13);
  std::vector<double> a0(static_cast<size_t>(n * n));
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i) {
      double s = i == j ? n : 0;
      for (rvn_int p = 0; p < n; ++p) s += g[i + p * n] * g[j + p * n];
      a0[i + j * n] = s;
    }
  for (const char* uplo : {"L", "U"}) {
    SCOPED_TRACE(uplo);
    reports.steps.clear();
    std::vector<double> a = a0;
    rvn_int info = -1;
    dpotrf_(uplo, &n, a.data(), &n, &info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(reports.steps, blocks(n));
    EXPECT_EQ(reports.stage, "DPOTRF");
    const bool lower = *uplo == 'L';
    double worst = 0;
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = j; i < n; ++i) {
        double s = 0;
        for (rvn_int p = 0; p <= j; ++p) s += lower ? a[i + p * n] * a[j + p * n] : a[p + i * n] * a[p + j * n];
        worst = std::max(worst, std::fabs(s - a0[i + j * n]));
      }
    EXPECT_LT(worst, 1e-9 * n);
  }
  // Not positive definite in the second block: INFO at its column.
  std::vector<double> a = a0;
  a[300 + 300 * n] = -1e6;
  rvn_int info = 0;
  dpotrf_("L", &n, a.data(), &n, &info);
  EXPECT_EQ(info, 301);
}

TEST_F(Progress, GeqrfReportsAndFactorsWithAnyWorkspace) {
  const rvn_int m = 700, n = 600;
  const std::vector<double> a0 = random_matrix(m, n, 17);
  for (rvn_int lwork : {n, 64 * n}) {
    SCOPED_TRACE(lwork);
    reports.steps.clear();
    std::vector<double> a = a0, tau(n), work(static_cast<size_t>(lwork));
    rvn_int info = -1;
    dgeqrf_(&m, &n, a.data(), &m, tau.data(), work.data(), &lwork, &info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(reports.steps, blocks(n));
    EXPECT_EQ(reports.stage, "DGEQRF");
    EXPECT_GE(work[0], n);
    // Q^T A0 = R: apply the reflectors to the original matrix.
    std::vector<double> c = a0, w(static_cast<size_t>(64 * n));
    const rvn_int lw = 64 * n;
    dormqr_("L", "T", &m, &n, &n, a.data(), &m, tau.data(), c.data(), &m, w.data(), &lw, &info);
    ASSERT_EQ(info, 0);
    double worst = 0;
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < m; ++i) worst = std::max(worst, std::fabs(c[i + j * m] - (i <= j ? a[i + j * m] : 0.0)));
    EXPECT_LT(worst, 1e-11);
  }
}

TEST_F(Progress, SytrfBothTrianglesReportAndSolve) {
  // Symmetric and indefinite: Bunch-Kaufman takes 2 x 2 pivots, so each
  // of the engine's blocks may end one column short. With the engine's
  // workspace the factors are the engine's own, bit for bit.
  const rvn_int n = 700, one = 1;
  std::vector<double> a0 = random_matrix(n, n, 23);
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < j; ++i) a0[i + j * n] = a0[j + i * n];
  std::vector<double> x0(n), b(n, 0.0);
  for (rvn_int i = 0; i < n; ++i) x0[i] = 1.0 + i % 7;
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i) b[i] += a0[i + j * n] * x0[j];
  for (const char* uplo : {"L", "U"}) {
    rvn_set_progress(nullptr);
    std::vector<double> plain = a0, plain_work(static_cast<size_t>(64 * n));
    std::vector<rvn_int> plain_ipiv(n);
    const rvn_int plain_lwork = 64 * n;
    rvn_int plain_info = -1;
    dsytrf_(uplo, &n, plain.data(), &n, plain_ipiv.data(), plain_work.data(), &plain_lwork, &plain_info);
    ASSERT_EQ(plain_info, 0);
    rvn_set_progress(counting);
    for (rvn_int lwork : {rvn_int{1}, 256 * n}) {
      SCOPED_TRACE(std::string(uplo) + " lwork " + std::to_string(lwork));
      reports.steps.clear();
      std::vector<double> a = a0, work(static_cast<size_t>(lwork)), x = b;
      std::vector<rvn_int> ipiv(n);
      rvn_int info = -1;
      dsytrf_(uplo, &n, a.data(), &n, ipiv.data(), work.data(), &lwork, &info);
      EXPECT_EQ(info, 0);
      EXPECT_EQ(reports.stage, "DSYTRF");
      ASSERT_EQ(reports.steps.size(), 3u);
      EXPECT_GE(reports.steps[0], 252);
      EXPECT_GE(reports.steps[1], reports.steps[0] + 252);
      EXPECT_EQ(reports.steps[2], n);
      if (lwork > 1) {
        EXPECT_EQ(a, plain);
        EXPECT_EQ(ipiv, plain_ipiv);
      }
      dsytrs_(uplo, &n, &one, a.data(), &n, ipiv.data(), x.data(), &n, &info);
      ASSERT_EQ(info, 0);
      double worst = 0;
      for (rvn_int i = 0; i < n; ++i) worst = std::max(worst, std::fabs(x[i] - x0[i]));
      EXPECT_LT(worst, 1e-8);
    }
  }
}

// The four orthogonal factorisations by blocks of reflectors: the calls
// and their forms (QL and RQ factor from the end, LQ and RQ by rows).
using Orthogonal = void (*)(const rvn_int*, const rvn_int*, double*, const rvn_int*, double*, double*,
                            const rvn_int*, rvn_int*);
struct OrthogonalCase {
  const char* stage;
  Orthogonal call;
  bool backwards;
};
const OrthogonalCase kOrthogonal[] = {
    {"DGEQRF", dgeqrf_, false}, {"DGELQF", dgelqf_, false}, {"DGEQLF", dgeqlf_, true}, {"DGERQF", dgerqf_, true}};

double max_difference(const std::vector<double>& x, const std::vector<double>& y) {
  double worst = 0;
  for (size_t i = 0; i < x.size(); ++i) worst = std::max(worst, std::fabs(x[i] - y[i]));
  return worst;
}

// With a routine installed the factors are those of the engine's routine
// alone (to rounding: the blocks sum in another order), and a stop after
// the first block leaves the part the same routine completes: the leading
// one for QL and RQ, the trailing one for QR and LQ.
TEST_F(Progress, OrthogonalFactorisationsReportStopAndMatch) {
  for (const OrthogonalCase& c : kOrthogonal)
    for (auto [m, n] : {std::pair<rvn_int, rvn_int>{700, 600}, {600, 700}}) {
      SCOPED_TRACE(std::string(c.stage) + " " + std::to_string(m) + " x " + std::to_string(n));
      reports.steps.clear();
      const rvn_int k = std::min(m, n), lwork = 64 * std::max(m, n);
      const std::vector<double> a0 = random_matrix(m, n, 29);
      std::vector<double> work(static_cast<size_t>(lwork));
      rvn_int info = -1;
      // Without a routine: the engine's factorisation, no reports.
      rvn_set_progress(nullptr);
      std::vector<double> plain = a0, plain_tau(k);
      c.call(&m, &n, plain.data(), &m, plain_tau.data(), work.data(), &lwork, &info);
      ASSERT_EQ(info, 0);
      rvn_set_progress(counting);
      EXPECT_TRUE(reports.steps.empty());

      std::vector<double> a = a0, tau(k);
      c.call(&m, &n, a.data(), &m, tau.data(), work.data(), &lwork, &info);
      EXPECT_EQ(info, 0);
      EXPECT_EQ(reports.steps, blocks(k));
      EXPECT_EQ(reports.stage, c.stage);
      EXPECT_LT(max_difference(a, plain), 1e-12 * k);
      EXPECT_LT(max_difference(tau, plain_tau), 1e-12 * k);

      reports.steps.clear();
      reports.stop_after = 0;
      std::vector<double> part = a0, part_tau(k, 0.0);
      c.call(&m, &n, part.data(), &m, part_tau.data(), work.data(), &lwork, &info);
      EXPECT_EQ(info, -1002);
      EXPECT_EQ(reports.steps, std::vector<rvn_int>{256});
      reports.stop_after = -1;
      const rvn_int rest_m = m - 256, rest_n = n - 256, at = c.backwards ? 0 : 256;
      c.call(&rest_m, &rest_n, &part[at + at * m], &m, &part_tau[c.backwards ? 0 : 256], work.data(), &lwork, &info);
      EXPECT_EQ(info, 0);
      EXPECT_LT(max_difference(part, plain), 1e-12 * k);
      EXPECT_LT(max_difference(part_tau, plain_tau), 1e-12 * k);
    }
}

// The Hermitian factorisation reports as the symmetric one does, and with
// the engine's workspace its factors are the engine's, bit for bit.
TEST_F(Progress, HetrfReportsAndFactorsAsWithout) {
  using Z = std::complex<double>;
  const rvn_int n = 600;
  std::mt19937_64 gen(31);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<Z> a0(static_cast<size_t>(n * n));
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i <= j; ++i) {
      a0[i + j * n] = i == j ? Z{u(gen), 0} : Z{u(gen), u(gen)};
      a0[j + i * n] = std::conj(a0[i + j * n]);
    }
  const auto z = [](std::vector<Z>& v) { return reinterpret_cast<RVN_Complex16*>(v.data()); };
  for (const char* uplo : {"L", "U"}) {
    SCOPED_TRACE(uplo);
    std::vector<Z> factors[2];
    std::vector<rvn_int> pivots[2];
    for (int installed = 0; installed < 2; ++installed) {
      reports.steps.clear();
      rvn_set_progress(installed ? counting : nullptr);
      factors[installed] = a0;
      pivots[installed].assign(n, 0);
      std::vector<Z> work(static_cast<size_t>(64 * n));
      const rvn_int lwork = 64 * n;
      rvn_int info = -1;
      zhetrf_(uplo, &n, z(factors[installed]), &n, pivots[installed].data(), z(work), &lwork, &info);
      ASSERT_EQ(info, 0);
    }
    ASSERT_EQ(reports.steps.size(), 3u);
    EXPECT_GE(reports.steps[0], 252);
    EXPECT_EQ(reports.steps[2], n);
    EXPECT_EQ(reports.stage, "ZHETRF");
    EXPECT_EQ(factors[0], factors[1]);
    EXPECT_EQ(pivots[0], pivots[1]);
  }
}

TEST_F(Progress, ComplexGetrfReports) {
  const rvn_int n = 300;
  std::vector<std::complex<double>> a(static_cast<size_t>(n * n));
  std::mt19937_64 gen(19);
  std::uniform_real_distribution<double> u(-1, 1);
  for (auto& v : a) v = {u(gen), u(gen)};
  std::vector<rvn_int> ipiv(n);
  rvn_int info = -1;
  zgetrf_(&n, &n, reinterpret_cast<RVN_Complex16*>(a.data()), &n, ipiv.data(), &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(reports.steps, blocks(n));
  EXPECT_EQ(reports.stage, "ZGETRF");
}

}  // namespace
