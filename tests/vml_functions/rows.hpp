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

namespace vml2 {

constexpr int kVariants = 6;
constexpr const char* kVariantNames[kVariants] = {"v", "vm", "V_", "VM_", "v_", "vm_"};
// The variants that take a mode.
constexpr bool has_mode(int variant) { return variant % 2 == 1; }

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

#define VML2_CALL_SIX(p, P, F, UF, lf, CARGS, FARGS)    \
  switch (variant) {                                    \
    case 0: v##p##F(n, CARGS); break;                   \
    case 1: vm##p##F(n, CARGS, mode); break;            \
    case 2: V##P##UF##_(&n, FARGS); break;              \
    case 3: VM##P##UF##_(&n, FARGS, &mode); break;      \
    case 4: v##p##lf##_(&n, FARGS); break;              \
    default: vm##p##lf##_(&n, FARGS, &mode); break;     \
  }

// Comma-carrying argument lists for VML2_CALL_SIX.
#define VML2_ARGS(...) __VA_ARGS__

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

// slots: a, then the third and the fourth argument.
template <class T, class C3, class C4, class F3, class F4>
void call_pack(int variant, rvn_int n, void* const* x, int32_t mode, void (*c)(rvn_int, const T*, C3, C4),
               void (*cm)(rvn_int, const T*, C3, C4, int64_t), void (*fu)(const rvn_int*, const T*, F3, F4),
               void (*fmu)(const rvn_int*, const T*, F3, F4, const int32_t*),
               void (*fl)(const rvn_int*, const T*, F3, F4),
               void (*fml)(const rvn_int*, const T*, F3, F4, const int32_t*)) {
  const T* a = static_cast<const T*>(x[0]);
  switch (variant) {
    case 0: c(n, a, slot_as<C3>(x[1]), slot_as<C4>(x[2])); break;
    case 1: cm(n, a, slot_as<C3>(x[1]), slot_as<C4>(x[2]), mode); break;
    case 2: fu(&n, a, slot_as<F3>(x[1]), slot_as<F4>(x[2])); break;
    case 3: fmu(&n, a, slot_as<F3>(x[1]), slot_as<F4>(x[2]), &mode); break;
    case 4: fl(&n, a, slot_as<F3>(x[1]), slot_as<F4>(x[2])); break;
    default: fml(&n, a, slot_as<F3>(x[1]), slot_as<F4>(x[2]), &mode); break;
  }
}

inline const std::vector<Row>& rows() {
  static const std::vector<Row> all = {
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE)                                               \
  {NAME, 2, {2, 3}, 2, [](int variant, rvn_int n, void* const* x, int32_t mode) {               \
     auto* a = static_cast<const RVN_VML_IN_##S*>(x[0]);                                         \
     auto* y = static_cast<RVN_VML_OUT_##S*>(x[1]);                                              \
     VML2_CALL_SIX(p, P, F, UF, lf, VML2_ARGS(a, y), VML2_ARGS(a, y))                            \
   }},
#define RVN_VML_2(p, P, F, UF, lf, NAME, S, RULE)                                               \
  {NAME, 3, {2, 3, 4}, 3, [](int variant, rvn_int n, void* const* x, int32_t mode) {            \
     using T = RVN_VML_ELEM_##p;                                                                 \
     auto *a = static_cast<const T*>(x[0]), *b = static_cast<const T*>(x[1]);                    \
     auto* y = static_cast<T*>(x[2]);                                                            \
     VML2_CALL_SIX(p, P, F, UF, lf, VML2_ARGS(a, b, y), VML2_ARGS(a, b, y))                      \
   }},
#define RVN_VML_POWX(p, P, F, UF, lf, NAME, S, RULE)                                            \
  {NAME, 2, {2, 4}, 2, [](int variant, rvn_int n, void* const* x, int32_t mode) {               \
     using T = RVN_VML_ELEM_##p;                                                                 \
     auto* a = static_cast<const T*>(x[0]);                                                      \
     auto* y = static_cast<T*>(x[1]);                                                            \
     const T b{};                                                                                \
     VML2_CALL_SIX(p, P, F, UF, lf, VML2_ARGS(a, b, y), VML2_ARGS(a, &b, y))                     \
   }},
#define RVN_VML_1_2(p, P, F, UF, lf, NAME, S, RULE)                                             \
  {NAME, 3, {2, 3, 4}, 3, [](int variant, rvn_int n, void* const* x, int32_t mode) {            \
     using T = RVN_VML_ELEM_##p;                                                                 \
     auto* a = static_cast<const T*>(x[0]);                                                      \
     auto *y1 = static_cast<T*>(x[1]), *y2 = static_cast<T*>(x[2]);                              \
     VML2_CALL_SIX(p, P, F, UF, lf, VML2_ARGS(a, y1, y2), VML2_ARGS(a, y1, y2))                  \
   }},
#define RVN_VML_LINFRAC(p, P, F, UF, lf, NAME, S, RULE)                                         \
  {NAME, 3, {2, 3, 8}, 3, [](int variant, rvn_int n, void* const* x, int32_t mode) {            \
     using T = RVN_VML_ELEM_##p;                                                                 \
     auto *a = static_cast<const T*>(x[0]), *b = static_cast<const T*>(x[1]);                    \
     auto* y = static_cast<T*>(x[2]);                                                            \
     const T k = 0;                                                                              \
     VML2_CALL_SIX(p, P, F, UF, lf, VML2_ARGS(a, b, k, k, k, k, y), VML2_ARGS(a, b, &k, &k, &k, &k, y)) \
   }},
#define RVN_VML_PACK(p, P, F, UF, lf, NAME)                                                     \
  {NAME, 3, {}, 0, [](int variant, rvn_int n, void* const* x, int32_t mode) {                   \
     vml2::call_pack(variant, n, x, mode, v##p##F, vm##p##F, V##P##UF##_, VM##P##UF##_, v##p##lf##_, vm##p##lf##_); \
   }},
#include "rvn/vml2.def"
#undef RVN_VML_1
#undef RVN_VML_2
#undef RVN_VML_POWX
#undef RVN_VML_1_2
#undef RVN_VML_LINFRAC
#undef RVN_VML_PACK
  };
  return all;
}

}  // namespace vml2
