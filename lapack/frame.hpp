// The LAPACK family on the one wrapper frame.
//
// The routine records (lapack/routines.rows) give the tables and one
// source per table (tools/rowgen), all plain code: the traced routines and
// their checkers rvn_lapack_errchk_<name>, the forwarders to
// rvn_lapack_ps_<name>, the checked untraced routines with their checkers
// rvn_lapack_ps_errchk_<name>, and the 32-bit adapters <name>_4dfl. The
// family takes its second timer reading while the timing value is nonzero
// (a first reading of exactly 0.0 leaves -0.0, which counts as zero) unless
// the row's hooks column names another rule (the rules of
// tools/rowgen/vocabulary.rows).
#pragma once

#include "rvn/core/lapack.h"
#include "service/frame.hpp"

// The workspace minima of the records' tests (rvn::lapack::work_poly,
// min2, max2) are in rvn/check_terms.hpp, which service/frame.hpp includes.

