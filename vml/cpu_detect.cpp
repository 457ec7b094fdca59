// The CPU tier index, computed once per process.

#include <atomic>

#include <cpuid.h>

#include "cpu_tier.hpp"
#include "rvn/core/service.h"
#include "rvn/core/vml.h"
#include "rvn/export.h"
#include "rvn_vml.h"

namespace {

using rvn::vml::CpuidRegs;


struct Hardware {
  CpuidRegs cpuid(uint32_t leaf, uint32_t subleaf) {
    CpuidRegs r{0, 0, 0, 0};
    // A leaf the processor does not have reads as all bits clear.
    if (!__get_cpuid_count(leaf, subleaf, &r.eax, &r.ebx, &r.ecx, &r.edx)) r = CpuidRegs{0, 0, 0, 0};
    return r;
  }
  uint64_t xgetbv(uint32_t index) {
    uint32_t lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(index));
    return static_cast<uint64_t>(hi) << 32 | lo;
  }
};

struct Sources {
  Hardware cpu;
  int32_t read_override(char* value) { return rvn_serv_getenv(rvn::vml::kTierOverride, value, rvn::vml::kValueBuffer); }
  int32_t branch() { return rvn_serv_cbwr_get_nolock(1); }
  bool wzq() { return rvn::vml::rvn_vml_serv_CPUisWZQ(cpu); }
  bool qvt() { return rvn::vml::rvn_vml_serv_CPUisQVT(cpu); }
  bool jvrk() { return rvn::vml::rvn_vml_serv_CPUisJVRK(cpu); }
  bool sse42() { return rvn::vml::rvn_vml_serv_CPUisSSE42(cpu); }
  bool sse41() { return rvn::vml::rvn_vml_serv_CPUisSSE41(cpu); }
  bool sse4() { return rvn::vml::rvn_vml_serv_CPUisSSE4(cpu); }
  bool avx512_enabled() { return rvn_serv_is_avx512_enabled() != 0; }
  bool avx2_enabled() { return rvn_serv_is_avx2_enabled() != 0; }
  bool avx_enabled() { return rvn_serv_is_avx_enabled() != 0; }
  bool sse42_enabled() { return rvn_serv_is_sse4_2_enabled() != 0; }
};

// -1 until the first computation completes. Racing first callers compute
// the same value and store it alike.
constinit std::atomic<int32_t> vml_cpu_type{-1};
constinit std::atomic<bool> vml_cpu_overridden{false};

RVN_NOINLINE int32_t first_detection() {
  Sources sources{};
  bool overridden = false;
  const int32_t tier = rvn::vml::compute_tier(sources, &overridden);
  vml_cpu_overridden.store(overridden, std::memory_order_relaxed);
  vml_cpu_type.store(tier, std::memory_order_release);
  return tier;
}

}  // namespace

bool rvn::vml::tier_overridden() {
  if (vml_cpu_type.load(std::memory_order_acquire) == -1) first_detection();
  return vml_cpu_overridden.load(std::memory_order_relaxed);
}

extern "C" RVN_EXPORT int32_t rvn_vml_serv_cpu_detect(void) {
  const int32_t tier = vml_cpu_type.load(std::memory_order_relaxed);
  if (tier != -1) [[likely]]
    return tier;
  return first_detection();
}
