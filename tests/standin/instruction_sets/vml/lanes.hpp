// The shared vocabulary: its guard and its choice of header pass, any other
// tier conditional is refused.
#pragma once
#ifndef RVN_VML_TIER
#error "the fixture's tier"
#endif
#include <immintrin.h>  // refused
#if RVN_VML_TIER >= 6
#include "lanes_avx.hpp"
#endif
#if RVN_VML_TIER >= 7  // refused
inline int fused() { return 1; }
#endif
