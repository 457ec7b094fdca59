// The worst error of the high accuracy's exponentials (and the other
// modes' on the same points) in ulps of the exact value: vdExp, vdExp2 and
// vdExp10 over RVN_CHECK_POINTS (30 million unless set) points spread
// evenly over each one's whole range, from where the result is below the
// least subnormal to where it overflows, the points about the ends of the
// reduction's steps (x log2 b = n + 1/2) and the ends of the range where
// the vector form gives its lanes to the element kernel; vsExp, vsExp2
// and vsExp10 over every float of the same ranges (a stride of
// RVN_CHECK_STRIDE floats, 1 unless set). The double references are the
// long double functions, the single ones the double functions. vdLog1p
// likewise over as many points: a third spread evenly over (-1, 1), a third
// by magnitude from 2^-60 to 2^1000, a third below zero by magnitude from
// 2^-60 to 1, and the ends of its reduction (1 + x = 2^k sqrt 2). vdTand
// likewise: a third spread evenly over [-720, 720], a third by magnitude
// from 2^-960 to 2^46 of either sign (past where the vector form gives its
// lanes to the element kernel), a third over [-2^20, 2^20], and the
// neighbours of the multiples of 45 degrees up to 10^5 (the zeros, the
// poles and the steepest points of the reduction); the reference reduces
// by 90 degrees exactly and takes the long double tangent. vsPow and vsPowr
// over RVN_CHECK_POINTS pairs (the double power the reference): every
// float x of [1/2, 2) (a stride of RVN_CHECK_STRIDE) with y spread so that
// y log2 x covers [-126, 128]; pairs of x spread by magnitude over the
// normal floats, either sign, and y by the same rule (an integer y for
// half the bases below zero); and the pairs at the ends of the reduction's
// steps, y log2 x = n + 1/2, and of the form's range (-125.5, 127.5),
// the neighbours of y there. The build
// compiles it (tools/CMakeLists.txt); run it with
// RVN_VML_CPU_TIER_FORCE set to the tier to check,
//   RVN_VML_CPU_TIER_FORCE=7 build/tools/rvn_check_exp_ha [Exp Exp2 Exp10 Log1p Tand Pow]
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "rvn_vml.h"

template <class T> static double ulps(T got, long double want) {
  constexpr int digits = std::numeric_limits<T>::digits - 1, least = std::numeric_limits<T>::min_exponent - 1;
  // (Beyond the largest finite number's rounding the result is infinite.)
  if (std::isinf(static_cast<T>(want)) || std::isinf(got)) return got == static_cast<T>(want) ? 0 : INFINITY;
  const int e = std::max(std::ilogb(static_cast<T>(std::fabs(want))), least);
  return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / std::ldexp(1.0L, e - digits));
}

struct Worst {
  double worst = 0, at = 0;
  long points = 0;
  template <class T> void add(const std::vector<T>& x, const std::vector<T>& y, long double (*ref)(long double)) {
    for (size_t i = 0; i < x.size(); ++i) {
      const double e = ulps(y[i], ref(x[i]));
      if (e > worst) worst = e, at = x[i];
    }
    points += static_cast<long>(x.size());
  }
};

static long double exp_l(long double x) { return expl(x); }
static long double exp2_l(long double x) { return exp2l(x); }
static long double exp10_l(long double x) { return exp10l(x); }
static long double log1p_l(long double x) { return log1pl(x); }
static long double tand_l(long double x) {
  const long double k = nearbyintl(x / 90), r = x - 90 * k;  // exact
  const long double t = tanl(r * (3.14159265358979323846264338327950288L / 180));
  return fmodl(k, 2) != 0 ? -1 / t : t;
}
static long double exp_s(long double x) { return std::exp(static_cast<double>(x)); }
static long double exp2_s(long double x) { return std::exp2(static_cast<double>(x)); }
static long double exp10_s(long double x) { return exp10(static_cast<double>(x)); }

// With arguments, only the functions they name (Exp, Exp2, Exp10, Log1p,
// Tand, Pow).
static int g_argc;
static char** g_argv;
static bool wanted(const char* name) {
  if (g_argc < 2) return true;
  for (int i = 1; i < g_argc; ++i)
    if (std::strcmp(g_argv[i], name) == 0) return true;
  return false;
}

int main(int argc, char** argv) {
  g_argc = argc, g_argv = argv;
  const char* points_env = std::getenv("RVN_CHECK_POINTS");
  const long points = points_env ? std::atol(points_env) : 30000000;
  const char* stride_env = std::getenv("RVN_CHECK_STRIDE");
  const int stride = stride_env ? std::atoi(stride_env) : 1;
  const unsigned modes[] = {RVN_VML_HA, RVN_VML_LA, RVN_VML_EP};
  struct F {
    const char* name;
    void (*f)(rvn_int, const double*, double*);
    void (*g)(rvn_int, const float*, float*);
    long double (*ref)(long double);
    long double (*ref_s)(long double);
    double log2b, lo, hi, end, end_s;  // the range, the form's ends
  } fs[] = {{"Exp", vdExp, vsExp, exp_l, exp_s, 1.4426950408889634, -746, 710, 708.39, 87.33},
            {"Exp2", vdExp2, vsExp2, exp2_l, exp2_s, 1, -1076, 1025, 1022, 126},
            {"Exp10", vdExp10, vsExp10, exp10_l, exp10_s, 3.3219280948873623, -324, 309, 307.6, 37.92}};
  for (const auto& f : fs) {
    if (!wanted(f.name)) continue;
    // The boundaries of the reduction, (n + 1/2) / log2 b, and the form's
    // ends, with their neighbours.
    std::vector<double> edges;
    for (int n = -1080; n <= 1030; ++n)
      for (const double c : {(n + 0.5) / f.log2b}) {
        double v = c, u = c;
        for (int k = 0; k < 32; ++k) edges.push_back(v = std::nextafter(v, -INFINITY)), edges.push_back(u = std::nextafter(u, INFINITY));
      }
    for (const double c : {f.end, -f.end, f.lo, f.hi, 0.0}) {
      double v = c, u = c;
      for (int k = 0; k < 4096; ++k) edges.push_back(v = std::nextafter(v, -INFINITY)), edges.push_back(u = std::nextafter(u, INFINITY));
    }
    for (const unsigned mode : modes) {
      vmlSetMode(mode);
      Worst w;
      std::vector<double> y(edges.size());
      f.f(static_cast<rvn_int>(edges.size()), edges.data(), y.data());
      w.add(edges, y, f.ref);
      constexpr long chunk = 1 << 20;
      std::vector<double> x(chunk);
      y.resize(chunk);
      for (long i = 0; i < points; i += chunk) {
        for (long k = 0; k < chunk; ++k) x[k] = f.lo + (f.hi - f.lo) * (static_cast<double>(i + k) + 0.5) / points;
        f.f(chunk, x.data(), y.data());
        w.add(x, y, f.ref);
      }
      std::printf("vd%s mode %u: worst %.3f ulps at %a (%ld points)\n", f.name, mode, w.worst, w.at, w.points);
    }
    // Every float (or every stride-th) from the least subnormal result to
    // overflow, both signs.
    const float top = static_cast<float>(f.hi * (f.end_s / f.end)) * 1.01f;
    for (const unsigned mode : modes) {
      vmlSetMode(mode);
      Worst w;
      std::vector<float> xf, yf;
      // In chunks of about a million, so that the sweep's memory stays small.
      for (float v = 0x1p-40f; v <= top;) {
        xf.clear();
        for (; v <= top && xf.size() < (1u << 20);) {
          xf.push_back(v), xf.push_back(-v);
          for (int k = 0; k < stride; ++k) v = std::nextafter(v, INFINITY);
        }
        yf.resize(xf.size());
        f.g(static_cast<rvn_int>(xf.size()), xf.data(), yf.data());
        w.add(xf, yf, f.ref_s);
      }
      std::printf("vs%s mode %u: worst %.3f ulps at %a (%ld points)\n", f.name, mode, w.worst, w.at, w.points);
    }
  }
  // The edges of a double function's reduction, then points at t in (0,
  // 1) spread as at(t) gives them, in every mode.
  auto check_double = [&](const char* name, void (*f)(rvn_int, const double*, double*), long double (*ref)(long double),
                          const std::vector<double>& edges, double (*at)(double)) {
    for (const unsigned mode : modes) {
      vmlSetMode(mode);
      Worst w;
      std::vector<double> y(edges.size());
      f(static_cast<rvn_int>(edges.size()), edges.data(), y.data());
      w.add(edges, y, ref);
      constexpr long chunk = 1 << 20;
      std::vector<double> x(chunk);
      y.resize(chunk);
      for (long i = 0; i < points; i += chunk) {
        for (long k = 0; k < chunk; ++k) x[k] = at((static_cast<double>(i + k) + 0.5) / points);
        f(chunk, x.data(), y.data());
        w.add(x, y, ref);
      }
      std::printf("vd%s mode %u: worst %.3f ulps at %a (%ld points)\n", name, mode, w.worst, w.at, w.points);
    }
  };
  if (wanted("Log1p")) {
    std::vector<double> edges;
    for (int k = -60; k <= 1022; ++k) {
      double v = std::ldexp(1.4142135623730951, k) - 1, u = v;
      for (int j = 0; j < 32; ++j) edges.push_back(v = std::nextafter(v, -INFINITY)), edges.push_back(u = std::nextafter(u, INFINITY));
    }
    check_double("Log1p", vdLog1p, log1p_l, edges, [](double t) {
      const double third = std::fmod(3 * t, 1.0);
      return 3 * t < 1 ? 2 * third - 1 : 3 * t < 2 ? std::exp2(-60 + 1060 * third) : -std::exp2(-60 * third);
    });
  }
  if (wanted("Tand")) {
    // (The poles, odd multiples of 90, are the element kernel's and left
    // out.)
    std::vector<double> edges;
    for (int j = -2222; j <= 2222; ++j) {
      const double c = 45.0 * j;
      double v = c, u = c;
      for (int k = 0; k < 64; ++k) edges.push_back(v = std::nextafter(v, -INFINITY)), edges.push_back(u = std::nextafter(u, INFINITY));
      if (j % 4 == 0) edges.push_back(c);
    }
    check_double("Tand", vdTand, tand_l, edges, [](double t) {
      const double third = std::fmod(3 * t, 1.0), sixth = std::fmod(6 * t, 1.0);
      return 3 * t < 1   ? 1440 * third - 720
             : 3 * t < 2 ? std::copysign(std::exp2(-960 + 1006 * sixth), third - 0.5)
                         : 0x1p21 * third - 0x1p20;
    });
  }
  if (wanted("Pow")) {
    // y for x such that y log2 x = t, rounded to float.
    auto exponent_for = [](float x, double t) { return static_cast<float>(t / std::log2(std::fabs(static_cast<double>(x)))); };
    std::vector<float> x, y;
    uint64_t state = 0x2545f4914f6cdd1dull;
    auto unit = [&] {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      return static_cast<double>(state >> 11) * 0x1p-53;
    };
    long k = 0;
    for (float v = 0.5f; v < 2.0f; ++k) {
      if (v != 1.0f) x.push_back(v), y.push_back(exponent_for(v, -126 + 254 * unit()));
      for (int j = 0; j < stride; ++j) v = std::nextafter(v, 4.0f);
    }
    for (long i = 0; i < points; ++i) {
      float v = static_cast<float>(std::exp2(-126 + 254 * unit()));
      if (v == 1.0f) continue;
      float w = exponent_for(v, -126 + 254 * unit());
      if (i % 4 == 3) v = -v, w = i % 8 == 3 ? std::nearbyint(w) : w;
      x.push_back(v), y.push_back(w);
    }
    for (int n = -126; n <= 128; ++n)
      for (const double t : {n + 0.5, -125.5, 127.5}) {
        const float v = static_cast<float>(std::exp2(-8 + 16 * unit()));
        if (v == 1.0f) continue;
        float u = exponent_for(v, t), d = u;
        for (int j = 0; j < 16; ++j) {
          x.push_back(v), y.push_back(u = std::nextafter(u, INFINITY));
          x.push_back(v), y.push_back(d = std::nextafter(d, -INFINITY));
        }
      }
    struct P {
      const char* name;
      void (*f)(rvn_int, const float*, const float*, float*);
    } ps[] = {{"Pow", vsPow}, {"Powr", vsPowr}};
    for (const P& p : ps)
      for (const unsigned mode : modes) {
        vmlSetMode(mode);
        std::vector<float> r(x.size());
        p.f(static_cast<rvn_int>(x.size()), x.data(), y.data(), r.data());
        double worst = 0;
        float wx = 0, wy = 0;
        for (size_t i = 0; i < x.size(); ++i) {
          const double e = ulps(r[i], static_cast<long double>(std::pow(static_cast<double>(x[i]), static_cast<double>(y[i]))));
          if (std::isnan(r[i]) && x[i] < 0) continue;  // (Powr's bases below zero, and fractional powers of them)
          if (e > worst) worst = e, wx = x[i], wy = y[i];
        }
        std::printf("vs%s mode %u: worst %.3f ulps at %a ^ %a (%zu pairs)\n", p.name, mode, worst, wx, wy, x.size());
      }
  }
}
