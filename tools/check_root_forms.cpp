// The lower accuracies' single-precision reciprocal, root, reciprocal root
// and x^(3/2) over every float, both signs: the worst error in ulps of the
// exact value (in double, within 2^-51 of it, far within a float's ulp)
// wherever that is a normal number, elsewhere the result's bits against
// the full accuracy's (whose special values are the element kernel's);
// each chunk's error status against the full accuracy's of the same
// chunk, and the chunk again with the output the
// operands. Not part of the build; run at each tier through
// RVN_VML_CPU_TIER_FORCE:
//   g++ -O2 -std=c++17 -Iinclude -Ibuild/gen tools/check_root_forms.cpp \
//       build/librvn_quarn_ilp64.so.1 build/standin/core/librvn_core.so.1 \
//       -Wl,-rpath,$PWD/build:$PWD/build/standin/core -o /tmp/check_roots
//   RVN_VML_CPU_TIER_FORCE=7 /tmp/check_roots [la|ep] [function]
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rvn_vml.h"

using L = double;

namespace {

struct Function {
  const char* name;
  void (*vs)(rvn_int, const float*, float*);
  L (*exact)(L);
};

const Function kFunctions[] = {
    {"Inv", vsInv, [](L v) { return 1 / v; }},
    {"Sqrt", vsSqrt, [](L v) { return std::sqrt(v); }},
    {"InvSqrt", vsInvSqrt, [](L v) { return 1 / std::sqrt(v); }},
    {"Pow3o2", vsPow3o2, [](L v) { return v * std::sqrt(v); }},
};

double ulps(float got, L want) {
  const int e = std::max(std::ilogb(static_cast<float>(want)), FLT_MIN_EXP - 1);
  return static_cast<double>(std::fabs(got - want) / std::ldexp(L(1), e - 23));
}
uint32_t bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned mode = argc > 1 && std::strcmp(argv[1], "ep") == 0 ? RVN_VML_EP : RVN_VML_LA;
  constexpr uint32_t kChunk = 1u << 20;
  std::vector<float> x(kChunk), low(kChunk), high(kChunk), in_place(kChunk);
  int failures = 0;
  for (const Function& f : kFunctions) {
    if (argc > 2 && std::strcmp(argv[2], f.name) != 0) continue;
    double most = 0;
    float at = 0;
    long specials = 0, mismatched = 0, statuses = 0;
    // Every bit pattern, NaNs included, in chunks.
    for (uint64_t start = 0; start < (1ull << 32); start += kChunk) {
      for (uint32_t k = 0; k < kChunk; ++k) {
        const uint32_t b = static_cast<uint32_t>(start + k);
        std::memcpy(&x[k], &b, sizeof b);
      }
      vmlSetMode(RVN_VML_HA);
      vmlClearErrStatus();
      f.vs(kChunk, x.data(), high.data());
      const int high_status = vmlGetErrStatus();
      vmlSetMode(mode);
      vmlClearErrStatus();
      f.vs(kChunk, x.data(), low.data());
      const int low_status = vmlGetErrStatus();
      in_place = x;
      vmlClearErrStatus();
      f.vs(kChunk, in_place.data(), in_place.data());
      const int in_place_status = vmlGetErrStatus();
      if (low_status != high_status || in_place_status != high_status) ++statuses;
      for (uint32_t k = 0; k < kChunk; ++k) {
        if (bits(low[k]) != bits(in_place[k])) ++mismatched;
        const L want = f.exact(x[k]);
        const bool normal = std::isnormal(static_cast<float>(want));
        if (!normal) {
          ++specials;
          if (bits(low[k]) != bits(high[k])) ++mismatched;
          continue;
        }
        const double e = ulps(low[k], want);
        if (e > most) most = e, at = x[k];
      }
    }
    std::printf("vs%s %s: worst %.3f ulps at %a; %ld special operands or results; %ld results unlike the full "
                "accuracy's or in place; %ld chunks of another status\n",
                f.name, mode == RVN_VML_EP ? "ep" : "la", most, static_cast<double>(at), specials, mismatched, statuses);
    if (most > (mode == RVN_VML_EP ? 1 << 11 : 4) || mismatched != 0 || statuses != 0) ++failures;
  }
  return failures;
}
