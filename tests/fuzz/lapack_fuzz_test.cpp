// Random and edge arguments through every LAPACK checker and every checked
// LAPACK wrapper, each argument in a cell that ends at an inaccessible
// page, the core spied: a checker sets INFO to 0 and accepts, or sets it to
// minus the position it reports once under the routine's name; a wrapper
// whose checker refused never reaches the core, and one whose checker
// accepted reaches it once; no operand is ever written.
#include <gtest/gtest.h>

#include "guarded.hpp"
#include "tests/lapack/spy.hpp"

namespace {

int info_position(const rvt::Row& r) { return r.position("info"); }

TEST(LapackFuzz, CheckersSetInfoAndReportTheFirstBadArgument) {
  const int calls = fuzz::calls_per_row(3000);
  std::mt19937_64 g(20261228);
  fuzz::Guarded cells(rvt::Args::kMax);
  spy::mode = 0;
  for (const lt::CheckerRow& r : lt::checkers()) {
    SCOPED_TRACE(r.name);
    const int info = info_position(r);
    for (int i = 0; i < calls; ++i) {
      rvt::Args a;
      fuzz::fill(a, cells, r, g);
      lspy::reset();
      const int32_t refused = r.checker(a);
      const rvn_int got = *static_cast<const rvn_int*>(a.at(info));
      const spy::State& s = spy::state;
      if (refused) {
        ASSERT_EQ(refused, 1);
        ASSERT_EQ(s.reports.size(), 1u);
        ASSERT_EQ(s.reports[0].name, r.upper);
        ASSERT_GE(s.reports[0].position, 1);
        ASSERT_LE(s.reports[0].position, r.arity());
        ASSERT_EQ(got, -s.reports[0].position);
      } else {
        ASSERT_TRUE(s.reports.empty());
        ASSERT_EQ(got, 0);
      }
      ASSERT_TRUE(fuzz::untouched(r, a, cells)) << "an operand was written";
    }
  }
}

TEST(LapackFuzz, CheckedWrappersReachTheCoreOnlyWhenAccepted) {
  const int calls = fuzz::calls_per_row(3000);
  std::mt19937_64 g(20261229);
  fuzz::Guarded cells(rvt::Args::kMax);
  spy::mode = 0;
  for (const lt::Row& r : lt::rows()) {
    if (!r.checked) continue;
    SCOPED_TRACE(r.name);
    for (int i = 0; i < calls; ++i) {
      rvt::Args a;
      fuzz::fill(a, cells, r, g);
      lspy::reset();
      r.variants[0](a);
      const spy::State& s = spy::state;
      if (!s.reports.empty()) {
        ASSERT_EQ(s.reports.size(), 1u);
        ASSERT_TRUE(s.core.empty()) << "a refused call reached the core";
      } else {
        ASSERT_EQ(s.core.size(), 1u);
        ASSERT_EQ(s.core[0].entry, r.core);
      }
      ASSERT_TRUE(fuzz::untouched(r, a, cells)) << "an operand was written";
    }
  }
}

}  // namespace
