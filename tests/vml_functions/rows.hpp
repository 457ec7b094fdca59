// Every vector function of double and complex precision and of more than
// one input or output, from the rows the library is built from: its
// reported name, which arrays it tests (positions in the C-convention
// list) and a caller that reaches each of its six name variants the same
// way. Scalars are passed as zeros of the element type.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "rvn_vml.h"
#include "tests/vml_functions/variants.hpp"

namespace vml_functions {

using vml_variants::has_mode;
using vml_variants::kVariantNames;
using vml_variants::kVariants;

// slots: the row's array arguments in C-convention order (null or an
// address); the caller hands them to the variant with count n and mode.
using Caller = void (*)(int variant, rvn_int n, void* const* slots, int32_t mode);

struct Row {
  const char* name;
  int arrays;              // array slots
  rvn_int positions[3];    // of the arrays that are tested, in test order
  int tested;              // how many of them (0: only the count is)
  Caller call;
};

// A pack or unpack slot as the variant takes it: an address as it is; an
// increment by value from the slot that holds its address (0 for none).
template <class X>
X slot_as(void* p) {
  if constexpr (std::is_pointer_v<X>) {
    return static_cast<X>(p);
  } else {
    return p != nullptr ? *static_cast<const X*>(p) : X{};
  }
}

// A pack or unpack name with the slots a, then the third and the fourth
// argument, as its parameters take them; the count and the mode as its
// calling shape takes them.
template <class T, class A3, class A4>
void call_pack(void (*f)(rvn_int, const T*, A3, A4), rvn_int n, void* const* x, int32_t) {
  f(n, static_cast<const T*>(x[0]), slot_as<A3>(x[1]), slot_as<A4>(x[2]));
}
template <class T, class A3, class A4>
void call_pack(void (*f)(rvn_int, const T*, A3, A4, int64_t), rvn_int n, void* const* x, int32_t mode) {
  f(n, static_cast<const T*>(x[0]), slot_as<A3>(x[1]), slot_as<A4>(x[2]), mode);
}
template <class T, class A3, class A4>
void call_pack(void (*f)(const rvn_int*, const T*, A3, A4), rvn_int n, void* const* x, int32_t) {
  f(&n, static_cast<const T*>(x[0]), slot_as<A3>(x[1]), slot_as<A4>(x[2]));
}
template <class T, class A3, class A4>
void call_pack(void (*f)(const rvn_int*, const T*, A3, A4, const int32_t*), rvn_int n, void* const* x,
               int32_t mode) {
  f(&n, static_cast<const T*>(x[0]), slot_as<A3>(x[1]), slot_as<A4>(x[2]), &mode);
}
#define VML_CALL_PACK_(name, call, ...) vml_functions::call_pack(name, n, x, mode)

inline const std::vector<Row>& rows() {
  static const std::vector<Row> all = {
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE)                                 \
  {NAME, 2, {2, 3}, 2, [](int variant, rvn_int n, void* const* x, int32_t mode) { \
     auto* a = static_cast<const RVN_VML_IN_##S*>(x[0]);                          \
     auto* y = static_cast<RVN_VML_OUT_##S*>(x[1]);                               \
     VML_CALL_VARIANT(p, P, F, UF, lf, (a, y), (a, y));                           \
   }},
#define RVN_VML_2(p, P, F, UF, lf, NAME, S, RULE)                                    \
  {NAME, 3, {2, 3, 4}, 3, [](int variant, rvn_int n, void* const* x, int32_t mode) { \
     using T = RVN_ELEM(p);                                                     \
     auto *a = static_cast<const T*>(x[0]), *b = static_cast<const T*>(x[1]);        \
     auto* y = static_cast<T*>(x[2]);                                                \
     VML_CALL_VARIANT(p, P, F, UF, lf, (a, b, y), (a, b, y));                        \
   }},
#define RVN_VML_POWX(p, P, F, UF, lf, NAME, S, RULE)                              \
  {NAME, 2, {2, 4}, 2, [](int variant, rvn_int n, void* const* x, int32_t mode) { \
     using T = RVN_ELEM(p);                                                  \
     auto* a = static_cast<const T*>(x[0]);                                       \
     auto* y = static_cast<T*>(x[1]);                                             \
     const T b{};                                                                 \
     VML_CALL_VARIANT(p, P, F, UF, lf, (a, b, y), (a, &b, y));                    \
   }},
#define RVN_VML_1_2(p, P, F, UF, lf, NAME, S, RULE)                                  \
  {NAME, 3, {2, 3, 4}, 3, [](int variant, rvn_int n, void* const* x, int32_t mode) { \
     using T = RVN_ELEM(p);                                                     \
     auto* a = static_cast<const T*>(x[0]);                                          \
     auto *y1 = static_cast<T*>(x[1]), *y2 = static_cast<T*>(x[2]);                  \
     VML_CALL_VARIANT(p, P, F, UF, lf, (a, y1, y2), (a, y1, y2));                    \
   }},
#define RVN_VML_LINFRAC(p, P, F, UF, lf, NAME, S, RULE)                                   \
  {NAME, 3, {2, 3, 8}, 3, [](int variant, rvn_int n, void* const* x, int32_t mode) {      \
     using T = RVN_ELEM(p);                                                          \
     auto *a = static_cast<const T*>(x[0]), *b = static_cast<const T*>(x[1]);             \
     auto* y = static_cast<T*>(x[2]);                                                     \
     const T k = 0;                                                                       \
     VML_CALL_VARIANT(p, P, F, UF, lf, (a, b, k, k, k, k, y), (a, b, &k, &k, &k, &k, y)); \
   }},
#define RVN_VML_PACK(p, P, F, UF, lf, NAME)                                   \
  {NAME, 3, {}, 0, [](int variant, rvn_int n, void* const* x, int32_t mode) { \
     VML_FOR_VARIANT(p, P, F, UF, lf, VML_CALL_PACK_, ~);                     \
   }},
#include "vml/tables/real_double.def"
#include "vml/tables/complex.def"
#include "vml/tables/two_inputs.def"
#include "vml/tables/scalars_and_pairs.def"
#include "vml/tables/pack.def"
#undef RVN_VML_1
#undef RVN_VML_2
#undef RVN_VML_POWX
#undef RVN_VML_1_2
#undef RVN_VML_LINFRAC
#undef RVN_VML_PACK
  };
  return all;
}

}  // namespace vml_functions
