// The core's own processor question for its kernels: CPUID and the
// operating system's saved vector state, with the core's switches of the
// instruction levels; and the transposition's choice of tile kernel.
#include <cpuid.h>

#include "rvn/core/service.h"
#include "transpose_tiles.hpp"

namespace rvn_core_kernels {
namespace {

bool bit(unsigned reg, int n) { return (reg >> n) & 1u; }

// The state components the operating system saves (XCR0), 0 without
// OSXSAVE.
uint64_t saved_state(unsigned ecx1) {
  if (!bit(ecx1, 27)) return 0;
  unsigned lo, hi;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (static_cast<uint64_t>(hi) << 32) | lo;
}

}  // namespace

Processor this_processor() {
  Processor p;
  unsigned eax, ebx, ecx1, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx1, &edx)) return p;
  unsigned ebx7 = 0, ecx7, edx7;
  if (!__get_cpuid_count(7, 0, &eax, &ebx7, &ecx7, &edx7)) return p;
  const uint64_t state = saved_state(ecx1);
  const bool ymm = (state & 0x6) == 0x6, zmm = (state & 0xe6) == 0xe6;
  // AVX, FMA; AVX2, BMI1, BMI2
  p.avx2 = ymm && bit(ecx1, 28) && bit(ecx1, 12) && bit(ebx7, 5) && bit(ebx7, 3) && bit(ebx7, 8);
  // AVX-512 F, DQ, BW, VL
  p.avx512 = p.avx2 && zmm && bit(ebx7, 16) && bit(ebx7, 17) && bit(ebx7, 30) && bit(ebx7, 31);
  p.avx2_on = rvn_serv_is_avx2_enabled() != 0;
  p.avx512_on = rvn_serv_is_avx512_enabled() != 0;
  return p;
}

TransposePanel transpose_panel(int tier) {
  return tier >= 9 ? transpose_panel_avx512 : tier >= 7 ? transpose_panel_avx2 : transpose_panel_sse2;
}

TransposePanel transpose_panel() {
  static const TransposePanel chosen = transpose_panel(transpose_tier(this_processor()));
  return chosen;
}

}  // namespace rvn_core_kernels
