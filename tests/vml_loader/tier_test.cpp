// CPU tier rules driven by scripted answers: the processor probes against
// scripted CPUID and XGETBV registers, the override's value, the branch
// table and the ladder against scripted probes and core checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "vml/cpu_tier.hpp"

namespace {

using rvn::vml::CpuidRegs;
using rvn::vml::kNoTier;

// CPUID answers by (leaf, subleaf), XGETBV by index; unknown leaves read
// as zeros. Every query is logged.
struct ScriptedCpu {
  std::map<std::pair<uint32_t, uint32_t>, CpuidRegs> leaves;
  uint64_t xcr0 = 0;
  std::vector<std::string> log;

  CpuidRegs cpuid(uint32_t leaf, uint32_t sub) {
    // The log keeps the leaf in decimal and drops the subleaf, so a query of leaf 0x80000001
    // appears as "cpuid 2147483649" in the expected logs.
    log.push_back("cpuid " + std::to_string(leaf));
    auto it = leaves.find({leaf, sub});
    return it == leaves.end() ? CpuidRegs{0, 0, 0, 0} : it->second;
  }
  uint64_t xgetbv(uint32_t index) {
    log.push_back("xgetbv " + std::to_string(index));
    return index == 0 ? xcr0 : 0;
  }
  // Each setter replaces all four registers of its leaf instead of adding bits, so a case that
  // takes one feature away has to restate the bits it wants to keep.
  void set_ecx1(uint32_t ecx) { leaves[{1, 0}] = CpuidRegs{0, 0, ecx, 0}; }
  void set_ebx7(uint32_t ebx) { leaves[{7, 0}] = CpuidRegs{0, ebx, 0, 0}; }
  void set_ecx_ext(uint32_t ecx) { leaves[{0x80000001u, 0}] = CpuidRegs{0, 0, ecx, 0}; }
};

// A processor with everything the AVX-512 class asks for.
ScriptedCpu avx512_cpu() {
  ScriptedCpu c;
  // Leaf 1 ECX: 0x1A001000 includes AVX (bit 28), OSXSAVE (bit 27) and FMA (bit 12); the shifts
  // add SSE4.2, SSE4.1 and SSSE3.
  c.set_ecx1(0x1A001000u | (1u << 20) | (1u << 19) | (1u << 9));
  // Leaf 7 EBX: the high constant holds the AVX-512 feature bits, AVX512VL being bit 31; 0x128 is
  // BMI2 (bit 8), AVX2 (bit 5) and BMI1 (bit 3).
  c.set_ebx7(0xC0030000u | 0x128u);
  c.set_ecx_ext(0x20u);
  // XCR0 0xE7 enables x87, SSE and AVX state (bits 0 to 2) and opmask and ZMM state (bits 5 to 7).
  // Hence 0xC7 below loses just the opmask bit, 0x7 all three AVX-512 bits, and 0x3 also leaves
  // the AVX bit out.
  c.xcr0 = 0xE7u;
  return c;
}

TEST(VmlProbes, EachProbeNeedsEveryBitItTests) {
  struct Case {
    const char* what;
    void (*spoil)(ScriptedCpu&);
    bool wzq, qvt, jvrk, sse42, sse41, ssse3;
  };
  // The probes are not nested: without LZCNT, BMI2 or FMA the QVT probe fails while WZQ still
  // passes, so a higher probe's success says nothing about a lower one. Taking OSXSAVE away turns
  // 0x1A001000 into 0x12001000, and the three probes that need AVX state fail although xcr0 still
  // reads 0xE7.
  const Case cases[] = {
      {"nothing missing", [](ScriptedCpu&) {}, true, true, true, true, true, true},
      {"no AVX512VL", [](ScriptedCpu& c) { c.set_ebx7(0x40030000u | 0x128u); }, false, true, true, true, true, true},
      {"ZMM state off", [](ScriptedCpu& c) { c.xcr0 = 0x7u; }, false, true, true, true, true, true},
      {"opmask state off", [](ScriptedCpu& c) { c.xcr0 = 0xC7u; }, false, true, true, true, true, true},
      {"no LZCNT", [](ScriptedCpu& c) { c.set_ecx_ext(0); }, true, false, true, true, true, true},
      {"no BMI2", [](ScriptedCpu& c) { c.set_ebx7(0xC0030000u | 0x28u); }, true, false, true, true, true, true},
      {"no FMA", [](ScriptedCpu& c) { c.set_ecx1(0x1A000000u | (7u << 19) | (1u << 9)); }, true, false, true, true,
       true, true},
      {"AVX state off", [](ScriptedCpu& c) { c.xcr0 = 0x3u; }, false, false, false, true, true, true},
      {"no OSXSAVE", [](ScriptedCpu& c) { c.set_ecx1(0x12001000u | (7u << 19) | (1u << 9)); }, false, false, false,
       true, true, true},
      {"SSSE3 only", [](ScriptedCpu& c) { c.set_ecx1(1u << 9); }, false, false, false, false, false, true},
      {"SSE4.1 without SSE4.2", [](ScriptedCpu& c) { c.set_ecx1((1u << 19) | (1u << 9)); }, false, false, false,
       false, true, true},
      {"nothing", [](ScriptedCpu& c) { c.leaves.clear(); c.xcr0 = 0; }, false, false, false, false, false, false},
  };
  for (const Case& k : cases) {
    // Each row spoils a fresh full processor, so no change carries over to the next row.
    ScriptedCpu c = avx512_cpu();
    k.spoil(c);
    EXPECT_EQ(rvn::vml::rvn_vml_serv_CPUisWZQ(c), k.wzq) << k.what;
    EXPECT_EQ(rvn::vml::rvn_vml_serv_CPUisQVT(c), k.qvt) << k.what;
    EXPECT_EQ(rvn::vml::rvn_vml_serv_CPUisJVRK(c), k.jvrk) << k.what;
    EXPECT_EQ(rvn::vml::rvn_vml_serv_CPUisSSE42(c), k.sse42) << k.what;
    EXPECT_EQ(rvn::vml::rvn_vml_serv_CPUisSSE41(c), k.sse41) << k.what;
    // The probe named SSE4 is held to the ssse3 column: the row with bit 9 alone, and neither SSE4
    // bit, must pass it.
    EXPECT_EQ(rvn::vml::rvn_vml_serv_CPUisSSE4(c), k.ssse3) << k.what;
  }
}

TEST(VmlProbes, XgetbvRunsOnlyAfterOsxsaveAndTestsStopAtFirstFailure) {
  ScriptedCpu c = avx512_cpu();
  // XGETBV raises an invalid-opcode fault on a processor whose OSXSAVE bit is clear, so each probe
  // has to give up after leaf 1 here. The three equal log entries also show that no probe reuses
  // another's CPUID answer.
  c.set_ecx1(0x10000000u);  // AVX without OSXSAVE
  EXPECT_FALSE(rvn::vml::rvn_vml_serv_CPUisWZQ(c));
  EXPECT_FALSE(rvn::vml::rvn_vml_serv_CPUisQVT(c));
  EXPECT_FALSE(rvn::vml::rvn_vml_serv_CPUisJVRK(c));
  EXPECT_EQ(c.log, (std::vector<std::string>{"cpuid 1", "cpuid 1", "cpuid 1"}));

  ScriptedCpu full = avx512_cpu();
  ASSERT_TRUE(rvn::vml::rvn_vml_serv_CPUisWZQ(full));
  ASSERT_TRUE(rvn::vml::rvn_vml_serv_CPUisQVT(full));
  // The first three entries are WZQ's and the last four QVT's. QVT asks for the XCR0 state last,
  // after its three CPUID leaves, so reordering the tests inside a probe breaks this expectation
  // even if its answer stays the same.
  EXPECT_EQ(full.log, (std::vector<std::string>{"cpuid 1", "xgetbv 0", "cpuid 7", "cpuid 1", "cpuid 7",
                                                "cpuid 2147483649", "xgetbv 0"}));
}

TEST(VmlProbes, VendorTextIsReadFromEbxEdxEcx) {
  // Spreads twelve characters over the registers in vendor order: "Genu" in EBX, "ineQ" in EDX,
  // "uarn" in ECX.
  auto regs = [](const char* text) {
    CpuidRegs r{0, 0, 0, 0};
    std::memcpy(&r.ebx, text, 4);
    std::memcpy(&r.edx, text + 4, 4);
    std::memcpy(&r.ecx, text + 8, 4);
    return r;
  };
  ScriptedCpu c;
  c.leaves[{0, 0}] = regs("GenuineQuarn");
  EXPECT_TRUE(rvn::vml::rvn_vml_serv_getCPUisquarn(c));
  c.leaves[{0, 0}] = regs("GenuineQuarx");
  EXPECT_FALSE(rvn::vml::rvn_vml_serv_getCPUisquarn(c));
  CpuidRegs swapped = regs("GenuineQuarn");
  // With ECX and EDX exchanged the correct order reads "GenuuarnineQ". A probe that wrongly read
  // EBX, ECX, EDX would see the right name here and pass, which is what this case catches.
  std::swap(swapped.ecx, swapped.edx);
  c.leaves[{0, 0}] = swapped;
  EXPECT_FALSE(rvn::vml::rvn_vml_serv_getCPUisquarn(c));
}

TEST(VmlTierOverride, OneOrTwoDigitsNamingATierOtherThanEight) {
  struct Case {
    const char* value;
    // Given apart from the text, so that a row can claim a length such as -1 that the string does
    // not have.
    int32_t len;
    int32_t tier;
  };
  // At lengths 1 and 2 the whole value has to be a tier number: "75" and "9x" name none, and "08"
  // is refused like "8". At the longer lengths the first digit alone decides, so "123" gives 1 and
  // "3abc" gives 3.
  const Case cases[] = {
      {"7", 1, 7},   {"07", 2, 7},  {"09", 2, 9},       {"2", 1, 2},        {"0", 1, 0},  {"9", 1, 9},
      {"10", 2, kNoTier},           {"8", 1, kNoTier},  {"08", 2, kNoTier}, {"123", 3, 1},
      {"9x", 2, kNoTier},           {"x9", 2, kNoTier}, {"", 0, kNoTier},   {"5", -1, kNoTier},
      {"75", 2, kNoTier},           {"3abc", 4, 3},     {" 3", 2, kNoTier},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(rvn::vml::override_tier(k.value, k.len), k.tier) << '"' << k.value << "\" length " << k.len;
  }
}

TEST(VmlTierBranch, BranchTableOnTheLowSixBits) {
  // Pairs of branch code and expected tier. Higher bits are dropped first: 64 + 6 is read as 6 and
  // gives tier 3, 0x100 + 12 as 12 and gives 9. Codes 4 and 5 share tier 0, and 11 is a gap
  // between 10 and 12 that requests nothing.
  const std::pair<int32_t, int32_t> cases[] = {
      {1, kNoTier}, {0, kNoTier}, {2, kNoTier},  {3, 1},  {4, 0},          {5, 0},
      {6, 3},       {7, 4},       {8, 5},        {9, 6},  {10, 7},         {11, kNoTier},
      {12, 9},      {13, kNoTier}, {63, kNoTier}, {64 + 6, 3}, {0x100 + 12, 9}, {64 + 1, kNoTier},
  };
  for (auto [branch, tier] : cases) EXPECT_EQ(rvn::vml::requested_tier(branch), tier) << "branch " << branch;
}

// Scripted sources for the ladder and the whole computation: each probe and
// core check answers as set and logs its name.
struct ScriptedSources {
  std::string passing;  // probes that pass, by letter: w q j 4(sse42) 1(sse41) 3(ssse3)
  // Letters 1 and 3 would have no effect here, since the SSE4.1 and SSSE3 levels have no core
  // check.
  std::string enabled = "wqj4";  // core checks that permit their level
  std::string override_value;
  // The defaults mean no override (length 0) and a branch code that requests no tier, so a test
  // sets just the answers it is about.
  int32_t override_len = 0;
  int32_t branch_code = 1;
  std::vector<std::string> log;

  // The name is logged before the answer is known, so refused questions show in the log as well.
  bool probe(char id, const char* name) {
    log.push_back(name);
    return passing.find(id) != std::string::npos;
  }
  bool check(char id, const char* name) {
    log.push_back(name);
    return enabled.find(id) != std::string::npos;
  }
  bool wzq() { return probe('w', "wzq"); }
  bool qvt() { return probe('q', "qvt"); }
  bool jvrk() { return probe('j', "jvrk"); }
  bool sse42() { return probe('4', "sse42"); }
  bool sse41() { return probe('1', "sse41"); }
  bool sse4() { return probe('3', "sse4"); }
  bool avx512_enabled() { return check('w', "avx512?"); }
  bool avx2_enabled() { return check('q', "avx2?"); }
  bool avx_enabled() { return check('j', "avx?"); }
  bool sse42_enabled() { return check('4', "sse42?"); }
  // The returned length is the scripted one, not that of the text. strncpy fills the rest of the
  // first kValueBuffer - 1 bytes with zeros, so the caller's buffer must hold at least that many.
  int32_t read_override(char* value) {
    log.push_back("getenv");
    std::strncpy(value, override_value.c_str(), rvn::vml::kValueBuffer - 1);
    return override_len;
  }
  int32_t branch() {
    log.push_back("branch");
    return branch_code;
  }
};

TEST(VmlTierLadder, AutomaticAndRequestedTiers) {
  struct Case {
    const char* passing;
    const char* enabled;
    int32_t request;
    int32_t tier;
  };
  // With every core check refusing ("wqj413" and ""), four rows are passed over and SSE4.1, which
  // needs no permission, gives tier 4.
  const Case cases[] = {
      {"wqj413", "wqj4", kNoTier, 9}, {"qj413", "wqj4", kNoTier, 7}, {"j413", "wqj4", kNoTier, 6},
      {"413", "wqj4", kNoTier, 5},    {"13", "wqj4", kNoTier, 4},    {"3", "wqj4", kNoTier, 3},
      {"", "wqj4", kNoTier, 0},
      // A failed core check moves on to the next row.
      {"wqj413", "qj4", kNoTier, 7},  {"wqj413", "", kNoTier, 4},
      // Requests are capped at the best passing row, never raised.
      {"qj413", "wqj4", 9, 7},        {"wqj413", "wqj4", 3, 3},      {"wqj413", "wqj4", 9, 9},
      {"wqj413", "wqj4", 1, 1},       {"wqj413", "wqj4", 0, 0},      {"j413", "wqj4", 7, 6},
      {"3", "wqj4", 5, 3},
      // Without SSSE3 a request of 0 or 1 stays, anything higher gives 0.
      {"", "wqj4", 0, 0},             {"", "wqj4", 1, 1},            {"", "wqj4", 3, 0},
      {"", "wqj4", 9, 0},
  };
  for (const Case& k : cases) {
    ScriptedSources s;
    s.passing = k.passing;
    s.enabled = k.enabled;
    EXPECT_EQ(rvn::vml::ladder_tier(s, k.request), k.tier)
        << "probes " << k.passing << ", enabled " << k.enabled << ", request " << k.request;
  }
}

// The ladder over the processor probes themselves, every core check
// permitting its level: which tier a scripted processor gets.
struct ProbedCpu {
  ScriptedCpu cpu;
  bool wzq() { return rvn::vml::rvn_vml_serv_CPUisWZQ(cpu); }
  bool qvt() { return rvn::vml::rvn_vml_serv_CPUisQVT(cpu); }
  bool jvrk() { return rvn::vml::rvn_vml_serv_CPUisJVRK(cpu); }
  bool sse42() { return rvn::vml::rvn_vml_serv_CPUisSSE42(cpu); }
  bool sse41() { return rvn::vml::rvn_vml_serv_CPUisSSE41(cpu); }
  bool sse4() { return rvn::vml::rvn_vml_serv_CPUisSSE4(cpu); }
  // Constant answers leave the decision to the processor probes alone.
  bool avx512_enabled() { return true; }
  bool avx2_enabled() { return true; }
  bool avx_enabled() { return true; }
  bool sse42_enabled() { return true; }
};

TEST(VmlTierLadder, AnAvx2ProcessorWithoutFmaTakesTheAvxTier) {
  // The tier-7 kernels use fused multiply-adds: AVX2 alone is not enough.
  struct Case {
    const char* what;
    void (*make)(ScriptedCpu&);
    int32_t tier;
  };
  const Case cases[] = {
      {"AVX-512", [](ScriptedCpu&) {}, 9},
      {"AVX2 with FMA", [](ScriptedCpu& c) { c.set_ebx7(0x128u); c.xcr0 = 0x7u; }, 7},
      {"AVX2 without FMA",
       [](ScriptedCpu& c) {
         c.set_ebx7(0x128u);
         c.xcr0 = 0x7u;
         // The full processor's leaf 1 without 0x1000, the FMA bit. The QVT probe then fails and
         // the JVRK probe, which does not test FMA, still gives tier 6.
         c.set_ecx1(0x1A000000u | (3u << 19) | (1u << 9));
       },
       6},
  };
  for (const Case& k : cases) {
    ProbedCpu p{avx512_cpu()};
    k.make(p.cpu);
    EXPECT_EQ(rvn::vml::ladder_tier(p, kNoTier), k.tier) << k.what;
    // A request of 7 lowers the 9 of the first row to 7 and leaves the 6 of the last one alone.
    EXPECT_EQ(rvn::vml::ladder_tier(p, 7), std::min(k.tier, 7)) << k.what << ", tier 7 requested";
  }
}

TEST(VmlTierLadder, CoreChecksAreAskedOnlyAfterTheirProbePassed) {
  ScriptedSources s;
  // WZQ fails, so its core check is not asked. QVT passes but its check refuses; JVRK fails, so
  // its check is skipped although it would permit. SSE4.2 passes both, and the walk ends at tier 5
  // before the two lower probes.
  s.passing = "q413";
  s.enabled = "j4";
  EXPECT_EQ(rvn::vml::ladder_tier(s, kNoTier), 5);
  EXPECT_EQ(s.log, (std::vector<std::string>{"wzq", "qvt", "avx2?", "jvrk", "sse42", "sse42?"}));
}

TEST(VmlTierCompute, OverrideWinsWithoutAskingAnythingElse) {
  ScriptedSources s;
  s.override_value = "7";
  s.override_len = 1;
  // Branch code 4 would request tier 0 and no probe passes, so a result of 7 can come from the
  // override alone.
  s.branch_code = 4;
  EXPECT_EQ(rvn::vml::compute_tier(s), 7);  // no AVX2, no probe at all
  EXPECT_EQ(s.log, std::vector<std::string>{"getenv"});
}

TEST(VmlTierCompute, WithoutOverrideTheBranchRequestGoesDownTheLadder) {
  struct Case {
    const char* value;
    int32_t len;
    int32_t branch;
    const char* passing;
    int32_t tier;
  };
  // "08" and "x" are refused as overrides and count as none: the first goes on to branch 1 and the
  // automatic tier 7, the second to branch 3 and its request of 1. Branch 12 requests 9 and is
  // capped at 7 where WZQ fails.
  const Case cases[] = {
      {"", 0, 1, "wqj413", 9},  {"08", 2, 1, "qj413", 7},  {"", 0, 12, "qj413", 7}, {"", 0, 6, "wqj413", 3},
      {"", 0, 3, "wqj413", 1},  {"", 0, 4, "wqj413", 0},   {"", 0, 5, "j413", 0},    {"", 0, 11, "413", 5},
      {"", 0, 13, "j413", 6},   {"x", 1, 3, "", 1},
  };
  for (const Case& k : cases) {
    ScriptedSources s;
    s.override_value = k.value;
    s.override_len = k.len;
    s.branch_code = k.branch;
    s.passing = k.passing;
    EXPECT_EQ(rvn::vml::compute_tier(s), k.tier) << "branch " << k.branch << ", probes " << k.passing;
    // Has to be fatal, as the next two lines index the log.
    ASSERT_GE(s.log.size(), 2u);
    EXPECT_EQ(s.log[0], "getenv");
    EXPECT_EQ(s.log[1], "branch");
  }
}

}  // namespace
