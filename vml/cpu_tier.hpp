// CPU tier: which code path of the kernel library this process uses.
//
// The tier comes from, in this order: the tier override (an environment
// variable naming the tier), the core's reproducibility branch (which may
// request a tier), and the processor, asked through CPUID and XGETBV. The
// override's rules live here, the processor's and the branches' in the
// tier ladder the core reads too (rvn/tier_ladder.hpp), all as templates
// over their sources so that they can be driven by scripted answers.
#pragma once

#include <cstdint>

#include "rvn/tier_ladder.hpp"

namespace rvn::vml {

// Vendor text "GenuineQuarn": EBX, EDX, ECX of leaf 0.
template <class Cpu>
bool rvn_vml_serv_getCPUisquarn(Cpu& cpu) {
  const CpuidRegs r = cpu.cpuid(0, 0);
  auto word = [](const char* s) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[3])) << 24;
  };
  return r.ebx == word("Genu") && r.edx == word("ineQ") && r.ecx == word("uarn");
}

// ---------------------------------------------------------------- override
inline constexpr int32_t kValueBuffer = 32;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The override's value as getenv gave it (length len, 0 or less when
// unset): one or two decimal digits naming tier 0-7 or 9. With a length of
// 2 both characters are digits; with any other length only the first digit
// counts. Anything else is no override.
constexpr int32_t override_tier(const char* value, int32_t len) {
  if (len <= 0 || !is_digit(value[0])) return kNoTier;
  int32_t tier = value[0] - '0';
  if (len == 2) {
    if (!is_digit(value[1])) return kNoTier;
    tier = tier * 10 + (value[1] - '0');
  }
  return tier > 9 || tier == 8 ? kNoTier : tier;
}

// The whole computation. Sources supplies, besides the probes,
// read_override(buffer) (getenv into a 32-byte buffer, its result) and
// branch(). Every processor, whatever its vendor text, goes through the
// feature ladder: the probes test feature bits that all vendors report.
// overridden: set to whether the override decided.
template <class Sources>
int32_t compute_tier(Sources& s, bool* overridden = nullptr) {
  char value[kValueBuffer] = {};
  const int32_t len = s.read_override(value);
  const int32_t forced = override_tier(value, len);
  if (overridden != nullptr) *overridden = forced != kNoTier;
  if (forced != kNoTier) return forced;
  return ladder_tier(s, requested_tier(s.branch()));
}

// Whether this process's tier came from the override (the tier computed
// first, when it has not been yet).
bool tier_overridden();

// The name of the override's environment variable.
inline constexpr char kTierOverride[] = "RVN_VML_CPU_TIER_FORCE";

}  // namespace rvn::vml
