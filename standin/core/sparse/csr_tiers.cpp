// Whether this processor runs the sparse kernels' AVX2 build: the vector
// math's own probe of the AVX2 class (AVX2 with the operating system's
// AVX state, among its other features), and the core's switch of that
// instruction level.
#include "csr_tiers.hpp"

#include "vml/cpu_probes.hpp"

bool rvn_sparse::tiers::avx2() {
  static const bool runs = [] {
    rvn::vml::HardwareProbes probes{};
    return probes.qvt() && probes.avx2_enabled();
  }();
  return runs;
}
