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

#ifdef __cplusplus
extern "C" {
#endif

#include "solvers/declarations.h" /* written by the build from solvers/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
