// The core stand-in's vector-math threaders of double and complex precision
// and of more than one input or output. Like the single-precision one, each
// runs its chunk on the calling thread, so that the status a kernel sets
// lands in the caller's per-thread state; the kernel library's handle and
// the constant-table entry have no use here. vml_gen.py writes them from
// the threader shapes of tools/rowgen/vocabulary.rows.

#include "export.hpp"
#include "rvn/core/vml.h"
#include "standin/vml/kernel_types.h"

#include "vml/core_threaders.inc"
