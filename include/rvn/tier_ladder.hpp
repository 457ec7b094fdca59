// The processor's tier ladder: which instruction-set tier this processor
// runs, with the instruction levels the core permits, and which tier a
// reproducibility branch requests. The vector math's loader and the core's
// own builds for AVX2 and AVX-512 (its sparse kernels) ask it the same way,
// so that both choose the same tier on every processor and under every
// branch. The rules are templates over their sources, so that the probes
// and the ladder can be driven by scripted answers; Hardware and
// HardwareProbes are this machine's answers: CPUID and XGETBV, and the
// core's switches (rvn/core/service.h).
#pragma once

#include <cpuid.h>

#include <cstdint>

#include "rvn/core/service.h"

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

// The tier no request names: the automatic choice.
inline constexpr int32_t kNoTier = -1;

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

// ---------------------------------------------------------------- hardware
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
