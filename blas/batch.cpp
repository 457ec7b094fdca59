// Batched BLAS routines in all their name variants, with their checkers,
// from the RVN_BLAS_BATCH rows. They are argument-checking wrappers of the
// common frame whose checker and core take a 64-bit 0 after the declared
// arguments; the trace line shows the first group of every per-group
// array.
#include "frame.hpp"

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
    RVN_CHECKER_PROLOGUE(__VA_ARGS__)                                                                            \
    constexpr rvn_int count_pos = rvn::arg_position(rvn_names, #COUNT);                                          \
    static_assert(count_pos > 0, "group count of " #l);                                                          \
    const rvn_int groups = *COUNT;                                                                               \
    if (groups < 0) {                                                                                            \
      pos = count_pos;                                                                                           \
    } else if (groups == 0) {                                                                                    \
      return 0;                                                                                                  \
    } else {                                                                                                     \
      RVN_PP_UNPACK TESTS                                                                                        \
    }                                                                                                            \
    RVN_BLAS_REPORT(XN)                                                                                          \
  }

// The checker and the core take a 64-bit 0 after the declared arguments;
// the trace line reads the group count before the per-group fields.
#define RVN_BLAS_BATCH(l, U, R, TM, FMT, XN, COUNT, TESTS, ...)                                     \
  RVN_ROW_CHECKS(l, U, FMT, __VA_ARGS__)                                                            \
  RVN_BLAS_BATCH_CHECKER(l, U, XN, COUNT, TESTS, __VA_ARGS__)                                       \
  RVN_BLAS_ROW(l, U, R, TM, XERBLA, rvn_blas_errchk_##l, (, int64_t{0}),                            \
               (const rvn_int rvn_groups = rvn::trace_int(COUNT);), FMT, __VA_ARGS__)

#include "blas/blas.def"
