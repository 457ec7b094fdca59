// LAPACK entries of the core stand-in. Each routine's record says who
// computes it (its core: clause in lapack/routines.rows), and the generator
// writes the entries' rows from them (lapack/core.def): the engine's
// routine of the same name (the private 64-bit-integer OpenBLAS archive or
// the reference archives) or its renamed reference copy, whose entries are
// here; a guarded call (lapack_guards.cpp); the stand-in's one template
// body of the routine (bodies/, entries in lapack_bodies.cpp); an entry of
// the stand-in's own written by hand (lapack_own.cpp,
// lapack_string_arguments.cpp, lapack_machine_parameters.cpp,
// lapack_reflector_pairs.cpp); and those nothing here computes
// (core: none, with the reason), which answer so below.
//
// OpenBLAS's entries take no hidden lengths from us: every option letter of
// these routines is a one-character argument whose length they never read.

#include <initializer_list>
#include <limits>
#include <type_traits>

#include "export.hpp"
#include "lapack/core_floors.hpp"  // the checkers' tests, for the queries
#include "rvn/core/lapack.h"
#include "rvn_standin.h"
#include "workspace_query.hpp"

// The entries computed by the engine's routine of the same name, or by
// the renamed reference copy rvn_ref_<routine>_ (standin/core/CMakeLists.txt
// tells why), as the records say (lapack/core.def).
extern "C" {
#define RVN_CORE_ENGINE(l, R, FLOOR, ROUTINE, ...) RVN_CORE_RESULT(R) ROUTINE(RVN_PARAMS(__VA_ARGS__));
#define RVN_CORE_PS(l, ROUTINE, ...) void ROUTINE(RVN_PARAMS(__VA_ARGS__));
// A complex function of the engine returns its value in registers.
#define RVN_CORE_ENGINE_HRP(l, P, ROUTINE, RES, ...) RVN_ELEM(P) ROUTINE(RVN_PARAMS(__VA_ARGS__));
#include "lapack/core.def"
}

// A routine with a workspace query settles the answers of a query that
// succeeded (workspace_query.hpp) against its checker's tests, generated
// and the routine's own demands, generated from its record
// (lapack/core_floors.hpp).
#define RVN_SI_FLOOR_tests(l, ...) (rvn_floor::l{RVN_ARGS(__VA_ARGS__)})
#define RVN_SI_FLOOR_none(l, ...) RVN_SI_FLOOR_NONE
#define RVN_CORE_ENGINE(l, R, FLOOR, ROUTINE, ...)                                                    \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    static constexpr const char* rvn_si_names[] = RVN_ARGNAMES(__VA_ARGS__);                          \
    if constexpr (std::is_void_v<RVN_CORE_RESULT(R)> && rvn_si::has_query(rvn_si_names)) {           \
      ROUTINE(RVN_ARGS(__VA_ARGS__));                                                                 \
      rvn_si::Slot rvn_si_slots[] = {RVN_PP_FOR_EACH(RVN_SI_SLOT_OF_, RVN_PP_COMMA, __VA_ARGS__)};     \
      rvn_si::settle(rvn_si_names, rvn_si_slots, RVN_SI_FLOOR_##FLOOR(l, __VA_ARGS__));              \
    } else {                                                                                          \
      return static_cast<RVN_CORE_RESULT(R)>(ROUTINE(RVN_ARGS(__VA_ARGS__)));                         \
    }                                                                                                 \
  }
// The untraced rows' entries: the hidden lengths are not passed on either.
#define RVN_CORE_PS(l, ROUTINE, ...)                                                              \
  RVN_CORE_EXPORT void rvn_lapack_ps_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) {      \
    ROUTINE(RVN_ARGS(__VA_ARGS__));                                                               \
  }
// The entry of a complex function stores the value through its hidden
// first argument.
#define RVN_CORE_ENGINE_HRP(l, P, ROUTINE, RES, ...)                                                          \
  RVN_CORE_EXPORT void rvn_lapack_##l(RVN_PARAM_ RES, RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    *RVN_ARG_ RES = ROUTINE(RVN_ARGS(__VA_ARGS__));                                                       \
  }
#include "lapack/core.def"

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

#define RVN_SI_SLOT_(k, n) info_slot(#n, n)
#define RVN_CORE_NONE(l, LITERAL, R, ...)                                                        \
  RVN_CORE_EXPORT RVN_CORE_RESULT(R) rvn_lapack_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return not_computed<RVN_CORE_RESULT(R)>(LITERAL, {RVN_PP_FOR_EACH(RVN_SI_SLOT_, RVN_PP_COMMA, __VA_ARGS__)}); \
  }
#include "lapack/core.def"
