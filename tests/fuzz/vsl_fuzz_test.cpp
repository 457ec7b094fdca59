// Random streams, draws and saved images on the real kernel library: every
// generator number around the known ones, seeds of any length, splitting
// with edge arguments, draws with edge parameters, and images whose bytes,
// size word and length are damaged, each image ending where an
// inaccessible page begins (short ones written to a file). No call may crash, hang or read past an image;
// a refused draw leaves its output as it was; a loaded image gives a
// stream that draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "guarded.hpp"
#include "rvn_vsl.h"

namespace {
int g_reports = 0;
}  // namespace

// The program takes over the chain the layer reports through.
extern "C" void xerbla_(const char*, const rvn_int*, int32_t) { ++g_reports; }

namespace {

int calls() {
  const char* c = std::getenv("RVN_FUZZ_CALLS");
  return c ? std::atoi(c) : 3000;
}

const rvn_int kBrngs[] = {VSL_BRNG_MCG31,    VSL_BRNG_R250,      VSL_BRNG_MRG32K3A, VSL_BRNG_MCG59,
                          VSL_BRNG_WH,       VSL_BRNG_MT19937,   VSL_BRNG_MT2203,   VSL_BRNG_SOBOL,
                          VSL_BRNG_NIEDERR,  VSL_BRNG_SFMT19937, VSL_BRNG_ARS5,     VSL_BRNG_PHILOX4X32X10,
                          VSL_BRNG_IABSTRACT, 0,                 1,                 VSL_BRNG_INC - 1};

double draw_real(std::mt19937_64& g) {
  static const double pool[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e-300, 1e300, 1e12, -1e12,
                                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()};
  if (g() % 3 == 0) return std::uniform_real_distribution<double>(-10, 10)(g);
  return pool[g() % (sizeof pool / sizeof pool[0])];
}

// A stream of a random generator and seed, or null when refused.
void* new_stream(std::mt19937_64& g) {
  const rvn_int brng = kBrngs[g() % (sizeof kBrngs / sizeof kBrngs[0])] + (g() % 16 == 0 ? 1 : 0);
  std::vector<uint32_t> words(g() % 12);
  for (auto& w : words) w = g() % 4 == 0 ? static_cast<uint32_t>(g() % 50) : static_cast<uint32_t>(g());
  void* s = nullptr;
  const int32_t st = vslNewStreamEx(&s, brng, static_cast<rvn_int>(words.size()), words.data());
  EXPECT_LE(st, 0);
  if (st != 0) {
    EXPECT_EQ(s, nullptr);
    return nullptr;
  }
  return s;
}

// One draw of a random distribution with random parameters: a refusal
// leaves the output untouched.
void draw(std::mt19937_64& g, void* s) {
  constexpr int kN = 16;
  double r[kN * 3];
  int32_t ir[kN];
  std::fill(r, r + kN * 3, -99.0);
  std::fill(ir, ir + kN, -99);
  const double a = draw_real(g), b = draw_real(g), c = draw_real(g), d = draw_real(g);
  const rvn_int method = static_cast<rvn_int>(g() % 4);
  const double lambdas[kN] = {a, b, c, d, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const double t[9] = {a, 0, 0, b, c, 0, d, 1, 1}, mean[3] = {0, 0, 0};
  const std::function<int32_t()> calls[] = {
      [&] { return vdRngUniform(method, s, kN, r, a, b); },
      [&] { return vdRngGaussian(method, s, kN, r, a, b); },
      [&] { return vdRngExponential(0, s, kN, r, a, b); },
      [&] { return vdRngLognormal(method % 2, s, kN, r, a, b, c, d); },
      [&] { return vdRngWeibull(0, s, kN, r, a, b, c); },
      [&] { return vdRngGamma(0, s, kN, r, a, b, c); },
      [&] { return vdRngBeta(0, s, kN, r, a, b, c, d); },
      [&] { return vdRngGaussianMV(method % 3, s, kN / 3, r, 3, static_cast<rvn_int>(g() % 3), mean, g() % 8 ? t : nullptr); },
      [&] { return viRngPoisson(method % 2, s, kN, ir, a); },
      [&] { return viRngPoissonV(0, s, kN, ir, lambdas); },
      [&] { return viRngBinomial(0, s, kN, ir, static_cast<int32_t>(g() % 100), a); },
      [&] { return viRngNegbinomial(0, s, kN, ir, a, b); },
      [&] { return viRngGeometric(0, s, kN, ir, a); },
      [&] { return viRngBernoulli(0, s, kN, ir, a); },
      [&] { return viRngUniformBits32(0, s, kN, reinterpret_cast<uint32_t*>(ir)); },
  };
  const int32_t st = calls[g() % (sizeof calls / sizeof calls[0])]();
  if (st < 0) {
    EXPECT_TRUE(std::all_of(r, r + kN * 3, [](double v) { return v == -99.0; }));
    EXPECT_TRUE(std::all_of(ir, ir + kN, [](int32_t v) { return v == -99; }));
  }
}

// Splits a stream with random, mostly edge, arguments.
void split(std::mt19937_64& g, void* s) {
  if (g() % 2) {
    const rvn_int nstreams = fuzz::draw_int(g);
    EXPECT_LE(vslLeapfrogStream(s, fuzz::draw_int(g), nstreams), 0);
  } else {
    const rvn_int n = g() % 2 ? static_cast<rvn_int>(g() % 5000) : fuzz::draw_int(g);
    EXPECT_LE(vslSkipAheadStream(s, n), 0);
  }
}

// Saves a stream, damages its image and loads it from a block that ends
// where an inaccessible page begins.
void image(std::mt19937_64& g, void* s, fuzz::Guarded& cells) {
  const int32_t size = vslGetStreamSize(s);
  ASSERT_GT(size, 0);
  std::vector<char> img(static_cast<size_t>(size));
  if (vslSaveStreamM(s, img.data()) != 0) return;  // not every stream saves
  switch (g() % 5) {
    case 0: break;
    case 1: img[g() % img.size()] ^= static_cast<char>(1 + g() % 255); break;
    case 2: {
      const uint32_t word = g() % 2 ? static_cast<uint32_t>(g()) : static_cast<uint32_t>(size + (g() % 64) - 32);
      std::memcpy(img.data() + 12, &word, sizeof word);
      break;
    }
    case 3: {
      // A memory block shorter than its own header says cannot be told
      // apart; a short file can, and is refused.
      img.resize(g() % img.size());
      const char* dir = std::getenv("TMPDIR");
      const std::string path = std::string(dir ? dir : "/tmp") + "/rvn_vsl_fuzz_" + std::to_string(::getpid());
      if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(img.data(), 1, img.size(), f);
        std::fclose(f);
      }
      void* l = nullptr;
      EXPECT_LT(vslLoadStreamF(&l, path.c_str()), 0);
      EXPECT_EQ(l, nullptr);
      std::remove(path.c_str());
      return;
    }
    default: img.assign(img.size(), static_cast<char>(g())); break;
  }
  if (img.size() < 24) return;  // the loader reads a whole header, as it must
  const size_t page = cells.page(), pages = (img.size() + page - 1) / page;
  auto* base = static_cast<unsigned char*>(
      mmap(nullptr, (pages + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(base, MAP_FAILED);
  mprotect(base + pages * page, page, PROT_NONE);
  unsigned char* at = base + pages * page - img.size();
  std::memcpy(at, img.data(), img.size());
  void* l = nullptr;
  const int32_t st = vslLoadStreamM(&l, reinterpret_cast<const char*>(at));
  EXPECT_LE(st, 0);
  if (st == 0) {
    double u[8];
    EXPECT_EQ(vdRngUniform(0, l, 8, u, 0.0, 1.0), 0);
    vslDeleteStream(&l);
  } else {
    EXPECT_EQ(l, nullptr);
  }
  munmap(base, (pages + 1) * page);
}

TEST(VslFuzz, StreamsDrawsAndImages) {
  std::mt19937_64 g(20260101);
  fuzz::Guarded cells(1);
  const int n = calls();
  for (int i = 0; i < n; ++i) {
    void* s = new_stream(g);
    if (s == nullptr) continue;
    for (int k = 0; k < 4; ++k) {
      switch (g() % 3) {
        case 0: draw(g, s); break;
        case 1: split(g, s); break;
        default: image(g, s, cells); break;
      }
    }
    EXPECT_EQ(vslDeleteStream(&s), 0);
  }
}

}  // namespace
