/* Vector math: the core entries that the loader, the CPU tier detection
   and the vector-function wrappers call, and the loader's own entries.
   Core entries are resolved by name from whatever image defines them; the
   lock object is bound when the library is loaded. */
#ifndef RVN_CORE_VML_H
#define RVN_CORE_VML_H

#include <stddef.h>
#include <stdint.h>
#include "rvn/vml_shapes.h"
#include "rvn_vml.h"

#ifdef __cplusplus
extern "C" {
#endif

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

/* Threaders: run one count chunk of a kernel from the kernel library. */
#define RVN_VML_THREADER_DECL(S)                                                            \
  void rvn_vml_serv_threader_##S(const void *kernel, int32_t n, const RVN_VML_IN_##S *a,     \
                                 RVN_VML_OUT_##S *y, void *handle, float constant);
RVN_VML_SHAPES(RVN_VML_THREADER_DECL)
#undef RVN_VML_THREADER_DECL

/* The loader and the CPU tier, exported by the interface layer. */
int32_t rvn_vml_serv_cpu_detect(void);
void rvn_vml_serv_load_vml_dll(void);
void *rvn_vml_serv_load_vml_func(const char *name);
void *rvn_vml_serv_get_dll_handle(void);

#ifdef __cplusplus
}
#endif
#endif
