// Every LAPACK row in each of its four name variants: what reaches the
// checker and the core, which hooks are installed and in what order, the
// per-variant mode cache, timing and the verbose trace line.

#include <gtest/gtest.h>

#include <cmath>

#include "rvn/core.h"
#include "spy.hpp"

namespace {

class LapackSpy : public ::testing::Test {
 protected:
  void SetUp() override {
    lspy::reset();
    spy::mode = 0;
  }
};

std::vector<std::string> hook_events(const lt::Row& r) {
  std::vector<std::string> e;
  if (r.hooks != lt::Hooks::None) e.push_back("hook");
  if (r.hooks == lt::Hooks::Progress) e.push_back("progress hook");
  if (r.checked) e.push_back("check");
  return e;
}

template <class F>
void each_variant(F&& f) {
  for (const lt::Row& r : lt::rows()) {
    for (size_t v = 0; v < r.variants.size(); ++v) {
      SCOPED_TRACE(r.variant_names[v]);
      lspy::reset();
      f(r, r.variants[v]);
    }
  }
}

// Runs first (tests run in the order written): each variant looks the mode
// address up on its own first call and never again.
TEST_F(LapackSpy, EachVariantLooksTheModeUpOnItsFirstCallOnly) {
  int variants = 0;
  for (const lt::Row& r : lt::rows()) {
    for (rvt::Invoke call : r.variants) {
      rvt::Args a = lt::distinct_args(r);
      call(a);
      ++variants;
    }
  }
  EXPECT_EQ(variants, 4 * static_cast<int>(lt::rows().size()));
  EXPECT_EQ(spy::state.mode_lookups, variants);
  EXPECT_TRUE(spy::state.traces.empty());
  EXPECT_EQ(spy::state.clock_reads, 0);

  lspy::reset();
  for (const lt::Row& r : lt::rows()) {
    for (rvt::Invoke call : r.variants) {
      rvt::Args a = lt::distinct_args(r);
      call(a);
    }
  }
  EXPECT_EQ(spy::state.mode_lookups, 0);
}

TEST_F(LapackSpy, ForwardsTheArgumentsUnchangedAfterItsHooks) {
  each_variant([](const lt::Row& r, rvt::Invoke call) {
    rvt::Args a = lt::distinct_args(r);
    const rvt::Outcome out = call(a);

    ASSERT_EQ(spy::state.core.size(), 1u);
    const spy::Call& c = spy::state.core[0];
    EXPECT_EQ(c.entry, r.core);
    EXPECT_EQ(c.args, lspy::words(r, a));
    // One hidden length of 1 per letter, whatever the caller appended; a
    // string's length is the caller's.
    EXPECT_EQ(c.hidden, r.core_hidden);
    EXPECT_EQ(static_cast<int>(c.hidden.size()), r.letters());

    std::vector<std::string> expected = hook_events(r);
    expected.push_back("core");
    EXPECT_EQ(spy::state.events, expected);
    if (r.hooks != lt::Hooks::None)
      EXPECT_EQ(spy::state.adapter, reinterpret_cast<const void*>(&cdecl_xerbla));
    if (r.hooks == lt::Hooks::Progress)
      EXPECT_EQ(lspy::extra.progress_adapter, reinterpret_cast<const void*>(&cdecl_progress));
    if (r.checked) {
      ASSERT_EQ(spy::state.checks.size(), 1u);
      EXPECT_EQ(spy::state.checks[0].args, c.args);
      EXPECT_EQ(spy::state.checks[0].hidden, c.hidden);
    }
    EXPECT_EQ(out.kind, r.result);
    EXPECT_EQ(out.bits, spy::result_bits(r.result));
    EXPECT_TRUE(spy::state.traces.empty());
    EXPECT_EQ(spy::state.clock_reads, 0);
  });
}

TEST_F(LapackSpy, ModeOneTracesTheValuesTheCoreLeftWithTheCoreTime) {
  spy::mode = 1;
  each_variant([](const lt::Row& r, rvt::Invoke call) {
    spy::state.readings = {10.0, 10.25};
    rvt::Args a = lt::distinct_args(r);
    const rvt::Outcome out = call(a);

    ASSERT_EQ(spy::state.traces.size(), 1u);
    const spy::Trace& t = spy::state.traces[0];
    EXPECT_EQ(t.kind, 2);
    // The store's written integers hold what the spied core left there.
    EXPECT_EQ(t.line, rvt::expected_line(r, a));
    EXPECT_EQ(t.seconds, 0.25);
    std::vector<std::string> expected = hook_events(r);
    for (const char* e : {"clock", "core", "clock", "print"}) expected.push_back(e);
    EXPECT_EQ(spy::state.events, expected);
    EXPECT_EQ(out.bits, spy::result_bits(r.result));
  });
}

TEST_F(LapackSpy, OtherModesTraceWithTimeZeroAndNoClock) {
  for (int32_t m : {2, -7}) {
    spy::mode = m;
    each_variant([](const lt::Row& r, rvt::Invoke call) {
      rvt::Args a = lt::distinct_args(r);
      const rvt::Outcome out = call(a);
      ASSERT_EQ(spy::state.traces.size(), 1u);
      EXPECT_EQ(spy::state.traces[0].line, rvt::expected_line(r, a));
      EXPECT_EQ(spy::state.traces[0].seconds, 0.0);
      EXPECT_EQ(spy::state.clock_reads, 0);
      EXPECT_EQ(spy::state.core.size(), 1u);
      EXPECT_EQ(out.bits, spy::result_bits(r.result));
    });
  }
}

TEST_F(LapackSpy, SomeLinesAreCutAt199Characters) {
  int cut = 0;
  for (const lt::Row& r : lt::rows()) {
    rvt::Args a = lt::distinct_args(r);
    std::string full = rvt::expected_line(r, a);
    if (full.size() == 199) ++cut;
  }
  // The generalized routines with twenty and more arguments overflow the
  // line; the trace test above checks each of them cut.
  EXPECT_GE(cut, 4);
}

TEST_F(LapackSpy, RejectedCallSkipsTheCoreAndTracesWhereTheModeAsks) {
  spy::state.check_result = 1;
  for (const lt::Row& r : lt::rows()) {
    if (!r.checked) continue;
    for (size_t v = 0; v < r.variants.size(); ++v) {
      SCOPED_TRACE(r.variant_names[v]);
      for (int32_t m : {0, 1, 2}) {
        lspy::reset();
        spy::state.check_result = 1;
        lspy::extra.check_position = 2;
        spy::state.readings = {40.0, 40.5};
        spy::mode = m;
        rvt::Args a = lt::distinct_args(r);
        r.variants[v](a);
        EXPECT_TRUE(spy::state.core.empty());
        EXPECT_EQ(a.ints[r.position("info")], -2);
        if (m == 0) {
          EXPECT_TRUE(spy::state.traces.empty());
          EXPECT_EQ(spy::state.clock_reads, 0);
          continue;
        }
        ASSERT_EQ(spy::state.traces.size(), 1u);
        EXPECT_EQ(spy::state.traces[0].line, rvt::expected_line(r, a));
        EXPECT_EQ(spy::state.traces[0].seconds, m == 1 ? 0.5 : 0.0);
        EXPECT_EQ(spy::state.clock_reads, m == 1 ? 2 : 0);
      }
    }
  }
}

// A rejected call reads the mode again after the checker: a mode switched
// on while the checker ran (by a user's xerbla, say) governs the trace.
TEST_F(LapackSpy, RejectedCallReadsTheModeAfterTheChecker) {
  const lt::Row& r = lt::row("cgetrf");
  spy::state.check_result = 1;
  spy::state.on_check = [] { spy::mode = 2; };
  rvt::Args a = lt::distinct_args(r);
  r.variants[0](a);
  ASSERT_EQ(spy::state.traces.size(), 1u);
  EXPECT_EQ(spy::state.traces[0].line, rvt::expected_line(r, a));
  EXPECT_TRUE(spy::state.core.empty());
}

// The second reading is taken while the time value is nonzero: a first
// reading of exactly 0.0 leaves -0.0, and the printer gets that.
TEST_F(LapackSpy, AStartReadingOfZeroTakesNoSecondReading) {
  spy::mode = 1;
  spy::state.readings = {0.0, 7.0};
  rvt::Args a = lt::distinct_args(lt::row("sgetrf"));
  lt::row("sgetrf").variants[1](a);
  ASSERT_EQ(spy::state.traces.size(), 1u);
  EXPECT_EQ(spy::state.clock_reads, 1);
  EXPECT_EQ(spy::state.traces[0].seconds, 0.0);
  EXPECT_TRUE(std::signbit(spy::state.traces[0].seconds));
}

// A core mode of -1 looks unresolved to every call: each asks for the
// address again and traces with time 0.
TEST_F(LapackSpy, ACoreModeOfMinusOneLooksTheModeUpOnEveryCall) {
  spy::mode = -1;
  const lt::Row& r = lt::row("slange");
  for (int i = 0; i < 3; ++i) {
    rvt::Args a = lt::distinct_args(r);
    const rvt::Outcome out = r.variants[2](a);
    EXPECT_EQ(out.bits, spy::result_bits(rvt::Res::Float));
  }
  EXPECT_EQ(spy::state.mode_lookups, 3);
  ASSERT_EQ(spy::state.traces.size(), 3u);
  EXPECT_EQ(spy::state.traces[2].seconds, 0.0);
  EXPECT_EQ(spy::state.clock_reads, 0);
}

TEST_F(LapackSpy, ANullIntegerAddressPrintsZeroAndReachesTheCore) {
  spy::mode = 2;
  const lt::Row& r = lt::row("slaswp");
  rvt::Args a = lt::distinct_args(r);
  rvt::set(a, r, "incx", "null");
  r.variants[3](a);
  ASSERT_EQ(spy::state.core.size(), 1u);
  EXPECT_EQ(spy::state.core[0].args.back(), nullptr);
  ASSERT_EQ(spy::state.traces.size(), 1u);
  const std::string& line = spy::state.traces[0].line;
  EXPECT_EQ(line.substr(line.size() - 3), ",0)");
}

}  // namespace
