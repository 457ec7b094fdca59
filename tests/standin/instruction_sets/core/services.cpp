// The system primitives pass anywhere, with the intrinsics header that
// declares them.
#include <x86intrin.h>
unsigned long long clocks() { return __rdtsc(); }
void wait() { _mm_pause(); }
void spin() { __builtin_ia32_pause(); }
