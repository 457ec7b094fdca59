// The core stand-in's vector-math threaders, one for each threader shape:
// each hands its chunk to vml_threads.hpp's split with the shape's
// threshold and arrays, and the split calls the kernel on each piece.
// vml_gen.py writes them from the threader shapes of
// tools/rowgen/vocabulary.rows.

#include "export.hpp"
#include "rvn/core/vml.h"
#include "vml/kernel_types.h"
#include "vml/rvn_vml_kernel.h"
#include "vml_threads.hpp"

#include "vml/core_threaders.inc"
