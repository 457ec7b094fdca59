/* The core's sparse solver and eigensolver entries, declared by the
   declarations the build generates from solvers/routines.rows: rvn_pds_*
   (direct solver, its auxiliaries, the sparse matrix checker, DSS and the
   cluster solver), rvn_trs_* (trust-region and Jacobian), rvn_iss_*
   (iterative solvers and preconditioners) and rvn_feast_* (eigensolvers). A predefined eigensolver driver takes the
   32-bit 1 that the layer passes after the caller's arguments. */
#ifndef RVN_CORE_SOLVERS_H
#define RVN_CORE_SOLVERS_H

#include <stdint.h>
#include "rvn/kinds.h"

/* The tail of a row's core entry, for code that expands the solver tables. */
#define RVN_SOLVER_TAIL_PARAM_ONE , int32_t one
#define RVN_SOLVER_TAIL_PARAM_NONE
#define RVN_SOLVER_TAIL_ARG_ONE , 1
#define RVN_SOLVER_TAIL_ARG_NONE

#ifdef __cplusplus
extern "C" {
#endif
#include "solvers/core_entries.h" /* written by the build from solvers/routines.rows */
#ifdef __cplusplus
}
#endif
#endif
