// The neural-network entries, from the table: each name calls the core
// entry of its own operation and precision with every argument as received
// and returns its result unchanged.
#include "rvn/core/dnn.h"
#include "rvn/export.h"
#include "rvn/names.h"

#define RVN_DNN_ENTRY(name, ctx) RVN_DNN_ENTRY_(name, RVN_PP_UNPACK ctx)
#define RVN_DNN_ENTRY_(...) RVN_DNN_ENTRY__(__VA_ARGS__)
#define RVN_DNN_ENTRY__(name, core, R, ...) \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__)) { return core(RVN_ARGS(__VA_ARGS__)); }

#define RVN_DNN_REAL float
#define RVN_DNN(N, R, ...) RVN_NAMES_DNN_F32(RVN_DNN_ENTRY, (rvn_dnn_##N##_F32, R, __VA_ARGS__), N)
#include "dnn/dnn.def"
#undef RVN_DNN_REAL
#define RVN_DNN_REAL double
#define RVN_DNN(N, R, ...) RVN_NAMES_DNN_F64(RVN_DNN_ENTRY, (rvn_dnn_##N##_F64, R, __VA_ARGS__), N)
#include "dnn/dnn.def"
