// LAPACK entries of the core stand-in that the engine's routines cannot
// serve as they are: the single complex function results, which the
// entries store through the hidden result pointer, and the routines whose
// questions or argument roles are the core's own. The routines the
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



// Complex functions: the Fortran routines return their single complex
// value in registers; the entries store it through the hidden result
// pointer.
extern "C" {
RVN_Complex8 cladiv_(const RVN_Complex8* x, const RVN_Complex8* y);
RVN_Complex8 clarnd_(const rvn_int* idist, rvn_int* iseed);
RVN_Complex8 clatm2_(const rvn_int* m, const rvn_int* n, const rvn_int* i, const rvn_int* j, const rvn_int* kl,
                     const rvn_int* ku, const rvn_int* idist, rvn_int* iseed, const RVN_Complex8* d,
                     const rvn_int* igrade, const RVN_Complex8* dl, const RVN_Complex8* dr, const rvn_int* ipvtng,
                     const rvn_int* iwork, const float* sparse);
RVN_Complex8 clatm3_(const rvn_int* m, const rvn_int* n, const rvn_int* i, const rvn_int* j, rvn_int* isub,
                     rvn_int* jsub, const rvn_int* kl, const rvn_int* ku, const rvn_int* idist, rvn_int* iseed,
                     const RVN_Complex8* d, const rvn_int* igrade, const RVN_Complex8* dl, const RVN_Complex8* dr,
                     const rvn_int* ipvtng, const rvn_int* iwork, const float* sparse);
}

RVN_CORE_EXPORT void rvn_lapack_cladiv(RVN_Complex8* res, const RVN_Complex8* x, const RVN_Complex8* y) {
  *res = cladiv_(x, y);
}
RVN_CORE_EXPORT void rvn_lapack_clarnd(RVN_Complex8* res, const rvn_int* idist, rvn_int* iseed) {
  *res = clarnd_(idist, iseed);
}
RVN_CORE_EXPORT void rvn_lapack_clatm2(RVN_Complex8* res, const rvn_int* m, const rvn_int* n, const rvn_int* i,
                                       const rvn_int* j, const rvn_int* kl, const rvn_int* ku, const rvn_int* idist,
                                       rvn_int* iseed, const RVN_Complex8* d, const rvn_int* igrade,
                                       const RVN_Complex8* dl, const RVN_Complex8* dr, const rvn_int* ipvtng,
                                       rvn_int* iwork, const float* sparse) {
  *res = clatm2_(m, n, i, j, kl, ku, idist, iseed, d, igrade, dl, dr, ipvtng, iwork, sparse);
}
RVN_CORE_EXPORT void rvn_lapack_clatm3(RVN_Complex8* res, const rvn_int* m, const rvn_int* n, const rvn_int* i,
                                       const rvn_int* j, rvn_int* isub, rvn_int* jsub, const rvn_int* kl,
                                       const rvn_int* ku, const rvn_int* idist, rvn_int* iseed,
                                       const RVN_Complex8* d, const rvn_int* igrade, const RVN_Complex8* dl,
                                       const RVN_Complex8* dr, const rvn_int* ipvtng, const rvn_int* iwork,
                                       const float* sparse) {
  *res = clatm3_(m, n, i, j, isub, jsub, kl, ku, idist, iseed, d, igrade, dl, dr, ipvtng, iwork, sparse);
}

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

