// Batched BLAS routines in all their name variants, with their checkers,
// from the RVN_BLAS_BATCH rows. They are argument-checking wrappers of the
// common frame whose checker and core take a 64-bit 0 after the declared
// arguments; the trace line shows the first group of every per-group
// array.
#include "blas_frame.hpp"

// Per-group tests: each runs over every group (index i) before the next
// test starts, and the first group that fails decides.
#define RVN_G_IF(p, a, cond) RVN_T_POS(p, a) for (rvn_int i = 0; pos == 0 && i < groups; ++i) if (cond) pos = (p);
#define RVN_G_LET(p, a, ...) RVN_G_IF(p, a, !rvn::letter_in(&a[i], __VA_ARGS__))
#define RVN_G_NEG(p, a) RVN_G_IF(p, a, a[i] < 0)
#define RVN_G_LD(p, a, rows) RVN_G_IF(p, a, a[i] < rvn::max1(rows))

// A negative group count is reported before anything else; a count of 0
// is accepted without reading any array.
#define RVN_BLAS_BATCH_CHECKER(l, U, XN, COUNT, TESTS, ...)                                                      \
  static_assert(rvn::is_padded_name(XN, #U), "xerbla name of " #l);                                              \
  extern "C" RVN_EXPORT rvn_int rvn_blas_errchk_##l(RVN_PARAMS(__VA_ARGS__), int64_t RVN_HPARAMS(__VA_ARGS__)) { \
    [[maybe_unused]] static constexpr const char* rvn_names[] = RVN_ARGNAMES(__VA_ARGS__);                       \
    constexpr rvn_int count_pos = rvn::arg_position(rvn_names, #COUNT);                                          \
    static_assert(count_pos > 0, "group count of " #l);                                                          \
    rvn_int pos = 0;                                                                                             \
    const rvn_int groups = *COUNT;                                                                               \
    if (groups < 0) {                                                                                            \
      pos = count_pos;                                                                                           \
    } else if (groups == 0) {                                                                                    \
      return 0;                                                                                                  \
    } else {                                                                                                     \
      RVN_PP_UNPACK TESTS                                                                                        \
    }                                                                                                            \
    if (pos != 0) {                                                                                              \
      cdecl_xerbla(XN, &pos, static_cast<int32_t>(sizeof(XN) - 1));                                              \
      return 1;                                                                                                  \
    }                                                                                                            \
    return 0;                                                                                                    \
  }

#define RVN_BATCH_CALL(fn, ...) fn(RVN_ARGS(__VA_ARGS__), int64_t{0} RVN_HARGS(__VA_ARGS__))
#define RVN_BATCH_FORMAT(FMT, COUNT, ...)                             \
  [&](char* line) {                                                   \
    const rvn_int rvn_groups = rvn::trace_int(COUNT);                 \
    rvn_serv_snprintf_s(line, 200, 199, FMT, RVN_TVALS(__VA_ARGS__)); \
  }

#define RVN_BLAS_BATCH_BODIES(l, R, FMT, COUNT, ...)                                                               \
  static RVN_NOINLINE RVN_RESULT(R) rvn_traced_##l(rvn::ModeAddr& cache, int32_t first, RVN_PARAMS(__VA_ARGS__)) { \
    return rvn::traced_call<RVN_BLAS_TIMING, RVN_RESULT(R)>(                                                       \
        cache, first, [&]() -> RVN_RESULT(R) { return RVN_BATCH_CALL(rvn_blas_##l, __VA_ARGS__); },                \
        RVN_BATCH_FORMAT(FMT, COUNT, __VA_ARGS__));                                                                \
  }                                                                                                                \
  static RVN_COLD void rvn_rejected_##l(rvn::ModeAddr& cache, int32_t first, RVN_PARAMS(__VA_ARGS__)) {            \
    rvn::rejected_call<RVN_BLAS_TIMING>(cache, first, RVN_BATCH_FORMAT(FMT, COUNT, __VA_ARGS__));                  \
  }

#define RVN_BLAS_BATCH_VARIANT(name, l, R, ...)                       \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__)) { \
    RVN_MODE_CACHE(cache);                                            \
    rvn_serv_set_xerbla_interface(cdecl_xerbla);                      \
    const int32_t first = rvn::read_mode(cache);                      \
    if (RVN_BATCH_CALL(rvn_blas_errchk_##l, __VA_ARGS__) == 0) {      \
      if (first == 0) [[likely]]                                      \
        return RVN_BATCH_CALL(rvn_blas_##l, __VA_ARGS__);             \
      return rvn_traced_##l(cache, first, RVN_ARGS(__VA_ARGS__));     \
    }                                                                 \
    rvn_rejected_##l(cache, first, RVN_ARGS(__VA_ARGS__));            \
    return RVN_RESULT(R)();                                           \
  }

#define RVN_BLAS_BATCH(l, U, R, FMT, XN, COUNT, TESTS, ...)   \
  RVN_ROW_CHECKS(l, U, FMT, __VA_ARGS__)                      \
  RVN_BLAS_BATCH_CHECKER(l, U, XN, COUNT, TESTS, __VA_ARGS__) \
  RVN_BLAS_BATCH_BODIES(l, R, FMT, COUNT, __VA_ARGS__)        \
  RVN_BLAS_VARIANTS(RVN_BLAS_BATCH_VARIANT, l, U, R, __VA_ARGS__)

#include "rvn/blas.def"
