// Neural-network entries of the core stand-in: none of the primitives is
// computed here. Every entry, written from its record (dnn/
// unimplemented.inc), answers RVN_DNN_E_UNIMPLEMENTED (the size queries a
// size of 0) and touches none of its arguments.
#include "export.hpp"
#include "rvn/core/dnn.h"

namespace {
template <class R>
R unimplemented() {
  if constexpr (sizeof(R) == sizeof(size_t) && static_cast<R>(-1) > 0)
    return 0;
  else
    return RVN_DNN_E_UNIMPLEMENTED;
}
}  // namespace

#include "dnn/unimplemented.inc"
