// CPU tier: which code path of the kernel library this process uses.
//
// The tier comes from, in this order: the tier override (an environment
// variable naming the tier), the core's reproducibility branch (which may
// request a tier), and the processor, asked through CPUID and XGETBV. The
// rules live here as templates over their sources so that the processor
// probes and the ladder can be driven by scripted answers.
#pragma once

#include <cstdint>

namespace rvn::vml {

struct CpuidRegs {
  uint32_t eax, ebx, ecx, edx;
};

// ------------------------------------------------------------------ probes
// Each probe returns true when every bit it tests is set. Tests run in the
// order written and stop at the first failure; XGETBV runs only after CPUID
// has shown OSXSAVE. Cpu supplies cpuid(leaf, subleaf) and xgetbv(index).

inline constexpr uint32_t kOsxsaveAvx = 0x18000000u;  // leaf 1 ECX: OSXSAVE, AVX

constexpr bool all_set(uint64_t value, uint64_t mask) { return (value & mask) == mask; }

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

// AVX-512 class: OSXSAVE and AVX; SSE, AVX, opmask and ZMM state enabled;
// AVX512F, AVX512DQ, AVX512BW, AVX512VL.
template <class Cpu>
bool rvn_vml_serv_CPUisWZQ(Cpu& cpu) {
  if (!all_set(cpu.cpuid(1, 0).ecx, kOsxsaveAvx)) return false;
  if (!all_set(cpu.xgetbv(0), 0xE6u)) return false;
  return all_set(cpu.cpuid(7, 0).ebx, 0xC0030000u);
}

// AVX2 class: FMA, AES, OSXSAVE, AVX; BMI1, AVX2, BMI2; LZCNT; SSE and AVX
// state enabled.
template <class Cpu>
bool rvn_vml_serv_CPUisQVT(Cpu& cpu) {
  if (!all_set(cpu.cpuid(1, 0).ecx, 0x1A001000u)) return false;
  if (!all_set(cpu.cpuid(7, 0).ebx, 0x128u)) return false;
  if (!all_set(cpu.cpuid(0x80000001u, 0).ecx, 0x20u)) return false;
  return all_set(cpu.xgetbv(0), 0x6u);
}

// AVX class: OSXSAVE and AVX; SSE and AVX state enabled.
template <class Cpu>
bool rvn_vml_serv_CPUisJVRK(Cpu& cpu) {
  if (!all_set(cpu.cpuid(1, 0).ecx, kOsxsaveAvx)) return false;
  return all_set(cpu.xgetbv(0), 0x6u);
}

template <class Cpu>
bool rvn_vml_serv_CPUisSSE42(Cpu& cpu) { return all_set(cpu.cpuid(1, 0).ecx, 1u << 20); }
template <class Cpu>
bool rvn_vml_serv_CPUisSSE41(Cpu& cpu) { return all_set(cpu.cpuid(1, 0).ecx, 1u << 19); }
// SSSE3 (leaf 1 ECX bit 9).
template <class Cpu>
bool rvn_vml_serv_CPUisSSE4(Cpu& cpu) { return all_set(cpu.cpuid(1, 0).ecx, 1u << 9); }

// ---------------------------------------------------------------- override
inline constexpr int32_t kNoTier = -1;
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

// --------------------------------------------------------------- branches
// The tier a reproducibility branch code requests, kNoTier for automatic:
// the whole value 1 is automatic; otherwise the low 6 bits, from 3 to 12,
// index the branch table (11 is automatic too).
constexpr int32_t requested_tier(int32_t branch) {
  constexpr int8_t table[10] = {1, 0, 0, 3, 4, 5, 6, 7, kNoTier, 9};
  if (branch == 1) return kNoTier;
  const int32_t low = branch & 0x3f;
  return low >= 3 && low <= 12 ? table[low - 3] : kNoTier;
}

// ------------------------------------------------------------------ ladder
// The first row whose probe passes, and whose instruction level the core
// permits, decides: its own tier in automatic mode, the request capped at
// it otherwise. A core check is asked only after its probe passed; a failed
// check moves on to the next row. Probes supplies wzq() ... sse4() and the
// four core checks.
template <class Probes>
int32_t ladder_tier(Probes& p, int32_t request) {
  const bool automatic = request == kNoTier;
  auto capped = [&](int32_t top) { return automatic || request > top ? top : request; };
  if (p.wzq() && p.avx512_enabled()) return automatic ? 9 : request;
  if (p.qvt() && p.avx2_enabled()) return capped(7);
  if (p.jvrk() && p.avx_enabled()) return capped(6);
  if (p.sse42() && p.sse42_enabled()) return capped(5);
  if (p.sse41()) return capped(4);
  if (p.sse4()) return capped(3);
  return !automatic && request <= 1 ? request : 0;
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
