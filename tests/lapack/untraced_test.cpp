// The untraced rows: forwarders hand the core exactly what they receive,
// their caller's hidden lengths included, and install nothing; checked
// entries install the xerbla hook, run their checker and only then reach
// the core; neither kind reads the verbose mode, the timer or prints. The
// 32-bit integer adapters widen, check, call and narrow.

#include <gtest/gtest.h>

#include "spy.hpp"

extern "C" {
int32_t sdtsvb_4dfl(const int32_t* n, const int32_t* nrhs, float* dl, float* d, float* du, float* b,
                    const int32_t* ldb, int32_t* info);
int32_t ddtsvb_4dfl(const int32_t* n, const int32_t* nrhs, double* dl, double* d, double* du, double* b,
                    const int32_t* ldb, int32_t* info);
int32_t sdttrfb_4dfl(const int32_t* n, float* dl, float* d, float* du, int32_t* info);
int32_t ddttrfb_4dfl(const int32_t* n, double* dl, double* d, double* du, int32_t* info);
}

// clarfx and dlarfx seen with untyped arrays and their caller's hidden length.
using LarfxEntry = void (*)(const char*, const rvn_int*, const rvn_int*, const void*, const void*, void*,
                            const rvn_int*, void*, int32_t);
extern "C" {
void clarfx_(const char*, const rvn_int*, const rvn_int*, const void*, const void*, void*, const rvn_int*, void*,
             int32_t);
void dlarfx_(const char*, const rvn_int*, const rvn_int*, const void*, const void*, void*, const rvn_int*, void*,
             int32_t);
void rvn_lapack__clarfx_(const char*, const rvn_int*, const rvn_int*, const void*, const void*, void*,
                         const rvn_int*, void*, int32_t);
void rvn_lapack__dlarfx_(const char*, const rvn_int*, const rvn_int*, const void*, const void*, void*,
                         const rvn_int*, void*, int32_t);
}

namespace {

class LapackUntraced : public ::testing::Test {
 protected:
  void SetUp() override {
    lspy::reset();
    spy::mode = 1;  // tracing on: none of these rows may notice
  }
  void TearDown() override { spy::mode = 0; }
};

void expect_untraced() {
  EXPECT_EQ(spy::state.mode_lookups, 0);
  EXPECT_EQ(spy::state.clock_reads, 0);
  EXPECT_TRUE(spy::state.traces.empty());
}

TEST_F(LapackUntraced, TheTablesHoldBothKinds) {
  int forwarders = 0, checked = 0;
  for (const lt::Row& r : lt::untraced_rows()) (r.checked ? checked : forwarders)++;
  EXPECT_EQ(forwarders, 25);
  EXPECT_EQ(checked, 8);
}

TEST_F(LapackUntraced, ForwardersHandOnEverythingTheyReceive) {
  for (const lt::Row& r : lt::untraced_rows()) {
    if (r.checked) continue;
    for (size_t v = 0; v < r.variants.size(); ++v) {
      SCOPED_TRACE(r.variant_names[v]);
      lspy::reset();
      rvt::Args a = lt::distinct_args(r);
      a.null[1] = true;  // a null address is handed on as it is
      r.variants[v](a);
      ASSERT_EQ(spy::state.core.size(), 1u);
      EXPECT_EQ(spy::state.core[0].entry, r.core);
      EXPECT_EQ(spy::state.core[0].args, lspy::words(r, a));
      // The caller's own hidden lengths (7 each), not 1.
      EXPECT_EQ(spy::state.core[0].hidden, std::vector<int32_t>(r.letters(), 7));
      EXPECT_EQ(spy::state.events, std::vector<std::string>{"core"});
      EXPECT_EQ(spy::state.hooks, 0);
      expect_untraced();
    }
  }
}

// A caller's hidden length of 0 or 1 reaches the core as it is.
TEST_F(LapackUntraced, TheCallersHiddenLengthReachesTheCore) {
  const rvn_int m = 2, n = 3, ldc = 4;
  for (LarfxEntry entry : {&clarfx_, &dlarfx_, &rvn_lapack__clarfx_, &rvn_lapack__dlarfx_}) {
    for (int32_t len : {0, 1}) {
      SCOPED_TRACE(len);
      lspy::reset();
      entry("L", &m, &n, nullptr, nullptr, nullptr, &ldc, nullptr, len);
      ASSERT_EQ(spy::state.core.size(), 1u);
      EXPECT_EQ(spy::state.core[0].hidden, std::vector<int32_t>{len});
      EXPECT_EQ(spy::state.hooks, 0);
      expect_untraced();
    }
  }
}

TEST_F(LapackUntraced, CheckedEntriesHookThenCheckThenCallTheCore) {
  for (const lt::Row& r : lt::untraced_rows()) {
    if (!r.checked) continue;
    const int n = r.position("n"), info = r.position("info");
    for (size_t v = 0; v < r.variants.size(); ++v) {
      SCOPED_TRACE(r.variant_names[v]);
      lspy::reset();
      rvt::Args a = lt::distinct_args(r);
      for (int i = 1; i <= r.arity(); ++i)
        if (a.cls[i] == 'i') a.ints[i] = 3;
      r.variants[v](a);
      ASSERT_EQ(spy::state.core.size(), 1u);
      EXPECT_EQ(spy::state.core[0].entry, r.core);
      EXPECT_EQ(spy::state.core[0].args, lspy::words(r, a));
      EXPECT_EQ(spy::state.events, (std::vector<std::string>{"hook", "core"}));
      EXPECT_EQ(a.ints[info], lspy::kWritten);  // the checker's 0, then the core's write
      EXPECT_TRUE(spy::state.reports.empty());
      expect_untraced();

      lspy::reset();
      a.ints[n] = -1;
      r.variants[v](a);
      EXPECT_TRUE(spy::state.core.empty());
      EXPECT_EQ(a.ints[info], -1);
      ASSERT_EQ(spy::state.reports.size(), 1u);
      EXPECT_EQ(spy::state.reports[0].name, r.upper);
      EXPECT_EQ(spy::state.reports[0].position, 1);
      EXPECT_EQ(spy::state.events, (std::vector<std::string>{"hook", "report"}));
      expect_untraced();
    }
  }
}

// The 32-bit adapters: the checker and the core see API-integer copies of
// the caller's values; the caller's INFO and the result are the narrowed
// info value.
TEST_F(LapackUntraced, AdaptersWidenCheckAndNarrow) {
  struct Case {
    const char* routine;
    int32_t n, nrhs, ldb;
    int32_t info;      // what the caller's INFO must read afterwards
    rvn_int position;  // the reported position, 0 for none
  };
  const Case cases[] = {
      {"sdtsvb", -1, 1, 1, -1, 1},
      {"ddtsvb", 2, 1, -3, -7, 7},
      {"sdtsvb", 3, -2, 1, -2, 2},
      {"ddtsvb", 4, 2, 4, static_cast<int32_t>(lspy::kWritten), 0},
      {"sdttrfb", -1, 0, 0, -1, 1},
      {"ddttrfb", 6, 0, 0, static_cast<int32_t>(lspy::kWritten), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " n=" + std::to_string(c.n));
    lspy::reset();
    std::vector<rvn_int> seen;
    const bool solve = std::string(c.routine).find("dtsvb") != std::string::npos;
    spy::state.on_core = [&] {
      const spy::Call& call = spy::state.core.back();
      const size_t count = solve ? 3 : 1;
      const int at[3] = {0, 1, 6};
      for (size_t i = 0; i < count; ++i) seen.push_back(*static_cast<const rvn_int*>(call.args[at[i]]));
    };
    int32_t info = 99;
    float fs[4];
    double ds[4];
    int32_t result = 0;
    const std::string r = c.routine;
    if (r == "sdtsvb") result = sdtsvb_4dfl(&c.n, &c.nrhs, fs, fs + 1, fs + 2, fs + 3, &c.ldb, &info);
    if (r == "ddtsvb") result = ddtsvb_4dfl(&c.n, &c.nrhs, ds, ds + 1, ds + 2, ds + 3, &c.ldb, &info);
    if (r == "sdttrfb") result = sdttrfb_4dfl(&c.n, fs, fs + 1, fs + 2, &info);
    if (r == "ddttrfb") result = ddttrfb_4dfl(&c.n, ds, ds + 1, ds + 2, &info);
    EXPECT_EQ(info, c.info);
    EXPECT_EQ(result, c.info);
    EXPECT_EQ(spy::state.hooks, 1);
    expect_untraced();
    if (c.position != 0) {
      EXPECT_TRUE(spy::state.core.empty());
      ASSERT_EQ(spy::state.reports.size(), 1u);
      std::string upper = r;
      for (char& ch : upper) ch = static_cast<char>(ch & ~0x20);
      EXPECT_EQ(spy::state.reports[0].name, upper);
      EXPECT_EQ(spy::state.reports[0].position, c.position);
    } else {
      ASSERT_EQ(spy::state.core.size(), 1u);
      EXPECT_TRUE(spy::state.reports.empty());
      if (solve) EXPECT_EQ(seen, (std::vector<rvn_int>{c.n, c.nrhs, c.ldb}));
      else EXPECT_EQ(seen, std::vector<rvn_int>{c.n});
    }
  }
}

}  // namespace
