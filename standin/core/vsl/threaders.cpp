// The threaders of the statistics and data-fitting kernels. The stand-in
// runs every loop and section in the calling thread, in order.
#include "export.hpp"
#include "rvn/core/vsl.h"

namespace {
void run_for(int32_t count, void* context, rvn_vsl_loop_body body) {
  for (int32_t i = 0; i < count; ++i) body(i, context);
}
void run_ordered(void* context, rvn_vsl_section_body body) { body(context); }
}  // namespace

// The five threaders of one family.
#define RVN_THREADERS(family)                                                                                 \
  RVN_CORE_EXPORT void rvn_##family##_serv_threader_for(int32_t count, void* context, rvn_vsl_loop_body body) { \
    run_for(count, context, body);                                                                            \
  }                                                                                                           \
  RVN_CORE_EXPORT void rvn_##family##_serv_threader_for_ordered(int32_t count, void* context,                  \
                                                                rvn_vsl_loop_body body) {                     \
    run_for(count, context, body);                                                                            \
  }                                                                                                           \
  RVN_CORE_EXPORT void rvn_##family##_serv_threader_sections(int32_t count, void* context,                     \
                                                             rvn_vsl_loop_body body) {                        \
    run_for(count, context, body);                                                                            \
  }                                                                                                           \
  RVN_CORE_EXPORT void rvn_##family##_serv_threader_ordered(void* context, rvn_vsl_section_body body) {        \
    run_ordered(context, body);                                                                               \
  }                                                                                                           \
  RVN_CORE_EXPORT int32_t rvn_##family##_serv_threader_get_num_threads_limit(void) { return 1; }

RVN_THREADERS(vsl)
RVN_THREADERS(df)
