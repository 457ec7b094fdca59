// The argument checkers of the symmetric, Hermitian and triangular Level 3
// routines: for each family a table of calls, each run against every member
// through its lower-case name and through its checker. A rejected call
// reports its name and position once and never reaches the core; an
// accepted one reaches it once and reports nothing. (What every name variant
// and verbose mode does with a checked call is the frame's, tested for all
// rows in blas_spy.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rvn_blas.h"
#include "tests/support/blas_rows.hpp"
#include "tests/support/blas_spies.hpp"

// The end of the error-report chain that the checkers call into.
extern "C" void xerbla(const char* name, const rvn_int* pos, int32_t len) { spy::reported(name, pos, len); }

extern "C" {
#define RVN_BLAS_BATCH(l, U, R, TM, FMT, XN, COUNT, TESTS, ...) \
  rvn_int rvn_blas_errchk_##l(RVN_PARAMS(__VA_ARGS__), int64_t RVN_HPARAMS(__VA_ARGS__));
#include "blas/blas.def"
}

namespace {

using rvt::Args;
using rvt::Row;
using Settings = std::vector<std::pair<std::string, std::string>>;

const std::vector<std::string> kTrxm = {"strmm", "dtrmm", "ctrmm", "ztrmm", "strsm", "dtrsm", "ctrsm", "ztrsm"};
const std::vector<std::string> kPtrmm = {"sptrmm", "dptrmm"};
const std::vector<std::string> kSymm = {"ssymm", "dsymm", "csymm", "zsymm", "chemm", "zhemm"};
const std::vector<std::string> kSyrk = {"ssyrk", "dsyrk", "csyrk", "zsyrk", "cherk", "zherk"};
const std::vector<std::string> kSyr2k = {"ssyr2k", "dsyr2k", "csyr2k", "zsyr2k", "cher2k", "zher2k"};
std::vector<std::string> kRank() {
  std::vector<std::string> v = kSyrk;
  v.insert(v.end(), kSyr2k.begin(), kSyr2k.end());
  return v;
}
const std::vector<std::string> kRankAll = kRank();

const std::map<std::string, std::string> kReportedName = {
    {"strmm", "STRMM "},  {"dtrmm", "DTRMM "},  {"ctrmm", "CTRMM "},  {"ztrmm", "ZTRMM "},   {"strsm", "STRSM "},
    {"dtrsm", "DTRSM "},  {"ctrsm", "CTRSM "},  {"ztrsm", "ZTRSM "},  {"sptrmm", "SPTRMM "}, {"dptrmm", "DPTRMM "},
    {"ssymm", "SSYMM "},  {"dsymm", "DSYMM "},  {"csymm", "CSYMM "},  {"zsymm", "ZSYMM "},   {"chemm", "CHEMM "},
    {"zhemm", "ZHEMM "},  {"ssyrk", "SSYRK "},  {"dsyrk", "DSYRK "},  {"csyrk", "CSYRK "},   {"zsyrk", "ZSYRK "},
    {"cherk", "CHERK "},  {"zherk", "ZHERK "},  {"ssyr2k", "SSYR2K"}, {"dsyr2k", "DSYR2K"},  {"csyr2k", "CSYR2K"},
    {"zsyr2k", "ZSYR2K"}, {"cher2k", "CHER2K"}, {"zher2k", "ZHER2K"},
};

// The transpose letters each rank update accepts besides N; "*" in a case
// stands for the first of them.
const std::map<std::string, std::string> kTransposing = {
    {"ssyrk", "TC"},  {"dsyrk", "CT"},  {"csyrk", "T"},  {"zsyrk", "T"},  {"cherk", "C"},  {"zherk", "C"},
    {"ssyr2k", "CT"}, {"dsyr2k", "TC"}, {"csyr2k", "T"}, {"zsyr2k", "T"}, {"cher2k", "C"}, {"zher2k", "C"},
};

// Changes to a call every checker accepts (side L, uplo U, trans N, diag N,
// every size and leading dimension 3) and the position to report, 0 when
// the call must pass.
struct Case {
  const std::vector<std::string>* routines;
  Settings set;
  int position;
};

const std::vector<Case> kCases = {
    // triangular multiply and solve
    {&kTrxm, {}, 0},
    {&kTrxm, {{"side", "left"}, {"uplo", "lower"}, {"transa", "c"}, {"diag", "unit"}}, 0},
    {&kTrxm, {{"side", "X"}, {"uplo", "X"}, {"m", "-1"}}, 1},
    {&kTrxm, {{"uplo", "Q"}}, 2},
    {&kTrxm, {{"side", "R"}, {"uplo", "L"}, {"transa", "X"}}, 3},
    {&kTrxm, {{"transa", "H"}}, 3},
    {&kTrxm, {{"side", "R"}, {"uplo", "L"}, {"transa", "T"}, {"diag", "X"}}, 4},
    {&kTrxm, {{"m", "-1"}, {"n", "-1"}}, 5},
    {&kTrxm, {{"m", "0"}, {"n", "-1"}}, 6},
    {&kTrxm, {{"side", "R"}, {"m", "5"}, {"n", "3"}, {"lda", "3"}, {"ldb", "5"}}, 0},
    {&kTrxm, {{"side", "R"}, {"m", "5"}, {"n", "3"}, {"lda", "2"}, {"ldb", "5"}}, 9},
    {&kTrxm, {{"m", "5"}, {"n", "3"}, {"lda", "3"}, {"ldb", "5"}}, 9},
    {&kTrxm, {{"m", "5"}, {"n", "3"}, {"lda", "5"}, {"ldb", "5"}}, 0},
    {&kTrxm, {{"side", "R"}, {"m", "2"}, {"n", "9"}, {"lda", "9"}, {"ldb", "2"}}, 0},
    {&kTrxm, {{"m", "0"}, {"n", "0"}, {"lda", "0"}, {"ldb", "1"}}, 9},
    {&kTrxm, {{"m", "0"}, {"n", "0"}, {"lda", "1"}, {"ldb", "0"}}, 11},
    {&kTrxm, {{"m", "4"}, {"lda", "3"}, {"ldb", "3"}}, 9},
    // packed triangular multiply
    {&kPtrmm, {{"transa", "c"}}, 0},
    {&kPtrmm, {{"transa", "t"}}, 0},
    {&kPtrmm, {{"transa", "X"}}, 3},
    {&kPtrmm, {{"side", "X"}, {"diag", "X"}}, 1},
    {&kPtrmm, {{"uplo", "X"}}, 2},
    {&kPtrmm, {{"diag", "X"}}, 4},
    {&kPtrmm, {{"m", "-1"}, {"ldb", "0"}}, 5},
    {&kPtrmm, {{"n", "-1"}}, 6},
    {&kPtrmm, {{"m", "0"}, {"n", "0"}, {"ldb", "1"}}, 0},
    {&kPtrmm, {{"m", "0"}, {"n", "0"}, {"ldb", "0"}}, 10},
    {&kPtrmm, {{"side", "R"}, {"m", "3"}, {"n", "100"}, {"ldb", "3"}}, 0},
    {&kPtrmm, {{"m", "4"}, {"n", "2"}, {"ldb", "3"}}, 10},
    // symmetric and Hermitian products
    {&kSymm, {}, 0},
    {&kSymm, {{"side", "left"}, {"uplo", "u"}}, 0},
    {&kSymm, {{"side", "X"}, {"uplo", "X"}, {"m", "-1"}}, 1},
    {&kSymm, {{"uplo", "Q"}}, 2},
    {&kSymm, {{"uplo", "C"}}, 2},
    {&kSymm, {{"side", "R"}, {"uplo", "L"}, {"m", "-1"}, {"n", "-1"}}, 3},
    {&kSymm, {{"n", "-1"}}, 4},
    {&kSymm, {{"side", "R"}, {"m", "5"}, {"n", "3"}, {"lda", "3"}, {"ldb", "5"}, {"ldc", "5"}}, 0},
    {&kSymm, {{"side", "R"}, {"m", "5"}, {"n", "3"}, {"lda", "2"}, {"ldb", "5"}, {"ldc", "5"}}, 7},
    {&kSymm, {{"m", "5"}, {"n", "3"}, {"lda", "3"}, {"ldb", "5"}, {"ldc", "5"}}, 7},
    {&kSymm, {{"m", "0"}, {"n", "0"}, {"lda", "0"}, {"ldb", "1"}, {"ldc", "1"}}, 7},
    {&kSymm, {{"m", "0"}, {"n", "0"}, {"lda", "1"}, {"ldb", "0"}, {"ldc", "1"}}, 9},
    {&kSymm, {{"m", "0"}, {"n", "0"}, {"lda", "1"}, {"ldb", "1"}, {"ldc", "0"}}, 12},
    {&kSymm, {{"side", "R"}, {"m", "2"}, {"n", "9"}, {"lda", "9"}, {"ldb", "2"}, {"ldc", "2"}}, 0},
    {&kSymm, {{"ldb", "2"}, {"ldc", "2"}}, 9},
    {&kSymm, {{"ldc", "2"}}, 12},
    // rank-k and rank-2k updates; the trans letters are tested per member below
    {&kRankAll, {}, 0},
    {&kRankAll, {{"uplo", "lower"}, {"trans", "n"}}, 0},
    {&kRankAll, {{"uplo", "X"}, {"trans", "X"}, {"n", "-1"}}, 1},
    {&kRankAll, {{"trans", "X"}}, 2},
    {&kRankAll, {{"n", "-1"}, {"k", "-1"}}, 3},
    {&kRankAll, {{"k", "-1"}}, 4},
    {&kRankAll, {{"n", "0"}, {"k", "0"}, {"lda", "0"}}, 7},
    {&kRankAll, {{"n", "5"}, {"k", "3"}, {"lda", "4"}, {"ldc", "5"}}, 7},
    {&kRankAll, {{"trans", "*"}, {"n", "5"}, {"k", "3"}, {"lda", "2"}, {"ldc", "5"}}, 7},
    {&kSyrk, {{"trans", "*"}, {"n", "4"}, {"k", "6"}, {"lda", "5"}, {"ldc", "4"}}, 7},
    {&kSyrk, {{"trans", "*"}, {"n", "4"}, {"k", "6"}, {"lda", "6"}, {"ldc", "4"}}, 0},
    {&kSyr2k, {{"trans", "*"}, {"n", "4"}, {"k", "6"}, {"lda", "5"}, {"ldb", "6"}, {"ldc", "4"}}, 7},
    {&kSyrk, {{"n", "0"}, {"k", "0"}, {"lda", "1"}, {"ldc", "0"}}, 10},
    {&kSyrk, {{"n", "5"}, {"k", "3"}, {"lda", "5"}, {"ldc", "4"}}, 10},
    {&kSyrk, {{"n", "5"}, {"k", "3"}, {"lda", "5"}, {"ldc", "5"}}, 0},
    {&kSyrk, {{"trans", "*"}, {"n", "5"}, {"k", "3"}, {"lda", "3"}, {"ldc", "5"}}, 0},
    {&kSyr2k, {{"n", "0"}, {"k", "0"}, {"lda", "1"}, {"ldb", "0"}, {"ldc", "1"}}, 9},
    {&kSyr2k, {{"n", "0"}, {"k", "0"}, {"lda", "1"}, {"ldb", "1"}, {"ldc", "0"}}, 12},
    {&kSyr2k, {{"uplo", "X"}, {"ldb", "0"}}, 1},
    {&kSyr2k, {{"n", "5"}, {"k", "3"}, {"lda", "5"}, {"ldb", "4"}, {"ldc", "5"}}, 9},
    {&kSyr2k, {{"n", "5"}, {"k", "3"}, {"lda", "4"}, {"ldb", "4"}, {"ldc", "5"}}, 7},
    {&kSyr2k, {{"n", "5"}, {"k", "3"}, {"lda", "5"}, {"ldb", "5"}, {"ldc", "4"}}, 12},
    {&kSyr2k, {{"n", "5"}, {"k", "3"}, {"lda", "5"}, {"ldb", "5"}, {"ldc", "5"}}, 0},
    {&kSyr2k, {{"trans", "*"}, {"n", "5"}, {"k", "3"}, {"lda", "3"}, {"ldb", "3"}, {"ldc", "5"}}, 0},
    {&kSyr2k, {{"trans", "*"}, {"n", "5"}, {"k", "3"}, {"lda", "3"}, {"ldb", "2"}, {"ldc", "5"}}, 9},
    {&kSyr2k, {{"trans", "*"}, {"n", "2"}, {"k", "7"}, {"lda", "7"}, {"ldb", "6"}, {"ldc", "2"}}, 9},
    {&kSyr2k, {{"trans", "*"}, {"n", "2"}, {"k", "7"}, {"lda", "7"}, {"ldb", "7"}, {"ldc", "1"}}, 12},
};

std::string describe(const Settings& set) {
  std::string s;
  for (const auto& [arg, value] : set) s += (s.empty() ? "" : ", ") + arg + "=" + value;
  return s.empty() ? "the defaults" : s;
}

// What one wrapper call left in the spies: a report of the position and
// no core call, or (position 0) the core call and no report. Then the
// checker itself, called by `check`, returns 1 after one report or 0.
template <class Call, class Check>
void expect_verdict(const std::string& routine, const std::string& xname, rvn_int position, Call&& call,
                    Check&& check) {
  spy::reset();
  spy::mode = 0;
  call();
  if (position == 0) {
    EXPECT_TRUE(spy::state.reports.empty()) << "reported " << spy::state.reports[0].position;
    ASSERT_EQ(spy::state.core.size(), 1u);
    EXPECT_EQ(spy::state.core[0].entry, "rvn_blas_" + routine);
  } else {
    EXPECT_TRUE(spy::state.core.empty()) << "a rejected call reached the core";
    ASSERT_EQ(spy::state.reports.size(), 1u);
    EXPECT_EQ(spy::state.reports[0].name, xname);
    EXPECT_EQ(spy::state.reports[0].len, static_cast<int32_t>(xname.size()));
    EXPECT_EQ(spy::state.reports[0].position, position);
  }
  spy::reset();
  EXPECT_EQ(check(), position == 0 ? 0 : 1);
  EXPECT_EQ(spy::state.reports.size(), position == 0 ? 0u : 1u);
  EXPECT_TRUE(spy::state.core.empty());
}

// One call through the lower-case name and one through the checker.
void expect_check(const Row& r, const Settings& set, int position) {
  Args a = rvt::make_args(r, rvt::Values::Valid);
  for (const auto& [arg, value] : set) {
    const auto t = kTransposing.find(r.name);
    rvt::set(a, r, arg, value == "*" ? t->second.substr(0, 1) : value);
  }
  expect_verdict(
      r.name, kReportedName.at(r.name), position, [&] { r.variants[0](a); }, [&] { return r.checker(a); });
}

TEST(Level3Checkers, ReportTheFirstBadArgumentOfEveryFamily) {
  for (const auto& [name, xname] : kReportedName) {
    const Row& r = rvt::row(name);
    ASSERT_EQ(r.shape, Row::Checking) << name;
    EXPECT_EQ(r.xname, xname);
    for (const Case& c : kCases) {
      if (std::find(c.routines->begin(), c.routines->end(), name) == c.routines->end()) continue;
      SCOPED_TRACE(name + " with " + describe(c.set));
      expect_check(r, c.set, c.position);
    }
  }
}

// No checker reads a scalar or an array: with empty sizes and a null
// address for every other argument, each passes and the core is called.
TEST(Level3Checkers, NeverReadAScalarOrAnArray) {
  for (const auto& [name, xname] : kReportedName) {
    const Row& r = rvt::row(name);
    Settings set;
    for (size_t i = 0; i < r.args.size(); ++i) {
      const std::string& arg = r.args[i];
      if (r.classes[i] == 'p') set.push_back({arg, "null"});
      if (r.classes[i] == 'i') set.push_back({arg, arg.rfind("ld", 0) == 0 ? "1" : "0"});
    }
    SCOPED_TRACE(name);
    expect_check(r, set, 0);
  }
}

// The real rank updates take T and C, the complex symmetric ones T only,
// the Hermitian ones C only; the triangular routines take N, T and C in
// every precision. A transposed A is k by n, so lda = k suffices.
TEST(Level3Checkers, AcceptTheTransposeLettersOfEachPrecision) {
  std::map<std::string, std::string> accepted = kTransposing;
  for (const std::string& name : kTrxm) accepted[name] = "TC";
  for (auto& [name, letters] : accepted) {
    const Row& r = rvt::row(name);
    const std::string arg = r.args[2] == "transa" ? "transa" : "trans";
    for (std::string letter : {"N", "n", "T", "t", "C", "c", "H", "X"}) {
      const char up = static_cast<char>(std::toupper(letter[0]));
      const bool ok = up == 'N' || letters.find(up) != std::string::npos;
      SCOPED_TRACE(name + " with " + arg + " " + letter);
      Settings set = {{arg, letter}};
      if (arg == "trans") set.push_back({"k", "2"});
      expect_check(r, set, ok ? 0 : (arg == "transa" ? 3 : 2));
    }
  }
}

// ------------------------------------------------------------ batched solve
// Each rule runs over every group before the next, so the report names the
// first failing rule, whatever group fails it.

using P = const void*;
using W = void*;
using I = const rvn_int*;
using L = const char*;
using BatchFn = void (*)(L, L, L, L, I, I, P, P, I, W, I, I, I);
using BatchCk = rvn_int (*)(L, L, L, L, I, I, P, P, I, W, I, I, I, int64_t, int32_t, int32_t, int32_t, int32_t);

template <class Fn>
Fn as(auto* f) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(f));
}

double g_data[4];  // stands for alpha and the matrix address arrays

// Two groups, each valid on its own: side L, m = 3, n = 2, lda = ldb = 3.
struct Groups {
  std::string side = "LL", uplo = "UU", transa = "NN", diag = "NN";
  std::vector<rvn_int> m{3, 3}, n{2, 2}, lda{3, 3}, ldb{3, 3}, size{1, 1};
  rvn_int count = 2;
  bool arrays = true;  // false: every per-group array is a null address
  template <class V>
  auto* at(V& v) {
    return arrays ? v.data() : nullptr;
  }
  void call(BatchFn f) {
    f(at(side), at(uplo), at(transa), at(diag), at(m), at(n), g_data, g_data, at(lda), g_data, at(ldb), &count,
      at(size));
  }
  rvn_int check(BatchCk f) {
    return f(at(side), at(uplo), at(transa), at(diag), at(m), at(n), g_data, g_data, at(lda), g_data, at(ldb), &count,
             at(size), 0, 1, 1, 1, 1);
  }
};

struct BatchMember {
  std::string routine, xname;
  BatchFn wrapper;
  BatchCk checker;
};
#define BATCH(l, XN) \
  BatchMember { #l, XN, as < BatchFn>(&l), as < BatchCk>(&rvn_blas_errchk_##l) }

struct BatchCase {
  const char* what;
  void (*change)(Groups&);
  rvn_int position;
};

TEST(Level3Checkers, BatchedSolveTestsEachRuleOverEveryGroup) {
  const BatchMember members[] = {BATCH(strsm_batch, "STRSM_BATCH "), BATCH(ctrsm_batch, "CTRSM_BATCH "),
                                 BATCH(dtrsm_batch, "DTRSM_BATCH "), BATCH(ztrsm_batch, "ZTRSM_BATCH ")};
  const BatchCase cases[] = {
      {"defaults", [](Groups&) {}, 0},
      {"no group: no array is read", [](Groups& g) { g.count = 0, g.arrays = false; }, 0},
      {"a negative count first",
       [](Groups& g) {
         g.count = -1, g.side = "XX", g.m = {-1, -1};
       },
       12},
      {"letters of every group before any size", [](Groups& g) { g.side = "LX", g.m[0] = -1; }, 1},
      {"uplo of group 2", [](Groups& g) { g.uplo = "UQ"; }, 2},
      {"transa H", [](Groups& g) { g.transa = "NH"; }, 3},
      {"diag of group 2", [](Groups& g) { g.diag = "NX"; }, 4},
      {"m of group 2", [](Groups& g) { g.m[1] = -1; }, 5},
      {"n of group 2 before lda of group 1", [](Groups& g) { g.n[1] = -1, g.lda[0] = 0; }, 6},
      {"lda of every group before ldb", [](Groups& g) { g.ldb[0] = 0, g.lda[1] = 0; }, 9},
      {"ldb of group 2", [](Groups& g) { g.ldb[1] = 2; }, 11},
      {"side R: lda against n", [](Groups& g) { g.side = "LR", g.m[1] = 5, g.n[1] = 3, g.lda[1] = 3, g.ldb[1] = 5; },
       0},
      {"side L: lda against m", [](Groups& g) { g.m[1] = 5, g.n[1] = 3, g.lda[1] = 3, g.ldb[1] = 5; }, 9},
      {"ldb against m whatever the side",
       [](Groups& g) { g.side = "RR", g.m[0] = 2, g.n[0] = 7, g.lda[0] = 7, g.ldb[0] = 2; }, 0},
      {"empty group: lda at least 1", [](Groups& g) { g.m[0] = 0, g.lda[0] = 0, g.ldb[0] = 1; }, 9},
      {"empty group: ldb at least 1", [](Groups& g) { g.m[0] = 0, g.lda[0] = 1, g.ldb[0] = 0; }, 11},
      {"group sizes are the core's", [](Groups& g) { g.size[1] = -4; }, 0},
      {"lower-case letters, transa C", [](Groups& g) { g.side = "lr", g.uplo = "ul", g.transa = "cC", g.diag = "un"; },
       0},
  };
  for (const BatchMember& m : members)
    for (const BatchCase& c : cases) {
      SCOPED_TRACE(m.routine + ": " + c.what);
      Groups g;
      c.change(g);
      expect_verdict(
          m.routine, m.xname, c.position, [&] { g.call(m.wrapper); }, [&] { return g.check(m.checker); });
    }
}

}  // namespace
