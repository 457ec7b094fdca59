// Element types of the C LAPACK interface seen generically: the real type
// of an element, its NaN test and its contribution to a NaN sum.
#pragma once

#include <climits>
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

// An API integer argument while the high level sizes its work arrays
// (and the shapes that size them work on): sums, differences and products with it (3 n, n + 2, 2 min(m, n)) are
// formed without wrapping and saturate at the ends of the API range, so
// that a size that does not fit is one no allocation can meet. It reads
// as the caller's value everywhere else.
class sat {
 public:
  constexpr explicit sat(rvn_int v) : v_(v) {}
  constexpr operator rvn_int() const { return v_; }
  static constexpr sat of(__int128 v) {
    return sat(v > LLONG_MAX ? LLONG_MAX : v < -LLONG_MAX ? -LLONG_MAX : static_cast<rvn_int>(v));
  }

 private:
  rvn_int v_;
};
template <class A> constexpr bool is_sat = std::is_same_v<A, sat>;
template <class A, class B>
concept sat_pair = (is_sat<A> || is_sat<B>) && (is_sat<A> || std::is_integral_v<A>) && (is_sat<B> || std::is_integral_v<B>);
template <class A> constexpr __int128 wide(A a) { return static_cast<__int128>(static_cast<rvn_int>(a)); }
template <class A, class B> requires sat_pair<A, B> constexpr sat operator+(A a, B b) { return sat::of(wide(a) + wide(b)); }
template <class A, class B> requires sat_pair<A, B> constexpr sat operator-(A a, B b) { return sat::of(wide(a) - wide(b)); }
template <class A, class B> requires sat_pair<A, B> constexpr sat operator*(A a, B b) { return sat::of(wide(a) * wide(b)); }
template <class A, class B> requires sat_pair<A, B> constexpr sat operator/(A a, B b) { return sat(static_cast<rvn_int>(a) / static_cast<rvn_int>(b)); }
constexpr sat operator-(sat a) { return sat::of(-wide(a)); }
constexpr sat max1(sat v) { return v > 1 ? v : sat(1); }
template <class A, class B> requires sat_pair<A, B> constexpr sat imin(A a, B b) { return sat(imin(static_cast<rvn_int>(a), static_cast<rvn_int>(b))); }
template <class A, class B> requires sat_pair<A, B> constexpr sat imax(A a, B b) { return sat(imax(static_cast<rvn_int>(a), static_cast<rvn_int>(b))); }


inline constexpr int kRowMajor = 101;
inline constexpr int kColMajor = 102;

}  // namespace rvn::lapacke
