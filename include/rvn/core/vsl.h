/* Random streams, summary statistics and data fitting between the
   interface layer, the per-CPU kernel library and the core: the heads of
   the kernel library's records that the layer reads, the threading tables
   the layer hands to the kernels, and the core's threaders. Both the layer
   and the stand-ins include this header. */
#ifndef RVN_CORE_VSL_H
#define RVN_CORE_VSL_H

#include <stdint.h>
#include "rvn_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The head of a random stream record: a leading 32-bit field, then the
   stream tag byte, 1 in a valid stream. */
#define RVN_VSL_STREAM_TAG 1
typedef struct rvn_vsl_stream_head {
  int32_t lead;
  uint8_t tag;
} rvn_vsl_stream_head;

/* The head of a statistics task record: the fields the layer reads, in
   record order. The integers behind the addresses are API integers when
   the width flag is nonzero, signed 32-bit integers otherwise. */
typedef struct rvn_vsl_ss_task_head {
  int32_t int_width;
  const void *dimension;
  const void *observations;
  const void *matrix;
  const void *storage;
} rvn_vsl_ss_task_head;

/* The head of a data-fitting task record: the fields the layer reads, in
   record order. */
typedef struct rvn_df_task_head {
  rvn_int nfunctions;
  const void *const *values;
  rvn_int values_hint;
  rvn_int order;
  rvn_int type;
  rvn_int condition_type;
  const void *condition_values;
  void *const *coefficients;
  int32_t skip_checks;
} rvn_df_task_head;

/* The core's threaders, five per family: parallel for, ordered for,
   sections, ordered region, thread-count limit. A kernel that uses one
   passes a body and its context; the count is 32-bit. */
typedef void (*rvn_vsl_loop_body)(int32_t index, void *context);
typedef void (*rvn_vsl_section_body)(void *context);
void rvn_vsl_serv_threader_for(int32_t count, void *context, rvn_vsl_loop_body body);
void rvn_vsl_serv_threader_for_ordered(int32_t count, void *context, rvn_vsl_loop_body body);
void rvn_vsl_serv_threader_sections(int32_t count, void *context, rvn_vsl_loop_body body);
void rvn_vsl_serv_threader_ordered(void *context, rvn_vsl_section_body body);
int32_t rvn_vsl_serv_threader_get_num_threads_limit(void);
void rvn_df_serv_threader_for(int32_t count, void *context, rvn_vsl_loop_body body);
void rvn_df_serv_threader_for_ordered(int32_t count, void *context, rvn_vsl_loop_body body);
void rvn_df_serv_threader_sections(int32_t count, void *context, rvn_vsl_loop_body body);
void rvn_df_serv_threader_ordered(void *context, rvn_vsl_section_body body);
int32_t rvn_df_serv_threader_get_num_threads_limit(void);

/* A threading table, in the order above. */
typedef struct rvn_vsl_threading {
  void (*parallel_for)(int32_t, void *, rvn_vsl_loop_body);
  void (*ordered_for)(int32_t, void *, rvn_vsl_loop_body);
  void (*sections)(int32_t, void *, rvn_vsl_loop_body);
  void (*ordered)(void *, rvn_vsl_section_body);
  int32_t (*num_threads_limit)(void);
} rvn_vsl_threading;

/* The status a routine returns when its kernel could not be resolved (a
   registered exit handler returned from a failed load or lookup). */
#define RVN_VSL_NO_KERNEL (-1)

#ifdef __cplusplus
}
#endif
#endif
