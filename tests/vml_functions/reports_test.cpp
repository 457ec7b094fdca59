// Argument reports of every function and name variant: the position and the
// status of the first failing test, under the C name without the m; a
// count of 0 that touches nothing; the mode of the vm variants, untouched
// on every error path and restored after every good call.

#include <algorithm>
#include <cstring>

#include "rows.hpp"
#include "support.hpp"

namespace vml_functions {

std::vector<Report>& reports() {
  static std::vector<Report> all;
  return all;
}

}  // namespace vml_functions

// The head of the replaceable xerbla chain, defined here: every report of
// the library's wrappers arrives in this program.
extern "C" void xerbla(const char* name, const rvn_int* position, int32_t length) {
  vml_functions::reports().push_back({std::string(name, static_cast<size_t>(length)), *position, length});
}

namespace vml_functions {
namespace {

// Three array slots of five elements of any type, all bytes 0x5a, so that a
// slot that is written shows.
struct Slots {
  alignas(16) unsigned char bytes[3][5 * 16];
  void* addr[3];
  Slots() {
    std::memset(bytes, 0x5a, sizeof bytes);
    for (int i = 0; i < 3; ++i) addr[i] = bytes[i];
  }
  bool untouched() const {
    for (const auto& slot : bytes) {
      for (unsigned char b : slot) {
        if (b != 0x5a) return false;
      }
    }
    return true;
  }
};

std::string where(const Row& r, int variant, rvn_int n) {
  return std::string(r.name) + " (" + kVariantNames[variant] + ") n=" + std::to_string(n);
}

TEST_F(Vml2, TheRowsCoverEveryFunctionOnce) {
  EXPECT_EQ(rows().size(), 95u + 82u);
  std::vector<std::string> names;
  for (const Row& r : rows()) names.push_back(r.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// Per case: the count, which slots are null (bit i for slot i), and the
// position reported (0: the first tested array's position).
TEST_F(Vml2, BadCountAndNullArraysInEveryVariant) {
  struct Case {
    rvn_int n;
    unsigned nulls;
    int expect_slot;  // -1 for the count, else the tested array whose position is reported
  };
  const Case count_cases[] = {{-1, 0, -1}, {-3, 7, -1}, {INT64_MIN, 0, -1}};
  vmlSetMode(RVN_VML_EP);
  for (const Row& r : rows()) {
    std::vector<Case> cases(std::begin(count_cases), std::end(count_cases));
    for (int k = 0; k < r.tested; ++k) {
      cases.push_back({5, 1u << k, k});           // only this one null
      cases.push_back({5, ~((1u << k) - 1), k});  // this and every later one
    }
    for (int variant = 0; variant < kVariants; ++variant) {
      for (const Case& c : cases) {
        Slots s;
        void* slots[3];
        for (int i = 0; i < 3; ++i) slots[i] = (c.nulls >> i & 1) ? nullptr : s.addr[i];
        reports().clear();
        vmlClearErrStatus();
        r.call(variant, c.n, slots, RVN_VML_LA);
        const std::string at = where(r, variant, c.n) + " nulls=" + std::to_string(c.nulls & 7);
        ASSERT_EQ(reports().size(), 1u) << at;
        EXPECT_EQ(reports()[0].name, r.name) << at;
        EXPECT_EQ(reports()[0].length, static_cast<int32_t>(std::strlen(r.name))) << at;
        EXPECT_EQ(reports()[0].position, c.expect_slot < 0 ? 1 : r.positions[c.expect_slot]) << at;
        EXPECT_EQ(vmlGetErrStatus(), c.expect_slot < 0 ? RVN_VML_STATUS_BADSIZE : RVN_VML_STATUS_BADMEM) << at;
        EXPECT_EQ(vmlGetMode(), RVN_VML_EP) << at;
        EXPECT_TRUE(s.untouched()) << at;
      }
    }
  }
}

TEST_F(Vml2, ZeroCountReturnsWithoutLookingAtAnything) {
  vmlSetErrStatus(77);
  vmlSetMode(RVN_VML_EP);
  void* nulls[3] = {nullptr, nullptr, nullptr};
  for (const Row& r : rows()) {
    for (int variant = 0; variant < kVariants; ++variant) r.call(variant, 0, nulls, RVN_VML_LA);
  }
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(vmlGetErrStatus(), 77);
  EXPECT_EQ(vmlGetMode(), RVN_VML_EP);
}

// Zero-filled arrays are good arguments of every function: an increment
// read from them is 0, an index 0, a mask chooses nothing.
TEST_F(Vml2, VmVariantsRestoreTheModeTheyFound) {
  for (int32_t before : {RVN_VML_HA, RVN_VML_EP, RVN_VML_LA | 0x100}) {
    vmlSetMode(before);
    for (const Row& r : rows()) {
      for (int variant : {1, 3, 5}) {
        alignas(16) unsigned char zeros[3][3 * 16] = {};
        void* slots[3] = {zeros[0], zeros[1], zeros[2]};
        r.call(variant, 3, slots, RVN_VML_LA);
        ASSERT_EQ(vmlGetMode(), before) << where(r, variant, 3);
      }
    }
  }
  EXPECT_TRUE(reports().empty());
}

}  // namespace
}  // namespace vml_functions
