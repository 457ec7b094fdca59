// Any other file: MXCSR access is refused too, and so is a tier
// conditional (its guard and the tier's number as a value pass).
#include <xmmintrin.h>  // refused
#ifndef RVN_VML_TIER
#error "the fixture's tier"
#endif
unsigned state() { return _mm_getcsr(); }  // refused
#if RVN_VML_TIER >= 7  // refused
inline int turns() { return 4; }
#endif
inline constexpr int kBytes = RVN_VML_TIER >= 9 ? 64 : 32;  // refused
int tier() { return RVN_VML_TIER; }
