// Data-fitting tasks: every row of tasks.def in its three name variants
// (the row frame of vsl/frame.hpp).
#include "vsl/frame.hpp"

#define RVN_VSL RVN_VSL_ROW_ENTRIES
#include "datafitting/tasks.def"
#undef RVN_VSL
