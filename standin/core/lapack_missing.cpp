// LAPACK entries of the core stand-in for published routines that neither
// the OpenBLAS archive nor the reference archives define: older names of
// routines that were renamed since and a few short helpers of the expert
// drivers. The routines the stand-in cannot compute are listed in
// not_computed.def and answered in lapack.cpp.

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>

#include "export.hpp"
#include "rvn/core/lapack.h"
#include "rvn_standin.h"

extern "C" {
void slarfgp_(const rvn_int* n, float* alpha, float* x, const rvn_int* incx, float* tau);
void ssyswapr_(const char* uplo, const rvn_int* n, float* a, const rvn_int* lda, const rvn_int* i1, const rvn_int* i2,
               size_t uplo_len);
void csyswapr_(const char* uplo, const rvn_int* n, RVN_Complex8* a, const rvn_int* lda, const rvn_int* i1,
               const rvn_int* i2, size_t uplo_len);
void cheswapr_(const char* uplo, const rvn_int* n, RVN_Complex8* a, const rvn_int* lda, const rvn_int* i1,
               const rvn_int* i2, size_t uplo_len);
void xerbla_(const char* name, const rvn_int* info, int64_t len);
// Indices and triangle letter of a row swap (lapack_guards.cpp).
bool rvn_si_swapr_refused(const char* name, const char* uplo, const rvn_int* n, const rvn_int* lda,
                          const rvn_int* i1, const rvn_int* i2);
}

namespace {



void report(const char* name, rvn_int pos) {
  xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
}

}  // namespace


// Older names of renamed routines: the same computation under the new name.
RVN_CORE_EXPORT void rvn_lapack_slarfp(const rvn_int* n, float* alpha, float* x, const rvn_int* incx, float* tau) {
  slarfgp_(n, alpha, x, incx, tau);
}
RVN_CORE_EXPORT void rvn_lapack_ssyswapr1(const char* uplo, const rvn_int* n, float* a, const rvn_int* lda,
                                          const rvn_int* i1, const rvn_int* i2, int32_t) {
  ssyswapr_(uplo, n, a, lda, i1, i2, 1);
}
RVN_CORE_EXPORT void rvn_lapack_csyswapr1(const char* uplo, const rvn_int* n, RVN_Complex8* a, const rvn_int* lda,
                                          const rvn_int* i1, const rvn_int* i2, int32_t) {
  if (rvn_si_swapr_refused("CSYSWAPR1", uplo, n, lda, i1, i2)) return;
  csyswapr_(uplo, n, a, lda, i1, i2, 1);
}
RVN_CORE_EXPORT void rvn_lapack_cheswapr1(const char* uplo, const rvn_int* n, RVN_Complex8* a, const rvn_int* lda,
                                          const rvn_int* i1, const rvn_int* i2, int32_t) {
  if (rvn_si_swapr_refused("CHESWAPR1", uplo, n, lda, i1, i2)) return;
  cheswapr_(uplo, n, a, lda, i1, i2, 1);
}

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


// The single complex reflector with a non-negative beta, under its earlier name.
extern "C" void clarfgp_(const rvn_int* n, RVN_Complex8* alpha, RVN_Complex8* x, const rvn_int* incx,
                         RVN_Complex8* tau);
RVN_CORE_EXPORT void rvn_lapack_clarfp(const rvn_int* n, RVN_Complex8* alpha, RVN_Complex8* x, const rvn_int* incx,
                                       RVN_Complex8* tau) {
  clarfgp_(n, alpha, x, incx, tau);
}
