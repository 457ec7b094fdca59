// Row-expansion helpers of the tests: name the hidden length arguments that
// kinds.h adds for a kind, so that a spy can record them and a caller can
// pass its own.
#pragma once

#include "rvn/kinds.h"

#define RVT_SECOND_(a, b, ...) b
#define RVT_SECOND(...) RVT_SECOND_(__VA_ARGS__)
#define RVT_CAT_(a, b) a##b
#define RVT_CAT(a, b) RVT_CAT_(a, b)

// 1 for a kind that carries a hidden length argument, 0 otherwise.
#define RVT_HIDDEN_OF(k) RVN_KHIDDEN(k)

// Named hidden length parameters: ", int32_t trans_hidden".
#define RVT_HP_1(n) , int32_t n##_hidden
#define RVT_HP_2(n) , int64_t n##_hidden
#define RVT_HP_0(n)
#define RVT_HPARAM_(k, n) RVT_CAT(RVT_HP_, RVT_HIDDEN_OF(k))(n)
#define RVT_HPARAMS(...) RVN_PP_FOR_EACH(RVT_HPARAM_, RVN_PP_NOTHING, __VA_ARGS__)

// Append each named hidden length to the vector `rvt_hidden`.
#define RVT_HR_1(n) rvt_hidden.push_back(n##_hidden);
// A 64-bit length is also handed whole to rvt_wide_hidden(), which the
// spy that records it defines.
#define RVT_HR_2(n) rvt_hidden.push_back(static_cast<int32_t>(n##_hidden)), rvt_wide_hidden(n##_hidden);
#define RVT_HR_0(n)
#define RVT_HREC_(k, n) RVT_CAT(RVT_HR_, RVT_HIDDEN_OF(k))(n)
#define RVT_HRECORD(...) RVN_PP_FOR_EACH(RVT_HREC_, RVN_PP_NOTHING, __VA_ARGS__)

// A caller's own hidden lengths, each 7: a wrapper must not pass them on.
#define RVT_HV_1(n) , 7
#define RVT_HV_2(n) , int64_t{7}
#define RVT_HV_0(n)
#define RVT_HVAL_(k, n) RVT_CAT(RVT_HV_, RVT_HIDDEN_OF(k))(n)
#define RVT_CALLER_HIDDEN(...) RVN_PP_FOR_EACH(RVT_HVAL_, RVN_PP_NOTHING, __VA_ARGS__)
