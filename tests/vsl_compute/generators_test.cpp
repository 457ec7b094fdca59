// Basic generators, stream splitting, copies, abstract streams, registered
// generators and saved images, through the layer on the stand-in kernels.
#include <gtest/gtest.h>

#include <Random123/philox.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "rvn_vsl.h"

namespace {

std::vector<uint32_t> bits(void* s, rvn_int n) {
  std::vector<uint32_t> out(static_cast<size_t>(n));
  EXPECT_EQ(viRngUniformBits(0, s, n, reinterpret_cast<uint32_t*>(out.data())), 0);
  return out;
}
std::vector<double> uniforms(void* s, rvn_int n) {
  std::vector<double> out(static_cast<size_t>(n));
  EXPECT_EQ(vdRngUniform(0, s, n, out.data(), 0.0, 1.0), 0);
  return out;
}
void* stream(rvn_int brng, rvn_int seed) {
  void* s = nullptr;
  EXPECT_EQ(vslNewStream(&s, brng, seed), 0);
  return s;
}

TEST(Generators, KnownFirstOutputs) {
  void* mt = stream(VSL_BRNG_MT19937, 5489);
  const auto m = bits(mt, 10000);
  EXPECT_EQ(m[0], 3499211612u);
  EXPECT_EQ(m[1], 581869302u);
  EXPECT_EQ(m[9999], 4123659995u);  // the engine's defining check value
  // Several words seed it by its authors' init_by_array: their published
  // answers for the key {0x123, 0x234, 0x345, 0x456} (words 1 to 5 and
  // 1000), and for a seed of two words, 2^32 + 0x89abcdef as {0x89abcdef, 1}.
  void* keyed_mt = nullptr;
  const uint32_t mt_key[4] = {0x123, 0x234, 0x345, 0x456};
  ASSERT_EQ(vslNewStreamEx(&keyed_mt, VSL_BRNG_MT19937, 4, mt_key), 0);
  const auto km = bits(keyed_mt, 1000);
  EXPECT_EQ(std::vector<uint32_t>(km.begin(), km.begin() + 5),
            (std::vector<uint32_t>{1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u}));
  EXPECT_EQ(km[999], 3460025646u);
  void* two_words = stream(VSL_BRNG_MT19937, (rvn_int{1} << 32) + 0x89abcdef);
  EXPECT_EQ(bits(two_words, 3), (std::vector<uint32_t>{2713819362u, 1125689104u, 3376571757u}));
  for (void* s : {keyed_mt, two_words}) vslDeleteStream(&s);

  void* mcg = stream(VSL_BRNG_MCG31, 1);
  uint64_t x = 1;
  for (uint32_t v : bits(mcg, 100)) {
    x = x * 1132489760 % 2147483647;
    ASSERT_EQ(v, x);
  }

  // MRG32k3a against the recurrence written out.
  void* mrg = nullptr;
  const uint32_t seeds[6] = {12345, 12345, 12345, 12345, 12345, 12345};
  ASSERT_EQ(vslNewStreamEx(&mrg, VSL_BRNG_MRG32K3A, 6, seeds), 0);
  int64_t s1[3] = {12345, 12345, 12345}, s2[3] = {12345, 12345, 12345};
  const int64_t m1 = 4294967087, m2 = 4294944443;
  for (double u : uniforms(mrg, 50)) {
    int64_t p1 = ((1403580 * s1[1] - 810728 * s1[0]) % m1 + m1) % m1;
    int64_t p2 = ((527612 * s2[2] - 1370589 * s2[0]) % m2 + m2) % m2;
    s1[0] = s1[1], s1[1] = s1[2], s1[2] = p1;
    s2[0] = s2[1], s2[1] = s2[2], s2[2] = p2;
    ASSERT_DOUBLE_EQ(u, static_cast<double>(p1 > p2 ? p1 - p2 : p1 - p2 + m1) / (m1 + 1.0));
  }

  // Philox4x32-10: the published answer for key and counter 0, then a
  // keyed stream against the Random123 function itself.
  void* ph = stream(VSL_BRNG_PHILOX4X32X10, 0);
  const auto p = bits(ph, 4);
  EXPECT_EQ(p, (std::vector<uint32_t>{0x6627e8d5u, 0xe169c58du, 0xbc57ac4cu, 0x9b00dbd8u}));
  void* keyed = nullptr;
  const uint32_t key[2] = {0xdeadbeef, 0x12345678};
  ASSERT_EQ(vslNewStreamEx(&keyed, VSL_BRNG_PHILOX4X32X10, 2, key), 0);
  const auto k = bits(keyed, 8);
  r123::Philox4x32 f;
  for (uint32_t c = 0; c < 2; ++c) {
    const auto ref = f({{c, 0, 0, 0}}, {{key[0], key[1]}});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(k[c * 4 + i], ref[i]);
  }
  // SFMT19937: the published first outputs for the seed 1234.
  void* sf = stream(VSL_BRNG_SFMT19937, 1234);
  EXPECT_EQ(bits(sf, 5), (std::vector<uint32_t>{3440181298u, 1564997079u, 1510669302u, 2930277156u, 1452439940u}));
  vslDeleteStream(&sf);
  // R250: each word the xor of the words 250 and 103 before it.
  void* r250 = stream(VSL_BRNG_R250, 99);
  const auto w = bits(r250, 1000);
  for (size_t i = 250; i < w.size(); ++i) ASSERT_EQ(w[i], w[i - 250] ^ w[i - 103]) << i;
  EXPECT_EQ(vslSkipAheadStream(r250, 5), VSL_RNG_ERROR_SKIPAHEAD_UNSUPPORTED);
  for (void* s : {mt, mcg, mrg, ph, keyed, r250}) EXPECT_EQ(vslDeleteStream(&s), 0);
}

// Philox4x32-10 seeded with the whole key and counter (two key words, four
// counter words): Random123's published known answers, then the counter's
// top bits kept across 2^126 and the wrap at 2^128, by drawing and by
// skipping, against the Random123 function.
TEST(Generators, PhiloxTheWholeCounter) {
  struct Case {
    uint32_t seed[6];
    uint32_t answer[4];
  };
  const Case known[] = {
      {{0, 0, 0, 0, 0, 0}, {0x6627e8d5u, 0xe169c58du, 0xbc57ac4cu, 0x9b00dbd8u}},
      {{0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu},
       {0x408f276du, 0x41c83b0eu, 0xa20bc7c6u, 0x6d5451fdu}},
      {{0xa4093822u, 0x299f31d0u, 0x243f6a88u, 0x85a308d3u, 0x13198a2eu, 0x03707344u},
       {0xd16cfe09u, 0x94fdccebu, 0x5001e420u, 0x24126ea1u}},
  };
  for (const Case& c : known) {
    void* s = nullptr;
    ASSERT_EQ(vslNewStreamEx(&s, VSL_BRNG_PHILOX4X32X10, 6, c.seed), 0);
    EXPECT_EQ(bits(s, 4), std::vector<uint32_t>(c.answer, c.answer + 4)) << std::hex << c.seed[0];
    vslDeleteStream(&s);
  }

  using Ctr = r123::Philox4x32::ctr_type;
  const r123::Philox4x32::key_type key = {{0x01234567u, 0x89abcdefu}};
  const auto block = [&](Ctr c) {
    const auto v = r123::Philox4x32()(c, key);
    return std::vector<uint32_t>(v.v, v.v + 4);
  };
  const auto from = [&](Ctr c) {
    const uint32_t seed[6] = {key[0], key[1], c[0], c[1], c[2], c[3]};
    void* s = nullptr;
    EXPECT_EQ(vslNewStreamEx(&s, VSL_BRNG_PHILOX4X32X10, 6, seed), 0);
    return s;
  };
  const Ctr below_2_126 = {{0xffffffffu, 0xffffffffu, 0xffffffffu, 0x3fffffffu}};
  const Ctr at_2_126 = {{0, 0, 0, 0x40000000u}}, next = {{1, 0, 0, 0x40000000u}};
  const Ctr last = {{0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu}}, zero = {{0, 0, 0, 0}};
  struct Run {
    Ctr start;
    rvn_int skip;  // words skipped before drawing
    std::vector<Ctr> blocks;
  };
  const Run runs[] = {
      {below_2_126, 0, {below_2_126, at_2_126, next}},
      {below_2_126, 4, {at_2_126, next}},
      {below_2_126, 5, {at_2_126, next}},  // one word into the block
      {zero, 0, {zero, {{1, 0, 0, 0}}}},
      {last, 0, {last, zero}},
      {last, 4, {zero}},
  };
  for (const Run& run : runs) {
    std::vector<uint32_t> want;
    for (const Ctr& c : run.blocks) {
      const auto b = block(c);
      want.insert(want.end(), b.begin(), b.end());
    }
    want.erase(want.begin(), want.begin() + run.skip % 4);
    const auto n = static_cast<rvn_int>(want.size());
    // Whole runs (the block path) and word by word (the single-word path),
    // words and uniform numbers.
    void* s = from(run.start);
    ASSERT_EQ(vslSkipAheadStream(s, run.skip), 0);
    EXPECT_EQ(bits(s, n), want) << std::hex << run.start[3] << " " << run.skip;
    vslDeleteStream(&s);
    s = from(run.start);
    ASSERT_EQ(vslSkipAheadStream(s, run.skip), 0);
    for (rvn_int i = 0; i < n; ++i) EXPECT_EQ(bits(s, 1)[0], want[static_cast<size_t>(i)]) << i;
    vslDeleteStream(&s);
    s = from(run.start);
    ASSERT_EQ(vslSkipAheadStream(s, run.skip), 0);
    const auto u = uniforms(s, n);
    void* t = from(run.start);
    ASSERT_EQ(vslSkipAheadStream(t, run.skip), 0);
    for (rvn_int i = 0; i < n; ++i) EXPECT_EQ(uniforms(t, 1)[0], u[static_cast<size_t>(i)]) << i;
    vslDeleteStream(&s);
    vslDeleteStream(&t);
  }
  // A copy and a saved image keep the top bits.
  void* s = from(below_2_126);
  ASSERT_EQ(vslSkipAheadStream(s, 6), 0);
  void* copy = nullptr;
  ASSERT_EQ(vslCopyStream(&copy, s), 0);
  std::vector<char> image(static_cast<size_t>(vslGetStreamSize(s)));
  ASSERT_EQ(vslSaveStreamM(s, image.data()), 0);
  void* loaded = nullptr;
  ASSERT_EQ(vslLoadStreamM(&loaded, image.data()), 0);
  auto want = block(at_2_126);
  const auto b = block(next);
  want.insert(want.end(), b.begin(), b.end());
  want.erase(want.begin(), want.begin() + 2);
  EXPECT_EQ(bits(copy, 6), want);
  EXPECT_EQ(bits(loaded, 6), want);
  for (void* p : {s, copy, loaded}) vslDeleteStream(&p);
}

TEST(Generators, SkipAheadAndLeapfrog) {
  for (rvn_int brng : {VSL_BRNG_MCG31, VSL_BRNG_MRG32K3A, VSL_BRNG_MCG59, VSL_BRNG_MT19937, VSL_BRNG_PHILOX4X32X10,
                       VSL_BRNG_SFMT19937}) {
    void* a = stream(brng, 777);
    void* b = stream(brng, 777);
    const auto whole = uniforms(a, 1037);
    ASSERT_EQ(vslSkipAheadStream(b, 1000), 0) << brng;
    const auto tail = uniforms(b, 37);
    for (int i = 0; i < 37; ++i) ASSERT_EQ(tail[i], whole[1000 + i]) << brng;
    vslDeleteStream(&a);
    vslDeleteStream(&b);
  }
  for (rvn_int brng : {VSL_BRNG_MCG31, VSL_BRNG_MCG59}) {
    void* whole = stream(brng, 42);
    const auto ref = uniforms(whole, 60);
    for (int k = 0; k < 3; ++k) {
      void* s = stream(brng, 42);
      ASSERT_EQ(vslLeapfrogStream(s, k, 3), 0);
      const auto part = uniforms(s, 20);
      for (int i = 0; i < 20; ++i) ASSERT_EQ(part[i], ref[k + 3 * i]) << brng << " " << k;
      vslDeleteStream(&s);
    }
    vslDeleteStream(&whole);
  }
  void* mt = stream(VSL_BRNG_MT19937, 1);
  EXPECT_EQ(vslLeapfrogStream(mt, 0, 2), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
  // Skipped by generation: a skip that could not end soon is refused.
  EXPECT_EQ(vslSkipAheadStream(mt, rvn_int{1} << 62), VSL_RNG_ERROR_SKIPAHEAD_UNSUPPORTED);
  EXPECT_EQ(vslGetStreamStateBrng(mt), VSL_BRNG_MT19937);
  vslDeleteStream(&mt);
  void* s = nullptr;
  EXPECT_EQ(vslNewStream(&s, VSL_BRNG_WH, 1), VSL_RNG_ERROR_BRNG_NOT_SUPPORTED);
  EXPECT_EQ(vslNewStream(&s, 12345, 1), VSL_RNG_ERROR_INVALID_BRNG_INDEX);
}

// MT19937's words and numbers against the standard engine over calls of
// lengths around its refill of 624 words: from a fresh stream, from the
// middle of a refill (skip-ahead), seeded with one word and with several,
// each call continuing the last and followed by a number drawn alone.
TEST(Generators, MT19937FollowsTheEngineAcrossRefills) {
  struct Case {
    std::vector<uint32_t> seed;
    rvn_int skip;
    std::vector<rvn_int> calls;
  };
  const Case cases[] = {
      {{5489}, 0, {624, 623, 1, 2}},
      {{1}, 0, {1, 3, 226, 1, 397, 2000}},
      {{4357}, 227, {400, 4, 5, 1247}},
      {{20260101}, 623, {1, 1, 1248, 3}},
      {{7, 8, 9}, 1000, {5003, 625}},
  };
  for (const Case& c : cases) {
    // The reference: the engine itself for one word; for several (whose
    // seeding the known answers check), another stream of the seed drawn a
    // word a call, so that the words do not depend on the calls' sizes.
    std::mt19937 engine(c.seed[0]);
    void* word_by_word = nullptr;
    if (c.seed.size() > 1)
      ASSERT_EQ(vslNewStreamEx(&word_by_word, VSL_BRNG_MT19937, static_cast<rvn_int>(c.seed.size()), c.seed.data()), 0);
    const auto reference = [&] {
      if (word_by_word == nullptr) return static_cast<uint32_t>(engine());
      uint32_t v = 0;
      EXPECT_EQ(viRngUniformBits32(0, word_by_word, 1, &v), 0);
      return v;
    };
    for (rvn_int k = 0; k < c.skip; ++k) reference();
    void* s[3];
    for (void*& one : s) {
      ASSERT_EQ(vslNewStreamEx(&one, VSL_BRNG_MT19937, static_cast<rvn_int>(c.seed.size()), c.seed.data()), 0);
      ASSERT_EQ(vslSkipAheadStream(one, c.skip), 0);
    }
    for (rvn_int n : c.calls) {
      std::vector<uint32_t> want(static_cast<size_t>(n)), w32(want.size()), w(want.size());
      std::vector<double> u(want.size());
      for (auto& v : want) v = reference();
      ASSERT_EQ(viRngUniformBits32(0, s[0], n, w32.data()), 0);
      ASSERT_EQ(viRngUniformBits(0, s[1], n, w.data()), 0);
      ASSERT_EQ(vdRngUniform(0, s[2], n, u.data(), 0.0, 1.0), 0);
      for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(w32[i], want[i]) << c.seed[0] << " " << n << " " << i;
        ASSERT_EQ(w[i], want[i]) << c.seed[0] << " " << n << " " << i;
        ASSERT_EQ(u[i], (static_cast<double>(want[i]) + 0.5) * 0x1p-32) << c.seed[0] << " " << n << " " << i;
      }
      // One number alone, from the engine's own call.
      const uint32_t next = reference();
      for (void* one : s) {
        int32_t k = 0;
        ASSERT_EQ(viRngUniform(0, one, 1, &k, 0, 1 << 30), 0);
        EXPECT_EQ(k, static_cast<int32_t>(std::floor((static_cast<double>(next) + 0.5) * 0x1p-32 * (1 << 30))));
      }
    }
    for (void*& one : s) vslDeleteStream(&one);
    if (word_by_word != nullptr) vslDeleteStream(&word_by_word);
  }
}

// The non-deterministic generator's words are independent: of 2^20
// consecutive words, independent ones repeat their predecessor 0.0002
// times on average (3 or more once in some 10^12 runs). Its uniform
// numbers stay in (0, 1).
TEST(Generators, NonDeterministicWordsDoNotRepeat) {
  void* s = stream(VSL_BRNG_NONDETERM, 0);
  ASSERT_NE(s, nullptr);
  constexpr rvn_int n = 1 << 20;
  std::vector<uint32_t> w(n);
  ASSERT_EQ(viRngUniformBits32(0, s, n, w.data()), 0);
  int repeats = 0;
  for (rvn_int i = 1; i < n; ++i) repeats += w[static_cast<size_t>(i)] == w[static_cast<size_t>(i - 1)];
  EXPECT_LE(repeats, 2);
  const auto u = uniforms(s, 1000);
  for (double v : u) EXPECT_TRUE(v > 0 && v < 1) << v;
  vslDeleteStream(&s);
}

TEST(Generators, CopiesContinueTheSequence) {
  void* a = stream(VSL_BRNG_MRG32K3A, 9);
  uniforms(a, 10);
  void* b = nullptr;
  ASSERT_EQ(vslCopyStream(&b, a), 0);
  EXPECT_EQ(uniforms(a, 20), uniforms(b, 20));
  void* c = stream(VSL_BRNG_MRG32K3A, 1);
  ASSERT_EQ(vslCopyStreamState(c, a), 0);
  EXPECT_EQ(uniforms(a, 5), uniforms(c, 5));
  void* d = stream(VSL_BRNG_MCG31, 1);
  EXPECT_EQ(vslCopyStreamState(d, a), VSL_RNG_ERROR_BRNGS_INCOMPATIBLE);
  for (void* s : {a, b, c, d}) vslDeleteStream(&s);
}

}  // namespace

namespace {

std::string temp_path(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/rvn_vsl_" + name + "_" + std::to_string(::getpid());
}

std::vector<char> read_file(const std::string& path) {
  std::vector<char> out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
  }
  return out;
}
void write_file(const std::string& path, const std::vector<char>& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

TEST(Persistence, ImagesLoadBackIntoTheSameSequence) {
  for (rvn_int brng : {VSL_BRNG_MCG31, VSL_BRNG_MRG32K3A, VSL_BRNG_MT19937, VSL_BRNG_PHILOX4X32X10,
                       VSL_BRNG_SFMT19937}) {
    void* s = stream(brng, 2024);
    uniforms(s, 123);
    // Memory.
    const int32_t size = vslGetStreamSize(s);
    ASSERT_GT(size, 0);
    std::vector<char> image(static_cast<size_t>(size));
    ASSERT_EQ(vslSaveStreamM(s, image.data()), 0);
    void* m = nullptr;
    ASSERT_EQ(vslLoadStreamM(&m, image.data()), 0);
    // File, through the Fortran name with a blank-padded name.
    const std::string path = temp_path("image");
    ASSERT_EQ(vslSaveStreamF(s, path.c_str()), 0);
    const std::string padded = path + "    ";
    void* f = nullptr;
    ASSERT_EQ(vslloadstreamf_(&f, padded.c_str(), static_cast<int32_t>(padded.size())), 0);
    const auto next = uniforms(s, 50);
    EXPECT_EQ(uniforms(m, 50), next) << brng;
    EXPECT_EQ(uniforms(f, 50), next) << brng;
    std::remove(path.c_str());
    for (void* x : {s, m, f}) vslDeleteStream(&x);
  }
}

TEST(Persistence, DamagedImagesAreRefused) {
  void* s = stream(VSL_BRNG_MT19937, 5);
  const std::string path = temp_path("damaged");
  ASSERT_EQ(vslSaveStreamF(s, path.c_str()), 0);
  const auto good = read_file(path);
  ASSERT_EQ(good.size(), static_cast<size_t>(vslGetStreamSize(s)));
  struct Case {
    const char* what;
    std::vector<char> data;
  };
  std::vector<char> flipped = good, foreign(good.size(), 'x'), longer = good, version = good;
  flipped[good.size() / 2] ^= 1;
  longer.push_back(0);
  version[8] = 9;
  const Case cases[] = {
      {"empty", {}},
      {"header cut", std::vector<char>(good.begin(), good.begin() + 10)},
      {"record cut", std::vector<char>(good.begin(), good.end() - 1)},
      {"a changed byte", flipped},
      {"another format", foreign},
      {"trailing bytes", longer},
  };
  for (const Case& c : cases) {
    write_file(path, c.data);
    void* l = nullptr;
    EXPECT_EQ(vslLoadStreamF(&l, path.c_str()), VSL_RNG_ERROR_BAD_FILE_FORMAT) << c.what;
    EXPECT_EQ(l, nullptr) << c.what;
  }
  write_file(path, version);
  void* l = nullptr;
  EXPECT_EQ(vslLoadStreamF(&l, path.c_str()), VSL_RNG_ERROR_UNSUPPORTED_FILE_VER);
  std::remove(path.c_str());
  EXPECT_EQ(vslLoadStreamF(&l, path.c_str()), VSL_RNG_ERROR_FILE_OPEN);
  // Memory images are checked the same way.
  EXPECT_EQ(vslLoadStreamM(&l, flipped.data()), VSL_RNG_ERROR_BAD_MEM_FORMAT);
  EXPECT_EQ(vslLoadStreamM(&l, foreign.data()), VSL_RNG_ERROR_BAD_MEM_FORMAT);
  // A size word other than the generator's image size is refused before
  // anything past the record is read: each image below lies in a block of
  // exactly its real size (the sanitizer build sees any read past it).
  for (uint32_t size : {0x10000u, static_cast<uint32_t>(good.size() + 8), static_cast<uint32_t>(good.size() - 8)}) {
    auto* block = static_cast<char*>(std::malloc(good.size()));
    std::memcpy(block, good.data(), good.size());
    std::memcpy(block + 12, &size, sizeof size);
    EXPECT_EQ(vslLoadStreamM(&l, block), VSL_RNG_ERROR_BAD_MEM_FORMAT) << size;
    EXPECT_EQ(l, nullptr);
    std::free(block);
  }
  vslDeleteStream(&s);
}

// An abstract stream reads the caller's buffer and refills it through the
// call-back.
double g_next = 0;
int32_t refill(void*, rvn_int* n, double* buf, rvn_int*, rvn_int*, rvn_int*) {
  for (rvn_int i = 0; i < *n; ++i) buf[i] = (g_next += 0.5);
  return static_cast<int32_t>(*n);
}

TEST(Streams, AbstractStreamsUseTheBuffer) {
  double buf[4] = {1, 2, 3, 4};
  void* s = nullptr;
  ASSERT_EQ(vsldNewAbstractStream(&s, 4, buf, 0.0, 10.0, reinterpret_cast<void*>(&refill)), 0);
  g_next = 4;
  double r[6];
  ASSERT_EQ(vdRngUniform(0, s, 6, r, 0.0, 10.0), 0);
  const double want[6] = {1, 2, 3, 4, 4.5, 5};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(r[i], want[i], 1e-12);
  EXPECT_EQ(vslGetStreamStateBrng(s), VSL_BRNG_DABSTRACT);
  std::vector<char> image(1024);
  EXPECT_EQ(vslSaveStreamM(s, image.data()), VSL_RNG_ERROR_BRNG_NOT_SUPPORTED);
  vslDeleteStream(&s);
}

// A registered generator: a 32-bit linear congruential one.
int32_t lcg_init(int32_t, void* state, int32_t n, const uint32_t* p) {
  *static_cast<uint32_t*>(state) = n > 0 ? p[0] : 1;
  return 0;
}
uint32_t lcg_step(void* state) {
  auto& x = *static_cast<uint32_t*>(state);
  x = x * 1664525u + 1013904223u;
  return x;
}
int32_t lcg_d(void* state, int32_t n, double* r, double a, double b) {
  for (int32_t i = 0; i < n; ++i) r[i] = a + (b - a) * ((lcg_step(state) + 0.5) / 4294967296.0);
  return 0;
}
int32_t lcg_i(void* state, int32_t n, uint32_t* r) {
  for (int32_t i = 0; i < n; ++i) r[i] = lcg_step(state);
  return 0;
}

TEST(Streams, RegisteredGenerators) {
  const int32_t before = vslGetNumRegBrngs();
  VSLBRngProperties p{4, 1, 1, 4, 32, lcg_init, nullptr, lcg_d, lcg_i};
  const int32_t brng = vslRegisterBrng(&p);
  ASSERT_GT(brng, 0);
  EXPECT_EQ(vslGetNumRegBrngs(), before + 1);
  VSLBRngProperties q{};
  EXPECT_EQ(vslGetBrngProperties(brng, &q), 0);
  EXPECT_EQ(q.dBRng, lcg_d);
  void* s = nullptr;
  ASSERT_EQ(vslNewStream(&s, brng, 7), 0);
  uint32_t x = 7;
  for (uint32_t v : bits(s, 10)) EXPECT_EQ(v, x = x * 1664525u + 1013904223u);
  double u;
  ASSERT_EQ(vdRngUniform(0, s, 1, &u, 0.0, 1.0), 0);
  EXPECT_DOUBLE_EQ(u, ((x * 1664525u + 1013904223u) + 0.5) / 4294967296.0);
  // Its state is saved with the stream.
  std::vector<char> image(static_cast<size_t>(vslGetStreamSize(s)));
  ASSERT_EQ(vslSaveStreamM(s, image.data()), 0);
  void* t = nullptr;
  ASSERT_EQ(vslLoadStreamM(&t, image.data()), 0);
  EXPECT_EQ(bits(s, 5), bits(t, 5));
  VSLBRngProperties bad = p;
  bad.WordSize = 3;
  EXPECT_EQ(vslRegisterBrng(&bad), VSL_RNG_ERROR_BAD_WORD_SIZE);
  vslDeleteStream(&s);
  vslDeleteStream(&t);
}

}  // namespace
