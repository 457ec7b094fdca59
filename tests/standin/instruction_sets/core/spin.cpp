// A primitive beside another intrinsic: the primitive passes, the other
// intrinsic and the header do not.
#include <immintrin.h>  // refused
void wait() { _mm_pause(); }
void put(__m128i* p, __m128i v) { _mm_stream_si128(p, _mm_add_epi64(v, v)); }  // refused
__m128i spare;  // refused
unsigned long long clocks() { return __rdtscp(nullptr); }  // refused
