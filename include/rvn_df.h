/* One-dimensional data fitting with 64-bit integers: splines of order 2
   (linear), 3 (quadratic) and 4 (cubic: default, natural, Hermite, Bessel,
   Akima, Hyman) through nx partition points, for ny functions.

     dfdNewTask1D(&task, nx, x, xhint, ny, y, yhint)
     dfdEditPPSpline1D(task, order, type, bc_type, bc, ic_type, ic, scoeff, scoeffhint)
     dfdConstruct1D(task, DF_PP_STD, DF_METHOD_STD)
     dfdInterpolate1D(task, DF_INTERP, DF_METHOD_PP, nsite, site, sitehint, ndorder, dorder,
                      datahint, r, rhint, cell)
     dfdIntegrate1D(task, DF_METHOD_PP, nlim, llim, llimhint, rlim, rlimhint, ldatahint,
                    rdatahint, r, rhint)
     dfdSearchCells1D(task, DF_METHOD_STD, nsite, site, sitehint, datahint, cell)
     dfDeleteTask(&task)

   and the same with dfs for single precision. Every routine returns a
   status, 0 on success (rvn_vsl_defs.h). The mixed-case names take
   scalars and handles by value; the lower-case and upper-case names with a
   trailing underscore take every argument by address. */
#ifndef RVN_DF_H
#define RVN_DF_H

#include <stdint.h>
#include "rvn_vsl_defs.h"
#include "rvn/kinds.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void *DFTaskPtr;

#include "datafitting/declarations.h" /* written by the build from datafitting/routines.rows */

/* table: begin */
/* The spline entries of each precision: the C names, then the
   Fortran-convention names, every argument by address. */
#define RVN_DF_DECLS(p, P, T)                                                                                     \
  int32_t df##p##Construct1D(void *task, rvn_int format, rvn_int method);                                          \
  int32_t df##p##construct1d_(void *const *task, const rvn_int *format, const rvn_int *method);                    \
  int32_t DF##P##CONSTRUCT1D_(void *const *task, const rvn_int *format, const rvn_int *method);                    \
  int32_t df##p##Interpolate1D(void *task, rvn_int type, rvn_int method, rvn_int nsite, const T *site,             \
                               rvn_int sitehint, rvn_int ndorder, const rvn_int *dorder, const T *datahint, T *r,  \
                               rvn_int rhint, rvn_int *cell);                                                      \
  int32_t df##p##InterpolateEx1D(void *task, rvn_int type, rvn_int method, rvn_int nsite, const T *site,           \
                                 rvn_int sitehint, rvn_int ndorder, const rvn_int *dorder, const T *datahint,      \
                                 T *r, rvn_int rhint, rvn_int *cell, void *le, void *le_params, void *re,          \
                                 void *re_params, void *ip, void *ip_params, void *search, void *search_params);   \
  int32_t df##p##Integrate1D(void *task, rvn_int method, rvn_int nlim, const T *llim, rvn_int llimhint,            \
                             const T *rlim, rvn_int rlimhint, const T *ldatahint, const T *rdatahint, T *r,        \
                             rvn_int rhint);                                                                       \
  int32_t df##p##IntegrateEx1D(void *task, rvn_int method, rvn_int nlim, const T *llim, rvn_int llimhint,          \
                               const T *rlim, rvn_int rlimhint, const T *ldatahint, const T *rdatahint, T *r,      \
                               rvn_int rhint, void *le, void *le_params, void *re, void *re_params, void *fn,      \
                               void *fn_params, void *search, void *search_params);                                \
  int32_t df##p##SearchCells1D(void *task, rvn_int method, rvn_int nsite, const T *site, rvn_int sitehint,         \
                               const T *datahint, rvn_int *cell);                                                  \
  int32_t df##p##SearchCellsEx1D(void *task, rvn_int method, rvn_int nsite, const T *site, rvn_int sitehint,       \
                                 const T *datahint, rvn_int *cell, void *search, void *search_params);
#define RVN_DF_DECLS_F(T, interp, interpex, integ, integex, search, searchex)                                   \
  int32_t interp(void *const *task, const rvn_int *type, const rvn_int *method, const rvn_int *nsite, \
                               const T *site, const rvn_int *sitehint, const rvn_int *ndorder,                    \
                               const rvn_int *dorder, const T *datahint, T *r, const rvn_int *rhint,             \
                               rvn_int *cell);                                                                    \
  int32_t interpex(void *const *task, const rvn_int *type, const rvn_int *method,                   \
                                 const rvn_int *nsite, const T *site, const rvn_int *sitehint,                    \
                                 const rvn_int *ndorder, const rvn_int *dorder, const T *datahint, T *r,         \
                                 const rvn_int *rhint, rvn_int *cell, void *le, void *le_params, void *re,        \
                                 void *re_params, void *ip, void *ip_params, void *search, void *search_params);  \
  int32_t integ(void *const *task, const rvn_int *method, const rvn_int *nlim, const T *llim,        \
                             const rvn_int *llimhint, const T *rlim, const rvn_int *rlimhint, const T *ldatahint, \
                             const T *rdatahint, T *r, const rvn_int *rhint);                                    \
  int32_t integex(void *const *task, const rvn_int *method, const rvn_int *nlim, const T *llim,      \
                               const rvn_int *llimhint, const T *rlim, const rvn_int *rlimhint,                   \
                               const T *ldatahint, const T *rdatahint, T *r, const rvn_int *rhint, void *le,     \
                               void *le_params, void *re, void *re_params, void *fn, void *fn_params,            \
                               void *search, void *search_params);                                                \
  int32_t search(void *const *task, const rvn_int *method, const rvn_int *nsite, const T *site,      \
                               const rvn_int *sitehint, const T *datahint, rvn_int *cell);                        \
  int32_t searchex(void *const *task, const rvn_int *method, const rvn_int *nsite, const T *site,    \
                                 const rvn_int *sitehint, const T *datahint, rvn_int *cell, void *search,         \
                                 void *search_params);
RVN_DF_DECLS_F(double, dfdinterpolate1d_, dfdinterpolateex1d_, dfdintegrate1d_, dfdintegrateex1d_, dfdsearchcells1d_,
               dfdsearchcellsex1d_)
RVN_DF_DECLS_F(double, DFDINTERPOLATE1D_, DFDINTERPOLATEEX1D_, DFDINTEGRATE1D_, DFDINTEGRATEEX1D_, DFDSEARCHCELLS1D_,
               DFDSEARCHCELLSEX1D_)
RVN_DF_DECLS_F(float, dfsinterpolate1d_, dfsinterpolateex1d_, dfsintegrate1d_, dfsintegrateex1d_, dfssearchcells1d_,
               dfssearchcellsex1d_)
RVN_DF_DECLS_F(float, DFSINTERPOLATE1D_, DFSINTERPOLATEEX1D_, DFSINTEGRATE1D_, DFSINTEGRATEEX1D_, DFSSEARCHCELLS1D_,
               DFSSEARCHCELLSEX1D_)
#undef RVN_DF_DECLS_F
RVN_DF_DECLS(d, D, double)
RVN_DF_DECLS(s, S, float)
#undef RVN_DF_DECLS
/* table: end */

#ifdef __cplusplus
}
#endif
#endif
