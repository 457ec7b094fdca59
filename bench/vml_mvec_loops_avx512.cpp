// The baseline loops of vml_mvec_loops.cpp built as a user compiling for
// AVX-512 builds them (-O3 -ffast-math -mavx512f -mfma
// -mprefer-vector-width=512, bench/CMakeLists.txt), so that the compiler
// calls the C library's vector functions of eight doubles and sixteen
// floats: the same loops in namespace avx512, which vml_mvec_bench.cpp
// takes where the run takes the AVX-512 kernels (kWide of
// vml_sleef_block_loops.hpp). Never called on a processor without
// AVX-512.
#include <cmath>
#include <cstdint>

namespace avx512 {
#include "bench/vml_mvec_loops.cpp"
}  // namespace avx512
