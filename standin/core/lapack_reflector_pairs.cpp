// The two-reflector applications of the core stand-in, which it does not
// compute.

#include "export.hpp"
#include "rvn/core/lapack.h"
#include "rvn_standin.h"

extern "C" {
void xerbla_(const char* name, const rvn_int* info, int64_t len);
}

namespace {

void report(const char* name, rvn_int pos) {
  xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
}

}  // namespace

// The two-reflector applications have no computation in this stand-in; the
// roles of their arguments are the core's, so the failure goes to the
// error report.
RVN_CORE_EXPORT void rvn_lapack_ps_dapply_2hv(void*, void*, void*, void*, void*, void*) {
  report("DAPPLY_2HV", RVN_STANDIN_NOT_COMPUTED);
}
RVN_CORE_EXPORT void rvn_lapack_ps_zapply_2hv(void*, void*, void*, void*, void*, void*) {
  report("ZAPPLY_2HV", RVN_STANDIN_NOT_COMPUTED);
}
