// The user's loops of vml_sweep_loops.cpp built as a user compiling for
// AVX-512 builds them (-O3 -ffast-math -mavx512f -mfma
// -mprefer-vector-width=512, bench/CMakeLists.txt), so that the compiler
// calls the C library's vector functions of eight doubles and sixteen
// floats: the same rows under the names kSweepRowsAvx512 and
// kSweepRowCountAvx512, which a run of the AVX-512 kernels times against
// (sweep_wide). Never called on a processor without AVX-512.
#define kSweepRows kSweepRowsAvx512
#define kSweepRowCount kSweepRowCountAvx512
#include "bench/vml_sweep_loops.cpp"
