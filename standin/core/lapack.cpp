// LAPACK entries of the core stand-in. Each routine's record says who
// computes it (its core: clause in lapack/routines.rows), and the generator
// writes the entries from them as plain C++: those computed here, by the
// engine's routine of the same name (the private 64-bit-integer OpenBLAS
// archive or the reference archives) or its renamed reference copy, and
// those nothing here computes (core: none, with the reason), which answer
// so below, in lapack/core_engine.inc, which this file includes after the
// steps; a guarded call (lapack_guards.cpp); the stand-in's one template
// body of the routine (bodies/, entries in lapack_bodies.cpp); an entry of
// the stand-in's own written by hand (lapack_own.cpp,
// lapack_string_arguments.cpp, lapack_machine_parameters.cpp,
// lapack_reflector_pairs.cpp).
//
// OpenBLAS's entries take no hidden lengths from us: every option letter of
// these routines is a one-character argument whose length they never read.
// The routines that read strings (ilaenv, iparmq, lsamen) are handed the
// caller's lengths, which they read.

#include <initializer_list>
#include <limits>
#include <type_traits>

#include "entry_steps.hpp"
#include "engine_threads.hpp"
#include "export.hpp"
#include "lapack/core_floors.hpp"  // the checkers' tests, for the queries
#include "rvn/core/lapack.h"
#include "rvn_standin.h"
#include "workspace_query.hpp"

// The entries computed by the engine's routine, or by the renamed
// reference copy rvn_ref_<routine>_ (standin/core/CMakeLists.txt tells
// why), call it through rvn_si::engine_entry (workspace_query.hpp), which
// settles the answers of a workspace query against the routine's floor
// (lapack/core_floors.hpp); the untraced ones pass no hidden lengths on
// either; a complex function's entry stores the value through its hidden
// first argument (rvn_si::stored, entry_steps.hpp).

// The routines the stand-in does not compute (core: none) answer visibly:
// INFO = -1000 where the routine has an INFO, otherwise a report to the
// error handler; a floating result is NaN, an integer one -1000.
namespace {
extern "C" void xerbla_(const char* name, const rvn_int* info, int64_t len);

template <class T>
rvn_int* info_slot(const char*, T) { return nullptr; }
rvn_int* info_slot(const char* name, rvn_int* p) { return __builtin_strcmp(name, "info") == 0 ? p : nullptr; }

template <class R>
R not_computed(const char* name, std::initializer_list<rvn_int*> slots) {
  bool told = false;
  for (rvn_int* p : slots)
    if (p) *p = RVN_STANDIN_NOT_COMPUTED, told = true;
  if (!told) {
    const rvn_int pos = RVN_STANDIN_NOT_COMPUTED;
    xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
  }
  if constexpr (std::is_floating_point_v<R>) return std::numeric_limits<R>::quiet_NaN();
  else if constexpr (std::is_integral_v<R>) return static_cast<R>(RVN_STANDIN_NOT_COMPUTED);
}
}  // namespace

namespace rvn_si {
thread_local Refusal refusal_watch;

// A report of the watched routine: its name, then blanks or the end, within
// len characters.
void note_refusal(const char* name, int64_t len, rvn_int position) {
  Refusal& w = refusal_watch;
  if (!w.name || w.position != 0 || position <= 0) return;
  int64_t i = 0;
  for (; w.name[i]; ++i)
    if (i >= len || name[i] != w.name[i]) return;
  for (; i < len && name[i]; ++i)
    if (name[i] != ' ') return;
  w.position = position;
}
}  // namespace rvn_si

// The entries, as the records say (lapack/core_engine.inc).
#include "lapack/core_engine.inc"
