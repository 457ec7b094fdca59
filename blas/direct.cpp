// Direct dispatchers: no hook, check or trace. Each chooses the core's
// x-kernel or its regular entry and continues there with its whole
// argument list.
#include "frame.hpp"

// Bit 0 of the flag's first byte requests the x-kernel.
#define RVN_DIRECT_FLAG(f) ((*reinterpret_cast<const unsigned char*>(f) & 1u) != 0)

#define RVN_BLAS_DIRECT_VARIANT(name, ctx) RVN_BLAS_DIRECT_VARIANT_(name, RVN_PP_UNPACK ctx)
#define RVN_BLAS_DIRECT_VARIANT_(name, ...) RVN_BLAS_DIRECT_VARIANT__(name, __VA_ARGS__)
#define RVN_BLAS_DIRECT_VARIANT__(name, R, REG, XK, WHEN, ...)                             \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__)) {                      \
    using entry = RVN_RESULT(R) (*)(RVN_PTYPES(__VA_ARGS__));                              \
    const entry chosen = WHEN ? &XK : rvn::entry_as<entry>(&REG);                       \
    return chosen(RVN_ARGS(__VA_ARGS__));                                                  \
  }

#define RVN_BLAS_DIRECT(l, U, R, REG, XK, WHEN, ...)                \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l); \
  RVN_NAMES_BLAS_DIRECT(RVN_BLAS_DIRECT_VARIANT, (R, REG, XK, WHEN, __VA_ARGS__), l, U)

// Level 3 dispatchers keep the flag: the chosen entry gets the arguments
// before it and one hidden length per option letter.
#define RVN_BLAS_DIRECT3_VARIANT(name, ctx) RVN_BLAS_DIRECT3_VARIANT_(name, RVN_PP_UNPACK ctx)
#define RVN_BLAS_DIRECT3_VARIANT_(name, ...) RVN_BLAS_DIRECT3_VARIANT__(name, __VA_ARGS__)
#define RVN_BLAS_DIRECT3_VARIANT__(name, R, REG, XK, WHEN, ...)                              \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__), const void* flag) {      \
    const decltype(&XK) chosen = WHEN ? &XK : &REG;                                          \
    return chosen(RVN_ARGS(__VA_ARGS__) RVN_HARGS(__VA_ARGS__));                             \
  }

#define RVN_BLAS_DIRECT3(l, U, R, REG, XK, WHEN, ...)               \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l); \
  RVN_NAMES_BLAS_DIRECT(RVN_BLAS_DIRECT3_VARIANT, (R, REG, XK, WHEN, __VA_ARGS__), l, U)

#include "blas/blas.def"
