// An instruction set's own header: its intrinsics and its conditionals pass.
#pragma once
#include <immintrin.h>
#if RVN_VML_TIER >= 4
inline __m128d rounded(__m128d x) { return _mm_round_pd(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
#endif
