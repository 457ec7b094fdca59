// LAPACK entries of the core stand-in that the engine's routines cannot
// serve as they are: the routines whose questions or argument roles are
// the core's own. The routines the
// stand-in cannot compute are answered in lapack.cpp (core: none).

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>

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



// The inquiry routine's questions are the core's own; this stand-in knows
// none of them.
RVN_CORE_EXPORT int32_t rvn_lapack_ao_inquiry(const char*, const char*, const rvn_int*, const rvn_int*,
                                              const rvn_int*, const rvn_int*, int32_t, int32_t) {
  return RVN_STANDIN_NOT_COMPUTED;
}

// The two-reflector applications have no computation in this stand-in; the
// roles of their arguments are the core's, so the failure goes to the
// error report.
RVN_CORE_EXPORT void rvn_lapack_ps_dapply_2hv(void*, void*, void*, void*, void*, void*) {
  report("DAPPLY_2HV", RVN_STANDIN_NOT_COMPUTED);
}
RVN_CORE_EXPORT void rvn_lapack_ps_zapply_2hv(void*, void*, void*, void*, void*, void*) {
  report("ZAPPLY_2HV", RVN_STANDIN_NOT_COMPUTED);
}

namespace {

template <class T>
auto* cx(T* p) {
  if constexpr (sizeof(T) == 8) return reinterpret_cast<std::complex<float>*>(p);
  else return reinterpret_cast<std::complex<double>*>(p);
}

}  // namespace

