// Plain references for the C LAPACK interface tests: the element sets of
// every matrix kind as lists of offsets, written from the storage
// definitions rather than from the library's loops.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <set>

#include <gtest/gtest.h>

#include "lapacke/api.hpp"
#include "rvn_types.h"

namespace lk {

using offsets = std::set<int64_t>;
inline constexpr int kRow = 101, kCol = 102;
inline constexpr int kLayouts[] = {kCol, kRow};
using Elements = ::testing::Types<float, double, RVN_Complex8, RVN_Complex16>;
// Every check and conversion by element type, through the exported names.
namespace x = rvn::lapacke::x;

inline int64_t full_at(int layout, int64_t i, int64_t j, int64_t ld) { return layout == kCol ? i + j * ld : i * ld + j; }

// Full storage: rows x cols, element (i, j) kept when keep(i, j).
template <class Keep> offsets full(int layout, int64_t m, int64_t n, int64_t ld, Keep keep) {
  offsets s;
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < n; ++j)
      if (keep(i, j)) s.insert(full_at(layout, i, j, ld));
  return s;
}
inline offsets ge(int layout, int64_t m, int64_t n, int64_t ld) {
  return full(layout, m, n, ld, [](int64_t, int64_t) { return true; });
}
inline offsets tr(int layout, bool upper, bool unit, int64_t n, int64_t ld) {
  return full(layout, n, n, ld, [=](int64_t i, int64_t j) { return (upper ? i <= j : i >= j) && !(unit && i == j); });
}
inline offsets hs(int layout, int64_t n, int64_t ld) {
  return full(layout, n, n, ld, [](int64_t i, int64_t j) { return i <= j + 1; });
}
// Band storage: element (i, j) in band row ku + i - j.
inline int64_t band_at(int layout, int64_t i, int64_t j, int64_t ku, int64_t ld) {
  const int64_t r = ku + i - j;
  return layout == kCol ? r + j * ld : r * ld + j;
}
inline offsets gb(int layout, int64_t m, int64_t n, int64_t kl, int64_t ku, int64_t ld, bool skip_diag = false) {
  offsets s;
  for (int64_t j = 0; j < n; ++j)
    for (int64_t i = 0; i < m; ++i)
      if (i >= j - ku && i <= j + kl && !(skip_diag && i == j)) s.insert(band_at(layout, i, j, ku, ld));
  return s;
}
// Packed storage of one triangle.
inline int64_t packed_at(int layout, bool upper, int64_t i, int64_t j, int64_t n) {
  // Column-major upper and row-major lower: line j (the larger index) from j(j+1)/2, diagonal last.
  const bool first_sequence = (layout == kCol) == upper;
  if (!upper) std::swap(i, j);  // now i <= j
  if (first_sequence) return j * (j + 1) / 2 + i;
  // The other sequence: line i (the smaller index) from i(2n-i+1)/2, diagonal first.
  return i * (2 * n - i + 1) / 2 + (j - i);
}
inline offsets tp(int layout, bool upper, bool unit, int64_t n) {
  offsets s;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j)
      if ((upper ? i <= j : i >= j) && !(unit && i == j)) s.insert(packed_at(layout, upper, i, j, n));
  return s;
}

template <class T> T value(double v) {
  if constexpr (std::is_same_v<T, RVN_Complex8>) return T{static_cast<float>(v), static_cast<float>(-v)};
  else if constexpr (std::is_same_v<T, RVN_Complex16>) return T{v, -v};
  else return static_cast<T>(v);
}
template <class T> T nan_value(bool imag_only) {
  if constexpr (std::is_same_v<T, RVN_Complex8>) return imag_only ? T{1.0f, NAN} : T{NAN, 1.0f};
  else if constexpr (std::is_same_v<T, RVN_Complex16>) return imag_only ? T{1.0, NAN} : T{NAN, 1.0};
  else return static_cast<T>(NAN);
}
template <class T> bool same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, RVN_Complex8> || std::is_same_v<T, RVN_Complex16>) return a.real == b.real && a.imag == b.imag;
  else return a == b;
}

}  // namespace lk
