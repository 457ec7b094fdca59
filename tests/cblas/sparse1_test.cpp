// CBLAS sparse Level 1 against plain loops over the same 0-based
// positions, repeated positions included: each element acts after the
// previous one's writes.
#include <cmath>
#include <limits>

#include "support.hpp"

namespace {

using namespace ct;

template <class T>
struct Sp;
#define CT_SP_COMMON(p)                          \
  static constexpr auto axpyi = cblas_##p##axpyi; \
  static constexpr auto gthr = cblas_##p##gthr;   \
  static constexpr auto gthrz = cblas_##p##gthrz; \
  static constexpr auto sctr = cblas_##p##sctr;
template <>
struct Sp<float> {
  CT_SP_COMMON(s)
  static constexpr auto doti = cblas_sdoti;
};
template <>
struct Sp<double> {
  CT_SP_COMMON(d)
  static constexpr auto doti = cblas_ddoti;
};
template <>
struct Sp<RVN_Complex8> {
  CT_SP_COMMON(c)
  static constexpr auto dotci = cblas_cdotci_sub;
  static constexpr auto dotui = cblas_cdotui_sub;
};
template <>
struct Sp<RVN_Complex16> {
  CT_SP_COMMON(z)
  static constexpr auto dotci = cblas_zdotci_sub;
  static constexpr auto dotui = cblas_zdotui_sub;
};

template <class T>
class Sparse1 : public ::testing::Test {
 protected:
  // 37 stored elements over a vector of 50, positions 3 and 11 repeated.
  const rvn_int n = 37, full = 50;
  std::vector<rvn_int> indx;
  std::vector<T> x, y;
  Sparse1() {
    for (rvn_int i = 0; i < n; ++i) indx.push_back((i * 17 + 5) % full);
    indx[7] = indx[2] = 3;
    indx[30] = indx[20] = 11;
    for (const Z& v : random_vec(n, 1, kComplex<T>)) x.push_back(from<T>(v));
    for (const Z& v : random_vec(full, 2, kComplex<T>)) y.push_back(from<T>(v));
  }
  const T a = from<T>(kComplex<T> ? Z(0.6, -1.1) : Z(0.6));
};
using Types = ::testing::Types<float, double, RVN_Complex8, RVN_Complex16>;
TYPED_TEST_SUITE(Sparse1, Types);

// The elementwise routines in the element precision: the results equal
// the loops' to the bit.
TYPED_TEST(Sparse1, ScatterGatherAndUpdate) {
  using T = TypeParam;
  using E = std::conditional_t<kComplex<T>, std::complex<real_t<T>>, T>;
  auto e = [](const T& v) {
    if constexpr (kComplex<T>) return E(v.real, v.imag);
    else return v;
  };
  const rvn_int n = this->n;
  const auto& ix = this->indx;
  std::vector<T> y = this->y, x(n);

  // y[indx[i]] += a x[i], one element after the other.
  std::vector<E> want(y.size());
  for (size_t i = 0; i < y.size(); ++i) want[i] = e(y[i]);
  for (rvn_int i = 0; i < n; ++i) {
    if constexpr (kComplex<T>) {
      const E a = e(this->a), xi = e(this->x[i]);
      want[ix[i]] = E((a.real() * xi.real() - a.imag() * xi.imag()) + want[ix[i]].real(),
                      (a.real() * xi.imag() + a.imag() * xi.real()) + want[ix[i]].imag());
    } else {
      want[ix[i]] = (this->a * this->x[i]) + want[ix[i]];
    }
  }
  Sp<T>::axpyi(n, sc(this->a), this->x.data(), ix.data(), y.data());
  for (size_t i = 0; i < y.size(); ++i) EXPECT_EQ(e(y[i]), want[i]) << "axpyi at " << i;

  Sp<T>::gthr(n, y.data(), x.data(), ix.data());
  for (rvn_int i = 0; i < n; ++i) EXPECT_EQ(e(x[i]), e(y[ix[i]])) << "gthr at " << i;

  // A repeated position is gathered once, then zero.
  std::vector<T> z = y;
  Sp<T>::gthrz(n, z.data(), x.data(), ix.data());
  std::vector<bool> seen(y.size());
  for (rvn_int i = 0; i < n; ++i) {
    EXPECT_EQ(e(x[i]), seen[ix[i]] ? E{} : e(y[ix[i]])) << "gthrz at " << i;
    seen[ix[i]] = true;
  }
  for (size_t i = 0; i < y.size(); ++i) EXPECT_EQ(e(z[i]), seen[i] ? E{} : e(y[i])) << "gthrz leaves " << i;

  // The later element of a repeated position wins.
  std::vector<T> s = this->y;
  std::vector<E> ws(s.size());
  for (size_t i = 0; i < s.size(); ++i) ws[i] = e(s[i]);
  for (rvn_int i = 0; i < n; ++i) ws[ix[i]] = e(this->x[i]);
  Sp<T>::sctr(n, this->x.data(), ix.data(), s.data());
  for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(e(s[i]), ws[i]) << "sctr at " << i;
}

TYPED_TEST(Sparse1, DotProducts) {
  using T = TypeParam;
  const rvn_int n = this->n;
  const auto& ix = this->indx;
  Z want_u = 0, want_c = 0;
  for (rvn_int i = 0; i < n; ++i) {
    want_u += to(this->x[i]) * to(this->y[ix[i]]);
    want_c += std::conj(to(this->x[i])) * to(this->y[ix[i]]);
  }
  if constexpr (kComplex<T>) {
    T u{9, 9}, c{9, 9};
    Sp<T>::dotui(n, this->x.data(), ix.data(), this->y.data(), &u);
    Sp<T>::dotci(n, this->x.data(), ix.data(), this->y.data(), &c);
    EXPECT_LT(std::abs(to(u) - want_u), 10 * tolerance<T>());
    EXPECT_LT(std::abs(to(c) - want_c), 10 * tolerance<T>());
    for (rvn_int empty : {0, -3}) {
      T r{9, 9};
      Sp<T>::dotci(empty, this->x.data(), ix.data(), this->y.data(), &r);
      EXPECT_EQ(to(r), Z(0, 0));
      Sp<T>::dotui(empty, this->x.data(), ix.data(), this->y.data(), &r);
      EXPECT_EQ(to(r), Z(0, 0));
    }
  } else {
    EXPECT_LT(std::abs(Sp<T>::doti(n, this->x.data(), ix.data(), this->y.data()) - want_u.real()),
              10 * tolerance<T>());
    EXPECT_EQ(Sp<T>::doti(0, this->x.data(), ix.data(), this->y.data()), 0);
    EXPECT_EQ(Sp<T>::doti(-3, this->x.data(), ix.data(), this->y.data()), 0);
  }
}

// The single complex dot products keep one running sum per part, each
// product rounded in single precision before it is added.
TEST(Sparse1Exact, SingleComplexSumsInOrder) {
  const rvn_int n = 200;
  std::vector<RVN_Complex8> x(n), y(n + 3);
  std::vector<rvn_int> ix(n);
  const auto xv = random_vec(n, 5, true), yv = random_vec(n + 3, 6, true);
  for (rvn_int i = 0; i < n; ++i) x[i] = from<RVN_Complex8>(xv[i]), ix[i] = (i * 7) % (n + 3);
  for (rvn_int i = 0; i < n + 3; ++i) y[i] = from<RVN_Complex8>(yv[i]);
  float cr = 0, ci = 0, ur = 0, ui = 0;
  for (rvn_int i = 0; i < n; ++i) {
    const float xr = x[i].real, xi = x[i].imag, yr = y[ix[i]].real, yi = y[ix[i]].imag;
    const float p1 = xr * yr, p2 = yi * xi, p3 = xr * yi, p4 = yr * xi;
    cr += p1 + p2, ci += p3 - p4;
    ur += p1 - p2, ui += p3 + p4;
  }
  RVN_Complex8 c, u;
  cblas_cdotci_sub(n, x.data(), ix.data(), y.data(), &c);
  cblas_cdotui_sub(n, x.data(), ix.data(), y.data(), &u);
  EXPECT_EQ(c.real, cr);
  EXPECT_EQ(c.imag, ci);
  EXPECT_EQ(u.real, ur);
  EXPECT_EQ(u.imag, ui);
  // i times i: conjugated 1, plain -1.
  const RVN_Complex8 i1{0, 1};
  const rvn_int zero = 0;
  cblas_cdotci_sub(1, &i1, &zero, &i1, &c);
  cblas_cdotui_sub(1, &i1, &zero, &i1, &u);
  EXPECT_EQ(to(c), Z(1, 0));
  EXPECT_EQ(to(u), Z(-1, 0));
}

TEST(Sparse1Special, ZeroScaleAndIdentityRotation) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const rvn_int ix[3] = {0, 2, 2};
  const double x[3] = {inf, nan, 1};
  // A zero scale, of either sign, touches nothing even where x is not finite.
  for (double a : {0.0, -0.0}) {
    double y[3] = {1, 2, 3};
    cblas_daxpyi(3, a, x, ix, y);
    EXPECT_EQ(y[0], 1);
    EXPECT_EQ(y[2], 3);
  }
  double y[3] = {1, 2, 3};
  cblas_daxpyi(3, nan, x, ix, y);
  EXPECT_TRUE(std::isnan(y[0]) && std::isnan(y[2]));
  EXPECT_EQ(y[1], 2);
  // Repeated positions add one after the other.
  const double x2[2] = {0.5, 0.25};
  const rvn_int same[2] = {2, 2};
  double y2[3] = {0, 0, 1};
  cblas_daxpyi(2, 4.0, x2, same, y2);
  EXPECT_EQ(y2[2], 1 + 2 + 1);

  const RVN_Complex8 cx[2] = {{1, 2}, {3, 4}};
  RVN_Complex8 cy[3] = {{1, 1}, {1, 1}, {1, 1}};
  const RVN_Complex8 zero{0, 0}, imag{0, 1};
  cblas_caxpyi(2, &zero, cx, ix, cy);
  EXPECT_EQ(to(cy[0]), Z(1, 1));
  cblas_caxpyi(2, &imag, cx, ix, cy);
  EXPECT_EQ(to(cy[0]), Z(1 - 2, 1 + 1));
  EXPECT_EQ(to(cy[2]), Z(1 - 4, 1 + 3));

  // The identity rotation writes nothing: a NaN in x would otherwise
  // reach y.
  for (double s : {0.0, -0.0}) {
    double rx[2] = {nan, 2}, ry[3] = {5, 6, 7};
    const rvn_int rix[2] = {0, 2};
    cblas_droti(2, rx, rix, ry, 1.0, s);
    EXPECT_TRUE(std::isnan(rx[0]));
    EXPECT_EQ(ry[0], 5);
    EXPECT_EQ(ry[2], 7);
  }
  double rx[2] = {1, 2}, ry[3] = {5, 6, 7};
  const rvn_int rix[2] = {0, 2};
  cblas_droti(2, rx, rix, ry, -1.0, 0.0);
  EXPECT_EQ(rx[0], -1);
  EXPECT_EQ(rx[1], -2);
  EXPECT_EQ(ry[0], -5);
  EXPECT_EQ(ry[1], 6);
  EXPECT_EQ(ry[2], -7);
  // A true rotation from the old values of both.
  float fx[1] = {1}, fy[1] = {2};
  const rvn_int fix[1] = {0};
  cblas_sroti(1, fx, fix, fy, 0.6f, 0.8f);
  EXPECT_FLOAT_EQ(fx[0], 0.6f * 1 + 0.8f * 2);
  EXPECT_FLOAT_EQ(fy[0], -(0.8f * 1) + 0.6f * 2);
}

TEST(Sparse1Special, GatherAndScatterRepeats) {
  float y[6] = {0, 1, 2, 3, 4, 5};
  const float x[2] = {1, 2};
  const rvn_int three[2] = {3, 3};
  cblas_ssctr(2, x, three, y);
  EXPECT_EQ(y[3], 2);
  double dy[6] = {0, 1, 2, 3, 4, 5.5}, dx[2] = {9, 9};
  const rvn_int five[2] = {5, 5};
  cblas_dgthrz(2, dy, dx, five);
  EXPECT_EQ(dx[0], 5.5);
  EXPECT_EQ(dx[1], 0);
  EXPECT_EQ(dy[5], 0);
}

}  // namespace
