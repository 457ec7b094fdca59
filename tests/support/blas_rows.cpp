// Rows of the BLAS tables with their name variants, generated from the
// tables themselves.
#include "blas_rows.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "row_macros.hpp"
#include "service/trace_rows.hpp"

// The library's entry points, declared from the rows.
extern "C" {
// Turns one row's kinds and names into a prototype; the table is included here for the prototypes
// and again in build() for the rows themselves.
#define RVT_DECL(fn, R, ...) RVN_RESULT(R) fn(RVN_PARAMS(__VA_ARGS__));
// Four names share one signature, so build() can make the same invocation for each; a row sgemv
// gives sgemv, sgemv_, SGEMV and rvn_blas__sgemv.
#define RVN_BLAS_NC(l, U, R, FMT, ...) \
  RVT_DECL(l, R, __VA_ARGS__)          \
  RVT_DECL(l##_, R, __VA_ARGS__) RVT_DECL(U, R, __VA_ARGS__) RVT_DECL(rvn_blas__##l, R, __VA_ARGS__)
#define RVN_BLAS_CK(l, U, R, FMT, XN, TESTS, ...) \
  RVN_BLAS_NC(l, U, R, FMT, __VA_ARGS__)          \
  int32_t rvn_blas_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#define RVN_BLAS_DIRECT(l, U, R, REG, XK, WHEN, ...) \
  RVT_DECL(l, R, __VA_ARGS__) RVT_DECL(l##_, R, __VA_ARGS__) RVT_DECL(U, R, __VA_ARGS__)
#include "rvn/blas.def"
#undef RVN_BLAS_NC
#undef RVN_BLAS_CK
#undef RVN_BLAS_DIRECT
}

namespace rvt {
namespace {

// Fills only what rows of every shape have; regular, xkernel, checker and the two variant lists
// keep their defaults until the row's macro sets them.
Row base(Row::Shape shape, const char* name, const char* upper, const char* format, const char* xname,
         const char* classes, std::vector<std::string> args, Res result) {
  Row r{shape, name, upper, format, xname, classes, std::move(args), result};
  return r;
}

// The index goes straight to Args::at, whose cells make_args fills from position 1, so it has to
// count from 1 too.
#define RVT_CAST_(i, k, n) static_cast<RVN_KT_##k>(a.at(i))
#define RVT_CALLARGS(...) RVN_PP_FOR_EACH_I(RVT_CAST_, RVN_PP_COMMA, __VA_ARGS__)

// Calls fn with the store's arguments and a caller's hidden lengths.
#define RVT_INVOKE(fn, R, ...)                                                                                  \
  +[](rvt::Args& a) -> rvt::Outcome {                                                                           \
    using F = RVN_RESULT(R) (*)(RVN_PTYPES(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));                              \
    F f = reinterpret_cast<F>(&fn);                                                                             \
    return outcome<RVN_RESULT(R)>(RVT_RES_##R,                                                                  \
                                  [&] { return f(RVT_CALLARGS(__VA_ARGS__) RVT_CALLER_HIDDEN(__VA_ARGS__)); }); \
  }

// Declares a local r, which is why each row expands inside its own braces. The kind letters sit in
// a static array within the lambda so that the returned pointer stays valid until Row copies the
// text.
#define RVT_BASE(shape, l, U, R, FMT, XN, ...)                  \
  Row r = base(                                                 \
      Row::shape, #l, #U, FMT, XN,                              \
      [] {                                                      \
        static constexpr char k[] = RVN_KINDCHARS(__VA_ARGS__); \
        return k;                                               \
      }(),                                                      \
      RVN_ARGNAMES(__VA_ARGS__), RVT_RES_##R);

// Name and callable are pushed together, so variant_names[i] names variants[i].
#define RVT_VARIANT(fn, R, ...)   \
  r.variant_names.push_back(#fn); \
  r.variants.push_back(RVT_INVOKE(fn, R, __VA_ARGS__));

std::vector<Row> build() {
  std::vector<Row> all;
#define RVN_BLAS_NC(l, U, R, FMT, ...)                   \
  {                                                      \
    RVT_BASE(NonChecking, l, U, R, FMT, "", __VA_ARGS__) \
    RVT_VARIANT(l, R, __VA_ARGS__)                       \
    RVT_VARIANT(l##_, R, __VA_ARGS__)                    \
    RVT_VARIANT(U, R, __VA_ARGS__)                       \
    RVT_VARIANT(rvn_blas__##l, R, __VA_ARGS__)           \
    all.push_back(std::move(r));                         \
  }
// The checker gets RVN_HARGS as its hidden lengths, not the caller's own 7s that RVT_INVOKE adds
// for the variants.
#define RVN_BLAS_CK(l, U, R, FMT, XN, TESTS, ...)                                   \
  {                                                                                 \
    RVT_BASE(Checking, l, U, R, FMT, XN, __VA_ARGS__)                               \
    RVT_VARIANT(l, R, __VA_ARGS__)                                                  \
    RVT_VARIANT(l##_, R, __VA_ARGS__)                                               \
    RVT_VARIANT(U, R, __VA_ARGS__)                                                  \
    RVT_VARIANT(rvn_blas__##l, R, __VA_ARGS__)                                      \
    r.checker = +[](rvt::Args& a) -> int32_t {                                      \
      return rvn_blas_errchk_##l(RVT_CALLARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__)); \
    };                                                                              \
    all.push_back(std::move(r));                                                    \
  }
#define RVN_BLAS_DIRECT(l, U, R, REG, XK, WHEN, ...) \
  {                                                  \
    RVT_BASE(Direct, l, U, R, "", "", __VA_ARGS__)   \
    r.regular = #REG;                                \
    r.xkernel = #XK;                                 \
    RVT_VARIANT(l, R, __VA_ARGS__)                   \
    RVT_VARIANT(l##_, R, __VA_ARGS__)                \
    RVT_VARIANT(U, R, __VA_ARGS__)                   \
    all.push_back(std::move(r));                     \
  }
#include "rvn/blas.def"
#undef RVN_BLAS_NC
#undef RVN_BLAS_CK
#undef RVN_BLAS_DIRECT
  return all;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Distinct gives mostly whole words, of which expected_line uses the first character: transa
// becomes "transpose" and prints as t. The prefix test covers transa and transb alike.
std::string letter_for(const std::string& arg, Values v) {
  const bool distinct = v == Values::Distinct;
  if (starts_with(arg, "trans")) return distinct ? "transpose" : "N";
  if (arg == "uplo") return distinct ? "lower" : "U";
  if (arg == "diag") return distinct ? "Unit" : "N";
  if (arg == "side") return distinct ? "Right" : "L";
  if (arg == "identifier") return "A";
  return distinct ? "Q" : "N";
}

}  // namespace

// Returns addresses inside the store itself, so they hold only while this Args lives; giving a
// letter argument a new text may move its address.
void* Args::at(int pos) {
  switch (cls[pos]) {
    case 'i':
      return null[pos] ? nullptr : &ints[pos];
    case 'c':
      return null[pos] ? nullptr : letters[pos].data();
    default:
      return null[pos] ? nullptr : blob[pos];
  }
}

int Row::letters() const {
  int n = 0;
  for (char c : classes) n += c == 'c';
  return n;
}

// Turns a zero-based index into the 1-based position that indexes the Args arrays: the third name,
// found at i = 2, gives 3.
int Row::position(const std::string& arg) const {
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == arg) return static_cast<int>(i) + 1;
  throw std::invalid_argument(name + " has no argument " + arg);
}

// Built on the first call and kept until the program ends, so the references that row() returns
// stay valid.
const std::vector<Row>& rows() {
  static const std::vector<Row> all = build();
  return all;
}

const Row& row(const std::string& name) {
  for (const Row& r : rows())
    if (r.name == name) return r;
  throw std::invalid_argument("no table row " + name);
}

std::vector<std::string> row_names(Row::Shape shape) {
  std::vector<std::string> names;
  for (const Row& r : rows())
    if (r.shape == shape) names.push_back(r.name);
  return names;
}

Args make_args(const Row& r, Values v) {
  // The arrays hold kMax + 1 cells with cell 0 left unused, so 32 arguments fit and 33 must be
  // refused before the loop writes.
  if (r.arity() > Args::kMax) throw std::length_error(r.name + " has more arguments than a store holds");
  Args a;
  for (int i = 1; i <= r.arity(); ++i) {
    const std::string& arg = r.args[i - 1];
    a.cls[i] = r.classes[i - 1];
    if (a.cls[i] == 'c') a.letters[i] = letter_for(arg, v);
    if (a.cls[i] != 'i') continue;
    if (v == Values::Valid) {
      a.ints[i] = starts_with(arg, "inc") ? 1 : 3;
    } else if (starts_with(arg, "inc")) {
      a.ints[i] = -(rvn_int{1} << 40) - i;  // negative, and wider than 32 bits
    } else if (starts_with(arg, "ld")) {
      // Adding the position keeps values apart within a group, and 2^50 keeps leading dimensions
      // clear of the other integers near 2^33.
      a.ints[i] = (rvn_int{1} << 50) + i;
    } else {
      // Position 2 gets 8589934594; cut to 32 bits it would be 2, so a lost upper half shows.
      a.ints[i] = (rvn_int{1} << 33) + i;
    }
  }
  return a;
}

void set(Args& a, const Row& r, const std::string& arg, const std::string& value) {
  const int pos = r.position(arg);
  // Written on every call, so a later number or text undoes an earlier null; a null leaves the
  // stored value as it was.
  a.null[pos] = value == "null";
  if (a.null[pos]) return;
  if (a.cls[pos] == 'c') {
    a.letters[pos] = value;
  } else if (a.cls[pos] == 'i') {
    a.ints[pos] = std::stoll(value);
  } else {
    const rvn_int v = std::stoll(value);
    std::memcpy(a.blob[pos], &v, sizeof v);
  }
}

std::string expected_line(const Row& r, Args& a, size_t limit) {
  std::string s = r.upper + "(";
  for (int i = 1; i <= r.arity(); ++i) {
    if (i > 1) s += ',';
    char buf[64];
    switch (a.cls[i]) {
      case 'i':
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(a.value(i)));
        break;
      case 'c':
        // An empty text puts the terminator here and adds nothing between the commas.
        buf[0] = a.letters[i][0], buf[1] = '\0';
        break;
      default:
        // Prints the same address a variant passes for this argument, so the line must be built
        // from the very store used in the call.
        std::snprintf(buf, sizeof buf, "%p", a.at(i));
        break;
    }
    s += buf;
  }
  s += ')';
  // A line over the limit loses its end, closing parenthesis included; a shorter one is returned
  // whole.
  return s.substr(0, limit);
}

std::string describe(Res r) {
  switch (r) {
    case Res::Void:
      return "void";
    case Res::Float:
      return "float";
    case Res::Double:
      return "double";
    case Res::Int:
      return "API integer";
    case Res::Int32:
      return "32-bit integer";
    case Res::Addr:
      return "address";
    case Res::Hrp:
      return "hidden result pointer";
  }
  return "?";
}

}  // namespace rvt
