/* Sparse direct solver (with its auxiliary entries, the sparse matrix
   checker and the DSS interface), cluster solver, trust-region least
   squares and Jacobian entries, iterative solvers and preconditioners, and
   eigensolvers. Every argument is an address (or, in two places, a value)
   of 64 bits; each routine answers to six names (r, r__, R__, R_, R, r_)
   or three (r, R, r_), declared here by their lower-case name. */
#ifndef RVN_SOLVERS_H
#define RVN_SOLVERS_H

#include <stdint.h>
#include "rvn_types.h"
#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif

/* table: begin */
#define RVN_SOLVER(l, U, spelling, names, core, hooks, tail, R, ...) RVN_RESULT(R) l(RVN_PARAMS(__VA_ARGS__));
#include "solvers/direct.def"
#include "solvers/cluster.def"
#include "solvers/trust_region.def"
#include "solvers/iterative.def"
#include "solvers/feast.def"
#undef RVN_SOLVER
/* table: end */

#ifdef __cplusplus
}
#endif
#endif
