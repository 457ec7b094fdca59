// Random-number distributions: every row of rng.def in its three name
// variants (frame.hpp).
#include "vsl/frame.hpp"

#define RVN_VSL_RNG RVN_VSL_RNG_ENTRIES
#define RVN_VSL_RNG_ALIAS RVN_VSL_RNG_ALIAS_ENTRY
#include "vsl/rng.def"
#undef RVN_VSL_RNG
#undef RVN_VSL_RNG_ALIAS
