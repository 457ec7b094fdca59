// Random and edge arguments through every argument-checking BLAS row, with
// each argument in a cell that ends at an inaccessible page and the core
// spied: no call may crash, read past an argument or write an operand; a
// refused call reports once, at a position of the row, under the row's
// padded name, and never reaches the core; an accepted call reaches it
// once with every argument unchanged.
#include <gtest/gtest.h>

#include "guarded.hpp"
#include "tests/support/blas_spies.hpp"

extern "C" void xerbla_(const char* name, const rvn_int* pos, int32_t len) { spy::reported(name, pos, len); }

namespace {

TEST(BlasFuzz, CheckingRowsRefuseOrPassOnUnchanged) {
  const int calls = fuzz::calls_per_row(3000);
  std::mt19937_64 g(20261227);
  fuzz::Guarded cells(rvt::Args::kMax);
  spy::mode = 0;
  int accepted_rows = 0;
  for (const rvt::Row& r : rvt::rows()) {
    if (r.shape != rvt::Row::Checking) continue;
    SCOPED_TRACE(r.name);
    int refused = 0;
    for (int i = 0; i < calls; ++i) {
      rvt::Args a;
      fuzz::fill(a, cells, r, g);
      spy::reset();
      r.variants[0](a);
      const spy::State& s = spy::state;
      if (s.reports.size() == 1) {
        ++refused;
        ASSERT_TRUE(s.core.empty()) << "a refused call reached the core";
        ASSERT_GE(s.reports[0].position, 1);
        ASSERT_LE(s.reports[0].position, r.arity());
        ASSERT_EQ(s.reports[0].name, r.xname);
        ASSERT_EQ(s.reports[0].len, static_cast<int32_t>(r.xname.size()));
      } else {
        ASSERT_TRUE(s.reports.empty()) << s.reports.size() << " reports";
        ASSERT_EQ(s.core.size(), 1u);
        ASSERT_EQ(s.core[0].entry, "rvn_blas_" + r.name);
        for (int pos = 1; pos <= r.arity(); ++pos) ASSERT_EQ(s.core[0].args[pos - 1], a.at(pos)) << pos;
      }
      ASSERT_TRUE(fuzz::untouched(r, a, cells)) << "an operand was written";
    }
    EXPECT_GT(refused, 0);
    if (refused < calls) ++accepted_rows;
  }
  // The draws reach the core for most rows, not only the refusals.
  EXPECT_GT(accepted_rows, 60);
}

}  // namespace
