// Convolution and correlation entries: every row of the task table in its
// four name variants, each taking its arguments as its kinds say and
// continuing at its core entry (conv_frame.hpp).
#include "vsl/conv_frame.hpp"

#define RVN_CONV RVN_CONV_ENTRIES
#include "vsl/conv.def"
