// Element types of the C LAPACK interface seen generically: the real type
// of an element, its NaN test and its contribution to a NaN sum.
#pragma once

#include <type_traits>

#include "rvn/dims.hpp"
#include "rvn_types.h"

namespace rvn::lapacke {

template <class T> struct element { using real = T; static constexpr bool complex = false; };
template <> struct element<RVN_Complex8> { using real = float; static constexpr bool complex = true; };
template <> struct element<RVN_Complex16> { using real = double; static constexpr bool complex = true; };
template <class T> using real_of = typename element<std::remove_cv_t<T>>::real;
template <class T> inline constexpr bool is_complex = element<std::remove_cv_t<T>>::complex;

// An element is NaN when it compares unequal to itself; a complex element
// when its real part (tested first) or its imaginary part is.
template <class T> inline bool is_nan(const T& v) {
  if constexpr (is_complex<T>) {
    return v.real != v.real || v.imag != v.imag;
  } else {
    return v != v;
  }
}

// The sum of the values of an element (both parts of a complex one).
template <class T> inline real_of<T> parts(const T& v) {
  if constexpr (is_complex<T>) {
    return v.real + v.imag;
  } else {
    return v;
  }
}

inline constexpr rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }
inline constexpr rvn_int imin(rvn_int a, rvn_int b) { return a < b ? a : b; }
inline constexpr rvn_int imax(rvn_int a, rvn_int b) { return a > b ? a : b; }

inline constexpr int kRowMajor = 101;
inline constexpr int kColMajor = 102;

}  // namespace rvn::lapacke
