// A kernel by its name alone, outside the kernels folder: refused.
#include <immintrin.h>  // refused
__m256d twice(__m256d x) { return _mm256_add_pd(x, x); }  // refused
