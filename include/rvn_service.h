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
#include "rvn/names.h"

#ifdef __cplusplus
extern "C" {
#endif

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
   trailing underscore and the upper-case names behave identically. */
#include "service/declarations.h" /* written by the build from service/routines.rows */
rvn_exit_handler_fn RVN_Set_Exit_Handler(rvn_exit_handler_fn handler);
double dsecnd(void);
double dsecnd_(void);
double DSECND(void);
float second(void);
float second_(void);
float SECOND(void);
rvn_int lsame(const char *a, const char *b, int32_t la, int32_t lb);
rvn_int lsame_(const char *a, const char *b, int32_t la, int32_t lb);
rvn_int LSAME(const char *a, const char *b, int32_t la, int32_t lb);
rvn_int rvn_lapack__lsame_(const char *a, const char *b, int32_t la, int32_t lb);

/* Callbacks and the exit handler: the function itself in every variant. */
rvn_exit_handler_fn rvn_set_exit_handler(rvn_exit_handler_fn handler);
rvn_exit_handler_fn rvn_set_exit_handler_(rvn_exit_handler_fn handler);
rvn_exit_handler_fn RVN_SET_EXIT_HANDLER(rvn_exit_handler_fn handler);
rvn_xerbla_user_fn rvn_set_xerbla(rvn_xerbla_user_fn fn);
rvn_xerbla_user_fn rvn_set_xerbla_(rvn_xerbla_user_fn fn);
rvn_xerbla_user_fn RVN_SET_XERBLA(rvn_xerbla_user_fn fn);
rvn_progress_user_fn rvn_set_progress(rvn_progress_user_fn fn);
rvn_progress_user_fn rvn_set_progress_(rvn_progress_user_fn fn);
rvn_progress_user_fn RVN_SET_PROGRESS(rvn_progress_user_fn fn);
int rvn_set_pardiso_pivot(rvn_pivot_user_fn fn);
int rvn_set_pardiso_pivot_(rvn_pivot_user_fn fn);
int RVN_SET_PARDISO_PIVOT(rvn_pivot_user_fn fn);

/* The replaceable error-report callback: define any of xerbla, xerbla_,
   XERBLA_ or XERBLA to receive the reports that enter the chain above it. */
void xerbla(const char *name, const rvn_int *pos, int32_t len);

/* The replaceable progress and pivot callbacks, in the same way: define
   any of rvn_progress, rvn_progress_, RVN_PROGRESS_ or RVN_PROGRESS, and of
   rvn_pardiso_pivot, rvn_pardiso_pivot_, RVN_PARDISO_PIVOT_ or
   RVN_PARDISO_PIVOT. */
int rvn_progress(const rvn_int *thread, const rvn_int *step, const char *stage, int32_t len);
int rvn_progress_(const rvn_int *thread, const rvn_int *step, const char *stage, int32_t len);
int RVN_PROGRESS_(const rvn_int *thread, const rvn_int *step, const char *stage, int32_t len);
int RVN_PROGRESS(const rvn_int *thread, const rvn_int *step, const char *stage, int32_t len);
int rvn_pardiso_pivot(const double *aii, double *bii, const double *eps);
int rvn_pardiso_pivot_(const double *aii, double *bii, const double *eps);
int RVN_PARDISO_PIVOT_(const double *aii, double *bii, const double *eps);
int RVN_PARDISO_PIVOT(const double *aii, double *bii, const double *eps);

#ifdef __cplusplus
}
#endif
#endif
