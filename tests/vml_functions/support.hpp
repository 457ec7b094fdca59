// What the tests of the vector functions through the real loader and the
// stand-in kernel libraries share: the error reports that reach this
// program's xerbla, a fixture that starts every test from the default mode
// and a clear status, and comparisons in units in the last place.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rvn_vml.h"
#include "standin/vml/rvn_vml_kernel.h"

namespace vml_functions {

struct Report {
  std::string name;
  rvn_int position;
  int32_t length;
};
// Every report since the fixture's set-up (xerbla is defined in
// reports_test.cpp).
std::vector<Report>& reports();

class Vml2 : public ::testing::Test {
 protected:
  void SetUp() override {
    reports().clear();
    vmlClearErrStatus();
    vmlSetMode(RVN_VML_DEFAULT_MODE);
  }
};

// Floating-point values in the order of the reals, as integers.
inline int64_t ordered(float f) {
  int32_t i;
  std::memcpy(&i, &f, sizeof i);
  return i < 0 ? -static_cast<int64_t>(i & 0x7fffffff) : i;
}
inline int64_t ordered(double d) {
  int64_t i;
  std::memcpy(&i, &d, sizeof i);
  return i < 0 ? -(i & 0x7fffffffffffffff) : i;
}

struct Tolerance {
  int ulps = 1;                      // from the reference rounded to the element type
  double abs = 0;                    // or this absolute difference
  bool pole_magnitude_only = false;  // an infinity of either sign will do
};

// The low-accuracy tables are within 3.5 ulp of the exact value, so
// within 4 of its rounding.
constexpr int kLowAccuracyUlps = 4;
inline Tolerance low_accuracy(Tolerance t) {
  if (t.ulps < kLowAccuracyUlps) t.ulps = kLowAccuracyUlps;
  return t;
}

// Empty when got is within tolerance of the reference, else why not.
template <class T>
std::string mismatch(T got, long double want_l, Tolerance tol = {}) {
  const T want = static_cast<T>(want_l);
  if (std::isnan(want)) return std::isnan(got) ? "" : "expected NaN";
  if (std::isnan(got)) return "got NaN";
  if (std::isinf(want)) {
    if (!std::isinf(got)) return "expected an infinity";
    return tol.pole_magnitude_only || std::signbit(got) == std::signbit(want) ? "" : "infinity of the wrong sign";
  }
  if (std::fabs(static_cast<long double>(got) - want_l) <= tol.abs) return "";
  const int64_t d = std::llabs(ordered(got) - ordered(want));
  if (d <= tol.ulps) return "";
  return "off by " + std::to_string(d) + " ulps from " + std::to_string(static_cast<double>(want));
}

// The same value or both NaN; zeros compare by sign as well.
template <class T>
bool same(T got, T want) {
  if (std::isnan(want)) return std::isnan(got);
  return got == want && std::signbit(got) == std::signbit(want);
}

}  // namespace vml_functions
