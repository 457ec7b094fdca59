/* The core's trigonometric-transform (rvn_pdett_*) and Poisson-solver
   (rvn_pdepl_*) entries, declared by the declarations the build writes
   from pde/routines.rows: every argument an address. The list macros
   below serve the family's other users (dft/fftw.hpp, the spy test). */
#ifndef RVN_CORE_PDE_H
#define RVN_CORE_PDE_H

#include "rvn/pp.h"

/* The parameter list of n addresses: void *a1, ..., void *an. */
#define RVN_PDE_P_(i) void *a##i
#define RVN_PDE_A_(i) a##i
#define RVN_PDE_LIST_3(m, s) m(1) s() m(2) s() m(3)
#define RVN_PDE_LIST_4(m, s) RVN_PDE_LIST_3(m, s) s() m(4)
#define RVN_PDE_LIST_5(m, s) RVN_PDE_LIST_4(m, s) s() m(5)
#define RVN_PDE_LIST_6(m, s) RVN_PDE_LIST_5(m, s) s() m(6)
#define RVN_PDE_LIST_7(m, s) RVN_PDE_LIST_6(m, s) s() m(7)
#define RVN_PDE_LIST_8(m, s) RVN_PDE_LIST_7(m, s) s() m(8)
#define RVN_PDE_LIST_9(m, s) RVN_PDE_LIST_8(m, s) s() m(9)
#define RVN_PDE_LIST_10(m, s) RVN_PDE_LIST_9(m, s) s() m(10)
#define RVN_PDE_LIST_11(m, s) RVN_PDE_LIST_10(m, s) s() m(11)
#define RVN_PDE_LIST_12(m, s) RVN_PDE_LIST_11(m, s) s() m(12)
#define RVN_PDE_LIST_13(m, s) RVN_PDE_LIST_12(m, s) s() m(13)
#define RVN_PDE_LIST_14(m, s) RVN_PDE_LIST_13(m, s) s() m(14)
#define RVN_PDE_PARAMS(n) RVN_PDE_LIST_##n(RVN_PDE_P_, RVN_PP_COMMA)
#define RVN_PDE_ARGS(n) RVN_PDE_LIST_##n(RVN_PDE_A_, RVN_PP_COMMA)

#ifdef __cplusplus
extern "C" {
#endif
#include "pde/core_entries.h" /* written by the build from pde/routines.rows */
#ifdef __cplusplus
}
#endif
#endif
