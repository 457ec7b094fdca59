// The trigonometric-transform and Poisson-solver entries: each routine's
// three names share one body, which hands its declared arguments, in
// order, to the core entry of the same name and returns.
#include "rvn/core/pde.h"
#include "rvn/export.h"

#define RVN_PDE_ENTRY(prefix, l, U, n)                                                         \
  RVN_EXPORT void l(RVN_PDE_PARAMS(n)) { prefix##l(RVN_PDE_ARGS(n)); }                        \
  RVN_EXPORT void U(RVN_PDE_PARAMS(n)) __attribute__((alias(#l)));                             \
  RVN_EXPORT void l##_(RVN_PDE_PARAMS(n)) __attribute__((alias(#l)));

extern "C" {
// The count of each row is that of the arguments the header declares.
#define RVN_PDE_COUNT_(l, n, ...) static_assert(RVN_PP_NARG(__VA_ARGS__) == n, #l);
#define RVN_PDETT(l, U, n, ...) RVN_PDE_COUNT_(l, n, __VA_ARGS__) RVN_PDE_ENTRY(rvn_pdett_, l, U, n)
#include "pde/trig.def"
#undef RVN_PDETT
#define RVN_PDEPL(l, U, n, ...) RVN_PDE_COUNT_(l, n, __VA_ARGS__) RVN_PDE_ENTRY(rvn_pdepl_, l, U, n)
#include "pde/poisson.def"
#undef RVN_PDEPL
#undef RVN_PDE_COUNT_
}
