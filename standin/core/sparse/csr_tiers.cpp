// Which build of the sparse kernels this processor runs: the tier ladder's
// probes of the AVX-512 and AVX2 classes (with the operating system's
// vector state, among their other features) and the core's switches of
// those instruction levels, asked once, under the reproducibility branch
// of the moment.
#include "csr_tiers.hpp"

#include <algorithm>

#include "rvn/core/service.h"
#include "rvn/tier_ladder.hpp"

namespace {

// The processor's tier, the ladder's automatic answer.
int32_t processor_tier() {
  static const int32_t tier = rvn::vml::processor_tier();
  return tier;
}

}  // namespace

bool rvn_sparse::tiers::avx2() { return processor_tier() >= 7; }

rvn_sparse::tiers::Build rvn_sparse::tiers::build() {
  const int32_t request = rvn::vml::requested_tier(rvn_serv_cbwr_get_nolock(1));
  const bool automatic = request == rvn::vml::kNoTier;
  const int32_t tier = automatic ? processor_tier() : std::min(request, processor_tier());
  const int32_t runs = tier >= 9 ? 9 : tier >= 7 ? 7 : 0;
  return {runs, automatic && runs > 0};
}
