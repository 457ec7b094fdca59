// Any other file: MXCSR access is refused too.
#include <xmmintrin.h>  // refused
unsigned state() { return _mm_getcsr(); }  // refused
