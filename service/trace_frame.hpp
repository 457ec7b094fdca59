// The verbose trace frame, told once.
//
// A traced wrapper reads the verbose mode through its name variant's cached
// mode address. With mode 0 it calls the core and returns; otherwise it
// times the core call (mode 1 only), formats its trace line and hands it to
// the core's printer. Argument-checking wrappers install the xerbla hook and
// run their checker first; a rejected call skips the core but still traces.
//
// The generated wrappers keep the mode-0 path inline and call out to one
// traced body per routine, shared by the routine's name variants.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "rvn/core.h"
#include "rvn/export.h"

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

// When the frame takes its second timer reading. The BLAS frame reads it
// while the timing value is nonzero (a NaN counts as nonzero); other
// families read it when the mode is 1. They differ only when the first
// reading is exactly 0.0.
enum class Timing { WhileNonzero, WhenModeOne };

template <Timing TM>
inline void second_reading(double& t, int32_t mode) {
  if constexpr (TM == Timing::WhileNonzero) {
    if (t != 0.0) t += rvn_serv_iface_dsecnd();
  } else {
    if (mode == 1) t += rvn_serv_iface_dsecnd();
  }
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
    second_reading<TM>(t, mode);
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

// Compile-time check of a trace format literal: "NAME(" then one conversion
// per argument in order ("%lli" integer, "%c" letter, "%p" address),
// separated by commas, then ")".
constexpr bool format_matches(const char* fmt, const char* name, const char* kinds) {
  while (*name) {
    if (*fmt++ != *name++) return false;
  }
  if (*fmt++ != '(') return false;
  for (const char* k = kinds; *k; ++k) {
    if (k != kinds && *fmt++ != ',') return false;
    const char* conv = *k == 'i' ? "%lli" : *k == 'c' ? "%c" : *k == 'p' ? "%p" : nullptr;
    if (!conv) return false;
    while (*conv) {
      if (*fmt++ != *conv++) return false;
    }
  }
  return fmt[0] == ')' && fmt[1] == '\0';
}

constexpr bool is_upper_of(const char* upper, const char* lower) {
  for (; *lower; ++upper, ++lower) {
    char c = *lower >= 'a' && *lower <= 'z' ? static_cast<char>(*lower - 'a' + 'A') : *lower;
    if (*upper != c) return false;
  }
  return *upper == '\0';
}

// An xerbla name literal is the upper-case routine name, possibly padded
// with blanks.
constexpr bool is_padded_name(const char* literal, const char* name) {
  while (*name) {
    if (*literal++ != *name++) return false;
  }
  while (*literal == ' ') ++literal;
  return *literal == '\0';
}

constexpr bool same_text(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// 1-based position of an argument name in a row's argument list, 0 if absent.
template <int N>
constexpr int arg_position(const char* const (&names)[N], const char* name) {
  for (int i = 0; i < N; ++i) {
    if (same_text(names[i], name)) return i + 1;
  }
  return 0;
}

// Option-letter test: rvn_serv_lsame against every accepted letter, all
// calls made before deciding.
template <class... L>
inline bool letter_in(const char* arg, L... letters) {
  bool ok = false;
  ((ok = (rvn_serv_lsame(arg, letters, 1, 1) != 0) || ok), ...);
  return ok;
}

inline bool letter_is(const char* arg, const char* letter) { return rvn_serv_lsame(arg, letter, 1, 1) != 0; }

constexpr rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }

}  // namespace rvn

namespace rvn {
// The address of a core entry seen as another entry type with the same
// leading arguments (the callee ignores what it does not take).
template <class To, class From>
inline To entry_as(From* fn) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(fn));
}
}  // namespace rvn
