// A kernel file that keeps the floating-point state: MXCSR access passes,
// no other intrinsic does; a kernel declared to choose its loops by tier
// keeps its tier conditionals.
#pragma once
#include <xmmintrin.h>
inline unsigned state() { return _mm_getcsr() & _MM_ROUND_MASK; }
inline void restore(unsigned s) { _mm_setcsr(s); }
inline bool none(__m256i m) { return _mm256_testz_si256(m, m); }  // refused
#if RVN_VML_TIER >= 7
inline int turns() { return 4; }
#endif
