// The core reports the argument errors it finds itself through the
// program's xerbla chain from the very first call, whatever was called
// before: routines that install no hook (the matrix transposition entries,
// the non-checking wrappers) reach the program's xerbla_ just as the
// checking ones do. Each case runs in a fresh process, where nothing has
// installed an adapter yet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "rvn_blas.h"
#include "rvn_trans.h"

namespace {
std::string g_name;
long long g_pos = 0;
int g_calls = 0;
}  // namespace

// The program's own handler, which the chain reaches before the core's
// default printer.
extern "C" void xerbla_(const char* name, const rvn_int* pos, int32_t len) {
  g_name.assign(name, static_cast<size_t>(len));
  while (!g_name.empty() && g_name.back() == ' ') g_name.pop_back();
  g_pos = *pos;
  ++g_calls;
}

namespace {

void in_fresh_process(const std::function<std::string()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string bad = body();
        std::fputs(bad.c_str(), stderr);
        std::_Exit(bad.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

std::string expect_one(const char* name, long long pos) {
  if (g_calls != 1 || g_name != name || g_pos != pos)
    return "got " + std::to_string(g_calls) + " reports, last " + g_name + " " + std::to_string(g_pos) + "\n";
  return "";
}

TEST(CoreReports, ReachTheProgramFromTheFirstCallOfAnUnhookedRoutine) {
  in_fresh_process([] {
    double a[4] = {1, 2, 3, 4}, b[4] = {};
    // An ordering that is neither R nor C, found by the core.
    RVN_Domatcopy2('X', 'N', 2, 2, 1.0, a, 2, 1, b, 2, 1);
    return expect_one("DOMATCOPY2", 1);
  });
}

TEST(CoreReports, ReachTheProgramAfterAnotherUnhookedRoutine) {
  in_fresh_process([] {
    const rvn_int n = 2, one = 1;
    double x[2] = {1, 2};
    (void)dnrm2(&n, x, &one);  // a non-checking wrapper: no hook installed
    double a[4] = {1, 2, 3, 4}, b[4] = {};
    RVN_Domatcopy2('C', 'Q', 2, 2, 1.0, a, 2, 1, b, 2, 1);
    return expect_one("DOMATCOPY2", 2);
  });
}

}  // namespace
