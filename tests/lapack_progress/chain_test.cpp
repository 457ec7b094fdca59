// A program that defines rvn_progress itself, and registers no routine,
// receives the long factorisations' reports: its definition comes before
// the library's in the chain, so the reports cannot be left out as
// unheard. It passes each report on down the chain, whose answer it
// returns unless it asks to stop itself.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "rvn_lapack.h"
#include "rvn_service.h"

namespace {
std::vector<rvn_int> g_steps;
rvn_int g_stop_at = -1;  // the step whose report asks to stop
}  // namespace

extern "C" int rvn_progress(const rvn_int* thread, const rvn_int* step, const char* stage, int32_t len) {
  g_steps.push_back(*step);
  const int below = rvn_progress_(thread, step, stage, len);
  return *step == g_stop_at ? 1 : below;
}

namespace {

TEST(ProgressChain, ProgramsOwnRoutineHearsAndStops) {
  const rvn_int n = 600;
  std::mt19937_64 gen(37);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> a0(static_cast<size_t>(n * n));
  for (double& v : a0) v = u(gen);
  std::vector<rvn_int> ipiv(n);
  rvn_int info = -1;
  std::vector<double> a = a0;
  dgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(g_steps, (std::vector<rvn_int>{256, 512, 600}));

  g_steps.clear();
  g_stop_at = 256;
  a = a0;
  const char* uplo = "L";
  std::vector<double> spd(static_cast<size_t>(n * n));
  for (rvn_int j = 0; j < n; ++j)
    for (rvn_int i = 0; i < n; ++i) spd[i + j * n] = i == j ? n : a0[i + j * n] * a0[j + i * n];
  dpotrf_(uplo, &n, spd.data(), &n, &info);
  EXPECT_EQ(info, -1002);
  EXPECT_EQ(g_steps, std::vector<rvn_int>{256});
}

}  // namespace
