// The transposition's choice of tile kernel, on the tier ladder the vector
// math's loader and the sparse kernels ask (CPUID and XGETBV, with the
// core's switches of the instruction levels), so that every part of the
// core takes the same tier on every processor.
#include "rvn/tier_ladder.hpp"
#include "transpose_tiles.hpp"

namespace rvn_core_kernels {

Processor this_processor() {
  const int32_t tier = rvn::vml::processor_tier();
  Processor p;
  p.avx2 = tier >= 7;
  p.avx512 = tier >= 9;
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
