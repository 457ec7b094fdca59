// Under a forced tier the processor cannot run, the loader refuses the
// setting at the first vector call: the suite skips instead, and says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "vml/cpu_tier.hpp"

namespace {

class ForcedTier : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* value = std::getenv(rvn::vml::kTierOverride);
    if (value == nullptr) return;
    const int32_t forced = rvn::vml::override_tier(value, static_cast<int32_t>(std::strlen(value)));
    const int32_t runs = rvn::vml::processor_tier();
    if (forced > runs)
      GTEST_SKIP() << rvn::vml::kTierOverride << "=" << value << " forces tier " << forced
                   << ", this processor runs tier " << runs;
  }
};

[[maybe_unused]] ::testing::Environment* const forced_tier = ::testing::AddGlobalTestEnvironment(new ForcedTier);

}  // namespace
