// The x-kernels of the Level 3 direct dispatchers: each computes as the
// regular entry the dispatcher would choose (OpenBLAS's, blas.cpp).

#include "rvn/core/blas.h"
#include "export.hpp"

#define RVN_BLAS_DIRECT3(l, U, R, REG, XK, WHEN, ...)                                  \
  RVN_CORE_EXPORT RVN_RESULT(R) XK(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__)) { \
    return REG(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));                          \
  }
#include "blas/blas.def"
