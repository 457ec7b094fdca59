// Steps the stand-in core's generated entries share (the generator writes
// the entries from the records as plain C++, which blas.cpp and lapack.cpp
// include): a complex function's value stored through the entry's hidden
// first argument, and a dispatcher's x-kernel, which is its regular
// entry's computation.
#pragma once

#include "rvn/entry_as.hpp"

namespace rvn_si {

// The engine's complex function returns its value in registers; the entry
// stores it where its hidden first argument points.
template <auto Routine, class T, class... A>
[[gnu::always_inline]] inline void stored(T* result, A... a) {
  *result = Routine(a...);
}

// The x-kernel takes the regular entry's computation with the dispatcher's
// arguments; the flag is not the core's to act on here.
template <class R, class F, class... A>
[[gnu::always_inline]] inline R as_regular(F* regular, A... a) {
  return rvn::entry_as<R (*)(A...)>(regular)(a...);
}

}  // namespace rvn_si
