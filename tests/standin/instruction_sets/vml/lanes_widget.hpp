// A form header: no intrinsic, no tier conditional, and no way round either
// (the compiler's own macros, the tier in code, a rounding immediate).
#pragma once
#include "lanes.hpp"
// A comment may name _mm256_min_pd and #if RVN_VML_TIER >= 7.
/* So may a block comment: _mm256_add_pd
   #if RVN_VML_TIER >= 7 */
inline vd least(vd a, vd b) { return _mm256_min_pd(a, b); }  // refused
#if RVN_VML_TIER >= 7  // refused
inline vd fused(vd a) { return a; }
#endif
#ifdef __AVX2__  // refused
#endif
inline int tier() { if constexpr (RVN_VML_TIER >= 7) return 7; else return 3; }  // refused
inline vd nearest(vd x) { return round_by<_MM_FROUND_TO_NEAREST_INT>(x); }  // refused
inline vd doubled(vd x) { return x + x; }
__mmask8 m;  // refused
