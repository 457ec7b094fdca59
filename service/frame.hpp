// The wrapper frame of every family, told once.
//
// A family's row becomes a row type, generated from its record, that
// says what differs: the result kind, the hooks, the checker, the core
// entry and, for a traced row, the timing rule and the trace line. Each
// name variant of the row is an exported function that enters the one step
// sequence, rvn::enter<Row>, with its own cached mode address (a traced
// row) or rvn::Untraced (a row that reads no mode, times nothing and
// writes no trace line):
//
//   install the row's hooks; read the verbose mode (traced); run the
//   checker;
//   accepted and mode 0, or untraced: call the core and return;
//   accepted otherwise:  the traced body (time the core call in mode 1,
//                        format the trace line, hand it to the printer);
//   rejected:            no core call; the trace line still, when the
//                        mode asks for one; the result is null.
//
// The traced and rejected bodies are out of line, one per row, shared by
// the row's name variants; the mode-0 path stays inline in each variant.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "checks.hpp"
#include "rvn/core/service.h"
#include "rvn/entry_as.hpp"
#include "rvn/export.h"
#include "rvn/kinds.h"
#include "rvn/names.h"

namespace rvn {

// One per name variant: the address of the core's verbose mode once
// resolved, until then the address of a read-only -1 of the variant's own.
using ModeAddr = std::atomic<const int32_t*>;

inline int32_t read_mode(const ModeAddr& cache) {
  return __atomic_load_n(cache.load(std::memory_order_relaxed), __ATOMIC_RELAXED);
}

inline void resolve_mode(ModeAddr& cache) {
  cache.store(rvn_serv_iface_verbose_mode(), std::memory_order_relaxed);
}

// When the frame takes its second timer reading: while the timing value is
// nonzero (a NaN counts as nonzero), or whenever the mode is 1. They differ
// only when the first reading is exactly 0.0. A row names its rule: NZ, M1,
// or NZM1 (while nonzero after a core call, whenever the mode is 1 after a
// rejected call).
enum class Timing { WhileNonzero, WhenModeOne, WhileNonzeroRejectedModeOne };

template <Timing TM>
inline void second_reading(double& t, int32_t mode) {
  if constexpr (TM == Timing::WhenModeOne) {
    if (mode == 1) t += rvn_serv_iface_dsecnd();
  } else {
    if (t != 0.0) t += rvn_serv_iface_dsecnd();
  }
}

// The rule of a rejected call.
constexpr Timing rejected_timing(Timing tm) {
  return tm == Timing::WhileNonzeroRejectedModeOne ? Timing::WhenModeOne : tm;
}

// The hooks a row installs before anything else on every call: none; the
// xerbla adapter; the xerbla adapter and then the progress adapter; the
// progress adapter alone; or the xerbla, progress and pivot adapters in
// that order. The adapters' addresses are taken through their exported
// names, so a definition elsewhere in the process is what the core gets.
// dynamic installs nothing: an untraced row makes the core's dynamic query
// (its result unused) after its checks passed, before the core call.
enum class Hook { none, xerbla, progress, progress_only, pivot, dynamic };

template <Hook H>
[[gnu::always_inline]] inline void install_hooks() {
  if constexpr (H == Hook::xerbla || H == Hook::progress || H == Hook::pivot)
    rvn_serv_set_xerbla_interface(cdecl_xerbla);
  if constexpr (H == Hook::progress || H == Hook::progress_only || H == Hook::pivot)
    rvn_serv_set_progress_interface(cdecl_progress);
  if constexpr (H == Hook::pivot) rvn_serv_set_pardiso_pivot(cdecl_pardiso_pivot);
}

template <Hook H>
[[gnu::always_inline]] inline void before_core() {
  if constexpr (H == Hook::dynamic) static_cast<void>(rvn_serv_get_dynamic());
}

// What an untraced row's name variants enter with in place of a mode cache.
struct Untraced {};

// An untraced row whose checks answer statuses of their own has a screen in
// place of a checker: screen(status, arguments...) is true to go on to the
// core, or stores the status to return (through answer) and is false.
[[gnu::always_inline]] inline bool answer(int32_t& status, int32_t value) {
  status = value;
  return false;
}

inline constexpr int32_t kTraceKind = 2;
inline constexpr int kTraceBuffer = 200;

template <class Format>
inline void emit_trace(Format&& format, double seconds) {
  char line[kTraceBuffer];
  line[0] = '\0';
  format(line);
  line[kTraceBuffer - 1] = '\0';
  rvn_serv_iface_print_verbose_info(kTraceKind, line, seconds);
}

// Steps after a first mode reading that was not 0: resolve if needed, read
// again, time the core call in mode 1, trace unless the mode is now 0.
template <Timing TM, class R, class Core, class Format>
inline R traced_call(ModeAddr& cache, int32_t first, Core&& core, Format&& format) {
  double t = 0.0;
  if (first == -1) resolve_mode(cache);
  const int32_t mode = read_mode(cache);
  if (mode == 1) t = -rvn_serv_iface_dsecnd();
  if constexpr (std::is_void_v<R>) {
    core();
    if (mode == 0) return;
    second_reading<TM>(t, mode);
    emit_trace(format, t);
  } else {
    R result = core();
    if (mode == 0) return result;
    second_reading<TM>(t, mode);
    emit_trace(format, t);
    return result;
  }
}

// After the checker reported a bad argument: the core is not called; the
// trace line, when the mode asks for one, carries the interval between two
// back-to-back readings in mode 1.
template <Timing TM, class Format>
inline void rejected_call(ModeAddr& cache, int32_t first, Format&& format) {
  if (first == -1) resolve_mode(cache);
  const int32_t mode = read_mode(cache);
  if (mode == 0) return;
  double t = 0.0;
  if (mode == 1) {
    t = -rvn_serv_iface_dsecnd();
    second_reading<rejected_timing(TM)>(t, mode);
  }
  emit_trace(format, t);
}

// Trace values: an API integer prints its value (0 for a null address), an
// option letter its first byte, everything else its address.
inline long long trace_int(const rvn_int* p) { return p ? static_cast<long long>(*p) : 0LL; }
inline int trace_letter(const char* p) { return *p; }
inline const void* trace_addr(const void* p) { return p; }
// A per-group array shows its first entry, read only when there is a
// group: with none the arrays may be empty or absent.
inline int trace_group_letter(const char* p, rvn_int groups) { return groups > 0 ? *p : ' '; }
inline long long trace_group_int(const rvn_int* p, rvn_int groups) { return groups > 0 ? trace_int(p) : 0LL; }

// The checker of a row that has none: every call is accepted.
template <class... A>
constexpr int32_t no_check(A...) {
  return 0;
}

// The step sequence. Row is a row type: its result, hooks, checker and
// core entry and, for a traced row, its timing rule and trace line.
template <class Row, class... A>
RVN_NOINLINE typename Row::result traced(ModeAddr& cache, int32_t first, A... a) {
  using R = typename Row::result;
  return traced_call<Row::timing, R>(
      cache, first, [&]() -> R { return Row::core(a...); }, [&](char* line) { Row::format(line, a...); });
}

template <class Row, class... A>
RVN_COLD void rejected(ModeAddr& cache, int32_t first, A... a) {
  rejected_call<Row::timing>(cache, first, [&](char* line) { Row::format(line, a...); });
}

// Mode is ModeAddr& for a traced row, Untraced for an untraced one; an
// untraced row is checked by its screen when it has one, else by its
// checker.
template <class Row, class Mode, class... A>
[[gnu::always_inline]] inline typename Row::result enter(Mode&& mode, A... a) {
  install_hooks<Row::hook>();
  if constexpr (std::is_same_v<std::remove_cvref_t<Mode>, Untraced>) {
    if constexpr (requires(int32_t& st) { Row::screen(st, a...); }) {
      int32_t status;
      if (!Row::screen(status, a...)) return status;
      before_core<Row::hook>();
      return Row::core(a...);
    } else {
      if (Row::accepted(a...)) {
        before_core<Row::hook>();
        return Row::core(a...);
      }
    }
  } else {
    const int32_t first = read_mode(mode);
    if (Row::accepted(a...)) {
      if (first == 0) [[likely]]
        return Row::core(a...);
      return traced<Row>(mode, first, a...);
    }
    rejected<Row>(mode, first, a...);
  }
  return typename Row::result();  // null for an address result
}

}  // namespace rvn
