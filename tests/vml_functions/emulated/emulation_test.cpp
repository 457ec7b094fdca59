// The AVX-512 emulation against the instruction set's reference descriptions,
// where a slip would pass for a tier-9 fault or hide one: the classes, the
// quiet and signalling compares, the roundings and their flags, range,
// scalef, the permutes, the masked loads and the 14-bit estimates.
#include "avx512_emulation.hpp"

#include <gtest/gtest.h>

#include "rvn/tier_ladder.hpp"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace rvn {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kQNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSNaN = std::numeric_limits<double>::signaling_NaN();
// The smallest positive subnormal double, 2^-1074; negated, it is subnormal and negative finite at
// once.
constexpr double kDenorm = 4.9406564584124654e-324;

// Fills from lane 0 upwards and leaves the lanes not given at +0.0, so lanes({-kDenorm, -0.0,
// 1.0}) has zeros in lanes 3 to 7. The list may hold at most eight values, as the array has no
// room for more.
__m512d lanes(std::initializer_list<double> v) {
  double a[8] = {};
  int i = 0;
  for (double x : v) a[i++] = x;
  return _mm512_loadu_pd(a);
}
double lane(__m512d v, int i) { return ((emu512::d8)v)[i]; }
float lane(__m512 v, int i) { return ((emu512::f16)v)[i]; }
// Comparing bit patterns tells -0.0 from 0.0, which == does not.
uint64_t bits_of(double x) { return emu512::bits(x); }

// The flags raised by f, from a clear start (MXCSR's, as the vector
// instructions raise them); its result is kept, so that the compiler
// computes it.
template <class F> unsigned raised_by(F f) {
  // Only the six sticky flags, the low bits 0x3f, are cleared for the call: the rounding direction
  // and the exception masks stay as the caller has them.
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(saved & ~0x3fu);
  if constexpr (std::is_void_v<decltype(f())>) {
    f();
  } else {
    static volatile decltype(f()) kept;
    kept = f();
  }
  // Read before the restore, which writes the caller's earlier flags back over those f raised.
  const unsigned flags = _mm_getcsr() & 0x3fu;
  _mm_setcsr(saved);
  return flags;
}
constexpr unsigned kInvalid = 0x01, kInexact = 0x20;

// Built for AVX2 with FMA: below tier 7 the program skips.
class NeedsTier7 : public ::testing::Environment {
 public:
  void SetUp() override {
    const int32_t runs = vml::processor_tier();
    if (runs < 7)
      GTEST_SKIP() << "the AVX-512 emulation needs AVX2 and FMA (tier 7), this processor runs tier " << runs;
  }
};
// Initialised before main, so the environment is registered by the time the tests run. googletest
// takes ownership of the object, and nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const needs_tier7 = ::testing::AddGlobalTestEnvironment(new NeedsTier7);

TEST(Avx512Emulation, ClassesAsFpclassNamesThem) {
  const __m512d v = lanes({kQNaN, 0.0, -0.0, kInf, -kInf, kDenorm, -2.0, kSNaN});
  // Lane i holds a value of the class that immediate bit i selects and of no other, so each
  // single-bit immediate must give a mask with that same bit alone: 1 << 5 finds only lane 5, the
  // subnormal.
  for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(_mm512_fpclass_pd_mask(v, 1 << bit), 1u << bit) << bit;
  // A negative subnormal is negative finite as well; a negative zero is not.
  EXPECT_EQ(_mm512_fpclass_pd_mask(lanes({-kDenorm, -0.0, 1.0}), 0x40), 0x01u);
  // -1e-40f lies below the smallest normal float, about 1.18e-38. With two class bits in the
  // immediate, a lane is chosen when it belongs to either.
  EXPECT_EQ(_mm512_fpclass_ps_mask(_mm512_set1_ps(-1e-40f), 0x20 | 0x40), 0xffffu);
}

TEST(Avx512Emulation, ComparesQuietOrSignallingByPredicate) {
  // Lanes 2 and 3 are unordered, with the NaN once on each side; lane 4 compares -0.0 with 0.0 and
  // lane 7 infinity with itself, both equal. In the masks below lane 0 is the rightmost digit.
  const __m512d a = lanes({1.0, 2.0, kQNaN, 3.0, -0.0, 5.0, 6.0, kInf});
  const __m512d b = lanes({2.0, 2.0, 1.0, kQNaN, 0.0, 4.0, 7.0, kInf});
  EXPECT_EQ(_mm512_cmp_pd_mask(a, b, _CMP_LT_OQ), 0b01000001u);
  EXPECT_EQ(_mm512_cmp_pd_mask(a, b, _CMP_GE_OQ), 0b10110010u);
  // "Not greater or equal" is more than "less": to lanes 0 and 6 of the LT mask it adds the
  // unordered lanes 2 and 3. NLE adds the same two to lane 5.
  EXPECT_EQ(_mm512_cmp_pd_mask(a, b, _CMP_NGE_UQ), 0b01001101u);
  EXPECT_EQ(_mm512_cmp_pd_mask(a, b, _CMP_NLE_UQ), 0b00101100u);
  // The NaNs here must be quiet ones: they raise invalid under the signalling predicate only,
  // whereas a signalling NaN would raise it under both.
  EXPECT_EQ(raised_by([&] { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }), 0u);
  EXPECT_EQ(raised_by([&] { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OS); }) & kInvalid, kInvalid);
  EXPECT_EQ(_mm512_cmp_ps_mask(_mm512_set1_ps(1.0f), _mm512_set1_ps(2.0f), _CMP_LT_OQ), 0xffffu);
}

TEST(Avx512Emulation, RoundscaleByDirectionScaleAndSuppression) {
  // The immediate's high four bits give the number M of fraction bits kept, its low bits the
  // direction: x is rounded to a multiple of 2^-M. With 0x20, 0.3 * 4 = 1.2 rounds to 1, giving
  // 0.25; with 0x10 and downwards, -0.3 * 2 = -0.6 goes to -1, giving -0.5. The value 1e300 is an
  // integer already and must come back unchanged at any scale.
  struct Case {
    int imm;
    double x, expected;
  } const cases[] = {
      {_MM_FROUND_TO_NEAREST_INT, 2.5, 2.0}, {_MM_FROUND_TO_NEAREST_INT, -3.5, -4.0},
      {_MM_FROUND_TO_NEG_INF, -0.25, -1.0},  {_MM_FROUND_TO_POS_INF, 0.25, 1.0},
      {_MM_FROUND_TO_ZERO, -2.75, -2.0},     {_MM_FROUND_TO_ZERO, -0.5, -0.0},
      {_MM_FROUND_TO_NEG_INF, 1e300, 1e300}, {_MM_FROUND_TO_NEAREST_INT | 0x20, 0.3, 0.25},
      {_MM_FROUND_TO_NEG_INF | 0x10, -0.3, -0.5}, {_MM_FROUND_TO_POS_INF | 0x30, 1e300, 1e300},
  };
  for (const Case& c : cases) {
    const double r = lane(_mm512_maskz_roundscale_pd(0xff, _mm512_set1_pd(c.x), c.imm | _MM_FROUND_NO_EXC), 3);
    EXPECT_EQ(bits_of(r), bits_of(c.expected)) << c.imm << " " << c.x;
  }
  // The lanes outside the mask zero; the direction of MXCSR for bit 2.
  EXPECT_EQ(lane(_mm512_maskz_roundscale_pd(0x01, _mm512_set1_pd(1.5), 0), 1), 0.0);
  // Upwards 1.25 becomes 2, to nearest it would be 1, so the result shows which direction was
  // used. The reset to nearest has to come before the checks that follow, which would otherwise
  // run under the changed direction.
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(lane(_mm512_maskz_roundscale_ps(0xffff, _mm512_set1_ps(1.25f), _MM_FROUND_CUR_DIRECTION), 0), 2.0f);
  std::fesetround(FE_TONEAREST);
  // Suppression covers the inexact flag alone: 0.5 rounds silently with it and raises inexact
  // without it, but a signalling NaN raises invalid even so.
  EXPECT_EQ(raised_by([] { return _mm512_maskz_roundscale_pd(0xff, _mm512_set1_pd(0.5), _MM_FROUND_NO_EXC); }), 0u);
  EXPECT_EQ(raised_by([] { return _mm512_maskz_roundscale_pd(0xff, _mm512_set1_pd(0.5), 0); }), kInexact);
  EXPECT_EQ(raised_by([] { return _mm512_maskz_roundscale_pd(0xff, _mm512_set1_pd(kSNaN), _MM_FROUND_NO_EXC); }),
            kInvalid);
}

TEST(Avx512Emulation, EmbeddedRoundingRaisesNothingAndLeavesMxcsr) {
  // Far less than half the spacing of doubles next to 1.0, so rounding to nearest would return 1.0
  // for both sums. Only a directed rounding reaches the neighbours, 1 + 2^-52 above and 1 - 2^-53
  // below.
  const double tiny = std::ldexp(1.0, -60);
  const unsigned before = _mm_getcsr();
  const unsigned flags = raised_by([&] {
    const __m512d up = _mm512_maskz_add_round_pd(0xff, _mm512_set1_pd(1.0), _mm512_set1_pd(tiny),
                                                 _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
    const __m512d down = _mm512_maskz_add_round_pd(0xff, _mm512_set1_pd(1.0), _mm512_set1_pd(-tiny),
                                                   _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    EXPECT_EQ(lane(up, 7), std::nextafter(1.0, 2.0));
    EXPECT_EQ(lane(down, 0), std::nextafter(1.0, 0.0));
    const __m512 f = _mm512_maskz_add_round_ps(0xffff, _mm512_set1_ps(1.0f), _mm512_set1_ps(-1e-10f),
                                               _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    EXPECT_EQ(lane(f, 15), std::nextafter(1.0f, 0.0f));
  });
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(_mm_getcsr(), before);
}

TEST(Avx512Emulation, RangeBySelectionAndSign) {
  // Bits 0 and 1 of the immediate select minimum, maximum, smaller or larger magnitude; bits 2 and
  // 3 give the result the sign of a, the selected value's own, a clear one or a set one. So 1 on
  // (-1, 2) selects 2 and returns -2, and 9 returns 2. At equal magnitudes 6 takes the negative
  // operand and 7 the positive; a quiet NaN yields to the other operand.
  struct Case {
    int imm;
    double a, b, expected;
  } const cases[] = {
      {4, 1.0, -2.0, -2.0}, {5, 1.0, -2.0, 1.0},     {6, 1.0, -2.0, 1.0},     {7, 1.0, -2.0, -2.0},
      {4, 0.0, -0.0, -0.0}, {5, -0.0, 0.0, 0.0},     {6, 3.0, -3.0, -3.0},    {7, -3.0, 3.0, 3.0},
      {4, kQNaN, 2.0, 2.0}, {7, -2.0, kQNaN, -2.0},  {0, -1.0, 2.0, -1.0},    {1, -1.0, 2.0, -2.0},
      {9, -1.0, 2.0, 2.0},  {15, 1.0, -2.0, -2.0},   {6, kInf, -kInf, -kInf}, {5, -kInf, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    const double r = lane(_mm512_range_pd(_mm512_set1_pd(c.a), _mm512_set1_pd(c.b), c.imm), 5);
    EXPECT_EQ(bits_of(r), bits_of(c.expected)) << c.imm << " " << c.a << " " << c.b;
  }
  // Unlike a quiet NaN, a signalling one does not yield to the number beside it: the result is
  // NaN, and invalid is raised.
  EXPECT_TRUE(std::isnan(lane(_mm512_range_pd(_mm512_set1_pd(kSNaN), _mm512_set1_pd(1.0), 5), 0)));
  EXPECT_EQ(raised_by([] { return _mm512_range_pd(_mm512_set1_pd(1.0), _mm512_set1_pd(kSNaN), 5); }), kInvalid);
  // By magnitude -4 wins over 3; a plain maximum would return 3.
  EXPECT_EQ(lane(_mm512_range_ps(_mm512_set1_ps(-4.0f), _mm512_set1_ps(3.0f), 7), 9), -4.0f);
}

TEST(Avx512Emulation, ScalefWithItsSpecialCases) {
  const float inf = std::numeric_limits<float>::infinity();
  // The result is a * 2^floor(b). For b = -1.2 the floor is -2, so 1.5 gives 0.375, where
  // truncation would give 0.75. An exponent of -inf gives a zero with the sign of a, and 2^-140
  // must survive as a subnormal, not be flushed to zero.
  struct Case {
    float a, b, expected;
  } const cases[] = {
      {1.5f, 2.7f, 6.0f},  {1.5f, -1.2f, 0.375f}, {-3.0f, -inf, -0.0f}, {2.0f, inf, inf},
      {inf, 5.0f, inf},    {-0.0f, -3.0f, -0.0f}, {1.0f, 300.0f, inf},  {1.0f, -200.0f, 0.0f},
      {1.0f, -140.0f, std::ldexp(1.0f, -140)},
  };
  for (const Case& c : cases) {
    const float r = lane(_mm512_maskz_scalef_ps(0xffff, _mm512_set1_ps(c.a), _mm512_set1_ps(c.b)), 2);
    EXPECT_EQ(emu512::bits(r), emu512::bits(c.expected)) << c.a << " " << c.b;
  }
  // Zero scaled by 2^inf has no defined value: the result is NaN and invalid is raised.
  unsigned flags = raised_by([&] {
    EXPECT_TRUE(std::isnan(lane(_mm512_maskz_scalef_ps(0xffff, _mm512_set1_ps(0.0f), _mm512_set1_ps(inf)), 0)));
  });
  EXPECT_EQ(flags & kInvalid, kInvalid);
  EXPECT_TRUE(std::isnan(lane(_mm512_maskz_scalef_ps(0xffff, _mm512_set1_ps(3.0f), _mm512_set1_ps(NAN)), 0)));
}

TEST(Avx512Emulation, PermutesPickByIndexBits) {
  double row[16];
  float frow[32];
  for (int i = 0; i < 16; ++i) row[i] = i;
  for (int i = 0; i < 32; ++i) frow[i] = float(i);
  // Bits 0 to 2 pick the lane, bit 3 the table, and higher bits are ignored: 3 | 16 reads lane 3
  // and 9 | 32 reads as 9. As the second table continues the first, each result equals its reduced
  // index.
  const __m512i idx = (__m512i)(emu512::u64x8){15, 0, 7, 8, 3 | 16, 9 | 32, 1, 14};
  const __m512d r = _mm512_permutex2var_pd(_mm512_loadu_pd(row), idx, _mm512_loadu_pd(row + 8));
  const double expected[8] = {15, 0, 7, 8, 3, 9, 1, 14};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lane(r, i), expected[i]) << i;
  emu512::u32x16 j;
  // The indices fall from 31 to 1 by twos; lane 3 carries a stray bit 6, so 25 | 64 must still
  // read as 25.
  for (int i = 0; i < 16; ++i) j[i] = unsigned(31 - 2 * i) | (i == 3 ? 64u : 0u);
  const __m512 f = _mm512_permutex2var_ps(_mm512_load_ps(frow), (__m512i)j, _mm512_load_ps(frow + 16));
  // With one table of sixteen only four index bits count, so 31 picks 15. Lane 15 would pick 1,
  // but the mask zeroes it.
  const __m512 g = _mm512_maskz_permutexvar_ps(0x7fff, (__m512i)j, _mm512_load_ps(frow));
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(lane(f, i), float(31 - 2 * i)) << i;
    EXPECT_EQ(lane(g, i), i == 15 ? 0.0f : float((31 - 2 * i) & 15)) << i;
  }
  const __m512 b = _mm512_maskz_broadcast_f32x8(0xffff, _mm256_loadu_ps(frow + 3));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(lane(b, i), float(3 + i % 8)) << i;
}

TEST(Avx512Emulation, HalvesQuartersAndShufflesByQuarter) {
  const __m512d v = lanes({0, 1, 2, 3, 4, 5, 6, 7});
  // The mask numbers the four lanes of the result, not those of v: 0x0d leaves out result lane 1,
  // which would have held 5.
  const __m256d upper = _mm512_maskz_extractf64x4_pd(0x0d, v, 1);
  const double expected_upper[4] = {4, 0, 6, 7};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(((emu512::d4)upper)[i], expected_upper[i]) << i;
  const __m512d ins = _mm512_maskz_insertf64x4(0xff, v, _mm256_set1_pd(9.0), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lane(ins, i), i < 4 ? i : 9.0) << i;
  const __m512d lo = _mm512_maskz_unpacklo_pd(0xff, v, _mm512_set1_pd(-1.0));
  // The odd lanes of each pair interleave, v's first: lanes 2 and 3 are v[3] and ins[3], lanes 4
  // and 5 are v[5] = 5 and ins[5] = 9. Lane 0 would be 1 but for the mask.
  const __m512d hi = _mm512_maskz_unpackhi_pd(0xfe, v, ins);
  const double expected_lo[8] = {0, -1, 2, -1, 4, -1, 6, -1}, expected_hi[8] = {0, 1, 3, 3, 5, 9, 7, 9};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(lane(lo, i), expected_lo[i]) << i;
    EXPECT_EQ(lane(hi, i), expected_hi[i]) << i;
  }
  float row[16];
  for (int i = 0; i < 16; ++i) row[i] = float(i);
  const __m512 a = _mm512_loadu_ps(row), b = (__m512)((emu512::f16)a + 100.0f);
  // _MM_SHUFFLE lists the highest position first: within each quarter, positions 0 and 1 take
  // elements 2 and 0 of a, positions 2 and 3 take 3 and 1 of b. The 100 added to b shows the
  // source.
  const __m512 shuffled = _mm512_maskz_shuffle_ps(0xffff, a, b, _MM_SHUFFLE(1, 3, 0, 2));
  emu512::i32x16 idx;
  // Reverses each quarter. Index 5 becomes 6, whose low two bits are still 2, so the choice must
  // not leave its quarter.
  for (int i = 0; i < 16; ++i) idx[i] = 3 - i % 4 + 4 * (i == 5);
  const __m512 permuted = _mm512_maskz_permutevar_ps(0xffff, a, (__m512i)idx);
  for (int q = 0; q < 16; q += 4) {
    const float expected[4] = {float(q + 2), float(q), float(q + 3) + 100, float(q + 1) + 100};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(lane(shuffled, q + i), expected[i]) << q + i;
      EXPECT_EQ(lane(permuted, q + i), float(q + 3 - i)) << q + i;
    }
  }
  const __m512d widened = _mm512_maskz_cvtps_pd(0xff, _mm256_loadu_ps(row + 8));
  // The integers are signed: read as unsigned, -5 would become 4294967291.
  const __m512d ints = _mm512_maskz_cvtepi32_pd(0x7f, _mm256_set1_epi32(-5));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(lane(widened, i), 8.0 + i) << i;
    EXPECT_EQ(lane(ints, i), i < 7 ? -5.0 : 0.0) << i;
  }
  EXPECT_EQ(((emu512::i32x16)_mm512_movm_epi32(0x8001))[15], -1);
  EXPECT_EQ(((emu512::i32x16)_mm512_movm_epi32(0x8001))[14], 0);
  // The upper half a cast leaves undefined reads as NaNs.
  EXPECT_TRUE(std::isnan(lane(_mm512_castpd256_pd512(_mm256_set1_pd(1.0)), 4)));
}

TEST(Avx512Emulation, MaskedLoadsAndStoresTouchTheirLanesAlone) {
  // Three doubles at the end of an allocation: the sanitizers' build sees a
  // read or write past them.
  std::vector<double> tail = {1.0, 2.0, 3.0};
  // The mask form keeps the first operand in the unselected lanes, where the maskz forms zero
  // them.
  const __m512d v = _mm512_mask_loadu_pd(_mm512_set1_pd(-1.0), 0x07, tail.data());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lane(v, i), i < 3 ? i + 1.0 : -1.0) << i;
  // Mask 0x05 skips lane 1 between two written lanes, so tail[1] must keep its 2.0.
  _mm512_mask_storeu_pd(tail.data(), 0x05, _mm512_set1_pd(9.0));
  EXPECT_EQ(tail, (std::vector<double>{9.0, 2.0, 9.0}));
  std::vector<float> ftail = {4.0f};
  const __m512 f = _mm512_mask_loadu_ps(_mm512_set1_ps(0.5f), 0x01, ftail.data());
  EXPECT_EQ(lane(f, 0), 4.0f);
  EXPECT_EQ(lane(f, 15), 0.5f);
  _mm512_mask_storeu_ps(ftail.data(), 0x01, _mm512_set1_ps(7.0f));
  EXPECT_EQ(ftail[0], 7.0f);
}

TEST(Avx512Emulation, IntegerLanesMasksAndConversions) {
  const __m512i a = (__m512i)(emu512::i64x8){-1, 0, 1, 5, INT64_MIN, 7, -7, 2};
  // A signed comparison: lanes 0, 1, 4 and 6 are at most zero. The sign mask on the next line
  // drops lane 1, the zero.
  EXPECT_EQ(_mm512_cmple_epi64_mask(a, _mm512_setzero_si512()), 0b01010011u);
  EXPECT_EQ(_mm512_movepi64_mask(a), 0b01010001u);
  // Chooses the lanes sharing a set bit with 2: -1, 7 and 2 do; -7 does not, as its low bits are
  // 001.
  EXPECT_EQ(_mm512_test_epi64_mask(a, _mm512_set1_epi64(2)), 0b10100001u);
  EXPECT_EQ(((emu512::i64x8)_mm512_movm_epi64(0x81))[7], -1);
  EXPECT_EQ(_kor_mask16(0x0f00, 0x00f0), 0x0ff0);
  // Truncates towards zero, so -2.7 gives -2. A value beyond the 64-bit range, as 1e19 is, and a
  // NaN both give INT64_MIN.
  const __m512i t = _mm512_cvttpd_epi64(lanes({-2.7, 1e19, kQNaN, 3.9}));
  EXPECT_EQ(((emu512::i64x8)t)[0], -2);
  EXPECT_EQ(((emu512::i64x8)t)[1], INT64_MIN);
  EXPECT_EQ(((emu512::i64x8)t)[2], INT64_MIN);
  EXPECT_EQ(((emu512::i64x8)t)[3], 3);
  // Only the low 32 bits of each lane are multiplied, so the 33rd bit of 0x1ffffffff drops out,
  // while the product keeps all 64 bits.
  const __m512i p = _mm512_maskz_mul_epu32(0xfe, _mm512_set1_epi64(0x1'ffff'ffffll), _mm512_set1_epi64(3));
  EXPECT_EQ(((emu512::u64x8)p)[0], 0u);
  EXPECT_EQ(((emu512::u64x8)p)[1], 3ull * 0xffffffffull);
}

// The 14-bit estimates: within 2^-14 of the exact value, not the correctly
// rounded one where that has more bits, and the special operands as the reference
// gives them.
TEST(Avx512Emulation, EstimatesWithinTheirBoundAndNotCorrectlyRounded) {
  for (double x : {3.0, 7.0, 1e-30, 0.3, 12345.678}) {
    const double r = lane(_mm512_maskz_rcp14_pd(0xff, _mm512_set1_pd(x)), 0);
    EXPECT_LT(std::fabs(r * x - 1.0), std::ldexp(1.0, -14)) << x;
    // None of these inputs is a power of two, so no reciprocal is exact; an emulation that simply
    // divided would meet the bound above and fail here.
    EXPECT_NE(r, 1.0 / x) << x;
    const double s = lane(_mm512_maskz_rsqrt14_pd(0xff, _mm512_set1_pd(x)), 0);
    EXPECT_LT(std::fabs(s * std::sqrt(x) - 1.0), std::ldexp(1.0, -14)) << x;
    // Measured against float(x), the operand the estimate was given, and in double, so that the
    // product's rounding to float does not enter the error.
    const float f = lane(_mm512_maskz_rcp14_ps(0xffff, _mm512_set1_ps(float(x))), 0);
    EXPECT_LT(std::fabs(double(f) * double(float(x)) - 1.0), std::ldexp(1.0, -14)) << x;
  }
  EXPECT_EQ(lane(_mm512_maskz_rcp14_pd(0xff, _mm512_set1_pd(-0.0)), 0), -kInf);
  EXPECT_EQ(bits_of(lane(_mm512_maskz_rcp14_pd(0xff, _mm512_set1_pd(-kInf)), 0)), bits_of(-0.0));
  EXPECT_EQ(lane(_mm512_maskz_rsqrt14_pd(0xff, _mm512_set1_pd(0.0)), 0), kInf);
  EXPECT_TRUE(std::isnan(lane(_mm512_maskz_rsqrt14_pd(0xff, _mm512_set1_pd(-4.0)), 0)));
  // An ordinary division by zero would set the divide-by-zero flag and an ordinary root of 3 the
  // inexact one; the estimates must leave both clear.
  EXPECT_EQ(raised_by([] { return _mm512_maskz_rcp14_pd(0xff, _mm512_set1_pd(0.0)); }), 0u);
  EXPECT_EQ(raised_by([] { return _mm512_maskz_rsqrt14_pd(0xff, _mm512_set1_pd(3.0)); }), 0u);
}

}  // namespace
}  // namespace rvn
