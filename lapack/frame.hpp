// The LAPACK family on the one wrapper frame.
//
// The routine records (lapack/routines.rows) give the tables and one
// source per table (tools/rowgen), all plain code: the traced routines and
// their checkers rvn_lapack_errchk_<name>, the forwarders to
// rvn_lapack_ps_<name>, the checked untraced routines with their checkers
// rvn_lapack_ps_errchk_<name>, and the 32-bit adapters <name>_4dfl. The
// family takes its second timer reading while the timing value is nonzero
// (a first reading of exactly 0.0 leaves -0.0, which counts as zero) unless
// the row's hooks column names another rule.
#pragma once

#include "rvn/core/lapack.h"
#include "service/frame.hpp"

// The workspace minima of the records' tests (rvn::lapack::work_poly,
// min2, max2) are in rvn/check_terms.hpp, which service/frame.hpp includes.

// The hooks column of the records (read by tools/rowgen) names the hooks
// and, where it is not the family's rule, the timing rule: XERBLA,
// PROGRESS or NOHOOK take the second timer reading while the timing value
// is nonzero; XERBLA_M1, PROGRESS_M1 and
// NOHOOK_M1 whenever the mode is 1; XERBLA_RM1 and PROGRESS_RM1 while the
// value is nonzero after a core call but whenever the mode is 1 after the
// checker rejected the call.
#define RVN_LAPACK_HOOK_XERBLA XERBLA
#define RVN_LAPACK_HOOK_PROGRESS PROGRESS
#define RVN_LAPACK_HOOK_NOHOOK NOHOOK
#define RVN_LAPACK_HOOK_XERBLA_M1 XERBLA
#define RVN_LAPACK_HOOK_PROGRESS_M1 PROGRESS
#define RVN_LAPACK_HOOK_NOHOOK_M1 NOHOOK
#define RVN_LAPACK_HOOK_XERBLA_RM1 XERBLA
#define RVN_LAPACK_HOOK_PROGRESS_RM1 PROGRESS
#define RVN_LAPACK_TIMING_XERBLA NZ
#define RVN_LAPACK_TIMING_PROGRESS NZ
#define RVN_LAPACK_TIMING_NOHOOK NZ
#define RVN_LAPACK_TIMING_XERBLA_M1 M1
#define RVN_LAPACK_TIMING_PROGRESS_M1 M1
#define RVN_LAPACK_TIMING_NOHOOK_M1 M1
#define RVN_LAPACK_TIMING_XERBLA_RM1 NZM1
#define RVN_LAPACK_TIMING_PROGRESS_RM1 NZM1
