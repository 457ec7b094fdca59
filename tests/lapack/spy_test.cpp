// Every LAPACK row in each of its four name variants: what reaches the
// checker and the core, which hooks are installed and in what order, the
// per-variant mode cache, timing and the verbose trace line.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include <climits>
#include <cmath>
#include <cstdio>

#include "rvn/core/service.h"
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
    // One hidden length of 1 per letter (a string: its caller's), whatever
    // else the caller appended.
    EXPECT_EQ(c.hidden, r.hidden);
    EXPECT_EQ(static_cast<int>(r.hidden.size()), r.letters());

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

// sisnan, slaisnan and slaneg: the core's 32-bit value comes back widened
// with its sign, traced or not, on every name variant.
TEST_F(LapackSpy, ThirtyTwoBitResultsComeBackWidenedWithTheirSign) {
  const int32_t saved = spy::int32_result;
  for (const char* name : {"sisnan", "slaisnan", "slaneg"}) {
    const lt::Row& r = lt::row(name);
    for (int32_t value : {1, -1, 0, INT32_MAX, INT32_MIN}) {
      for (int32_t m : {0, 2}) {
        for (size_t v = 0; v < r.variants.size(); ++v) {
          SCOPED_TRACE(r.variant_names[v] + " " + std::to_string(value) + " mode " + std::to_string(m));
          lspy::reset();
          spy::mode = m;
          spy::int32_result = value;
          rvt::Args a = lt::distinct_args(r);
          const rvt::Outcome out = r.variants[v](a);
          EXPECT_EQ(static_cast<int64_t>(out.bits), int64_t{value});
          EXPECT_EQ(spy::state.traces.size(), m == 0 ? 0u : 1u);
        }
      }
    }
  }
  spy::int32_result = saved;
}

// The strings of ilaenv, iparmq and lsamen reach the core with the lengths
// their caller passed, widened with their sign; the trace shows their first
// characters.
TEST_F(LapackSpy, StringsReachTheCoreWithTheirCallersLengths) {
  using Ilaenv = rvn_int (*)(const rvn_int*, const char*, const char*, const rvn_int*, const rvn_int*,
                             const rvn_int*, const rvn_int*, int64_t, int64_t);
  using Lsamen = rvn_int (*)(const rvn_int*, const char*, const char*, int64_t, int64_t);
  struct Case {
    const char* name;
    int64_t len1, len2;
    int64_t core1, core2;  // what the core must receive
  };
  const Case cases[] = {
      {"ilaenv", 6, 3, 6, 3},
      {"iparmq", 6, 1, 6, 1},
      {"lsamen", 3, 5, 3, 5},
      {"lsamen", -2, 0, -2, 0},
      // Only the declared 32 bits of a length count.
      {"lsamen", (int64_t{1} << 32) + 4, -1, 4, -1},
  };
  const rvn_int one = 1, n = 3;
  for (const Case& c : cases) {
    const lt::Row& r = lt::row(c.name);
    for (size_t v = 0; v < r.variants.size(); ++v) {
      SCOPED_TRACE(r.variant_names[v] + " " + std::to_string(c.len1));
      lspy::reset();
      spy::mode = 2;
      void* fn = nullptr;
      for (const char* sym : {r.variant_names[v].c_str()}) fn = dlsym(RTLD_DEFAULT, sym);
      ASSERT_NE(fn, nullptr);
      rvn_int result;
      if (r.name == "lsamen")
        result = reinterpret_cast<Lsamen>(fn)(&n, "SGETRF", "sgexyz", c.len1, c.len2);
      else
        result = reinterpret_cast<Ilaenv>(fn)(&one, "SGETRF", "NTU", &n, &n, &n, &n, c.len1, c.len2);
      EXPECT_EQ(result, spy::kInt);
      ASSERT_EQ(spy::state.core.size(), 1u);
      EXPECT_EQ(lspy::extra.wide_hidden, (std::vector<int64_t>{c.core1, c.core2}));
      ASSERT_EQ(spy::state.traces.size(), 1u);
      const std::string& line = spy::state.traces[0].line;
      EXPECT_NE(line.find(r.name == "lsamen" ? "(3,S,s)" : ",S,"), std::string::npos) << line;
    }
  }
}

// chla_transtype: the caller's result buffer and its length reach the core
// first and unchanged; the trace shows TRANS only.
TEST_F(LapackSpy, ACharacterFunctionHandsItsResultBufferToTheCore) {
  using F = void (*)(char*, int32_t, const rvn_int*);
  const lt::Row& r = lt::row("chla_transtype");
  for (size_t v = 0; v < r.variants.size(); ++v) {
    SCOPED_TRACE(r.variant_names[v]);
    lspy::reset();
    spy::mode = 2;
    char buffer[3] = {};
    const rvn_int trans = 112;
    reinterpret_cast<F>(dlsym(RTLD_DEFAULT, r.variant_names[v].c_str()))(buffer, 3, &trans);
    EXPECT_EQ(lspy::extra.result_buffer, buffer);
    EXPECT_EQ(lspy::extra.result_length, 3);
    ASSERT_EQ(spy::state.core.size(), 1u);
    EXPECT_EQ(spy::state.core[0].args, (std::vector<const void*>{&trans}));
    ASSERT_EQ(spy::state.traces.size(), 1u);
    EXPECT_EQ(spy::state.traces[0].line, "CHLA_TRANSTYPE(112)");
  }
}

// The compact routines' 32-bit by-value values print zero-extended.
TEST_F(LapackSpy, CompactThirtyTwoBitValuesPrintZeroExtended) {
  using F = void (*)(int32_t, int32_t, rvn_int, double*, rvn_int, rvn_int*, int32_t, rvn_int);
  struct Case {
    int32_t layout, uplo, format;
    const char* printed;
  };
  const Case cases[] = {
      {-1, 181, 2147483647, "RVN_DPOTRF_COMPACT(4294967295,181,5,%p,6,0,2147483647,7)"},
      {102, INT32_MIN, -181, "RVN_DPOTRF_COMPACT(102,2147483648,5,%p,6,0,4294967115,7)"},
  };
  for (const Case& c : cases) {
    for (const char* name : {"rvn_dpotrf_compact", "rvn_dpotrf_compact_", "RVN_DPOTRF_COMPACT",
                             "rvn_lapack__rvn_dpotrf_compact_"}) {
      SCOPED_TRACE(name);
      lspy::reset();
      spy::mode = 2;
      double a[1];
      rvn_int info = -lspy::kWritten;
      reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name))(c.layout, c.uplo, 5, a, 6, &info, c.format, 7);
      ASSERT_EQ(spy::state.traces.size(), 1u);
      char expected[200];
      std::snprintf(expected, sizeof expected, c.printed, static_cast<void*>(a));
      EXPECT_EQ(spy::state.traces[0].line, expected);
      ASSERT_EQ(spy::state.core.size(), 1u);
      EXPECT_EQ(spy::state.core[0].args[0], lspy::word(c.layout));
    }
  }
}

}  // namespace

namespace {

// A 32-bit integer result comes back as an API integer with its sign
// extended, traced or not.
TEST_F(LapackSpy, ThirtyTwoBitResultsAreSignExtended) {
  const int32_t saved = spy::int32_result;
  int rows = 0;
  for (const lt::Row& r : lt::rows()) {
    if (r.result != rvt::Res::Int32) continue;
    ++rows;
    for (int32_t value : {int32_t{-1}, int32_t{INT32_MIN}, int32_t{1}, int32_t{INT32_MAX}, int32_t{0}}) {
      for (int32_t m : {0, 2}) {
        SCOPED_TRACE(r.name + " " + std::to_string(value) + " mode " + std::to_string(m));
        lspy::reset();
        spy::mode = m;
        spy::int32_result = value;
        rvt::Args a = lt::distinct_args(r);
        const rvt::Outcome out = r.variants[1](a);
        rvn_int got = 0;
        std::memcpy(&got, &out.bits, sizeof got);
        EXPECT_EQ(got, rvn_int{value});
        EXPECT_EQ(spy::state.traces.size(), m == 0 ? 0u : 1u);
      }
    }
  }
  spy::int32_result = saved;
  EXPECT_GE(rows, 3);  // disnan, dlaisnan, dlaneg
}

}  // namespace

namespace {

// Each table's timing rule on a first reading of exactly 0.0: some take the
// second reading whenever the mode is 1 (two readings, end minus start),
// the others only while the time value is nonzero (one reading, -0.0). A
// few checked rows follow the second rule after a core call and the first
// after their checker rejected the call. Rows of every rule, accepted and
// rejected, in every name variant.
TEST_F(LapackSpy, TheTimingRuleOfEachTableOnAStartReadingOfZero) {
  struct Case {
    const char* row;
    bool rejected;
    int reads;
    double seconds;
  } cases[] = {
      // whenever the mode is 1
      {"zgesv", false, 2, 7.0}, {"zgetrs", false, 2, 7.0}, {"zgeqlf", false, 2, 7.0}, {"zgesvd", false, 2, 7.0},
      {"zgeqlf", true, 2, 7.0}, {"zgesvd", true, 2, 7.0},
      {"ctbcon", false, 2, 7.0}, {"ctgsja", false, 2, 7.0}, {"ctpttr", false, 2, 7.0}, {"cungtr", false, 2, 7.0},
      {"sgeqrt", false, 2, 7.0}, {"rvn_ao_inquiry", false, 2, 7.0}, {"cgemqr", false, 2, 7.0},
      {"sgelq", false, 2, 7.0}, {"chetrs_aa", false, 2, 7.0}, {"ssytrf_rk", false, 2, 7.0},
      {"ssbev", false, 2, 7.0}, {"strevc3", false, 2, 7.0}, {"cgbrfs", false, 2, 7.0}, {"cbbcsd", false, 2, 7.0},
      {"cgebrd", false, 2, 7.0}, {"cgebrd", true, 2, 7.0}, {"ssyevd", true, 2, 7.0},
      // while the time value is nonzero
      {"dgesv", false, 1, -0.0}, {"cheev_2stage", false, 1, -0.0}, {"dlapy2", false, 1, -0.0},
      {"sgetrf", false, 1, -0.0}, {"sgetrf", true, 1, -0.0}, {"cgeqrf", true, 1, -0.0},
      {"dgeqlf", true, 1, -0.0}, {"dsytrs_aa", false, 1, -0.0}, {"ctrtri", false, 1, -0.0},
      {"cunmql", false, 1, -0.0}, {"cgbtrf", false, 1, -0.0},
      // while nonzero after a core call, whenever the mode is 1 after a rejection
      {"dgeqrf", false, 1, -0.0}, {"dgeqrf", true, 2, 7.0}, {"dormqr", false, 1, -0.0},
      {"dormqr", true, 2, 7.0}, {"dpotrf", true, 2, 7.0}, {"dsytrd", true, 2, 7.0},
  };
  spy::mode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + (c.rejected ? " rejected" : " accepted"));
    const lt::Row& r = lt::row(c.row);
    ASSERT_TRUE(!c.rejected || r.checked);
    for (rvt::Invoke call : r.variants) {
      lspy::reset();
      spy::state.check_result = c.rejected ? 1 : 0;
      spy::state.readings = {0.0, 7.0};
      rvt::Args a = lt::distinct_args(r);
      call(a);
      EXPECT_EQ(spy::state.core.empty(), c.rejected);
      ASSERT_EQ(spy::state.traces.size(), 1u);
      EXPECT_EQ(spy::state.clock_reads, c.reads);
      EXPECT_EQ(spy::state.traces[0].seconds, c.seconds);
      EXPECT_EQ(std::signbit(spy::state.traces[0].seconds), std::signbit(c.seconds));
    }
  }
  spy::mode = 0;
}

}  // namespace
