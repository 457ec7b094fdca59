// The worst error of the linear fraction (k1 a + k2) / (k3 b + k4) in a
// mode, measured by hand against long double: num and den each by one
// fused long double operation (within 2^-64 of the exact value whatever
// the cancellation), their quotient in long double. Random operands and
// coefficients over many binades, with cancellation in num and den (down
// to the last bits: an operand a few ulps from the root), and over most of
// the exponent range; the lanes the kernel sends to the element kernel
// count as the others do.
// The build compiles it (tools/CMakeLists.txt); run it at each tier
// through RVN_VML_CPU_TIER_FORCE:
//   RVN_VML_CPU_TIER_FORCE=7 build/tools/rvn_vml_linear_frac_check la [millions of elements]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "rvn_vml.h"

using L = long double;
template <class T> T lim_inf() { return std::numeric_limits<T>::infinity(); }

template <class T> double ulps_from_exact(T got, L want) {
  if (std::isnan(want) || std::isinf(want)) return std::isnan(got) || got == want ? 0 : 1e30;
  const int e = std::max(std::ilogb(static_cast<T>(want)), std::numeric_limits<T>::min_exponent - 1);
  const L ulp = std::ldexp(1.0L, e - (std::numeric_limits<T>::digits - 1));
  return static_cast<double>(std::fabs(got - want) / ulp);
}

void call(rvn_int n, const float* a, const float* b, float k1, float k2, float k3, float k4, float* y) {
  vsLinearFrac(n, a, b, k1, k2, k3, k4, y);
}
void call(rvn_int n, const double* a, const double* b, double k1, double k2, double k3, double k4, double* y) {
  vdLinearFrac(n, a, b, k1, k2, k3, k4, y);
}

template <class T>
void check(long millions, std::mt19937_64& gen) {
  const size_t n = 1 << 16;
  std::vector<T> a(n), b(n), y(n);
  std::uniform_real_distribution<double> mantissa(1, 2), unit(0, 1);
  // A number of about 2^e, either sign.
  auto spread = [&](int e) {
    const T m = static_cast<T>(std::ldexp(mantissa(gen), e));
    return unit(gen) < 0.5 ? -m : m;
  };
  double worst = 0;
  T wa = 0, wb = 0, wk[4] = {};
  for (long round = 0; round < millions * 1000000 / static_cast<long>(n); ++round) {
    // Coefficients of a few binades; k2 near -k1 a for the cancellation
    // of num in a quarter of the rounds, of den in another.
    const int ea = static_cast<int>(unit(gen) * 40) - 20, eb = static_cast<int>(unit(gen) * 40) - 20;
    T k[4] = {spread(static_cast<int>(unit(gen) * 20) - 10), spread(static_cast<int>(unit(gen) * 20) - 10),
              spread(static_cast<int>(unit(gen) * 20) - 10), spread(static_cast<int>(unit(gen) * 20) - 10)};
    const int kind = static_cast<int>(round % 8);
    if (kind == 1) k[1] = static_cast<T>(-k[0] * std::ldexp(1.5, ea));
    if (kind == 2) k[3] = static_cast<T>(-k[2] * std::ldexp(1.5, eb));
    for (size_t i = 0; i < n; ++i) a[i] = std::fabs(spread(ea)), b[i] = std::fabs(spread(eb));
    // Cancellation to the last bits: the operand within 64 of its ulps of
    // -k2 / k1 (kinds 3, 5) or -k4 / k3 (4, 5), so that k1 a + k2 keeps
    // only the bits the product's rounding would lose.
    auto near_root = [&](std::vector<T>& x, T slope, T offset) {
      const T root = -offset / slope;
      for (size_t i = 0; i < n; ++i) {
        T v = root;
        const int steps = static_cast<int>(unit(gen) * 129) - 64;
        for (int s = 0; s < std::abs(steps); ++s) v = std::nextafter(v, steps < 0 ? -lim_inf<T>() : lim_inf<T>());
        x[i] = v;
      }
    };
    if (kind == 3 || kind == 5) near_root(a, k[0], k[1]);
    if (kind == 4 || kind == 5) near_root(b, k[2], k[3]);
    // Wide ranges: operands and coefficients over most of the exponent
    // range (an exact quotient beyond the normal range is left out).
    if (kind >= 6) {
      const int top = sizeof(T) == 4 ? 60 : 500;
      for (T& c : k) c = spread(static_cast<int>(unit(gen) * 2 * top) - top);
      if (kind == 7) k[1] = static_cast<T>(-k[0] * std::ldexp(1.5, ea)), k[3] = static_cast<T>(-k[2] * std::ldexp(1.5, eb));
      for (size_t i = 0; i < n; ++i) {
        a[i] = kind == 7 ? std::fabs(spread(ea)) : spread(static_cast<int>(unit(gen) * 2 * top) - top);
        b[i] = kind == 7 ? std::fabs(spread(eb)) : spread(static_cast<int>(unit(gen) * 2 * top) - top);
      }
    }
    call(static_cast<rvn_int>(n), a.data(), b.data(), k[0], k[1], k[2], k[3], y.data());
    for (size_t i = 0; i < n; ++i) {
      const L num = std::fmal(k[0], a[i], k[1]), den = std::fmal(k[2], b[i], k[3]);
      const L want = num / den;
      if (std::isfinite(want) && want != 0 &&
          (std::fabs(want) > std::numeric_limits<T>::max() || std::fabs(want) < std::numeric_limits<T>::min()))
        continue;
      const double u = ulps_from_exact<T>(y[i], want);
      if (u > worst) worst = u, wa = a[i], wb = b[i], std::memcpy(wk, k, sizeof k);
    }
  }
  std::printf("%s: worst %.3f ulps at a = %a, b = %a, k = %a %a %a %a\n", sizeof(T) == 4 ? "float" : "double", worst,
              static_cast<double>(wa), static_cast<double>(wb), static_cast<double>(wk[0]), static_cast<double>(wk[1]),
              static_cast<double>(wk[2]), static_cast<double>(wk[3]));
}

int main(int argc, char** argv) {
  const bool ep = argc > 1 && std::strcmp(argv[1], "ep") == 0, ha = argc > 1 && std::strcmp(argv[1], "ha") == 0;
  vmlSetMode(ep ? RVN_VML_EP : ha ? RVN_VML_HA : RVN_VML_LA);
  const long millions = argc > 2 ? std::atol(argv[2]) : 16;
  std::mt19937_64 gen(7);
  check<float>(millions, gen);
  check<double>(millions, gen);
}
