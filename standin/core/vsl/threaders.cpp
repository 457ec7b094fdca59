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

// The five threaders of the statistics family; the data-fitting family's
// are the same functions under its names.
RVN_CORE_EXPORT void rvn_vsl_serv_threader_for(int32_t count, void* context, rvn_vsl_loop_body body) {
  run_for(count, context, body);
}
RVN_CORE_EXPORT void rvn_vsl_serv_threader_for_ordered(int32_t count, void* context, rvn_vsl_loop_body body) {
  run_for(count, context, body);
}
RVN_CORE_EXPORT void rvn_vsl_serv_threader_sections(int32_t count, void* context, rvn_vsl_loop_body body) {
  run_for(count, context, body);
}
RVN_CORE_EXPORT void rvn_vsl_serv_threader_ordered(void* context, rvn_vsl_section_body body) {
  run_ordered(context, body);
}
RVN_CORE_EXPORT int32_t rvn_vsl_serv_threader_get_num_threads_limit(void) { return 1; }

RVN_CORE_EXPORT decltype(rvn_vsl_serv_threader_for) rvn_df_serv_threader_for
    [[gnu::alias("rvn_vsl_serv_threader_for")]];
RVN_CORE_EXPORT decltype(rvn_vsl_serv_threader_for_ordered) rvn_df_serv_threader_for_ordered
    [[gnu::alias("rvn_vsl_serv_threader_for_ordered")]];
RVN_CORE_EXPORT decltype(rvn_vsl_serv_threader_sections) rvn_df_serv_threader_sections
    [[gnu::alias("rvn_vsl_serv_threader_sections")]];
RVN_CORE_EXPORT decltype(rvn_vsl_serv_threader_ordered) rvn_df_serv_threader_ordered
    [[gnu::alias("rvn_vsl_serv_threader_ordered")]];
RVN_CORE_EXPORT decltype(rvn_vsl_serv_threader_get_num_threads_limit) rvn_df_serv_threader_get_num_threads_limit
    [[gnu::alias("rvn_vsl_serv_threader_get_num_threads_limit")]];
