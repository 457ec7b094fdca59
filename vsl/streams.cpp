// Random streams: the stream check and the error report the generated
// entries (vsl/routines.rows) use, and the one entry without arguments.
#include "vsl/frame.hpp"

int32_t rvn::vsl::refuse(const char* name, rvn_int position, int32_t status) {
  const rvn_int pos = position;
  cdecl_xerbla(name, &pos, static_cast<int32_t>(rvn_serv_strnlen_s(name, kNameBound)));
  return status;
}

extern "C" RVN_EXPORT int32_t rvn_vml_service_IsStreamValid(const void* stream) {
  if (stream == nullptr) return -5;
  if (static_cast<const rvn_vsl_stream_head*>(stream)->tag != RVN_VSL_STREAM_TAG) return -1006;
  return 0;
}

// The number of registered generators: no arguments, nothing to check.
namespace {
constinit rvn::vsl::Cache num_brngs_cache{nullptr};
inline int32_t num_reg_brngs() { return rvn::vsl::call(num_brngs_cache, "__vslGetNumRegBrngs"); }
}  // namespace
#define RVN_VSL_NUM_BRNGS_(name, ctx) \
  extern "C" RVN_EXPORT int32_t name(void) { return num_reg_brngs(); }
RVN_NAMES_VSL_C(RVN_VSL_NUM_BRNGS_, _, vslGetNumRegBrngs)
RVN_NAMES_VSL_F(RVN_VSL_NUM_BRNGS_, _, vslgetnumregbrngs, VSLGETNUMREGBRNGS)
