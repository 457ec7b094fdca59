/* Fourier transforms through DFTI descriptors: the C interface, the
   Fortran-convention routines and their Fortran entry names, the
   distributed-memory entries, and the trigonometric-transform and
   Poisson-solver entries. Every integer that is not an enumeration value
   or a parameter number is an API integer (rvn_int, 64 bits). */
#ifndef RVN_DFTI_H
#define RVN_DFTI_H

#include <stdint.h>

#include "rvn_types.h"
#include "rvn/dfti_types.h"
#include "rvn/kinds.h"
#include "rvn/names.h"
#include "rvn/pp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The C interface; each entry also answers to rvn_dft_dfti<operation>. */
rvn_int DftiCreateDescriptor(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE precision,
                             enum DFTI_CONFIG_VALUE domain, rvn_int dimension, ...);
rvn_int DftiCreateDescriptor_d_1d(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE domain, ...);
rvn_int DftiCreateDescriptor_d_md(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE domain, rvn_int dimension, ...);
rvn_int DftiCreateDescriptor_s_1d(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE domain, ...);
rvn_int DftiCreateDescriptor_s_md(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE domain, rvn_int dimension, ...);
rvn_int DftiCommitDescriptor(DFTI_DESCRIPTOR_HANDLE d);
rvn_int DftiComputeForward(DFTI_DESCRIPTOR_HANDLE d, void *first, ...);
rvn_int DftiComputeBackward(DFTI_DESCRIPTOR_HANDLE d, void *first, ...);
rvn_int DftiCopyDescriptor(DFTI_DESCRIPTOR_HANDLE d, DFTI_DESCRIPTOR_HANDLE *copy);
rvn_int DftiFreeDescriptor(DFTI_DESCRIPTOR_HANDLE *handle);
rvn_int DftiErrorClass(rvn_int status, rvn_int error_class);
char *DftiErrorMessage(rvn_int status);
rvn_int DftiSetValue(DFTI_DESCRIPTOR_HANDLE d, enum DFTI_CONFIG_PARAM parameter, ...);
rvn_int DftiGetValue(DFTI_DESCRIPTOR_HANDLE d, enum DFTI_CONFIG_PARAM parameter, ...);
rvn_int rvn_dft_dfticreatedescriptor(DFTI_DESCRIPTOR_HANDLE *, enum DFTI_CONFIG_VALUE, enum DFTI_CONFIG_VALUE, rvn_int, ...);
rvn_int rvn_dft_dfticreatedescriptor_d_1d(DFTI_DESCRIPTOR_HANDLE *, enum DFTI_CONFIG_VALUE, ...);
rvn_int rvn_dft_dfticreatedescriptor_d_md(DFTI_DESCRIPTOR_HANDLE *, enum DFTI_CONFIG_VALUE, rvn_int, ...);
rvn_int rvn_dft_dfticreatedescriptor_s_1d(DFTI_DESCRIPTOR_HANDLE *, enum DFTI_CONFIG_VALUE, ...);
rvn_int rvn_dft_dfticreatedescriptor_s_md(DFTI_DESCRIPTOR_HANDLE *, enum DFTI_CONFIG_VALUE, rvn_int, ...);
rvn_int rvn_dft_dfticommitdescriptor(DFTI_DESCRIPTOR_HANDLE);
rvn_int rvn_dft_dfticomputeforward(DFTI_DESCRIPTOR_HANDLE, void *, ...);
rvn_int rvn_dft_dfticomputebackward(DFTI_DESCRIPTOR_HANDLE, void *, ...);
rvn_int rvn_dft_dfticopydescriptor(DFTI_DESCRIPTOR_HANDLE, DFTI_DESCRIPTOR_HANDLE *);
rvn_int rvn_dft_dftifreedescriptor(DFTI_DESCRIPTOR_HANDLE *);
rvn_int rvn_dft_dftierrorclass(rvn_int, rvn_int);
char *rvn_dft_dftierrormessage(rvn_int);
rvn_int rvn_dft_dftisetvalue(DFTI_DESCRIPTOR_HANDLE, enum DFTI_CONFIG_PARAM, ...);
rvn_int rvn_dft_dftigetvalue(DFTI_DESCRIPTOR_HANDLE, enum DFTI_CONFIG_PARAM, ...);

#include "dft/declarations.h" /* written by the build from dft/routines.rows */

/* The distributed-memory entries (every one also under its upper-case
   and lower-case names, with and without a trailing underscore) and the
   cluster library's pointer variables. */
int64_t DftiCreateDescriptorDM(void *communicator, void *handle, enum DFTI_CONFIG_VALUE precision,
                               enum DFTI_CONFIG_VALUE domain, rvn_int dimension, ...);
int64_t DftiCommitDescriptorDM(void *handle);
int64_t DftiGetValueDM(void *handle, int parameter, ...);
int64_t DftiFreeDescriptorDM(DFTI_DESCRIPTOR_HANDLE *handle);
int64_t DftiCreateDescriptorDM1_internal(const void *communicator, void *handle, const rvn_int *precision,
                                         const rvn_int *domain, const rvn_int *dimension, const rvn_int *length);
int64_t DftiCreateDescriptorDMn_internal(const void *communicator, void *handle, const rvn_int *precision,
                                         const rvn_int *domain, const rvn_int *dimension, const rvn_int *lengths);
int64_t DftiCommitDescriptorDM_internal(DFTI_DESCRIPTOR_HANDLE const *handle);
int64_t DftiComputeForwardDMi_internal(DFTI_DESCRIPTOR_HANDLE const *handle, void *data);
int64_t DftiComputeBackwardDMi_internal(DFTI_DESCRIPTOR_HANDLE const *handle, void *data);
int64_t DftiComputeForwardDMo_internal(DFTI_DESCRIPTOR_HANDLE const *handle, void *in, void *out);
int64_t DftiComputeBackwardDMo_internal(DFTI_DESCRIPTOR_HANDLE const *handle, void *in, void *out);
int64_t DftiSetValueDMd_internal(DFTI_DESCRIPTOR_HANDLE const *handle, const rvn_int *parameter, const double *value);
int64_t DftiSetValueDMf_internal(DFTI_DESCRIPTOR_HANDLE const *handle, const rvn_int *parameter, const float *value);
int64_t DftiSetValueDMi_internal(DFTI_DESCRIPTOR_HANDLE const *handle, const rvn_int *parameter, const rvn_int *value);
int64_t DftiSetValueDMp_internal(DFTI_DESCRIPTOR_HANDLE const *handle, const rvn_int *parameter, void *value);
int64_t DftiGetValueDM_internal(DFTI_DESCRIPTOR_HANDLE const *handle, const rvn_int *parameter, void *value);
int64_t DftiFreeDescriptorDM_internal(DFTI_DESCRIPTOR_HANDLE *handle);
extern int64_t (*rvn_cdft_DftiCreateDescriptorDM_symbol)(void *, void *, int32_t, int32_t, rvn_int, ...);
extern int64_t (*rvn_cdft_DftiCommitDescriptorDM_symbol)(void *);
extern int64_t (*rvn_cdft_DftiFreeDescriptorDM_symbol)(void *);
extern int64_t (*rvn_cdft_DftiGetValueDM_symbol)(void *, int32_t, ...);
extern int64_t (*DftiSetValueDM_symbol)(void *, int32_t, ...);
extern int64_t (*DftiComputeForwardDM_symbol)(void *, ...);
extern int64_t (*DftiComputeBackwardDM_symbol)(void *, ...);

/* What a C program calls to set values and to compute: the cluster DFT
   library's functions, through the pointer variables above (the status
   7, internal error, while the library is not loaded).
     DftiSetValueDM(handle, parameter, value): a double for the scales,
       the enumeration value for the placement
     DftiComputeForwardDM(handle, data) in place,
     DftiComputeForwardDM(handle, input, output) out of place, and the
       same for DftiComputeBackwardDM
   Create, commit, compute and free are collective over the descriptor's
   communicator. A Fortran program calls the _internal entries by name
   (dfticreatedescriptordmn_internal, dftisetvaluedmi_internal, ...), each
   returning an INTEGER(KIND=8) status. */
#define DftiSetValueDM(...) \
  (DftiSetValueDM_symbol ? DftiSetValueDM_symbol(__VA_ARGS__) : (int64_t)DFTI_INTERNAL_ERROR)
#define DftiComputeForwardDM(...) \
  (DftiComputeForwardDM_symbol ? DftiComputeForwardDM_symbol(__VA_ARGS__) : (int64_t)DFTI_INTERNAL_ERROR)
#define DftiComputeBackwardDM(...) \
  (DftiComputeBackwardDM_symbol ? DftiComputeBackwardDM_symbol(__VA_ARGS__) : (int64_t)DFTI_INTERNAL_ERROR)

/* Values of a distributed-memory descriptor, asked with DftiGetValueDM
   into an rvn_int (the communicator into an MPI_Comm). A transform of
   rank 2 or more is distributed in slabs of its first (slowest) dimension
   and its output keeps that distribution; the first rows and row counts
   are of that dimension. A transform of rank 1 counts elements: its
   forward input is distributed as the input values, its forward output
   (the backward input) as the output values; for real data the input
   values are real and the output ones are the conjugate-even values 0 ..
   n/2 of that distribution (the last processes may hold fewer, or none).
   The local size counts the complex elements each process allocates for
   its data (in place, for input and output alike; real data hold twice as
   many real values, at rank 2 and more the last dimension padded to
   2 (n / 2 + 1) in place). Fortran callers count the first rows from 1. */
enum DFTI_DM_CONFIG_PARAM {
  DFTI_DM_LOCAL_SIZE = 1000,
  DFTI_DM_LOCAL_FIRST_ROW = 1001,
  DFTI_DM_LOCAL_ROWS = 1002,
  DFTI_DM_COMMUNICATOR = 1003,
  DFTI_DM_LOCAL_OUT_FIRST_ROW = 1005,
  DFTI_DM_LOCAL_OUT_ROWS = 1006
};

/* The Poisson solvers' arguments, in order (R is double for d_, float
   for s_; ipar holds 128 API integers; a handle is a
   DFTI_DESCRIPTOR_HANDLE the commit sets to NULL; stat: 0 success, 1 a
   singular problem given its solution of zero mean, -99 a bad size,
   letter, node list, parameter (NaN or infinite) or order of calls,
   -1000 work arrays beyond the machine's memory or not to be had).
   Cartesian boxes, sides D, N or P in bc (x low, x high, y..., z...):
     ?_init_helmholtz_2d  (ax, bx, ay, by, nx, ny, bc, q, ipar, par, stat)
     ?_commit/?_helmholtz_2d (f, bd_ax, bd_bx, bd_ay, bd_by, xh, ipar, par, stat)
     ?_init_helmholtz_3d  (ax, bx, ay, by, az, bz, nx, ny, nz, bc, q, ipar, par, stat)
     ?_commit/?_helmholtz_3d (f, bd_ax, ..., bd_bz, xh, yh, ipar, par, stat)
     free_helmholtz_2d (xh, ipar, stat), free_helmholtz_3d (xh, yh, ipar, stat)
   f holds the right-hand side on the (nx + 1) (ny + 1) [(nz + 1)] grid
   points, x fastest, and receives u; each side's array holds u (D) or the
   outward normal derivative (N) on that side, the faster remaining
   coordinate first. par holds at least 2 * dims + 1 values.
   The nonuniform box: z on nz + 1 increasing nodes from az to bz, given to
   the commit and kept in par, which then holds at least nz + 8 values;
   released by free_helmholtz_3d:
     s_init_helmholtz_nonuniform_3d (as s_init_helmholtz_3d)
     s_commit_helmholtz_nonuniform_3d (f, bd_ax, ..., bd_bz, xh, yh, z, ipar, par, stat)
     s_helmholtz_nonuniform_3d (f, bd_ax, ..., bd_bz, xh, yh, ipar, par, stat)
   The unit sphere, -(1/sin t)(sin t u_t)_t - u_pp / sin^2 t + q u = f on
   longitudes p in [ap, bp] and colatitudes t in [at, bt] within [0, pi],
   (np + 1) (nt + 1) points, p fastest; sph_p is periodic in p (period
   bp - ap), sph_np holds u on the meridians p = ap and p = bp. A pole of
   sph_p is an unknown; every other edge holds u, read from f there
   (np, nt >= 2; par holds at least 5 values):
     ?_init_sph_p, ?_init_sph_np (ap, bp, at, bt, np, nt, q, ipar, par, stat)
     ?_commit_sph_p, ?_sph_p (f, h1, h2, ipar, par, stat); free_sph_p (h1, h2, ipar, stat)
     ?_commit_sph_np, ?_sph_np (f, h, ipar, par, stat); free_sph_np (h, ipar, stat) */
#include "pde/declarations.h" /* written by the build from pde/routines.rows */

#ifdef __cplusplus
}
#endif
#endif
