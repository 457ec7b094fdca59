// CBLAS Level 1: the index searches' 0-based results and quick returns,
// the complex dot products through the result address, and the adapters'
// handling of by-value arguments.
#include "support.hpp"

namespace {

using namespace ct;

TEST(Level1, IndexSearches) {
  const float s[5] = {1, -7, 3, 7, -0.5f};
  const double d[5] = {1, -7, 3, 7, -0.5};
  const RVN_Complex8 c[4] = {{1, 1}, {-3, 2}, {0.5f, 0}, {3, -2}};
  const RVN_Complex16 z[4] = {{1, 1}, {-3, 2}, {0.5, 0}, {3, -2}};
  // First index of the largest / smallest |x| (|re| + |im| for complex).
  EXPECT_EQ(cblas_isamax(5, s, 1), 1);
  EXPECT_EQ(cblas_idamax(5, d, 1), 1);
  EXPECT_EQ(cblas_icamax(4, c, 1), 1);
  EXPECT_EQ(cblas_izamax(4, z, 1), 1);
  EXPECT_EQ(cblas_isamin(5, s, 1), 4);
  EXPECT_EQ(cblas_idamin(5, d, 1), 4);
  EXPECT_EQ(cblas_icamin(4, c, 1), 2);
  EXPECT_EQ(cblas_izamin(4, z, 1), 2);
  // With a stride: elements 0, 2, 4.
  EXPECT_EQ(cblas_idamax(3, d, 2), 1);
  EXPECT_EQ(cblas_idamin(3, d, 2), 2);
  // Nothing to search.
  for (rvn_int n : {0, -2}) {
    EXPECT_EQ(cblas_isamax(n, s, 1), 0);
    EXPECT_EQ(cblas_izamin(n, z, 1), 0);
  }
  for (rvn_int inc : {0, -1}) {
    EXPECT_EQ(cblas_idamax(5, d, inc), 0);
    EXPECT_EQ(cblas_icamin(4, c, inc), 0);
  }
}

TEST(Level1, ComplexDotProductsThroughTheResultAddress) {
  const RVN_Complex16 x[2] = {{1, 2}, {3, -1}}, y[2] = {{0, 1}, {2, 2}};
  RVN_Complex16 r{9, 9};
  // sum conj(x) y = (1-2i)(i) + (3+i)(2+2i) = (2+i) + (4+8i)
  cblas_zdotc_sub(2, x, 1, y, 1, &r);
  EXPECT_EQ(to(r), Z(6, 9));
  // sum x y = (1+2i)(i) + (3-i)(2+2i) = (-2+i) + (8+4i)
  cblas_zdotu_sub(2, x, 1, y, 1, &r);
  EXPECT_EQ(to(r), Z(6, 5));
  const RVN_Complex8 cx[2] = {{1, 2}, {3, -1}}, cy[2] = {{2, 2}, {0, 1}};
  RVN_Complex8 c{9, 9};
  cblas_cdotc_sub(2, cx, 1, cy, -1, &c);
  EXPECT_EQ(to(c), Z(6, 9));
  cblas_cdotu_sub(2, cx, 1, cy, -1, &c);
  EXPECT_EQ(to(c), Z(6, 5));
}

TEST(Level1, ScalarsByValue) {
  clear_reports();
  double x[4] = {1, 2, 3, 4}, y[4] = {1, 1, 1, 1};
  cblas_daxpy(4, 2.0, x, 1, y, 1);
  EXPECT_EQ(y[3], 9);
  cblas_daxpby(2, 1.0, x, 2, -1.0, y, 2);
  EXPECT_EQ(y[0], 1 - 3);
  EXPECT_EQ(y[2], 3 - 7);
  EXPECT_EQ(cblas_ddot(4, x, 1, x, 1), 30);
  EXPECT_FLOAT_EQ(cblas_sdsdot(2, 0.5f, std::vector<float>{1, 2}.data(), 1, std::vector<float>{3, 4}.data(), 1),
                  11.5f);
  double c = 0, s = 0, a = 3, b = 4;
  cblas_drotg(&a, &b, &c, &s);
  EXPECT_DOUBLE_EQ(a, 5);
  EXPECT_DOUBLE_EQ(c, 0.6);
  double rx[2] = {1, 0}, ry[2] = {0, 1};
  cblas_drot(2, rx, 1, ry, 1, c, s);
  EXPECT_DOUBLE_EQ(rx[0], 0.6);
  EXPECT_DOUBLE_EQ(ry[0], -0.8);
  RVN_Complex8 cv[2] = {{1, 2}, {3, 4}};
  cblas_csscal(2, 2.0f, cv, 1);
  EXPECT_EQ(to(cv[1]), Z(6, 8));
  const RVN_Complex16 za{0, 1};
  RVN_Complex16 zv[1] = {{1, 2}};
  cblas_zscal(1, &za, zv, 1);
  EXPECT_EQ(to(zv[0]), Z(-2, 1));
  EXPECT_DOUBLE_EQ(cblas_dznrm2(1, zv, 1), std::sqrt(5.0));
  EXPECT_FLOAT_EQ(cblas_scabs1(&cv[0]), 6);
  // rotmg updates d1, d2, b1 and param in place; b2 is a value.
  double d1 = 1, d2 = 1, b1 = 1, param[5] = {};
  cblas_drotmg(&d1, &d2, &b1, 0.0, param);
  EXPECT_EQ(param[0], -2);  // b2 0: the identity
  expect_no_report();
}

}  // namespace
