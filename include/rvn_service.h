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

/* C convention */
void *RVN_malloc(uint64_t bytes, int32_t alignment);
void *RVN_calloc(uint64_t count, uint64_t size, int32_t alignment);
void *RVN_realloc(void *block, uint64_t bytes);
void RVN_free(void *block);
int64_t RVN_Mem_Stat(int32_t *blocks);
int64_t RVN_Peak_Mem_Usage(int32_t mode);
int32_t RVN_Set_Memory_Limit(int32_t kind, uint64_t limit);
int32_t RVN_Disable_Fast_MM(void);
void RVN_Free_Buffers(void);
void RVN_Thread_Free_Buffers(void);
int32_t RVN_HXA_register_memory(int32_t mode);
void RVN_Set_Num_Threads(int32_t n);
int32_t RVN_Set_Num_Threads_Local(int32_t n);
int32_t RVN_Get_Max_Threads(void);
int32_t RVN_Domain_Set_Num_Threads(int32_t n, int32_t domain);
int32_t RVN_Domain_Get_Max_Threads(int32_t domain);
void RVN_Set_Dynamic(int32_t on);
int32_t RVN_Get_Dynamic(void);
void RVN_Set_Num_Stripes(int32_t n);
int32_t RVN_Get_Num_Stripes(void);
int32_t RVN_CBWR_Get(int32_t what);
int32_t RVN_CBWR_Get_Auto_Branch(void);
int32_t RVN_CBWR_Set(int32_t branch);
int32_t RVN_Enable_Instructions(int32_t isa);
int32_t RVN_Set_Env_Mode(int32_t mode);
int32_t RVN_Set_mpi(int32_t vendor, const char *custom_library);
void RVN_Finalize(void);
void RVN_Get_Cpu_Clocks(uint64_t *clocks);
double RVN_Get_Clocks_Frequency(void);
double RVN_Get_Cpu_Frequency(void);
double RVN_Get_Max_Cpu_Frequency(void);
void RVN_Get_Version(RVNVersion *record);
void RVN_Get_Version_String(char *buffer, int32_t length);
int32_t RVN_Verbose(int32_t mode);
int32_t RVN_Verbose_Output_File(const char *path);
rvn_exit_handler_fn RVN_Set_Exit_Handler(rvn_exit_handler_fn handler);

/* Fortran convention: every argument by address. The lower-case names
   with and without a trailing underscore and the upper-case names behave
   identically; the lower-case ones are declared here. */
void *rvn_malloc(const uint64_t *bytes, const int32_t *alignment);
void *rvn_calloc(const uint64_t *count, const uint64_t *size, const int32_t *alignment);
void *rvn_realloc(void *const *block, const uint64_t *bytes);
void rvn_free(void *const *block);
int64_t rvn_mem_stat(int32_t *blocks);
int64_t rvn_peak_mem_usage(const int32_t *mode);
int32_t rvn_set_memory_limit(const int32_t *kind, const uint64_t *limit);
void rvn_set_num_threads(const int32_t *n);
int32_t rvn_set_num_threads_local(const int32_t *n);
int32_t rvn_get_max_threads(void);
int32_t rvn_domain_set_num_threads(const int32_t *n, const int32_t *domain);
int32_t rvn_domain_get_max_threads(const int32_t *domain);
void rvn_set_dynamic(const int32_t *on);
int32_t rvn_get_dynamic(void);
int32_t rvn_cbwr_get(const int32_t *what);
int32_t rvn_cbwr_set(const int32_t *branch);
int32_t rvn_enable_instructions(const int32_t *isa);
int32_t rvn_verbose(const int32_t *mode);
void rvn_get_version(RVNVersion *record);
void rvn_get_version_string(char *buffer, int32_t length);
double dsecnd(void);
float second(void);
rvn_int lsame(const char *a, const char *b, int32_t la, int32_t lb);

/* Callbacks and the exit handler: the function itself in every variant. */
rvn_exit_handler_fn rvn_set_exit_handler(rvn_exit_handler_fn handler);
rvn_xerbla_user_fn rvn_set_xerbla(rvn_xerbla_user_fn fn);
rvn_progress_user_fn rvn_set_progress(rvn_progress_user_fn fn);
int rvn_set_pardiso_pivot(rvn_pivot_user_fn fn);

/* The replaceable error-report callback: define any of xerbla, xerbla_,
   XERBLA_ or XERBLA to receive the reports that enter the chain above it. */
void xerbla(const char *name, const rvn_int *pos, int32_t len);

#ifdef __cplusplus
}
#endif
#endif
