// Neural-network entries of the core stand-in: none of the primitives is
// computed here. Every entry answers RVN_DNN_E_UNIMPLEMENTED (the size
// queries a size of 0) and touches none of its arguments.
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

#define RVN_DNN_REAL float
#define RVN_DNN(N, R, ...) \
  RVN_CORE_EXPORT RVN_RESULT(R) rvn_dnn_##N##_F32(RVN_PARAMS(__VA_ARGS__)) { return unimplemented<RVN_RESULT(R)>(); }
#include "dnn/dnn.def"
#undef RVN_DNN_REAL
#define RVN_DNN_REAL double
#define RVN_DNN(N, R, ...) \
  RVN_CORE_EXPORT RVN_RESULT(R) rvn_dnn_##N##_F64(RVN_PARAMS(__VA_ARGS__)) { return unimplemented<RVN_RESULT(R)>(); }
#include "dnn/dnn.def"
