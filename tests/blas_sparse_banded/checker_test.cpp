// The argument checkers of the band, packed, triangular and Hermitian
// Level 2 routines and of the library's own general products, against the
// spied core of tests/support: for each group a table of calls, each run
// against every member through a name variant in verbose modes 0 and 1 and
// through the checker itself, with the position and the exact name each
// bad call must report.
#include <gtest/gtest.h>

#include <cctype>
#include <utility>

#include "rvn/core/service.h"
#include "tests/support/blas_rows.hpp"
#include "tests/support/blas_spies.hpp"

namespace {
std::string g_letters;  // the one-letter literals compared, in order
bool g_lengths_always_one = true;
}  // namespace

extern "C" {
// The first hop of the error-report chain after cdecl_xerbla.
void xerbla(const char* name, const rvn_int* pos, int32_t len) { spy::reported(name, pos, len); }

rvn_int rvn_serv_lsame(const char* a, const char* b, int32_t la, int32_t lb) {
  g_letters += *b;
  g_lengths_always_one = g_lengths_always_one && la == 1 && lb == 1;
  return std::toupper(static_cast<unsigned char>(*a)) == std::toupper(static_cast<unsigned char>(*b));
}
}

namespace {

using rvt::Args;
using rvt::Row;
using Settings = std::vector<std::pair<std::string, std::string>>;

struct Case {
  Settings set;
  rvn_int position;  // the position reported, 0 when the call is accepted
};
struct Member {
  const char* routine;
  std::string name;  // handed to the error-report chain, blanks included
};
// The members of a group differ only in their name; every case starts from
// a call all of them accept: the store's valid values (counts 3, leading
// dimensions 3, increments 1, letters N and U) with the group's base
// settings on top.
struct Group {
  const char* title;
  std::vector<Member> members;
  Settings base;
  std::vector<Case> cases;
};

const std::string kMax = "9223372036854775807";

const std::vector<Group> kGroups = {
    {"general band",
     {{"sgbmv", "SGBMV "}, {"dgbmv", "DGBMV "}, {"cgbmv", "CGBMV "}, {"zgbmv", "ZGBMV "}},
     {{"kl", "1"}, {"ku", "1"}},
     {{{{"trans", "X"}}, 1},
      {{{"trans", "X"}, {"m", "-1"}}, 1},
      {{{"trans", "X"}, {"m", "null"}}, 1},
      {{{"m", "-1"}}, 2},
      {{{"m", "-1"}, {"incy", "0"}}, 2},
      {{{"n", "-1"}}, 3},
      {{{"kl", "-1"}}, 4},
      {{{"ku", "-1"}}, 5},
      {{{"kl", "2"}, {"ku", "3"}, {"lda", "5"}}, 8},
      {{{"kl", "0"}, {"ku", "0"}, {"lda", "0"}}, 8},
      {{{"kl", kMax}, {"ku", kMax}, {"lda", kMax}}, 8},  // kl + ku must not wrap
      {{{"incx", "0"}}, 10},
      {{{"incy", "0"}}, 13},
      {{{"trans", "c"}}, 0},
      {{{"trans", "Conjugate"}}, 0},
      {{{"kl", "2"}, {"ku", "3"}, {"lda", "6"}}, 0},
      {{{"kl", "0"}, {"ku", "0"}, {"lda", "1"}}, 0},
      {{{"m", "100"}, {"kl", "1"}, {"ku", "1"}, {"lda", "3"}}, 0},  // lda is not compared with m
      {{{"m", "0"}, {"n", "0"}}, 0},
      {{{"incx", "-1"}, {"incy", "-3"}}, 0}}},
    {"real-complex general",
     {{"scgemv", "SCGEMV "}, {"dzgemv", "DZGEMV "}},
     {},
     {{{{"trans", "X"}}, 1},
      {{{"m", "-1"}}, 2},
      {{{"m", "-1"}, {"incy", "0"}}, 2},
      {{{"n", "-1"}}, 3},
      {{{"m", "5"}, {"lda", "4"}}, 6},
      {{{"m", "0"}, {"lda", "0"}}, 6},
      {{{"incx", "0"}}, 8},
      {{{"incy", "0"}}, 11},
      {{{"m", "0"}, {"lda", "1"}}, 0},
      {{{"m", "5"}, {"lda", "5"}}, 0},
      {{{"trans", "C"}}, 0},
      {{{"incx", "-1"}}, 0}}},
    {"two-vector general",
     {{"sgem2vu", "SGEM2VU"}, {"dgem2vu", "DGEM2VU"}, {"cgem2vc", "CGEM2VC"}, {"zgem2vc", "ZGEM2VC"}},
     {},
     {{{{"m", "-1"}}, 1},
      {{{"n", "-1"}}, 2},
      {{{"n", "-1"}, {"incx1", "0"}}, 2},
      {{{"m", "5"}, {"lda", "4"}}, 5},
      {{{"m", "0"}, {"lda", "0"}}, 5},
      {{{"incx1", "0"}}, 7},
      {{{"incx2", "0"}}, 9},
      {{{"incy1", "0"}}, 12},
      {{{"incy2", "0"}}, 14},
      {{{"m", "0"}, {"lda", "1"}}, 0},
      {{{"m", "5"}, {"lda", "5"}}, 0},
      {{{"incx1", "-2"}}, 0},
      {{{"n", "0"}}, 0}}},
    {"symmetric and Hermitian band",
     {{"ssbmv", "SSBMV "}, {"dsbmv", "DSBMV "}, {"chbmv", "CHBMV "}, {"zhbmv", "ZHBMV "}},
     {{"k", "2"}},
     {{{{"uplo", "N"}}, 1},
      {{{"n", "-1"}}, 2},
      {{{"k", "-1"}}, 3},
      {{{"k", "-1"}, {"incx", "0"}}, 3},
      {{{"k", "4"}, {"lda", "4"}}, 6},
      {{{"k", "0"}, {"lda", "0"}}, 6},
      {{{"incx", "0"}}, 8},
      {{{"incy", "0"}}, 11},
      {{{"uplo", "l"}}, 0},
      {{{"k", "0"}, {"lda", "1"}}, 0},
      {{{"k", "4"}, {"lda", "5"}}, 0},
      {{{"n", "3"}, {"k", "10"}, {"lda", "11"}}, 0},  // k is not compared with n
      {{{"n", "0"}}, 0},
      {{{"incy", "-1"}}, 0}}},
    {"packed symmetric and Hermitian product",
     {{"sspmv", "SSPMV "}, {"dspmv", "DSPMV "}, {"chpmv", "CHPMV "}, {"zhpmv", "ZHPMV "}},
     {},
     {{{{"uplo", "X"}}, 1},
      {{{"uplo", " "}}, 1},
      {{{"uplo", "X"}, {"n", "-1"}}, 1},
      {{{"n", "-1"}}, 2},
      {{{"n", "-1"}, {"incx", "0"}}, 2},
      {{{"incx", "0"}}, 6},
      {{{"incx", "0"}, {"incy", "0"}}, 6},
      {{{"incy", "0"}}, 9},
      {{{"uplo", "Upper"}}, 0},
      {{{"uplo", "u"}}, 0},
      {{{"incx", "-1"}, {"incy", "-2"}}, 0},
      {{{"n", "0"}}, 0}}},
    {"Hermitian product",
     {{"chemv", "CHEMV "}, {"zhemv", "ZHEMV "}},
     {},
     {{{{"uplo", "X"}}, 1},
      {{{"n", "-1"}}, 2},
      {{{"n", "0"}, {"lda", "0"}}, 5},
      {{{"n", "0"}, {"lda", "0"}, {"incx", "0"}}, 5},
      {{{"n", "3"}, {"lda", "2"}}, 5},
      {{{"incx", "0"}}, 7},
      {{{"incx", "0"}, {"incy", "0"}}, 7},
      {{{"incy", "0"}}, 10},
      {{{"n", "3"}, {"lda", "3"}}, 0},
      {{{"n", "0"}, {"lda", "1"}}, 0}}},
    {"packed rank-1 update",
     {{"sspr", "SSPR  "}, {"dspr", "DSPR  "}, {"chpr", "CHPR  "}, {"zhpr", "ZHPR  "}},
     {},
     {{{{"uplo", "X"}}, 1},
      {{{"n", "-1"}}, 2},
      {{{"incx", "0"}}, 5},
      {{{"n", "0"}}, 0},
      {{{"uplo", "U"}}, 0},
      {{{"incx", "-3"}}, 0}}},
    {"packed rank-2 update",
     {{"sspr2", "SSPR2 "}, {"dspr2", "DSPR2 "}, {"chpr2", "CHPR2 "}, {"zhpr2", "ZHPR2 "}},
     {},
     {{{{"uplo", "X"}}, 1},
      {{{"n", "-1"}}, 2},
      {{{"incx", "0"}}, 5},
      {{{"incx", "0"}, {"incy", "0"}}, 5},
      {{{"incx", "2"}, {"incy", "0"}}, 7},
      {{{"n", "0"}}, 0},
      {{{"incx", "-1"}, {"incy", "-1"}}, 0}}},
    {"Hermitian rank-1 update",
     {{"cher", "CHER  "}, {"zher", "ZHER  "}},
     {},
     {{{{"uplo", "X"}}, 1},
      {{{"n", "-1"}}, 2},
      {{{"n", "4"}, {"incx", "0"}, {"lda", "1"}}, 5},  // the increment is tested first
      {{{"n", "4"}, {"lda", "3"}}, 7},
      {{{"n", "0"}, {"lda", "0"}}, 7},
      {{{"n", "0"}, {"lda", "1"}}, 0},
      {{{"n", "4"}, {"lda", "4"}}, 0}}},
    {"Hermitian rank-2 update",
     {{"cher2", "CHER2 "}, {"zher2", "ZHER2 "}},
     {},
     {{{{"uplo", "X"}}, 1},
      {{{"n", "-1"}}, 2},
      {{{"incx", "0"}, {"lda", "1"}}, 5},
      {{{"incy", "0"}, {"lda", "1"}}, 7},
      {{{"n", "4"}, {"lda", "3"}}, 9},
      {{{"n", "0"}, {"lda", "0"}}, 9},
      {{{"n", "0"}, {"lda", "1"}}, 0}}},
    {"triangular band",
     {{"stbmv", "STBMV "}, {"dtbmv", "DTBMV "}, {"ctbmv", "CTBMV "}, {"ztbmv", "ZTBMV "},
      {"stbsv", "STBSV "}, {"dtbsv", "DTBSV "}, {"ctbsv", "CTBSV "}, {"ztbsv", "ZTBSV "}},
     {{"k", "2"}},
     {{{{"uplo", "X"}, {"n", "-1"}}, 1},
      {{{"trans", "X"}}, 2},
      {{{"diag", "L"}}, 3},
      {{{"n", "-1"}}, 4},
      {{{"k", "-1"}}, 5},
      {{{"k", "-1"}, {"lda", "-5"}}, 5},
      {{{"k", "2"}, {"lda", "2"}}, 7},
      {{{"n", "0"}, {"k", "0"}, {"lda", "0"}}, 7},
      {{{"incx", "0"}}, 9},
      {{{"n", "0"}, {"k", "0"}, {"lda", "1"}}, 0},
      {{{"k", "2"}, {"lda", "3"}}, 0},
      {{{"trans", "C"}}, 0},
      {{{"uplo", "u"}, {"trans", "n"}, {"diag", "n"}}, 0},
      {{{"uplo", "Upper"}}, 0},
      {{{"incx", "-1"}}, 0}}},
    {"triangular packed",
     {{"stpmv", "STPMV "}, {"dtpmv", "DTPMV "}, {"ctpmv", "CTPMV "}, {"ztpmv", "ZTPMV "},
      {"stpsv", "STPSV "}, {"dtpsv", "DTPSV "}, {"ctpsv", "CTPSV "}, {"ztpsv", "ZTPSV "}},
     {},
     {{{{"uplo", "X"}}, 1},
      {{{"trans", "X"}, {"n", "-1"}}, 2},
      {{{"diag", "T"}}, 3},
      {{{"n", "-1"}}, 4},
      {{{"n", "-1"}, {"incx", "0"}}, 4},
      {{{"incx", "0"}}, 7},
      {{{"n", "0"}, {"incx", "1"}}, 0},
      {{{"uplo", "Lower"}}, 0},
      {{{"trans", "C"}}, 0},
      {{{"trans", "c"}, {"diag", "N"}}, 0},
      {{{"incx", "-2"}}, 0}}},
};

Args prepare(const Row& r, const Settings& base, const Settings& set) {
  Args a = rvt::make_args(r, rvt::Values::Valid);
  for (const auto& [arg, value] : base) rvt::set(a, r, arg, value);
  for (const auto& [arg, value] : set) rvt::set(a, r, arg, value);
  return a;
}

std::string describe(const Settings& set) {
  std::string s;
  for (const auto& [arg, value] : set) s += (s.empty() ? "" : ", ") + arg + " = " + value;
  return s.empty() ? "the base call" : s;
}

constexpr double kStart = 1000.5, kStop = 1000.75;

// One case against one member: through its name variant v in modes 0 and
// 1, then through the checker itself.
void run_case(const Group& g, const Member& m, const Case& c, size_t v) {
  const Row& r = rvt::row(m.routine);
  for (const int32_t mode : {0, 1}) {
    SCOPED_TRACE(r.variant_names[v] + " with " + describe(c.set) + ", verbose mode " + std::to_string(mode));
    Args a = prepare(r, g.base, c.set);
    spy::reset();
    spy::mode = mode;
    spy::state.readings = {kStart, kStop};
    r.variants[v](a);

    EXPECT_EQ(spy::state.hooks, 1);
    if (c.position != 0) {
      EXPECT_TRUE(spy::state.core.empty()) << "the core is not called after a failed check";
      ASSERT_EQ(spy::state.reports.size(), 1u);
      EXPECT_EQ(spy::state.reports[0].name, m.name);
      EXPECT_EQ(spy::state.reports[0].len, static_cast<int32_t>(m.name.size()));
      EXPECT_EQ(spy::state.reports[0].position, c.position);
    } else {
      EXPECT_TRUE(spy::state.reports.empty());
      ASSERT_EQ(spy::state.core.size(), 1u);
      EXPECT_EQ(spy::state.core[0].args, spy::addresses(r, a, r.arity()));
    }
    if (mode == 0) {
      EXPECT_TRUE(spy::state.traces.empty());
      EXPECT_EQ(spy::state.clock_reads, 0);
    } else {
      // A rejected call is traced too, with its arguments as passed.
      ASSERT_EQ(spy::state.traces.size(), 1u);
      EXPECT_EQ(spy::state.traces[0].line, rvt::expected_line(r, a));
      EXPECT_EQ(spy::state.traces[0].seconds, kStop - kStart);
    }
  }

  // The checker itself: 1 after its one report, 0 with none; no hook, no
  // core call.
  SCOPED_TRACE("rvn_blas_errchk_" + r.name + " with " + describe(c.set));
  Args a = prepare(r, g.base, c.set);
  spy::reset();
  EXPECT_EQ(r.checker(a), c.position != 0 ? 1 : 0);
  EXPECT_EQ(spy::state.reports.size(), c.position != 0 ? 1u : 0u);
  EXPECT_EQ(spy::state.hooks, 0);
  EXPECT_TRUE(spy::state.core.empty());
}

TEST(Level2bCheckers, ReportTheFirstBadArgumentWithItsPositionAndName) {
  size_t nth = 0;
  for (const Group& g : kGroups) {
    SCOPED_TRACE(g.title);
    for (const Member& m : g.members) {
      ASSERT_EQ(rvt::row(m.routine).shape, Row::Checking) << m.routine;
      for (const Case& c : g.cases) run_case(g, m, c, nth++ % 4);  // the cases spread over the variants
    }
  }
}

// The checkers read only the option letters and the integers: null arrays
// and scalars pass on to the core.
TEST(Level2bCheckers, NullArraysAndScalarsPass) {
  for (const Group& g : kGroups) {
    for (const Member& m : g.members) {
      SCOPED_TRACE(m.routine);
      const Row& r = rvt::row(m.routine);
      Args a = prepare(r, g.base, {});
      for (int i = 1; i <= r.arity(); ++i) a.null[i] = a.cls[i] == 'p';
      spy::reset();
      spy::mode = 0;
      EXPECT_EQ(r.checker(a), 0);
      r.variants[0](a);
      ASSERT_EQ(spy::state.core.size(), 1u);
      EXPECT_EQ(spy::state.core[0].args, spy::addresses(r, a, r.arity()));
    }
  }
}

// Every accepted letter of an argument is tried, in order and with the
// lengths 1 and 1, before the next letter argument; a failed letter ends
// the checks.
TEST(Level2bCheckers, CompareTheLettersInOrderUntilTheFirstFailure) {
  struct LetterCase {
    const char* routine;
    Settings set;
    const char* compared;
  };
  const LetterCase cases[] = {
      {"sspmv", {}, "UL"},
      {"zhpr2", {{"uplo", "X"}}, "UL"},
      {"chemv", {{"uplo", "L"}}, "UL"},
      {"stbmv", {{"uplo", "X"}}, "UL"},
      {"ctbsv", {{"uplo", "u"}, {"trans", "t"}, {"diag", "n"}}, "ULNTCUN"},
      {"ztpsv", {{"trans", "X"}}, "ULNTC"},
      {"dtpmv", {{"diag", "X"}, {"n", "-1"}}, "ULNTCUN"},
      {"dgbmv", {{"trans", "n"}, {"kl", "1"}, {"ku", "1"}}, "NTC"},
      {"dzgemv", {{"trans", "T"}}, "NTC"},
      {"sgem2vu", {}, ""},
      {"zgem2vc", {{"m", "-1"}}, ""},
  };
  for (const LetterCase& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " with " + describe(c.set));
    const Row& r = rvt::row(c.routine);
    Args a = prepare(r, {}, c.set);
    g_letters.clear();
    g_lengths_always_one = true;
    r.checker(a);
    EXPECT_EQ(g_letters, c.compared);
    EXPECT_TRUE(g_lengths_always_one);
  }
}

}  // namespace
