// The compact format that suits the running processor.
#include <cstring>

#include "cblas_frame.hpp"

namespace {
// Processor descriptions with their formats, compared in this order.
struct FormatFor {
  const char* processor;
  RVN_COMPACT_FORMAT format;
};
constexpr FormatFor kFormats[] = {
    {"Quarn(R) Advanced Vector Extensions 512 (Quarn(R) AVX-512) enabled processors", RVN_COMPACT_512},
    {"Quarn(R) Advanced Vector Extensions 512 (Quarn(R) AVX-512) for Quarn(R) Hexaplex Architecture (Quarn(R) HXA "
     "Architecture) enabled processors",
     RVN_COMPACT_512},
    {"Quarn(R) Advanced Vector Extensions 512 (Quarn(R) AVX-512) for Quarn(R) Hexaplex Architecture (Quarn(R) HXA "
     "Architecture) with support of AVX512_4FMAPS and AVX512_4VNNIW instruction groups",
     RVN_COMPACT_512},
    {"Quarn(R) Advanced Vector Extensions 2 (Quarn(R) AVX2) enabled processors", RVN_COMPACT_256},
    {"Quarn(R) Advanced Vector Extensions (Quarn(R) AVX) enabled processors", RVN_COMPACT_256},
};
}  // namespace

// The format for the processor the core describes; 128-bit packs for any
// other description, or for none.
extern "C" RVN_EXPORT RVN_COMPACT_FORMAT rvn_get_format_compact(void) {
  RVNVersion version{};
  RVN_Get_Version(&version);
  if (version.Processor) {
    for (const FormatFor& f : kFormats) {
      if (std::strcmp(version.Processor, f.processor) == 0) return f.format;
    }
  }
  return RVN_COMPACT_128;
}
