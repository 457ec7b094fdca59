/* The core's AVX-512 switch, off: preloaded, it answers for the core, and
   the tier ladder, the loader and the tests that ask the processor see a
   machine without AVX-512. */
#include <stdint.h>

int32_t rvn_serv_is_avx512_enabled(void) { return 0; }
