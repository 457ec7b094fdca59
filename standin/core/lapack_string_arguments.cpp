// LAPACK entries of the core stand-in that read strings, with the hidden
// lengths as the engine takes them: chla_transtype, the tuning parameters
// of the two-stage reductions (iparam2stage, computed here), and the
// core's inquiry routine. The engine's ilaenv, iparmq and lsamen, which
// read strings and nothing else of the kind, are entries the records give
// (lapack/core_engine.inc); the reference copies reach ilaenv redirected
// (lapack_tuning.cpp).

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "export.hpp"
#include "rvn/core/lapack.h"
#include "rvn_standin.h"

// OpenBLAS's entries take the Fortran hidden lengths as size_t.
extern "C" {
rvn_int ilaenv_(const rvn_int*, const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*,
                const rvn_int*, size_t, size_t);
void chla_transtype_(char*, size_t, const rvn_int*);
}

RVN_CORE_EXPORT void rvn_lapack_chla_transtype(char* result, int32_t result_len, const rvn_int* trans) {
  chla_transtype_(result, static_cast<size_t>(result_len > 0 ? result_len : 0), trans);
}

// The tuning parameters of the two-stage reductions. The block sizes of
// the one-stage factorisations that the workspace size depends on come
// from the ILAENV a caller's process sees (an application may replace it,
// as the reference test programs do), and from OpenBLAS's own when none is
// visible. NAME and OPTS are read with the lengths the caller gave.
namespace {
using ilaenv_fn = rvn_int (*)(const rvn_int*, const char*, const char*, const rvn_int*, const rvn_int*,
                              const rvn_int*, const rvn_int*, size_t, size_t);

ilaenv_fn visible_ilaenv() {
  static ilaenv_fn fn = [] {
    void* sym = dlsym(RTLD_DEFAULT, "ilaenv_");
    return sym ? reinterpret_cast<ilaenv_fn>(sym) : &ilaenv_;
  }();
  return fn;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Characters from..to (1-based) of the name, blank-padded as Fortran reads them.
std::string name_part(const char* name, size_t len, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i <= to; ++i) out += i <= len ? upper(name[i - 1]) : ' ';
  return out;
}
}  // namespace

RVN_CORE_EXPORT rvn_int rvn_lapack_iparam2stage(const rvn_int* ispec, const char* name, const char* opts,
                                                const rvn_int* ni, const rvn_int* nbi, const rvn_int* ibi,
                                                const rvn_int* nxi, int64_t name_len, int64_t opts_len) {
  const rvn_int spec = *ispec;
  if (spec < 17 || spec > 21) return -1;
  const size_t len = name_len < 0 ? 0 : static_cast<size_t>(name_len);
  const char prec = name_part(name, len, 1, 1)[0];
  const bool rprec = prec == 'S' || prec == 'D';
  const bool cprec = prec == 'C' || prec == 'Z';
  if (spec != 19 && !rprec && !cprec) return -1;
  constexpr rvn_int nthreads = 1;  // the stand-in's LAPACK runs each call on one thread
  if (spec == 17) return cprec ? 16 : 32;
  if (spec == 18) return 16;
  if (spec == 19) {
    // Length of the Householder representation of the second stage.
    const bool novect = opts_len >= 1 && opts[0] == 'N';
    const rvn_int lhous = std::max<rvn_int>(1, 4 * *ni) + (novect ? 0 : *ibi);
    return lhous >= 0 ? lhous : -1;
  }
  if (spec == 21) return *nxi;
  // spec 20: workspace of either or both stages of the tridiagonal (TRD)
  // and bidiagonal (BRD) reductions.
  const std::string algo = name_part(name, len, 4, 6);
  const std::string stage = name_part(name, len, 8, 12);
  const rvn_int one = 1, minus1 = -1;
  const std::string qr = std::string(1, prec) + "GEQRF", lq = std::string(1, prec) + "GELQF";
  const rvn_int qrnb = visible_ilaenv()(&one, qr.c_str(), " ", ni, nbi, &minus1, &minus1, qr.size(), 1);
  const rvn_int lqnb = visible_ilaenv()(&one, lq.c_str(), " ", nbi, ni, &minus1, &minus1, lq.size(), 1);
  const rvn_int factnb = std::max(qrnb, lqnb);
  const rvn_int n = *ni, kd = *nbi;
  rvn_int lwork = -1;
  if (algo == "TRD") {
    if (stage == "2STAG")
      lwork = n * kd + n * std::max(kd + 1, factnb) + std::max(2 * kd * kd, kd * nthreads) + (kd + 1) * n;
    else if (stage == "HE2HB" || stage == "SY2SB")
      lwork = n * kd + n * std::max(kd, factnb) + 2 * kd * kd;
    else if (stage == "HB2ST" || stage == "SB2ST")
      lwork = (2 * kd + 1) * n + kd * nthreads;
  } else if (algo == "BRD") {
    if (stage == "2STAG")
      lwork = 2 * n * kd + n * std::max(kd + 1, factnb) + std::max(2 * kd * kd, kd * nthreads) + (kd + 1) * n;
    else if (stage == "GE2GB")
      lwork = n * kd + n * std::max(kd, factnb) + 2 * kd * kd;
    else if (stage == "GB2BD")
      lwork = (3 * kd + 1) * n + kd * nthreads;
  }
  lwork = std::max<rvn_int>(1, lwork);
  return lwork > 0 ? lwork : -1;
}

// The inquiry routine's questions are the core's own; this stand-in knows
// none of them.
RVN_CORE_EXPORT int32_t rvn_lapack_ao_inquiry(const char*, const char*, const rvn_int*, const rvn_int*,
                                              const rvn_int*, const rvn_int*, int32_t, int32_t) {
  return RVN_STANDIN_NOT_COMPUTED;
}
