// The lower accuracy's worst error of a few vector functions, measured by
// hand against the long double C library: every float of a range (or
// every step-th) and a dense spread of doubles over the same range. Not
// part of the build; run at each tier through RVN_VML_CPU_TIER_FORCE:
//   g++ -O2 -std=c++17 -Iinclude -Ibuild/gen tools/vml_lower_accuracy_check.cpp \
//       build/librvn_quarn_ilp64.so.1 build/standin/core/librvn_core.so.1 \
//       -Wl,-rpath,$PWD/build:$PWD/build/standin/core -o /tmp/la_check
//   RVN_VML_CPU_TIER_FORCE=7 /tmp/la_check Sinh
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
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
};

const Function kFunctions[] = {
    {"Sinh", vdSinh, vsSinh, [](L v) { return std::sinh(v); }, -711, 711},
    {"Cosh", vdCosh, vsCosh, [](L v) { return std::cosh(v); }, -711, 711},
    {"Ln", vdLn, vsLn, [](L v) { return std::log(v); }, 0, 1e300},
    {"Log2", vdLog2, vsLog2, [](L v) { return std::log2(v); }, 0, 1e300},
    {"Log10", vdLog10, vsLog10, [](L v) { return std::log10(v); }, 0, 1e300},
    {"Log1p", vdLog1p, vsLog1p, [](L v) { return std::log1p(v); }, -1, 1e300},
    {"Exp2", vdExp2, vsExp2, [](L v) { return std::exp2(v); }, -1076, 1025},
    {"Tanh", vdTanh, vsTanh, [](L v) { return std::tanh(v); }, -30, 30},
};

template <class T, class F> void worst(const char* name, F f, L (*ref)(L), const std::vector<T>& x) {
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
  std::printf("%s %s: %zu points, worst %.3f ulps at %a\n", name, sizeof(T) == 4 ? "single" : "double", x.size(), most,
              static_cast<double>(at));
}

int main(int argc, char** argv) {
  vmlSetMode(RVN_VML_LA);
  for (const Function& fn : kFunctions) {
    if (argc > 1 && std::strcmp(argv[1], fn.name) != 0) continue;
    // Every 7th float of the range (both signs where the range has them).
    std::vector<float> xf;
    for (uint32_t b = 0; b < 0x7f800000u; b += 7) {
      float v;
      std::memcpy(&v, &b, sizeof v);
      if (v >= fn.lo && v <= fn.hi) xf.push_back(v);
      if (-v >= fn.lo && -v <= fn.hi && v != 0) xf.push_back(-v);
    }
    worst(fn.name, fn.vs, fn.ref, xf);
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
    worst(fn.name, fn.vd, fn.ref, xd);
  }
}
