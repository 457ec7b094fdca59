// The spied core: every BLAS entry and x-kernel of the tables, the timer,
// the verbose mode, the trace printer and the xerbla hook.
#include "blas_spies.hpp"

#include <cstring>

#include "row_macros.hpp"
#include "rvn/core.h"

namespace spy {

State state;
// The wrappers get this variable's address from rvn_serv_verbose_mode, so a test changes the mode
// by assigning here.
int32_t mode = 0;

// A fresh State also drops the callbacks, the scripted readings and check_result, so set those
// after the reset.
void reset() { state = State{}; }

// Copies the value's bytes over a zeroed word just as rvt::outcome does, so narrower kinds compare
// equal with their upper bytes zero; kinds without a case give 0.
uint64_t result_bits(rvt::Res r) {
  uint64_t bits = 0;
  switch (r) {
    case rvt::Res::Float:
      std::memcpy(&bits, &kFloat, sizeof kFloat);
      break;
    case rvt::Res::Double:
      std::memcpy(&bits, &kDouble, sizeof kDouble);
      break;
    case rvt::Res::Int:
      std::memcpy(&bits, &kInt, sizeof kInt);
      break;
    case rvt::Res::Int32:
      std::memcpy(&bits, &kInt32, sizeof kInt32);
      break;
    case rvt::Res::Addr:
      std::memcpy(&bits, &kAddr, sizeof kAddr);
      break;
    default:
      break;
  }
  return bits;
}

// The call is recorded before on_core runs, so the callback already finds it last in state.core.
void entered(Call&& c) {
  state.events.push_back("core");
  state.core.push_back(std::move(c));
  if (state.on_core) state.on_core();
}

void checked(Call&& c) {
  state.events.push_back("check");
  state.checks.push_back(std::move(c));
  if (state.on_check) state.on_check();
}

// The name is taken by length, with no terminator needed; a length of zero or less gives an empty
// name, a null position gives -1, and len is kept as passed.
void reported(const char* name, const rvn_int* pos, int32_t len) {
  state.events.push_back("report");
  state.reports.push_back(Report{std::string(name, len > 0 ? static_cast<size_t>(len) : 0), pos ? *pos : -1, len});
}

std::vector<const void*> addresses(const rvt::Row& r, rvt::Args& a, int count) {
  std::vector<const void*> v;
  for (int i = 1; i <= count; ++i) v.push_back(a.at(i));
  return v;
}

}  // namespace spy

// Every core entry records its argument addresses, its hidden lengths and
// the slot after them, then returns the spies' value of its result kind.
#define RVT_CORE_SPY(entry, R, ...)                                                                        \
  extern "C" RVN_RESULT(R) entry(RVN_PARAMS(__VA_ARGS__) RVT_HPARAMS(__VA_ARGS__), const void* rvt_tail) { \
    spy::Call rvt_call{#entry, {RVN_ARGS(__VA_ARGS__)}, {}, rvt_tail};                                     \
    [[maybe_unused]] std::vector<int32_t>& rvt_hidden = rvt_call.hidden;                                   \
    RVT_HRECORD(__VA_ARGS__)                                                                               \
    spy::entered(std::move(rvt_call));                                                                     \
    return spy::core_result<RVN_RESULT(R)>();                                                              \
  }
// The core name has one underscore after blas where the wrapper variant has two.
#define RVN_BLAS_NC(l, U, R, FMT, ...) RVT_CORE_SPY(rvn_blas_##l, R, __VA_ARGS__)
#define RVN_BLAS_CK(l, U, R, FMT, XN, TESTS, ...) RVT_CORE_SPY(rvn_blas_##l, R, __VA_ARGS__)
#define RVN_BLAS_DIRECT(l, U, R, REG, XK, WHEN, ...) RVT_CORE_SPY(XK, R, __VA_ARGS__)
#include "rvn/blas.def"
#undef RVN_BLAS_NC
#undef RVN_BLAS_CK
#undef RVN_BLAS_DIRECT

extern "C" {
int32_t* rvn_serv_verbose_mode(void) {
  ++spy::state.mode_lookups;
  return &spy::mode;
}

double rvn_serv_dsecnd(void) {
  spy::State& s = spy::state;
  ++s.clock_reads;
  s.events.push_back("clock");
  // Scripted readings go first; after them the count, already raised, is added to 5000, so with
  // two scripted readings the third call returns 5003.
  if (s.next_reading < s.readings.size()) return s.readings[s.next_reading++];
  return 5000.0 + s.clock_reads;
}

void rvn_serv_print_verbose_info(int32_t kind, const char* line, double seconds) {
  spy::state.events.push_back("print");
  // A null line is stored as text, since a std::string cannot be built from a null pointer.
  spy::state.traces.push_back(spy::Trace{kind, line ? line : "(null)", seconds});
}

int rvn_serv_set_xerbla_interface(rvn_xerbla_fn adapter) {
  ++spy::state.hooks;
  spy::state.adapter = reinterpret_cast<const void*>(adapter);
  spy::state.events.push_back("hook");
  return 0;
}
}
