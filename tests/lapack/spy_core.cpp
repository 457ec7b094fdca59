// The spied LAPACK core entries, the progress hook and the head of the
// xerbla chain.
#include "rvn/core/service.h"
#include "spy.hpp"
#include "tests/support/row_macros.hpp"

namespace lspy {

Extra extra;

// Assigning a fresh Extra also puts check_position back to 3, so a test that wants another
// position must set it after the reset.
void reset() {
  spy::reset();
  extra = Extra{};
}

// Arguments count from 1 in rvt::Args but from 0 in the row's vectors. A 4-byte value is narrowed
// to int32_t first, so that word() sign-extends it just as it does the spied entry's own int32_t
// parameter: 4294967295 becomes -1 in both.
std::vector<const void*> words(const lt::Row& r, rvt::Args& a) {
  std::vector<const void*> v;
  for (int i = 1; i <= r.arity(); ++i) {
    if (!r.by_value[i - 1]) v.push_back(a.at(i));
    else if (r.sizes[i - 1] == 4) v.push_back(word(static_cast<int32_t>(a.value(i))));
    else v.push_back(word(a.value(i)));
  }
  return v;
}

}  // namespace lspy

namespace {
// Keeps all 64 bits, which the int32_t elements of the call's hidden list could not hold.
[[maybe_unused]] void rvt_wide_hidden(int64_t v) { lspy::extra.wide_hidden.push_back(v); }
// Adds to the caller's integer instead of overwriting it, so an INFO of -1000 ends as 0. A null
// address is skipped.
void written(rvn_int* p) {
  if (p) *p += lspy::kWritten;
}
}  // namespace

// Pasting the kind IW gives this name, whose comma pushes 1 into second place ahead of the default
// 0. Another kind pastes to an undefined name, so the 0 stays second and LT_WRITE_0 expands to
// nothing.
#define LT_IS_IW_IW ~, 1
#define LT_WRITE_1(n) written(n);
#define LT_WRITE_0(n)
#define LT_WRITE_(k, n) RVT_CAT(LT_WRITE_, RVT_SECOND(LT_IS_IW_##k, 0, ~))(n)
#define LT_WORD_(k, n) lspy::word(n)
// A character function's result buffer, as the core received it.
#define LT_RESULT_RECORD_void
#define LT_RESULT_RECORD_float
#define LT_RESULT_RECORD_double
#define LT_RESULT_RECORD_rvn_int
#define LT_RESULT_RECORD_ADDR
#define LT_RESULT_RECORD_HRP
#define LT_RESULT_RECORD_I32S
// The buffer and its length are not in the row's argument list, so they are kept in extra. The
// comma operator makes both stores one statement.
#define LT_RESULT_RECORD_CHR lspy::extra.result_buffer = rvn_result, lspy::extra.result_length = rvn_result_len;

// Every core entry records its arguments and hidden lengths, moves its
// written integers, and returns the spies' value of its result kind.
#define LT_CORE_SPY(entry, R, ...)                                                        \
  extern "C" RVN_CORE_RESULT(R) entry(RVN_RESULT_PARAMS(R) RVN_PARAMS(__VA_ARGS__) RVT_HPARAMS(__VA_ARGS__)) { \
    LT_RESULT_RECORD_##R                                                                  \
    spy::Call lt_call{#entry, {RVN_PP_FOR_EACH(LT_WORD_, RVN_PP_COMMA, __VA_ARGS__)}, {}}; \
    [[maybe_unused]] std::vector<int32_t>& rvt_hidden = lt_call.hidden;                    \
    RVT_HRECORD(__VA_ARGS__)                                                               \
    spy::entered(std::move(lt_call));                                                      \
    RVN_PP_FOR_EACH(LT_WRITE_, RVN_PP_NOTHING, __VA_ARGS__)                                \
    return spy::core_result<RVN_CORE_RESULT(R)>();                                         \
  }
#define RVN_LAPACK(l, U, R, H, FMT, ...) LT_CORE_SPY(rvn_lapack_##l, R, __VA_ARGS__)
// TESTS is dropped: a checked row's core is spied on like an unchecked one's.
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) LT_CORE_SPY(rvn_lapack_##l, R, __VA_ARGS__)
#define RVN_LAPACK_CHK(...)
#define RVN_LAPACK_X(l, U, R, H, FMT, ...) LT_CORE_SPY(rvn_lapack_##l, R, __VA_ARGS__)
// These rows have no result column, so void is passed for it.
#define RVN_LAPACK_PS(l, U, ...) LT_CORE_SPY(rvn_lapack_ps_##l, void, __VA_ARGS__)
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...) LT_CORE_SPY(rvn_lapack_ps_##l, void, __VA_ARGS__)
#include "lapack/lapack.def"

extern "C" {
// The event marks where the installation falls among the hook, check and core events, whose order
// the tests compare.
int rvn_serv_set_progress_interface(rvn_progress_fn adapter) {
  lspy::extra.progress_adapter = reinterpret_cast<const void*>(adapter);
  spy::state.events.push_back("progress hook");
  return 0;
}

// The head of the replaceable error-report chain.
void xerbla(const char* name, const rvn_int* pos, int32_t len) { spy::reported(name, pos, len); }
}
