// The spied LAPACK core entries, the progress hook and the head of the
// xerbla chain.
#include "rvn/core.h"
#include "spy.hpp"
#include "tests/support/row_macros.hpp"

namespace lspy {

Extra extra;

void reset() {
  spy::reset();
  extra = Extra{};
}

std::vector<const void*> words(const lt::Row& r, rvt::Args& a) {
  std::vector<const void*> v;
  for (int i = 1; i <= r.arity(); ++i) v.push_back(r.by_value[i - 1] ? word(a.value(i)) : a.at(i));
  return v;
}

}  // namespace lspy

namespace {
void written(rvn_int* p) {
  if (p) *p += lspy::kWritten;
}
}  // namespace

#define LT_IS_IW_IW ~, 1
#define LT_WRITE_1(n) written(n);
#define LT_WRITE_0(n)
#define LT_WRITE_(k, n) RVT_CAT(LT_WRITE_, RVT_SECOND(LT_IS_IW_##k, 0, ~))(n)
#define LT_WORD_(k, n) lspy::word(n)

// Every core entry records its arguments and hidden lengths, moves its
// written integers, and returns the spies' value of its result kind.
#define LT_CORE_SPY(entry, R, ...)                                                        \
  extern "C" RVN_RESULT(R) entry(RVN_PARAMS(__VA_ARGS__) RVT_HPARAMS(__VA_ARGS__)) {      \
    spy::Call lt_call{#entry, {RVN_PP_FOR_EACH(LT_WORD_, RVN_PP_COMMA, __VA_ARGS__)}, {}}; \
    [[maybe_unused]] std::vector<int32_t>& rvt_hidden = lt_call.hidden;                    \
    RVT_HRECORD(__VA_ARGS__)                                                               \
    spy::entered(std::move(lt_call));                                                      \
    RVN_PP_FOR_EACH(LT_WRITE_, RVN_PP_NOTHING, __VA_ARGS__)                                \
    return spy::core_result<RVN_RESULT(R)>();                                              \
  }
#define RVN_LAPACK(l, U, R, H, FMT, ...) LT_CORE_SPY(rvn_lapack_##l, R, __VA_ARGS__)
#define RVN_LAPACK_CK(l, U, R, H, FMT, TESTS, ...) LT_CORE_SPY(rvn_lapack_##l, R, __VA_ARGS__)
#define RVN_LAPACK_CHK(...)
#define RVN_LAPACK_X(l, U, R, H, FMT, ...) LT_CORE_SPY(rvn_lapack_##l, R, __VA_ARGS__)
#define RVN_LAPACK_PS(l, U, ...) LT_CORE_SPY(rvn_lapack_ps_##l, void, __VA_ARGS__)
#define RVN_LAPACK_PSCK(l, U, A32, TESTS, ...) LT_CORE_SPY(rvn_lapack_ps_##l, void, __VA_ARGS__)
#include "rvn/lapack.def"
#undef RVN_LAPACK_PS
#undef RVN_LAPACK_PSCK
#undef RVN_LAPACK
#undef RVN_LAPACK_CK
#undef RVN_LAPACK_CHK
#undef RVN_LAPACK_X

extern "C" {
int rvn_serv_set_progress_interface(rvn_progress_fn adapter) {
  lspy::extra.progress_adapter = reinterpret_cast<const void*>(adapter);
  spy::state.events.push_back("progress hook");
  return 0;
}

// The head of the replaceable error-report chain.
void xerbla(const char* name, const rvn_int* pos, int32_t len) { spy::reported(name, pos, len); }
}
