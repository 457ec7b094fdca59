// The lower accuracy's worst error of a few vector functions, measured by
// hand against the long double C library: every float of a range (or
// every step-th) and a dense spread of doubles over the same range. The
// build compiles it (tools/CMakeLists.txt); run it at each tier through
// RVN_VML_CPU_TIER_FORCE:
//   RVN_VML_CPU_TIER_FORCE=7 build/tools/rvn_vml_lower_accuracy_check Sinh [float step]
// (for the powers and Atan2, Atan2pi, a second argument "ep" runs them in
// that mode).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "rvn_vml.h"

using L = long double;

template <class T> double ulps_from_exact(T got, L want) {
  const int e = std::max(std::ilogb(static_cast<T>(want)), std::numeric_limits<T>::min_exponent - 1);
  const L ulp = std::ldexp(1.0L, e - (std::numeric_limits<T>::digits - 1));
  return static_cast<double>(std::fabs(got - want) / ulp);
}

struct Function {
  const char* name;
  void (*vd)(rvn_int, const double*, double*);
  void (*vs)(rvn_int, const float*, float*);
  L (*ref)(L);
  double lo, hi;
  const char* part = "";  // which result of a pair
};

// The sine of x degrees: x = 180 q + r exactly (|r| <= 90), then the
// long double sine of r in radians, its sign from q's parity; the cosine
// the sine 90 degrees on (exact in long double where the result is small).
L sind_exact(L x) {
  const L r = std::remainder(x, 180.0L), q = (x - r) / 180;
  const L s = std::sin(r * (3.14159265358979323846264338327950288L / 180));
  return std::fmod(q, 2.0L) != 0 ? -s : s;
}
L cosd_exact(L x) { return sind_exact(x + 90); }
// The same in half turns: x = 2 q + r exactly (|r| <= 1), taken within
// 1/2 of zero by sin(pi r) = sin(pi (+-1 - r)); the cosine the sine of 1/2
// - |r| (each step exact in long double).
L sinpi_exact(L x) {
  L r = std::remainder(x, 2.0L);
  if (r > 0.5L) r = 1 - r;
  if (r < -0.5L) r = -1 - r;
  return std::sin(r * 3.14159265358979323846264338327950288L);
}
L cospi_exact(L x) { return sinpi_exact(0.5L - std::fabs(std::remainder(x, 2.0L))); }

// Each result of a pair of outputs as a function of one.
template <class T, void (*Pair)(rvn_int, const T*, T*, T*), bool Second>
void one_of_pair(rvn_int n, const T* a, T* y) {
  std::vector<T> other(static_cast<size_t>(n));
  if (Second) Pair(n, a, other.data(), y);
  else Pair(n, a, y, other.data());
}

const Function kFunctions[] = {
    {"Sin", vdSin, vsSin, [](L v) { return std::sin(v); }, -0x1p23, 0x1p23},
    {"Cos", vdCos, vsCos, [](L v) { return std::cos(v); }, -0x1p23, 0x1p23},
    {"Tan", vdTan, vsTan, [](L v) { return std::tan(v); }, -0x1p23, 0x1p23},
    {"SinCos", one_of_pair<double, vdSinCos, false>, one_of_pair<float, vsSinCos, false>,
     [](L v) { return std::sin(v); }, -0x1p23, 0x1p23, "the sine"},
    {"SinCos", one_of_pair<double, vdSinCos, true>, one_of_pair<float, vsSinCos, true>,
     [](L v) { return std::cos(v); }, -0x1p23, 0x1p23, "the cosine"},
    {"Sind", vdSind, vsSind, sind_exact, -0x1p20, 0x1p20},
    {"Cosd", vdCosd, vsCosd, cosd_exact, -0x1p20, 0x1p20},
    {"Tand", vdTand, vsTand, [](L v) { return sind_exact(v) / cosd_exact(v); }, -0x1p20, 0x1p20},
    {"Sinpi", vdSinpi, vsSinpi, sinpi_exact, -0x1p20, 0x1p20},
    {"Cospi", vdCospi, vsCospi, cospi_exact, -0x1p20, 0x1p20},
    {"Tanpi", vdTanpi, vsTanpi, [](L v) { return sinpi_exact(v) / cospi_exact(v); }, -0x1p20, 0x1p20},
    {"Sinh", vdSinh, vsSinh, [](L v) { return std::sinh(v); }, -711, 711},
    {"Cosh", vdCosh, vsCosh, [](L v) { return std::cosh(v); }, -711, 711},
    {"Ln", vdLn, vsLn, [](L v) { return std::log(v); }, 0, 1e300},
    {"Log2", vdLog2, vsLog2, [](L v) { return std::log2(v); }, 0, 1e300},
    {"Log10", vdLog10, vsLog10, [](L v) { return std::log10(v); }, 0, 1e300},
    {"Log1p", vdLog1p, vsLog1p, [](L v) { return std::log1p(v); }, -1, 1e300},
    {"Exp2", vdExp2, vsExp2, [](L v) { return std::exp2(v); }, -1076, 1025},
    {"Exp", vdExp, vsExp, [](L v) { return std::exp(v); }, -746, 710},
    {"Exp10", vdExp10, vsExp10, [](L v) { return std::pow(10.0L, v); }, -324, 309},
    {"Expm1", vdExpm1, vsExpm1, [](L v) { return std::expm1(v); }, -50, 710},
    {"Tanh", vdTanh, vsTanh, [](L v) { return std::tanh(v); }, -30, 30},
    {"Atan", vdAtan, vsAtan, [](L v) { return std::atan(v); }, -1e300, 1e300},
    {"Cbrt", vdCbrt, vsCbrt, [](L v) { return std::cbrt(v); }, -1e300, 1e300},
    {"InvCbrt", vdInvCbrt, vsInvCbrt, [](L v) { return 1 / std::cbrt(v); }, -1e300, 1e300},
    {"Pow2o3", vdPow2o3, vsPow2o3, [](L v) { return std::cbrt(v * v); }, -1e300, 1e300},
    {"Pow3o2", vdPow3o2, vsPow3o2, [](L v) { return v < 0 ? NAN : v * std::sqrt(v); }, 0, 1e300},
};

template <class T, class F> void worst(const char* name, F f, L (*ref)(L), const std::vector<T>& x, const char* part = "") {
  std::vector<T> y(x.size());
  const size_t chunk = 1 << 20;
  double most = 0;
  T at = 0;
  for (size_t i = 0; i < x.size(); i += chunk) {
    const size_t m = std::min(chunk, x.size() - i);
    f(static_cast<rvn_int>(m), x.data() + i, y.data() + i);
  }
  for (size_t i = 0; i < x.size(); ++i) {
    const L want = ref(x[i]);
    if (!std::isfinite(static_cast<T>(want))) continue;
    const double e = ulps_from_exact(y[i], want);
    if (e > most) most = e, at = x[i];
  }
  std::printf("%s%s%s %s: %zu points, worst %.3f ulps at %a\n", name, *part ? ", " : "", part,
              sizeof(T) == 4 ? "single" : "double", x.size(), most, static_cast<double>(at));
}

// The powers: bases spread by magnitude over the whole range, near 1 and
// below zero (with integer exponents there), exponents that put y log2 x
// anywhere up to past the ends of the range; Powx with a few exponents.
struct Power {
  const char* name;
  void (*vd)(rvn_int, const double*, const double*, double*);
  void (*vs)(rvn_int, const float*, const float*, float*);
};
const Power kPowers[] = {{"Pow", vdPow, vsPow}, {"Powr", vdPowr, vsPowr}};

template <class T> void power_pairs(std::vector<T>& x, std::vector<T>& y, bool negative) {
  uint64_t s = 0x2545f4914f6cdd1dull;
  auto unit = [&] {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    return static_cast<double>(s >> 11) * 0x1p-53;
  };
  constexpr int kTop = std::numeric_limits<T>::max_exponent;
  for (int i = 0; i < (1 << 23); ++i) {
    double a = std::ldexp(1 + unit(), static_cast<int>(unit() * 2 * kTop) - kTop);
    if (i % 4 == 1) a = 1 + std::ldexp(unit() - 0.5, -static_cast<int>(unit() * 30));
    if (i % 4 == 2) a = 0.5 + 1.5 * unit();
    const double z = (unit() - 0.5) * 2.2 * kTop;
    double b = z / std::log2(a);
    if (negative && i % 8 == 7) a = -a, b = std::nearbyint(b);
    if (!std::isfinite(b) || static_cast<T>(a) == 0) continue;
    x.push_back(static_cast<T>(a)), y.push_back(static_cast<T>(b));
  }
}

template <class T, class F>
void worst_of_pairs(const char* name, F f, const std::vector<T>& x, const std::vector<T>& y, L (*ref)(L, L) = powl) {
  std::vector<T> r(x.size());
  f(static_cast<rvn_int>(x.size()), x.data(), y.data(), r.data());
  double most = 0;
  T at = 0, with = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const L want = ref(static_cast<L>(x[i]), static_cast<L>(y[i]));
    if (!std::isfinite(static_cast<T>(want)) || std::isnan(want)) continue;
    const double e = ulps_from_exact(r[i], want);
    if (e > most) most = e, at = x[i], with = y[i];
  }
  std::printf("%s %s: %zu pairs, worst %.3f ulps at (%a, %a)\n", name, sizeof(T) == 4 ? "single" : "double",
              x.size(), most, static_cast<double>(at), static_cast<double>(with));
}

template <class T> void powers(const Power& p) {
  std::vector<T> x, y;
  power_pairs(x, y, std::strcmp(p.name, "Pow") == 0);
  if constexpr (sizeof(T) == 4) worst_of_pairs(p.name, p.vs, x, y);
  else worst_of_pairs(p.name, p.vd, x, y);
}

// The arctangents of two operands: (y, x) of both signs, x's magnitude
// spread over the whole range and y / x over every magnitude the
// quotient keeps normal, with more pairs near the reduction's ends
// (ratios tan(pi/8) and tan(3 pi/8)), the diagonal and the axes.
template <class T> void arctangent_pairs(std::vector<T>& y, std::vector<T>& x) {
  uint64_t s = 0x6a09e667f3bcc909ull;
  auto unit = [&] {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    return static_cast<double>(s >> 11) * 0x1p-53;
  };
  constexpr int kTop = std::numeric_limits<T>::max_exponent;
  constexpr double kEnds[] = {0.41421356237309504880, 1.0, 2.41421356237309504880};
  for (int i = 0; i < (1 << 23); ++i) {
    const double b = std::ldexp(1 + unit(), static_cast<int>((unit() - 0.5) * 1.8 * kTop));
    double ratio = std::ldexp(1 + unit(), static_cast<int>((unit() - 0.5) * 2.2 * kTop));
    if (i % 4 == 1) ratio = 4 * unit();
    if (i % 4 == 2) ratio = kEnds[i / 4 % 3] * (1 + std::ldexp(unit() - 0.5, -static_cast<int>(unit() * 50)));
    const T xv = static_cast<T>(i & 8 ? -b : b), yv = static_cast<T>(i & 16 ? -b * ratio : b * ratio);
    if (!std::isfinite(yv) || !std::isnormal(xv) || !std::isnormal(yv)) continue;
    x.push_back(xv), y.push_back(yv);
  }
}

int main(int argc, char** argv) {
  const bool ep = argc > 2 && std::strcmp(argv[2], "ep") == 0;
  vmlSetMode(ep ? RVN_VML_EP : RVN_VML_LA);
  for (const Power& p : kPowers) {
    if (argc > 1 && std::strcmp(argv[1], p.name) != 0) continue;
    powers<float>(p);
    powers<double>(p);
  }
  if (argc > 1 && std::strncmp(argv[1], "Atan2", 5) == 0) {
    const bool pi = std::strcmp(argv[1], "Atan2pi") == 0;
    L (*ref)(L, L) = pi ? +[](L a, L b) { return atan2l(a, b) / 3.14159265358979323846264338327950288L; } : atan2l;
    std::vector<float> yf, xf;
    arctangent_pairs(yf, xf);
    worst_of_pairs(argv[1], pi ? vsAtan2pi : vsAtan2, yf, xf, ref);
    std::vector<double> yd, xd;
    arctangent_pairs(yd, xd);
    worst_of_pairs(argv[1], pi ? vdAtan2pi : vdAtan2, yd, xd, ref);
  }
  if (argc > 1 && std::strcmp(argv[1], "Powx") == 0) {
    for (const double b : {1.7, -3.25, 0.5, 1000.0 / 3, -2000.5, 7.0}) {
      std::vector<double> x, y;
      power_pairs(x, y, false);
      std::vector<float> xf(x.begin(), x.end());
      const float bf = static_cast<float>(b);
      worst_of_pairs("Powx", [&](rvn_int n, const float* a, const float*, float* r) { vsPowx(n, a, bf, r); }, xf,
                     std::vector<float>(xf.size(), bf));
      worst_of_pairs("Powx", [&](rvn_int n, const double* a, const double*, double* r) { vdPowx(n, a, b, r); }, x,
                     std::vector<double>(x.size(), b));
    }
  }
  for (const Function& fn : kFunctions) {
    if (argc > 1 && std::strcmp(argv[1], fn.name) != 0) continue;
    // Every 7th float of the range (or every step-th, the second argument),
    // both signs where the range has them.
    const uint32_t step = argc > 2 && !ep ? static_cast<uint32_t>(std::atoi(argv[2])) : 7;
    std::vector<float> xf;
    for (uint32_t b = 0; b < 0x7f800000u; b += step) {
      float v;
      std::memcpy(&v, &b, sizeof v);
      if (v >= fn.lo && v <= fn.hi) xf.push_back(v);
      if (-v >= fn.lo && -v <= fn.hi && v != 0) xf.push_back(-v);
    }
    worst(fn.name, fn.vs, fn.ref, xf, fn.part);
    // Doubles: 2^24 uniform over the range and as many spread by magnitude.
    std::vector<double> xd;
    uint64_t s = 0x9e3779b97f4a7c15ull;
    auto unit = [&] {
      s ^= s << 13, s ^= s >> 7, s ^= s << 17;
      return static_cast<double>(s >> 11) * 0x1p-53;
    };
    const int top = std::ilogb(std::max(std::fabs(fn.lo), std::fabs(fn.hi)));
    for (int i = 0; i < (1 << 24); ++i) {
      xd.push_back(fn.lo + (fn.hi - fn.lo) * unit());
      const double m = std::ldexp(1 + unit(), -1074 + static_cast<int>(unit() * (top + 1074)));
      if (m >= fn.lo && m <= fn.hi) xd.push_back(m);
      if (-m >= fn.lo && -m <= fn.hi) xd.push_back(-m);
      // Near 1 (the logarithms' zero) and the sinh series' end.
      const double near = 1 + std::ldexp(unit() - 0.5, -static_cast<int>(unit() * 40));
      if (near >= fn.lo && near <= fn.hi) xd.push_back(near);
    }
    // The circular functions within 2^-20 of a multiple of pi / 2 (their
    // zeros, poles and extremes), where the reduction is felt most.
    const std::string name = fn.name;
    if (name == "Sin" || name == "Cos" || name == "Tan" || name == "SinCos") {
      const L quarter = 3.14159265358979323846264338327950288L / 2;
      for (int i = 0; i < (1 << 22); ++i) {
        const L k = std::nearbyint((unit() - 0.5) * 2 * fn.hi / quarter);
        const double v = static_cast<double>(k * quarter) + std::ldexp(unit() - 0.5, -20 - static_cast<int>(unit() * 32));
        if (v >= fn.lo && v <= fn.hi) xd.push_back(v);
      }
    }
    worst(fn.name, fn.vd, fn.ref, xd, fn.part);
  }
}
