// The complex vector functions through the library, the real loader and
// the stand-in kernel library: one-argument functions of both precisions
// against std::complex, the sides of their branch cuts, the functions with
// a real input or output, the functions of two complex vectors and the
// complex power with a scalar exponent, and the statuses they set.

#include <quadmath.h>

#include <algorithm>
#include <complex>
#include <limits>
#include <map>
#include <random>

#include "support.hpp"

namespace vml_functions {
namespace {

using L = long double;
using cd = std::complex<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

cd to_cd(const RVN_Complex8& z) { return {z.real, z.imag}; }
cd to_cd(const RVN_Complex16& z) { return {z.real, z.imag}; }
// Out of line: inlined into the round trip to_cd(to_c(z)), GCC 12's SLP
// vectorizer at -O2 drops the rounding to float.
[[gnu::noinline]] RVN_Complex8 to_c(cd z) { return {static_cast<float>(z.real()), static_cast<float>(z.imag())}; }
RVN_Complex16 to_z(cd z) { return {z.real(), z.imag()}; }

// Both parts the same value, both NaN, or zeros of the same sign.
bool same_c(cd got, cd want) { return same(got.real(), want.real()) && same(got.imag(), want.imag()); }

// The vector kernels compute a block with other formulas than the C++
// library's: a result whose parts are normal and finite on both sides may
// differ norm-wise by eps relative to |want|; every other one is the same.
bool normal_c(cd z) { return std::isnormal(z.real()) && std::isnormal(z.imag()); }
bool close_c(cd got, cd want, double eps) {
  if (normal_c(got) && normal_c(want)) return std::abs(got - want) <= eps * std::abs(want);
  return same_c(got, want);
}
constexpr double kEpsD = 8 * std::numeric_limits<double>::epsilon();
constexpr double kEpsC = std::numeric_limits<float>::epsilon();

// ------------------------------------------------- one-argument functions
using CFn = void (*)(rvn_int, const RVN_Complex8*, RVN_Complex8*);
using CFm = void (*)(const rvn_int*, const RVN_Complex8*, RVN_Complex8*, const int32_t*);
using ZFn = void (*)(rvn_int, const RVN_Complex16*, RVN_Complex16*);
using ZFm = void (*)(const rvn_int*, const RVN_Complex16*, RVN_Complex16*, const int32_t*);

// Each complex one-argument row by the function part of its name, with
// the C variant and the lower-case Fortran variant with mode.
struct OneRows {
  std::map<std::string, std::pair<CFn, CFm>> c;
  std::map<std::string, std::pair<ZFn, ZFm>> z;
};

template <class Fn, class Fm>
void add_row(OneRows& rows, char p, const char* f, Fn fn, Fm fm) {
  if constexpr (std::is_same_v<Fn, CFn>) {
    if (p == 'c') rows.c[f] = {fn, fm};
  } else if constexpr (std::is_same_v<Fn, ZFn>) {
    if (p == 'z') rows.z[f] = {fn, fm};
  }
}

const OneRows& one_rows() {
  static const OneRows all = [] {
    OneRows r;
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) add_row(r, #p[0], #F, v##p##F, vm##p##lf##_);
#include "vml/tables/complex.def"
#undef RVN_VML_1
    return r;
  }();
  return all;
}

const std::map<std::string, cd (*)(cd)>& one_references() {
  static const std::map<std::string, cd (*)(cd)> refs = {
      {"Cos", [](cd z) { return std::cos(z); }},     {"Sin", [](cd z) { return std::sin(z); }},
      {"Tan", [](cd z) { return std::tan(z); }},     {"Cosh", [](cd z) { return std::cosh(z); }},
      {"Sinh", [](cd z) { return std::sinh(z); }},   {"Tanh", [](cd z) { return std::tanh(z); }},
      {"Acos", [](cd z) { return std::acos(z); }},   {"Asin", [](cd z) { return std::asin(z); }},
      {"Atan", [](cd z) { return std::atan(z); }},   {"Acosh", [](cd z) { return std::acosh(z); }},
      {"Asinh", [](cd z) { return std::asinh(z); }}, {"Atanh", [](cd z) { return std::atanh(z); }},
      {"Exp", [](cd z) { return std::exp(z); }},     {"Ln", [](cd z) { return std::log(z); }},
      {"Log10", [](cd z) { return std::log10(z); }}, {"Sqrt", [](cd z) { return std::sqrt(z); }},
      {"Conj", [](cd z) { return std::conj(z); }},
  };
  return refs;
}

// Points of both axes with zeros of both signs (the two sides of every
// branch cut), inside and outside the unit circle, and infinities.
std::vector<cd> complex_grid() {
  const double parts[] = {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 2.0, -2.0, 1e-3, 10.0, -10.0, 1e10, kInf, -kInf, kNaN};
  std::vector<cd> v;
  for (double re : parts) {
    for (double im : parts) v.emplace_back(re, im);
  }
  return v;
}

TEST_F(Vml2, EveryComplexOneArgumentFunctionHasAReferenceInBothPrecisions) {
  EXPECT_EQ(one_rows().c.size(), one_references().size());
  EXPECT_EQ(one_rows().z.size(), one_references().size());
  for (const auto& [f, ref] : one_references()) {
    EXPECT_TRUE(one_rows().c.count(f)) << "vc" << f;
    EXPECT_TRUE(one_rows().z.count(f)) << "vz" << f;
  }
}

// The double complex kernels agree with the C++ library's functions; the
// single complex ones the same on the widened element, rounded once.
TEST_F(Vml2, ComplexOneArgumentFunctionsAgreeWithTheLibrarysFunctions) {
  const std::vector<cd> grid = complex_grid();
  const rvn_int n = static_cast<rvn_int>(grid.size());
  std::vector<RVN_Complex8> ac;
  std::vector<RVN_Complex16> az;
  for (cd z : grid) ac.push_back(to_c(z)), az.push_back(to_z(z));
  const int32_t la = RVN_VML_LA;
  for (const auto& [f, ref] : one_references()) {
    std::vector<RVN_Complex8> yc(grid.size()), yc2(grid.size());
    std::vector<RVN_Complex16> yz(grid.size()), yz2(grid.size());
    one_rows().c.at(f).first(n, ac.data(), yc.data());
    one_rows().c.at(f).second(&n, ac.data(), yc2.data(), &la);
    one_rows().z.at(f).first(n, az.data(), yz.data());
    one_rows().z.at(f).second(&n, az.data(), yz2.data(), &la);
    for (size_t i = 0; i < grid.size(); ++i) {
      const cd want_c = to_cd(to_c(ref(to_cd(ac[i]))));
      const cd want_z = ref(grid[i]);
      EXPECT_TRUE(close_c(to_cd(yc[i]), want_c, kEpsC)) << "vc" << f << grid[i] << " = " << to_cd(yc[i]) << ", not "
                                                        << want_c;
      EXPECT_TRUE(close_c(to_cd(yc2[i]), want_c, kEpsC)) << "vmc" << f << "_ " << grid[i];
      EXPECT_TRUE(close_c(to_cd(yz[i]), want_z, kEpsD)) << "vz" << f << grid[i] << " = " << to_cd(yz[i]) << ", not "
                                                        << want_z;
      EXPECT_TRUE(close_c(to_cd(yz2[i]), want_z, kEpsD)) << "vmz" << f << "_ " << grid[i];
    }
  }
  EXPECT_TRUE(reports().empty());
}

// The side of a cut is told by the sign of the zero part; principal values
// otherwise. Expected values from the real functions.
TEST_F(Vml2, BranchCutsTakeTheSideOfTheSignedZero) {
  const double ach2 = std::acosh(2.0), ath_half = std::atanh(0.5);
  struct Case {
    const char* f;
    cd z, want;
  };
  const Case cases[] = {
      {"Sqrt", {-4, 0.0}, {0, 2}},          {"Sqrt", {-4, -0.0}, {0, -2}},
      {"Ln", {-1, 0.0}, {0, kPi}},          {"Ln", {-1, -0.0}, {0, -kPi}},
      {"Log10", {-10, 0.0}, {1, kPi / std::log(10.0)}},
      {"Log10", {-10, -0.0}, {1, -kPi / std::log(10.0)}},
      {"Acos", {2, 0.0}, {0, -ach2}},       {"Acos", {2, -0.0}, {0, ach2}},
      {"Acos", {-2, 0.0}, {kPi, -ach2}},    {"Asin", {2, 0.0}, {kPi / 2, ach2}},
      {"Asin", {2, -0.0}, {kPi / 2, -ach2}}, {"Acosh", {-2, 0.0}, {ach2, kPi}},
      {"Acosh", {-2, -0.0}, {ach2, -kPi}},  {"Atanh", {2, 0.0}, {ath_half, kPi / 2}},
      {"Atanh", {2, -0.0}, {ath_half, -kPi / 2}},
      {"Atan", {0.0, 2}, {kPi / 2, ath_half}}, {"Atan", {-0.0, 2}, {-kPi / 2, ath_half}},
      {"Asinh", {0.0, 2}, {ach2, kPi / 2}}, {"Asinh", {-0.0, 2}, {-ach2, kPi / 2}},
      {"Exp", {0, kPi / 2}, {0, 1}},        {"Conj", {1, 0.0}, {1, -0.0}},
  };
  for (const Case& k : cases) {
    const RVN_Complex8 ac = to_c(k.z);
    const RVN_Complex16 az = to_z(k.z);
    RVN_Complex8 yc;
    RVN_Complex16 yz;
    one_rows().c.at(k.f).first(1, &ac, &yc);
    one_rows().z.at(k.f).first(1, &az, &yz);
    for (int part = 0; part < 2; ++part) {
      const double want = part ? k.want.imag() : k.want.real();
      const double gz = part ? yz.imag : yz.real, gc = part ? yc.imag : yc.real;
      EXPECT_NEAR(gz, want, 4e-16 * std::max(1.0, std::fabs(want))) << "vz" << k.f << k.z << " part " << part;
      EXPECT_NEAR(gc, want, 2e-7 * std::max(1.0, std::fabs(want))) << "vc" << k.f << k.z << " part " << part;
      if (want != 0) {
        EXPECT_EQ(std::signbit(gz), std::signbit(want)) << "vz" << k.f << k.z;
        EXPECT_EQ(std::signbit(gc), std::signbit(want)) << "vc" << k.f << k.z;
      }
    }
  }
}

// A function by name, an operand and the status it sets (0: none).
struct StatusCase {
  const char* f;
  cd z;
  int32_t status;
};

TEST_F(Vml2, ComplexKernelsSetTheErrorStatus) {
  const StatusCase cases[] = {
      {"Ln", {0, 0}, RVN_VML_STATUS_SING},       {"Log10", {-0.0, 0}, RVN_VML_STATUS_SING},
      {"Atanh", {1, 0}, RVN_VML_STATUS_SING},    {"Atan", {0, -1}, RVN_VML_STATUS_SING},
      {"Exp", {1000, 0}, RVN_VML_STATUS_OVERFLOW}, {"Sin", {kInf, 0}, RVN_VML_STATUS_DOMAIN},
      {"Sqrt", {-1, 0}, 0},                      {"Acos", {2, 0}, 0},
      {"Ln", {-1, -0.0}, 0},                     {"Tanh", {1000, 0}, 0},
  };
  for (const StatusCase& k : cases) {
    const RVN_Complex16 az = to_z(k.z);
    RVN_Complex16 yz;
    vmlSetErrStatus(k.status == 0 ? 55 : 0);
    one_rows().z.at(k.f).first(1, &az, &yz);
    EXPECT_EQ(vmlGetErrStatus(), k.status == 0 ? 55 : k.status) << "vz" << k.f << k.z;
  }
  // Single complex: the result overflows only when it is rounded.
  const RVN_Complex8 big{100, 0};
  RVN_Complex8 y;
  vmlClearErrStatus();
  vcExp(1, &big, &y);
  EXPECT_EQ(y.real, std::numeric_limits<float>::infinity());
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_OVERFLOW);
}

// Results that overflow or underflow from ordinary operands in a whole
// block: each element the library's value with the range error's status,
// at every lane.
TEST_F(Vml2, ComplexResultsOutOfRangeInABlock) {
  const StatusCase cases[] = {
      {"Exp", {710, 0.5}, RVN_VML_STATUS_OVERFLOW},   {"Exp", {-746, 0.5}, RVN_VML_STATUS_UNDERFLOW},
      {"Sinh", {711, 0.5}, RVN_VML_STATUS_OVERFLOW},  {"Cosh", {-711, 2.5}, RVN_VML_STATUS_OVERFLOW},
      {"Sin", {0.5, 711}, RVN_VML_STATUS_OVERFLOW},   {"Cos", {2.5, -711}, RVN_VML_STATUS_OVERFLOW},
      {"Exp", {-700, 1.5707963267948966}, RVN_VML_STATUS_UNDERFLOW}, {"Tanh", {30, 0.5}, 0},
      {"Tan", {0.5, -30}, 0},
  };
  for (const StatusCase& k : cases) {
    const cd want = one_references().at(k.f)(k.z);
    for (int lane = 0; lane < 16; ++lane) {
      std::vector<RVN_Complex16> a(19, to_z({0.5, 0.25})), y(a.size());
      a[lane] = to_z(k.z);
      vmlSetErrStatus(k.status == 0 ? 55 : 0);
      one_rows().z.at(k.f).first(static_cast<rvn_int>(a.size()), a.data(), y.data());
      EXPECT_TRUE(close_c(to_cd(y[lane]), want, kEpsD)) << "vz" << k.f << k.z << " = " << to_cd(y[lane]);
      EXPECT_EQ(vmlGetErrStatus(), k.status == 0 ? 55 : k.status) << "vz" << k.f << k.z << " lane " << lane;
    }
  }
  // Single complex: the results overflow or underflow only when rounded.
  const cd singles[] = {{100, 0.5}, {-104, 0.5}};
  const int32_t statuses[] = {RVN_VML_STATUS_OVERFLOW, RVN_VML_STATUS_UNDERFLOW};
  for (int i = 0; i < 2; ++i) {
    std::vector<RVN_Complex8> a(19, to_c({0.5, 0.25})), y(a.size());
    a[5] = to_c(singles[i]);
    vmlClearErrStatus();
    vcExp(static_cast<rvn_int>(a.size()), a.data(), y.data());
    EXPECT_TRUE(same_c(to_cd(y[5]), to_cd(to_c(std::exp(to_cd(a[5])))))) << "vcExp" << singles[i];
    EXPECT_EQ(vmlGetErrStatus(), statuses[i]) << "vcExp" << singles[i];
  }
}

// The inverse circular and hyperbolic functions over many operands of
// every region of their formulas (near the unit circle, about +-1 and +-i,
// close above and below the cuts, far out and near zero), in each mode,
// against the C++ library's functions in long double: each result within
// 2 eps of the reference norm-wise in double complex at full accuracy, 4
// in the other modes, and within one float eps in single complex
// (computed in double, rounded once).
std::vector<cd> inverse_operands() {
  std::vector<double> parts;
  for (int e = -60; e <= 60; e += 3) parts.push_back(std::ldexp(1.0 + (e + 61) % 7 / 8.0, e));
  for (int k = 1; k <= 52; k += 3) parts.push_back(1 - std::ldexp(1.0, -k)), parts.push_back(1 + std::ldexp(1.0, -k));
  for (int k = 0; k < 40; ++k) parts.push_back(0.05 * k + 0.013);
  for (double far : {1e-300, 3e-200, 1e200, 1e300}) parts.push_back(far);  // beyond the vector form's range
  std::vector<cd> v;
  for (size_t i = 0; i < parts.size(); ++i) {
    for (size_t j = 0; j < parts.size(); j += 1 + i % 3) {
      const double re = i % 2 ? -parts[i] : parts[i], im = (i + j) % 4 < 2 ? parts[j] : -parts[j];
      v.emplace_back(re, im);
    }
  }
  return v;
}

TEST_F(Vml2, InverseCircularAndHyperbolicFunctionsAgainstLongDouble) {
  using cl = std::complex<L>;
  struct Fn {
    const char* f;
    cl (*ref)(cl);
  };
  const Fn fns[] = {{"Asin", [](cl z) { return std::asin(z); }},
                    {"Acos", [](cl z) { return std::acos(z); }},
                    {"Asinh", [](cl z) { return std::asinh(z); }},
                    {"Acosh", [](cl z) { return std::acosh(z); }}};
  // Norm-wise relative error; an exact zero must be met exactly.
  const auto error = [](cd got, cl want) -> L {
    if (want == cl(0, 0)) return got == cd(0, 0) ? 0 : INFINITY;
    return std::abs(cl(got) - want) / std::abs(want);
  };
  const std::vector<cd> zs = inverse_operands();
  const rvn_int n = static_cast<rvn_int>(zs.size());
  std::vector<RVN_Complex16> az;
  std::vector<RVN_Complex8> ac;
  for (cd z : zs) az.push_back(to_z(z)), ac.push_back(to_c(z));
  const struct {
    int32_t mode;
    double bound;
  } modes[] = {{RVN_VML_HA, 2}, {RVN_VML_LA, 4}, {RVN_VML_EP, 4}};
  for (const auto& m : modes) {
    for (const Fn& fn : fns) {
      std::vector<RVN_Complex16> yz(az.size());
      std::vector<RVN_Complex8> yc(ac.size());
      one_rows().z.at(fn.f).second(&n, az.data(), yz.data(), &m.mode);
      one_rows().c.at(fn.f).second(&n, ac.data(), yc.data(), &m.mode);
      for (size_t i = 0; i < zs.size(); ++i) {
        const cl want = fn.ref(cl(zs[i]));
        const L err = error(to_cd(yz[i]), want);
        EXPECT_LE(err, m.bound * std::numeric_limits<double>::epsilon()) << "vz" << fn.f << zs[i] << " = " << to_cd(yz[i]);
        const cd zc = to_cd(ac[i]);
        if (!std::isfinite(std::abs(zc)) || zc == cd(0, 0)) continue;  // the far parts out of float's range
        const cl want_c = fn.ref(cl(zc));
        const L err_c = error(to_cd(yc[i]), want_c);
        EXPECT_LE(err_c, std::numeric_limits<float>::epsilon()) << "vc" << fn.f << zc << " = " << to_cd(yc[i]);
      }
    }
  }
}

// ---------------------------------------------- real input or real output
TEST_F(Vml2, CisAbsAndArgAgainstTheRealFunctions) {
  const double xs[] = {0.0, -0.0, 0.5, -1, kPi / 2, 3, 1e22, -1e300};
  const rvn_int nx = 8;
  float xf[8];
  RVN_Complex8 cisc[8];
  RVN_Complex16 cisz[8];
  for (int i = 0; i < nx; ++i) xf[i] = static_cast<float>(xs[i]);
  vcCIS(nx, xf, cisc);
  VZCIS_(&nx, xs, cisz);
  for (int i = 0; i < nx; ++i) {
    EXPECT_TRUE(mismatch(cisz[i].real, std::cos(L(xs[i]))).empty()) << "vzCIS " << xs[i];
    EXPECT_TRUE(mismatch(cisz[i].imag, std::sin(L(xs[i]))).empty()) << "vzCIS " << xs[i];
    EXPECT_TRUE(mismatch(cisc[i].real, std::cos(L(xf[i]))).empty()) << "vcCIS " << xf[i];
    EXPECT_TRUE(mismatch(cisc[i].imag, std::sin(L(xf[i]))).empty()) << "vcCIS " << xf[i];
  }
  EXPECT_TRUE(same(cisz[1].imag, -0.0));  // e^(i(-0)) = 1 - 0i

  const cd zs[] = {{3, 4},       {-1, 0.0},     {-1, -0.0}, {0.0, 0.0}, {-0.0, -0.0}, {1e300, 1e300},
                   {1e-320, 0}, {kInf, kNaN}, {0, -2},   {-2, 1}};
  const rvn_int nz = 10;
  RVN_Complex8 zc[10];
  RVN_Complex16 zz[10];
  for (int i = 0; i < nz; ++i) zc[i] = to_c(zs[i]), zz[i] = to_z(zs[i]);
  float absc[10], argc[10];
  double absz[10], argz[10];
  vcAbs(nz, zc, absc);
  vmcArg(nz, zc, argc, RVN_VML_EP);
  vzabs_(&nz, zz, absz);
  vzArg(nz, zz, argz);
  for (int i = 0; i < nz; ++i) {
    const cd c = to_cd(zc[i]);
    EXPECT_TRUE(mismatch(absz[i], std::hypot(L(zs[i].real()), L(zs[i].imag()))).empty()) << "vzAbs " << zs[i];
    EXPECT_TRUE(mismatch(argz[i], std::atan2(L(zs[i].imag()), L(zs[i].real()))).empty()) << "vzArg " << zs[i];
    EXPECT_TRUE(mismatch(absc[i], std::hypot(L(c.real()), L(c.imag()))).empty()) << "vcAbs " << c;
    EXPECT_TRUE(mismatch(argc[i], std::atan2(L(c.imag()), L(c.real()))).empty()) << "vcArg " << c;
  }
  EXPECT_EQ(argz[1], kPi);
  EXPECT_EQ(argz[2], -kPi);
  EXPECT_TRUE(same(argz[4], -kPi));  // atan2(-0, -0)
  EXPECT_EQ(absz[7], kInf);          // an infinite part wins over a NaN
  EXPECT_TRUE(reports().empty());
}

// ---------------------------------------------- functions of two complex vectors
template <class E>
using Two = void (*)(rvn_int, const E*, const E*, E*);

struct TwoOps {
  Two<RVN_Complex8> c;
  Two<RVN_Complex16> z;
};

TwoOps two_ops(const std::string& f) {
  static const std::map<std::string, TwoOps> ops = {
      {"Div", {vcDiv, vzDiv}}, {"Pow", {vcPow, vzPow}}, {"Add", {vcAdd, vzAdd}},
      {"Sub", {vcSub, vzSub}}, {"Mul", {vcMul, vzMul}}, {"MulByConj", {vcMulByConj, vzMulByConj}},
  };
  return ops.at(f);
}

// Both precisions on one pair; the single complex result rounded from
// the same operation in double.
void check_pair(const std::string& f, cd a, cd b, cd want, double rel) {
  const RVN_Complex8 ac = to_c(a), bc = to_c(b);
  const RVN_Complex16 az = to_z(a), bz = to_z(b);
  RVN_Complex8 yc;
  RVN_Complex16 yz;
  two_ops(f).c(1, &ac, &bc, &yc);
  two_ops(f).z(1, &az, &bz, &yz);
  const double tol = rel * std::abs(want);
  EXPECT_NEAR(yz.real, want.real(), tol) << "vz" << f << a << b;
  EXPECT_NEAR(yz.imag, want.imag(), tol) << "vz" << f << a << b;
  EXPECT_NEAR(yc.real, want.real(), std::max(tol, 2e-7 * std::abs(want))) << "vc" << f << a << b;
  EXPECT_NEAR(yc.imag, want.imag(), std::max(tol, 2e-7 * std::abs(want))) << "vc" << f << a << b;
}

TEST_F(Vml2, ArithmeticOfTwoComplexVectors) {
  check_pair("Add", {1, 2}, {3, -5}, {4, -3}, 0);
  check_pair("Sub", {1, 2}, {3, -5}, {-2, 7}, 0);
  check_pair("Mul", {1, 2}, {3, 4}, {-5, 10}, 0);
  check_pair("MulByConj", {1, 2}, {3, 4}, {11, 2}, 0);
  check_pair("Div", {1, 2}, {3, 4}, {0.44, 0.08}, 1e-16);
  check_pair("Div", {-5, 10}, {3, 4}, {1, 2}, 1e-16);
  check_pair("Pow", {0, 1}, {2, 0}, {-1, 0}, 1e-15);
  check_pair("Pow", {-8, 0.0}, {1.0 / 3, 0}, {1, std::sqrt(3.0)}, 1e-15);
  check_pair("Pow", {0, 1}, {0, 1}, {std::exp(-kPi / 2), 0}, 1e-15);  // i^i
}

// The power as the element kernel forms it, e^(b ln a) in long double
// rounded once (the double form's e^(b ln a) leaves parts of rounding
// noise where the exact one is 0, as in i^i).
cd power(cd a, cd b) { return cd(std::pow(std::complex<L>(a), std::complex<L>(b))); }

TEST_F(Vml2, TwoComplexVectorsAgainstTheLibraryOnAGrid) {
  const double parts[] = {0.0, -0.5, 1.0, -2.0, 3.0, 1e-3};
  std::vector<RVN_Complex16> a, b;
  for (double ar : parts) {
    for (double ai : parts) {
      for (double br : parts) {
        for (double bi : parts) a.push_back({ar, ai}), b.push_back({br, bi});
      }
    }
  }
  const rvn_int n = static_cast<rvn_int>(a.size());
  std::vector<RVN_Complex16> div(a.size()), pw(a.size()), mul(a.size());
  vzDiv(n, a.data(), b.data(), div.data());
  vzPow(n, a.data(), b.data(), pw.data());
  vzMul(n, a.data(), b.data(), mul.data());
  using cl = std::complex<L>;
  for (size_t i = 0; i < a.size(); ++i) {
    const cd x = to_cd(a[i]), z = to_cd(b[i]);
    if (z != cd(0, 0)) {
      const cl q = cl(x) / cl(z);
      EXPECT_TRUE(mismatch(div[i].real, q.real(), {1, 1e-300}).empty()) << x << " / " << z;
      EXPECT_TRUE(mismatch(div[i].imag, q.imag(), {1, 1e-300}).empty()) << x << " / " << z;
    }
    if (x != cd(0, 0)) {
      EXPECT_TRUE(close_c(to_cd(pw[i]), power(x, z), 4 * kEpsD)) << x << " ^ " << z << " = " << to_cd(pw[i]);
    }
    EXPECT_TRUE(same_c(to_cd(mul[i]), x * z)) << x << " * " << z;
  }
}

// A zero divisor is a pole; a quotient whose intermediate products would
// overflow or underflow in double does not.
TEST_F(Vml2, ComplexQuotientsAtTheEdges) {
  const RVN_Complex16 a[] = {{1, 0}, {0, -2}, {1e300, 1e300}, {1e-300, 1e-300}, {1, 1}, {0, 0}};
  const RVN_Complex16 b[] = {{0, 0}, {0, 0}, {1e300, 1e300}, {1e-300, -1e-300}, {1e-310, 0}, {0, 0}};
  RVN_Complex16 y[6];
  vmlClearErrStatus();
  vzDiv(2, a, b, y);
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_SING);
  EXPECT_TRUE(same_c(to_cd(y[0]), {kInf, 0}));
  EXPECT_TRUE(same_c(to_cd(y[1]), {0, -kInf}));
  vmlClearErrStatus();
  vzDiv(2, a + 2, b + 2, y + 2);
  EXPECT_EQ(vmlGetErrStatus(), 0);
  EXPECT_TRUE(same_c(to_cd(y[2]), {1, 0}));
  EXPECT_NEAR(y[3].real, 0, 1e-16);
  EXPECT_NEAR(y[3].imag, 1, 1e-16);
  vzDiv(2, a + 4, b + 4, y + 4);
  EXPECT_EQ(y[4].real, kInf);  // 1e310 overflows only in the result
  EXPECT_EQ(y[4].imag, kInf);
  EXPECT_TRUE(std::isnan(y[5].real));
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_DOMAIN);  // 0 / 0; the overflow is less severe
}

TEST_F(Vml2, ComplexPowerOfAZeroBase) {
  struct Case {
    cd b, want;
    int32_t status;
  };
  const Case cases[] = {
      {{2, 0}, {0, 0}, 0},
      {{0.5, 3}, {0, 0}, 0},
      {{0, 0}, {1, 0}, 0},
      {{-1, 0}, {kInf, 0}, RVN_VML_STATUS_SING},
      {{0, 1}, {kNaN, kNaN}, RVN_VML_STATUS_DOMAIN},
  };
  const RVN_Complex16 zero{0, 0};
  const RVN_Complex8 zero_c{0, 0};
  for (const Case& k : cases) {
    RVN_Complex16 yz, yx;
    RVN_Complex8 yc;
    const RVN_Complex16 bz = to_z(k.b);
    const RVN_Complex8 bc = to_c(k.b);
    vmlSetErrStatus(k.status == 0 ? 55 : 0);
    vzPow(1, &zero, &bz, &yz);
    vzPowx(1, &zero, bz, &yx);
    vcPow(1, &zero_c, &bc, &yc);
    EXPECT_TRUE(same_c(to_cd(yz), k.want)) << "0 ^ " << k.b << " = " << to_cd(yz);
    EXPECT_TRUE(same_c(to_cd(yx), k.want)) << "0 ^ " << k.b;
    EXPECT_TRUE(same_c(to_cd(yc), k.want)) << "0 ^ " << k.b;
    EXPECT_EQ(vmlGetErrStatus(), k.status == 0 ? 55 : k.status) << "0 ^ " << k.b;
  }
}

// The power at high accuracy where |b ln a| is large, against mpmath at
// 400 bits: a base near zero (the case first reported, 125 ulps off when
// b ln a is rounded as a plain product), on the unit circle with a large
// imaginary exponent, huge, in the left half-plane (arg a near pi), and
// with a large angle v = Im(b ln a); each within 2 ulps of |a^b|, as
// vzPow and as vzPowx, alone and among the others in a vector.
TEST_F(Vml2, ComplexPowerWithinUlpsOfTheExactValueWhereItsLogarithmIsLarge) {
  struct Case {
    cd a, b;
    std::complex<L> want;
  } const cases[] = {
      {{-2.6547901769480916e-16, 7.66091941106681e-17}, {3.7920096843673576, 1.444471973699616},
       {-1.608020764172252866678e-61L, 9.63968876141114767138e-63L}},
      {{3, 4}, {1.5, 60}, {-6.473849817379438452264e-24L, -4.129881256033791583833e-24L}},
      {{1e100, -3e99}, {2.5, 0.75}, {-9.753863392993176893307e+249L, 9.844824685272761909628e+249L}},
      {{-2.5e-8, 1e-9}, {7.3, -2.1}, {-2.077684636478918542696e-53L, 6.221308873668067957396e-54L}},
      {{0.6, 0.8}, {0.25, 300}, {1.487527760815708534001e-121L, 3.511576699705657099878e-122L}},
      {{-7e20, -1.5e21}, {-11, 3.25}, {6.062130268143742867881e-232L, -2.595556682361697666508e-231L}},
  };
  constexpr size_t n = std::size(cases);
  std::vector<RVN_Complex16> a, b;
  for (const Case& c : cases) a.push_back(to_z(c.a)), b.push_back(to_z(c.b));
  std::vector<RVN_Complex16> y(n);
  vmlSetMode(RVN_VML_HA);
  vzPow(static_cast<rvn_int>(n), a.data(), b.data(), y.data());
  auto ulps = [](const RVN_Complex16& got, const std::complex<L>& want) {
    const L err = std::abs(std::complex<L>(got.real, got.imag) - want) / std::abs(want);
    return static_cast<double>(err / std::numeric_limits<double>::epsilon());
  };
  for (size_t i = 0; i < n; ++i) {
    RVN_Complex16 alone, scalar;
    vzPow(1, &a[i], &b[i], &alone);
    vzPowx(1, &a[i], b[i], &scalar);
    EXPECT_LE(ulps(y[i], cases[i].want), 2.0) << cases[i].a << " ^ " << cases[i].b << " = " << to_cd(y[i]);
    EXPECT_LE(ulps(alone, cases[i].want), 2.0) << cases[i].a << " ^ " << cases[i].b << " alone";
    EXPECT_LE(ulps(scalar, cases[i].want), 2.0) << cases[i].a << " ^ " << cases[i].b << " by vzPowx";
  }
  vmlSetMode(RVN_VML_DEFAULT_MODE);
}

// ------------------------------------------- the bounds of every mode
// Errors norm-wise, |got - f| / |f| in units of 2^-52 (2^-23 for single
// complex elements), against quad precision, on operands of every
// magnitude, near the unit circle and near the imaginary unit; results
// that are not finite or lie near the ends of the range are left to the
// tests of the edges.
using Q = __complex128;
Q quad(cd z) {
  Q q;
  __real__ q = z.real();
  __imag__ q = z.imag();
  return q;
}
double error_units(cd got, Q want, double unit, double range) {
  const double magnitude = static_cast<double>(cabsq(want));
  if (!std::isfinite(got.real()) || !std::isfinite(got.imag()) || !(magnitude > 1 / range && magnitude < range))
    return 0;
  return static_cast<double>(cabsq(quad(got) - want) / cabsq(want)) / unit;
}
std::vector<cd> bound_operands(size_t n, unsigned seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(-1, 1), decades(-6, 6), far(-300, 300);
  std::vector<cd> v;
  for (size_t i = 0; i < n; ++i) {
    const double scale = std::pow(10.0, i % 4 == 0 ? far(g) : decades(g));
    cd z(u(g) * scale, u(g) * scale * std::pow(10.0, decades(g) / 2));
    if (i % 9 == 0) z = {1 + u(g) * 1e-4, u(g) * 1e-4};
    if (i % 13 == 0) z = {u(g) * 1e-4, 1 + u(g) * 1e-4};
    v.push_back(z);
  }
  return v;
}
const int32_t kModes[] = {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP};
const char* mode_name(int32_t m) { return m == RVN_VML_HA ? "HA" : m == RVN_VML_LA ? "LA" : "EP"; }

// The one-argument functions: double complex within 3 units at high
// accuracy and 4 at the lower ones, single complex within 1 in every mode.
TEST_F(Vml2, ComplexFunctionsWithinTheirBoundsAgainstQuadPrecision) {
  const std::map<std::string, Q (*)(Q)> refs = {
      {"Exp", cexpq},   {"Ln", clogq},     {"Log10", clog10q}, {"Sqrt", csqrtq}, {"Sin", csinq},     {"Cos", ccosq},
      {"Tan", ctanq},   {"Sinh", csinhq},  {"Cosh", ccoshq},   {"Tanh", ctanhq}, {"Asin", casinq},   {"Acos", cacosq},
      {"Atan", catanq}, {"Asinh", casinhq}, {"Acosh", cacoshq}, {"Atanh", catanhq}};
  const std::vector<cd> zs = bound_operands(3000, 2);
  const rvn_int n = static_cast<rvn_int>(zs.size());
  std::vector<RVN_Complex16> az;
  std::vector<RVN_Complex8> ac;
  for (cd z : zs) az.push_back(to_z(z)), ac.push_back(to_c(z));
  for (const auto& [f, ref] : refs) {
    for (int32_t mode : kModes) {
      std::vector<RVN_Complex16> yz(az.size());
      std::vector<RVN_Complex8> yc(ac.size());
      one_rows().z.at(f).second(&n, az.data(), yz.data(), &mode);
      one_rows().c.at(f).second(&n, ac.data(), yc.data(), &mode);
      double worst = 0, worst_c = 0;
      for (size_t i = 0; i < zs.size(); ++i) {
        worst = std::max(worst, error_units(to_cd(yz[i]), ref(quad(zs[i])), 0x1p-52, 1e290));
        worst_c = std::max(worst_c, error_units(to_cd(yc[i]), ref(quad(to_cd(ac[i]))), 0x1p-23, 1e36));
      }
      EXPECT_LE(worst, mode == RVN_VML_HA ? 3.0 : 4.0) << "vz" << f << " " << mode_name(mode);
      EXPECT_LE(worst_c, 1.0) << "vc" << f << " " << mode_name(mode);
    }
  }
}

// The power in every mode within 2 units (single complex 1) while
// |b ln a| <= 1024: the case first reported (262 units at the lower
// accuracies), exponents and bases that make b ln a small (14 units
// there), and the operands above with exponents of every size.
TEST_F(Vml2, ComplexPowerWithinItsBoundInEveryMode) {
  std::mt19937_64 g(5);
  std::uniform_real_distribution<double> u(-1, 1), decades(-2, 2);
  std::vector<cd> as = {{-4.4e16, -2.26e16}, {1 + 1e-7, -3e-7}, {0.75, 0.5}, {-2, 1e-3}};
  std::vector<cd> bs = {{3.704, 0.442}, {2.5, 1.5}, {1e-6, -3e-7}, {3e-9, 1e-9}};
  for (cd z : bound_operands(3000, 3)) {
    as.push_back(z);
    const double scale = std::pow(10.0, decades(g));
    bs.push_back(as.size() % 5 == 1 ? cd(u(g) * 1e-6, u(g) * 1e-7) : cd(4 * u(g) * scale, u(g) * scale));
  }
  const size_t n = as.size();
  std::vector<RVN_Complex16> az, bz, yz(n);
  std::vector<RVN_Complex8> ac, bc, yc(n);
  for (size_t i = 0; i < n; ++i) {
    az.push_back(to_z(as[i])), bz.push_back(to_z(bs[i]));
    ac.push_back(to_c(as[i])), bc.push_back(to_c(bs[i]));
  }
  for (int32_t mode : kModes) {
    vmzPow(static_cast<rvn_int>(n), az.data(), bz.data(), yz.data(), mode);
    vmcPow(static_cast<rvn_int>(n), ac.data(), bc.data(), yc.data(), mode);
    for (size_t i = 0; i < n; ++i) {
      if (std::abs(bs[i]) * std::abs(std::log(as[i])) > 1024) continue;
      const double e = error_units(to_cd(yz[i]), cpowq(quad(as[i]), quad(bs[i])), 0x1p-52, 1e290);
      EXPECT_LE(e, 2.0) << "vzPow " << mode_name(mode) << " " << as[i] << " ^ " << bs[i] << " = " << to_cd(yz[i]);
      const cd a = to_cd(ac[i]), b = to_cd(bc[i]);
      const double e_c = error_units(to_cd(yc[i]), cpowq(quad(a), quad(b)), 0x1p-23, 1e36);
      EXPECT_LE(e_c, 1.0) << "vcPow " << mode_name(mode) << " " << a << " ^ " << b << " = " << to_cd(yc[i]);
    }
  }
}

// ---------------------------------------- complex power with a scalar exponent
TEST_F(Vml2, ComplexPowerWithAScalarExponent) {
  const cd bases[] = {{2, 0}, {0, 1}, {-1, 0.0}, {-1, -0.0}, {3, -4}, {0.5, 0.5}};
  const cd exps[] = {{2, 0}, {0.5, 0}, {-1, 0}, {0, 1}, {1.5, -2}};
  RVN_Complex16 az[6];
  RVN_Complex8 ac[6];
  for (int i = 0; i < 6; ++i) az[i] = to_z(bases[i]), ac[i] = to_c(bases[i]);
  const rvn_int n = 6;
  for (cd b : exps) {
    RVN_Complex16 yz[6], yz2[6];
    RVN_Complex8 yc[6], yc2[6];
    const RVN_Complex16 bz = to_z(b);
    const RVN_Complex8 bc = to_c(b);
    vzPowx(n, az, bz, yz);
    VZPOWX_(&n, az, &bz, yz2);
    vcPowx(n, ac, bc, yc);
    vcpowx_(&n, ac, &bc, yc2);
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(close_c(to_cd(yz[i]), power(bases[i], b), 4 * kEpsD)) << bases[i] << " ^ " << b;
      EXPECT_TRUE(same_c(to_cd(yz2[i]), to_cd(yz[i])));
      EXPECT_TRUE(close_c(to_cd(yc[i]), to_cd(to_c(std::pow(to_cd(ac[i]), to_cd(bc)))), kEpsC))
          << bases[i] << " ^ " << b;
      EXPECT_TRUE(same_c(to_cd(yc2[i]), to_cd(yc[i])));
    }
  }
  // The sides of the cut of the principal logarithm: (-1 +- 0i)^(1/2) = +-i.
  RVN_Complex16 y[2];
  vzPowx(2, az + 2, to_z({0.5, 0}), y);
  EXPECT_NEAR(y[0].imag, 1, 1e-16);
  EXPECT_NEAR(y[1].imag, -1, 1e-16);
}

}  // namespace
}  // namespace vml_functions
