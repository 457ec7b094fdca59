// The quasi-random generators through the layer: Sobol points against the
// published sequence, the net property of both sequences, their
// discrepancy against pseudo-random points, skip-ahead, leapfrog, saved
// images, the caller's own parameters and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "rvn_vsl.h"

namespace {

void* quasi(rvn_int brng, std::vector<uint32_t> words) {
  void* s = nullptr;
  EXPECT_EQ(vslNewStreamEx(&s, brng, static_cast<rvn_int>(words.size()), words.data()), 0);
  return s;
}
std::vector<uint32_t> words_of(void* s, rvn_int n) {
  std::vector<uint32_t> out(static_cast<size_t>(n));
  EXPECT_EQ(viRngUniformBits32(0, s, n, out.data()), 0);
  return out;
}

// Points 1 to 4 of the published sequence, dimensions 1 to 6, and single
// coordinates further on (the table's last dimensions included), as
// 32-bit words.
TEST(Quasi, SobolPublishedPoints) {
  const uint32_t first[4][6] = {
      {2147483648u, 2147483648u, 2147483648u, 2147483648u, 2147483648u, 2147483648u},
      {3221225472u, 1073741824u, 1073741824u, 1073741824u, 3221225472u, 3221225472u},
      {1073741824u, 3221225472u, 3221225472u, 3221225472u, 1073741824u, 1073741824u},
      {1610612736u, 1610612736u, 2684354560u, 3758096384u, 1610612736u, 536870912u},
  };
  void* s = quasi(VSL_BRNG_SOBOL, {6});
  const auto w = words_of(s, 24);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(w[i], first[i / 6][i % 6]) << i;
  // The same points as numbers in (0, 1): exactly the words over 2^32.
  vslDeleteStream(&s);
  s = quasi(VSL_BRNG_SOBOL, {6});
  std::vector<double> u(24);
  ASSERT_EQ(vdRngUniform(0, s, 24, u.data(), 0.0, 1.0), 0);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(u[i], first[i / 6][i % 6] * 0x1p-32) << i;
  vslDeleteStream(&s);

  struct Known {
    rvn_int point, dim;  // 1-based
    uint32_t word;
  };
  const Known known[] = {
      {1024, 1109, 111149056u},  {1024, 1110, 1361051648u}, {1024, 1111, 2761949184u},
      {1000, 38, 3569352704u},   {1000, 41, 3921674240u},   {777, 500, 1379926016u},
      {777, 502, 876609536u},
  };
  for (const Known& k : known) {
    void* t = quasi(VSL_BRNG_SOBOL, {1111});
    ASSERT_EQ(vslSkipAheadStream(t, (k.point - 1) * 1111 + k.dim - 1), 0);
    EXPECT_EQ(words_of(t, 1)[0], k.word) << k.point << " " << k.dim;
    vslDeleteStream(&t);
  }
}

// Points 2^m to 2^(m+1) - 1 of a (t, s)-sequence in base 2 form a
// (t, m, s)-net: every elementary box of volume 2^(t-m) holds 2^t of them.
void expect_net(rvn_int brng, int dim, int m, int t) {
  void* s = quasi(brng, {static_cast<uint32_t>(dim)});
  const rvn_int n = rvn_int{1} << m;
  ASSERT_EQ(vslSkipAheadStream(s, (n - 1) * dim), 0);
  const auto w = words_of(s, n * dim);
  vslDeleteStream(&s);
  // Every split of m - t digits among the coordinates.
  std::vector<int> digits(static_cast<size_t>(dim), 0);
  const int total = m - t;
  bool more = true;
  while (more) {
    int used = 0;
    for (int d = 0; d < dim - 1; ++d) used += digits[d];
    if (used <= total) {
      digits[static_cast<size_t>(dim - 1)] = total - used;
      std::map<uint64_t, int> boxes;
      for (rvn_int i = 0; i < n; ++i) {
        uint64_t key = 0;
        for (int d = 0; d < dim; ++d) {
          const int k = digits[static_cast<size_t>(d)];
          key = (key << k) | (k ? w[static_cast<size_t>(i * dim + d)] >> (32 - k) : 0);
        }
        ++boxes[key];
      }
      EXPECT_EQ(boxes.size(), size_t{1} << total) << brng << " dim " << dim;
      for (const auto& [key, count] : boxes) ASSERT_EQ(count, 1 << t) << brng << " dim " << dim;
    }
    // The next split of the first dim - 1 coordinates.
    int d = 0;
    while (d < dim - 1 && ++digits[static_cast<size_t>(d)] > total) digits[static_cast<size_t>(d++)] = 0;
    more = d < dim - 1;
  }
}

TEST(Quasi, NetProperty) {
  // Sobol: degrees 0, 1, 2 give t = 1 in three dimensions. Niederreiter
  // over x, x + 1, x^2 + x + 1, x^3 + x + 1: t = 0 + 0 + 1 + 2.
  expect_net(VSL_BRNG_SOBOL, 2, 10, 0);
  expect_net(VSL_BRNG_SOBOL, 3, 9, 1);
  expect_net(VSL_BRNG_NIEDERR, 2, 10, 0);
  expect_net(VSL_BRNG_NIEDERR, 3, 9, 1);
  expect_net(VSL_BRNG_NIEDERR, 4, 10, 3);
  // Over x and x + 1 Niederreiter's matrices are Sobol's first two.
  void* a = quasi(VSL_BRNG_SOBOL, {2});
  void* b = quasi(VSL_BRNG_NIEDERR, {2});
  EXPECT_EQ(words_of(a, 512), words_of(b, 512));
  vslDeleteStream(&a);
  vslDeleteStream(&b);
}

// The L2-star discrepancy (Warnock's formula) of n points in [0, 1)^dim.
double l2_star(const std::vector<double>& x, int dim) {
  const size_t n = x.size() / static_cast<size_t>(dim);
  double one = 0, two = 0;
  for (size_t i = 0; i < n; ++i) {
    double p = 1;
    for (int k = 0; k < dim; ++k) p *= 1 - x[i * dim + k] * x[i * dim + k];
    one += p;
    for (size_t j = 0; j < n; ++j) {
      double q = 1;
      for (int k = 0; k < dim; ++k) q *= 1 - std::max(x[i * dim + k], x[j * dim + k]);
      two += q;
    }
  }
  const double nn = static_cast<double>(n);
  return std::sqrt(std::pow(3.0, -dim) - std::pow(2.0, 1 - dim) / nn * one + two / (nn * nn));
}

TEST(Quasi, DiscrepancyBelowPseudoRandomPoints) {
  constexpr int kDim = 3;
  constexpr rvn_int kPoints = 4096;
  auto points = [&](rvn_int brng, std::vector<uint32_t> words) {
    void* s = quasi(brng, words);
    std::vector<double> x(kPoints * kDim);
    EXPECT_EQ(vdRngUniform(0, s, kPoints * kDim, x.data(), 0.0, 1.0), 0);
    vslDeleteStream(&s);
    return l2_star(x, kDim);
  };
  const double pseudo = points(VSL_BRNG_MT19937, {7});
  const double sobol = points(VSL_BRNG_SOBOL, {kDim});
  const double nied = points(VSL_BRNG_NIEDERR, {kDim});
  // Expected for independent points: sqrt((2^-3 - 3^-3) / 4096) = 0.0046.
  EXPECT_GT(pseudo, 0.002);
  EXPECT_LT(sobol, pseudo / 4) << pseudo;
  EXPECT_LT(nied, pseudo / 4) << pseudo;
}

TEST(Quasi, SkipAheadLeapfrogAndImages) {
  for (rvn_int brng : {VSL_BRNG_SOBOL, VSL_BRNG_NIEDERR}) {
    void* whole = quasi(brng, {7});
    const auto all = words_of(whole, 7 * 300);
    // Skips of any count of numbers, not only whole points.
    for (rvn_int skip : {0, 1, 6, 7, 8, 700, 1999}) {
      void* s = quasi(brng, {7});
      ASSERT_EQ(vslSkipAheadStream(s, skip), 0);
      const auto part = words_of(s, 50);
      for (int i = 0; i < 50; ++i) ASSERT_EQ(part[i], all[skip + i]) << brng << " skip " << skip;
      vslDeleteStream(&s);
    }
    // Leapfrog: coordinate k of each point.
    for (int k : {0, 3, 6}) {
      void* s = quasi(brng, {7});
      ASSERT_EQ(vslLeapfrogStream(s, k, 7), 0);
      const auto part = words_of(s, 100);
      for (int i = 0; i < 100; ++i) ASSERT_EQ(part[i], all[i * 7 + k]) << brng << " k " << k;
      vslDeleteStream(&s);
    }
    void* s = quasi(brng, {7});
    EXPECT_EQ(vslLeapfrogStream(s, 0, 8), VSL_RNG_ERROR_LEAPFROG_NSTREAMS_TOO_BIG);
    EXPECT_EQ(vslLeapfrogStream(s, 7, 7), VSL_ERROR_BADARGS);
    EXPECT_EQ(vslLeapfrogStream(s, 0, 3), VSL_ERROR_BADARGS);
    // A saved image goes on with the sequence; its size is the stream's.
    words_of(s, 33);
    std::vector<char> image(static_cast<size_t>(vslGetStreamSize(s)));
    ASSERT_EQ(vslSaveStreamM(s, image.data()), 0);
    void* l = nullptr;
    ASSERT_EQ(vslLoadStreamM(&l, image.data()), 0);
    EXPECT_EQ(words_of(l, 40), std::vector<uint32_t>(all.begin() + 33, all.begin() + 73));
    vslDeleteStream(&l);
    EXPECT_EQ(vslGetStreamStateBrng(s), brng);
    for (void* x : {s, whole}) vslDeleteStream(&x);
  }
}

// The Sobol columns of dimensions 1 to 3 (degrees 0, 1, 2) as the caller
// would give them.
std::vector<uint32_t> sobol_columns3() {
  std::vector<uint32_t> c(96);
  for (int k = 0; k < 32; ++k) c[k] = 1u << (31 - k);
  c[32] = 1u << 31;
  for (int k = 1; k < 32; ++k) c[32 + k] = c[32 + k - 1] ^ (c[32 + k - 1] >> 1);
  c[64] = 1u << 31, c[65] = 3u << 30;  // m = 1, 3 for x^2 + x + 1
  for (int k = 2; k < 32; ++k) c[64 + k] = c[64 + k - 2] ^ (c[64 + k - 2] >> 2) ^ c[64 + k - 1];
  return c;
}

TEST(Quasi, CallersOwnParameters) {
  void* builtin = quasi(VSL_BRNG_SOBOL, {3});
  const auto ref = words_of(builtin, 300);
  vslDeleteStream(&builtin);
  // Direction numbers.
  std::vector<uint32_t> w = {3, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_DIRECTION_NUMBERS};
  const auto cols = sobol_columns3();
  w.insert(w.end(), cols.begin(), cols.end());
  void* s = quasi(VSL_BRNG_SOBOL, w);
  EXPECT_EQ(words_of(s, 300), ref);
  vslDeleteStream(&s);
  // Polynomials and initial numbers: 1, x + 1, x^2 + x + 1; S = 2.
  const std::vector<uint32_t> pm = {3, VSL_USER_QRNG_INITIAL_VALUES,
                                    VSL_USER_PRIMITIVE_POLYMS | VSL_USER_INIT_DIRECTION_NUMBERS, 1, 3, 7, 2,
                                    0, 0, 1, 0, 1, 3};
  s = quasi(VSL_BRNG_SOBOL, pm);
  EXPECT_EQ(words_of(s, 300), ref);
  vslDeleteStream(&s);
  // Niederreiter over the caller's irreducible polynomials x^2 + x + 1 and
  // x: its second dimension is the van der Corput sequence.
  s = quasi(VSL_BRNG_NIEDERR, {2, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_IRRED_POLYMS, 7, 2});
  const auto nw = words_of(s, 8);
  EXPECT_EQ(nw[1], 1u << 31);
  EXPECT_EQ(nw[3], 3u << 30);
  vslDeleteStream(&s);

  struct Bad {
    const char* what;
    rvn_int brng;
    std::vector<uint32_t> words;
  };
  std::vector<uint32_t> even = w;
  even[3 + 32 + 5] |= 1u << (31 - 5 - 1);  // a lower bit than m odd allows
  std::vector<uint32_t> short_numbers(w.begin(), w.end() - 1);
  const Bad bad[] = {
      {"dimension 0", VSL_BRNG_SOBOL, {0}},
      {"dimension past the table", VSL_BRNG_SOBOL, {1112}},
      {"niederreiter past the table", VSL_BRNG_NIEDERR, {319}},
      {"direction number with a stray bit", VSL_BRNG_SOBOL, even},
      {"too few direction numbers", VSL_BRNG_SOBOL, short_numbers},
      {"unknown flags", VSL_BRNG_SOBOL, {2, VSL_USER_QRNG_INITIAL_VALUES, 64}},
      {"even initial number", VSL_BRNG_SOBOL,
       {1, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_PRIMITIVE_POLYMS | VSL_USER_INIT_DIRECTION_NUMBERS, 7, 2, 1, 2}},
      {"reducible polynomial", VSL_BRNG_NIEDERR, {1, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_IRRED_POLYMS, 5}},
      {"missing polynomial", VSL_BRNG_NIEDERR, {2, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_IRRED_POLYMS, 7}},
  };
  for (const Bad& b : bad) {
    void* t = nullptr;
    EXPECT_EQ(vslNewStreamEx(&t, b.brng, static_cast<rvn_int>(b.words.size()), b.words.data()), VSL_ERROR_BADARGS)
        << b.what;
    EXPECT_EQ(t, nullptr) << b.what;
  }
  // No words: dimension 1, the van der Corput sequence.
  void* one = nullptr;
  ASSERT_EQ(vslNewStreamEx(&one, VSL_BRNG_NIEDERR, 0, nullptr), 0);
  EXPECT_EQ(words_of(one, 3), (std::vector<uint32_t>{1u << 31, 3u << 30, 1u << 30}));
  vslDeleteStream(&one);
}

}  // namespace
