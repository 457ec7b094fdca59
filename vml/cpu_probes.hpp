// The processor and the core as the tier ladder asks them: CPUID and
// XGETBV on this machine, and the core's instruction-level switches. The
// loader and the tests that must know what this processor runs ask the
// same way, so that a test skips exactly what the loader would refuse.
#pragma once

#include <cpuid.h>

#include "cpu_tier.hpp"
#include "rvn/core/vml.h"

namespace rvn::vml {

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

struct HardwareProbes {
  Hardware cpu;
  bool wzq() { return rvn_vml_serv_CPUisWZQ(cpu); }
  bool qvt() { return rvn_vml_serv_CPUisQVT(cpu); }
  bool jvrk() { return rvn_vml_serv_CPUisJVRK(cpu); }
  bool sse42() { return rvn_vml_serv_CPUisSSE42(cpu); }
  bool sse41() { return rvn_vml_serv_CPUisSSE41(cpu); }
  bool sse4() { return rvn_vml_serv_CPUisSSE4(cpu); }
  bool avx512_enabled() { return rvn_serv_is_avx512_enabled() != 0; }
  bool avx2_enabled() { return rvn_serv_is_avx2_enabled() != 0; }
  bool avx_enabled() { return rvn_serv_is_avx_enabled() != 0; }
  bool sse42_enabled() { return rvn_serv_is_sse4_2_enabled() != 0; }
};

// The highest tier this processor, with the instruction levels the core
// permits, runs: the ladder's automatic answer.
inline int32_t processor_tier() {
  HardwareProbes probes{};
  return ladder_tier(probes, kNoTier);
}

}  // namespace rvn::vml
