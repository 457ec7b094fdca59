/* Sparse direct solver (with its auxiliary entries, the sparse matrix
   checker and the DSS interface), cluster solver, trust-region least
   squares and Jacobian entries, iterative solvers and preconditioners, and
   eigensolvers. Every argument is an address (or, in two places, a value)
   of 64 bits; each routine answers to six names (r, r__, R__, R_, R, r_)
   or three (r, R, r_), all declared here. */
#ifndef RVN_SOLVERS_H
#define RVN_SOLVERS_H

#include <stdint.h>
#include "rvn_types.h"
#include "rvn/kinds.h"
#include "rvn/solver_types.h"
#include "rvn/names.h"

#ifdef __cplusplus
extern "C" {
#endif

#include "solvers/declarations.h" /* written by the build from solvers/routines.rows */
/* table: begin */
#define RVN_SOLVER_DECL_(name, ctx) RVN_SOLVER_DECL__(name, RVN_PP_UNPACK ctx)
#define RVN_SOLVER_DECL__(...) RVN_SOLVER_DECL___(__VA_ARGS__)
#define RVN_SOLVER_DECL___(name, R, ...) RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__));
#define RVN_SOLVER(l, U, spelling, names, core, hooks, tail, R, ...) \
  RVN_NAMES_##names(RVN_SOLVER_DECL_, (R, __VA_ARGS__), l, U)
#include "solvers/cluster.def"
#undef RVN_SOLVER
#undef RVN_SOLVER_DECL_
#undef RVN_SOLVER_DECL__
#undef RVN_SOLVER_DECL___
/* table: end */

#ifdef __cplusplus
}
#endif
#endif
