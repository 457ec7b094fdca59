// Spies on what the BLAS wrappers reach. A test program that links
// blas_spies.cpp defines every core BLAS entry and x-kernel of the tables,
// and the core services of the trace frame; the executable comes first in
// symbol lookup, so the layer's calls land here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "blas_rows.hpp"

namespace spy {

struct Call {
  std::string entry;
  std::vector<const void*> args;
  std::vector<int32_t> hidden;
  // The register or stack slot after the last parameter: the flag a direct
  // dispatcher hands on to a regular entry that does not declare it.
  const void* tail = nullptr;
};

struct Trace {
  int32_t kind;
  std::string line;
  double seconds;
};

struct Report {
  std::string name;  // exactly `len` characters
  rvn_int position;
  int32_t len;
};

struct State {
  std::vector<Call> core;    // core BLAS entries and x-kernels
  std::vector<Call> checks;  // checkers, in programs that spy on them
  std::vector<Trace> traces;
  std::vector<Report> reports;
  // In call order: "hook", "check", "clock", "core", "print".
  std::vector<std::string> events;
  std::vector<double> readings;  // scripted timer readings, used in order
  size_t next_reading = 0;
  int clock_reads = 0;
  int mode_lookups = 0;
  int hooks = 0;
  const void* adapter = nullptr;   // last address handed to the xerbla hook
  int32_t check_result = 0;        // what spied checkers return
  std::function<void()> on_core;   // runs inside every spied core entry
  std::function<void()> on_check;  // runs inside every spied checker
};

extern State state;
extern int32_t mode;  // the verbose mode the wrappers read through their cache

// Clears the record (the mode is left as it is).
void reset();

// What the spied entries return: every bit significant.
inline constexpr float kFloat = 0x1.fedcbap-3f;
inline constexpr double kDouble = 0x1.23456789abcdep+7;
inline constexpr rvn_int kInt = (rvn_int{1} << 32) + 0x5a5a5;
inline constexpr int32_t kInt32 = -0x3a5a5a5;
void* const kAddr = reinterpret_cast<void*>(0x7654321f0e0);

// The bits a call of a row must hand back, as rvt::Outcome::bits.
uint64_t result_bits(rvt::Res r);

// Called by the generated spies.
void entered(Call&& c);
void checked(Call&& c);
void reported(const char* name, const rvn_int* pos, int32_t len);

template <class T>
T core_result() {
  if constexpr (std::is_same_v<T, float>)
    return kFloat;
  else if constexpr (std::is_same_v<T, double>)
    return kDouble;
  else if constexpr (std::is_same_v<T, rvn_int>)
    return kInt;
  else if constexpr (std::is_same_v<T, int32_t>)
    return kInt32;
  else if constexpr (std::is_same_v<T, void*>)
    return kAddr;
  else
    static_assert(std::is_void_v<T>, "a result kind the spies do not know");
}

// The arguments' addresses, in order.
std::vector<const void*> addresses(const rvt::Row& r, rvt::Args& a, int count);

}  // namespace spy
