// The 32-bit integer adapters of the tridiagonal solve: what reaches the
// core, what comes back, and that they neither hook, check nor trace.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "rvn/core/service.h"
#include "spy.hpp"

extern "C" {
int32_t sdttrsb_4dfl(const char* trans, const int32_t* n, const int32_t* nrhs, const float* dl, const float* d,
                     const float* du, float* b, const int32_t* ldb, int32_t* info);
int32_t ddttrsb_4dfl(const char* trans, const int32_t* n, const int32_t* nrhs, const double* dl, const double* d,
                     const double* du, double* b, const int32_t* ldb, int32_t* info);

// The double real solve's core entry, spied like the generated ones where
// its row is not in these tables: records the call and moves INFO.
__attribute__((weak)) void rvn_lapack_ddttrsb(const char* trans, const rvn_int* n, const rvn_int* nrhs,
                                              const double* dl, const double* d, const double* du, double* b,
                                              const rvn_int* ldb, rvn_int* info, int32_t trans_len) {
  spy::entered(spy::Call{"rvn_lapack_ddttrsb",
                         {trans, n, nrhs, dl, d, du, b, ldb, info},
                         {trans_len}});
  *info += lspy::kWritten;
}
}

namespace {

template <class T>
struct Solve {
  using Fn = int32_t (*)(const char*, const int32_t*, const int32_t*, const T*, const T*, const T*, T*,
                         const int32_t*, int32_t*);
  Fn fn;
  const char* core;
};

class Adapter32 : public ::testing::Test {
 protected:
  void SetUp() override { lspy::reset(); }
};

template <class T>
void widens_and_narrows(const Solve<T>& s) {
  struct Case {
    int32_t n, nrhs, ldb;
  };
  for (const Case& k : {Case{-1, 2, 3}, Case{INT32_MIN, -7, INT32_MAX}, Case{5, 0, 1}}) {
    SCOPED_TRACE(s.core + std::string(" n=") + std::to_string(k.n));
    lspy::reset();
    spy::mode = 1;  // the adapters never trace, whatever the mode
    static rvn_int n_seen, nrhs_seen, ldb_seen, info_seen;
    spy::state.on_core = [] {
      const spy::Call& c = spy::state.core.back();
      n_seen = *static_cast<const rvn_int*>(c.args[1]);
      nrhs_seen = *static_cast<const rvn_int*>(c.args[2]);
      ldb_seen = *static_cast<const rvn_int*>(c.args[7]);
      info_seen = *static_cast<const rvn_int*>(c.args[8]);
    };
    const char trans[] = "Transposed";
    T dl[2], d[2], du[2], b[2];
    int32_t n = k.n, nrhs = k.nrhs, ldb = k.ldb;
    // INFO with a sentinel after it: exactly four bytes are written.
    int32_t info_and_guard[2] = {0x5a5a5a5a, 0x3c3c3c3c};
    const int32_t result = s.fn(trans, &n, &nrhs, dl, d, du, b, &ldb, info_and_guard);

    ASSERT_EQ(spy::state.core.size(), 1u);
    const spy::Call& c = spy::state.core[0];
    EXPECT_EQ(c.entry, s.core);
    // Sign-extended copies, not the caller's integers.
    EXPECT_EQ(n_seen, rvn_int{k.n});
    EXPECT_EQ(nrhs_seen, rvn_int{k.nrhs});
    EXPECT_EQ(ldb_seen, rvn_int{k.ldb});
    EXPECT_NE(c.args[1], static_cast<const void*>(&n));
    // The INFO temporary starts at 0, whatever the stack held.
    EXPECT_EQ(info_seen, 0);
    // The arrays and the letter unchanged, one hidden length of 1.
    EXPECT_EQ(c.args[0], static_cast<const void*>(trans));
    EXPECT_EQ(c.args[3], static_cast<const void*>(dl));
    EXPECT_EQ(c.args[4], static_cast<const void*>(d));
    EXPECT_EQ(c.args[5], static_cast<const void*>(du));
    EXPECT_EQ(c.args[6], static_cast<const void*>(b));
    EXPECT_EQ(c.hidden, std::vector<int32_t>{1});
    // What the core stored comes back narrowed, in INFO and as the result.
    EXPECT_EQ(result, static_cast<int32_t>(lspy::kWritten));
    EXPECT_EQ(info_and_guard[0], static_cast<int32_t>(lspy::kWritten));
    EXPECT_EQ(info_and_guard[1], 0x3c3c3c3c);
    // The caller's integers are only read.
    EXPECT_EQ(n, k.n);
    EXPECT_EQ(nrhs, k.nrhs);
    EXPECT_EQ(ldb, k.ldb);
    // No hook, no lookup of the mode, no clock, no line.
    EXPECT_EQ(spy::state.events, std::vector<std::string>{"core"});
    EXPECT_EQ(spy::state.hooks, 0);
    EXPECT_EQ(spy::state.mode_lookups, 0);
    EXPECT_EQ(spy::state.clock_reads, 0);
    EXPECT_TRUE(spy::state.traces.empty());
  }
  spy::mode = 0;
}

TEST_F(Adapter32, SingleWidensItsIntegersAndNarrowsInfo) {
  widens_and_narrows(Solve<float>{sdttrsb_4dfl, "rvn_lapack_sdttrsb"});
}

TEST_F(Adapter32, DoubleWidensItsIntegersAndNarrowsInfo) {
  widens_and_narrows(Solve<double>{ddttrsb_4dfl, "rvn_lapack_ddttrsb"});
}

// A core that leaves INFO as it found it: the adapter reports success, not
// what its stack held before the call.
TEST_F(Adapter32, ACoreThatStoresNoInfoGivesZero) {
  spy::state.on_core = [] { *static_cast<rvn_int*>(const_cast<void*>(spy::state.core.back().args[8])) -= lspy::kWritten; };
  float v[4] = {};
  int32_t n = 1, nrhs = 1, ldb = 1, info = -99;
  // The subtraction runs before the spy adds kWritten back: INFO ends as it began.
  EXPECT_EQ(sdttrsb_4dfl("N", &n, &nrhs, v, v, v, v, &ldb, &info), 0);
  EXPECT_EQ(info, 0);
}

}  // namespace
