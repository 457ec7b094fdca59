// The vector kernels' state file by its name alone, in another folder:
// MXCSR access is refused.
#pragma once
#include <xmmintrin.h>  // refused
inline unsigned state() { return _mm_getcsr(); }  // refused
