// The in-layer LAPACK checkers: a table of calls per routine kind, each run
// on every precision of the kind. A bad call must store minus the position
// in INFO, report that position once under the routine's name and return
// 1; the wrapper, where this block has one, must then not reach the core.
// A good call must leave INFO at 0 and report nothing.

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "spy.hpp"

namespace {

// One row of the call table. The kind is a key of kKinds, looked up with at(), which throws for a
// name that is not there. An expected failure names its argument instead of giving a number,
// because the same argument can sit at different positions in different precisions.
struct Case {
  const char* kind;
  // Argument name and value pairs, applied in this order. Values are text so that one row can mix
  // option letters and integers.
  std::vector<std::pair<std::string, std::string>> values;  // over the valid defaults
  std::string bad;  // the argument reported, or "" for a call that passes
};

// Routines share a kind only if every row of that kind holds for all of them. That is why the real
// and complex Q-multiplying routines are apart: TRANS "C" is bad for sormqr and good for cunmqr,
// and "T" is bad for cunmqr. The QL names join the QR ones and the RQ names the LQ ones, since the
// bound on LDA differs between these groups: with M = 10 and K = 5 on the left, LDA = 5 fails
// under "ormqr real" and passes under "ormlq real".
const std::map<std::string, std::vector<std::string>> kKinds = {
    {"getrf", {"sgetrf", "dgetrf", "cgetrf", "zgetrf", "sgetf2", "dgetf2", "cgetf2", "zgetf2"}},
    {"geqrf", {"sgeqrf", "dgeqrf", "cgeqrf", "zgeqrf", "sgeqlf", "dgeqlf", "cgeqlf", "zgeqlf"}},
    {"gelqf", {"sgelqf", "dgelqf", "cgelqf", "zgelqf"}},
    {"gebrd", {"sgebrd", "dgebrd", "cgebrd", "zgebrd"}},
    {"gehrd", {"sgehrd", "dgehrd", "cgehrd", "zgehrd"}},
    {"orghr", {"sorghr", "dorghr"}},
    {"orgqr", {"sorgqr", "dorgqr", "cungqr", "zungqr"}},
    {"ormqr real", {"sormqr", "dormqr", "sormql", "dormql"}},
    {"unmqr complex", {"cunmqr", "zunmqr", "cunmql", "zunmql"}},
    {"ormlq real", {"sormlq", "dormlq", "sormrq", "dormrq"}},
    {"unmlq complex", {"cunmlq", "zunmlq", "cunmrq", "zunmrq"}},
    {"potrf", {"spotrf", "dpotrf", "cpotrf", "zpotrf"}},
    {"sytrd", {"ssytrd", "dsytrd", "chetrd", "zhetrd"}},
    {"sygst", {"ssygst", "dsygst", "chegst", "zhegst"}},
    {"syevd", {"ssyevd", "dsyevd"}},
    {"heevd", {"cheevd", "zheevd"}},
    {"hegvd", {"chegvd", "zhegvd"}},
    {"geev", {"sgeev", "dgeev", "cgeev", "zgeev"}},
    {"gesvd", {"sgesvd", "dgesvd", "cgesvd", "zgesvd"}},
    {"syrdb", {"ssyrdb", "dsyrdb", "cherdb", "zherdb"}},
    {"dtsvb", {"sdtsvb", "ddtsvb", "cdtsvb", "zdtsvb"}},
    {"dttrfb", {"sdttrfb", "ddttrfb", "cdttrfb", "zdttrfb"}},
};

// 2^32 = 4294967296, the order at which N^2 alone is 2^64 and leaves the 64-bit range, while 2N +
// 1 = 8589934593 still fits. The shift needs a 64-bit rvn_int. These three strings must stay above
// kCases: they are built at start-up in order of definition, and the table copies them.
const std::string kHuge = std::to_string(rvn_int{1} << 32);
// The largest size a caller can pass. The rows with N = 2^32 expect it to get through where the
// minimum does not fit: the heevd row gives it as LWORK and still expects the complaint to be
// about LRWORK.
const std::string kMax = std::to_string(LLONG_MAX);
// One below the largest value, expected to be refused when the minimum overflows. Together with
// kMax it pins the limit for such an N to exactly LLONG_MAX, which a wrapped-around product would
// miss.
const std::string kAlmostMax = std::to_string(LLONG_MAX - 1);

// Each row changes only what it names, so the rest of the call stays valid. Where a row breaks
// several arguments, the expected one is the earliest in the argument list: M = -1, N = -1 and LDA
// = 0 must give "m". Sizes usually come in pairs on both sides of a limit: for syevd with vectors
// and N = 2 the minima are 1 + 12 + 8 = 21 and 3 + 10 = 13, so 20 fails, 21 passes, and LIWORK 12
// fails. A -1 in any one workspace size lifts the test on the others too, as in the row with LWORK
// 0 and LIWORK -1.
const std::vector<Case> kCases = {
    {"getrf", {}, ""},
    {"getrf", {{"m", "-1"}}, "m"},
    {"getrf", {{"n", "-1"}}, "n"},
    {"getrf", {{"m", "-1"}, {"n", "-1"}, {"lda", "0"}}, "m"},
    {"getrf", {{"m", "0"}, {"n", "0"}, {"lda", "1"}}, ""},
    {"getrf", {{"m", "0"}, {"n", "0"}, {"lda", "0"}}, "lda"},
    {"getrf", {{"m", "5"}, {"lda", "4"}}, "lda"},

    {"geqrf", {{"lwork", "-1"}}, ""},
    {"geqrf", {{"lwork", "-1"}, {"lda", "2"}}, "lda"},  // a query exempts the workspace test only
    {"geqrf", {{"n", "0"}, {"lwork", "0"}}, "lwork"},
    {"geqrf", {{"lwork", "-2"}}, "lwork"},
    {"geqrf", {{"lwork", "2"}}, "lwork"},
    {"geqrf", {{"m", "5"}, {"n", "1"}, {"lda", "5"}, {"lwork", "4"}}, ""},
    {"gelqf", {{"m", "5"}, {"n", "1"}, {"lda", "5"}, {"lwork", "4"}}, "lwork"},
    {"gelqf", {{"m", "5"}, {"n", "1"}, {"lda", "5"}, {"lwork", "-1"}}, ""},
    {"gelqf", {{"m", "0"}, {"n", "0"}, {"lda", "1"}, {"lwork", "0"}}, "lwork"},

    {"gebrd", {{"m", "3"}, {"n", "5"}, {"lwork", "4"}}, "lwork"},
    {"gebrd", {{"m", "3"}, {"n", "5"}, {"lwork", "5"}}, ""},
    {"gebrd", {{"m", "4"}}, "lda"},
    {"gebrd", {{"lwork", "-1"}}, ""},

    {"gehrd", {{"n", "0"}, {"ilo", "1"}, {"ihi", "0"}, {"lda", "1"}}, ""},
    {"gehrd", {{"n", "-1"}}, "n"},
    {"gehrd", {{"ilo", "0"}}, "ilo"},
    {"gehrd", {{"ilo", "4"}}, "ilo"},
    {"gehrd", {{"ihi", "4"}}, "ihi"},
    {"gehrd", {{"ilo", "3"}, {"ihi", "2"}}, "ihi"},
    {"gehrd", {{"lda", "2"}}, "lda"},
    {"gehrd", {{"lwork", "2"}}, "lwork"},
    {"orghr", {{"ilo", "2"}, {"ihi", "2"}, {"lwork", "0"}}, "lwork"},
    {"orghr", {{"ilo", "2"}, {"ihi", "2"}, {"lwork", "1"}}, ""},
    {"orghr", {{"ilo", "1"}, {"ihi", "3"}, {"lwork", "1"}}, "lwork"},
    {"orghr", {{"ihi", "4"}}, "ihi"},

    {"orgqr", {{"m", "3"}, {"n", "5"}}, "n"},
    {"orgqr", {{"k", "4"}}, "k"},
    {"orgqr", {{"m", "-1"}, {"k", "-1"}}, "m"},
    {"orgqr", {{"lda", "2"}}, "lda"},
    {"orgqr", {{"lwork", "2"}}, "lwork"},
    {"orgqr", {{"lwork", "-1"}}, ""},

    {"ormqr real", {{"m", "10"}, {"n", "4"}, {"k", "5"}, {"lda", "5"}, {"ldc", "10"}}, "lda"},
    {"ormqr real", {{"m", "10"}, {"n", "4"}, {"k", "5"}, {"lda", "10"}, {"ldc", "10"}}, ""},
    {"ormqr real", {{"side", "X"}, {"m", "-1"}}, "side"},
    {"ormqr real", {{"trans", "C"}}, "trans"},
    {"ormqr real", {{"side", "left"}, {"trans", "t"}}, ""},
    {"ormqr real", {{"side", "R"}, {"trans", "T"}}, ""},
    {"ormqr real", {{"m", "-1"}}, "m"},
    {"ormqr real", {{"n", "-1"}}, "n"},
    {"ormqr real", {{"k", "4"}}, "k"},
    {"ormqr real", {{"side", "R"}, {"n", "4"}, {"k", "5"}, {"lda", "5"}}, "k"},
    {"ormqr real", {{"ldc", "2"}}, "ldc"},
    {"ormqr real", {{"lwork", "2"}}, "lwork"},
    {"ormqr real", {{"lwork", "-1"}}, ""},
    {"ormqr real", {{"side", "R"}, {"m", "5"}, {"ldc", "5"}, {"lwork", "4"}}, "lwork"},  // NW is M for a right side
    {"unmqr complex", {{"trans", "C"}}, ""},
    {"unmqr complex", {{"trans", "T"}}, "trans"},
    {"unmqr complex", {{"m", "10"}, {"n", "2"}, {"k", "2"}, {"lda", "2"}, {"ldc", "10"}}, "lda"},
    {"unmqr complex", {{"lwork", "-1"}, {"ldc", "2"}}, "ldc"},
    {"ormlq real", {{"m", "10"}, {"n", "4"}, {"k", "5"}, {"lda", "5"}, {"ldc", "10"}}, ""},
    {"ormlq real", {{"m", "10"}, {"n", "4"}, {"k", "5"}, {"lda", "4"}, {"ldc", "10"}}, "lda"},
    {"ormlq real", {{"trans", "C"}}, "trans"},
    {"unmlq complex", {{"m", "10"}, {"n", "2"}, {"k", "2"}, {"lda", "2"}, {"ldc", "10"}}, ""},
    {"unmlq complex", {{"trans", "c"}, {"side", "r"}}, ""},
    {"unmlq complex", {{"lwork", "2"}}, "lwork"},

    {"potrf", {{"uplo", "u"}}, ""},
    {"potrf", {{"uplo", "l"}}, ""},
    {"potrf", {{"uplo", "X"}, {"n", "-1"}}, "uplo"},
    {"potrf", {{"n", "-1"}}, "n"},
    {"potrf", {{"lda", "2"}}, "lda"},

    {"sytrd", {{"n", "0"}, {"lda", "1"}, {"lwork", "1"}}, ""},
    {"sytrd", {{"n", "0"}, {"lda", "1"}, {"lwork", "0"}}, "lwork"},
    {"sytrd", {{"lwork", "-1"}}, ""},
    {"sytrd", {{"uplo", "l"}}, ""},
    {"sytrd", {{"uplo", "X"}, {"n", "-1"}}, "uplo"},
    {"sytrd", {{"lda", "2"}}, "lda"},

    {"sygst", {{"itype", "0"}, {"uplo", "X"}}, "itype"},
    {"sygst", {{"itype", "4"}}, "itype"},
    {"sygst", {{"itype", "3"}}, ""},
    {"sygst", {{"uplo", "X"}}, "uplo"},
    {"sygst", {{"n", "-1"}}, "n"},
    {"sygst", {{"lda", "2"}}, "lda"},
    {"sygst", {{"ldb", "2"}}, "ldb"},

    // 1 + 6N + 2N^2 and 3 + 5N for vectors, 2N + 1 and 1 without.
    {"syevd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"lwork", "20"}, {"liwork", "13"}}, "lwork"},
    {"syevd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"lwork", "21"}, {"liwork", "12"}}, "liwork"},
    {"syevd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"lwork", "21"}, {"liwork", "13"}}, ""},
    {"syevd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"lwork", "0"}, {"liwork", "-1"}}, ""},
    {"syevd", {{"jobz", "N"}, {"lwork", "6"}}, "lwork"},
    {"syevd", {{"jobz", "N"}, {"lwork", "7"}, {"liwork", "1"}}, ""},
    {"syevd", {{"jobz", "N"}, {"n", "1"}, {"lda", "1"}, {"lwork", "1"}, {"liwork", "0"}}, "liwork"},
    {"syevd", {{"jobz", "X"}}, "jobz"},
    {"syevd", {{"uplo", "X"}}, "uplo"},
    // The minimum overflows 64 bits for this N: no workspace is enough.
    {"syevd", {{"jobz", "V"}, {"n", kHuge}, {"lda", kHuge}, {"lwork", kAlmostMax}, {"liwork", kMax}}, "lwork"},
    {"syevd", {{"jobz", "V"}, {"n", kHuge}, {"lda", kHuge}, {"lwork", "-1"}, {"liwork", "1"}}, ""},
    // Without vectors the minimum is linear in N and fits: 2N + 1 is enough.
    {"syevd", {{"jobz", "N"}, {"n", kHuge}, {"lda", kHuge}, {"lwork", "8589934593"}, {"liwork", "1"}}, ""},
    {"syevd", {{"jobz", "N"}, {"n", kHuge}, {"lda", kHuge}, {"lwork", "8589934592"}, {"liwork", "1"}}, "lwork"},

    // 2N + N^2, 1 + 5N + 2N^2, 3 + 5N for vectors; N + 1, N, 1 without.
    {"heevd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"lwork", "7"}, {"lrwork", "19"}, {"liwork", "13"}}, "lwork"},
    {"heevd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"lwork", "8"}, {"lrwork", "18"}, {"liwork", "13"}}, "lrwork"},
    {"heevd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"lwork", "8"}, {"lrwork", "19"}, {"liwork", "12"}}, "liwork"},
    {"heevd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"lwork", "8"}, {"lrwork", "19"}, {"liwork", "13"}}, ""},
    {"heevd", {{"jobz", "N"}, {"lwork", "4"}, {"lrwork", "3"}, {"liwork", "1"}}, ""},
    {"heevd", {{"jobz", "N"}, {"lwork", "3"}, {"lrwork", "3"}, {"liwork", "1"}}, "lwork"},
    {"heevd", {{"jobz", "N"}, {"lwork", "4"}, {"lrwork", "2"}, {"liwork", "1"}}, "lrwork"},
    {"heevd", {{"jobz", "V"}, {"n", "1"}, {"lda", "1"}, {"lwork", "1"}, {"lrwork", "1"}, {"liwork", "1"}}, ""},
    {"heevd", {{"jobz", "V"}, {"n", "1"}, {"lda", "1"}, {"lwork", "0"}, {"lrwork", "1"}, {"liwork", "1"}}, "lwork"},
    {"heevd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"lwork", "0"}, {"lrwork", "-1"}, {"liwork", "0"}}, ""},
    {"heevd", {{"jobz", "V"}, {"n", kHuge}, {"lda", kHuge}, {"lwork", kMax}, {"lrwork", kAlmostMax}, {"liwork", kMax}},
     "lrwork"},
    {"heevd", {{"jobz", "N"}, {"n", kHuge}, {"lda", kHuge}, {"lwork", "4294967297"}, {"lrwork", kHuge}, {"liwork", "1"}},
     ""},

    {"hegvd", {{"itype", "0"}}, "itype"},
    {"hegvd", {{"jobz", "X"}}, "jobz"},
    {"hegvd", {{"uplo", "X"}}, "uplo"},
    {"hegvd", {{"n", "-1"}}, "n"},
    {"hegvd", {{"lda", "2"}}, "lda"},
    {"hegvd", {{"ldb", "2"}}, "ldb"},
    {"hegvd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"ldb", "2"}, {"lwork", "7"}}, "lwork"},
    {"hegvd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"ldb", "2"}, {"lwork", "8"}, {"lrwork", "18"}}, "lrwork"},
    {"hegvd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"ldb", "2"}, {"lwork", "8"}, {"lrwork", "19"}, {"liwork", "12"}},
     "liwork"},
    {"hegvd", {{"jobz", "V"}, {"n", "2"}, {"lda", "2"}, {"ldb", "2"}, {"lwork", "8"}, {"lrwork", "19"}, {"liwork", "13"}},
     ""},

    // No workspace test: LWORK is not read.
    {"geev", {{"n", "5"}, {"lda", "5"}, {"ldvl", "1"}, {"ldvr", "1"}, {"lwork", "0"}}, ""},
    {"geev", {{"ldvl", "0"}}, "ldvl"},
    {"geev", {{"jobvl", "V"}, {"n", "5"}, {"lda", "5"}, {"ldvl", "4"}, {"ldvr", "1"}}, "ldvl"},
    {"geev", {{"jobvr", "V"}, {"n", "5"}, {"lda", "5"}, {"ldvl", "1"}, {"ldvr", "4"}}, "ldvr"},
    {"geev", {{"jobvr", "v"}, {"n", "5"}, {"lda", "5"}, {"ldvl", "1"}, {"ldvr", "5"}}, ""},
    {"geev", {{"jobvl", "X"}}, "jobvl"},
    {"geev", {{"jobvr", "A"}}, "jobvr"},
    {"geev", {{"lda", "2"}}, "lda"},

    {"gesvd", {{"jobu", "O"}, {"jobvt", "O"}}, "jobvt"},
    {"gesvd", {{"jobu", "X"}}, "jobu"},
    {"gesvd", {{"jobvt", "X"}}, "jobvt"},
    {"gesvd", {{"jobvt", "S"}, {"m", "3"}, {"n", "5"}, {"lda", "3"}, {"ldvt", "3"}}, ""},
    {"gesvd", {{"jobvt", "S"}, {"m", "3"}, {"n", "5"}, {"lda", "3"}, {"ldvt", "2"}}, "ldvt"},
    {"gesvd", {{"jobvt", "A"}, {"n", "5"}, {"ldvt", "4"}}, "ldvt"},
    {"gesvd", {{"jobu", "N"}, {"jobvt", "N"}, {"ldu", "1"}, {"ldvt", "1"}}, ""},
    {"gesvd", {{"jobu", "S"}, {"ldu", "2"}}, "ldu"},
    {"gesvd", {{"ldu", "0"}, {"jobu", "N"}}, "ldu"},
    {"gesvd", {{"lda", "2"}}, "lda"},
    {"gesvd", {{"lwork", "0"}}, ""},

    {"syrdb", {{"n", "1"}, {"lda", "1"}, {"kd", "1"}, {"ldz", "1"}}, "kd"},
    {"syrdb", {{"n", "0"}, {"lda", "1"}, {"kd", "0"}, {"ldz", "1"}}, "kd"},
    {"syrdb", {{"kd", "3"}}, "kd"},
    {"syrdb", {{"kd", "2"}}, ""},
    {"syrdb", {{"jobz", "U"}, {"n", "100"}, {"lda", "100"}, {"ldz", "99"}}, "ldz"},
    {"syrdb", {{"jobz", "V"}, {"n", "100"}, {"lda", "100"}, {"ldz", "1"}}, ""},
    {"syrdb", {{"ldz", "0"}}, "ldz"},
    {"syrdb", {{"lwork", "0"}}, "lwork"},
    {"syrdb", {{"lwork", "-1"}}, ""},
    {"syrdb", {{"jobz", "X"}}, "jobz"},
    {"syrdb", {{"jobz", "u"}, {"uplo", "X"}}, "uplo"},

    // LDB is compared with N itself, not with max(1, N).
    {"dtsvb", {}, ""},
    {"dtsvb", {{"n", "-1"}, {"nrhs", "-1"}, {"ldb", "-1"}}, "n"},
    {"dtsvb", {{"nrhs", "-2"}, {"ldb", "1"}}, "nrhs"},
    {"dtsvb", {{"n", "5"}, {"nrhs", "1"}, {"ldb", "4"}}, "ldb"},
    {"dtsvb", {{"n", "5"}, {"ldb", "5"}}, ""},
    {"dtsvb", {{"n", "0"}, {"nrhs", "0"}, {"ldb", "0"}}, ""},
    {"dtsvb", {{"n", "0"}, {"ldb", "-1"}}, "ldb"},
    {"dttrfb", {}, ""},
    {"dttrfb", {{"n", "-1"}}, "n"},
    {"dttrfb", {{"n", "0"}}, ""},
};

// The spies record into global state, so each test has to start from a cleared one or it would
// count the calls of the test before it.
class LapackChecker : public ::testing::Test {
 protected:
  void SetUp() override {
    lspy::reset();
    // Set apart from the reset, which is not expected to touch the mode: the trace test sets it
    // once, resets in every round and still looks for trace lines.
    spy::mode = 0;
  }
};

// Builds a new argument set on each call: the valid defaults of this routine, then the row's
// changes on top. Callers need a new one for each run because the routines store INFO into it.
rvt::Args args_for(const lt::CheckerRow& r, const Case& c) {
  rvt::Args a = lt::valid_args(r);
  for (const auto& [arg, value] : c.values) rvt::set(a, r, arg, value);
  return a;
}

// Guards against a checker being added without an entry in kKinds. It compares names only, so a
// new kind needs rows in kCases as well before its checker is really exercised.
TEST_F(LapackChecker, EveryCheckerIsCoveredByTheTable) {
  for (const lt::CheckerRow& r : lt::checkers()) {
    bool found = false;
    for (const auto& [kind, members] : kKinds)
      for (const std::string& m : members) found = found || m == r.name;
    // EXPECT rather than ASSERT, so one run lists all the names that are not in the table.
    EXPECT_TRUE(found) << r.name;
  }
}

// Every row runs twice for each routine of its kind: first the checker by itself, then the wrapper
// around it, each with new arguments and cleared spies. The first run pins what the checker
// returns, stores and reports; the second pins that the wrapper obeys the result.
TEST_F(LapackChecker, ReportsTheFirstBadArgumentAndOnlyThat) {
  for (const Case& c : kCases) {
    for (const std::string& name : kKinds.at(c.kind)) {
      const lt::CheckerRow& r = lt::checker(name);
      // Labels a failure with the routine and the changed arguments, for example "sgetrf m=5
      // lda=4", since all rows share the assertions below.
      std::string what = name;
      for (const auto& [arg, value] : c.values) what += " " + arg + "=" + value;
      SCOPED_TRACE(what);

      // Without this, the reports and core calls of the previous round would be counted in this
      // one.
      lspy::reset();
      rvt::Args a = args_for(r, c);
      // INFO's position, counted from 1, is also its index in the argument set.
      const int info = r.position("info");
      const int32_t result = r.checker(a);
      if (c.bad.empty()) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(a.ints[info], 0);
        EXPECT_TRUE(spy::state.reports.empty());
      } else {
        // The position is looked up per routine, so one row serves lists of different shape:
        // "ldvl" becomes 9 for dgeev, giving INFO = -9, and 8 for zgeev, giving -8.
        const rvn_int pos = r.position(c.bad);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(a.ints[info], -pos);
        // This must stop the test on failure, because the lines below read the first report. It
        // also ends the rows that remain.
        ASSERT_EQ(spy::state.reports.size(), 1u);
        EXPECT_EQ(spy::state.reports[0].name, r.upper);
        // The length travels beside the name and must cover the name exactly, with no padding or
        // terminator counted.
        EXPECT_EQ(spy::state.reports[0].len, static_cast<int32_t>(r.upper.size()));
        EXPECT_EQ(spy::state.reports[0].position, pos);
      }
      // Holds for good and bad calls alike: the checker only judges the arguments, and calling the
      // core is left to the wrapper.
      EXPECT_TRUE(spy::state.core.empty());

      // A checker with no wrapper has nothing more to test, and the index below would run past the
      // end of an empty list.
      if (r.variants.empty()) continue;
      lspy::reset();
      // A second set is needed because the checker has already written INFO into the first.
      rvt::Args w = args_for(r, c);
      r.variants[0](w);
      EXPECT_EQ(spy::state.core.size(), c.bad.empty() ? 1u : 0u);
      // After a good call INFO must hold what the core left there, so a wrapper that stored its
      // own 0 afterwards would fail here. After a bad call it must still hold the checker's
      // negative position.
      EXPECT_EQ(w.ints[info], c.bad.empty() ? lspy::kWritten : -r.position(c.bad));
      // Exactly one report for a bad call also shows that the wrapper does not report a second
      // time on top of the checker.
      EXPECT_EQ(spy::state.reports.size(), c.bad.empty() ? 0u : 1u);
    }
  }
}

// The positions of the published interfaces, spelled out for the routines
// whose argument lists differ between precisions.
TEST_F(LapackChecker, PositionsFollowEachPrecisionsArgumentList) {
  // The positions are literal numbers on purpose. The table test takes its expected value from
  // position() itself, so this list gives that lookup something independent to agree with.
  struct P {
    const char* checker;
    const char* arg;
    rvn_int position;
  };
  // The shifts come from the arrays in between: dgeev has WR and WI where zgeev has a single W,
  // which moves LDVL from 9 to 8 and LDVR from 11 to 10.
  for (const P& p : {P{"dgeev", "ldvl", 9}, P{"zgeev", "ldvl", 8}, P{"sgeev", "ldvr", 11}, P{"cgeev", "ldvr", 10},
                     P{"sormqr", "lda", 7}, P{"sormqr", "lwork", 12}, P{"chegvd", "lrwork", 13},
                     P{"zheevd", "liwork", 12}, P{"dsyevd", "liwork", 10}, P{"zgesvd", "ldvt", 11},
                     P{"cherdb", "ldz", 11}, P{"sorgqr", "lwork", 8}, P{"sgebrd", "lwork", 10}}) {
    EXPECT_EQ(lt::checker(p.checker).position(p.arg), p.position) << p.checker << " " << p.arg;
  }
}

// A checker reads no array: every address argument may be null.
TEST_F(LapackChecker, ReadsNoArray) {
  for (const lt::CheckerRow& r : lt::checkers()) {
    SCOPED_TRACE(r.name);
    rvt::Args a = lt::valid_args(r);
    // Positions run from 1 to the arity inclusive. Only arguments of class 'p' are made null; the
    // values being checked stay valid, so the expected result is 0, and a checker that read an
    // array would go through a null address.
    for (int i = 1; i <= r.arity(); ++i)
      if (a.cls[i] == 'p') a.null[i] = true;
    EXPECT_EQ(r.checker(a), 0);
  }
}

// A workspace query passes the checker and reaches the core with -1, which
// the trace line shows.
TEST_F(LapackChecker, AWorkspaceQueryReachesTheCoreAndIsTraced) {
  // Tracing is off by default in this fixture; the lines checked below are expected with this
  // mode.
  spy::mode = 2;
  for (const char* name : {"sgeqrf", "cgelqf", "ssytrd", "cungqr", "sormrq"}) {
    SCOPED_TRACE(name);
    lspy::reset();
    const lt::CheckerRow& r = lt::checker(name);
    rvt::Args a = lt::valid_args(r);
    rvt::set(a, r, "lwork", "-1");
    // The first wrapper is called without asking whether there is one, so a name added to the list
    // above must belong to a routine that has a wrapper.
    r.variants[0](a);
    // Both counts are asserted because the trace is then read by index, and a missing line would
    // make that read invalid.
    ASSERT_EQ(spy::state.core.size(), 1u);
    ASSERT_EQ(spy::state.traces.size(), 1u);
    const std::string& line = spy::state.traces[0].line;
    // LWORK and INFO are the last two arguments of all five routines, so the text is matched
    // together with the closing bracket. This keeps a -1 elsewhere in the line from passing for
    // LWORK.
    EXPECT_NE(line.find(",-1,1000)"), std::string::npos) << line;  // LWORK, then INFO as the core left it
  }
  // The mode is global, so it is put back for tests outside this fixture. A failed ASSERT above
  // leaves before this line; within the fixture, SetUp covers that case.
  spy::mode = 0;
}

}  // namespace
