// The high accuracy's worst error of the single sine, cosine and tangent
// over every float of magnitude below 2^23 (both signs; a stride of
// RVN_CHECK_STRIDE floats, 1 unless set) and every 61st float from there
// to the largest (the element kernel's lanes, past the vector forms'
// 2^22), in ulps of the exact value, the reference the double function of
// the C library; and the results of the
// special operands (zeros, subnormals, infinities, NaNs) and their error
// statuses printed, to be compared between builds. The floats are cut into
// RVN_CHECK_THREADS pieces (4 unless set), each run by a thread of its
// own. The build compiles it (tools/CMakeLists.txt); run it with
// RVN_VML_CPU_TIER_FORCE set to the tier to check,
//   RVN_VML_CPU_TIER_FORCE=7 build/tools/rvn_check_circ_ha_float [Sin Cos Tan]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "rvn_vml.h"

static double ulps(float got, double want) {
  if (std::isnan(got) || std::isnan(want)) return std::isnan(got) == std::isnan(want) ? 0 : INFINITY;
  const int e = std::max(std::ilogb(static_cast<float>(std::fabs(want))), std::numeric_limits<float>::min_exponent - 1);
  return std::fabs(static_cast<double>(got) - want) / std::ldexp(1.0, e - (std::numeric_limits<float>::digits - 1));
}

struct Function {
  const char* name;
  void (*vs)(rvn_int, const float*, float*);
  double (*ref)(double);
};

struct Worst {
  double worst = 0;
  float at = 0;
  long points = 0;
};

// Every stride-th float whose bits are within [from, to), both signs.
static Worst sweep(const Function& f, uint32_t from, uint32_t to, uint32_t stride) {
  vmlSetMode(RVN_VML_HA);
  Worst w;
  constexpr size_t chunk = 1 << 16;
  std::vector<float> x, y(2 * chunk);
  for (uint64_t b = from; b < to;) {
    x.clear();
    for (; b < to && x.size() < 2 * chunk; b += stride) {
      float v;
      const uint32_t bits = static_cast<uint32_t>(b);
      std::memcpy(&v, &bits, sizeof v);
      x.push_back(v), x.push_back(-v);
    }
    f.vs(static_cast<rvn_int>(x.size()), x.data(), y.data());
    for (size_t i = 0; i < x.size(); ++i) {
      const double e = ulps(y[i], f.ref(x[i]));
      if (e > w.worst) w.worst = e, w.at = x[i];
    }
    w.points += static_cast<long>(x.size());
  }
  return w;
}

int main(int argc, char** argv) {
  const char* stride_env = std::getenv("RVN_CHECK_STRIDE");
  const uint32_t stride = stride_env ? static_cast<uint32_t>(std::atoi(stride_env)) : 1;
  const char* threads_env = std::getenv("RVN_CHECK_THREADS");
  const unsigned threads = threads_env ? static_cast<unsigned>(std::atoi(threads_env)) : 4;
  const Function fs[] = {{"Sin", vsSin, [](double v) { return std::sin(v); }},
                         {"Cos", vsCos, [](double v) { return std::cos(v); }},
                         {"Tan", vsTan, [](double v) { return std::tan(v); }}};
  const float specials[] = {0.0f,
                            -0.0f,
                            0x1p-149f,
                            -0x1p-149f,
                            0x1.fffffcp-127f,
                            -0x1.fffffcp-127f,
                            0x1p-126f,
                            INFINITY,
                            -INFINITY,
                            std::numeric_limits<float>::quiet_NaN(),
                            0x1p22f,
                            0x1.000002p22f,
                            std::numeric_limits<float>::max()};
  constexpr uint32_t kInfinity = 0x7f800000u;
  for (const auto& f : fs) {
    bool wanted = argc < 2;
    for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], f.name) == 0;
    if (!wanted) continue;
    // The floats of [from, to) in pieces, one a thread.
    auto worst_of = [&](uint32_t from, uint32_t to, uint32_t step) {
      std::vector<Worst> parts(threads);
      std::vector<std::thread> pool;
      for (unsigned t = 0; t < threads; ++t) {
        // (Each piece starts a whole number of steps on.)
        const uint32_t a = from + static_cast<uint32_t>(uint64_t{to - from} * t / threads / step * step);
        const uint32_t b = from + static_cast<uint32_t>(uint64_t{to - from} * (t + 1) / threads / step * step);
        pool.emplace_back([&parts, &f, t, a, b, step] { parts[t] = sweep(f, a, b, step); });
      }
      for (auto& p : pool) p.join();
      Worst w;
      for (const Worst& p : parts) {
        if (p.worst > w.worst) w.worst = p.worst, w.at = p.at;
        w.points += p.points;
      }
      return w;
    };
    constexpr uint32_t kTwoTo23 = 0x4b000000u;
    const Worst near = worst_of(0, kTwoTo23, stride), far = worst_of(kTwoTo23, kInfinity, 61);
    std::printf("vs%s HA: worst %.4f ulps at %a (%ld floats below 2^23), %.4f at %a (%ld above)\n", f.name, near.worst,
                static_cast<double>(near.at), near.points, far.worst, static_cast<double>(far.at), far.points);
    vmlSetMode(RVN_VML_HA);
    for (const float v : specials) {
      float y;
      vmlSetErrStatus(RVN_VML_STATUS_OK);
      f.vs(1, &v, &y);
      const int status = static_cast<int>(vmlGetErrStatus());
      float z[16];
      std::fill(z, z + 16, v);
      float r[16];
      f.vs(16, z, r);  // the vector form's path
      uint32_t a, b;
      std::memcpy(&a, &y, 4), std::memcpy(&b, &r[3], 4);
      std::printf("  %-16a -> %-16a status %d  in a block %08x%s\n", static_cast<double>(v), static_cast<double>(y), status, b,
                  a == b ? "" : "  (differs)");
    }
  }
  return 0;
}
