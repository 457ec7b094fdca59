// The core's kernels folder, whose files are each built for one tier: its
// intrinsics pass.
#include <immintrin.h>
__m256d twice(__m256d x) { return _mm256_add_pd(x, x); }
