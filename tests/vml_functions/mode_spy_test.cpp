// A program that defines the mode setter VMLSETMODE_ and nothing else of
// the library's services: the wrappers' mode changes must land here, while
// the loader's services, left to the library, serve as they do for any
// program. Every vm variant sets its mode once and puts back what the
// first call returned; the other variants never call the setter.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "rvn_vml.h"
#include "standin/vml/rvn_vml_kernel.h"
#include "tests/vml_functions/spy_support.hpp"

namespace {

std::vector<std::string> g_modes;  // the setter's arguments and the mode in force after each call

}  // namespace

extern "C" int32_t VMLSETMODE_(const int32_t* mode) {
  static auto real = reinterpret_cast<int32_t (*)(const int32_t*)>(vml_spy::next_symbol("VMLSETMODE_"));
  const int32_t previous = real(mode);
  g_modes.push_back(std::to_string(*mode) + " in force " + std::to_string(vmlGetMode()));
  return previous;
}

namespace {

TEST(VmlModeSetter, AProgramsOwnSetterServesEveryVmVariantAndNoOther) {
  static const double a[3] = {0.5, 1.0, 2.0};
  static const float af[3] = {0.5f, 1.0f, 2.0f};
  static const rvn_int n = 3;
  static const int32_t la = RVN_VML_LA;
  const std::string set_la = std::to_string(RVN_VML_LA) + " in force " + std::to_string(RVN_VML_LA);
  const std::string back_ep = std::to_string(RVN_VML_EP) + " in force " + std::to_string(RVN_VML_EP);
  struct Call {
    const char* name;
    void (*run)();
  };
  const Call vm_calls[] = {
      {"vmdExp", [] { double y[3]; vmdExp(n, a, y, RVN_VML_LA); }},
      {"VMDEXP_", [] { double y[3]; VMDEXP_(&n, a, y, &la); }},
      {"vmsexp_", [] { float y[3]; vmsexp_(&n, af, y, &la); }},
      {"vmdAdd", [] { double y[3]; vmdAdd(n, a, a, y, RVN_VML_LA); }},
      {"vmdPowx", [] { double y[3]; vmdPowx(n, a, 2.0, y, RVN_VML_LA); }},
  };
  vmlSetMode(RVN_VML_EP);  // the C name: not this program's setter
  for (int round = 0; round < 2; ++round) {  // the first call fills the caches, the second finds them
    for (const Call& c : vm_calls) {
      g_modes.clear();
      c.run();
      EXPECT_EQ(g_modes, (std::vector<std::string>{set_la, back_ep})) << c.name << " round " << round;
      EXPECT_EQ(vmlGetMode(), RVN_VML_EP) << c.name;
    }
    g_modes.clear();
    double y[3];
    float yf[3];
    vdExp(n, a, y);
    VSEXP_(&n, af, yf);
    vdAdd(n, a, a, y);
    EXPECT_TRUE(g_modes.empty()) << "round " << round;
    EXPECT_EQ(y[2], 4.0);
    EXPECT_NEAR(yf[1], std::exp(1.0f), 1e-6f);
  }
}

}  // namespace
