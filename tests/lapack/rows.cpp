// Rows of the LAPACK tables with their name variants, generated from the
// tables themselves.
#include "rows.hpp"

#include <cstdio>
#include <stdexcept>
#include <type_traits>

#include "service/frame.hpp"
#include "tests/support/row_macros.hpp"

// The library's entry points, declared from the rows.
extern "C" {
// The three parameter groups stand side by side without commas, so the result group has to end in
// its own comma and the length group has to start with one. That lets either be empty without
// leaving a stray comma.
#define LT_DECL(fn, R, ...) RVN_RESULT(R) fn(RVN_RESULT_PARAMS(R) RVN_PARAMS(__VA_ARGS__) RVN_LPARAMS(__VA_ARGS__));
// Four spellings share one signature. A row with l = sgetrs and U = SGETRS declares sgetrs,
// sgetrs_, SGETRS and rvn_lapack__sgetrs_.
#define LT_DECL4(l, U, R, ...) \
  LT_DECL(l, R, __VA_ARGS__) LT_DECL(l##_, R, __VA_ARGS__) LT_DECL(U, R, __VA_ARGS__) LT_DECL(rvn_lapack__##l##_, R, __VA_ARGS__)
#define LT_CHECKER_DECL(l, ...) int32_t rvn_lapack_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
// In this first pass over the table the row macros expand to declarations only. The table is
// included again below with other bodies under the same macro names, so a new kind of row needs a
// body in each pass that should see it.
#define RVN_LAPACK(l, U, R, H, FMT, ...) LT_DECL4(l, U, R, __VA_ARGS__)
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) LT_DECL4(l, U, R, __VA_ARGS__) LT_CHECKER_DECL(l, __VA_ARGS__)
#define RVN_LAPACK_CHK(l, U, TESTS, ...) LT_CHECKER_DECL(l, __VA_ARGS__)
#define RVN_LAPACK_X(l, U, R, H, FMT, ...)                                               \
  LT_DECL(rvn_##l, R, __VA_ARGS__) LT_DECL(rvn_##l##_, R, __VA_ARGS__) LT_DECL(RVN_##U, R, __VA_ARGS__) \
  LT_DECL(rvn_lapack__rvn_##l##_, R, __VA_ARGS__)
#define RVN_LAPACK_PS(l, U, ...) LT_DECL4(l, U, void, __VA_ARGS__)
// This checker has its own prefix, rvn_lapack_ps_errchk_, so LT_CHECKER_DECL can't declare it.
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...) \
  LT_DECL4(l, U, void, __VA_ARGS__) int32_t rvn_lapack_ps_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#include "lapack/lapack.def"
}

namespace lt {
namespace {

using rvt::Args;
using rvt::Res;

// An argument of parameter type T from the store: a pointer type gets the
// position's address, an integer type (by-value arguments) its value.
template <class T>
T arg(Args& a, int pos) {
  // The branch has to be chosen at compile time: an address can't be static_cast to an integer
  // type, so the untaken half must not be instantiated.
  if constexpr (std::is_pointer_v<T>) {
    // static_cast can't turn an object pointer into a function pointer, so callback parameters
    // need reinterpret_cast.
    if constexpr (std::is_function_v<std::remove_pointer_t<T>>) return reinterpret_cast<T>(a.at(pos));
    else return static_cast<T>(a.at(pos));
  } else {
    // A 32-bit parameter takes the low half of the stored value: a stored 4294867293 arrives as
    // -100003.
    return static_cast<T>(a.value(pos));
  }
}

// LT_ROW pastes the row's H tag onto LT_HOOKS_. The suffixed tags map to the same hook as the
// plain ones, so a Row doesn't tell them apart.
#define LT_HOOKS_NOHOOK lt::Hooks::None
#define LT_HOOKS_XERBLA lt::Hooks::Xerbla
#define LT_HOOKS_PROGRESS lt::Hooks::Progress
#define LT_HOOKS_NOHOOK_M1 lt::Hooks::None
#define LT_HOOKS_XERBLA_M1 lt::Hooks::Xerbla
#define LT_HOOKS_PROGRESS_M1 lt::Hooks::Progress
#define LT_HOOKS_XERBLA_RM1 lt::Hooks::Xerbla
#define LT_HOOKS_PROGRESS_RM1 lt::Hooks::Progress

// This is the size of the parameter as passed. An argument passed by address therefore counts as a
// pointer, whatever it points to.
#define LT_SIZE_(k, n) static_cast<int>(sizeof(RVN_KTYPE(k)))
// Traced zero-extended: the kinds so marked.
#define LT_ZEXT_I4VZ ~, true
// For a marked kind the paste names a macro that expands to two items, which moves true into
// second place. For any other kind it leaves one unknown identifier, and the second item is the
// false that follows. Marking a kind takes just one more LT_ZEXT_ define.
#define LT_ZEXT_(k, n) RVT_SECOND(LT_ZEXT_##k, false, ~)
// Written API integers (INFO and the like).
#define LT_WRITTEN_IW ~, true
#define LT_WRITTEN_(k, n) RVT_SECOND(LT_WRITTEN_##k, false, ~)
// The hidden length the core receives per letter: 1, or the caller's own
// (7, from RVT_CALLER_HIDDEN) for a kind whose length the wrapper hands on.
#define LT_HID_0(n)
#define LT_HID_1(n) , 1
#define LT_HID_2(n) , 7
// The kind's hidden class, 0, 1 or 2, picks the macro. The results carry a leading comma, or
// nothing at all, so they can only follow an element that is already there.
#define LT_EXP_HIDDEN_(k, n) RVT_CAT(LT_HID_, RVN_KHIDDEN(k))(n)
#define LT_BYVAL_(k, n) !std::is_pointer_v<RVN_KTYPE(k)>
// The index goes straight in as the store position, and the store counts from 1, while the vectors
// of a Row count from 0.
#define LT_ARG_(i, k, n) arg<RVN_KTYPE(k)>(a, i)
#define LT_CALLARGS(...) RVN_PP_FOR_EACH_I(LT_ARG_, RVN_PP_COMMA, __VA_ARGS__)

// Calls fn with the store's arguments and a caller's own hidden lengths.
#define LT_INVOKE(fn, R, ...)                                                              \
  +[](rvt::Args& a) -> rvt::Outcome {                                                      \
    using F = RVN_RESULT(R) (*)(RVN_RESULT_PARAMS(R) RVN_PTYPES(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)); \
    F f = reinterpret_cast<F>(&fn);                                                        \
    return rvt::outcome<RVN_RESULT(R)>(RVT_RES_##R, [&] {                                  \
      return f(RVT_RESULT_ARGS_##R LT_CALLARGS(__VA_ARGS__) RVT_CALLER_HIDDEN(__VA_ARGS__)); \
    });                                                                                    \
  }

// The core's hidden lengths for the caller's 7s: 1 per letter, 7 for a
// string, whose caller's length is passed on.

#define LT_CLASSES(...)                                     \
  [] {                                                      \
    static constexpr char k[] = RVN_KINDCHARS(__VA_ARGS__); \
    return std::string(k);                                  \
  }()

// The rvt::Row part of a row.
#define LT_BASE(r, shape_, lname, uname, ...)    \
  r.shape = rvt::Row::shape_;                    \
  r.name = lname;                                \
  r.upper = uname;                               \
  r.xname = uname;                               \
  r.classes = LT_CLASSES(__VA_ARGS__);           \
  r.args = RVN_ARGNAMES(__VA_ARGS__);

// Declares the local r that the variant macros then append to, so it must come first in the
// function. The hidden list starts with a dummy 0 because its items bring leading commas: two
// letters give {0, 1, 1}, and the erase leaves {1, 1}. A row without letters ends with an empty
// list. The per-argument vectors hold one entry per argument, in argument order.
#define LT_ROW(lname, tname, core_, R, H, FMT, ck, ...)                            \
  Row r;                                                                          \
  LT_BASE(r, NonChecking, lname, tname, __VA_ARGS__)                              \
  if (ck) r.shape = rvt::Row::Checking;                                           \
  r.format = FMT;                                                                 \
  r.result = RVT_RES_##R;                                                          \
  r.core = core_;                                                                 \
  r.sizes = {RVN_PP_FOR_EACH(LT_SIZE_, RVN_PP_COMMA, __VA_ARGS__)};                \
  r.by_value = {RVN_PP_FOR_EACH(LT_BYVAL_, RVN_PP_COMMA, __VA_ARGS__)};            \
  r.zero_extended = {RVN_PP_FOR_EACH(LT_ZEXT_, RVN_PP_COMMA, __VA_ARGS__)};        \
  r.written = {RVN_PP_FOR_EACH(LT_WRITTEN_, RVN_PP_COMMA, __VA_ARGS__)};            \
  r.hidden = std::vector<int32_t>{0 RVN_PP_FOR_EACH(LT_EXP_HIDDEN_, RVN_PP_NOTHING, __VA_ARGS__)}; \
  r.hidden.erase(r.hidden.begin());                                               \
  r.hooks = LT_HOOKS_##H;                                                         \
  r.checked = ck;

// Name and call are pushed together, so variant_names[i] names the function that variants[i]
// calls.
#define LT_VARIANT(fn, R, ...)     \
  r.variant_names.push_back(#fn);  \
  r.variants.push_back(LT_INVOKE(fn, R, __VA_ARGS__));

// One variant of a name set: ctx is (R, (kind, argument)...).
#define LT_VARIANT_OF(fn, ctx) LT_VARIANT_OF_(fn, RVN_PP_UNPACK ctx)
// This extra step lets the unpacked ctx be split again at its commas. Without it, R in LT_VARIANT
// would swallow the whole argument list.
#define LT_VARIANT_OF_(fn, ...) LT_VARIANT(fn, __VA_ARGS__)
#define LT_VARIANTS4(l, U, R, ...) RVN_NAMES_LAPACK(LT_VARIANT_OF, (R, __VA_ARGS__), l, U)

// One function per row and per checker, called in table order: one
// function holding every row compiles slowly.
#define LT_PUBLISHED(l, U, R, H, FMT, ck, ...)                   \
  Row lt_row_##l() {                                             \
    LT_ROW(#l, #U, "rvn_lapack_" #l, R, H, FMT, ck, __VA_ARGS__) \
    LT_VARIANTS4(l, U, R, __VA_ARGS__)                           \
    return r;                                                    \
  }
#define RVN_LAPACK(l, U, R, H, FMT, ...) LT_PUBLISHED(l, U, R, H, FMT, false, __VA_ARGS__)
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) LT_PUBLISHED(l, U, R, H, FMT, true, __VA_ARGS__)
// A checker-only row has no entry point to call, so it gives no Row here.
#define RVN_LAPACK_CHK(...)
// The row is found under its prefixed name, but its core name is built from the bare l. The
// function is called lt_xrow_ so that it can't clash with the lt_row_ of a published routine with
// the same l.
#define RVN_LAPACK_X(l, U, R, H, FMT, ...)                                        \
  Row lt_xrow_##l() {                                                             \
    LT_ROW("rvn_" #l, "RVN_" #U, "rvn_lapack_" #l, R, H, FMT, false, __VA_ARGS__) \
    RVN_NAMES_LAPACK_X(LT_VARIANT_OF, (R, __VA_ARGS__), l, U)                     \
    return r;                                                                     \
  }
#include "lapack/lapack.def"

// The table is included inside the function body, where a row becomes one push_back, so the vector
// keeps table order. The PS and PSCK rows are collected by build_untraced instead.
std::vector<Row> build_rows() {
  std::vector<Row> all;
#define RVN_LAPACK(l, ...) all.push_back(lt_row_##l());
#define RVN_LAPACK_CK(l, ...) all.push_back(lt_row_##l());
#define RVN_LAPACK_X(l, ...) all.push_back(lt_xrow_##l());
#include "lapack/lapack.def"
  return all;
}

// Declares the local c and fills everything but the variants, which the macros using it add when
// the routine has an entry point.
#define LT_CHECKER(l, U, ...)                                                                  \
  CheckerRow c;                                                                                \
  LT_BASE(c, Checking, #l, #U, __VA_ARGS__)                                                    \
  c.checker = +[](rvt::Args& a) -> int32_t {                                                   \
    return rvn_lapack_errchk_##l(LT_CALLARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));              \
  };
// The variants stay empty here, so code walking the checkers must test for that before it takes
// variants.front().
#define RVN_LAPACK_CHK(l, U, TESTS, ...) \
  CheckerRow lt_checker_##l() {          \
    LT_CHECKER(l, U, __VA_ARGS__)        \
    return c;                            \
  }
// Only the plain lower-case spelling is added, so a test can compare the checker's own answer with
// a call through the entry point. The other spellings are reached through the Row of the same
// name.
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...)       \
  CheckerRow lt_checker_##l() {                          \
    LT_CHECKER(l, U, __VA_ARGS__)                        \
    c.variant_names.push_back(#l);                       \
    c.variants.push_back(LT_INVOKE(l, R, __VA_ARGS__));  \
    return c;                                            \
  }
// Repeats the body of LT_CHECKER because the checker's prefix differs, and fixes the result type
// to void.
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...)                                                  \
  CheckerRow lt_checker_##l() {                                                                \
    CheckerRow c;                                                                              \
    LT_BASE(c, Checking, #l, #U, __VA_ARGS__)                                                  \
    c.checker = +[](rvt::Args& a) -> int32_t {                                                 \
      return rvn_lapack_ps_errchk_##l(LT_CALLARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));       \
    };                                                                                         \
    c.variant_names.push_back(#l);                                                             \
    c.variants.push_back(LT_INVOKE(l, void, __VA_ARGS__));                                     \
    return c;                                                                                  \
  }
#include "lapack/lapack.def"

// Gathers the three kinds of row that have a checker, traced or not, into one list in table order.
std::vector<CheckerRow> build_checkers() {
  std::vector<CheckerRow> all;
#define RVN_LAPACK_CHK(l, ...) all.push_back(lt_checker_##l());
#define RVN_LAPACK_CK(l, ...) all.push_back(lt_checker_##l());
#define RVN_LAPACK_PSCK(l, ...) all.push_back(lt_checker_##l());
#include "lapack/lapack.def"
  return all;
}

// The untraced rows: one function per row as above.
#define LT_UNTRACED(l, U, H, ck, ...)                                   \
  Row lt_urow_##l() {                                                   \
    LT_ROW(#l, #U, "rvn_lapack_ps_" #l, void, H, "", ck, __VA_ARGS__)   \
    LT_VARIANTS4(l, U, void, __VA_ARGS__)                               \
    return r;                                                           \
  }
// These rows have an empty format and a void result. The checked ones differ in their hook and in
// being marked as Checking.
#define RVN_LAPACK_PS(l, U, ...) LT_UNTRACED(l, U, NOHOOK, false, __VA_ARGS__)
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...) LT_UNTRACED(l, U, XERBLA, true, __VA_ARGS__)
#include "lapack/lapack.def"

std::vector<Row> build_untraced() {
  std::vector<Row> all;
#define RVN_LAPACK_PS(l, ...) all.push_back(lt_urow_##l());
#define RVN_LAPACK_PSCK(l, ...) all.push_back(lt_urow_##l());
#include "lapack/lapack.def"
  return all;
}

// Giving rfind the position 0 limits it to a match at the very start, so the rest of the string
// isn't searched.
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The first letter each option accepts.
std::string accepted_letter(const std::string& arg) {
  if (arg == "uplo") return "U";
  if (arg == "side") return "L";
  if (arg == "jobu" || arg == "jobvt") return "A";
  return "N";  // trans, jobz, jobvl, jobvr
}

// Returns the first match by reference into the vector passed in, so the vector must outlive the
// result. The callers below pass function-local statics, which last until the program exits.
template <class R>
const R& find(const std::vector<R>& all, const std::string& name) {
  for (const R& r : all)
    if (r.name == name) return r;
  // A misspelt name in a test ends in this exception, not in a silently skipped case.
  throw std::invalid_argument("no table row " + name);
}

}  // namespace

// Built on the first call and kept, so references to its rows stay valid, and a test that wants a
// longer list has to copy it first.
const std::vector<Row>& rows() {
  static const std::vector<Row> all = build_rows();
  return all;
}

const Row& row(const std::string& name) { return find(rows(), name); }

// Kept apart from rows(), so row() throws for a name that stands only here.
const std::vector<Row>& untraced_rows() {
  static const std::vector<Row> all = build_untraced();
  return all;
}

const std::vector<CheckerRow>& checkers() {
  static const std::vector<CheckerRow> all = build_checkers();
  return all;
}

const CheckerRow& checker(const std::string& name) { return find(checkers(), name); }

// Gives each integer a value that shows its position, so that swapped, truncated or wrongly
// extended arguments can be seen in the result.
Args distinct_args(const Row& r) {
  // Checked before the first write, because the store's arrays have a fixed size.
  if (r.arity() > Args::kMax) throw std::length_error(r.name + " has more arguments than a store holds");
  Args a;
  for (int i = 1; i <= r.arity(); ++i) {
    a.cls[i] = r.classes[i - 1];
    // The first letter also follows the position: position 1 holds "bxyz" and position 2 "cxyz".
    if (a.cls[i] == 'c') a.letters[i] = std::string(1, static_cast<char>('a' + i)) + "xyz";
    if (a.cls[i] != 'i') continue;
    // The wide values don't fit in 32 bits, so a cut to the low half shows: position 2 holds
    // 8589934594, which would shrink to 2.
    const rvn_int magnitude = r.sizes[i - 1] == 4 ? 100000 + i : (rvn_int{1} << 33) + i;
    // Odd positions are negative, to exercise sign extension: a 4-byte position 3 holds -100003,
    // which the zero-extended form below turns into 4294867293.
    a.ints[i] = i % 2 ? -magnitude : magnitude;
    // The store holds what the trace must print; the call passes its low
    // 32 bits, negative for odd positions.
    if (r.zero_extended[i - 1]) a.ints[i] = static_cast<uint32_t>(a.ints[i]);
  }
  return a;
}

// Chooses arguments by name so that they agree with one another. Sizes and leading dimensions fall
// through to the same 3, which makes a leading dimension just large enough for its matrix.
Args valid_args(const CheckerRow& r) {
  Args a;
  for (int i = 1; i <= r.arity(); ++i) {
    const std::string& arg = r.args[i - 1];
    a.cls[i] = r.classes[i - 1];
    if (a.cls[i] == 'c') a.letters[i] = accepted_letter(arg);
    if (a.cls[i] != 'i') continue;
    // With n and ihi at 3, an ilo of 1 keeps 1 <= ilo <= ihi <= n, and a kd of 1 needs only kd + 1
    // = 2 rows of band storage.
    if (arg == "itype" || arg == "ilo" || arg == "kd") a.ints[i] = 1;
    else if (starts_with(arg, "l") && arg.find("work") != std::string::npos) a.ints[i] = 1000;
    else if (arg == "info") a.ints[i] = 12345;
    else a.ints[i] = 3;
  }
  return a;
}

}  // namespace lt
