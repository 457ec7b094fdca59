/* Entry points of the computational core that the interface layer calls,
   and the layer's own in-layer service helpers. The core resolves by name
   at run time from whatever image defines it. */
#ifndef RVN_CORE_SERVICE_H
#define RVN_CORE_SERVICE_H

#include <stddef.h>
#include <stdint.h>
#include "rvn_types.h"
#include "rvn_service.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Callback shapes passed through the replaceable chains. */
typedef void (*rvn_xerbla_fn)(const char *name, const rvn_int *pos, int32_t len);
typedef int (*rvn_progress_fn)(const rvn_int *thread, const rvn_int *step, const char *stage, int32_t len);
typedef int (*rvn_pivot_fn)(const double *aii, double *bii, const double *eps);

/* Verbose tracing, timing and formatting */
int32_t *rvn_serv_verbose_mode(void);
double rvn_serv_dsecnd(void);
float rvn_serv_second(void);
void rvn_serv_print_verbose_info(int32_t kind, const char *line, double seconds);
int rvn_serv_snprintf_s(char *buf, size_t size, size_t count, const char *fmt, ...);
int rvn_serv_printf_s(const char *fmt, ...);
int32_t rvn_serv_verbose_output_file_mode(int32_t mode);
rvn_int rvn_serv_lsame(const char *a, const char *b, int32_t la, int32_t lb);
size_t rvn_serv_strnlen_s(const char *s, size_t max);
int32_t rvn_serv_getenv(const char *name, char *buffer, int32_t size);

/* Hooks and callback defaults */
int rvn_serv_set_xerbla_interface(rvn_xerbla_fn adapter);
int rvn_serv_set_progress_interface(rvn_progress_fn adapter);
int rvn_serv_set_pardiso_pivot(rvn_pivot_fn fn);
void rvn_serv_default_xerbla(const char *name, const rvn_int *pos, int32_t len);
int rvn_serv_default_progress(const rvn_int *thread, const rvn_int *step, const char *stage, int32_t len);
int rvn_serv_default_pardiso_pivot(const double *aii, double *bii, const double *eps);
rvn_xerbla_fn rvn_serv_set_xerbla(rvn_xerbla_fn fn);
rvn_progress_fn rvn_serv_set_progress(rvn_progress_fn fn);
rvn_exit_handler_fn rvn_serv_set_exit_handler(rvn_exit_handler_fn fn);

/* Memory */
void *rvn_serv_allocate(uint64_t bytes, int32_t alignment);
void rvn_serv_deallocate(void *block);

/* The entries the service routines continue at (memory, threading,
   conditional branches, instruction sets, environment, MPI, clocks,
   version, verbose control), each with its record's prototype; the
   Fortran-convention version string takes the caller's hidden length after
   the buffer. Then the in-layer service helpers the interface layer
   exports (rvn_serv_iface_*), and the adapters handed to the core by the
   hooks (cdecl_*; cdecl_xerbla is also called by every argument checker
   of the layer). */
#include "service/core_entries.h" /* written by the build from service/routines.rows */
/* The in-layer exit, written by hand in service/. */
void rvn_serv_iface_exit(int32_t status);

/* The core's lock object around the first load of the kernel library. */
typedef struct rvn_serv_lock_object rvn_serv_lock_object;
extern rvn_serv_lock_object RVN_Detect_Cpu_Global_Lock;
void rvn_serv_lock(rvn_serv_lock_object *lock);
void rvn_serv_unlock(rvn_serv_lock_object *lock);

/* Numbered catalogue messages: print with up to two string arguments, or
   the text itself (null for an unknown number). */
void rvn_serv_print(int32_t kind, int32_t id, int32_t argc, ...);
const char *rvn_serv_get_msg(int32_t id, int32_t zero);

/* Bounded string copy and append; their results are not used. */
int rvn_serv_strncpy_s(char *dst, size_t size, const char *src, size_t count);
int rvn_serv_strncat_s(char *dst, size_t size, const char *src, size_t count);

/* Reproducibility branch, permitted instruction levels, static C library. */
int32_t rvn_serv_cbwr_get_nolock(int32_t what);
int32_t rvn_serv_is_sse4_2_enabled(void);
int32_t rvn_serv_is_avx_enabled(void);
int32_t rvn_serv_is_avx2_enabled(void);
int32_t rvn_serv_is_avx512_enabled(void);
int32_t rvn_serv_libc_is_static(void);

#ifdef __cplusplus
}
#endif
#endif
