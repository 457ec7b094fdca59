// The correctly rounded floors of vml_sweep_rounded.cpp built for AVX-512
// as a user compiling for it builds them without -ffast-math (-O3
// -mavx512f -mfma -mprefer-vector-width=512 -fno-math-errno
// -fno-trapping-math, bench/CMakeLists.txt): the same rows under the names
// kSweepRoundedFloorsAvx512 and kSweepRoundedFloorCountAvx512, the floors
// of a run of the AVX-512 kernels (sweep_wide). Never called on a
// processor without AVX-512.
#define kSweepRoundedFloors kSweepRoundedFloorsAvx512
#define kSweepRoundedFloorCount kSweepRoundedFloorCountAvx512
#include "bench/vml_sweep_rounded.cpp"
