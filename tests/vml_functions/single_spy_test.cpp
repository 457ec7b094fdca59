// The wrapper frame watched from outside: this program defines the core's
// threader, the loader's symbol lookup and the mode setter itself, so that
// the library's calls to them land here (the latter two are passed on to
// the library's own). Chunks are checked on made-up array addresses that
// are never touched, so counts beyond 2^31 need no memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "rvn/core/vml.h"
#include "rvn_vml.h"
#include "standin/vml/rvn_vml_kernel.h"
#include "tests/vml_functions/spy_support.hpp"

namespace {

struct Chunk {
  const void* kernel;
  int32_t n;
  const float* a;
  float* y;
  void* handle;
  float constant;
  int32_t mode_in_force;
};
std::vector<Chunk> g_chunks;
std::vector<std::string> g_events;  // lookups, mode changes and chunks, in order
bool g_read_mode = false;
int g_loads = 0;    // calls of the loader entry
int g_detects = 0;  // calls of the tier function

using vml_spy::next_symbol;

}  // namespace

extern "C" void rvn_vml_serv_threader_s_1i_1o(const void* kernel, int32_t n, const float* a, float* y, void* handle,
                                              float constant) {
  g_chunks.push_back({kernel, n, a, y, handle, constant, g_read_mode ? vmlGetMode() : -1});
  g_events.push_back("chunk");
}

extern "C" void* rvn_vml_serv_load_vml_func(const char* name) {
  static auto real = reinterpret_cast<void* (*)(const char*)>(next_symbol("rvn_vml_serv_load_vml_func"));
  g_events.push_back(std::string("lookup ") + name);
  return real(name);
}

extern "C" void rvn_vml_serv_load_vml_dll(void) {
  static auto real = reinterpret_cast<void (*)(void)>(next_symbol("rvn_vml_serv_load_vml_dll"));
  ++g_loads;
  real();
}

extern "C" int32_t rvn_vml_serv_cpu_detect(void) {
  static auto real = reinterpret_cast<int32_t (*)(void)>(next_symbol("rvn_vml_serv_cpu_detect"));
  ++g_detects;
  return real();
}

extern "C" int32_t VMLSETMODE_(const int32_t* mode) {
  static auto real = reinterpret_cast<int32_t (*)(const int32_t*)>(next_symbol("VMLSETMODE_"));
  g_events.push_back("mode " + std::to_string(*mode));
  return real(mode);
}

namespace {

const float* fake_in(uintptr_t at) { return reinterpret_cast<const float*>(at); }
float* fake_out(uintptr_t at) { return reinterpret_cast<float*>(at); }

using vml_spy::kernel_symbol;

// Events of the frame itself: the service entries' own lookups are left out.
std::vector<std::string> frame_events() { return vml_spy::frame_events(g_events); }

class VmlFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    vmlSetMode(RVN_VML_DEFAULT_MODE);
    g_chunks.clear();
    g_events.clear();
    g_read_mode = false;
  }
};

TEST_F(VmlFrame, CountsGoToTheThreaderInChunksOfAtMostTheLargest32BitCount) {
  struct Case {
    rvn_int n;
    std::vector<int32_t> chunks;
  };
  constexpr int32_t kMax = 2147483647;
  const Case cases[] = {
      {1, {1}},
      {kMax, {kMax}},
      {rvn_int{kMax} + 1, {kMax, 1}},
      {4294967295, {kMax, kMax, 1}},
      {rvn_int{3} * kMax + 5, {kMax, kMax, kMax, 5}},
  };
  const uintptr_t a0 = uintptr_t{1} << 40, y0 = uintptr_t{3} << 40;
  const float one = 1;
  float scratch;
  vsSin(1, &one, &scratch);  // loads the library and fills Sin's caches
  auto* ttab = kernel_symbol<void* const*>("rvn_vml_kernel_sSin_ttab");
  auto* ctab = kernel_symbol<const float*>("rvn_vml_kernel_sSin_ctab");
  for (const Case& k : cases) {
    for (bool fortran : {false, true}) {
      g_chunks.clear();
      if (fortran) {
        VSSIN_(&k.n, fake_in(a0), fake_out(y0));
      } else {
        vsSin(k.n, fake_in(a0), fake_out(y0));
      }
      ASSERT_EQ(g_chunks.size(), k.chunks.size()) << "n=" << k.n;
      uint64_t done = 0;
      for (size_t i = 0; i < k.chunks.size(); ++i) {
        const Chunk& c = g_chunks[i];
        EXPECT_EQ(c.n, k.chunks[i]) << "n=" << k.n << " chunk " << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(c.a), a0 + 4 * done) << "n=" << k.n << " chunk " << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(c.y), y0 + 4 * done) << "n=" << k.n << " chunk " << i;
        EXPECT_EQ(c.kernel, ttab[2]);
        EXPECT_EQ(c.constant, ctab[2]);
        EXPECT_EQ(c.handle, rvn_vml_serv_get_dll_handle());
        done += static_cast<uint64_t>(c.n);
      }
    }
  }
  // 2^31 - 1 elements past the start is 8,589,934,588 bytes.
  const rvn_int two31 = rvn_int{1} << 31;
  g_chunks.clear();
  vsSin(two31, fake_in(a0), fake_out(y0));
  ASSERT_EQ(g_chunks.size(), 2u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(g_chunks[1].a) - a0, 8589934588u);
}

TEST_F(VmlFrame, VmVariantsPutTheirModeInForceForTheIndexAndEveryChunk) {
  const rvn_int n = rvn_int{2147483647} + 3;
  auto* ttab = kernel_symbol<void* const*>("rvn_vml_kernel_sCos_ttab");
  auto* ctab = kernel_symbol<const float*>("rvn_vml_kernel_sCos_ctab");
  vmlSetMode(RVN_VML_EP | 0x40);
  g_read_mode = true;

  // C convention: only the low 32 bits of the 64-bit mode count.
  vmsCos(n, fake_in(64), fake_out(64), (int64_t{9} << 32) | RVN_VML_LA);
  ASSERT_EQ(g_chunks.size(), 2u);
  for (const Chunk& c : g_chunks) {
    EXPECT_EQ(c.mode_in_force, RVN_VML_LA);
    EXPECT_EQ(c.kernel, ttab[0]);
    EXPECT_EQ(c.constant, ctab[0]);
  }
  EXPECT_EQ(vmlGetMode(), RVN_VML_EP | 0x40);

  // Fortran convention: the 32-bit mode through the caller's address.
  g_chunks.clear();
  const int32_t ha = RVN_VML_HA;
  VMSCOS_(&n, fake_in(64), fake_out(64), &ha);
  ASSERT_EQ(g_chunks.size(), 2u);
  EXPECT_EQ(g_chunks[0].mode_in_force, RVN_VML_HA);
  EXPECT_EQ(g_chunks[1].kernel, ttab[2]);
  EXPECT_EQ(vmlGetMode(), RVN_VML_EP | 0x40);

  // Exactly two mode changes per call: the caller's, then the previous.
  g_events.clear();
  vmscos_(&n, fake_in(64), fake_out(64), &ha);
  const std::vector<std::string> want = {"mode 2", "chunk", "chunk", "mode " + std::to_string(RVN_VML_EP | 0x40)};
  EXPECT_EQ(frame_events(), want);
}

// Also the loader entry and the tier function, once each per call.
TEST_F(VmlFrame, TheTableIndexIsAskedForOnEveryCall) {
  auto* ttab = kernel_symbol<void* const*>("rvn_vml_kernel_sTan_ttab");
  const int32_t modes[] = {RVN_VML_LA, RVN_VML_EP, RVN_VML_HA, RVN_VML_LA};
  const int index[] = {0, 1, 2, 0};
  for (int i = 0; i < 4; ++i) {
    vmlSetMode(modes[i]);
    g_chunks.clear();
    g_loads = g_detects = 0;
    vsTan(3, fake_in(64), fake_out(64));
    ASSERT_EQ(g_chunks.size(), 1u);
    EXPECT_EQ(g_chunks[0].kernel, ttab[index[i]]) << "mode " << modes[i];
    EXPECT_EQ(g_loads, 1) << "mode " << modes[i];
    EXPECT_EQ(g_detects, 1) << "mode " << modes[i];
  }
}

TEST_F(VmlFrame, EachFunctionResolvesItsOwnTablesAndIndexEntryOnce) {
  const rvn_int n = 2;
  const int32_t la = RVN_VML_LA;
  vmsAtan(2, fake_in(64), fake_out(64), RVN_VML_LA);
  EXPECT_EQ(frame_events(), (std::vector<std::string>{
                                "lookup rvn_vml_kernel_sAtan_ttab", "lookup rvn_vml_kernel_sAtan_ctab", "mode 1",
                                "lookup rvn_vml_kernel_GetTTableIndex", "chunk", "mode 2"}));

  g_events.clear();
  VSATAN_(&n, fake_in(64), fake_out(64));
  vmsatan_(&n, fake_in(64), fake_out(64), &la);
  vsatan_(&n, fake_in(64), fake_out(64));
  EXPECT_EQ(frame_events(), (std::vector<std::string>{"chunk", "mode 1", "chunk", "mode 2", "chunk"}));

  // Another function, even one with a similar name, has caches of its own.
  g_events.clear();
  vsAtanh(2, fake_in(64), fake_out(64));
  vsAtanpi(2, fake_in(64), fake_out(64));
  EXPECT_EQ(frame_events(),
            (std::vector<std::string>{"lookup rvn_vml_kernel_sAtanh_ttab", "lookup rvn_vml_kernel_sAtanh_ctab",
                                      "lookup rvn_vml_kernel_GetTTableIndex", "chunk",
                                      "lookup rvn_vml_kernel_sAtanpi_ttab", "lookup rvn_vml_kernel_sAtanpi_ctab",
                                      "lookup rvn_vml_kernel_GetTTableIndex", "chunk"}));
}

TEST_F(VmlFrame, RejectedCallsTouchNeitherModeNorTablesNorThreader) {
  const rvn_int bad = -1;
  const int32_t la = RVN_VML_LA;
  vmsLogb(-1, fake_in(64), fake_out(64), RVN_VML_LA);
  VMSLOGB_(&bad, fake_in(64), fake_out(64), &la);
  vmslogb_(&bad, nullptr, nullptr, &la);
  vmsLogb(4, nullptr, fake_out(64), RVN_VML_LA);
  vmsLogb(4, fake_in(64), nullptr, RVN_VML_LA);
  EXPECT_EQ(frame_events(), std::vector<std::string>{});
}

}  // namespace
