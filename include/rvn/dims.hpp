// Sums of dimensions for argument tests and sizes. A band width, an order
// and a count are each free to be as large as an API integer, so a bound
// such as 2 kl + ku + 1 is formed in 128 bits, where no choice of them can
// wrap: a leading dimension compared with it fails whenever the bound does
// not fit. dim_count gives the same sum as a count, saturated at the
// largest API integer (a count that no allocation or array can meet).
#pragma once

#include <cstdint>

namespace rvn {

template <class... T>
constexpr __int128 dim_sum(T... terms) {
  return (static_cast<__int128>(terms) + ... + 0);
}

template <class... T>
constexpr int64_t dim_count(T... terms) {
  const __int128 s = dim_sum(terms...);
  return s > INT64_MAX ? INT64_MAX : s < INT64_MIN ? INT64_MIN : static_cast<int64_t>(s);
}

}  // namespace rvn
