// The traced BLAS wrappers and the direct dispatchers against a spied core:
// every row of the tables, every name variant, every verbose mode.
//
// This program also spies on the argument checkers (the wrappers reach
// them by their exported names), so that each test decides whether a call
// passes its check; the checkers themselves are tested in blas_checkers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "rvn/core/service.h"
#include "tests/support/blas_rows.hpp"
#include "tests/support/blas_spies.hpp"
#include "tests/support/row_macros.hpp"

// For a row of blas.def this defines the exported checker as a spy: it stores the argument
// addresses and the hidden lengths, logs the call and returns whatever check_result the test has
// set. The macro has to exist before blas.def is included. The hidden lengths are recorded through
// a reference into rvt_call, so that step must come before the call is moved away.
#define RVN_BLAS_CK(l, U, R, TM, FMT, XN, TESTS, ...)                                            \
  extern "C" int32_t rvn_blas_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVT_HPARAMS(__VA_ARGS__)) { \
    spy::Call rvt_call{"rvn_blas_errchk_" #l, {RVN_ARGS(__VA_ARGS__)}, {}, nullptr};         \
    [[maybe_unused]] std::vector<int32_t>& rvt_hidden = rvt_call.hidden;                     \
    RVT_HRECORD(__VA_ARGS__)                                                                 \
    spy::checked(std::move(rvt_call));                                                       \
    return spy::state.check_result;                                                          \
  }
#include "blas/blas.def"

namespace {

using rvt::Args;
using rvt::Row;
using rvt::Values;
using Events = std::vector<std::string>;

// Both readings and their difference are exact in binary, so elapsed seconds are compared with
// EXPECT_EQ and no tolerance.
constexpr double kStart = 1000.5, kStop = 1000.75;  // elapsed 0.25, exactly

// The expected hidden lengths of a call with n option letters; n = 0 gives an empty vector.
// Parentheses matter here: braces would build the two elements n and 1.
std::vector<int32_t> ones(int n) { return std::vector<int32_t>(static_cast<size_t>(n), 1); }

// Direct rows are left out because they neither trace nor look up the mode; Level1Direct covers
// them.
std::vector<std::string> traced_names() {
  auto names = rvt::row_names(Row::NonChecking);
  auto checking = rvt::row_names(Row::Checking);
  names.insert(names.end(), checking.begin(), checking.end());
  return names;
}

// Names each instance after its routine instead of an index, so one routine can be picked with a
// filter. GoogleTest requires such names to be unique and made of letters, digits and underscores.
std::string param_name(const testing::TestParamInfo<std::string>& info) { return info.param; }

// Resolves the variant's cached mode address, so that the calls measured
// after it look the mode up only when the frame says so.
void prime(const Row& r, size_t v) {
  // The first reset clears what an earlier call left behind, the second drops the record of the
  // priming call itself. Callers therefore set the mode, the readings and the check result after
  // prime, not before it.
  spy::reset();
  spy::mode = 0;
  Args a = rvt::make_args(r, Values::Distinct);
  r.variants[v](a);
  spy::reset();
}

// Every integer argument changes inside the core: the trace must show the
// values after the call.
void bump_integers_in_core(const Row& r, Args& a) {
  // The callback holds references to the caller's row and arguments, so it may only run while that
  // Args object is alive. It changes the integers in place; their addresses stay the same, so the
  // address comparisons still hold. Argument numbers start at 1.
  spy::state.on_core = [&r, &a] {
    for (int i = 1; i <= r.arity(); ++i)
      if (a.cls[i] == 'i') a.ints[i] += 100;
  };
}

// expected_line formats the integers as they are now, so this belongs after the wrapper call: if
// the core has added 100 to them, the expected line shows the raised values. A failed ASSERT ends
// only this helper, not the calling test.
void expect_one_trace(const Row& r, Args& a, double seconds) {
  ASSERT_EQ(spy::state.traces.size(), 1u);
  const spy::Trace& t = spy::state.traces[0];
  EXPECT_EQ(t.kind, 2);
  EXPECT_EQ(t.line, rvt::expected_line(r, a));
  EXPECT_EQ(t.seconds, seconds);
}

// A fresh record for one call in mode m, with the timer scripted to read
// kStart, then kStop.
void start_call(int32_t m) {
  // The reset has to come first, since the scripted readings are part of the state it renews.
  // Anything else a test scripts, such as check_result or a callback, is set after this call.
  spy::reset();
  spy::mode = m;
  spy::state.readings = {kStart, kStop};
}

// Mode 0: no line; mode 1: one line with the elapsed seconds; any other
// mode: one line with 0 seconds.
void expect_trace_of_mode(const Row& r, Args& a, int32_t m) {
  if (m == 0) {
    EXPECT_TRUE(spy::state.traces.empty());
  } else {
    // In mode 1 this expects 1000.75 - 1000.5 = 0.25 seconds.
    expect_one_trace(r, a, m == 1 ? kStop - kStart : 0.0);
  }
}

// Addresses are compared, not values: the wrapper must pass on the caller's own pointers, so that
// the core can write through them and a null stays null.
void expect_core_call(const Row& r, Args& a) {
  ASSERT_EQ(spy::state.core.size(), 1u);
  const spy::Call& c = spy::state.core[0];
  EXPECT_EQ(c.entry, "rvn_blas_" + r.name);
  EXPECT_EQ(c.args, spy::addresses(r, a, r.arity()));
  EXPECT_EQ(c.hidden, ones(r.letters())) << "one hidden length 1 per option letter, after the last argument";
}

// The checker must see the same addresses and hidden lengths as the core. The hook is installed
// once per call, with cdecl_xerbla as the adapter.
void expect_checked(const Row& r, Args& a) {
  ASSERT_EQ(spy::state.checks.size(), 1u);
  EXPECT_EQ(spy::state.checks[0].entry, "rvn_blas_errchk_" + r.name);
  EXPECT_EQ(spy::state.checks[0].args, spy::addresses(r, a, r.arity()));
  EXPECT_EQ(spy::state.checks[0].hidden, ones(r.letters()));
  EXPECT_EQ(spy::state.hooks, 1);
  EXPECT_EQ(spy::state.adapter, reinterpret_cast<const void*>(&cdecl_xerbla));
}

// ------------------------------------------------------------ traced rows

class EveryTracedRoutine : public testing::TestWithParam<std::string> {};

// The full matrix of one routine: each name variant in each mode, with the core changing the
// integers during the call. It checks what the core received, what came back, the order of the
// side effects and the trace line.
TEST_P(EveryTracedRoutine, ReachesTheCoreUnchangedAndTracesAsTheModeSays) {
  const Row& r = rvt::row(GetParam());
  const bool checking = r.shape == Row::Checking;
  for (size_t v = 0; v < r.variants.size(); ++v) {
    // Each name variant keeps its own cached address, so priming one does not help the next;
    // without this the first mode would show an extra lookup.
    prime(r, v);
    for (int32_t m : {0, 1, 2, -5, -1}) {
      SCOPED_TRACE(r.variant_names[v] + " in verbose mode " + std::to_string(m));
      Args a = rvt::make_args(r, Values::Distinct);
      start_call(m);
      // Installed after start_call, because that begins with a reset.
      bump_integers_in_core(r, a);

      const rvt::Outcome out = r.variants[v](a);

      expect_core_call(r, a);
      // The result is compared as raw bits, so a truncated or converted return value fails even
      // where it would compare equal as a number.
      EXPECT_EQ(out.bits, spy::result_bits(r.result)) << "the core's " << rvt::describe(r.result) << ", whole";
      if (checking) {
        expect_checked(r, a);
      } else {
        EXPECT_TRUE(spy::state.checks.empty());
        EXPECT_EQ(spy::state.hooks, 0) << "a non-checking wrapper installs no hook";
      }
      // A core that reads -1 as its mode makes every call resolve again.
      EXPECT_EQ(spy::state.mode_lookups, m == -1 ? 1 : 0);

      // The order matters as much as the counts. A checking routine in mode 1 must give hook,
      // check, clock, core, clock, print; in mode 2 the two clock events drop out, and in mode 0
      // the print does too. The checks stay outside the timed span.
      Events want;
      if (checking) want = {"hook", "check"};
      if (m == 1) want.push_back("clock");
      want.push_back("core");
      if (m == 1) want.push_back("clock");
      if (m != 0) want.push_back("print");
      EXPECT_EQ(spy::state.events, want);
      expect_trace_of_mode(r, a, m);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, EveryTracedRoutine, testing::ValuesIn(traced_names()), param_name);

class EveryNonCheckingRoutine : public testing::TestWithParam<std::string> {};

// The trace prints integers by value and so has to read through their addresses; a null must print
// as 0 instead of being read, and must still reach the core as null.
TEST_P(EveryNonCheckingRoutine, NullIntegerAddressesTraceAsZeroAndReachTheCore) {
  const Row& r = rvt::row(GetParam());
  for (size_t v = 0; v < r.variants.size(); ++v) {
    SCOPED_TRACE(r.variant_names[v]);
    Args a = rvt::make_args(r, Values::Distinct);
    for (int i = 1; i <= r.arity(); ++i) a.null[i] = a.cls[i] == 'i';
    // prime works on an Args of its own, so the null flags set above are not disturbed. Mode 2
    // gives a trace without timing, hence the 0 seconds below.
    prime(r, v);
    spy::mode = 2;
    r.variants[v](a);
    expect_core_call(r, a);
    expect_one_trace(r, a, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, EveryNonCheckingRoutine, testing::ValuesIn(rvt::row_names(Row::NonChecking)),
                         param_name);

// ---------------------------------------------------------- checking rows

class EveryCheckingRoutine : public testing::TestWithParam<std::string> {};

// With the checker spy answering 1, the wrapper must skip the core yet behave as usual otherwise:
// the hook is installed, the check is made once and the mode still decides on the trace.
TEST_P(EveryCheckingRoutine, ARejectedCallReachesNoCoreEntryAndStillTraces) {
  const Row& r = rvt::row(GetParam());
  for (size_t v = 0; v < r.variants.size(); ++v) {
    prime(r, v);
    for (int32_t m : {0, 1, 2}) {
      SCOPED_TRACE(r.variant_names[v] + " in verbose mode " + std::to_string(m));
      Args a = rvt::make_args(r, Values::Distinct);
      start_call(m);
      // Set after start_call, whose reset begins a fresh state.
      spy::state.check_result = 1;

      const rvt::Outcome out = r.variants[v](a);

      EXPECT_TRUE(spy::state.core.empty());
      expect_checked(r, a);
      EXPECT_EQ(out.bits, 0u) << "nothing (or null) is returned after a failed check";
      // In mode 1 the two clock readings follow each other directly because no core call lies
      // between them; the printed time is still their scripted difference, 0.25.
      Events want = {"hook", "check"};
      if (m == 1) want.insert(want.end(), {"clock", "clock"});  // back to back
      if (m != 0) want.push_back("print");
      EXPECT_EQ(spy::state.events, want);
      expect_trace_of_mode(r, a, m);
    }
  }
}

// The mode is read once before the checker runs; a passing call decides
// by that first value whether to trace at all, a rejected one reads again.
TEST_P(EveryCheckingRoutine, TheModeReadBeforeTheCheckDecidesWhetherAPassingCallTraces) {
  const Row& r = rvt::row(GetParam());
  struct Case {
    int32_t before, after, check;
    bool core;
    int clocks;
    bool trace;
  };
  // The second row shows that a nonzero first value is not enough: the accepted call enters the
  // traced path, reads 0 there, and so neither times nor prints. The fourth shows the same for a
  // rejected call that starts in mode 2.
  const Case cases[] = {
      {0, 1, 0, true, 0, false},  // first value 0: straight to the core
      {1, 0, 0, true, 0, false},  // traced path, but the second value is 0
      {0, 1, 1, false, 2, true},  // rejected: the second read decides
      {2, 0, 1, false, 0, false},
  };
  for (size_t v = 0; v < r.variants.size(); ++v) {
    prime(r, v);
    for (const Case& c : cases) {
      SCOPED_TRACE(r.variant_names[v] + ": mode " + std::to_string(c.before) + " then " + std::to_string(c.after) +
                   (c.check ? ", rejected" : ", accepted"));
      Args a = rvt::make_args(r, Values::Distinct);
      spy::reset();
      spy::mode = c.before;
      spy::state.check_result = c.check;
      // c is captured by reference, which is fine as the callback runs inside the call two lines
      // down, within the same loop pass.
      spy::state.on_check = [&c] { spy::mode = c.after; };
      r.variants[v](a);
      EXPECT_EQ(spy::state.core.size(), c.core ? 1u : 0u);
      EXPECT_EQ(spy::state.clock_reads, c.clocks);
      EXPECT_EQ(spy::state.traces.size(), c.trace ? 1u : 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, EveryCheckingRoutine, testing::ValuesIn(rvt::row_names(Row::Checking)), param_name);

// ------------------------------------------------------ cached mode address

// Runs in a freshly started copy of this program, where no wrapper has
// been called yet; returns a description of every failure.
std::string first_calls_of_every_variant() {
  // Failures are gathered as text because GoogleTest assertions that fail in a death test's child
  // process are not reported by the parent.
  std::ostringstream bad;
  for (const Row& r : rvt::rows()) {
    // The direct dispatchers never look the mode up, so they have no first call to measure.
    if (r.shape == Row::Direct) continue;
    for (size_t v = 0; v < r.variants.size(); ++v) {
      const std::string& name = r.variant_names[v];
      Args a = rvt::make_args(r, Values::Distinct);
      spy::mode = 0;
      for (int call = 1; call <= 2; ++call) {
        spy::reset();
        r.variants[v](a);
        // The first call of a name resolves the address, the second must use the cached one. As
        // the other variants of the same routine have their own turn later, a cache shared between
        // names would show up as a missing lookup there.
        const int lookups = call == 1 ? 1 : 0;
        if (spy::state.mode_lookups != lookups)
          bad << name << " call " << call << ": " << spy::state.mode_lookups << " mode lookups, want " << lookups
              << "\n";
        if (spy::state.core.size() != 1) bad << name << " call " << call << ": core not called once\n";
        if (spy::state.clock_reads != 0 || !spy::state.traces.empty())
          bad << name << " call " << call << ": timed or traced in mode 0\n";
      }
    }
  }
  return bad.str();
}

// The threadsafe style runs the program again from the start and goes straight to this statement.
// The fast style would fork the current process, where earlier tests may already have filled the
// caches. The child prints its findings to stderr and leaves through _Exit, without running exit
// handlers or static destructors.
TEST(CachedModeAddress, EachNameVariantResolvesOnceOnItsOwnFirstCall) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no variant called yet
  EXPECT_EXIT(
      {
        const std::string bad = first_calls_of_every_variant();
        std::fputs(bad.c_str(), stderr);
        std::_Exit(bad.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// ------------------------------------------------------- frame edge cases

// The Level 1 and 2 routines take their second reading only while the
// timing value is nonzero (a NaN counts as nonzero).
TEST(Timing, TheSecondReadingFollowsTheTimingValue) {
  // One Level 1 and one Level 2 routine stand for the rule here; the next test goes through the
  // other families.
  for (const char* name : {"ddot", "dgemv"}) {
    const Row& r = rvt::row(name);
    struct Case {
      double first;
      int clocks;
    };
    // A first reading of 0 is taken as no timing, so the clock is not read again and 0 seconds are
    // printed. With -3.5 the second reading follows and the trace shows 1.0 - (-3.5) = 4.5.
    for (const Case& c : {Case{0.0, 1}, Case{NAN, 2}, Case{-3.5, 2}}) {
      SCOPED_TRACE(std::string(name) + " with a first reading of " + std::to_string(c.first));
      Args a = rvt::make_args(r, Values::Distinct);
      prime(r, 0);
      // The mode and the readings come after prime, which resets the state.
      spy::mode = 1;
      spy::state.readings = {c.first, 1.0};
      r.variants[0](a);
      EXPECT_EQ(spy::state.clock_reads, c.clocks);
      ASSERT_EQ(spy::state.traces.size(), 1u);
      // NaN never compares equal to itself, so EXPECT_EQ cannot be used for that case.
      if (std::isnan(c.first)) {
        EXPECT_TRUE(std::isnan(spy::state.traces[0].seconds));
      } else {
        EXPECT_EQ(spy::state.traces[0].seconds, c.clocks == 2 ? 1.0 - c.first : 0.0);
      }
    }
  }
}

// Each family takes its second reading by its own rule, which shows only
// when the first reading is exactly 0: the Level 1-2, matrix-multiply and
// double complex band/packed/sparse rows read again only while the timing
// value is nonzero; the Level 3 rows and the single real, single complex
// and double real band/packed/sparse/rotation rows read again in mode 1
// whatever the first reading. The same holds after a rejected check.
TEST(Timing, EachFamilyTakesTheSecondReadingByItsOwnRule) {
  struct Case {
    const char* name;
    bool mode_one_rule;
  };
  // true marks the rows that read the clock twice in mode 1 even when the first reading is 0.
  // Precision matters within a family: zhpr follows the nonzero rule but chpr does not, and the
  // same split holds between zaxpyi and daxpyi.
  const Case cases[] = {
      {"ddot", false},    {"dgemv", false},   {"dgemm", false},  {"sgemm_alloc", false}, {"dgemm_compact", false},
      {"zgbmv", false},   {"zhpr", false},    {"ztpsv", false},  {"zgem2vc", false},     {"zaxpyi", false},
      {"zdotci", false},  {"zrotg", false},   {"dtrsm", true},   {"zherk", true},        {"dptrmm", true},
      {"dtrsm_compact", true}, {"sgbmv", true}, {"chpr", true},  {"dtpsv", true},        {"cher2", true},
      {"sgem2vu", true},  {"dzgemv", true},   {"daxpyi", true},  {"cdotci", true},       {"sgthrz", true},
      {"droti", true},    {"srotg", true},    {"drotmg", true},  {"dcabs1", true},
  };
  for (const Case& c : cases) {
    const Row& r = rvt::row(c.name);
    for (const bool rejected : {false, true}) {
      // Rows without a checker cannot be rejected, so for them the second pass would repeat the
      // first.
      if (rejected && r.shape != Row::Checking) continue;
      SCOPED_TRACE(std::string(c.name) + (rejected ? ", rejected" : ", accepted"));
      Args a = rvt::make_args(r, Values::Distinct);
      prime(r, 0);
      spy::mode = 1;
      spy::state.check_result = rejected ? 1 : 0;
      // Starting at 0 is what separates the rules: one reading leaves 0 seconds, two give 4.5 - 0
      // = 4.5.
      spy::state.readings = {0.0, 4.5};
      r.variants[0](a);
      EXPECT_EQ(spy::state.core.size(), rejected ? 0u : 1u);
      EXPECT_EQ(spy::state.clock_reads, c.mode_one_rule ? 2 : 1);
      ASSERT_EQ(spy::state.traces.size(), 1u);
      EXPECT_EQ(spy::state.traces[0].seconds, c.mode_one_rule ? 4.5 : 0.0);
    }
  }
}

// No Level 1 or 2 line comes near the limit; the longest lines of the
// tables show the cut.
TEST(TraceLine, IsCutAt199Characters) {
  // Counts the rows whose line was really long enough, so that a table without any ends in a skip
  // instead of passing with nothing tested.
  int cut = 0;
  for (const Row& r : rvt::rows()) {
    if (r.shape == Row::Direct) continue;
    Args a = rvt::make_args(r, Values::Distinct);
    for (int i = 1; i <= r.arity(); ++i)
      if (a.cls[i] == 'i') a.ints[i] = INT64_MIN;  // 20 characters each
    // Passing npos asks for the uncut line; a row that fits into 199 characters says nothing about
    // the cut. INT64_MIN, with its sign and 19 digits, makes each integer as wide as it can be.
    if (rvt::expected_line(r, a, std::string::npos).size() <= 199) continue;
    SCOPED_TRACE(r.name);
    ++cut;
    prime(r, 0);
    spy::mode = 2;
    r.variants[0](a);
    ASSERT_EQ(spy::state.traces.size(), 1u);
    // The length is checked on its own as well, so the limit does not rest solely on how
    // expected_line cuts its text.
    EXPECT_EQ(spy::state.traces[0].line.size(), 199u);
    EXPECT_EQ(spy::state.traces[0].line, rvt::expected_line(r, a));
  }
  if (cut == 0) GTEST_SKIP() << "no row of the tables has a line longer than 199 characters";
}

// The format literals of the Level 1 and Level 2 routines, as published.
const std::map<std::string, std::string> kPublishedFormats = {
    {"caxpby", "CAXPBY(%lli,%p,%p,%lli,%p,%p,%lli)"},
    {"caxpy", "CAXPY(%lli,%p,%p,%lli,%p,%lli)"},
    {"ccopy", "CCOPY(%lli,%p,%lli,%p,%lli)"},
    {"cdotc", "CDOTC(%p,%lli,%p,%lli,%p,%lli)"},
    {"cdotu", "CDOTU(%p,%lli,%p,%lli,%p,%lli)"},
    {"cgemv", "CGEMV(%c,%lli,%lli,%p,%p,%lli,%p,%lli,%p,%p,%lli)"},
    {"cgerc", "CGERC(%lli,%lli,%p,%p,%lli,%p,%lli,%p,%lli)"},
    {"cgeru", "CGERU(%lli,%lli,%p,%p,%lli,%p,%lli,%p,%lli)"},
    {"crot", "CROT(%lli,%p,%lli,%p,%lli,%p,%p)"},
    {"cscal", "CSCAL(%lli,%p,%p,%lli)"},
    {"csrot", "CSROT(%lli,%p,%lli,%p,%lli,%p,%p)"},
    {"csscal", "CSSCAL(%lli,%p,%p,%lli)"},
    {"cswap", "CSWAP(%lli,%p,%lli,%p,%lli)"},
    {"ctrmv", "CTRMV(%c,%c,%c,%lli,%p,%lli,%p,%lli)"},
    {"ctrsv", "CTRSV(%c,%c,%c,%lli,%p,%lli,%p,%lli)"},
    {"dasum", "DASUM(%lli,%p,%lli)"},
    {"daxpby", "DAXPBY(%lli,%p,%p,%lli,%p,%p,%lli)"},
    {"daxpy", "DAXPY(%lli,%p,%p,%lli,%p,%lli)"},
    {"dcopy", "DCOPY(%lli,%p,%lli,%p,%lli)"},
    {"ddot", "DDOT(%lli,%p,%lli,%p,%lli)"},
    {"dgemv", "DGEMV(%c,%lli,%lli,%p,%p,%lli,%p,%lli,%p,%p,%lli)"},
    {"dger", "DGER(%lli,%lli,%p,%p,%lli,%p,%lli,%p,%lli)"},
    {"dnrm2", "DNRM2(%lli,%p,%lli)"},
    {"drot", "DROT(%lli,%p,%lli,%p,%lli,%p,%p)"},
    {"drotm", "DROTM(%lli,%p,%lli,%p,%lli,%p)"},
    {"dscal", "DSCAL(%lli,%p,%p,%lli)"},
    {"dsdot", "DSDOT(%lli,%p,%lli,%p,%lli)"},
    {"dswap", "DSWAP(%lli,%p,%lli,%p,%lli)"},
    {"dsymv", "DSYMV(%c,%lli,%p,%p,%lli,%p,%lli,%p,%p,%lli)"},
    {"dsyr", "DSYR(%c,%lli,%p,%p,%lli,%p,%lli)"},
    {"dsyr2", "DSYR2(%c,%lli,%p,%p,%lli,%p,%lli,%p,%lli)"},
    {"dtrmv", "DTRMV(%c,%c,%c,%lli,%p,%lli,%p,%lli)"},
    {"dtrsv", "DTRSV(%c,%c,%c,%lli,%p,%lli,%p,%lli)"},
    {"dzasum", "DZASUM(%lli,%p,%lli)"},
    {"dznrm2", "DZNRM2(%lli,%p,%lli)"},
    {"icamax", "ICAMAX(%lli,%p,%lli)"},
    {"icamin", "ICAMIN(%lli,%p,%lli)"},
    {"idamax", "IDAMAX(%lli,%p,%lli)"},
    {"idamin", "IDAMIN(%lli,%p,%lli)"},
    {"isamax", "ISAMAX(%lli,%p,%lli)"},
    {"isamin", "ISAMIN(%lli,%p,%lli)"},
    {"izamax", "IZAMAX(%lli,%p,%lli)"},
    {"izamin", "IZAMIN(%lli,%p,%lli)"},
    {"sasum", "SASUM(%lli,%p,%lli)"},
    {"saxpby", "SAXPBY(%lli,%p,%p,%lli,%p,%p,%lli)"},
    {"saxpy", "SAXPY(%lli,%p,%p,%lli,%p,%lli)"},
    {"scasum", "SCASUM(%lli,%p,%lli)"},
    {"scnrm2", "SCNRM2(%lli,%p,%lli)"},
    {"scopy", "SCOPY(%lli,%p,%lli,%p,%lli)"},
    {"sdot", "SDOT(%lli,%p,%lli,%p,%lli)"},
    {"sdsdot", "SDSDOT(%lli,%p,%p,%lli,%p,%lli)"},
    {"sgemv", "SGEMV(%c,%lli,%lli,%p,%p,%lli,%p,%lli,%p,%p,%lli)"},
    {"sger", "SGER(%lli,%lli,%p,%p,%lli,%p,%lli,%p,%lli)"},
    {"snrm2", "SNRM2(%lli,%p,%lli)"},
    {"srot", "SROT(%lli,%p,%lli,%p,%lli,%p,%p)"},
    {"srotm", "SROTM(%lli,%p,%lli,%p,%lli,%p)"},
    {"sscal", "SSCAL(%lli,%p,%p,%lli)"},
    {"sswap", "SSWAP(%lli,%p,%lli,%p,%lli)"},
    {"ssymv", "SSYMV(%c,%lli,%p,%p,%lli,%p,%lli,%p,%p,%lli)"},
    {"ssyr", "SSYR(%c,%lli,%p,%p,%lli,%p,%lli)"},
    {"ssyr2", "SSYR2(%c,%lli,%p,%p,%lli,%p,%lli,%p,%lli)"},
    {"strmv", "STRMV(%c,%c,%c,%lli,%p,%lli,%p,%lli)"},
    {"strsv", "STRSV(%c,%c,%c,%lli,%p,%lli,%p,%lli)"},
    {"zaxpby", "ZAXPBY(%lli,%p,%p,%lli,%p,%p,%lli)"},
    {"zaxpy", "ZAXPY(%lli,%p,%p,%lli,%p,%lli)"},
    {"zcopy", "ZCOPY(%lli,%p,%lli,%p,%lli)"},
    {"zdotc", "ZDOTC(%p,%lli,%p,%lli,%p,%lli)"},
    {"zdotu", "ZDOTU(%p,%lli,%p,%lli,%p,%lli)"},
    {"zdrot", "ZDROT(%lli,%p,%lli,%p,%lli,%p,%p)"},
    {"zdscal", "ZDSCAL(%lli,%p,%p,%lli)"},
    {"zgemv", "ZGEMV(%c,%lli,%lli,%p,%p,%lli,%p,%lli,%p,%p,%lli)"},
    {"zgerc", "ZGERC(%lli,%lli,%p,%p,%lli,%p,%lli,%p,%lli)"},
    {"zgeru", "ZGERU(%lli,%lli,%p,%p,%lli,%p,%lli,%p,%lli)"},
    {"zrot", "ZROT(%lli,%p,%lli,%p,%lli,%p,%p)"},
    {"zscal", "ZSCAL(%lli,%p,%p,%lli)"},
    {"zswap", "ZSWAP(%lli,%p,%lli,%p,%lli)"},
    {"ztrmv", "ZTRMV(%c,%c,%c,%lli,%p,%lli,%p,%lli)"},
    {"ztrsv", "ZTRSV(%c,%c,%c,%lli,%p,%lli,%p,%lli)"},
};

TEST(TraceFormats, AreThePublishedLiterals) {
  // Only the routines listed in the map are compared; another row of the tables needs an entry
  // there to have its literal checked.
  for (const auto& [name, format] : kPublishedFormats) EXPECT_EQ(rvt::row(name).format, format) << name;
}

// ------------------------------------------------------ direct dispatchers

// Whether the dispatcher reads its flag; all six choose the x-kernel for
// n <= 1500.
const std::map<std::string, bool> kDirectReadsFlag = {
    {"saxpy_direct", true}, {"daxpy_direct", true}, {"caxpy_direct", true},
    {"zaxpy_direct", true}, {"sdot_direct", false}, {"ddot_direct", false},
};

// The map is the single list of dispatchers under test: adding an entry both creates the test
// instances and tells them which case table to use.
std::vector<std::string> direct_names() {
  std::vector<std::string> names;
  for (const auto& entry : kDirectReadsFlag) names.push_back(entry.first);
  return names;
}

class Level1Direct : public testing::TestWithParam<std::string> {};

// Walks the case table that fits the routine through each name variant and three modes. The mode
// must make no difference: one core entry is called, and nothing is hooked, checked, timed or
// printed.
TEST_P(Level1Direct, ChoosesTheEntryByThresholdAndFlagWithoutHookOrTrace) {
  const Row& r = rvt::row(GetParam());
  ASSERT_EQ(r.shape, Row::Direct);
  // The entry names are built from the row name: saxpy_direct gives saxpy, and from that
  // rvn_blas_saxpy and rvn_blas_xsaxpy.
  const std::string base = r.name.substr(0, r.name.size() - std::string("_direct").size());
  const std::string regular = "rvn_blas_" + base, xkernel = "rvn_blas_x" + base;
  // The flag is the routine's last argument, which the argument checks further down rely on.
  const std::string flag = r.args.back();
  struct Case {
    const char* n;
    const char* flag;
    bool x;
  };
  // For the routines that read the flag, its lowest bit counts, not whether it is nonzero: at n =
  // 1501 the values 1 and 3 choose the x-kernel, while 0, 2 and 256 do not. With that bit clear, n
  // decides, and 1500 is the last value that still goes to the x-kernel.
  const std::vector<Case> reads = {
      {"1500", "0", true},    {"1501", "0", false}, {"1501", "1", true}, {"1501", "2", false}, {"1501", "3", true},
      {"1501", "256", false}, {"0", "0", true},     {"-5", "0", true},   {"null", "1", true},  // the flag alone
                                                                                               // decides: n is not read
  };
  // For the dot products n alone decides: 1501 goes to the regular entry even with flag 1. The
  // null flags prove that the dispatcher does not read through that address.
  const std::vector<Case> ignores = {
      {"1500", "0", true}, {"1501", "0", false}, {"1501", "1", false}, {"1501", "null", false},
      {"1", "null", true}, {"-5", "null", true}, {"0", "1", true},
  };
  for (size_t v = 0; v < r.variants.size(); ++v) {
    for (const Case& c : kDirectReadsFlag.at(r.name) ? reads : ignores) {
      for (int32_t m : {0, 1, 2}) {
        SCOPED_TRACE(r.variant_names[v] + " with n " + c.n + " and flag " + c.flag + " in verbose mode " +
                     std::to_string(m));
        Args a = rvt::make_args(r, Values::Distinct);
        rvt::set(a, r, "n", c.n);
        rvt::set(a, r, flag, c.flag);
        // There is no priming here, unlike in the traced tests: a dispatcher has no mode address
        // to cache, and the lookup count below must be 0 even on its first call.
        spy::reset();
        spy::mode = m;
        const rvt::Outcome out = r.variants[v](a);
        ASSERT_EQ(spy::state.core.size(), 1u);
        const spy::Call& call = spy::state.core[0];
        EXPECT_EQ(call.entry, c.x ? xkernel : regular);
        // The two entries have different argument lists. The x-kernel takes the flag as an
        // ordinary argument, so its arity addresses are compared; the regular entry has one
        // argument fewer, and the flag's address arrives separately as the tail.
        if (c.x) {
          EXPECT_EQ(call.args, spy::addresses(r, a, r.arity()));
        } else {
          EXPECT_EQ(call.args, spy::addresses(r, a, r.arity() - 1));
          EXPECT_EQ(call.tail, a.at(r.arity())) << "the flag goes on as the last argument";
        }
        // These routines have no option letters, so no hidden lengths may follow the arguments.
        EXPECT_TRUE(call.hidden.empty());
        EXPECT_EQ(out.bits, spy::result_bits(r.result));
        EXPECT_EQ(spy::state.events, Events{"core"}) << "no hook, check, timer or trace";
        EXPECT_EQ(spy::state.mode_lookups, 0);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, Level1Direct, testing::ValuesIn(direct_names()), param_name);

}  // namespace
