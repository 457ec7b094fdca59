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

/* Fortran convention: every argument by address; the lower-case names
   with and without a trailing underscore and the upper-case names behave
   identically. */
/* table: begin */
#define RVN_SERVICE_F(R, l, U, P) RVN_DECLARE_NAMES(SERV_F, l, U, R, P)
RVN_SERVICE_F(void *, calloc, CALLOC, (const uint64_t *count, const uint64_t *size, const int32_t *alignment))
RVN_SERVICE_F(int32_t, cbwr_get, CBWR_GET, (const int32_t *what))
RVN_SERVICE_F(int32_t, cbwr_get_auto_branch, CBWR_GET_AUTO_BRANCH, (void))
RVN_SERVICE_F(int32_t, cbwr_set, CBWR_SET, (const int32_t *branch))
RVN_SERVICE_F(int32_t, disable_fast_mm, DISABLE_FAST_MM, (void))
RVN_SERVICE_F(int32_t, enable_instructions, ENABLE_INSTRUCTIONS, (const int32_t *isa))
RVN_SERVICE_F(void, finalize, FINALIZE, (void))
RVN_SERVICE_F(void, free, FREE, (void *const *block))
RVN_SERVICE_F(void, free_buffers, FREE_BUFFERS, (void))
RVN_SERVICE_F(double, get_clocks_frequency, GET_CLOCKS_FREQUENCY, (void))
RVN_SERVICE_F(void, get_cpu_clocks, GET_CPU_CLOCKS, (uint64_t *clocks))
RVN_SERVICE_F(double, get_cpu_frequency, GET_CPU_FREQUENCY, (void))
RVN_SERVICE_F(double, get_max_cpu_frequency, GET_MAX_CPU_FREQUENCY, (void))
RVN_SERVICE_F(void, get_version, GET_VERSION, (RVNVersion *record))
RVN_SERVICE_F(void, get_version_string, GET_VERSION_STRING, (char *buffer, int32_t length))
RVN_SERVICE_F(void *, malloc, MALLOC, (const uint64_t *bytes, const int32_t *alignment))
RVN_SERVICE_F(int64_t, mem_stat, MEM_STAT, (int32_t *blocks))
RVN_SERVICE_F(int32_t, hxa_register_memory, HXA_REGISTER_MEMORY, (const int32_t *mode))
RVN_SERVICE_F(int64_t, peak_mem_usage, PEAK_MEM_USAGE, (const int32_t *mode))
RVN_SERVICE_F(void *, realloc, REALLOC, (void *const *block, const uint64_t *bytes))
RVN_SERVICE_F(int32_t, set_env_mode, SET_ENV_MODE, (const int32_t *mode))
RVN_SERVICE_F(int32_t, set_memory_limit, SET_MEMORY_LIMIT, (const int32_t *kind, const uint64_t *limit))
RVN_SERVICE_F(int32_t, set_mpi, SET_MPI, (const int32_t *vendor, const char *custom_library))
RVN_SERVICE_F(void, thread_free_buffers, THREAD_FREE_BUFFERS, (void))
RVN_SERVICE_F(int32_t, verbose, VERBOSE, (const int32_t *mode))
RVN_SERVICE_F(int32_t, verbose_output_file, VERBOSE_OUTPUT_FILE, (const char *path))
RVN_SERVICE_F(int32_t, domain_get_max_threads, DOMAIN_GET_MAX_THREADS, (const int32_t *domain))
RVN_SERVICE_F(int32_t, domain_set_num_threads, DOMAIN_SET_NUM_THREADS, (const int32_t *n, const int32_t *domain))
RVN_SERVICE_F(int32_t, get_dynamic, GET_DYNAMIC, (void))
RVN_SERVICE_F(int32_t, get_max_threads, GET_MAX_THREADS, (void))
RVN_SERVICE_F(int32_t, get_num_stripes, GET_NUM_STRIPES, (void))
RVN_SERVICE_F(void, set_dynamic, SET_DYNAMIC, (const int32_t *on))
RVN_SERVICE_F(void, set_num_stripes, SET_NUM_STRIPES, (const int32_t *n))
RVN_SERVICE_F(void, set_num_threads, SET_NUM_THREADS, (const int32_t *n))
RVN_SERVICE_F(int32_t, set_num_threads_local, SET_NUM_THREADS_LOCAL, (const int32_t *n))
#undef RVN_SERVICE_F
/* table: end */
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
