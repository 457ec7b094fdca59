// The CPU tier index, computed once per process.

#include <atomic>

#include "cpu_tier.hpp"
#include "rvn/core/service.h"
#include "rvn/core/vml.h"
#include "rvn/export.h"
#include "rvn_vml.h"
#include "services.hpp"

// -1 until the first computation completes. Racing first callers compute
// the same value and store it alike.
constinit std::atomic<int32_t> rvn::vml::cpu_tier{-1};

namespace {

// The override and the branch on top of the processor's probes.
struct Sources : rvn::vml::HardwareProbes {
  int32_t read_override(char* value) { return rvn_serv_getenv(rvn::vml::kTierOverride, value, rvn::vml::kValueBuffer); }
  int32_t branch() { return rvn_serv_cbwr_get_nolock(1); }
};

constinit std::atomic<bool> vml_cpu_overridden{false};

RVN_NOINLINE int32_t first_detection() {
  Sources sources{};
  bool overridden = false;
  const int32_t tier = rvn::vml::compute_tier(sources, &overridden);
  vml_cpu_overridden.store(overridden, std::memory_order_relaxed);
  rvn::vml::cpu_tier.store(tier, std::memory_order_release);
  return tier;
}

}  // namespace

bool rvn::vml::tier_overridden() {
  if (rvn::vml::cpu_tier.load(std::memory_order_acquire) == -1) first_detection();
  return vml_cpu_overridden.load(std::memory_order_relaxed);
}

extern "C" RVN_EXPORT int32_t rvn_vml_serv_cpu_detect(void) {
  const int32_t tier = rvn::vml::cpu_tier.load(std::memory_order_relaxed);
  if (tier != -1) [[likely]]
    return tier;
  return first_detection();
}

extern "C" int32_t rvn_vml_own_cpu_detect(void) __attribute__((alias("rvn_vml_serv_cpu_detect")));
