// The loader's services defined by the program, as any program may define
// them: the library's vector calls then take the emulated tier-9 kernel
// library (librvn_vml_t9emu.so, built from the kernels' sources with the
// AVX-512 emulation of avx512_emulation.hpp) and the tier 9, whatever this
// processor runs. The layer's own loader is never asked. The emulated
// library is built for AVX2 with FMA: on a processor below tier 7 the
// program skips, saying why.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "rvn/core/vml.h"
#include "rvn/tier_ladder.hpp"

#ifndef RVN_VML_T9EMU_LIBRARY
#error "RVN_VML_T9EMU_LIBRARY names the emulated tier-9 kernel library"
#endif

namespace {

// Opened once, with the layer's own loader's binding; a library that does
// not open ends the program: no test may pass on another tier's kernels.
void* emulated_library() {
  static void* const handle = [] {
    void* h = dlopen(RVN_VML_T9EMU_LIBRARY, RTLD_LAZY | RTLD_GLOBAL);
    if (h == nullptr) {
      std::fprintf(stderr, "cannot open the emulated tier-9 kernel library: %s\n", dlerror());
      std::abort();
    }
    return h;
  }();
  return handle;
}

class EmulatedTier9 : public ::testing::Environment {
 public:
  void SetUp() override {
    const int32_t runs = rvn::vml::processor_tier();
    if (runs < 7) GTEST_SKIP() << "the emulated tier 9 needs AVX2 and FMA (tier 7), this processor runs tier " << runs;
  }
};

[[maybe_unused]] ::testing::Environment* const emulated_tier9 = ::testing::AddGlobalTestEnvironment(new EmulatedTier9);

}  // namespace

extern "C" {

void rvn_vml_serv_load_vml_dll(void) { emulated_library(); }

void* rvn_vml_serv_get_dll_handle(void) { return emulated_library(); }

void* rvn_vml_serv_load_vml_func(const char* name) { return dlsym(emulated_library(), name); }

int32_t rvn_vml_serv_cpu_detect(void) { return 9; }

}  // extern "C"
