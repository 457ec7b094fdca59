// Spies of the core entries that blas_spies.cpp leaves out: the batched
// entries, which take a 64-bit value between their arguments and their
// hidden lengths (recorded as one more argument, an address holding the
// value), and the x-kernels of the Level 3 direct dispatchers. A program
// links this file beside blas_spies.cpp.
#include "blas_spies.hpp"
#include "row_macros.hpp"

#define RVT_ADDR_(k, n) static_cast<const void*>(n)
#define RVT_SPY(entry, EXTRA, ...)                                                                       \
  spy::Call rvt_call{entry, {RVN_PP_FOR_EACH(RVT_ADDR_, RVN_PP_COMMA, __VA_ARGS__) EXTRA}, {}, nullptr}; \
  [[maybe_unused]] std::vector<int32_t>& rvt_hidden = rvt_call.hidden;                                   \
  RVT_HRECORD(__VA_ARGS__)                                                                               \
  spy::entered(std::move(rvt_call));

#define RVN_BLAS_BATCH(l, U, R, TM, FMT, XN, COUNT, TESTS, ...)                                           \
  extern "C" void rvn_blas_##l(RVN_PARAMS(__VA_ARGS__), int64_t rvt_extra RVT_HPARAMS(__VA_ARGS__)) { \
    RVT_SPY("rvn_blas_" #l, RVN_PP_COMMA() reinterpret_cast<const void*>(rvt_extra), __VA_ARGS__)     \
  }
#define RVN_BLAS_DIRECT3(l, U, R, REG, XK, WHEN, ...) \
  extern "C" void XK(RVN_PARAMS(__VA_ARGS__) RVT_HPARAMS(__VA_ARGS__)) { RVT_SPY(#XK, , __VA_ARGS__) }
#include "blas/blas.def"
