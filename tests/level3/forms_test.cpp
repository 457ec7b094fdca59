// The forms of the Level 3 triangular family that stand apart from the
// plain wrappers: the direct dispatchers' choice of core entry, the 32-bit
// adapters' widening, what the batched solve hands the core and traces, and
// the timing of these routines' trace lines.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "adapters.hpp"
#include "rvn_blas.h"
#include "tests/support/blas_spies.hpp"

namespace {

// The mode is set after the spies are cleared, so it holds whatever the clearing does. Mode 1
// gives timed traces, mode 2 untimed ones.
void reset(int32_t mode) {
  spy::reset();
  spy::mode = mode;
}

using P = const void*;
using W = void*;
using I = const rvn_int*;
using L = const char*;

// Goes through void (*)() so that a pointer to any function can become the type Fn. The compiler
// no longer checks the call, so the caller must choose an Fn with the same number and kinds of
// arguments.
template <class Fn>
Fn as(auto* f) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(f));
}

// Expected trace lines are built with the same text that %p gives, since that text, above all for
// a null pointer, differs between platforms.
std::string addr(const void* p) {
  char s[32];
  std::snprintf(s, sizeof s, "%p", p);
  return s;
}

// The dispatcher test passes different elements of this array for alpha, a, beta and c, so that
// exchanged arguments have different addresses.
double g_data[8];

// --------------------------------------------------------------- dispatchers
using SyrkDirect = void (*)(L, L, I, I, P, P, I, P, W, I, const void*);
using TrsmDirect = void (*)(L, L, L, L, I, I, P, P, I, W, I, const void*);

struct Choice {
  const char* routine;
  unsigned char flag;
  // The two sizes the dispatcher may read (n, k or m, n); a null address for
  // a size that must not be read.
  const rvn_int *first, *second;
  // Selects the expected core entry: the name prefix is "rvn_blas_x" when true and "rvn_blas_"
  // when false.
  bool xkernel;
};
// The cases need addresses, not values, so the sizes live in this array, which outlasts every
// call. It holds both sides of each limit, such as 22 and 23, or 39 and 40.
const rvn_int v[] = {-5, -1, 0, 14, 15, 22, 23, 24, 25, 32, 33, 39, 40, 44, 45, 49, 50, 69, 70, 10000};
const rvn_int* s(rvn_int x) {
  for (const rvn_int& e : v)
    if (e == x) return &e;
  // A new case may only use sizes listed in v. Another size fails the test here, and the null
  // address returned would mean a size that must not be read.
  ADD_FAILURE() << "no size " << x;
  return nullptr;
}

TEST(Level3Direct, ChoosesTheXKernelByFlagOrSize) {
  // The odd flags 1, 3 and 255 choose the x entry whatever the sizes, and with null addresses
  // prove that the sizes are not read. Flags 0 and 2 leave the choice to the sizes, and both must
  // be within their limits: for ssyrk n up to 22 and k up to 39. A null second size shows that a
  // first size above its limit settles the choice alone. Negative sizes count as small.
  const std::vector<Choice> cases = {
      {"ssyrk_direct", 0, s(22), s(39), true},       {"ssyrk_direct", 0, s(23), nullptr, false},
      {"ssyrk_direct", 0, s(22), s(40), false},      {"ssyrk_direct", 1, nullptr, nullptr, true},
      {"ssyrk_direct", 255, nullptr, nullptr, true}, {"ssyrk_direct", 2, s(10000), nullptr, false},
      {"ssyrk_direct", 2, s(22), s(39), true},       {"ssyrk_direct", 0, s(-1), s(0), true},
      {"dsyrk_direct", 0, s(22), s(44), true},       {"dsyrk_direct", 0, s(22), s(45), false},
      {"dsyrk_direct", 0, s(23), nullptr, false},    {"dsyrk_direct", 1, s(10000), s(10000), true},
      {"csyrk_direct", 0, s(14), s(69), true},       {"csyrk_direct", 0, s(15), nullptr, false},
      {"csyrk_direct", 0, s(14), s(70), false},      {"zsyrk_direct", 0, s(14), s(49), true},
      {"zsyrk_direct", 0, s(14), s(50), false},      {"zsyrk_direct", 0, s(15), nullptr, false},
      {"strsm_direct", 0, s(32), s(32), true},       {"strsm_direct", 0, s(33), nullptr, false},
      {"strsm_direct", 0, s(32), s(33), false},      {"strsm_direct", 0, s(-5), s(0), true},
      {"strsm_direct", 1, nullptr, nullptr, true},   {"dtrsm_direct", 0, s(32), s(32), true},
      {"dtrsm_direct", 0, s(32), s(33), false},      {"dtrsm_direct", 0, s(33), nullptr, false},
      {"ctrsm_direct", 0, s(32), s(32), true},       {"ctrsm_direct", 0, s(32), s(33), false},
      {"ctrsm_direct", 3, s(10000), nullptr, true},  {"ztrsm_direct", 0, s(32), s(24), true},
      {"ztrsm_direct", 0, s(32), s(25), false},      {"ztrsm_direct", 0, s(33), nullptr, false},
      {"ztrsm_direct", 0, s(-5), s(10000), false},
  };
  // The four routines have different pointer types, so they are stored as void (*)() and cast to
  // the common signature just before the call.
  const std::vector<std::pair<std::string, void (*)()>> syrk = {{"ssyrk_direct", as<void (*)()>(&ssyrk_direct)},
                                                                {"dsyrk_direct", as<void (*)()>(&dsyrk_direct)},
                                                                {"csyrk_direct", as<void (*)()>(&csyrk_direct)},
                                                                {"zsyrk_direct", as<void (*)()>(&zsyrk_direct)}};
  const std::vector<std::pair<std::string, void (*)()>> trsm = {{"strsm_direct", as<void (*)()>(&strsm_direct)},
                                                                {"dtrsm_direct", as<void (*)()>(&dtrsm_direct)},
                                                                {"ctrsm_direct", as<void (*)()>(&ctrsm_direct)},
                                                                {"ztrsm_direct", as<void (*)()>(&ztrsm_direct)}};
  const rvn_int ld = 1;
  for (const Choice& c : cases) {
    const std::string r = c.routine;
    SCOPED_TRACE(r + " flag " + std::to_string(c.flag) + " sizes " + (c.first ? std::to_string(*c.first) : "-") + "," +
                 (c.second ? std::to_string(*c.second) : "-"));
    // Cuts off the 7 characters of "_direct": "ssyrk_direct" becomes "ssyrk", and base.substr(1)
    // then drops the type letter and leaves "syrk".
    const std::string base = r.substr(0, r.size() - 7);
    reset(1);  // dispatchers trace nothing whatever the mode
    std::vector<const void*> passed;
    if (base.substr(1) == "syrk") {
      for (auto& [name, fn] : syrk)
        if (name == r) {
          as<SyrkDirect>(fn)("U", "N", c.first, c.second, g_data, g_data + 1, &ld, g_data + 2, g_data + 3, &ld,
                             &c.flag);
          passed = {"U", "N", c.first, c.second, g_data, g_data + 1, &ld, g_data + 2, g_data + 3, &ld};
        }
    } else {
      for (auto& [name, fn] : trsm)
        if (name == r) {
          as<TrsmDirect>(fn)("L", "U", "N", "N", c.first, c.second, g_data, g_data + 1, &ld, g_data + 2, &ld, &c.flag);
          passed = {"L", "U", "N", "N", c.first, c.second, g_data, g_data + 1, &ld, g_data + 2, &ld};
        }
    }
    // An ASSERT, because the checks after it index the first recorded call.
    ASSERT_EQ(spy::state.core.size(), 1u);
    EXPECT_EQ(spy::state.core[0].entry, (c.xkernel ? "rvn_blas_x" : "rvn_blas_") + base);
    // The routine's own arguments, unchanged, and one length of 1 per letter:
    // the flag stays behind.
    ASSERT_EQ(spy::state.core[0].args.size(), passed.size());
    for (size_t i = 0; i < passed.size(); ++i)
      if (i >= 4) {
        EXPECT_EQ(spy::state.core[0].args[i], passed[i]) << "argument " << i + 1;
      }
    EXPECT_EQ(spy::state.core[0].hidden, std::vector<int32_t>(base.substr(1) == "syrk" ? 2 : 4, 1));
    EXPECT_TRUE(spy::state.traces.empty());
    EXPECT_TRUE(spy::state.reports.empty());
    EXPECT_EQ(spy::state.clock_reads, 0);
  }
}

// ---------------------------------------------------------------- adapters
TEST(Level3Adapters, WidenTheirIntegersWithTheirSign) {
  struct Ints {
    int32_t m, n, lda, ldb;
  };
  // Negative values tell sign extension from zero extension: -1 must arrive as -1, not as
  // 4294967295. The adapters judge none of these sizes, so even negative ones must reach the core
  // without a report.
  const Ints cases[] = {{-1, 2, 3, 4}, {INT32_MAX, INT32_MIN, -7, 0}, {0, -2147483647, 1, -1}};
  for (const Ints& c : cases) {
    SCOPED_TRACE(std::to_string(c.m) + "," + std::to_string(c.n) + "," + std::to_string(c.lda) + "," +
                 std::to_string(c.ldb));
    // A separate copy gives the integers addresses of their own, so the test can check both that
    // the core got other addresses and that the caller's values did not change.
    Ints caller = c;
    float fa = 1, fb[1] = {2};
    double da = 1, db[1] = {2};
    reset(1);
    // The copies live only during the call: read them there.
    std::vector<std::vector<rvn_int>> widened;
    // The hook runs during the core call, when that call is already the last one recorded. It adds
    // one list per call, so widened[i] belongs to core[i].
    spy::state.on_core = [&widened] {
      const spy::Call& call = spy::state.core.back();
      const bool packed = call.entry.find("ptrmm") != std::string::npos;
      std::vector<rvn_int> v;
      // Places of the integers, counted from 0: m 4, n 5, lda 8 and ldb 10 in the full form. The
      // packed form has no lda, so ldb moves up to 9.
      for (int i : packed ? std::vector<int>{4, 5, 9} : std::vector<int>{4, 5, 8, 10})
        v.push_back(*static_cast<const rvn_int*>(call.args[i]));
      widened.push_back(v);
    };
    // The letter "X" is no valid side. It must go through unchanged, because the adapter does not
    // check letters.
    rvn_blas4vml_strmm("X", "u", "t", "N", &caller.m, &caller.n, &fa, &fa, &caller.lda, fb, &caller.ldb);
    rvn_blas4vml_dtrmm("L", "U", "N", "U", &caller.m, &caller.n, &da, &da, &caller.lda, db, &caller.ldb);
    rvn_blas4vml_sptrmm("R", "L", "C", "n", &caller.m, &caller.n, &fa, &fa, fb, &caller.ldb);
    rvn_blas4vml_dptrmm("L", "U", "N", "N", &caller.m, &caller.n, &da, &da, db, &caller.ldb);
    ASSERT_EQ(spy::state.core.size(), 4u);
    const std::vector<std::string> entries = {"rvn_blas_strmm", "rvn_blas_dtrmm", "rvn_blas_sptrmm", "rvn_blas_dptrmm"};
    for (size_t i = 0; i < 4; ++i) {
      const spy::Call& call = spy::state.core[i];
      EXPECT_EQ(call.entry, entries[i]);
      const bool full = i < 2;
      const std::vector<rvn_int> want =
          full ? std::vector<rvn_int>{c.m, c.n, c.lda, c.ldb} : std::vector<rvn_int>{c.m, c.n, c.ldb};
      EXPECT_EQ(widened[i], want);
      // The core reads copies, not the caller's 32-bit variables.
      EXPECT_NE(call.args[4], &caller.m);
      EXPECT_NE(call.args[5], &caller.n);
      EXPECT_NE(call.args[full ? 10 : 9], &caller.ldb);
      EXPECT_EQ(call.hidden, std::vector<int32_t>(4, 1));
    }
    // Letters, alpha and the arrays go on as they came.
    EXPECT_EQ(*static_cast<const char*>(spy::state.core[0].args[0]), 'X');
    EXPECT_EQ(spy::state.core[0].args[9], fb);
    EXPECT_EQ(spy::state.core[2].args[7], &fa);  // the packed forms: a, then b, then ldb
    EXPECT_EQ(spy::state.core[2].args[8], fb);
    EXPECT_EQ(caller.m, c.m);
    EXPECT_EQ(caller.n, c.n);
    EXPECT_EQ(caller.lda, c.lda);
    EXPECT_EQ(caller.ldb, c.ldb);
    EXPECT_TRUE(spy::state.reports.empty());
    EXPECT_TRUE(spy::state.traces.empty());
  }
}

// ----------------------------------------------------------- batched solve
// Three groups whose first differs from the others in every traced value.
struct Groups {
  // The lower-case 'l' shows that the trace prints a letter as the caller gave it.
  char side[3] = {'l', 'R', 'R'}, uplo[3] = {'U', 'L', 'L'}, transa[3] = {'C', 'N', 'N'}, diag[3] = {'N', 'U', 'U'};
  rvn_int m[3] = {3, 5, 5}, n[3] = {2, 6, 6}, lda[3] = {4, 7, 7}, ldb[3] = {8, 9, 9}, size[3] = {1, 2, 3};
  rvn_int count = 3;
  // Six pointers serve the 1 + 2 + 3 = 6 problems of the three groups. They stay null, as the test
  // compares only the addresses of these arrays.
  double alpha[3] = {}, *a[6] = {}, *b[6] = {};
};
using BatchWithLengths = void (*)(L, L, L, L, I, I, P, P, I, W, I, I, I, int32_t, int32_t, int32_t, int32_t);

TEST(Level3Batch, HandsTheCoreTheArgumentsAZeroAndOnesAndTracesGroupOne) {
  Groups g;
  reset(2);
  // Called as a Fortran caller would, with hidden lengths of its own.
  as<BatchWithLengths> (&dtrsm_batch)(g.side, g.uplo, g.transa, g.diag, g.m, g.n, g.alpha, g.a, g.lda, g.b, g.ldb,
                                      &g.count, g.size, 7, 7, 7, 7);
  ASSERT_EQ(spy::state.core.size(), 1u);
  const spy::Call& call = spy::state.core[0];
  EXPECT_EQ(call.entry, "rvn_blas_dtrsm_batch");
  // The declared arguments unchanged, then the 64-bit 0.
  const std::vector<const void*> passed = {g.side, g.uplo, g.transa, g.diag, g.m,      g.n,    g.alpha,
                                           g.a,    g.lda,  g.b,      g.ldb,  &g.count, g.size, nullptr};
  EXPECT_EQ(call.args, passed);
  EXPECT_EQ(call.hidden, std::vector<int32_t>(4, 1));
  ASSERT_EQ(spy::state.traces.size(), 1u);
  // Scalars are traced by value from the first group: m 3, n 2, lda 4, ldb 8. The arrays alpha, a
  // and b appear as addresses, and the line ends with the group count 3 and the first group's size
  // 1.
  EXPECT_EQ(spy::state.traces[0].line,
            "DTRSM_BATCH(l,U,C,N,3,2," + addr(g.alpha) + "," + addr(g.a) + ",4," + addr(g.b) + ",8,3,1)");
}

TEST(Level3Batch, TracesNoGroupWithoutReadingTheArrays) {
  const rvn_int zero = 0, minus = -1;
  reset(2);
  // Every array is null, so reading even one element to build the trace would crash the test.
  ztrsm_batch(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &zero,
              nullptr);
  ASSERT_EQ(spy::state.core.size(), 1u);  // no group is no error
  // A rejected count: reported, no core call, and traced the same way.
  ztrsm_batch(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &minus,
              nullptr);
  // Still one call, the one made for the zero count: the negative count added none.
  EXPECT_EQ(spy::state.core.size(), 1u);
  ASSERT_EQ(spy::state.reports.size(), 1u);
  EXPECT_EQ(spy::state.reports[0].name, "ZTRSM_BATCH ");
  EXPECT_EQ(spy::state.reports[0].position, 12);
  ASSERT_EQ(spy::state.traces.size(), 2u);
  const std::string nil = addr(nullptr);
  // With no first group to read, letters are traced as blanks and sizes as 0. The last two fields
  // are the group count and the size, so the rejected call differs only by its -1.
  EXPECT_EQ(spy::state.traces[0].line, "ZTRSM_BATCH( , , , ,0,0," + nil + "," + nil + ",0," + nil + ",0,0,0)");
  EXPECT_EQ(spy::state.traces[1].line, "ZTRSM_BATCH( , , , ,0,0," + nil + "," + nil + ",0," + nil + ",0,-1,0)");
}

// ------------------------------------------------------------------ timing
// In mode 1 these routines read the clock twice, around the core call or
// back to back on a rejected call, even when the first reading is 0.
TEST(Level3Timing, ModeOneTakesBothReadingsEvenFromAZeroClock) {
  // The value 1 in bad is below m = 2, so as a leading dimension it makes the wrapper reject the
  // call.
  const rvn_int m = 2, n = 2, good = 2, bad = 1, count = 1, nm = 1, format = 0;
  // The same small array serves as alpha, a, b and c, because the spied core does no arithmetic on
  // it.
  double x[4] = {};
  double* ptrs[1] = {x};
  struct Call {
    const char* what;
    // The lambdas refer to the locals above and are run twice per case, once in each mode.
    std::function<void()> run;
    bool rejected;
  };
  const std::vector<Call> calls = {
      {"dtrsm", [&] { dtrsm("L", "U", "N", "N", &m, &n, x, x, &good, x, &good); }, false},
      {"dtrsm rejected", [&] { dtrsm("L", "U", "N", "N", &m, &n, x, x, &bad, x, &good); }, true},
      {"dsyr2k", [&] { dsyr2k("U", "N", &n, &m, x, x, &good, x, &good, x, x, &good); }, false},
      {"dptrmm rejected", [&] { dptrmm("L", "U", "N", "N", &m, &n, x, x, x, &bad); }, true},
      {"dtrsm_compact", [&] { dtrsm_compact("C", "L", "U", "N", "N", &m, &n, x, x, &good, x, &good, &format, &nm); },
       false},
      {"dtrsm_batch", [&] { dtrsm_batch("L", "U", "N", "N", &m, &n, x, ptrs, &good, ptrs, &good, &count, &count); },
       false},
      {"dtrsm_batch rejected",
       [&] { dtrsm_batch("L", "U", "N", "N", &m, &n, x, ptrs, &bad, ptrs, &good, &count, &count); }, true},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.what);
    reset(1);
    // A first reading of 0 would look like an untimed call to code that tests the start time for
    // zero. The traced time must be 5.0 - 0.0 = 5.0.
    spy::state.readings = {0.0, 5.0};
    c.run();
    EXPECT_EQ(spy::state.clock_reads, 2);
    EXPECT_EQ(spy::state.core.size(), c.rejected ? 0u : 1u);
    ASSERT_EQ(spy::state.traces.size(), 1u);
    EXPECT_EQ(spy::state.traces[0].seconds, 5.0);

    reset(2);
    // Had the clock been read in mode 2, these readings would give 9.0 - 1.0 = 8.0. The trace line
    // must still appear, with a time of 0.
    spy::state.readings = {1.0, 9.0};
    c.run();
    EXPECT_EQ(spy::state.clock_reads, 0);
    ASSERT_EQ(spy::state.traces.size(), 1u);
    EXPECT_EQ(spy::state.traces[0].seconds, 0.0);
  }
}

}  // namespace
