// The six name variants as the tests reach them, from the library's one
// list of them (RVN_VML_VARIANTS): their labels, which of them take a mode,
// and a call of variant number `variant` (0 to 5, in the list's order).
#pragma once

#include "rvn_vml.h"

namespace vml_variants {

#define VML_TEST_LABEL(name, call, ...) #name,
#define VML_TEST_HAS_MODE(name, call, ...) RVN_VML_HAS_MODE_##call != 0,
// With every column empty the names are the variants' fixed parts:
// "v", "vm", "V_", "VM_", "v_", "vm_".
constexpr const char* kVariantNames[] = {RVN_VML_VARIANTS(VML_TEST_LABEL, , , , , , ~)};
constexpr bool kHasMode[] = {RVN_VML_VARIANTS(VML_TEST_HAS_MODE, , , , , , ~)};
#undef VML_TEST_LABEL
#undef VML_TEST_HAS_MODE

constexpr int kVariants = sizeof kVariantNames / sizeof kVariantNames[0];
static_assert(kVariants == 6);
constexpr bool has_mode(int variant) { return kHasMode[variant]; }

}  // namespace vml_variants

// X(name, call, ...) for variant number `variant` (an int variable) of the
// function p<F>.
#define VML_FOR_VARIANT(p, P, F, UF, lf, X, ...)                            \
  do {                                                                      \
    int vml_index_ = 0;                                                     \
    RVN_VML_VARIANTS(VML_FOR_ONE_VARIANT_, p, P, F, UF, lf, X, __VA_ARGS__) \
  } while (0)
#define VML_FOR_ONE_VARIANT_(name, call, X, ...) \
  if (variant == vml_index_++) X(name, call, __VA_ARGS__);

// Calls variant number `variant` of the function p<F> with the count n
// (an rvn_int variable) and the mode (an int32_t variable): the C names
// with the arguments CARGS, the Fortran names with FARGS, both in
// parentheses.
#define VML_CALL_VARIANT(p, P, F, UF, lf, CARGS, FARGS) VML_FOR_VARIANT(p, P, F, UF, lf, VML_CALL_, CARGS, FARGS)
#define VML_CALL_(name, call, CARGS, FARGS) VML_CALL_##call##_(name, CARGS, FARGS)
#define VML_CALL_C_(name, CARGS, FARGS) name(n, VML_UNPAREN_ CARGS)
#define VML_CALL_C_MODE_(name, CARGS, FARGS) name(n, VML_UNPAREN_ CARGS, mode)
#define VML_CALL_FORTRAN_(name, CARGS, FARGS) name(&n, VML_UNPAREN_ FARGS)
#define VML_CALL_FORTRAN_MODE_(name, CARGS, FARGS) name(&n, VML_UNPAREN_ FARGS, &mode)
#define VML_UNPAREN_(...) __VA_ARGS__
