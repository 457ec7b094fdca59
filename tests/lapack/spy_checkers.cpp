// Spied checkers of the checked rows: they record what the wrappers hand
// them and answer as the test asks (spy::state.check_result).
#include "spy.hpp"
#include "tests/support/row_macros.hpp"

// The argument's kind k is ignored: lspy::word turns an address or a by-value integer alike into
// one pointer-sized word, so both fit the record's single argument list.
#define LT_WORD_(k, n) lspy::word(n)
#define RVN_LAPACK(...)
#define RVN_LAPACK_X(...)
#define RVN_LAPACK_CHK(...)
// The call is recorded before INFO is written, and check_result is read only after spy::checked
// has returned. A nonzero check_result with check_position 2 stores -2 in *info, while zero stores
// 0. The row's parameter list must therefore contain one named info.
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...)                                                     \
  extern "C" int32_t rvn_lapack_errchk_##l(RVN_PARAMS(__VA_ARGS__) RVT_HPARAMS(__VA_ARGS__)) {          \
    spy::Call lt_call{"rvn_lapack_errchk_" #l, {RVN_PP_FOR_EACH(LT_WORD_, RVN_PP_COMMA, __VA_ARGS__)}, {}}; \
    [[maybe_unused]] std::vector<int32_t>& rvt_hidden = lt_call.hidden;                                  \
    RVT_HRECORD(__VA_ARGS__)                                                                             \
    spy::checked(std::move(lt_call));                                                                    \
    *info = spy::state.check_result ? -lspy::extra.check_position : 0;                                   \
    return spy::state.check_result;                                                                      \
  }
#include "lapack/lapack.def"
