// Workspace queries of the LAPACK entries: after a query that succeeded,
// every size answered is at least 1 and at least what the interface
// layer's checker of the routine then accepts, so that a caller who takes
// the answers as they are is never refused. A size argument (lwork,
// liwork, lrwork, tsize) follows the array whose first element answers it.
#pragma once

#include <new>
#include <tuple>
#include <stdexcept>
#include <vector>

#include <cmath>
#include <type_traits>

#include "rvn/check_terms.hpp"
#include "rvn/core/lapack.h"

namespace rvn_si {

constexpr bool same_name(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

constexpr bool is_size_name(const char* n) {
  return same_name(n, "lwork") || same_name(n, "liwork") || same_name(n, "lrwork") || same_name(n, "tsize");
}

// A routine that answers queries: an info value and a size argument after
// its array.
template <int N>
constexpr bool has_query(const char* const (&names)[N]) {
  bool info = false, size = false;
  for (int i = 0; i < N; ++i) {
    info = info || same_name(names[i], "info");
    size = size || (i > 0 && is_size_name(names[i]));
  }
  return info && size;
}

// One argument as a query answer: the first element of an array, read
// and written as a count (a complex element by its real part), and an
// API integer argument as its value.
struct Slot {
  void* element = nullptr;
  double (*get)(const void*) = nullptr;
  void (*set)(void*, double) = nullptr;
  const rvn_int* integer = nullptr;
};

template <class T>
double get_count(const void* p) {
  const T& v = *static_cast<const T*>(p);
  if constexpr (std::is_arithmetic_v<T>) return static_cast<double>(v);
  else return static_cast<double>(v.real);
}

// A count stored in a floating element is rounded up, so that reading it
// back (truncated toward zero) never gives less.
template <class F>
F rounded_up(double v) {
  F f = static_cast<F>(v);
  if (static_cast<double>(f) < v) f = std::nextafter(f, static_cast<F>(INFINITY));
  return f;
}

template <class T>
void set_count(void* p, double v) {
  T& e = *static_cast<T*>(p);
  if constexpr (std::is_integral_v<T>) e = static_cast<T>(v);
  else if constexpr (std::is_floating_point_v<T>) e = rounded_up<T>(v);
  else e.real = rounded_up<decltype(e.real)>(v);
}

template <class T>
constexpr bool is_count_element =
    std::is_arithmetic_v<T> || std::is_same_v<T, RVN_Complex8> || std::is_same_v<T, RVN_Complex16>;

template <class T>
Slot slot(T* p) {
  using E = std::remove_const_t<T>;
  Slot s;
  if constexpr (is_count_element<E> && !std::is_same_v<E, char>) {
    if (p) s.element = const_cast<E*>(p), s.get = &get_count<E>, s.set = &set_count<E>;
    if constexpr (std::is_same_v<E, rvn_int>) s.integer = p;
  }
  return s;
}
template <class T>
Slot slot(T) {
  return {};  // a function or a value
}

constexpr rvn_int kLargest = rvn_int{1} << 52;  // exact in a double

// first_failure(sizes) is the 1-based position of the first argument the
// layer's tests refuse with sizes[i] in place of argument i + 1, 0 when
// they accept.
template <int N, class Tests>
void settle(const char* const (&names)[N], Slot (&slots)[N], Tests&& first_failure) {
  bool query = false;
  for (int i = 0; i < N; ++i) {
    if (same_name(names[i], "info") && (!slots[i].integer || *slots[i].integer != 0)) return;
    if (is_size_name(names[i]) && slots[i].integer && (*slots[i].integer == -1 || *slots[i].integer == -2))
      query = true;
  }
  if (!query) return;
  rvn_int sizes[N];
  bool answered[N];
  for (int i = 0; i < N; ++i) {
    // Only the size arguments are read: an integer array may be empty.
    const bool size = is_size_name(names[i]);
    sizes[i] = size && slots[i].integer ? *slots[i].integer : 0;
    answered[i] = i > 0 && size && slots[i - 1].get;
    if (!answered[i]) continue;
    const double v = slots[i - 1].get(slots[i - 1].element);
    sizes[i] = !(v >= 1) ? 1 : v >= static_cast<double>(kLargest) ? kLargest : static_cast<rvn_int>(v);
  }
  // Each size the tests still refuse grows to the least they accept.
  for (int round = 0; round < N; ++round) {
    const rvn_int pos = first_failure(sizes);
    if (pos < 1 || pos > N || !answered[pos - 1]) break;
    rvn_int& s = sizes[pos - 1];
    rvn_int refused = s, accepted = s;
    while (accepted < kLargest) {
      accepted = accepted > kLargest / 2 ? kLargest : accepted * 2;
      s = accepted;
      if (first_failure(sizes) != pos) break;
      refused = accepted;
    }
    while (accepted - refused > 1) {
      s = refused + (accepted - refused) / 2;
      (first_failure(sizes) == pos ? refused : accepted) = s;
    }
    s = accepted;
  }
  for (int i = 0; i < N; ++i) {
    if (!answered[i]) continue;
    Slot& a = slots[i - 1];
    if (a.get(a.element) < static_cast<double>(sizes[i]) || std::isnan(a.get(a.element)))
      a.set(a.element, static_cast<double>(sizes[i]));
  }
}

}  // namespace rvn_si

namespace rvn_si {
// The floor of a routine without tests (no checker tests and no demands of
// its own in its record): every size accepted.
struct no_floor {
  template <class... A>
  constexpr explicit no_floor(A...) {}
  constexpr rvn_int operator()(const rvn_int*) const { return 0; }
};

// Refusals of the engine's routines. Some of OpenBLAS's own routines
// (?getrs) report a bad argument through xerbla and return without storing
// INFO; the entries call every engine routine that has an INFO under a
// watch of its name, and store minus the position it reported there. The
// watch is this thread's (a thread-local record, not a pointer to the
// entry's frame, so that an error handler that never returns leaves
// nothing dangling); xerbla_ (services.cpp) notes what it is handed.
struct Refusal {
  const char* name = nullptr;  // the engine routine's upper-case name
  rvn_int position = 0;        // the first position it reported, 0 for none
};
extern thread_local Refusal refusal_watch;

// Calls routine(a...), storing minus the position it reported under name
// in *info unless it stored that itself.
template <auto Routine, class... A>
[[gnu::always_inline]] inline void watched(const char* name, rvn_int* info, A&... a) {
  const Refusal outer = refusal_watch;
  refusal_watch = {name, 0};
  Routine(a...);
  const rvn_int position = refusal_watch.position;
  refusal_watch = outer;
  if (position > 0 && info) *info = -position;
}

template <int N>
constexpr int info_position(const char* const (&names)[N]) {
  for (int i = 0; i < N; ++i)
    if (same_name(names[i], "info")) return i;
  return -1;
}

// The entry of a routine the engine computes, which reports under name. A
// routine with an INFO (Names, its arguments' names) is called under the
// refusal watch; one with a workspace query (an info and a size argument)
// settles the answers of a query that succeeded against its floor: the
// checker's tests and the routine's own demands, generated from its record
// (lapack/core_floors.hpp), or no_floor. The floor reads the entry's own
// arguments.
template <auto Routine, const auto& Names, class Floor, class... A>
[[gnu::always_inline]] inline auto engine_entry(const char* name, A&... a) {
  constexpr int info = info_position(Names);
  if constexpr (std::is_void_v<decltype(Routine(a...))> && info >= 0) {
    watched<Routine>(name, std::get<info>(std::tie(a...)), a...);
    if constexpr (has_query(Names)) {
      Slot slots[] = {slot(a)...};
      settle(Names, slots, Floor{a...});
    }
  } else {
    return Routine(a...);
  }
}
}  // namespace rvn_si

namespace rvn_si {
// A query answer of the stand-in's own code: at least `minimum` (and 1).
template <class T>
inline void answer_at_least(T* work, const rvn_int* lwork, const rvn_int* info, rvn_int minimum) {
  if (!work || *lwork != -1 || *info != 0) return;
  const rvn_int floor = minimum > 1 ? minimum : 1;
  if (get_count<T>(work) < static_cast<double>(floor)) set_count<T>(work, static_cast<double>(floor));
}

// The inverse from the factors of an LU without interchanges is the
// routine's from the factors with the identity as pivots. A workspace
// query reads no pivots and is given none (an order too large for them is
// only sized); false when the pivots cannot be held, for the caller to
// report as the workspace it lacks.
template <class T, class F>
bool inverse_without_interchanges(F getri, const rvn_int* n, T* a, const rvn_int* lda, T* work, const rvn_int* lwork,
                                  rvn_int* info) {
  rvn_int one_pivot = 1;
  std::vector<rvn_int> ipiv;
  if (*lwork != -1) {
    try {
      ipiv.resize(static_cast<size_t>(*n > 0 ? *n : 1));
    } catch (const std::bad_alloc&) {
      return false;
    } catch (const std::length_error&) {  // more than a vector can count
      return false;
    }
    for (rvn_int i = 0; i < *n; ++i) ipiv[static_cast<size_t>(i)] = i + 1;
  }
  getri(n, a, lda, *lwork == -1 ? &one_pivot : ipiv.data(), work, lwork, info);
  answer_at_least(work, lwork, info, *n);
  return true;
}
}  // namespace rvn_si
