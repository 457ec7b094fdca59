// The wrapper frame of every family, told once.
//
// A family's row becomes a row type (RVN_FRAME_ROW, RVN_UNTRACED_ROW) that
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

// The step sequence. Row is a row type of RVN_FRAME_ROW.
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

// ------------------------------------------------------------ row expansion

// Trace values by the kind's trace facet.
#define RVN_TVAL_INT(n) rvn::trace_int(n)
#define RVN_TVAL_LETTER(n) rvn::trace_letter(n)
#define RVN_TVAL_ADDR(n) rvn::trace_addr(n)
#define RVN_TVAL_VALUE(n) static_cast<long long>(n)
#define RVN_TVAL_ZVALUE(n) static_cast<long long>(static_cast<uint32_t>(n))
#define RVN_TVAL_FNADDR(n) rvn::trace_addr(reinterpret_cast<const void*>(n))
// Per-group arrays of batched rows: the format prelude holds the group
// count in rvn_groups.
#define RVN_TVAL_GLETTER(n) rvn::trace_group_letter(n, rvn_groups)
#define RVN_TVAL_GINT(n) rvn::trace_group_int(n, rvn_groups)
#define RVN_TV_(k, n) RVN_PP_CAT(RVN_TVAL_, RVN_KTRACE(k))(n)
// The trace values of a row, in argument order.
#define RVN_TVALS(...) RVN_PP_FOR_EACH(RVN_TV_, RVN_PP_COMMA, __VA_ARGS__)

// Per-variant statics: the read-only -1 and the cached mode address.
#define RVN_MODE_CACHE(var)                       \
  static constexpr int32_t var##_unresolved = -1; \
  constinit static rvn::ModeAddr var{&var##_unresolved}

#define RVN_TIMING_NZ rvn::Timing::WhileNonzero
#define RVN_TIMING_M1 rvn::Timing::WhenModeOne
#define RVN_TIMING_NZM1 rvn::Timing::WhileNonzeroRejectedModeOne
#define RVN_HOOK_NOHOOK rvn::Hook::none
#define RVN_HOOK_XERBLA rvn::Hook::xerbla
#define RVN_HOOK_PROGRESS rvn::Hook::progress
#define RVN_HOOK_PROGRESS_ONLY rvn::Hook::progress_only
#define RVN_HOOK_PIVOT rvn::Hook::pivot
#define RVN_HOOK_DYNAMIC rvn::Hook::dynamic

// The row type of a traced row.
//   ID       the type's name
//   R, TM, H the result kind, timing rule (NZ, M1, NZM1) and hooks (NOHOOK,
//            XERBLA, PROGRESS)
//   CHECK    the checker entry, or rvn::no_check
//   CORE     the core entry
//   EXTRA    (, arguments...) the checker and the core take after the
//            declared ones and before the hidden lengths, or ()
//   PRELUDE  (statements) that the trace formatting needs first, or ()
//   FMT      the trace format literal
#define RVN_FRAME_ROW(ID, R, TM, H, CHECK, CORE, EXTRA, PRELUDE, FMT, ...)                              \
  namespace {                                                                                          \
  struct ID {                                                                                          \
    using result = RVN_RESULT(R);                                                                      \
    static constexpr rvn::Timing timing = RVN_TIMING_##TM;                                             \
    static constexpr rvn::Hook hook = RVN_HOOK_##H;                                                    \
    [[gnu::always_inline]] static result core(RVN_FRAME_PARAMS(R, __VA_ARGS__)) {                     \
      return CORE(RVN_RESULT_ARGS(R) RVN_ARGS(__VA_ARGS__) RVN_PP_UNPACK EXTRA RVN_HARGS(__VA_ARGS__)); \
    }                                                                                                  \
    [[gnu::always_inline]] static bool accepted(RVN_FRAME_PARAMS(R, __VA_ARGS__)) {                    \
      return CHECK(RVN_ARGS(__VA_ARGS__) RVN_PP_UNPACK EXTRA RVN_HARGS(__VA_ARGS__)) == 0;             \
    }                                                                                                  \
    static void format(char* line, RVN_FRAME_PARAMS(R, __VA_ARGS__)) {                                 \
      RVN_PP_UNPACK PRELUDE rvn_serv_snprintf_s(line, rvn::kTraceBuffer, rvn::kTraceBuffer - 1, FMT,   \
                                                RVN_TVALS(__VA_ARGS__));                                \
    }                                                                                                  \
  };                                                                                                   \
  }

// What a name variant of a row receives and hands to the frame: a result
// buffer first (character functions), the declared arguments, the
// caller's lengths of the strings last.
#define RVN_FRAME_PARAMS(R, ...) RVN_RESULT_PARAMS(R) RVN_PARAMS(__VA_ARGS__) RVN_LPARAMS(__VA_ARGS__)
#define RVN_FRAME_ARGS(R, ...) RVN_RESULT_ARGS(R) RVN_ARGS(__VA_ARGS__) RVN_LARGS(__VA_ARGS__)

// One exported name variant of a row: ctx is (ID, R, (kind, argument)...).
#define RVN_FRAME_VARIANT(name, ctx) RVN_FRAME_VARIANT_(name, RVN_PP_UNPACK ctx)
#define RVN_FRAME_VARIANT_(name, ...) RVN_FRAME_VARIANT__(name, __VA_ARGS__)
#define RVN_FRAME_VARIANT__(name, ID, R, ...)                                 \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_FRAME_PARAMS(R, __VA_ARGS__)) { \
    RVN_MODE_CACHE(cache);                                                    \
    return rvn::enter<ID>(cache, RVN_FRAME_ARGS(R, __VA_ARGS__));             \
  }

// The row type of an untraced row: the checker (or rvn::no_check) and the
// core entry receive what the name variant hands on, then TAIL: (, values)
// such as the hidden lengths of 1, or ().
#define RVN_UNTRACED_ROW(ID, R, H, CHECK, CORE, TAIL)                                      \
  namespace {                                                                             \
  struct ID {                                                                             \
    using result = RVN_RESULT(R);                                                         \
    static constexpr rvn::Hook hook = RVN_HOOK_##H;                                       \
    template <class... A>                                                                 \
    [[gnu::always_inline]] static result core(A... a) {                                   \
      return CORE(a... RVN_PP_UNPACK TAIL);                                               \
    }                                                                                     \
    template <class... A>                                                                 \
    [[gnu::always_inline]] static bool accepted(A... a) {                                 \
      return CHECK(a... RVN_PP_UNPACK TAIL) == 0;                                         \
    }                                                                                     \
  };                                                                                      \
  }

// The hidden lengths a name variant of an untraced row receives and hands
// on as they came (LENS = PASSED): one 32-bit length per option letter or
// string. A caller that passes none (a C caller) leaves their values
// unspecified, as for any Fortran routine called without them. LENS = NONE:
// the variant declares none.
#define RVN_PASSED_LEN_PARAM_0(n)
#define RVN_PASSED_LEN_PARAM_1(n) , int32_t n##_len
#define RVN_PASSED_LEN_PARAM_2(n) , int32_t n##_len
#define RVN_PASSED_LEN_ARG_0(n)
#define RVN_PASSED_LEN_ARG_1(n) , n##_len
#define RVN_PASSED_LEN_ARG_2(n) , n##_len
#define RVN_PASSED_LP_(k, n) RVN_PP_CAT(RVN_PASSED_LEN_PARAM_, RVN_KHIDDEN(k))(n)
#define RVN_PASSED_LA_(k, n) RVN_PP_CAT(RVN_PASSED_LEN_ARG_, RVN_KHIDDEN(k))(n)
#define RVN_LENS_PARAMS_PASSED(...) RVN_PP_FOR_EACH(RVN_PASSED_LP_, RVN_PP_NOTHING, __VA_ARGS__)
#define RVN_LENS_ARGS_PASSED(...) RVN_PP_FOR_EACH(RVN_PASSED_LA_, RVN_PP_NOTHING, __VA_ARGS__)
#define RVN_LENS_PARAMS_NONE(...)
#define RVN_LENS_ARGS_NONE(...)

// One exported name variant of an untraced row: ctx is
// (ID, R, LENS, (kind, argument)...).
#define RVN_UNTRACED_VARIANT(name, ctx) RVN_UNTRACED_VARIANT_(name, RVN_PP_UNPACK ctx)
#define RVN_UNTRACED_VARIANT_(name, ...) RVN_UNTRACED_VARIANT__(name, __VA_ARGS__)
#define RVN_UNTRACED_VARIANT__(name, ID, R, LENS, ...)                                                \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__) RVN_LENS_PARAMS_##LENS(__VA_ARGS__)) { \
    return rvn::enter<ID>(rvn::Untraced{}, RVN_ARGS(__VA_ARGS__) RVN_LENS_ARGS_##LENS(__VA_ARGS__));      \
  }

// A 32-bit integer adapter of a row, exported as <name>_4dfl: its 32-bit
// integers (kinds S32 and I read, S32W and IW written) are widened into
// API-integer temporaries, the row is entered untraced with the
// temporaries in their places, and the written ones are narrowed back; it
// returns the narrowed INFO. A written temporary starts at 0, so a core
// that stores nothing reports success rather than whatever the stack held.
#define RVN_A32_ISS32_S32 ~, 1
#define RVN_A32_ISS32_I ~, 1
#define RVN_A32_ISS32_S32W ~, 2
#define RVN_A32_ISS32_IW ~, 2
#define RVN_A32_SECOND_(a, b, ...) b
#define RVN_A32_SECOND(...) RVN_A32_SECOND_(__VA_ARGS__)
#define RVN_A32_CLASS(k) RVN_PP_CAT(RVN_A32_C, RVN_A32_SECOND(RVN_A32_ISS32_##k, 0, ~))
// Per class (0 passed through, 1 read, 2 written): the adapter's parameter
// type, the type the row receives, the temporary, the argument handed on
// and the store back.
#define RVN_A32_C0_PARAM(k) RVN_KTYPE(k)
#define RVN_A32_C1_PARAM(k) const int32_t*
#define RVN_A32_C2_PARAM(k) int32_t*
#define RVN_A32_C0_PT(k) RVN_KTYPE(k)
#define RVN_A32_C1_PT(k) const rvn_int*
#define RVN_A32_C2_PT(k) rvn_int*
#define RVN_A32_C0_TMP(n)
#define RVN_A32_C1_TMP(n) const rvn_int n##_wide = *n;
#define RVN_A32_C2_TMP(n) rvn_int n##_wide = 0;
#define RVN_A32_C0_ARG(n) n
#define RVN_A32_C1_ARG(n) &n##_wide
#define RVN_A32_C2_ARG(n) &n##_wide
#define RVN_A32_C0_BACK(n)
#define RVN_A32_C1_BACK(n)
#define RVN_A32_C2_BACK(n) *n = static_cast<int32_t>(n##_wide);
#define RVN_A32_PARAM_(k, n) RVN_PP_CAT(RVN_A32_CLASS(k), _PARAM)(k) n
#define RVN_A32_PT_(k, n) RVN_PP_CAT(RVN_A32_CLASS(k), _PT)(k)
#define RVN_A32_TMP_(k, n) RVN_PP_CAT(RVN_A32_CLASS(k), _TMP)(n)
#define RVN_A32_ARG_(k, n) RVN_PP_CAT(RVN_A32_CLASS(k), _ARG)(n)
#define RVN_A32_BACK_(k, n) RVN_PP_CAT(RVN_A32_CLASS(k), _BACK)(n)
#define RVN_ADAPTER32(l, ID, ...)                                                                  \
  extern "C" RVN_EXPORT int32_t l##_4dfl(RVN_PP_FOR_EACH(RVN_A32_PARAM_, RVN_PP_COMMA, __VA_ARGS__)) { \
    RVN_PP_FOR_EACH(RVN_A32_TMP_, RVN_PP_NOTHING, __VA_ARGS__)                                     \
    rvn::enter<ID>(rvn::Untraced{}, RVN_PP_FOR_EACH(RVN_A32_ARG_, RVN_PP_COMMA, __VA_ARGS__));      \
    RVN_PP_FOR_EACH(RVN_A32_BACK_, RVN_PP_NOTHING, __VA_ARGS__)                                    \
    return *info;                                                                                  \
  }
