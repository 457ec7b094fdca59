// Random streams: the stream check and the error report the generated
// entries (vsl/routines.rows) use. The stream check is exported: its record
// (hand, in [streams.def]) declares it and lists its name.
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
