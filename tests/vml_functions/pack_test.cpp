// Pack and unpack through the library and the stand-in kernels, in every
// precision and name variant: the increment (also 0 and negative, from a
// pointer into the middle), index and mask forms; elements that the
// selector leaves out keep their values.

#include <map>

#include "rows.hpp"
#include "support.hpp"

namespace vml_functions {
namespace {

size_t element_size(char p) { return p == 's' ? 4 : p == 'z' ? 16 : 8; }

// Element k of a vector of precision p: the value k (complex: k - ki).
void put(char p, unsigned char* at, double k) {
  switch (p) {
    case 's': {
      const float v = static_cast<float>(k);
      std::memcpy(at, &v, 4);
      break;
    }
    case 'd': std::memcpy(at, &k, 8); break;
    case 'c': {
      const float v[2] = {static_cast<float>(k), static_cast<float>(-k)};
      std::memcpy(at, v, 8);
      break;
    }
    default: {
      const double v[2] = {k, -k};
      std::memcpy(at, v, 16);
    }
  }
}

constexpr double kUntouched = -7;

struct Vector {
  char p;
  std::vector<unsigned char> bytes;
  Vector(char prec, int count, bool numbered) : p(prec), bytes(count * element_size(prec)) {
    for (int i = 0; i < count; ++i) put(p, at(i), numbered ? i : kUntouched);
  }
  unsigned char* at(int i) { return bytes.data() + i * element_size(p); }
  // True when element i holds the value k.
  bool holds(int i, double k) {
    std::vector<unsigned char> want(element_size(p));
    put(p, want.data(), k);
    return std::memcmp(at(i), want.data(), want.size()) == 0;
  }
};

const Row& row(const std::string& name) {
  static const std::map<std::string, const Row*> by_name = [] {
    std::map<std::string, const Row*> m;
    for (const Row& r : rows()) m[r.name] = &r;
    return m;
  }();
  return *by_name.at(name);
}

// y after the call, as the values its elements hold (kUntouched for those
// that keep theirs).
std::vector<double> values(Vector& y, int count) {
  std::vector<double> out;
  for (int i = 0; i < count; ++i) {
    double k = kUntouched;
    for (int v = 0; v < 64; ++v) {
      if (y.holds(i, v)) k = v;
    }
    out.push_back(k);
  }
  return out;
}

constexpr double U = kUntouched;

class Vml2Pack : public Vml2, public ::testing::WithParamInterface<std::tuple<char, int>> {
 protected:
  char p() const { return std::get<0>(GetParam()); }
  int variant() const { return std::get<1>(GetParam()); }
  std::string name(const char* form) const { return std::string("v") + p() + form; }
  void call(const char* form, rvn_int n, void* a, void* third, void* fourth) {
    void* slots[3] = {a, third, fourth};
    row(name(form)).call(variant(), n, slots, RVN_VML_EP);
  }
  std::string where() const { return std::string(" in v") + p() + " (" + kVariantNames[variant()] + ")"; }
};

TEST_P(Vml2Pack, StridedPackAndUnpack) {
  struct Case {
    rvn_int n, inc;
    int from;  // where the strided vector's address points
    std::vector<double> packed;
  };
  const Case cases[] = {
      {4, 3, 0, {0, 3, 6, 9}},
      {3, 1, 2, {2, 3, 4}},
      {4, 0, 5, {5, 5, 5, 5}},
      {4, -2, 10, {10, 8, 6, 4}},
  };
  for (const Case& k : cases) {
    Vector a(p(), 12, true), y(p(), 6, false);
    rvn_int inc = k.inc;
    call("PackI", k.n, a.at(k.from), &inc, y.bytes.data());
    std::vector<double> want = k.packed;
    want.resize(6, U);
    EXPECT_EQ(values(y, 6), want) << "PackI inc " << k.inc << where();

    // Unpack the consecutive 0, 1, ... to the same places.
    Vector src(p(), 6, true), dst(p(), 12, false);
    call("UnpackI", k.n, src.bytes.data(), dst.at(k.from), &inc);
    std::vector<double> spread(12, U);  // with increment 0, the last element written stays
    for (rvn_int i = 0; i < k.n; ++i) spread[static_cast<int>(k.packed[i])] = static_cast<double>(i);
    EXPECT_EQ(values(dst, 12), spread) << "UnpackI inc " << k.inc << where();
  }
  EXPECT_TRUE(reports().empty());
}

TEST_P(Vml2Pack, IndexedPackAndUnpack) {
  Vector a(p(), 12, true), y(p(), 6, false);
  rvn_int index[] = {5, 0, 11, 3, 3};
  call("PackV", 5, a.bytes.data(), index, y.bytes.data());
  EXPECT_EQ(values(y, 6), (std::vector<double>{5, 0, 11, 3, 3, U})) << where();

  Vector src(p(), 6, true), dst(p(), 12, false);
  call("UnpackV", 4, src.bytes.data(), dst.bytes.data(), index);
  EXPECT_EQ(values(dst, 12), (std::vector<double>{1, U, U, 3, U, 0, U, U, U, U, U, 2})) << where();
}

// A mask element other than 0 chooses; the count is that of the mask.
TEST_P(Vml2Pack, MaskedPackAndUnpack) {
  rvn_int mask[] = {1, 0, 0, 2, 0, -1, 0, 1};
  Vector a(p(), 8, true), y(p(), 6, false);
  call("PackM", 8, a.bytes.data(), mask, y.bytes.data());
  EXPECT_EQ(values(y, 6), (std::vector<double>{0, 3, 5, 7, U, U})) << where();

  Vector src(p(), 6, true), dst(p(), 8, false);
  call("UnpackM", 8, src.bytes.data(), dst.bytes.data(), mask);
  EXPECT_EQ(values(dst, 8), (std::vector<double>{0, U, U, 1, U, 2, U, 3})) << where();

  rvn_int none[3] = {0, 0, 0};
  Vector y2(p(), 3, false);
  call("PackM", 3, a.bytes.data(), none, y2.bytes.data());
  EXPECT_EQ(values(y2, 3), (std::vector<double>{U, U, U})) << where();
}

std::string case_name(const ::testing::TestParamInfo<std::tuple<char, int>>& info) {
  static const char* v[] = {"C", "Cmode", "FU", "FUmode", "FL", "FLmode"};
  return std::string(1, std::get<0>(info.param)) + v[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryPrecisionAndVariant, Vml2Pack,
                         ::testing::Combine(::testing::Values('s', 'd', 'c', 'z'), ::testing::Range(0, kVariants)),
                         case_name);

// The kernels move elements and set no status.
TEST_F(Vml2, PackAndUnpackLeaveAnEarlierStatus) {
  vmlSetErrStatus(55);
  const double a[3] = {1, 2, 3};
  double y[3] = {};
  const rvn_int index[3] = {2, 1, 0};
  vdPackV(3, a, index, y);
  vdUnpackI(3, a, y, 1);
  EXPECT_EQ(vmlGetErrStatus(), 55);
  EXPECT_EQ(y[2], 3);
}

}  // namespace
}  // namespace vml_functions
