// Plain loops that the Level 3 results are compared with: dense column-major
// matrices, op(A) of a triangular, symmetric or Hermitian operand built in
// full, and products computed the slow and obvious way.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

#include "rvn_types.h"

namespace ref {

template <class T>
struct real_of {
  using type = T;
};
template <class R>
struct real_of<std::complex<R>> {
  using type = R;
};
template <class T>
using real_t = typename real_of<T>::type;
template <class T>
constexpr bool is_complex = !std::is_same_v<T, real_t<T>>;

template <class T>
T conj(T v) {
  if constexpr (is_complex<T>)
    return std::conj(v);
  else
    return v;
}
template <class T>
T nan() {
  return T(std::numeric_limits<real_t<T>>::quiet_NaN());
}

// A column-major matrix with a leading dimension of its own.
template <class T>
struct Mat {
  rvn_int rows = 0, cols = 0, ld = 1;
  std::vector<T> v;
  Mat() = default;
  Mat(rvn_int r, rvn_int c, rvn_int ld_, T fill = T(0)) : rows(r), cols(c), ld(ld_), v(ld_ * (c > 0 ? c : 1), fill) {}
  T& operator()(rvn_int i, rvn_int j) { return v[i + j * ld]; }
  const T& operator()(rvn_int i, rvn_int j) const { return v[i + j * ld]; }
  T* data() { return v.data(); }
  const T* data() const { return v.data(); }
};

template <class T>
T random_value(std::mt19937& g) {
  std::uniform_real_distribution<real_t<T>> u(-1, 1);
  if constexpr (is_complex<T>)
    return T(u(g), u(g));
  else
    return u(g);
}

// Random entries in the rows x cols part; the padding rows hold fill.
template <class T>
Mat<T> random_mat(std::mt19937& g, rvn_int rows, rvn_int cols, rvn_int pad = 2, T fill = T(77)) {
  Mat<T> m(rows, cols, rows + pad, fill);
  for (rvn_int j = 0; j < cols; ++j)
    for (rvn_int i = 0; i < rows; ++i) m(i, j) = random_value<T>(g);
  return m;
}

template <class T>
Mat<T> product(const Mat<T>& x, const Mat<T>& y) {
  Mat<T> r(x.rows, y.cols, x.rows > 0 ? x.rows : 1);
  for (rvn_int j = 0; j < y.cols; ++j)
    for (rvn_int i = 0; i < x.rows; ++i) {
      T s(0);
      for (rvn_int k = 0; k < x.cols; ++k) s += x(i, k) * y(k, j);
      r(i, j) = s;
    }
  return r;
}

// The transpose, conjugated when conj_ is set.
template <class T>
Mat<T> transpose(const Mat<T>& x, bool conj_) {
  Mat<T> r(x.cols, x.rows, x.cols > 0 ? x.cols : 1);
  for (rvn_int j = 0; j < x.cols; ++j)
    for (rvn_int i = 0; i < x.rows; ++i) r(j, i) = conj_ ? conj(x(i, j)) : x(i, j);
  return r;
}

// op(A) in full for a triangular A of which only the uplo triangle (and the
// diagonal unless unit) may be read; trans is 'N', 'T' or 'C'.
template <class T>
Mat<T> triangular_op(const Mat<T>& a, rvn_int order, char uplo, char trans, char diag) {
  Mat<T> t(order, order, order > 0 ? order : 1);
  for (rvn_int j = 0; j < order; ++j)
    for (rvn_int i = 0; i < order; ++i) {
      const bool stored = uplo == 'U' ? i <= j : i >= j;
      t(i, j) = i == j && diag == 'U' ? T(1) : stored ? a(i, j) : T(0);
    }
  return trans == 'N' ? t : transpose(t, trans == 'C');
}

// The full symmetric (or Hermitian) matrix whose uplo triangle a holds.
template <class T>
Mat<T> full_symmetric(const Mat<T>& a, rvn_int order, char uplo, bool hermitian) {
  Mat<T> s(order, order, order > 0 ? order : 1);
  for (rvn_int j = 0; j < order; ++j)
    for (rvn_int i = 0; i < order; ++i) {
      const bool stored = uplo == 'U' ? i <= j : i >= j;
      const T v = stored ? a(i, j) : a(j, i);
      s(i, j) = stored || !hermitian ? v : conj(v);
    }
  return s;
}

// Stored triangle of a: entries outside it become NaN, so that reading them
// shows in the result. The diagonal too when unit is set.
template <class T>
void poison_outside(Mat<T>& a, rvn_int order, char uplo, bool unit) {
  for (rvn_int j = 0; j < order; ++j)
    for (rvn_int i = 0; i < order; ++i) {
      const bool stored = uplo == 'U' ? i <= j : i >= j;
      if (!stored || (unit && i == j)) a(i, j) = nan<T>();
    }
}

template <class T>
double tolerance() {
  return std::is_same_v<real_t<T>, float> ? 2e-4 : 1e-11;
}

// Every element of the rows x cols part within tolerance of want (relative
// to the largest magnitude of want), and the padding rows as in before.
template <class T>
::testing::AssertionResult near(const Mat<T>& got, const Mat<T>& want, const Mat<T>* before = nullptr) {
  double scale = 1;
  for (rvn_int j = 0; j < want.cols; ++j)
    for (rvn_int i = 0; i < want.rows; ++i) scale = std::max(scale, double(std::abs(want(i, j))));
  for (rvn_int j = 0; j < got.cols; ++j)
    for (rvn_int i = 0; i < got.ld; ++i) {
      if (i >= got.rows) {
        if (before && !(got(i, j) == (*before)(i, j)))
          return ::testing::AssertionFailure() << "padding changed at " << i << "," << j;
        continue;
      }
      const double err = std::abs(got(i, j) - want(i, j));
      if (!(err <= tolerance<T>() * scale))
        return ::testing::AssertionFailure()
               << "element " << i << "," << j << ": " << got(i, j) << " vs " << want(i, j);
    }
  return ::testing::AssertionSuccess();
}

}  // namespace ref
