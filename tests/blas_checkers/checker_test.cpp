// The argument checkers of the Level 2 routines, called through every name
// variant against a spied core: a table of bad calls with the position and
// the exact name each must report, and calls that must pass.
//
// Reports are caught by this program's own xerbla_: defining a name of the
// error-report chain receives every report that enters the chain above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "rvn/core/service.h"
#include "rvn_lapack_aux.h"
#include "tests/support/blas_rows.hpp"
#include "tests/support/blas_spies.hpp"

namespace {
std::string g_letters;  // the one-letter literals compared, in order
bool g_lengths_always_one = true;
std::vector<spy::Report> g_defaults;  // reports that reached the core's default
}  // namespace

extern "C" {
void xerbla_(const char* name, const rvn_int* pos, int32_t len) { spy::reported(name, pos, len); }

void rvn_serv_default_xerbla(const char* name, const rvn_int* pos, int32_t len) {
  g_defaults.push_back(spy::Report{std::string(name, static_cast<size_t>(len)), *pos, len});
}

rvn_int rvn_serv_lsame(const char* a, const char* b, int32_t la, int32_t lb) {
  g_letters += *b;
  g_lengths_always_one = g_lengths_always_one && la == 1 && lb == 1;
  return std::toupper(static_cast<unsigned char>(*a)) == std::toupper(static_cast<unsigned char>(*b));
}

void XERBLA_(const char* name, const rvn_int* pos, int32_t len);
void XERBLA(const char* name, const rvn_int* pos, int32_t len);
}

namespace {

using rvt::Args;
using rvt::Row;
using Settings = std::vector<std::pair<std::string, std::string>>;

const std::vector<std::string> kGemv = {"sgemv", "dgemv", "cgemv", "zgemv"};
const std::vector<std::string> kGer = {"sger", "dger", "cgerc", "cgeru", "zgerc", "zgeru"};
const std::vector<std::string> kSymv = {"ssymv", "dsymv"};
const std::vector<std::string> kSyr = {"ssyr", "dsyr"};
const std::vector<std::string> kSyr2 = {"ssyr2", "dsyr2"};
const std::vector<std::string> kTrxv = {"strmv", "dtrmv", "ctrmv", "ztrmv", "strsv", "dtrsv", "ctrsv", "ztrsv"};

// The name each checker hands to the error-report chain, always with length 6.
const std::map<std::string, std::string> kReportedName = {
    {"sgemv", "SGEMV "}, {"dgemv", "DGEMV "}, {"cgemv", "CGEMV "}, {"zgemv", "ZGEMV "}, {"sger", "SGER  "},
    {"dger", "DGER  "},  {"cgerc", "CGERC "}, {"cgeru", "CGERU "}, {"zgerc", "ZGERC "}, {"zgeru", "ZGERU "},
    {"ssymv", "SSYMV "}, {"dsymv", "DSYMV "}, {"ssyr", "SSYR  "},  {"dsyr", "DSYR  "},  {"ssyr2", "SSYR2 "},
    {"dsyr2", "DSYR2 "}, {"strmv", "STRMV "}, {"dtrmv", "DTRMV "}, {"ctrmv", "CTRMV "}, {"ztrmv", "ZTRMV "},
    {"strsv", "STRSV "}, {"dtrsv", "DTRSV "}, {"ctrsv", "CTRSV "}, {"ztrsv", "ZTRSV "},
};

// Changes to a call every checker accepts (counts 3, leading dimensions 3,
// increments 1, letters N/U), and the position to report: 0 when the call
// must pass. "null" for an argument that must not be read at all.
struct Case {
  const std::vector<std::string>* routines;
  Settings set;
  int position;
};

const std::vector<Case> kCases = {
    // general matrix-vector product
    {&kGemv, {}, 0},
    {&kGemv, {{"trans", "X"}}, 1},
    {&kGemv, {{"trans", "X"}, {"m", "null"}, {"n", "null"}}, 1},
    {&kGemv, {{"trans", "n"}}, 0},
    {&kGemv, {{"trans", "t"}}, 0},
    {&kGemv, {{"trans", "c"}}, 0},
    {&kGemv, {{"trans", "C"}}, 0},
    {&kGemv, {{"trans", "Transpose"}}, 0},
    {&kGemv, {{"m", "-1"}}, 2},
    {&kGemv, {{"m", "-1"}, {"n", "null"}}, 2},
    {&kGemv, {{"n", "-1"}}, 3},
    {&kGemv, {{"n", "0"}}, 0},
    {&kGemv, {{"m", "0"}, {"lda", "1"}}, 0},
    {&kGemv, {{"m", "0"}, {"lda", "0"}}, 6},
    {&kGemv, {{"m", "3"}, {"lda", "2"}}, 6},
    {&kGemv, {{"m", "5"}, {"lda", "5"}, {"n", "0"}}, 0},
    {&kGemv, {{"incx", "-1"}, {"incy", "-2"}}, 0},
    {&kGemv, {{"incx", "0"}, {"incy", "null"}}, 8},
    {&kGemv, {{"incx", "0"}, {"incy", "0"}}, 8},
    {&kGemv, {{"incy", "0"}}, 11},
    // rank-1 updates
    {&kGer, {}, 0},
    {&kGer, {{"m", "-1"}, {"n", "null"}}, 1},
    {&kGer, {{"n", "-1"}}, 2},
    {&kGer, {{"incx", "0"}, {"incy", "0"}}, 5},
    {&kGer, {{"incy", "0"}}, 7},
    {&kGer, {{"m", "5"}, {"lda", "4"}}, 9},
    {&kGer, {{"m", "0"}, {"lda", "0"}}, 9},
    {&kGer, {{"m", "0"}, {"lda", "1"}}, 0},
    {&kGer, {{"n", "0"}}, 0},
    {&kGer, {{"incx", "-3"}, {"incy", "-1"}}, 0},
    // symmetric matrix-vector product
    {&kSymv, {}, 0},
    {&kSymv, {{"uplo", "X"}, {"n", "null"}}, 1},
    {&kSymv, {{"uplo", "l"}}, 0},
    {&kSymv, {{"uplo", "Upper"}}, 0},
    {&kSymv, {{"n", "-1"}}, 2},
    {&kSymv, {{"n", "0"}, {"lda", "0"}}, 5},
    {&kSymv, {{"n", "0"}, {"lda", "1"}}, 0},
    {&kSymv, {{"n", "3"}, {"lda", "2"}}, 5},
    {&kSymv, {{"lda", "0"}, {"incx", "0"}}, 5},
    {&kSymv, {{"incx", "0"}}, 7},
    {&kSymv, {{"incy", "0"}}, 10},
    {&kSymv, {{"incx", "-1"}, {"incy", "-1"}}, 0},
    // symmetric rank-1 update: incx is tested before lda
    {&kSyr, {}, 0},
    {&kSyr, {{"uplo", "X"}}, 1},
    {&kSyr, {{"uplo", "u"}}, 0},
    {&kSyr, {{"n", "-1"}}, 2},
    {&kSyr, {{"incx", "0"}}, 5},
    {&kSyr, {{"incx", "0"}, {"lda", "0"}}, 5},
    {&kSyr, {{"incx", "0"}, {"lda", "null"}}, 5},
    {&kSyr, {{"n", "0"}, {"lda", "0"}}, 7},
    {&kSyr, {{"n", "3"}, {"lda", "2"}}, 7},
    {&kSyr, {{"n", "0"}, {"lda", "1"}}, 0},
    {&kSyr, {{"incx", "-1"}}, 0},
    // symmetric rank-2 update
    {&kSyr2, {}, 0},
    {&kSyr2, {{"uplo", "X"}}, 1},
    {&kSyr2, {{"n", "-1"}}, 2},
    {&kSyr2, {{"incx", "0"}, {"incy", "0"}}, 5},
    {&kSyr2, {{"incy", "0"}, {"lda", "0"}}, 7},
    {&kSyr2, {{"n", "0"}, {"lda", "0"}}, 9},
    {&kSyr2, {{"n", "3"}, {"lda", "2"}}, 9},
    {&kSyr2, {{"n", "0"}, {"lda", "1"}}, 0},
    {&kSyr2, {{"incx", "-1"}, {"incy", "-4"}}, 0},
    // triangular product and solve
    {&kTrxv, {}, 0},
    {&kTrxv, {{"uplo", "X"}, {"n", "-1"}}, 1},
    {&kTrxv, {{"uplo", "L"}, {"trans", "T"}, {"diag", "U"}}, 0},
    {&kTrxv, {{"uplo", "l"}, {"trans", "c"}, {"diag", "u"}}, 0},
    {&kTrxv, {{"trans", "C"}}, 0},
    {&kTrxv, {{"trans", "X"}, {"n", "null"}}, 2},
    {&kTrxv, {{"diag", "X"}}, 3},
    {&kTrxv, {{"diag", "X"}, {"n", "-1"}}, 3},
    {&kTrxv, {{"n", "-1"}}, 4},
    {&kTrxv, {{"n", "0"}, {"lda", "0"}}, 6},
    {&kTrxv, {{"n", "3"}, {"lda", "2"}}, 6},
    {&kTrxv, {{"n", "0"}, {"lda", "1"}}, 0},
    {&kTrxv, {{"incx", "0"}}, 8},
    {&kTrxv, {{"incx", "-1"}}, 0},
};

std::string describe(const Settings& set) {
  std::string s;
  for (const auto& [arg, value] : set) s += (s.empty() ? "" : ", ") + arg + " = " + value;
  return s.empty() ? "valid arguments" : s;
}

std::vector<std::string> checked_routines() {
  std::vector<std::string> names;
  for (const auto& entry : kReportedName) names.push_back(entry.first);
  return names;
}

std::string param_name(const testing::TestParamInfo<std::string>& info) { return info.param; }

class EveryChecker : public testing::TestWithParam<std::string> {};

TEST_P(EveryChecker, ReportsOnlyTheFirstBadArgumentWithItsPositionAndName) {
  const Row& r = rvt::row(GetParam());
  ASSERT_EQ(r.shape, Row::Checking);
  EXPECT_EQ(r.xname, kReportedName.at(r.name));
  int cases = 0;
  for (const Case& c : kCases) {
    const auto& group = *c.routines;
    if (std::find(group.begin(), group.end(), r.name) == group.end()) continue;
    ++cases;
    for (size_t v = 0; v < r.variants.size(); ++v) {
      for (int32_t m : {0, 1}) {
        SCOPED_TRACE(r.variant_names[v] + " with " + describe(c.set) + ", verbose mode " + std::to_string(m));
        Args a = rvt::make_args(r, rvt::Values::Valid);
        for (const auto& [arg, value] : c.set) rvt::set(a, r, arg, value);
        spy::reset();
        spy::mode = m;
        r.variants[v](a);
        if (c.position == 0) {
          EXPECT_TRUE(spy::state.reports.empty());
          ASSERT_EQ(spy::state.core.size(), 1u);
          EXPECT_EQ(spy::state.core[0].entry, "rvn_blas_" + r.name);
          EXPECT_EQ(spy::state.core[0].args, spy::addresses(r, a, r.arity()));
          EXPECT_EQ(spy::state.core[0].hidden, std::vector<int32_t>(static_cast<size_t>(r.letters()), 1));
        } else {
          EXPECT_TRUE(spy::state.core.empty()) << "the core is not called after a failed check";
          ASSERT_EQ(spy::state.reports.size(), 1u);
          EXPECT_EQ(spy::state.reports[0].name, kReportedName.at(r.name));
          EXPECT_EQ(spy::state.reports[0].len, 6);
          EXPECT_EQ(spy::state.reports[0].position, c.position);
        }
        EXPECT_EQ(spy::state.traces.size(), m == 0 ? 0u : 1u);
        if (m != 0 && !spy::state.traces.empty()) {
          EXPECT_EQ(spy::state.traces[0].line, rvt::expected_line(r, a));
        }

        // The checker itself: 1 after one report, 0 with none.
        spy::reset();
        EXPECT_EQ(r.checker(a), c.position == 0 ? 0 : 1);
        EXPECT_EQ(spy::state.reports.size(), c.position == 0 ? 0u : 1u);
      }
    }
  }
  EXPECT_GT(cases, 0);
}

INSTANTIATE_TEST_SUITE_P(Level2, EveryChecker, testing::ValuesIn(checked_routines()), param_name);

// The option letters are compared one literal at a time, always with the
// lengths 1 and 1, every accepted letter of an argument before deciding,
// and no letter after the first failure.
TEST(OptionLetters, AreComparedInOrderUntilTheFirstFailure) {
  struct LetterCase {
    const char* routine;
    Settings set;
    const char* compared;
  };
  const LetterCase cases[] = {
      {"sgemv", {}, "NTC"},
      {"dgemv", {{"trans", "X"}}, "NTC"},
      {"sger", {}, ""},
      {"ssymv", {}, "UL"},
      {"dsyr", {{"incx", "0"}, {"lda", "0"}}, "UL"},
      {"strmv", {}, "ULNTCUN"},
      {"ztrsv", {{"uplo", "X"}, {"n", "-1"}}, "UL"},
      {"ctrmv", {{"trans", "X"}}, "ULNTC"},
  };
  for (const LetterCase& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " with " + describe(c.set));
    const Row& r = rvt::row(c.routine);
    Args a = rvt::make_args(r, rvt::Values::Valid);
    for (const auto& [arg, value] : c.set) rvt::set(a, r, arg, value);
    spy::mode = 0;
    g_letters.clear();
    g_lengths_always_one = true;
    r.variants[0](a);
    EXPECT_EQ(g_letters, c.compared);
    EXPECT_TRUE(g_lengths_always_one);
  }
}

// The frame's example: with tracing on, a rejected dgemv still prints its
// line with the arguments as passed.
TEST(RejectedCall, IsTracedWithTheArgumentsAsPassed) {
  const Row& r = rvt::row("dgemv");
  Args a = rvt::make_args(r, rvt::Values::Valid);
  rvt::set(a, r, "trans", "X");
  rvt::set(a, r, "m", "3");
  spy::reset();
  spy::mode = 1;
  r.variants[0](a);
  EXPECT_TRUE(spy::state.core.empty());
  ASSERT_EQ(spy::state.traces.size(), 1u);
  EXPECT_EQ(spy::state.traces[0].line.rfind("DGEMV(X,3,", 0), 0u) << spy::state.traces[0].line;
  EXPECT_EQ(spy::state.clock_reads, 2);
}

// ----------------------------------------------------- the xerbla chain

TEST(XerblaChain, ATestDefinedHopReceivesWhatEntersAboveItAndNothingBelow) {
  const rvn_int pos = 7;
  struct Entry {
    const char* name;
    void (*fn)(const char*, const rvn_int*, int32_t);
    bool caught;  // by this program's xerbla_; otherwise by the core's default
  };
  const Entry entries[] = {
      {"cdecl_xerbla", cdecl_xerbla, true},
      {"xerbla", xerbla, true},
      {"XERBLA_", XERBLA_, false},
      {"XERBLA", XERBLA, false},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    spy::reset();
    g_defaults.clear();
    e.fn("ROUTINE_NAME", &pos, 7);
    const auto& got = e.caught ? spy::state.reports : g_defaults;
    EXPECT_EQ((e.caught ? g_defaults : spy::state.reports).size(), 0u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "ROUTINE");
    EXPECT_EQ(got[0].position, 7);
    EXPECT_EQ(got[0].len, 7);
  }
}

}  // namespace
