// The exported entry points of the C LAPACK interface as the layer itself
// calls them: the state and printing utilities, and every NaN check and
// layout conversion of the utility records (lapacke/routines.rows),
// declared once and reached through overloads by element type in
// rvn::lapacke::x, which call the exported names (so an application's own
// definition replaces them for the layer); the build writes both.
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
}

// The NaN checks and layout conversions, declared and overloaded.
#include "lapacke/utilities.hpp" /* written by the build from lapacke/routines.rows */
