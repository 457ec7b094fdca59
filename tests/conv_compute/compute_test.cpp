// Convolution and correlation computed by the stand-in core through the
// layer, against a plain direct sum: every precision, both jobs, the
// direct, Fourier and automatic modes, one and two dimensions, the X
// forms, strides, start and decimation, copies, and the core's statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "rvn/core/conv.h"
#include "rvn_conv.h"

namespace {

using cd = std::complex<double>;

// The entries of one precision, C convention, and its element type.
template <class E>
struct Entries {
  int32_t (*conv_new)(rvn_conv_task*, rvn_int, rvn_int, const rvn_int*, const rvn_int*, const rvn_int*);
  int32_t (*corr_new)(rvn_conv_task*, rvn_int, rvn_int, const rvn_int*, const rvn_int*, const rvn_int*);
  int32_t (*conv_newx)(rvn_conv_task*, rvn_int, rvn_int, const rvn_int*, const rvn_int*, const rvn_int*, const E*,
                       const rvn_int*);
  int32_t (*exec)(rvn_conv_task, const E*, const rvn_int*, const E*, const rvn_int*, E*, const rvn_int*);
  int32_t (*execx)(rvn_conv_task, const E*, const rvn_int*, E*, const rvn_int*);
  int32_t (*exec1d)(rvn_conv_task, const E*, rvn_int, const E*, rvn_int, E*, rvn_int);
  int32_t (*corr_new1d)(rvn_conv_task*, rvn_int, rvn_int, rvn_int, rvn_int);
  double tolerance;
};
template <class E>
Entries<E> entries();
#define ENTRIES(E, p, tolerance)                                                                             \
  template <>                                                                                                \
  Entries<E> entries<E>() {                                                                                  \
    return {vsl##p##ConvNewTask, vsl##p##CorrNewTask, vsl##p##ConvNewTaskX, vsl##p##ConvExec, vsl##p##ConvExecX, \
            vsl##p##CorrExec1D, vsl##p##CorrNewTask1D, tolerance};                                           \
  }
ENTRIES(float, s, 2e-5)
ENTRIES(double, d, 1e-12)
ENTRIES(RVN_Complex8, c, 2e-5)
ENTRIES(RVN_Complex16, z, 1e-12)
#undef ENTRIES

cd widen(float v) { return v; }
cd widen(double v) { return v; }
cd widen(RVN_Complex8 v) { return {v.real, v.imag}; }
cd widen(RVN_Complex16 v) { return {v.real, v.imag}; }
template <class E>
E narrow(cd v);
template <>
float narrow<float>(cd v) { return static_cast<float>(v.real()); }
template <>
double narrow<double>(cd v) { return v.real(); }
template <>
RVN_Complex8 narrow<RVN_Complex8>(cd v) { return {static_cast<float>(v.real()), static_cast<float>(v.imag())}; }
template <>
RVN_Complex16 narrow<RVN_Complex16>(cd v) { return {v.real(), v.imag()}; }

template <class E>
std::vector<E> random_data(size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<E> v(n);
  for (auto& e : v) e = narrow<E>({u(g), u(g)});
  return v;
}

// The plain sum, dense arrays with the first dimension fastest:
//   conv z[j] = sum_i x[i] y[k - i], corr z[j] = sum_i x[i] y[k + i],
//   k = start + j * decimation in each dimension.
struct Geometry {
  std::vector<int64_t> nx, ny, nz, start, dec;
};
template <class E>
std::vector<cd> reference(bool corr, const Geometry& g, const std::vector<E>& x, const std::vector<E>& y) {
  const size_t n = g.nx.size();
  auto total = [](const std::vector<int64_t>& s) {
    int64_t c = 1;
    for (int64_t v : s) c *= v;
    return c;
  };
  std::vector<cd> z(total(g.nz));
  std::vector<int64_t> j(n, 0), i(n, 0);
  for (size_t zk = 0; zk < z.size(); ++zk) {
    cd sum = 0;
    std::fill(i.begin(), i.end(), 0);
    for (int64_t xk = 0; xk < total(g.nx); ++xk) {
      int64_t yoff = 0, ystep = 1;
      bool inside = true;
      for (size_t d = 0; d < n; ++d) {
        const int64_t k = g.start[d] + j[d] * g.dec[d];
        const int64_t m = corr ? k + i[d] : k - i[d];
        if (m < 0 || m >= g.ny[d]) inside = false;
        yoff += m * ystep;
        ystep *= g.ny[d];
      }
      if (inside) sum += widen(x[xk]) * widen(y[yoff]);
      for (size_t d = 0; d < n; ++d) {
        if (++i[d] < g.nx[d]) break;
        i[d] = 0;
      }
    }
    z[zk] = sum;
    for (size_t d = 0; d < n; ++d) {
      if (++j[d] < g.nz[d]) break;
      j[d] = 0;
    }
  }
  return z;
}

template <class E>
void expect_near(const std::vector<E>& got, const std::vector<cd>& want, double tol) {
  double scale = 1;
  for (const cd& w : want) scale = std::max(scale, std::abs(w));
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(std::abs(widen(got[k]) - want[k]), 0.0, tol * scale) << k;
}

// The whole result: the default start and decimation.
Geometry full(bool corr, std::vector<int64_t> nx, std::vector<int64_t> ny) {
  Geometry g{nx, ny, {}, {}, {}};
  for (size_t d = 0; d < nx.size(); ++d) {
    g.nz.push_back(nx[d] + ny[d] - 1);
    g.start.push_back(corr ? 1 - nx[d] : 0);
    g.dec.push_back(1);
  }
  return g;
}

struct Shape {
  std::vector<int64_t> nx, ny;
};
const Shape kShapes[] = {{{5}, {7}}, {{1}, {9}}, {{100}, {37}}, {{3, 4}, {5, 2}}, {{6, 1}, {2, 9}}};

template <class E>
class ConvCompute : public ::testing::Test {};
using Types = ::testing::Types<float, double, RVN_Complex8, RVN_Complex16>;
TYPED_TEST_SUITE(ConvCompute, Types);

// Both jobs in every mode give the whole result of the plain sum.
TYPED_TEST(ConvCompute, WholeResultInEveryMode) {
  const auto e = entries<TypeParam>();
  for (const Shape& s : kShapes) {
    for (bool corr : {false, true}) {
      for (rvn_int mode : {RVN_CONV_MODE_DIRECT, RVN_CONV_MODE_FFT, RVN_CONV_MODE_AUTO}) {
        SCOPED_TRACE(std::to_string(s.nx.size()) + "-D x " + std::to_string(s.nx[0]) + (corr ? " corr" : " conv") +
                     " mode " + std::to_string(mode));
        const Geometry g = full(corr, s.nx, s.ny);
        std::vector<TypeParam> xs = random_data<TypeParam>(
            static_cast<size_t>(s.nx[0] * (s.nx.size() > 1 ? s.nx[1] : 1)), 11);
        std::vector<TypeParam> ys = random_data<TypeParam>(
            static_cast<size_t>(s.ny[0] * (s.ny.size() > 1 ? s.ny[1] : 1)), 12);
        std::vector<TypeParam> z(static_cast<size_t>(g.nz[0] * (g.nz.size() > 1 ? g.nz[1] : 1)));
        rvn_conv_task task = nullptr;
        const rvn_int dims = static_cast<rvn_int>(s.nx.size());
        ASSERT_EQ((corr ? e.corr_new : e.conv_new)(&task, mode, dims, s.nx.data(), s.ny.data(), g.nz.data()), 0);
        ASSERT_EQ(e.exec(task, xs.data(), nullptr, ys.data(), nullptr, z.data(), nullptr), 0);
        expect_near(z, reference(corr, g, xs, ys), e.tolerance);
        EXPECT_EQ(vslConvDeleteTask(&task), 0);
        EXPECT_EQ(task, nullptr);
      }
    }
  }
}

// A part of the result: start, decimation and an output shape that runs
// past the end (zeros there), in two dimensions, both modes.
TYPED_TEST(ConvCompute, StartAndDecimation) {
  const auto e = entries<TypeParam>();
  for (bool corr : {false, true}) {
    for (rvn_int mode : {RVN_CONV_MODE_DIRECT, RVN_CONV_MODE_FFT}) {
      Geometry g{{4, 3}, {6, 5}, {5, 4}, {corr ? -2 : 1, 0}, {2, 3}};
      const auto x = random_data<TypeParam>(12, 3), y = random_data<TypeParam>(30, 4);
      std::vector<TypeParam> z(20);
      rvn_conv_task task = nullptr;
      ASSERT_EQ((corr ? e.corr_new : e.conv_new)(&task, mode, 2, g.nx.data(), g.ny.data(), g.nz.data()), 0);
      ASSERT_EQ((corr ? vslCorrSetStart : vslConvSetStart)(task, g.start.data()), 0);
      ASSERT_EQ(vslCorrSetDecimation(task, g.dec.data()), 0);
      ASSERT_EQ(e.exec(task, x.data(), nullptr, y.data(), nullptr, z.data(), nullptr), 0);
      expect_near(z, reference(corr, g, x, y), e.tolerance);
      vslCorrDeleteTask(&task);
    }
  }
}

// Strided data: every other element of x, y walked backwards, z spread
// three apart; the X forms keep their x from creation on (the caller's
// array changed afterwards changes nothing).
TYPED_TEST(ConvCompute, StridesAndFixedFirstInput) {
  const auto e = entries<TypeParam>();
  for (rvn_int mode : {RVN_CONV_MODE_DIRECT, RVN_CONV_MODE_FFT}) {
    const Geometry g = full(false, {6}, {4});
    const auto x = random_data<TypeParam>(6, 5), y = random_data<TypeParam>(4, 6);
    std::vector<TypeParam> xs(12), yr(y.rbegin(), y.rend()), z(27), dense(9);
    for (size_t i = 0; i < 6; ++i) xs[2 * i] = x[i];
    const rvn_int two = 2, back = -1, three = 3;
    rvn_conv_task task = nullptr;
    ASSERT_EQ(e.conv_newx(&task, mode, 1, g.nx.data(), g.ny.data(), g.nz.data(), xs.data(), &two), 0);
    xs.assign(12, narrow<TypeParam>(0));
    ASSERT_EQ(e.execx(task, yr.data(), &back, z.data(), &three), 0);
    for (size_t j = 0; j < 9; ++j) dense[j] = z[3 * j];
    expect_near(dense, reference(false, g, x, y), e.tolerance);
    vslConvDeleteTask(&task);
  }
}

// The one-dimensional forms, a copy of the task, and the Fortran names.
TYPED_TEST(ConvCompute, OneDimensionalFormsAndCopies) {
  const auto e = entries<TypeParam>();
  const Geometry g = full(true, {8}, {5});
  const auto x = random_data<TypeParam>(8, 7), y = random_data<TypeParam>(5, 8);
  std::vector<TypeParam> z(12), z2(12);
  rvn_conv_task task = nullptr, copy = nullptr;
  ASSERT_EQ(e.corr_new1d(&task, RVN_CONV_MODE_FFT, 8, 5, 12), 0);
  const rvn_int direct = RVN_CONV_MODE_DIRECT;
  ASSERT_EQ(vslcorrcopytask_(&copy, &task), 0);
  ASSERT_EQ(vslcorrsetmode_(&copy, &direct), 0);
  ASSERT_EQ(e.exec1d(task, x.data(), 1, y.data(), 1, z.data(), 1), 0);
  ASSERT_EQ(e.exec1d(copy, x.data(), 1, y.data(), 1, z2.data(), 1), 0);
  expect_near(z, reference(true, g, x, y), e.tolerance);
  expect_near(z2, reference(true, g, x, y), e.tolerance);
  EXPECT_EQ(VSLCORRDELETETASK_(&copy), 0);
  EXPECT_EQ(vslcorrdeletetask(&task), 0);
  EXPECT_EQ(task, nullptr);
}

// Single-precision data computed in double precision.
TEST(ConvComputeOnly, InternalPrecision) {
  const Geometry g = full(false, {300}, {300});
  const auto x = random_data<float>(300, 9), y = random_data<float>(300, 10);
  std::vector<float> z(599);
  rvn_conv_task task = nullptr;
  ASSERT_EQ(vslsConvNewTask1D(&task, RVN_CONV_MODE_FFT, 300, 300, 599), 0);
  ASSERT_EQ(vslConvSetInternalPrecision(task, RVN_CONV_DOUBLE), 0);
  ASSERT_EQ(vslsConvExec1D(task, x.data(), 1, y.data(), 1, z.data(), 1), 0);
  const auto want = reference(false, g, x, y);
  for (size_t k = 0; k < z.size(); ++k) EXPECT_NEAR(z[k], want[k].real(), 1e-6 * std::max(1.0, std::abs(want[k])));
  vslConvDeleteTask(&task);
  // Double data cannot be computed in single precision.
  ASSERT_EQ(vsldConvNewTask1D(&task, 0, 3, 3, 5), 0);
  EXPECT_EQ(vslConvSetInternalPrecision(task, RVN_CONV_SINGLE), RVN_CONV_ERROR_PRECISION);
  vslConvDeleteTask(&task);
}

// What the core refuses, with its status.
TEST(ConvComputeOnly, CoreStatuses) {
  const rvn_int s3[2] = {3, 3}, s0[2] = {3, 0}, zero[2] = {0, 1}, dec0[2] = {1, 0};
  const rvn_int s8[8] = {2, 2, 2, 2, 2, 2, 2, 2};
  double d[16] = {};
  rvn_conv_task task = nullptr;
  ASSERT_EQ(vsldConvNewTask(&task, 0, 2, s3, s3, s3), 0);
  rvn_conv_task none = nullptr;
  struct Case {
    const char* what;
    int32_t got, want;
  } cases[] = {
      {"zero shape", vsldConvNewTask(&none, 0, 2, s3, s0, s3), RVN_CONV_ERROR_SHAPE},
      {"null shape", vsldConvNewTask(&none, 0, 2, s3, nullptr, s3), RVN_CONV_ERROR_SHAPE},
      {"no dimensions", vsldConvNewTask(&none, 0, 0, s3, s3, s3), RVN_CONV_ERROR_DIMS},
      {"eight dimensions", vsldConvNewTask(&none, 0, 8, s8, s8, s8), RVN_CONV_ERROR_DIMS},
      {"mode", vsldConvNewTask(&none, 7, 2, s3, s3, s3), RVN_CONV_ERROR_MODE},
      {"null handle address", vsldConvNewTask(nullptr, 0, 2, s3, s3, s3), RVN_CONV_ERROR_NULL_TASK_ADDRESS},
      {"null x", vsldConvExec(task, nullptr, nullptr, d, nullptr, d, nullptr), RVN_CONV_ERROR_NULL_DATA},
      {"zero stride", vsldConvExec(task, d, zero, d, nullptr, d, nullptr), RVN_CONV_ERROR_STRIDE},
      {"no fixed x", vsldConvExecX(task, d, nullptr, d, nullptr), RVN_CONV_ERROR_NO_X},
      {"decimation", vslConvSetDecimation(task, dec0), RVN_CONV_ERROR_DECIMATION},
      {"set mode", vslConvSetMode(task, 3), RVN_CONV_ERROR_MODE},
      {"null task", vsldConvExec(nullptr, d, nullptr, d, nullptr, d, nullptr), RVN_CONV_ERROR_NULL_TASK},
      {"null start", vslConvSetStart(task, nullptr), RVN_CONV_ERROR_EDIT},
      {"one-dimensional form on two", vsldConvExec1D(task, d, 1, d, 1, d, 1), RVN_CONV_ERROR_DIMS},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(none, nullptr);  // no task made, the handle untouched
  EXPECT_EQ(vslConvDeleteTask(&task), 0);
  vslConvDeleteTask(&none);
  EXPECT_EQ(vslConvDeleteTask(&task), RVN_CONV_ERROR_NULL_TASK);
}

}  // namespace
