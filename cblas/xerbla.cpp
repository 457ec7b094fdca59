// The two CBLAS error-report entries. Both hand the routine name, the
// position widened to an API integer and the name's length to the xerbla
// chain, whose last member is the core's default handler.
#include "cblas_frame.hpp"

namespace {
void to_xerbla(const char* name, int32_t position) {
  const rvn_int pos = position;
  rvn_serv_set_xerbla_interface(cdecl_xerbla);
  const size_t len = rvn_serv_strnlen_s(name, 4096);
  cdecl_xerbla(name, &pos, static_cast<int32_t>(len));
}
}  // namespace

extern "C" RVN_EXPORT void cblas_xerbla(const char* name, int32_t position) { to_xerbla(name, position); }

// A scratch copy could not be allocated.
extern "C" RVN_EXPORT void cblas_xerbla_malloc_error(const char* name) { to_xerbla(name, 1000); }
