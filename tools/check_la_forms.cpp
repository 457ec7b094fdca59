// The worst error of the lower accuracies' own double forms in ulps of the
// exact value (the long double functions, whose 64-bit significand leaves
// them far within an ulp of a double), in each mode: vdErf and vdErfc over
// a dense sweep of [-9, 9], the half steps between the points i/128 of
// their tables and the ends of their forms; vdCbrt over every binade from
// 2^-1074 to 2^1023, both signs, and the powers of two and their
// neighbours; vdCdfNorm over the same points in -x / sqrt 2 and on to
// -13 sqrt 2, and the half steps of its own table in x and its end at
// -12; vsErf, vsErfc and vsCdfNorm over every float of their
// ranges (below). The build compiles it (tools/CMakeLists.txt); run
// it with RVN_VML_CPU_TIER_FORCE set to the tier to check,
//   RVN_VML_CPU_TIER_FORCE=7 build/tools/rvn_check_la_forms
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "rvn_vml.h"

static double ulps(double got, long double want) {
  const long double w = std::fabs(want);
  const int e = std::max(std::ilogb(static_cast<double>(w)), DBL_MIN_EXP - 1);
  return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / std::ldexp(1.0L, e - 52));
}

// Phi(x) = erfc(t) / 2 at t = -x / sqrt 2, t with its rounding error (which
// would cost long double up to 2 t^2 of its ulps in the tail).
static long double cdfnorm(long double x) {
  constexpr long double hi = 0.7071067811865475244008443621048490393L, lo = 1.89503255889325707966e-20L;
  const long double t = -x * hi, tl = -std::fma(x, hi, -(x * hi)) - x * lo;
  return 0.5L * (erfcl(t) - 2 / std::sqrt(3.14159265358979323846264338327950288L) * std::exp(-t * t) * tl);
}

int main() {
  std::vector<double> x;
  for (long i = -1800000; i <= 1800000; ++i) x.push_back(i * 5e-6);
  for (int i = 64; i <= 1088; ++i)
    for (const double s : {1.0, -1.0}) {
      double v = s * (i + 0.5) / 128, u = v;
      for (int k = 0; k < 64; ++k) x.push_back(v = std::nextafter(v, 0.0)), x.push_back(u = std::nextafter(u, 100.0 * s));
    }
  for (const double c : {0.5, 0.75, 6.0, 8.5}) {
    double v = c, u = c;
    for (int k = 0; k < 4096; ++k) x.push_back(v = std::nextafter(v, 0.0)), x.push_back(u = std::nextafter(u, 100.0));
  }
  // Phi's argument over the same points in t = -x / sqrt 2, to 13 in t.
  std::vector<double> phi;
  for (const double v : x) phi.push_back(v * -1.4142135623730951);
  for (long i = 1800000; i <= 2600000; ++i) phi.push_back(i * 5e-6 * 1.4142135623730951), phi.push_back(i * -5e-6 * 1.4142135623730951);
  // And the half steps between the points i/128 of Phi's own table in x
  // (to 12) and its end, with their neighbours.
  for (int i = 0; i < 1536; ++i)
    for (const double s : {1.0, -1.0}) {
      double v = s * (i + 0.5) / 128, u = v;
      for (int k = 0; k < 16; ++k) phi.push_back(v = std::nextafter(v, 0.0)), phi.push_back(u = std::nextafter(u, 100.0 * s));
    }
  for (double v = -12.0, u = -12.0, k = 0; k < 4096; ++k) phi.push_back(v = std::nextafter(v, 0.0)), phi.push_back(u = std::nextafter(u, -100.0));
  std::vector<double> roots;
  unsigned long long state = 0x9e3779b97f4a7c15ull;
  for (int e = -1074; e <= 1023; ++e) {
    for (int k = 0; k < 400; ++k) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      const double v = std::ldexp(1 + static_cast<double>(state >> 12) * 0x1p-52, e);
      roots.push_back(k % 2 ? v : -v);
    }
    const double p = std::ldexp(1.0, e);
    roots.push_back(p), roots.push_back(std::nextafter(p, 0.0)), roots.push_back(std::nextafter(p, INFINITY));
  }
  struct F {
    const char* name;
    void (*f)(rvn_int, const double*, double*);
    long double (*ref)(long double);
    const std::vector<double>& x;
  } fs[] = {{"vdErf", vdErf, erfl, x}, {"vdErfc", vdErfc, erfcl, x}, {"vdCdfNorm", vdCdfNorm, cdfnorm, phi}, {"vdCbrt", vdCbrt, cbrtl, roots}};
  for (const auto& [name, fn, ref, x] : fs)
    for (const unsigned mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
      std::vector<double> y(x.size());
      const F f{name, fn, ref, x};
      vmlSetMode(mode);
      f.f(static_cast<rvn_int>(x.size()), x.data(), y.data());
      double worst = 0, at = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        const double e = ulps(y[i], f.ref(x[i]));
        if (e > worst) worst = e, at = x[i];
      }
      std::printf("%s mode %u: worst %.3f ulps at %a (%zu points)\n", f.name, mode, worst, at, x.size());
    }
  // The single forms over every float of their ranges, both signs: erf
  // from 2^-30 to 4.5, erfc from 2^-30 to 10, Phi from 2^-30 to 14 (a
  // stride of RVN_CHECK_STRIDE floats, 1 unless set, for a quicker look).
  const char* stride_env = std::getenv("RVN_CHECK_STRIDE");
  const int stride = stride_env ? std::atoi(stride_env) : 1;
  struct G {
    const char* name;
    void (*f)(rvn_int, const float*, float*);
    long double (*ref)(long double);
    float end;
  } gs[] = {{"vsErf", vsErf, erfl, 4.5f}, {"vsErfc", vsErfc, erfcl, 10.0f}, {"vsCdfNorm", vsCdfNorm, cdfnorm, 14.0f}};
  for (const auto& [name, fn, ref, end] : gs) {
    std::vector<float> xf, yf;
    for (float v = 0x1p-30f; v <= end;) {
      xf.push_back(v), xf.push_back(-v);
      for (int k = 0; k < stride; ++k) v = std::nextafter(v, 99.0f);
    }
    yf.resize(xf.size());
    for (const unsigned mode : {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP}) {
      vmlSetMode(mode);
      fn(static_cast<rvn_int>(xf.size()), xf.data(), yf.data());
      double worst = 0, at = 0;
      for (size_t i = 0; i < xf.size(); ++i) {
        const long double want = ref(xf[i]);
        const int e = std::max(std::ilogb(static_cast<float>(std::fabs(want))), FLT_MIN_EXP - 1);
        const double u = static_cast<double>(std::fabs(yf[i] - want) / std::ldexp(1.0L, e - 23));
        if (u > worst) worst = u, at = xf[i];
      }
      std::printf("%s mode %u: worst %.3f ulps at %a (%zu points)\n", name, mode, worst, at, xf.size());
    }
  }
}
