/* The core's sparse solver and eigensolver entries, declared from the
   solver tables the build generates from solvers/routines.rows: rvn_pds_*
   (direct solver, its auxiliaries, the sparse matrix checker, DSS and the
   cluster solver), rvn_trs_* (trust-region and Jacobian), rvn_iss_*
   (iterative solvers and preconditioners) and rvn_feast_* (eigensolvers). A predefined eigensolver driver takes the
   32-bit 1 that the layer passes after the caller's arguments. */
#ifndef RVN_CORE_SOLVERS_H
#define RVN_CORE_SOLVERS_H

#include <stdint.h>
#include "rvn/kinds.h"

#define RVN_SOLVER_TAIL_PARAM_ONE , int32_t one
#define RVN_SOLVER_TAIL_PARAM_NONE
#define RVN_SOLVER_TAIL_ARG_ONE , 1
#define RVN_SOLVER_TAIL_ARG_NONE

#ifdef __cplusplus
extern "C" {
#endif
#define RVN_SOLVER(l, U, spelling, names, core, hooks, tail, R, ...) \
  RVN_CORE_RESULT(R) rvn_##core##_##l(RVN_PARAMS(__VA_ARGS__) RVN_SOLVER_TAIL_PARAM_##tail);
#include "solvers/direct.def"
#include "solvers/cluster.def"
#include "solvers/trust_region.def"
#include "solvers/iterative.def"
#include "solvers/feast.def"
#undef RVN_SOLVER
#ifdef __cplusplus
}
#endif
#endif
