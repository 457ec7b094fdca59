// The streaming stores and their fence pass, with the type a store takes on
// its own line.
#pragma once
#include <emmintrin.h>
inline void put(long long* to, __m128i v) { _mm_stream_si128(reinterpret_cast<__m128i*>(to), v); }
inline void done() { _mm_sfence(); }
