/* Service functions: memory, threading control, conditional branches,
   instruction sets, clocks, version, verbose control, callbacks and the
   exit handler.

   Each routine has a C-convention name taking values (RVN_malloc) and
   three Fortran-convention names taking every argument by address
   (rvn_malloc, rvn_malloc_, RVN_MALLOC). The callback setters take the
   function itself under every name. */
#ifndef RVN_SERVICE_H
#define RVN_SERVICE_H

#include <stddef.h>
#include <stdint.h>
#include "rvn_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The release these headers belong to, which RVN_Get_Version reports at
   run time as MajorVersion, MinorVersion and UpdateVersion; RVN_VERSION
   orders releases (major * 10000 + minor * 100 + update). */
#define RVN_VERSION_MAJOR 2026
#define RVN_VERSION_MINOR 0
#define RVN_VERSION_UPDATE 0
#define RVN_VERSION (RVN_VERSION_MAJOR * 10000 + RVN_VERSION_MINOR * 100 + RVN_VERSION_UPDATE)

/* Version record filled by RVN_Get_Version (56 bytes). */
typedef struct {
  int32_t MajorVersion;
  int32_t MinorVersion;
  int32_t UpdateVersion;
  int32_t Reserved0;
  const char *ProductStatus; /* byte offset 16 */
  const char *Build;         /* byte offset 24 */
  const char *Processor;     /* byte offset 32: processor description */
  const char *Platform;      /* byte offset 40 */
  const void *Reserved1;     /* byte offset 48 */
} RVNVersion;

typedef void (*rvn_exit_handler_fn)(int32_t status);
typedef void (*rvn_xerbla_user_fn)(const char *name, const rvn_int *pos, int32_t len);
typedef int (*rvn_progress_user_fn)(const rvn_int *thread, const rvn_int *step, const char *stage, int32_t len);
typedef int (*rvn_pivot_user_fn)(const double *aii, double *bii, const double *eps);

/* Each routine's C-convention name, then its Fortran-convention names:
   every argument by address; the lower-case names with and without a
   trailing underscore and the upper-case names behave identically. After
   them the replaceable callbacks (the LAPACK auxiliaries lsame, second and
   dsecnd and the error handler xerbla, names a program may define itself,
   are declared in rvn_lapack_aux.h alone): define any of xerbla, xerbla_,
   XERBLA_ or XERBLA to receive the error reports that enter the chain above it, and in the same way
   any of rvn_progress, rvn_progress_, RVN_PROGRESS_ or RVN_PROGRESS, and
   of rvn_pardiso_pivot, rvn_pardiso_pivot_, RVN_PARDISO_PIVOT_ or
   RVN_PARDISO_PIVOT; and the callback setters, which take the function
   itself in every variant. */
#include "service/declarations.h" /* written by the build from service/routines.rows */
rvn_exit_handler_fn RVN_Set_Exit_Handler(rvn_exit_handler_fn handler);

/* The exit handler: the function itself in every variant. */
rvn_exit_handler_fn rvn_set_exit_handler(rvn_exit_handler_fn handler);
rvn_exit_handler_fn rvn_set_exit_handler_(rvn_exit_handler_fn handler);
rvn_exit_handler_fn RVN_SET_EXIT_HANDLER(rvn_exit_handler_fn handler);

#ifdef __cplusplus
}
#endif
#endif
