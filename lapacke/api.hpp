// The exported entry points of the C LAPACK interface as the layer itself
// calls them: the state and printing utilities, and every NaN check and
// layout conversion from the utility table (utilities.def, written from
// the records of lapacke/routines.rows), declared once and reached through
// overloads by element type in rvn::lapacke::x, which call the exported
// names (so an application's own definition replaces them for the layer).
#pragma once

#include <cstdint>

#include "rvn/kinds.h"
#include "rvn/lapacke_kinds.h"
#include "rvn/export.h"
#include "rvn_types.h"

extern "C" {
RVN_EXPORT void LAPACKE_xerbla(const char* name, rvn_int info);
RVN_EXPORT rvn_int LAPACKE_lsame(char ca, char cb);
RVN_EXPORT void LAPACKE_ilaver(rvn_int* vers_major, rvn_int* vers_minor, rvn_int* vers_patch);
RVN_EXPORT void LAPACKE_set_nancheck(int flag);
RVN_EXPORT int LAPACKE_get_nancheck(void);

#define RVN_LKU_DECL_(p, suffix, R, ...) RVN_EXPORT R RVN_LK_UNAME(p, suffix)(RVN_LK_PARAMS(p, __VA_ARGS__));
#define RVN_LKU(suffix, SET, R, ...) SET(RVN_LKU_DECL_, suffix, R, __VA_ARGS__)
#include "lapacke/utilities.def"
#undef RVN_LKU_DECL_
}

namespace rvn::lapacke::x {
#define RVN_LKU_OVERLOAD_(p, suffix, R, ...)                                             \
  inline R suffix(RVN_LK_PARAMS(p, __VA_ARGS__)) {                                       \
    return RVN_LK_UNAME(p, suffix)(RVN_LK_NAMES(__VA_ARGS__));                           \
  }
#define RVN_LKU(suffix, SET, R, ...) SET(RVN_LKU_OVERLOAD_, suffix, R, __VA_ARGS__)
#include "lapacke/utilities.def"
#undef RVN_LKU_OVERLOAD_
}  // namespace rvn::lapacke::x
