// Spies on what the LAPACK wrappers reach: the spies of the BLAS tests
// (tests/support/blas_spies.hpp: timer, verbose mode, trace printer, the
// xerbla hook, the record) and, from spy_core.cpp, every core LAPACK entry
// of the tables, the progress hook and the head of the xerbla chain; a
// program that also links spy_checkers.cpp spies on the checkers of the
// checked rows.
#pragma once

#include "rows.hpp"
#include "tests/support/blas_spies.hpp"

namespace lspy {

// What the BLAS record does not hold.
struct Extra {
  const void* progress_adapter = nullptr;
  rvn_int check_position = 3;  // a spied checker that fails stores minus this in INFO
  const char* result_buffer = nullptr;  // what a character function's core received
  int32_t result_length = 0;
  std::vector<int64_t> wide_hidden;  // the 64-bit lengths of strings, whole
};
extern Extra extra;

void reset();  // the BLAS record and the above; the mode stays

// Every written API integer (kind IW) is moved by this much by a spied core
// entry, so that the trace shows what the core left.
inline constexpr rvn_int kWritten = 1000;

// What a store passes for each argument, as the spies record it: the
// address, or a by-value argument's value in its place.
std::vector<const void*> words(const lt::Row& r, rvt::Args& a);

template <class T>
const void* word(T v) {
  if constexpr (std::is_pointer_v<T>) return reinterpret_cast<const void*>(v);
  else return reinterpret_cast<const void*>(static_cast<intptr_t>(v));
}

}  // namespace lspy
